/*
 * Completes an outline of alternating sides by appending its missing last corner. generatePosition
 * reads the corners, forms the differences between neighbours, lets closingPoint compute the
 * corner and appends a position of a kind matching the first corner's height and the presence of
 * attributes.
 */
#include "DRGdmPositionGenerator.h"

#include "DRGdmCalcKinds.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"

using namespace drgdm::calc;

DRGdmPositionGenerator::~DRGdmPositionGenerator() = default;

hgPoint3D DRGdmPositionGenerator::closingPoint(const hgPoint3D& first,
                                               const std::vector<hgVector3D>& differences) const
{
    double sx = 0.0;
    double sy = 0.0;
    bool defined = true;
    // Every second side is summed, starting with the second. Corners (0,0) (10,0) (10,5) give the
    // differences (10,0) and (0,5); only (0,5) is added to the first corner, so the result is
    // (0,5), the fourth corner of the rectangle.
    for (std::size_t k = 1; k < differences.size() && defined; k += 2) {
        const hgVector3D& d = differences[k];
        if (!hgIsDefined(d.dx) || !hgIsDefined(d.dy) || !hgIsDefined(d.dz)) {
            defined = false;
            break;
        }
        sx += d.dx;
        sy += d.dy;
        if (!hgIsDefined(sx) || !hgIsDefined(sy))
            defined = false;
    }
    hgPoint3D result;
    // The height is taken from the first corner even when an undefined value keeps x and y from
    // being computed.
    result.z = first.z;
    if (defined && hgIsDefined(first.x) && hgIsDefined(first.y) && hgIsDefined(first.z)) {
        result.x = first.x + sx;
        result.y = first.y + sy;
    }
    return result;
}

bool DRGdmPositionGenerator::generatePosition(ZdiPolyline* line,
                                              const std::vector<ZdiAttribute*>& attributes) const
{
    if (line == nullptr)
        return false;
    const int n = line->numPositions();
    // An odd number of corners gives an even number of sides, as the pairing needs. Appending
    // makes the count even, so a second call on the same line answers false.
    if (n % 2 == 0 || n < 3 || n > 19)
        return false;
    std::vector<hgPoint3D> corners;
    for (int i = 0; i < n; ++i) {
        const ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
        // Failing here leaves the line unchanged, since nothing is appended before the end.
        if (p == nullptr)
            return false;
        corners.emplace_back(p->getX(), p->getY(), heightOf(p));
    }
    std::vector<hgVector3D> differences;
    for (int k = 1; k < n; ++k)
        differences.emplace_back(corners[k].x - corners[k - 1].x, corners[k].y - corners[k - 1].y,
                                 corners[k].z - corners[k - 1].z);
    const hgPoint3D closing = closingPoint(corners.front(), differences);
    ZdiPosition* made = nullptr;
    // The first corner alone decides between 2D and 3D.
    if (corners.front().z != noHeight) {
        if (!attributes.empty())
            made = new ZdiPosition3DWAttributes(closing.x, closing.y, closing.z, nullptr);
        else
            made = new ZdiPosition3D(closing.x, closing.y, closing.z);
    } else if (!attributes.empty()) {
        made = new ZdiPosition2DWAttributes(closing.x, closing.y, nullptr);
    } else {
        made = new ZdiPosition2D(closing.x, closing.y);
    }
    line->appendPosition(made);
    return true;
}
