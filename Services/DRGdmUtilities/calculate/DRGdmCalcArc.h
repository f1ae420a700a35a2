#pragma once
// Small helpers of the calculation class: the hg values of model positions and arcs.
#include "hgArc2D.h"
#include "ZdiPosition.h"

#include <cmath>

namespace drgdm::calc {

inline hgPoint2D pointOf(const ZdiPosition* p)
{
    return {p->getX(), p->getY()};
}

// Whether an arc of the radius can span a chord of that length: a radius or a chord that
// is no finite number makes no arc (a NaN would pass every comparison). Half the chord is
// held against the radius, as twice a huge radius would overflow and span any chord.
inline bool radiusSpansChord(double radius, double chord)
{
    return std::isfinite(radius) && std::isfinite(chord) && chord / 2.0 <= std::fabs(radius) + 0.0005;
}

// The arc from a to b with a signed radius (counter-clockwise for a negative one); an
// arc that cannot be formed is not valid.
inline hgArc2D arcOf(const ZdiPosition* a, const ZdiPosition* b, double radius, bool large)
{
    hgArc2D arc;
    if (a != nullptr && b != nullptr)
        arc.setByRadius(a->getX(), a->getY(), b->getX(), b->getY(), std::fabs(radius), radius < 0.0,
                        large);
    return arc;
}

inline double planeDistance(const ZdiPosition* a, const ZdiPosition* b)
{
    return std::hypot(a->getX() - b->getX(), a->getY() - b->getY());
}

inline double planeDistance(const ZdiPosition* a, double x, double y)
{
    return std::hypot(a->getX() - x, a->getY() - y);
}

// The largest finite double: the distance to a segment one of whose ends is missing.
inline constexpr double farAway = 1.7976931348623157e308;

} // namespace drgdm::calc
