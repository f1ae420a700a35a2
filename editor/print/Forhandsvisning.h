#pragma once
// The print preview: a sketch of the printer's sheet in the print dialog -
// the sheet in white on grey, the map's place and size on it (a scaled copy
// of the map picture when the print area lies on the screen, else a yellow
// rectangle), the legend as a grey rectangle and the printable part as a
// dotted red outline.
#include <QtGui/QImage>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "DrawTypes.h"

// The map window's composed picture and its corners (east, north of upper
// left, upper right, lower right, lower left), copied under the layer
// administration's lock.
struct cSkjermbilde {
    QImage bilde;
    std::array<double, 8> hjorner{};
};

struct cForhandsvisningData {
    // The page; none when the printer cannot be asked (nothing is drawn).
    std::optional<plat::qt::DeviceCaps> side;
    double maalestokk = 0; // 0: fitted
    double forskyvA = 0, forskyvN = 0;
    // The print window (upper left ... lower left).
    std::array<double, 8> vindu{};
    bool tegnforklaring = false;
    // The legend's extent (min east, min north, max east, max north), read
    // when the legend settings change; none: no legend rectangle.
    std::optional<std::array<double, 4>> tfOmraade;
    double tfMstk = 0, tfForskyvA = 0, tfForskyvN = 0;
    bool tfTilArket = true;
    // What the legend keeps clear of besides the map: the corner
    // coordinates and the title (empty: none), as the print draws them.
    bool hjKoord = false;
    double hjKoordHoyde = 0;
    std::u16string tittel;
    double tittelHoyde = 0;
    cSkjermbilde skjerm;
};

// Paints the sketch into the picture (the frame's size). Returns the scale
// number used: the fitted one when the scale is 0 and the paper leaves room
// beside the shifts; 0 when there is no room (the sheet alone is drawn) or
// no page.
double TegnForhandsvisning(QImage& ut, const cForhandsvisningData& d);

// The legend file's area (..OMRÅDE of its head); none when it cannot be
// read.
std::optional<std::array<double, 4>> LesTegnforklaringOmraade(std::u16string_view fil);
