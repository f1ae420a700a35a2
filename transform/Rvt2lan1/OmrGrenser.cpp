// Outlines of the three regions where the common-point transformation uses a
// point class of its own.
//
// The surveyed outlines (1182, 1399 and 564 vertices) belong with the national
// data files and are not part of this source. Until they are put in here, each
// region stands in as its extent: the same bounding test, and inside it the
// whole rectangle counts as the region.
#include "Omraade.h"

namespace rvt {

namespace {

struct Rektangel {
    float bredde[5];
    float lengde[5];
};

constexpr Rektangel rektangel(float bMin, float bMaks, float lMin, float lMaks)
{
    return {{bMin, bMaks, bMaks, bMin, bMin}, {lMin, lMin, lMaks, lMaks, lMin}};
}

constexpr Rektangel kOmr2 = rektangel(61.956581115722656f, 63.76816940307617f, 4.816600799560547f, 9.584212303161621f);
constexpr Rektangel kOmr3 = rektangel(58.91328430175781f, 59.48725128173828f, 9.227642059326172f, 9.89640998840332f);
constexpr Rektangel kOmr4 = rektangel(58.603309631347656f, 59.00091552734375f, 9.160523414611816f, 9.96976375579834f);

const Omriss kOmriss[3] = {
    {kOmr2.bredde, kOmr2.lengde, 61.956581115722656, 63.76816940307617, 4.816600799560547, 9.584212303161621},
    {kOmr3.bredde, kOmr3.lengde, 58.91328430175781, 59.48725128173828, 9.227642059326172, 9.89640998840332},
    {kOmr4.bredde, kOmr4.lengde, 58.603309631347656, 59.00091552734375, 9.160523414611816, 9.96976375579834},
};

} // namespace

const Omriss& omrGrense(int32_t region) { return kOmriss[region - 2]; }

} // namespace rvt
