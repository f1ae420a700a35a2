#pragma once
// Printing the map: the layers, the legend, the scale bar, the north arrow
// and the print decorations drawn onto a printer's page or into a PDF file
// at the print scale, and the commands that choose the print area. The
// print settings are the program's print variables (UtskriftVariabler).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CLagAdmin.h"
#include "DrawTypes.h"
#include "KovlaUi.h"
#include "Skriveroppsett.h"
#include "VisVariabler.h"

class QWidget;
class cTegneflate;
struct cKartbladKilde;
struct VI_PEKEVERKTOY;

namespace plat::qt {
class Surface;
}

// The record of one rendering: the print surface and the legend layer with
// whether the rendering made it (then it is deleted by Frigi).
struct cUtskrift {
    std::unique_ptr<cTegneflate> flate;
    LagPeker tegnforklaring;
    bool egetTegnforklaringslag = false;
    // The layout values of a legend file the program made for this print,
    // which is then laid out anew.
    std::optional<std::array<double, 9>> tegnforklaringsoppsett;
    bool visningEndret = false;
    // What the page lacks of what was asked for, once a part (a layer's
    // picture or features not fetched, a grid too dense, the legend that
    // has no room, the map or a decoration off the sheet): "<part>: <why>",
    // and whether some of the part is printed ("ikke hele") or none
    // ("uten").
    struct Mangel {
        std::u16string tekst;
        bool delvis = false;
    };
    std::vector<Mangel> mangler;
    void LeggTilMangel(std::u16string_view del, std::u16string_view grunn, bool delvis = false);
    cUtskrift();
    ~cUtskrift();
    void Frigi(CLagAdmin& admin);
};

// The page: the printable part's size in device pixels, the printer's
// resolution and the unprintable margins (PHYSICALOFFSET...), the paper's
// size in pixels.
struct cSide {
    plat::qt::DeviceCaps caps;
};

// The scale at which the print window (d03 wide, d01 high, terrain metres)
// fits on the paper (millimetres) less the shifts on both sides; none when
// the paper left over is not positive.
std::optional<double> TilpassetMaalestokk(double d03, double d01, double papirBredde, double papirHoyde,
                                          double forskyvA, double forskyvN);

// The sheet as a print lays it out, in millimetres from the paper's lower
// left corner, rectangles as left, bottom, right, top: the printable part,
// the map's place, and what the legend must keep clear of (first the map
// with its frame and corner crosses, then each corner coordinate and the
// title as the device's fonts write them).
struct cUtskriftSide {
    std::array<double, 4> utskriftbar{};
    std::array<double, 4> kart{};
    std::vector<std::array<double, 4>> hindringer;
};
// The sheet of a page for the print settings (the print window at the
// print scale, the shifts, the frame, crosses, corner coordinates and
// title).
cUtskriftSide LagUtskriftSide(const plat::qt::DeviceCaps& caps, const cUtskriftVariabler& v);
// Where the legend goes, at which scale and in how many columns. storrelser:
// the legend's width and height (mm at the scale maalestokk) by the number
// of columns from one. The place its shifts give (its lower left corner at
// x0, y0, in one column) when that lies on the printable part clear of
// everything else; else the free room on the sheet (5 mm inside the
// printable part, 2 mm from anything printed) where it fits whole at the
// scale in the fewest columns, beside the map (right of it, above it, left
// of it, under it, in that order) and level with its top or its left edge
// as far as the room lets it. Where it fits nowhere at its scale, at the
// smallest larger scale number that does, down to half its size. None when
// there is no such room.
struct cTegnforklaringPlass {
    std::array<double, 4> rekt{};
    double maalestokk = 0;
    int32_t kolonner = 1;
};
std::optional<cTegnforklaringPlass> PlasserTegnforklaring(const cUtskriftSide& side,
                                                          const std::vector<std::array<double, 2>>& storrelser,
                                                          double maalestokk, double x0, double y0);

// The legend's place on the page for the print settings and the legend as
// measured at the legend scale: what the print and its preview both show.
struct cTfMaaling;
std::optional<cTegnforklaringPlass> TegnforklaringensPlass(const plat::qt::DeviceCaps& caps,
                                                           const cUtskriftVariabler& v, const cTfMaaling& maaling);

// Sets the print surface's view: the print window's lower left corner
// lies forskyvA / forskyvN millimetres from the paper's lower left corner,
// at the scale; the window's direction (lower left to lower right) is the
// paper's x axis.
void SettSidevindu(cTegneflate& flate, const plat::qt::DeviceCaps& caps, const std::array<double, 8>& vindu,
                   double maalestokk, double forskyvA, double forskyvN);
