/*
 * Runs HTTP and HTTPS fetches through one reused libcurl handle and decides whether the answer
 * counts as data. Each fetch starts with a fresh WebResultat that carries the client's settings to
 * the two C callbacks: one stores the bytes, the other reports progress and ends the transfer on
 * the caller's abort or a passed time limit. HentDataTilMinne then sorts the outcome in a fixed
 * order: transfer error, HTTP status, empty answer, service exception report. Writing to a file is
 * a memory fetch followed by a separate write. The caller's reported flag outlives a fetch, so one
 * failure can silence the messages of later ones until the caller resets it.
 */
#include "CWebClient.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "CTirboTjenester.h"
#include "HttpStatusTekst.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

constexpr char16_t kEtikett[] = u"(CWebClient::HentDataTilMinne)";
constexpr long kMaksOmdirigeringer = 20;

// The URL character table.
struct UrlTegn {
    char16_t tegn;
    const char16_t* kode;
};
// The percent sign is not in the table, so a URL that is already encoded keeps its sequences. No
// replacement text contains a character from the table, which lets UT_KodUrl make one pass per row
// in whatever order the rows stand.
constexpr UrlTegn kUrlTegnTabell[] = {
    {u' ', u"%20"},     {u'+', u"%2B"},     {u'<', u"%3C"},     {u'>', u"%3E"},
    {u'"', u"%22"},     {u'æ', u"%C3%A6"},  {u'ø', u"%C3%B8"},  {u'å', u"%C3%A5"},
    {u'Æ', u"%C3%86"},  {u'Ø', u"%C3%98"},  {u'Å', u"%C3%85"},  {u'Á', u"%C3%81"},
    {u'á', u"%C3%A1"},  {u'Č', u"%C4%8C"},  {u'č', u"%C4%8D"},  {u'Đ', u"%C4%90"},
    {u'đ', u"%C4%91"},  {u'Ŋ', u"%C5%8A"},  {u'ŋ', u"%C5%8B"},  {u'Š', u"%C5%A0"},
    {u'š', u"%C5%A1"},  {u'Ŧ', u"%C5%A6"},  {u'ŧ', u"%C5%A7"},  {u'Ž', u"%C5%BD"},
    {u'ž', u"%C5%BE"},
};
static_assert(sizeof(kUrlTegnTabell) / sizeof(kUrlTegnTabell[0]) == 25);

