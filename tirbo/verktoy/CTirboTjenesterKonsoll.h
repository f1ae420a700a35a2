#pragma once
// The file base's services for a console program: messages and status lines
// are written to one stream (standard error unless told otherwise), the log to
// another (standard error, or a log file the program opens). Level 4 messages
// are shown and remembered; the program decides whether to stop.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>

#include "CTirboTjenester.h"

class CTirboTjenesterKonsoll : public CTirboTjenester {
public:
    // The text of message nr as the program's table holds it ("3,Tekst"), or
    // empty when the table has none.
    using Meldingstekst = std::function<std::u16string(int32_t nr)>;

    CTirboTjenesterKonsoll();
    ~CTirboTjenesterKonsoll() override;

    void SettMeldingstekst(Meldingstekst oppslag);
    // The entries of the file base's own numbers ("3,Tekst", empty for a
    // number it has none for), which its core above the toolbox gives when
    // the program starts: every console has them, its program's look-up
    // first.
    using Basetekst = std::u16string (*)(int32_t nr);
    static void SettBasensTekster(Basetekst oppslag);
    // Where messages and status lines go (not owned); null silences them.
    void SettVisning(std::FILE* strom);
    // Appends the log to the file from now on. False when it cannot be opened.
    bool AapneLoggfil(const std::filesystem::path& sti);
    // Closes the log file (the log goes to standard error again): 0, or the
    // error number of the first write to it that failed (a full disk), else
    // of its close.
    int LukkLoggfil();

    // The highest absolute level shown so far.
    int32_t HoyesteNivaa() const { return hoyeste_.load(); }
    // Asks the running job to stop (safe from a signal handler).
    void Avbryt() { avbrutt_.store(1); }
    void SettMakroKjorer(bool paa) { makro_.store(paa); }

    void VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst) override;
    void StatusLesStart(std::u16string_view tekst) override;
    void StatusLesFremdrift(double prosent) override;
    void NullstillStatus() override;
    void StatusInfo(std::u16string_view tekst) override;
    int32_t ErAvbrutt() override;
    bool MakroKjorer() override;
    void Logg(std::string_view utf8) override;

    // The level and text of a table entry "n,text" (level 3 and the whole
    // entry when it has no level).
    static void DelMeldingstekst(std::u16string_view oppforing, int32_t& nivaa, std::u16string& tekst);
    // The program's table entry for nr: the installed look-up, then the few
    // texts the file base itself needs and its own table, else the
    // missing-text entry.
    std::u16string Tabelltekst(int32_t nr) const;

private:
    void vis(std::u16string_view linje);

    mutable std::mutex m_;
    Meldingstekst oppslag_;
    std::FILE* visning_;
    std::FILE* loggfil_ = nullptr;
    int loggFeil_ = 0;
    std::u16string lesNavn_;
    double sistProsent_ = 0.0;
    std::atomic<int32_t> hoyeste_{0};
    std::atomic<int32_t> avbrutt_{0};
    std::atomic<bool> makro_{false};
};
