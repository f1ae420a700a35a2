#pragma once
// Walking the geographical index of a data file.
#include <cstdint>
#include <vector>

#include "LC_Typer.h"

// An empty rectangle (min east, min north, max east, max north): the minima
// start at the largest and the maxima at the smallest 32-bit value, so the
// first point widens it to itself.
inline constexpr double LC_OMR_TOM_MIN = 2147483647.0;
inline constexpr double LC_OMR_TOM_MAX = -2147483648.0;
// The third number of the Geo.Idx record of a group without a rectangle.
inline constexpr double LI_GEO_INGEN = 2147483647.0;

// Appends the numbers of the groups whose rectangles meet the rectangle (min
// east, min north, max east, max north), in the order of the tree.
void LI_FinnGeo(LC_FILADM* pFil, const double* omr, std::vector<int32_t>& treff);
// Puts the waiting rectangles of the data file into its tree.
void LI_ByggGeo(LC_FILADM* pFil);
// Notes a rectangle to go into the tree later, after those noted before.
void LI_VentGeo(LC_FILADM* pFil, int32_t lNr, const double* omr);
// Moves the rectangles of a reopen's Geo.Idx into GeoVent, as noted in group
// order, when they are still kept apart (LC_FILADM::GeoFil).
void LI_LesGeoFil(LC_FILADM* pFil);
// The rectangles of a Geo.Idx read whole (LC_FILADM::GeoFil), four numbers
// a group: hands ta(group number, rectangle) those of the groups that have one.
template <class V, class F>
void LI_GeoPoster(const V& fil, F&& ta)
{
    const int32_t ant = static_cast<int32_t>(fil.size() / 4);
    for (int32_t i = 0; i < ant; ++i) {
        const double* omr = &fil[4 * static_cast<size_t>(i)];
        if (omr[2] != LI_GEO_INGEN)
            ta(i, omr);
    }
}
// Whether any group of the file has a rectangle.
bool LI_HarGeo(LC_FILADM* pFil);
// The latest waiting rectangle of a group; null when none waits.
const double* LI_VentendeOmr(const LC_FILADM* pFil, int32_t lNr);
