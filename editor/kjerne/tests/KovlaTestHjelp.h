#pragma once
// What the shell's tests share: a window interface that records what the
// shell posts, sends and shows; a recorder of message boxes; and a private
// folder for the user's data, settings and registry of the test process.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "KovlaUi.h"
#include "Notify.h"

// The process's private folder; XDG_DATA_HOME, XDG_CONFIG_HOME and
// ZS_REGISTRY_DIR point into it. Made on the first call.
const std::filesystem::path& TestMappe();

struct UiMelding {
    VinduId vindu;
    uint32_t melding;
    uintptr_t w;
    intptr_t l;
    bool sendt; // sent (else posted)
};

// Installed while it lives.
class OpptakUi final : public cKovlaUi {
public:
    OpptakUi();
    ~OpptakUi() override;

    bool PostMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l) override;
    std::optional<intptr_t> SendMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l,
                                        uint32_t tidMs) override;
    void VisNotis(VinduId eier, std::u16string_view tekst) override;
    void Pip(PipType type) override;
    bool AapneDokument(std::u16string_view sti) override;

    std::vector<UiMelding> Meldinger();
    // The messages of one number to one window, in order.
    std::vector<UiMelding> Meldinger(VinduId vindu, uint32_t melding);
    std::vector<std::u16string> Notiser();
    std::vector<PipType> Pip();
    void Tom();
    // Waits until a message of the number has come to the window.
    void VentPaa(VinduId vindu, uint32_t melding);

    bool aapneSvar = true;
    std::vector<std::u16string> aapnet;

private:
    std::mutex laas_;
    std::condition_variable vekk_;
    std::vector<UiMelding> meldinger_;
    std::vector<std::u16string> notiser_;
    std::vector<PipType> pip_;
    cKovlaUi* forrige_;
};

struct Boks {
    plat::NotifyKind type;
    std::u16string tittel;
    std::u16string tekst;
    plat::NotifyButtons knapper;
};

// Records every message box while it lives (debug output is left out);
// where nobody could have answered one (Ubetjent.h), it is also left out as
// the program leaves it out: logged, the failure marked.
class BoksOpptak {
public:
    BoksOpptak();
    ~BoksOpptak();
    std::vector<Boks> Bokser();
    // The boxes' texts, in order; all of them as one text for a failure.
    std::vector<std::u16string> Tekster();
    std::string Liste();

private:
    std::mutex laas_;
    std::vector<Boks> bokser_;
    plat::NotifyHook forrige_;
};

// A ZOZO text of squares, each a border curve and a surface whose
// representation point lies outside it: a job over the whole file.
std::string FlaterMedReppunktUtenfor(int antall);

// The whole content of a file ("" when it cannot be read).
std::string LesFil(const std::filesystem::path& fil);
// Every group of the ZOZO file as a base opened on it has it (the index as
// given: LC_IDX_GJENBRUK, LC_IDX_BYGG ...), its lines and points a text each;
// empty when it does not open.
std::vector<std::string> GrupperIBasen(const std::filesystem::path& fil, int16_t indeks);
void SkrivFil(const std::filesystem::path& fil, const std::string& innhold);
// Everything the programs whose user's data lie in the folder have logged
// so far: the per-process logs of those that run, the main log of those
// that have ended.
std::string LoggeneI(const std::filesystem::path& data);
