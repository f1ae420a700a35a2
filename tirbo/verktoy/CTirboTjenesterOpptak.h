#pragma once
// The file base's services for tests: every call is recorded, the cancel
// answer and the macro switch are set by the test. Install it for the length
// of a test with CTirboTjenesterOpptak::Installert.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "CTirboTjenester.h"

class CTirboTjenesterOpptak : public CTirboTjenester {
public:
    struct Melding {
        int32_t nr;
        std::u16string etikett;
        std::u16string tekst;
    };

    ~CTirboTjenesterOpptak() override;

    void VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst) override;
    void StatusLesStart(std::u16string_view tekst) override;
    void StatusLesFremdrift(double prosent) override;
    void NullstillStatus() override;
    void StatusInfo(std::u16string_view tekst) override;
    int32_t ErAvbrutt() override;
    bool MakroKjorer() override;
    void Logg(std::string_view utf8) override;

    void SettAvbrutt(int32_t verdi);
    void SettMakroKjorer(bool paa);

    // Copies of what was recorded.
    std::vector<Melding> Meldinger() const;
    // The numbers of the messages, in order.
    std::vector<int32_t> Meldingsnumre() const;
    // Status calls as lines: "start <text>", "fremdrift <value>", "nullstill",
    // "info <text>".
    std::vector<std::u16string> Status() const;
    // The log as one UTF-8 text.
    std::string LoggTekst() const;
    void Tom();

    // Installs an object for its lifetime and restores the previous one.
    class Installert {
    public:
        explicit Installert(CTirboTjenesterOpptak& t) : forrige_(SettTirboTjenester(&t)) {}
        ~Installert() { SettTirboTjenester(forrige_); }
        Installert(const Installert&) = delete;
        Installert& operator=(const Installert&) = delete;

    private:
        CTirboTjenester* forrige_;
    };

private:
    mutable std::mutex m_;
    std::vector<Melding> meldinger_;
    std::vector<std::u16string> status_;
    std::string logg_;
    std::atomic<int32_t> avbrutt_{0};
    bool makro_ = false;
};