// The transfer library is set up once for the process, before the first
// handle, whoever builds it.
void initierCurl()
{
    // Clients built at the same time on several threads wait here until the first one has finished
    // the set-up.
    static std::once_flag flagg;
    std::call_once(flagg, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// libcurl takes a return value other than n as a write error and ends the transfer. With modus 0
// the bytes are added to svar; otherwise they go to fil, and a null file or a short write returns
// 0 to stop the transfer.
size_t webSkrivData(char* data, size_t storrelse, size_t antall, void* bruker)
{
    const size_t n = storrelse * antall;
    auto* r = static_cast<WebResultat*>(bruker);
    if (!r)
        return n == 0 ? 0 : n - 1; // makes the transfer fail
    // After an abort the bytes are dropped but acknowledged as taken. An abort value of 1 then
    // ends the transfer in webFramdrift, so libcurl reports an abort and not a write error.
    if (r->avbrudd && r->avbrudd->load() != 0) {
        r->svar.clear();
        return n;
    }
    if (r->modus == 0) {
        r->svar.append(data, n);
    } else {
        if (!r->fil || std::fwrite(data, 1, n, r->fil) != n)
            return 0;
    }
    r->mottatt += static_cast<int64_t>(n);
    return n;
}

// libcurl calls this repeatedly during a transfer, also while no data arrives; a non-zero return
// ends it with CURLE_ABORTED_BY_CALLBACK. The figures are read from the handle instead of the four
// arguments.
int webFramdrift(void* bruker, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* r = static_cast<WebResultat*>(bruker);
    if (!r)
        return 0;
    double tid = 0.0;
    if (curl_easy_getinfo(static_cast<CURL*>(r->handle), CURLINFO_TOTAL_TIME, &tid) == CURLE_OK) {
        if (r->fremdrift) {
            curl_off_t lastet = 0, ventet = 0;
            if (curl_easy_getinfo(static_cast<CURL*>(r->handle), CURLINFO_SIZE_DOWNLOAD_T, &lastet) == CURLE_OK &&
                curl_easy_getinfo(static_cast<CURL*>(r->handle), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &ventet) == CURLE_OK &&
                ventet > 0) {
                const double prosent = static_cast<double>(lastet) / static_cast<double>(ventet) * 100.0;
                // Progress is passed on in steps of more than two points. After a report at 10.0
                // the next comes above 12.0, and after one at 98.5 the final 100 is not reported.
                if (std::fabs(prosent - r->sistFremdrift) > 2.0) {
                    r->fremdrift(prosent);
                    r->sistFremdrift = prosent;
                }
            }
        }
        // The limit covers the whole transfer and not the idle time, so a slow but steady download
        // is ended too. tidsavbrudd lets HentDataTilMinne tell this from the caller's abort, since
        // both give the same libcurl result.
        if (tid > r->tidsgrense) {
            r->tidsavbrudd = true;
            return 1;
        }
    }
    return r->avbrudd && r->avbrudd->load() == 1 ? 1 : 0;
}

bool erBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name of the document element of an answer that starts with '<' (after
// a byte-order mark and white space); empty for anything else.
std::string_view rotElement(std::string_view s)
{
    size_t i = 0;
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    // Each turn skips one part of the prolog: an XML declaration or other processing instruction,
    // a comment or a document type. The comment test must come before the one for "<!", which
    // would match a comment as well. An unclosed part gives an empty name.
    for (;;) {
        while (i < s.size() && erBlank(s[i]))
            ++i;
        if (i >= s.size() || s[i] != '<')
            return {};
        const std::string_view rest = s.substr(i);
        if (rest.substr(0, 2) == "<?") {
            const auto e = rest.find("?>");
            if (e == std::string_view::npos)
                return {};
            i += e + 2;
        } else if (rest.substr(0, 4) == "<!--") {
            const auto e = rest.find("-->");
            if (e == std::string_view::npos)
                return {};
            i += e + 3;
        } else if (rest.substr(0, 2) == "<!") {
            // A document type, perhaps with an internal subset in brackets.
            int dybde = 0;
            size_t j = 2;
            for (; j < rest.size(); ++j) {
                // A '>' inside the brackets closes a declaration of the subset, so the document
                // type ends at the first one outside them.
                if (rest[j] == '[')
                    ++dybde;
                else if (rest[j] == ']')
                    --dybde;
                else if (rest[j] == '>' && dybde <= 0)
                    break;
            }
            if (j >= rest.size())
                return {};
            i += j + 1;
        } else {
            size_t j = 1;
            while (j < rest.size() && !erBlank(rest[j]) && rest[j] != '/' && rest[j] != '>')
                ++j;
            return rest.substr(1, j - 1);
        }
    }
}

// "ows:ExceptionReport" gives "ExceptionReport"; a name without a colon comes back whole. Services
// choose their own prefixes, so names are compared without them.
std::string_view lokaltNavn(std::string_view navn)
{
    const auto kolon = navn.find(':');
    return kolon == std::string_view::npos ? navn : navn.substr(kolon + 1);
}

bool likIWebClient(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Looks at direct children and takes the first match. Without one it returns an empty node, which
// tests as false and reads as empty text in pugixml.
pugi::xml_node barnMedNavn(pugi::xml_node node, std::string_view lokalt)
{
    for (pugi::xml_node b : node.children())
        if (b.type() == pugi::node_element && likIWebClient(lokaltNavn(b.name()), lokalt))
            return b;
    return {};
}

std::u16string tekstFraXml(std::string_view s)
{
    while (!s.empty() && erBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && erBlank(s.back()))
        s.remove_suffix(1);
    return UT_DekodLinje(s);
}

} // namespace

WebResultat::~WebResultat()
{
    // The file is closed here; gdalResultat is released by its own deleter when the members are
    // destroyed afterwards.
    if (fil)
        std::fclose(fil);
}

void SlettWebResultat(std::unique_ptr<WebResultat>& resultat)
{
    resultat.reset();
}

std::string UT_KodUrl(std::u16string_view url)
{
    std::u16string t(url);
    for (const auto& p : kUrlTegnTabell) {
        std::u16string ny;
        ny.reserve(t.size());
        for (char16_t c : t) {
            if (c == p.tegn)
                ny += p.kode;
            else
                ny.push_back(c);
        }
        t.swap(ny);
    }
    return UT_Til8bit(t);
}

bool CWebClient::ErUnntaksrapport(std::string_view svar, std::u16string_view tjeneste,
                                  std::u16string& tekst)
{
    // The root name is scanned from the raw bytes first, so ordinary answers, which may be large
    // or binary, are turned away without being parsed.
    const std::string_view rot = lokaltNavn(rotElement(svar));
    const bool wms = likIWebClient(rot, "ServiceExceptionReport");
    const bool ows = likIWebClient(rot, "ExceptionReport");
    if (!wms && !ows)
        return false;
    std::u16string kode, beskrivelse;
    pugi::xml_document dok;
    // The root name alone settles that this is a report. If the XML cannot be parsed, or has no
    // exception element, the code and text stay empty and the answer is still true.
    if (dok.load_buffer(svar.data(), svar.size(), pugi::parse_default, pugi::encoding_auto)) {
        const pugi::xml_node unntak = barnMedNavn(dok.document_element(), wms ? "ServiceException" : "Exception");
        if (unntak) {
            kode = tekstFraXml(unntak.attribute(wms ? "code" : "exceptionCode").value());
            if (wms) {
                beskrivelse = tekstFraXml(unntak.text().get());
            } else {
                const pugi::xml_node t = barnMedNavn(unntak, "ExceptionText");
                beskrivelse = tekstFraXml(t ? t.text().get() : "");
            }
        }
    }
    tekst = UT_Fmt(u"Tjeneste: %s\r\n%s - %s", tjeneste, kode, beskrivelse);
    return true;
}

CWebClient::CWebClient()
{
    initierCurl();
    feiltekst_[0] = 0;
    CURL* h = curl_easy_init();
    handle_ = h;
    if (!h)
        return;
    // libcurl keeps the pointer and writes up to 256 bytes there during transfers. The buffer is a
    // member of a class that cannot be copied, so its address lasts as long as the handle.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, feiltekst_);
    // Keeps libcurl from using signals for time-outs, which does not go together with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaksOmdirigeringer);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &webSkrivData);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &webFramdrift);
    // libcurl leaves the progress callback uncalled unless this is 0; without it neither the time
    // limit nor the abort would work.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
}

CWebClient::~CWebClient()
{
    if (handle_)
        curl_easy_cleanup(static_cast<CURL*>(handle_));
}

void CWebClient::SetBrukerPassord(std::u16string_view bruker, std::u16string_view passord)
{
    bruker_ = bruker;
    passord_ = passord;
    if (!handle_)
        return;
    // libcurl copies string options, so the temporary text may go at the end of each call.
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_USERNAME, UT_Til8bit(bruker_).c_str());
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_PASSWORD, UT_Til8bit(passord_).c_str());
}

void CWebClient::SettBrukeragent(std::u16string_view agent)
{
    if (!handle_)
        return;
    // The handle copies the text.
    const std::string a = UT_Til8bit(agent);
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_USERAGENT, a.empty() ? nullptr : a.c_str());
}

