#pragma once
// The corners of a map sheet given by its name, in a wanted coordinate
// system: the map-sheet library's corners, one corner of ten sheets at a
// zone border corrected, then transformed by the program's transformation
// holder. The one place that turns a sheet name into coordinates ("Tegn/
// KartId", the view rotation by sheet, the extract by map sheet).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Dunsel.h"

class CZozoTransHolder;

// Where the corners come from: the loaded map-sheet library's corners entry
// and the program's transformation holder (needed only when the sheet's own
// system is not the wanted one).
struct cKartbladKilde {
    dunsel::GetCorners* hjorner = nullptr;
    CZozoTransHolder* trans = nullptr;
    // The sheet that holds a position, and the texts of its status codes
    // (the coordinate read-out).
    dunsel::GetMap* kart = nullptr;
    dunsel::GetMapFeil* kartFeil = nullptr;
};

// The program's source, installed by the main frame once the libraries are
// loaded and removed (an empty source) before they go. Thread-safe.
void SettKartbladKilde(const cKartbladKilde& kilde);
cKartbladKilde KartbladKilde();

// The four corner labels ("ØV.hj", ...), at most five characters each.
using cHjorneEtiketter = std::array<std::u16string, 4>;

// The corners of the sheet in the library's corner order (upper left, upper
// right, lower left, lower right). `koordsys` is the wanted system on input
// (0: the sheet's own) and the system of the corners on output. True when
// the sheet was found and every needed transformation succeeded. A failure of
// the library goes to the standard error stream; a transformation error is
// shown once as the transformation library's message.
bool ViHjelpekoordinater(std::u16string_view kartblad, int16_t& koordsys, cHjorneEtiketter* etiketter,
                         std::span<double, 4> ost, std::span<double, 4> nord);
// The same from a given source (tests, callers with their own libraries).
bool ViHjelpekoordinater(const cKartbladKilde& kilde, std::u16string_view kartblad, int16_t& koordsys,
                         cHjorneEtiketter* etiketter, std::span<double, 4> ost, std::span<double, 4> nord);

// The corners of the sheet searched in `system` (0: the sheet's own) and
// given in the working system `arbeid` (0 or less: as found). False for an
// empty name or when the corners cannot be had.
bool ViKartbladIArbeidssystem(const cKartbladKilde& kilde, std::u16string_view kartblad, int16_t system,
                              int16_t arbeid, std::span<double, 4> ost, std::span<double, 4> nord);

// The fixed correction of a sheet at a zone border: when the library returns
// the sheet in `koordsys`, its corner `hjorne` (0-based) is replaced.
struct cKartbladRetting {
    const char16_t* kartblad;
    int16_t koordsys;
    int hjorne;
    double ost;
    double nord;
};
std::span<const cKartbladRetting> KartbladRettinger();
