#pragma once
// Fetches one URL at a time over HTTP or HTTPS into memory or into a file.
// One client owns one transfer handle (its connections are reused between
// fetches); each fetch fills a fresh result record. Failures are reported
// through the message callback that the caller installs (numbers 3632 for a
// transfer failure, 3644 for an HTTP error or a service exception report) and
// written to the log; an abort by the caller is silent, and so is a time-out
// unless the client is told to report it. A transfer failure is told in
// Norwegian, naming what was fetched from which service, with the transfer
// library's own text after it.
//
// Redirects are followed (at most 20, and only to http and https); server
// certificates are checked against the system's CA store.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

using WebMeldingsfunk = std::function<void(int32_t nr, std::u16string_view etikett,
                                           std::u16string_view melding)>;
using WebFremdriftsfunk = std::function<void(double prosent)>;

// Why a transfer failed, in Norwegian, for the transfer library's result.
std::u16string WebFeilaarsak(int32_t overforingsResultat);
// The transfer library's own words on a failure: its detail line (which
// often ends in its general text already) and its general text, that text
// only once.
std::string WebTekniskMelding(std::string_view detalj, std::string_view generell);

// The result of one fetch; owned by the caller.
struct WebResultat {
    WebResultat() = default;
    WebResultat(const WebResultat&) = delete;
    WebResultat& operator=(const WebResultat&) = delete;
    ~WebResultat(); // closes the file and frees an attached GDAL result

    int32_t modus = 0;            // 0: the answer goes to memory, else to fil
    double tidsgrense = 15.0;     // seconds
    WebFremdriftsfunk fremdrift;
    double sistFremdrift = 0.0;   // last percentage reported
    std::atomic<uint8_t>* avbrudd = nullptr;
    uint8_t* rapportert = nullptr;
    int32_t overforingsResultat = 0; // the transfer library's result (42: aborted)
    bool tidsavbrudd = false;     // the time limit ended the transfer
    std::u16string systemmelding;
    int32_t httpStatus = 0;       // 0 until a response was received
    std::string svar;             // the received bytes
    int64_t mottatt = 0;
    std::FILE* fil = nullptr;     // owned
    void* handle = nullptr;       // the client's transfer handle
    std::shared_ptr<void> gdalResultat; // attached by other code, with its deleter
};

// Deletes the result (a null one does nothing).
void SlettWebResultat(std::unique_ptr<WebResultat>& resultat);

// The URL with blanks, "+", "<", ">", double quotes and the Norwegian and
// Sami letters percent-encoded, then in the 8-bit set.
std::string UT_KodUrl(std::u16string_view url);

class CWebClient {
public:
    CWebClient();
    ~CWebClient();
    CWebClient(const CWebClient&) = delete;
    CWebClient& operator=(const CWebClient&) = delete;

    // User name and password for the server, sent in the 8-bit set.
    void SetBrukerPassord(std::u16string_view bruker, std::u16string_view passord);
    // The User-Agent header of the requests, in the 8-bit set; empty: none.
    void SettBrukeragent(std::u16string_view agent);

    // Fetches the URL into a new result's memory. True when an answer usable
    // as data arrived: status 200, not empty, and not a service exception
    // report. With kod the URL is percent-encoded first (UT_KodUrl).
    bool HentDataTilMinne(std::u16string_view tjeneste, std::u16string_view beskrivelse,
                          std::u16string_view url, std::unique_ptr<WebResultat>& resultat, bool kod);
    // Fetches into memory, then writes the answer to the file; the answer in
    // memory is emptied afterwards. False when the fetch or the write fails.
    bool HentDataTilFil(std::u16string_view tjeneste, std::u16string_view beskrivelse,
                        std::u16string_view url, const std::filesystem::path& fil,
                        std::unique_ptr<WebResultat>& resultat, bool kod);
    // A fresh result linked to the client's settings.
    void NyttWebResultat(std::unique_ptr<WebResultat>& resultat, int32_t modus);

    // A byte of the caller's that aborts the transfer when it is 1 (another
    // thread may set it at any time); null for none.
    void SettAvbrudd(std::atomic<uint8_t>* avbrudd) { avbrudd_ = avbrudd; }
    // A byte of the caller's: a failure is reported only while it is not 1,
    // and reporting sets it; null for none.
    void SettRapportert(uint8_t* rapportert) { rapportert_ = rapportert; }
    // Off: transfer failures and HTTP errors are neither shown nor logged.
    void SettRapporter(bool paa) { rapporter_ = paa; }
    void SettTidsgrense(double sekunder) { tidsgrense_ = sekunder; }
    // On: a transfer the time limit ends is reported like a failure (3632).
    void SettMeldTidsavbrudd(bool paa) { meldTidsavbrudd_ = paa; }
    void SettMeldingsfunk(WebMeldingsfunk funk) { melding_ = std::move(funk); }
    void SettFremdriftsfunk(WebFremdriftsfunk funk) { fremdrift_ = std::move(funk); }

    // The root element of an answer names an OGC service exception report;
    // then tekst gets "Tjeneste: <service>\r\n<code> - <text>".
    static bool ErUnntaksrapport(std::string_view svar, std::u16string_view tjeneste,
                                 std::u16string& tekst);

private:
    void rapporter(int32_t nr, std::u16string_view melding);

    void* handle_ = nullptr;
    std::atomic<uint8_t>* avbrudd_ = nullptr;
    char feiltekst_[256];
    uint8_t* rapportert_ = nullptr;
    bool rapporter_ = true;
    bool meldTidsavbrudd_ = false;
    std::u16string bruker_;
    std::u16string passord_;
    double tidsgrense_ = 15.0;
    WebMeldingsfunk melding_;
    WebFremdriftsfunk fremdrift_;
};
