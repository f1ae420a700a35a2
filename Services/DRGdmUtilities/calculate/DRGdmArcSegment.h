#pragma once
// DRGdmArcSegment and DRGDM::densifyArc: one circular arc, given by its end points and a
// signed radius, turned into points that lie within a sagitta tolerance of it.
//
// Callers fill a segment in the (Y, X) frame of the model (x1 = start Y, y1 = start X,
// ...) and turn each result point (x, y) back into a position with X = y and Y = x. In
// that frame a positive radius turns counter-clockwise, which is the sign convention of
// "BUE$RADIUS" and of ZdiArc::getRadius.
#include <cstdint>
#include <utility>
#include <vector>

#include "DRGdm_export.h"

class DRGdmArcSegment {
public:
    DRGdmArcSegment() = default;
    // kind 'S' or 's' marks a large arc; any other letter a small one.
    DRGdmArcSegment(double x1, double y1, double x2, double y2, char kind, double radius);

    // The index-th result point; false, nothing written, outside 0 .. count - 1.
    bool getPoint(int index, double& x, double& y) const;

    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double radius = 0.0;
    char kind = 'L';
    std::vector<std::pair<double, double>> points;
    bool valid = false;
};

namespace DRGDM {

// Fills segment.points with the arc densified so that no chord lies farther than
// 0.3 / k from it, k = resolution / (to - from); answers their number. 0 when the
// segment holds no arc (points kept) or the radius is too short for the chord (points
// cleared). A small arc whose chord is below 0.1, a straight arc and a scale that gives
// no finite count give the two end points.
DRGDM_EXPORT int densifyArc(DRGdmArcSegment& segment, double from, double to,
                            std::int32_t resolution);

} // namespace DRGDM
