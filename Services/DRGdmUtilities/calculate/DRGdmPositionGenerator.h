#pragma once
// DRGdmPositionGenerator: completes an outline whose sides alternate between two
// directions (a building measured corner by corner) with the corner that closes it.
#include <vector>

#include "hgPoint3D.h"
#include "hgVector3D.h"

class ZdiAttribute;
class ZdiPolyline;

class DRGdmPositionGenerator {
public:
    DRGdmPositionGenerator() = default;
    virtual ~DRGdmPositionGenerator();

    // The closing corner from the first corner and the differences between consecutive
    // corners (difference k - 1 is P(k) - P(k - 1)): the first corner plus the
    // differences of odd index. x and y are undefined when an input is; the height is
    // the first corner's.
    hgPoint3D closingPoint(const hgPoint3D& first, const std::vector<hgVector3D>& differences) const;
    // Appends the closing position to a line of an odd number of positions from 3 to 19:
    // 3D with the first position's height when it has one, of the kind with attributes
    // when the list is not empty (the attributes are not attached).
    bool generatePosition(ZdiPolyline* line, const std::vector<ZdiAttribute*>& attributes) const;
};
