#pragma once
// The selection: user bit 1 of the groups of the foreground base. Searches
// mark their hits with a scratch bit (4, or the file base's 29 and 30) and
// end alike: the hits combined into bit 1 by the selection mode, the filter
// on, the first selected group current, the count in the status bar.
//
// The selection mode and the three switches are read once, when a job
// starts (UtvalgHentValg), so that a dialog changing them while a job runs
// takes effect for the next job only. The filter is the program-wide
// selection switch of GruppeFilter.h (an atomic).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LC_Typer.h"
#include "LC_Utvalg.h"

class CTirbo;

// Scratch bits of the searches.
inline constexpr int16_t kUtvalgBit = 1;
inline constexpr int16_t kUtvalgSokBit = 4;
inline constexpr int16_t kUtvalgSnrBit = 29;
inline constexpr int16_t kUtvalgBlokkBit = 30;

// The set-up of the selection as a job sees it.
struct UtvalgValg {
    int16_t kombinasjon = 0; // 0 union, 1 intersection
    bool velgRef = false;
    bool velgNabo = false;
    bool flatePunkt = false;
};
UtvalgValg UtvalgHentValg();
// LC_KombinerBt's mode for the selection mode: 1 (or) for union, 0 (and)
// for intersection.
int16_t UtvalgKombineringsmodus(const UtvalgValg& v);

// The file base's switches for referenced and neighbour groups set from the
// set-up for the guard's lifetime, off afterwards.
class cUtvalgBrytere {
public:
    cUtvalgBrytere(CTirbo& base, const UtvalgValg& v);
    ~cUtvalgBrytere();
    cUtvalgBrytere(const cUtvalgBrytere&) = delete;
    cUtvalgBrytere& operator=(const cUtvalgBrytere&) = delete;

private:
    CTirbo& base_;
};

// The filter: the flag, the settings' switch and the two buttons
// ("Utvalg/Union" 12171 and "Utvalg/Snitt" 33513), then the current group
// read again.
void SlaPaUtvalgFilter();
void SlaAvUtvalgFilter();
// The filter flag alone (no buttons, no reading), for a highlight drawn
// without the filter; returns the previous state.
bool SettUtvalgFilterStille(bool paa);

// The first selected group (base order) becomes current; false when none.
bool GaaTilForsteIUtvalg();
// "%ld av %ld grupper er i utvalget. I %d filer"
std::u16string UtvalgStatusTekst();
void VisUtvalgStatus();

// The common ending: unless aborted the hit bit combined into bit 1 by the
// mode; then filter on, the first selected group, the count.
void UtvalgAvslutt(CTirbo& base, int16_t bit, const UtvalgValg& v, bool avbrutt);
// Whether the running job has been aborted.
bool UtvalgAvbrutt();

// Lines of a selection text into a block. Every line is trimmed, empty lines
// count but are skipped, and the full stops that start the first non-empty
// line are cut from every line. A line longer than maksLengde characters is
// refused like a line the file base refuses (a cut would change the query).
struct UtvalgTekstValg {
    size_t maksLengde = 79;
    int16_t type = LU_GRUPPE;
    // Trim the whole text first; an empty text is refused as line 0.
    bool trimHele = true;
    // Go on with the next line after a refused one.
    bool fortsettEtterFeil = false;
    std::u16string_view etikett = u"(UtGiQuery)";
    // The file base's own reason for a refused line goes into message 29
    // (after the line number and the line), not into a box of its own.
    bool grunnIMeldingen = false;
    // When set, the texts of message 29 are kept here for the caller to show
    // once it has let go of the base (no box while its lock is held).
    std::vector<std::u16string>* meldinger = nullptr;
};
struct UtvalgTekstResultat {
    int32_t lagtTil = 0;
    int32_t avvist = 0;
    int32_t forsteAvvisteLinje = -1;
};
// Message 29 with the line number for each refused line.
UtvalgTekstResultat UtvalgTekstTilBlokk(CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst,
                                        const UtvalgTekstValg& valg);
// 1 when every line was taken, else 0 (message 29 shown).
int UtGiQuery(CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst);

// Jobs of the selection commands.
void UtvalgAktuellInnUt(bool leggTil);
void UtvalgMotsatt();
// 0 "Full" (every group but the heads), 1 "Tom".
void UtvalgNullstill(int32_t valg);

// The selection pointer tool (slot 8): a click selects within 1.3 mm of the
// map around the point, a drag the rectangle; Ctrl takes out.
void UtvalgInstallerPekeverktoy();
struct UtvalgRektangel {
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    bool leggTil = true;
};
// The rectangle a release makes of the two corners at a scale number.
UtvalgRektangel UtvalgPekRektangelFor(double x0, double y0, double x1, double y1, double mstk, bool ctrl);
// The job of a release: the groups the rectangle touches into or out of
// the selection.
void UtvalgPekRektangel(const UtvalgRektangel& r);
// The prompt of the tool.
void UtvalgPekStart();

// The map drawn anew after the selection changed, so that it shows the
// selection (the program installs the drawing; nothing without it).
void UtvalgSettKarttegning(std::function<void()> tegn);
void UtvalgTegnKartet();

// Texts of the module (messages 13, 29, 58, 96, 112-114) into the table.
void UtvalgLeggTilMeldinger();
