// Building every surface of a data set at once: one ring per face of the curve network,
// and for each the surfaces that enclose it.
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeoIndex.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIndexData.h"
#include "DRGdmSurface.h"
#include "DRGdmText.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

using namespace drgdm::calc;

namespace {

// A box must lie this far inside another before its ring is tested for lying inside.
constexpr double nestingMargin = 0.01;
// Written as the FTEMA attribute of each surface feature that makeSurfaces adds.
constexpr int surfaceCode = 4011;

// An upright rectangle in the plane. The default is an empty box with its minimum above its
// maximum; the upper sides start at -max() because min() of a double is the smallest positive
// normal value, not the lowest one.
struct Box {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
};

// The bounding box is computed in three dimensions and the heights are dropped.
Box boxOf(ZdiBoundary* ring)
{
    ZdiPosition3D lower;
    ZdiPosition3D upper;
    DRGDM::computeBoundingBox(ring, lower, upper);
    return {lower.getX(), lower.getY(), upper.getX(), upper.getY()};
}

// Wraps a box as a feature that the spatial index can hold. The number is kept as its persistent
// identifier, which is how a search hit is led back to its ring. The corners run counter-clockwise
// from the lower left.
ZdiFeature* boxFeature(std::int64_t number, const Box& box)
{
    auto* feature = new ZdiFeature();
    feature->setPersistentID(number);
    feature->addSpatial(new ZdiGeometrySurface(
        nullptr, nullptr,
        new ZdiRectangle(new ZdiPosition2D(box.minX, box.minY), new ZdiPosition2D(box.maxX, box.minY),
                         new ZdiPosition2D(box.maxX, box.maxY), new ZdiPosition2D(box.minX, box.maxY))));
    return feature;
}

} // namespace

// Works in three steps: trace the closed rings of the network, find out which rings enclose which,
// then add one feature per ring. The set is only extended in the last step, so neither the network
// nor the nesting test sees the new features. A ring's place in the list serves as its number
// throughout.
void DRGdmSurface::makeSurfaces(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return;
    DRGdmRings rings;
    {
        // The index has to go back through deleteIndex, hence the custom deleter. The network is
        // declared after it and so is destroyed first, while the index it was given still exists.
        // The rings lie outside this block and outlive both.
        std::unique_ptr<DRGDM::DRGdmGeoIndexInterface, void (*)(DRGDM::DRGdmGeoIndexInterface*)> index(
            DRGDM::newIndex(set, conflicts), DRGDM::deleteIndex);
        DRGdmIndexData network(index.get(), set, boundaryTypes.empty() ? nullptr : &boundaryTypes);
        network.tolerance = tolerance;
        network.build(set, conflicts);
        // The walk registers each ring on the sides it passes, so a face is found once:
        // from the first of its curves whose forward side is still free. Rings that do
        // not close are dropped with the list's hold on them.
        const DRGdmReferenceLine noGuide;
        for (DRGdmCurve* curve : network.allCurves()) {
            DRGdmRing held = holdRing(new ZdiBoundary());
            ZdiBoundary* ring = held.get();
            if (curve->addBoundaryCurves(curve->getStartNode(), nullptr, ring, noGuide, conflicts) == traceClosed &&
                ring->numCurves() > 0)
                rings.push_back(std::move(held));
        }
    }
    if (rings.empty())
        return;

    // Which rings enclose which: only rings whose boxes nest strictly are tested.
    std::vector<Box> boxes;
    ZdiGeodataSet boxSet;
    for (std::size_t n = 0; n < rings.size(); ++n) {
        boxes.push_back(boxOf(rings[n].get()));
        boxSet.addComposite(boxFeature(static_cast<std::int64_t>(n), boxes.back()));
    }
    // One inside position per ring, computed when first needed and kept, as a ring may be tested
    // against several larger ones. Where none can be found the entry stays null and the ring
    // counts as enclosed by nothing.
    std::vector<std::unique_ptr<ZdiSinglePoint>> points(rings.size());
    // From the number of an inner ring to the numbers of the rings around it, in ascending order
    // because the outer loop counts upwards: ring 2 inside rings 0 and 1 gives 2 -> {0, 1}.
    std::map<std::size_t, std::vector<std::size_t>> enclosing;
    {
        DRGdmGeoIndex boxIndex;
        boxIndex.build(&boxSet, 0, &boxSet, nullptr);
        for (std::size_t n = 0; n < rings.size(); ++n) {
            const Box& outer = boxes[n];
            std::unique_ptr<ZdiFeatureSet> found(
                boxIndex.findInRectangle(&boxSet, outer.minX, outer.minY, outer.maxX, outer.maxY));
            // For an outer box from 0 to 10 the shrunk one runs from 0.01 to 9.99: an inner box
            // starting at 0.02 may pass, one starting at 0.005 is left out. A box narrower than
            // 0.02 turns inside out, so nothing fits in it.
            const Box shrunk{outer.minX + nestingMargin, outer.minY + nestingMargin, outer.maxX - nestingMargin,
                             outer.maxY - nestingMargin};
            const int count = found != nullptr ? found->numFeatures() : 0;
            for (int k = 0; k < count; ++k) {
                const auto m = static_cast<std::size_t>(found->getFeature(static_cast<std::uint32_t>(k))->getPersistentID());
                // The search also returns the ring's own box. The range test keeps the number
                // usable as an index; a negative identifier would become a huge unsigned value and
                // be caught here too.
                if (m == n || m >= rings.size())
                    continue;
                const Box& inner = boxes[m];
                if (!(shrunk.minX < inner.minX && shrunk.minY < inner.minY && shrunk.maxX > inner.maxX &&
                      shrunk.maxY > inner.maxY))
                    continue;
                if (points[m] == nullptr)
                    if (ZdiPosition* inside = DRGdmCalculate().getPositionInside(rings[m].get()))
                        points[m] = std::make_unique<ZdiSinglePoint>(nullptr, nullptr, inside);
                // Nested boxes do not prove nested rings, for instance with an L-shaped outer
                // ring, so the inside position decides.
                if (points[m] != nullptr && liesInside(points[m].get(), rings[n].get()))
                    enclosing[m].push_back(n);
            }
        }
    }

    for (std::size_t n = 0; n < rings.size(); ++n) {
        auto* surface = new ZdiComplexSurface(nullptr, nullptr, rings[n].get());
        auto* feature = new ZdiFeature();
        feature->addAttribute(new ZdiIntegerAttribute("FTEMA", nullptr, surfaceCode));
        if (const auto islands = enclosing.find(n); islands != enclosing.end()) {
            // The text starts with the surface's own number: for ring 2 inside rings 0 and 1 it is
            // "2 : 0 1". A ring that nothing encloses gets no such attribute.
            std::string text = DRGdmText::decimal(static_cast<std::int64_t>(n)) + " :";
            for (std::size_t j : islands->second)
                text += " " + DRGdmText::decimal(static_cast<std::int64_t>(j));
            // The escape gives the first letter as the single byte D8 whatever the encoding of the
            // source; it ends before the y, which is no hexadecimal digit.
            feature->addAttribute(new ZdiStringAttribute("\xD8yer", nullptr, text));
        }
        feature->addSpatial(surface);
        // A surface without an inside position is still added, only without the point. Here the
        // surface comes first and the point second, the reverse of the order convertFeature
        // leaves.
        if (ZdiPosition* inside = DRGdmCalculate().getPositionInside(surface))
            feature->addSpatial(new ZdiSinglePoint(nullptr, nullptr, inside));
        set->addComposite(feature);
    }
}