// Replaces what resultat held, which also closes a file the old result owned. The time limit and
// progress function are copied, so changing them on the client affects the next result; the abort
// and reported bytes stay shared through their pointers.
void CWebClient::NyttWebResultat(std::unique_ptr<WebResultat>& resultat, int32_t modus)
{
    auto r = std::make_unique<WebResultat>();
    r->modus = modus;
    r->tidsgrense = tidsgrense_;
    r->fremdrift = fremdrift_;
    r->avbrudd = avbrudd_;
    r->rapportert = rapportert_;
    r->handle = handle_;
    resultat = std::move(r);
}

// The texts have no final full stop, because HentDataTilMinne puts them in the middle of a
// sentence and adds it.
std::u16string WebFeilaarsak(int32_t kode)
{
    switch (kode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return u"adressen er ikke en gyldig http- eller https-adresse";
    case CURLE_COULDNT_RESOLVE_PROXY: return u"fant ikke mellomtjeneren (proxy)";
    case CURLE_COULDNT_RESOLVE_HOST: return u"fant ikke tjeneren (navnet kunne ikke slås opp)";
    case CURLE_COULDNT_CONNECT: return u"fikk ikke kontakt med tjeneren (den er nede eller avviser tilkoblingen)";
    case CURLE_OPERATION_TIMEDOUT: return u"tjeneren svarte ikke i tide";
    case CURLE_PARTIAL_FILE: return u"svaret ble avbrutt før det var komplett";
    case CURLE_WRITE_ERROR: return u"svaret kunne ikke tas imot";
    case CURLE_OUT_OF_MEMORY: return u"ikke nok minne til svaret";
    case CURLE_TOO_MANY_REDIRECTS: return u"tjeneren sendte forespørselen videre for mange ganger";
    case CURLE_GOT_NOTHING: return u"tjeneren lukket forbindelsen uten å svare";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return u"forbindelsen ble brutt under overføringen";
    case CURLE_SSL_CONNECT_ERROR: return u"den sikre forbindelsen (TLS) kunne ikke opprettes";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return u"tjenerens sertifikat kunne ikke godkjennes";
    case CURLE_LOGIN_DENIED: return u"innloggingen ble avvist";
    default: return u"overføringen mislyktes";
    }
}