// The print view (the print window at the print scale; a scale of 0 or
// less is fitted and written back into the settings).
void SettUtskriftsvindu(cUtskrift& u, const plat::qt::DeviceCaps& caps, cUtskriftVariabler& v);
// The legend layer's data at the legend scale beside the map, with its
// background and frame.
void PlottTegnforklaring(cUtskrift& u, const plat::qt::DeviceCaps& caps, const cUtskriftVariabler& v,
                         const std::function<bool()>& avbrutt);
// Renders onto the page's surface; true when not aborted.
bool Plott(CLagAdmin& admin, cUtskrift& u, plat::qt::Surface& dc, const plat::qt::DeviceCaps& caps,
           const std::function<bool()>& avbrutt);

// What a print came to. Ufullstendig: written, but without some of what
// was asked for (cUtskrift::mangler); never reported as done and OK, and
// what it lacks is named in the status bar and the log.
enum class UtskriftResultat { Ferdig, Avbrutt, IkkeStartet, IkkeAvsluttet, Ufullstendig };
// Prints with the set-up and the print settings: to the printer, or to the
// output file (written to a temporary name beside it and renamed when the
// print is complete, so that an abort leaves the old file and no partial
// one). Shows the status texts and messages.
UtskriftResultat SkrivUt(CLagAdmin& admin, Skriveroppsett oppsett, const std::function<bool()>& avbrutt);
// The document name: the login name, " - " and the title (or "Utskrift fra
// ZozoSkimra"), at most 256 characters.
std::u16string Dokumentnavn(std::u16string_view tittel);

// The print command's body (a plotting job on the worker): the print
// dialog on the UI thread, then the print when it ends with "Skriv ut".
// kart: what the dialog needs of the map view (dlgFilUtskrift.h).
struct cUtskriftKart;
void UtforPlott(CLagAdmin& admin, QWidget* eier, const cUtskriftKart& kart, const std::function<bool()>& avbrutt);

// ---- The print area ----
// All data; turned with the view (rotasjon, radians counter-clockwise)
// when following the rotation is on. False without data.
bool UtskriftsomraadeAlleData(CLagAdmin& admin, double rotasjon = 0);
// The screen window (corners upper left, upper right, lower right, lower
// left) at its scale.
void UtskriftsomraadeSkjermvindu(const std::array<double, 8>& hjorner, double maalestokk);
// The area from four corners (upper left ... lower left); kind as given.
void SettUtskriftsomraade(const std::array<double, 8>& ramme, const std::array<double, 8>& vindu, int32_t type);
// The area of a map sheet (kind 3): the smallest box around its corners
// (searched in `system`, given in the working system `arbeid`); with
// rotation on turned about its centre, in rotation mode 2 so that the
// sheet's lower edge runs along the paper, otherwise by the view's rotation
// (rotasjon, radians counter-clockwise). False with message 13 "(ViKartid)"
// when the sheet cannot be had; the area is then unchanged.
bool UtskriftsomraadeKartblad(const cKartbladKilde& kilde, std::u16string_view kartblad, int16_t system,
                              int16_t arbeid, bool roter, int32_t rotasjonsmodus, double rotasjon);

// The pointer handler of the drag-a-print-area tool (tool 33): 1 for the
// mouse messages it handles. A rectangle without area keeps the old print
// area (message 13). After a new area, etterOmraade runs (the view's redraw).
int RED_PekWinLJ(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void SettEtterUtskriftsomraade(std::function<void()> f);
const std::function<void()>& UtskriftEtterOmraade();

// A legend file for a print: its path (empty: none), and for one the
// program made from a legend definition, the definition's nine layout
// values (the file is then the print's to lay out anew).
struct cTegnforklaringskilde {
    std::u16string fil;
    std::optional<std::array<double, 9>> oppsett;
    cTegnforklaringskilde(std::u16string f = {}, std::optional<std::array<double, 9>> o = std::nullopt)
        : fil(std::move(f)), oppsett(o)
    {
    }
};
// The legend a print takes when no legend file is named: a file the program
// makes from the legend definition of the foreground layer's command file
// (none when there is none). Installed by the program.
void SettTegnforklaringskilde(std::function<cTegnforklaringskilde(CLagAdmin&)> kilde);
// The legend file a print takes: the one named, else the one the installed
// source makes (empty when there is none).
cTegnforklaringskilde UtskriftensTegnforklaringsfil(CLagAdmin& admin, const std::u16string& navngitt);
// Readies a legend layer for a print or its preview: the foreground layer's
// drawing set-ups and command file, the legend's scale as its reference
// scale, and the file opened into its base. False when the file does not
// open.
bool KlargjorTegnforklaringslag(cDatalag& lag, CLagAdmin& admin, const std::u16string& fil, double maalestokk);

// The print module's message texts.
void RegistrerUtskriftsmeldinger();
