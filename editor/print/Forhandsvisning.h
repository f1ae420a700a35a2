#pragma once
// The print preview: a sketch of the printer's sheet in the print dialog -
// the sheet in white on grey, the map's place and size on it (the map
// picture, turned and scaled as the print turns it, when the print area
// lies on the screen, else a yellow rectangle), the legend as a grey
// rectangle where the print puts it and the printable part as a dotted red
// outline.
#include <QtGui/QImage>

#include <array>
#include <functional>
#include <memory>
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
    // Where the print puts the legend (mm on the sheet: left, bottom, right,
    // top) at the scale the preview takes; none or nothing: no legend.
    std::function<std::optional<std::array<double, 4>>(double maalestokk)> tegnforklaring;
    cSkjermbilde skjerm;
};

// Paints the sketch into the picture (the frame's size). Returns the scale
// number used: the fitted one when the scale is 0 and the paper leaves room
// beside the shifts; 0 when there is no room (the sheet alone is drawn) or
// no page.
double TegnForhandsvisning(QImage& ut, const cForhandsvisningData& d);

// The legend's place on the sheet as the print puts it, for the preview:
// the print settings v at the scale the preview takes, the legend as
// measured.
struct cTfMaaling;
struct cUtskriftVariabler;
std::function<std::optional<std::array<double, 4>>(double)>
ForhandsvisTegnforklaring(const plat::qt::DeviceCaps& side, const cUtskriftVariabler& v,
                          std::shared_ptr<const cTfMaaling> maaling);