std::string WebTekniskMelding(std::string_view detalj, std::string_view generell)
{
    while (!detalj.empty() && (detalj.back() == '\n' || detalj.back() == '\r' || detalj.back() == ' '))
        detalj.remove_suffix(1);
    if (detalj.empty())
        return std::string(generell);
    // With the detail "Could not resolve host: x" and the general text "Could not resolve host"
    // the detail already holds the general one and is returned alone; otherwise the two are joined
    // by a line break.
    if (generell.empty() || detalj.find(generell) != std::string_view::npos)
        return std::string(detalj);
    return std::string(detalj) + '\n' + std::string(generell);
}

void CWebClient::rapporter(int32_t nr, std::u16string_view melding)
{
    if (melding_)
        melding_(nr, kEtikett, melding);
}

bool CWebClient::HentDataTilMinne(std::u16string_view tjeneste, std::u16string_view beskrivelse,
                                  std::u16string_view url, std::unique_ptr<WebResultat>& resultat,
                                  bool kod)
{
    // Made before the handle is checked, so the caller has a result to read after a failure too.
    NyttWebResultat(resultat, 0);
    WebResultat& r = *resultat;
    CURL* h = static_cast<CURL*>(handle_);
    if (!h) {
        r.overforingsResultat = CURLE_FAILED_INIT;
        r.systemmelding = UT_TegnsettTilWString(std::string_view(curl_easy_strerror(CURLE_FAILED_INIT)));
        return false;
    }
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &r);
    const std::string url8 = kod ? UT_KodUrl(url) : UT_Til8bit(url);
    curl_easy_setopt(h, CURLOPT_URL, url8.c_str());
    // Cleared so that an error without a detail line does not show the one from an earlier fetch.
    feiltekst_[0] = 0;
    const CURLcode res = curl_easy_perform(h);
    // The handle outlives the record: it must not keep pointers to it.
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
    r.overforingsResultat = res;

    if (res != CURLE_OK) {
        // The caller's abort is silent and leaves systemmelding empty, whatever error libcurl
        // ended with.
        if (avbrudd_ && avbrudd_->load() != 0)
            return false;
        const std::u16string hva = UT_Fmt(u"\"%s\" fra \"%s\": ", beskrivelse, tjeneste);
        if (res == CURLE_ABORTED_BY_CALLBACK) {
            if (!r.tidsavbrudd || !meldTidsavbrudd_)
                return false;
            r.systemmelding =
                hva + UT_Fmt(u"tjenesten svarte ikke innen tidsgrensen (%g s).", r.tidsgrense);
        } else {
            const std::string sys = WebTekniskMelding(feiltekst_, curl_easy_strerror(res));
            r.systemmelding = hva + WebFeilaarsak(res) + u".\nTeknisk melding: " +
                              UT_TegnsettTilWString(std::string_view(sys));
        }
        // systemmelding is already filled, so the caller can read the cause when nothing is shown.
        // The flag is set even with reporting switched off.
        if (rapportert_ && *rapportert_ == 1)
            return false;
        if (rapportert_)
            *rapportert_ = 1;
        if (rapporter_) {
            rapporter(3632, r.systemmelding);
            HL_Logg(r.systemmelding + u"\r\n");
        }
        return false;
    }

    long kode = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &kode);
    r.httpStatus = static_cast<int32_t>(kode);
    // Status 0 means that no response code was received and passes on to the checks below.
    // Everything else but 200 is a failure, 204 included.
    if (kode != 0 && kode != 200) {
        if (!(rapportert_ && *rapportert_ == 1)) {
            if (rapportert_)
                *rapportert_ = 1;
            if (rapporter_) {
                std::u16string melding = UT_Fmt(u" \"%s\"", tjeneste);
                melding += u": ";
                melding += UT_Fmt(u"\nResponskode: %s\n", HttpStatusTekst(static_cast<uint32_t>(kode)));
                melding += u"Se loggfil for mer informasjon.";
                rapporter(3644, melding);
                HL_LoggBytes(r.svar + "\r\n");
            }
        }
        return false;
    }

    const std::u16string hva = UT_Fmt(u"Feil ved henting av \"%s\" fra \"%s\"", beskrivelse, tjeneste);
    if (r.svar.empty()) {
        HL_Logg(hva + u": Mottatt datamengde 0.\r\n");
        // An empty answer is logged without a message, but still sets the flag.
        if (rapportert_ && *rapportert_ != 1)
            *rapportert_ = 1;
        return false;
    }

    // A service exception report is a failure whatever its size.
    std::u16string melding;
    if (ErUnntaksrapport(r.svar, tjeneste, melding)) {
        // While a macro runs the report goes to the log instead of a message, and the reported
        // flag is left as it was.
        if (HL_MakroKjorer()) {
            HL_Logg(hva + u": " + melding + u"\r\n");
        } else if (!(rapportert_ && *rapportert_ == 1)) {
            if (rapportert_)
                *rapportert_ = 1;
            if (rapporter_)
                rapporter(3644, melding);
        }
        return false;
    }
    return true;
}

