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
// ("Tittel", "Nordpil" ...), why, and whether some of it is printed
// (delvis) or none. A print collects them; the screen passes none and
// nothing is looked at.
using PyntUtelatt = std::function<void(std::u16string_view del, std::u16string_view grunn, bool delvis)>;
// The reasons of a part that runs off the surface's pixels in part, of one
// that lies wholly off them, and of a scale bar or north arrow that has no
// room inside the map's window even made smaller.
inline constexpr char16_t kPyntIkkeHeltPaaArket[] = u"kommer ikke helt med på arket.";
inline constexpr char16_t kPyntUtenforArket[] = u"ligger utenfor arket.";
inline constexpr char16_t kPyntIkkePlassIKartet[] = u"får ikke plass i kartet.";
// The smallest size, as a part of the full one, that a print makes its
// scale bar and north arrow to keep them inside the map's window.
inline constexpr double kPyntMinsteFaktor = 0.5;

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
    // On paper: the scale bar and the north arrow are kept inside the
    // window and clear of each other, made smaller where they have no
    // room (down to kPyntMinsteFaktor), else left out and told.
    bool iVinduet = false;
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
// The scale bar too short to draw or without room in the window, or the
// bar or the arrow off the surface, is told to utelatt.
void TegnTillegg(cTegneflate& flate, const cTillegg& t, const PyntUtelatt& utelatt = {});

// A filled quadrilateral (terrain corners upper left ... lower left; the
// map's clip) that does not come whole onto the surface's pixels is told
// to utelatt as del.
void MeldFirkantUtenforArket(cTegneflate& flate, std::u16string_view del, const std::array<double, 8>& hjorner,
                             const PyntUtelatt& utelatt);

// The print frame in red, one pixel wide, inverting (drawn twice it is
// gone again); only when vis is set.
void VisUtskriftsomraade(cTegneflate& flate, const std::array<double, 8>& ramme, bool vis);
