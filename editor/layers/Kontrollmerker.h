#pragma once
// The marks the checks leave on the map: found groups outlined in a colour
// at a pen width, points marked with a symbol at a size. One store for every
// check; the map window draws it over its picture on each paint, so the
// marks survive pans, zooms and redraws. The rule: a check run clears the
// marks of the run before it when it starts (KM_Nullstill), so the map shows
// the marks of the last check run only. Safe to use from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QPointF>

class CTirbo;
class QPainter;

struct KM_Merke {
    std::vector<QPointF> punkt; // terrain: x east, y north
    uint32_t rgb = 0;           // 0xRRGGBB
    int32_t bredde = 0;         // a line: pen width, hundredths of a millimetre
    int16_t symbol = -1;        // >= 0: a point symbol at punkt[0]
    int32_t storrelse = 0;      // the symbol's size, hundredths of a millimetre
    // 0 a finding; any other tag marks something shown for a while (the
    // strips a check searches, a ring being asked about), which KM_Fjern
    // takes away again.
    int64_t merkelapp = 0;
    // The data file of the group marked (the base's name of it); empty for
    // a mark made of points alone. The mark goes with its file.
    std::u16string fil;

    bool ErSymbol() const { return symbol >= 0; }
};

// The symbols as the drawing engine's figures have them.
enum : int16_t {
    KM_SIRKEL = 0,
    KM_LITEN_FIRKANT = 1, // a square a fifth of the size
    KM_STJERNE = 3,       // a cross and a plus
    KM_FIRKANT = 4,
    KM_KRYSS = 5,
    KM_RUTER = 6, // others: a plus
};

// Clears the marks (a check run starts) and has the window shown anew.
void KM_Nullstill();
// The tag of the lines that show how far a check has come.
inline constexpr int64_t KM_FREMDRIFT = -1;
void KM_LeggTilLinje(std::vector<QPointF> punkt, uint32_t rgb, int32_t bredde, int64_t merkelapp = 0);
// Removes the marks with the tag (not 0) and has the window shown anew.
void KM_Fjern(int64_t merkelapp);
void KM_LeggTilSymbol(double ost, double nord, int16_t symbol, int32_t storrelse, uint32_t rgb);
// The points fra..til of the group in the base's buffer as a line; a group
// of one point as a symbol of the given kind and size. Either belongs to the
// group's file.
void KM_LeggTilGruppe(CTirbo& base, int32_t fra, int32_t til, uint32_t rgb, int32_t bredde, int16_t punktSymbol,
                      int32_t punktStorrelse, int64_t merkelapp = 0);
// Has the window shown anew: at once, or at most every quarter second
// while a check adds marks.
void KM_Vis(bool straks);
std::vector<KM_Merke> KM_Merker();
// The files that marks belong to, each once.
std::vector<std::u16string> KM_Filer();
// Removes the marks of the file (it was closed) and has the window shown
// anew when any went.
void KM_FjernFil(std::u16string_view fil);

// 0x00BBGGRR (the drawing engine's colours) to 0xRRGGBB.
constexpr uint32_t KM_RgbFraColorRef(uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Draws the marks; tilPiksel maps terrain to the painter's pixels.
void KM_Tegn(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel, double pikslerPerMm);