bool CWebClient::HentDataTilFil(std::u16string_view tjeneste, std::u16string_view beskrivelse,
                                std::u16string_view url, const std::filesystem::path& fil,
                                std::unique_ptr<WebResultat>& resultat, bool kod)
{
    // The whole answer is fetched and approved before the file is touched, so a failed fetch
    // leaves an existing file alone.
    if (!HentDataTilMinne(tjeneste, beskrivelse, url, resultat, kod))
        return false;
    WebResultat& r = *resultat;
    // Made anew in a folder that is there: whatever stands at the name goes
    // first, and a link there is never followed.
    int16_t feil = 0;
    std::error_code ec;
    std::FILE* f = std::filesystem::is_directory(fil.parent_path().empty() ? "." : fil.parent_path(), ec)
                       ? UT_AapneSidestrom(fil.u16string(), 0, UT_SIDEFIL::Ny, &feil)
                       : nullptr;
    // With no folder the open is not tried and sets no error, so one is supplied for the log line.
    if (!f && feil == 0)
        feil = ENOENT;
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(r.svar.data(), 1, r.svar.size(), f) == r.svar.size();
        // Buffered bytes may first reach the disk at the close, so its result counts as well. The
        // close stands first in the expression so that it is made after a failed write too.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok)
        HL_LoggFormatert(u"Feil ved henting av \"%s\" fra \"%s\": \"%s\" kunne ikke skrives (%s)\r\n",
                         beskrivelse, tjeneste, fil.u16string(), UT_StrError(feil > 0 ? feil : errno));
    // clear alone would keep the memory allocated; the bytes are given up after a failed write as
    // well.
    r.svar.clear();
    r.svar.shrink_to_fit();
    return ok;
}
