#pragma once
// The library's process-global state: settings chosen by the host and the
// state of the run under way. One run at a time, on the caller's thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "Pruvik.h"

namespace pruvik {

inline constexpr int ANT_KONTROLLFLAGG = 39;   // codes 0-34, 35-38 the parts of 2.5
inline constexpr int ANT_KONTROLLKODER = 35;
inline constexpr size_t MAX_STI = 259;          // folder and file fields hold 260 with terminator
inline constexpr int MAX_GRUPPER_PR_MELDING = 9999;

// A flag that the host sets from another thread (stop) or reads there
// (active). Copying takes the value, so the state can still be reset whole.
struct DeltFlagg {
    std::atomic<int16_t> verdi{0};
    DeltFlagg() = default;
    DeltFlagg(const DeltFlagg& o) : verdi(o.verdi.load()) {}
    DeltFlagg& operator=(const DeltFlagg& o)
    {
        verdi.store(o.verdi.load());
        return *this;
    }
    DeltFlagg& operator=(int16_t v)
    {
        verdi.store(v);
        return *this;
    }
    operator int16_t() const { return verdi.load(); }
};

struct KontrollTilstand {
    std::u16string zozoFil;
    std::u16string kxTellKatalog;
    std::u16string defKatalog;
    std::u16string produktKatalog;
    std::u16string oppsettKatalog;
    std::u16string produktgruppeFil;
    std::u16string definisjonsfil;
    std::u16string produkt = u"*ALLE_PRODUKTER";
    std::u16string defListeNavn = u"DEFFILER";
    std::array<int16_t, ANT_KONTROLLFLAGG> kontrollValg{};
    int16_t knutepunktValgt = 0;
    int16_t flatekontrollValgt = 0;
    int16_t visZozoFil = 0, visRapport = 0, visStatistikk = 0;
    int16_t deaktiverKnutepunkt = 0, deaktiverBlindnode = 0, kontrollerUtenHoyde = 0,
            kontrollerUtenKP = 0, brukObjekttype = 0, utenAvgrenser = 0;
    int16_t lagreIndekser = 0;
    double sokeradiusKnutepktkontroll = 0.0;
    double sokeradiusDblGeometri = 0.0;
    int32_t makspkt = 20000;
    int16_t rkForKontroller = 1;
    DQC_Fremdrift fremdrift = nullptr;
    void* fremdriftData = nullptr;
    int16_t meldinger = 0;
    DeltFlagg aktiv;
    DeltFlagg stopp;
    // Why the run stopped when the file base, not the host, stopped it (the
    // file base's message); empty for a stop by the host.
    std::u16string stoppGrunn;
    int32_t produktspek = 0;
    // Taken from the head read last.
    std::u16string zozoVersjon;
    std::u16string prodspekTekst;
};

KontrollTilstand& tilstand();

// The whole library back to its load values: settings, run state, register,
// indexes, file base and stages. For tests, which must not see what an
// earlier test left behind.
void qc_nullstillAlt();

// A path is never cut (a cut path names another file): a text longer than a
// folder or file field holds is refused. settSti clears the field for it.
inline bool passerSti(std::u16string_view tekst) { return tekst.size() <= MAX_STI; }
bool settSti(std::u16string& felt, const char16_t* tekst);

// Any flag from..to (both included) set.
bool noenFlagg(int fra, int til);
void settFlagg(int fra, int til, int16_t verdi);
// Any flag 1-37 clear.
bool noenAvslaatt();

extern const char16_t* const VERSJON;

// Control-code vocabulary.
struct KontrollKode {
    const char* nokkel;     // key in product-group files
    int hoved;              // main control 0-7
    const char16_t* navn;   // display name
    const char16_t* langtNavn;
};
const KontrollKode& kontrollKode(int kode);
const char16_t* hovedKontrollNavn(int hoved);   // nullptr outside 0-7

} // namespace pruvik
