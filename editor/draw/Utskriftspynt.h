#pragma once
// What is drawn on top of the composed map: the scale bar and the north
// arrow (screen and paper), the print area in red on the screen, and on
// paper the print frame, corner crosses, corner coordinates and title.
// Sizes are millimetres of paper, turned into terrain with the surface's
// scale number; corners are (east, north) of upper left, upper right, lower
// right and lower left.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cTegneflate;

// The scale bar for a scale number: its length in metres and its label.
// A length of 1 or less is not drawn.
struct cMaalestokkLinjal {
    int64_t lengde = 0;
    std::u16string tekst;
};
cMaalestokkLinjal MaalestokkLengde(double maalestokk);

// The print decorations' settings (those of the print settings).
struct cUtskriftspynt {
    bool ramme = false;
    uint32_t rammeFarge = 0;
    double rammeBredde = 0.18;
    bool kryss = false;
    uint32_t kryssFarge = 0;
    double kryssBredde = 0.18;
    bool koordinater = false;
    uint32_t koordinatFarge = 0;
    double koordinatHoyde = 2.0;
    bool tittel = false;
    double tittelHoyde = 8.0;
    std::u16string tittelFont = u"Arial";
    std::u16string tittelTekst;
    // Texts as filled outlines on a printer.
    bool omriss = false;
    // The print scale number.
    double maalestokk = 0;
    // The print frame's corners and the print window's.
    std::array<double, 8> rammehjorner{};
    std::array<double, 8> vindu{};
};

// What a print asked for and could not put whole on its sheet: the part
// ("Tittel", "Nordpil" ...) and why. A print collects them; the screen
// passes none and nothing is looked at.
using PyntUtelatt = std::function<void(std::u16string_view del, std::u16string_view grunn)>;
// The reason of a part that runs off the surface's pixels.
inline constexpr char16_t kPyntUtenforArket[] = u"kommer ikke helt med på arket.";

// Pen styles of the two map additions.
inline constexpr int32_t kPyntHeltrukket = 0;

// The scale bar along the lower edge of the window (the corners: the
// surface's window, or the print window on paper).
void TegnMaalestokk(cTegneflate& flate, const std::array<double, 8>& hjorner, bool paa, uint32_t farge, int32_t stil,
                    double bredde, uint32_t tekstfarge, double tekstHoyde, const PyntUtelatt& utelatt = {});
// The north arrow below and left of the upper right corner; its shaft runs
// along grid north also in a rotated view.
void TegnNordpil(cTegneflate& flate, const std::array<double, 8>& hjorner, bool paa, uint32_t farge, int32_t stil,
                 double bredde, uint32_t tekstfarge, double tekstHoyde, const PyntUtelatt& utelatt = {});
// The decorations that are switched on, in the order frame, crosses,
// coordinates, title (nothing without an engine). What of them runs off the
// surface is still drawn as far as it goes, and told to utelatt.
void TegnUtskriftsramme(cTegneflate& flate, const cUtskriftspynt& p, const PyntUtelatt& utelatt = {});
// The boxes of the texts TegnUtskriftsramme writes (the corner coordinates
// and the title, those switched on), measured in the fonts of the surface's
// device: left, top, right, bottom in its pixels.
std::vector<std::array<double, 4>> UtskriftsrammeTekstbokser(cTegneflate& flate, const cUtskriftspynt& p);

// The additions on a composed picture.
struct cTillegg {
    bool maalestokk = false;
    bool nordpil = false;
    // On the map window (kind 2) only: the print frame in red.
    bool visUtskriftsomraade = false;
    std::array<double, 8> utskriftsramme{};
    // The window the bar and the arrow follow.
    std::array<double, 8> hjorner{};
    // Set by the map window's overlay only: the extract's regions, drawn by
    // the program (the draw library has no regions).
    std::function<void(cTegneflate&)> tegnRegioner;
    // Set by the map window's overlay only: the open extract's frame along
    // the window's edges.
    bool uttrekksramme = false;
};
// The scale bar too short to draw, or the bar or the arrow off the surface,
// is told to utelatt.
void TegnTillegg(cTegneflate& flate, const cTillegg& t, const PyntUtelatt& utelatt = {});

// The print frame in red, one pixel wide, inverting (drawn twice it is
// gone again); only when vis is set.
void VisUtskriftsomraade(cTegneflate& flate, const std::array<double, 8>& ramme, bool vis);
