#pragma once
// The printed legend's layout. The pieces of a legend file (its title,
// group headings, element texts and the samples drawn by the rules, as the
// program writes them) are measured as the legend layer's rules draw them,
// in the fonts and at the resolution of the device and at the legend's
// scale; they are then laid out in columns from those sizes, so that no
// piece stands over another, and moved to their places in the file. A
// legend file of the user's is measured only, and kept as it is.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "DrawTypes.h"
#include "LC_Typer.h"

class cDatalag;

enum class TfDel : int8_t { Tittel, Overskrift, Tekst, Proeve };

// One piece: what it is, where it is anchored (its first point) and what it
// covers on paper (left, bottom, right, top); none when it draws nothing.
// In mm at the legend's scale, in the legend file's frame (terrain origin at
// 0).
struct cTfStykke {
    TfDel del = TfDel::Proeve;
    std::array<double, 2> anker{};
    std::optional<std::array<double, 4>> boks;
};

// The legend definition's layout values, mm on paper at the legend's scale:
// the explanation texts' length (text to samples), the line spacing and the
// column spacing, all least distances, and the margins (top, right, bottom,
// left).
struct cTfMaal {
    double tekstLengde = 0, linjeavstand = 0, kolonneavstand = 0;
    std::array<double, 4> marg{};
};
// From the nine layout values of a command file's legend (file units) at a
// scale number.
cTfMaal TfMaalFraOppsett(const std::array<double, 9>& oppsett, double maalestokk);

// A layout: each piece's move (mm, x right, y up), the legend's size with
// its margins (its lower left corner at the origin) and its columns.
struct cTfOrdning {
    std::vector<std::array<double, 2>> flytt;
    double bredde = 0, hoyde = 0;
    int32_t kolonner = 1;
};
// Lays the pieces out in at most `kolonner` columns: the title on top; each
// group's heading over its rows; a row's text at the column's left (the
// texts anchored in a line) and its samples in a column of their own beside
// the widest text; the rows' anchors at one spacing that holds every row;
// the columns as even as the groups allow (a group stays whole, its heading
// over its rows). None when there is nothing drawn.
std::optional<cTfOrdning> OrdneTegnforklaring(const std::vector<cTfStykke>& stykker, const cTfMaal& maal,
                                              int32_t kolonner);

// A legend layer measured at a scale: its groups and their pieces in file
// order, whether the pieces may be laid out anew (the program's own legend
// with its layout values), and the legend's extent as it stands (mm in the
// file's frame: the file's area and everything drawn).
struct cTfMaaling {
    double maalestokk = 0;
    std::vector<LC_BGR> grupper;
    std::vector<cTfStykke> stykker;
    std::optional<cTfMaal> maal;
    std::array<double, 4> omraade{};
};
// Measures the legend layer's groups as its rules draw them at the scale on
// a device of that resolution (pen factors as the print's), each alone on a
// picture. oppsett: the layout values when the legend is the program's own
// and may be laid out anew. None without anything drawn, or when aborted.
std::optional<cTfMaaling> MaalTegnforklaring(cDatalag& lag, const plat::qt::DeviceCaps& caps, double maalestokk,
                                             const std::optional<std::array<double, 9>>& oppsett,
                                             double faktorX, double faktorY, const std::function<bool()>& avbrutt);

// The sizes (mm, width and height) the legend can be printed at, by the
// number of columns from one: one size for a legend laid out as it stands.
std::vector<std::array<double, 2>> TfStorrelser(const cTfMaaling& m);
// The layout in that many columns; none for a legend kept as it stands.
std::optional<cTfOrdning> TfOrdning(const cTfMaaling& m, int32_t kolonner);

// Moves the groups of the layer's base by the layout (the legend's lower
// left corner to the terrain origin). False when a group cannot be written.
bool FlyttTegnforklaring(cDatalag& lag, const cTfMaaling& m, const cTfOrdning& o);
