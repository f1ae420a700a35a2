// Hatch lines over an area, laid out from its boundary segment nearest to a position.
#include "DRGdmCalculate.h"

#include "DRGdmCalcKinds.h"
#include "DRGdmVector.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgPolyline2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace drgdm::calc;

namespace {

// The two ends of one hatch line; kept when they lie at least 0.1 apart.
class LineMaker {
public:
    LineMaker(DRGdmCalculate& calc, ZdiFeature* feature, std::vector<ZdiPolyline*>& lines,
              ZdiConflictSet* conflicts)
        : calc_(calc), feature_(feature), lines_(lines), conflicts_(conflicts)
    {
    }

    void add(const hgPoint2D& p)
    {
        if (!current_)
            current_ = std::make_unique<ZdiPolyline>();
        current_->appendPosition(endPosition(p));
        if (current_->numPositions() < 2)
            return;
        const ZdiPosition* a = current_->getPosition(0);
        const ZdiPosition* b = current_->getPosition(1);
        if (std::hypot(a->getX() - b->getX(), a->getY() - b->getY()) >= 0.1)
            lines_.push_back(current_.release());
        current_.reset();
    }

    // A line left with one end is dropped.
    void finish() { current_.reset(); }

private:
    // A 3D position with the height of the nearest boundary segment where it can be
    // interpolated, else a 2D one.
    ZdiPosition* endPosition(const hgPoint2D& p)
    {
        double north = p.y;
        double east = p.x;
        ZdiShape* shape = nullptr;
        int index = -1;
        if (calc_.findClosestVector(feature_, north, east, shape, index)) {
            if (auto* line = as<ZdiPolyline>(shape)) {
                const ZdiPosition* a = index >= 0 ? line->getPosition(static_cast<std::uint32_t>(index)) : nullptr;
                const ZdiPosition* b = index >= 0 ? line->getPosition(static_cast<std::uint32_t>(index + 1)) : nullptr;
                const ZdiPosition2D at(p.x, p.y);
                double height = noHeight;
                if (calc_.interpolateHeight(a, b, &at, height, conflicts_))
                    return new ZdiPosition3D(p.x, p.y, height);
            }
        }
        return new ZdiPosition2D(p.x, p.y);
    }

    DRGdmCalculate& calc_;
    ZdiFeature* feature_;
    std::vector<ZdiPolyline*>& lines_;
    ZdiConflictSet* conflicts_;
    std::unique_ptr<ZdiPolyline> current_;
};

bool byXThenY(const hgPoint2D& a, const hgPoint2D& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

} // namespace

bool DRGdmCalculate::hatch(ZdiFeature* feature, const ZdiPosition* position, double spacing, bool parallel,
                           std::vector<ZdiPolyline*>& lines, ZdiConflictSet* conflicts)
{
    if (feature == nullptr || position == nullptr || !(spacing >= 0.0001))
        return false;
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;

    // The reference segment: the boundary segment nearest to the position.
    double north = position->getY();
    double east = position->getX();
    ZdiShape* shape = nullptr;
    int k = -1;
    if (!findClosestVector(feature, north, east, shape, k))
        return false;
    auto* boundaryLine = as<ZdiPolyline>(shape);
    if (boundaryLine == nullptr || k < 0 || k + 1 >= boundaryLine->numPositions())
        return false;
    const ZdiPosition* ka = boundaryLine->getPosition(static_cast<std::uint32_t>(k));
    const ZdiPosition* kb = boundaryLine->getPosition(static_cast<std::uint32_t>(k + 1));
    const hgFixedVector2D reference(ka->getX(), ka->getY(), kb->getX(), kb->getY());
    const double length = hgLength(reference.dx, reference.dy);

    // The outline: the exterior ring, without points closer than 0.01 to the one before.
    ZdiSpatialPropertyObject* area = nullptr;
    for (int i = 0; i < feature->numSpatials() && area == nullptr; ++i) {
        ZdiSpatialPropertyObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (is<ZdiCurveSegment>(s) || is<ZdiComplexSurface>(s) || is<ZdiBoundary>(s))
            area = s;
    }
    if (area == nullptr)
        return false;
    DRGdmVector rings;
    rings.addSpatial(area, 0, 0, false);
    std::vector<hgPoint2D> points;
    for (const DRGdmPoint& e : rings.rings.front()) {
        if (e.position == nullptr)
            continue;
        const hgPoint2D p(e.position->getX(), e.position->getY());
        if (points.empty() || (p.isDefined() && points.back().isDefined() && p.distance(points.back()) >= 0.01))
            points.push_back(p);
    }
    hgPolyline2D outline;
    outline.setPoints(points, false);

    LineMaker maker(*this, feature, lines, conflicts);
    if (!parallel) {
        // Lines across the segment, centred on it.
        const double t0 = (std::fmod(length / spacing, 1.0) + 1.0) * spacing / 2.0;
        for (double t = t0; t < length; t += spacing) {
            const hgPoint2D at = reference.pointAtLength(t);
            const hgLine2D across = hgLine2D::direct(at.x, at.y, -reference.dy, reference.dx);
            std::vector<hgPoint2D> hits;
            outline.intersectLine(across, hits);
            if (hits.size() < 2)
                continue;
            std::stable_sort(hits.begin(), hits.end(), byXThenY);
            // Only the piece that starts on the boundary nearest to the reference segment.
            std::size_t nearest = 0;
            double best = reference.distance(hits[0]);
            for (std::size_t i = 1; i < hits.size(); ++i) {
                const double d = reference.distance(hits[i]);
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
            const std::size_t partner = nearest % 2 == 1 ? nearest - 1 : nearest + 1;
            if (partner >= hits.size())
                continue;
            maker.add(hits[std::min(nearest, partner)]);
            maker.add(hits[std::max(nearest, partner)]);
            maker.finish();
        }
    } else {
        // Lines along the segment, stepping into the area: to the left of a segment of a
        // counter-clockwise ring, to the right of one of a clockwise ring.
        const double area2 = outline.isValid() && outline.isClosed() ? outline.area() : hgUndefined;
        const double step = hgIsDefined(area2) && area2 > 0.0 ? spacing : -spacing;
        for (double t = step; std::fabs(t) < 1000.0; t += step) {
            if (!outline.isValid())
                break;
            const hgFixedVector2D shifted = reference.parallel(t);
            const hgLine2D along = hgLine2D::direct(shifted.x1, shifted.y1, shifted.dx, shifted.dy);
            if (!along.isValid())
                break;
            std::vector<hgPoint2D> hits;
            outline.intersectLine(along, hits);
            if (hits.size() < 2)
                break;
            std::stable_sort(hits.begin(), hits.end(), byXThenY);
            for (const hgPoint2D& p : hits)
                maker.add(p);
            maker.finish();
        }
    }
    return !lines.empty();
}
