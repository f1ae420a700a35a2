// Computed attributes (lengths, areas, gaps, counts, heights, geometry type) appended to
// features, and the node markers of polyline positions.
#include "DRGdmAttribute.h"
#include "DRGdmType.h"

#include <cmath>

#include "DRGdmFormat.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// Bit flags of the selection argument. They are tested one by one with &, so a caller combines
// them with |: 0x600 asks for both area and length.
constexpr int geometryType = 0x8;
constexpr int area = 0x200;
constexpr int length = 0x400;
constexpr int positionCount = 0x800;
constexpr int arcCount = 0x1000;
constexpr int islandCount = 0x2000;
constexpr int polygon = 0x4000;
constexpr int hasHeight = 0x10000;
constexpr int height = 0x20000;
constexpr int largestHeight = 0x40000;
constexpr int smallestHeight = 0x80000;
constexpr int gapXY = 0x800000;
constexpr int gapZ = 0x1000000;
// Takes precedence over the height bit: when both are set, the feature type alone decides whether
// the common height is written.
constexpr int typedHeight = 0x10000000;

} // namespace

// Works down a geodata set recursively and appends the selected figures to each feature it
// reaches. Returns -1 for null or for an object that is neither set nor feature, otherwise 0;
// results from the members of a set are not passed on, so one odd member does not stop the rest.
// The order of the steps matters, because the area step reads both the total length and the last
// gap found before it.
int DRGdmAttribute::computeAttributes(ZdiGeoObject* object, int selection, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return -1;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            computeAttributes(set->getComposite(static_cast<std::uint32_t>(i)), selection, conflicts);
        return 0;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return -1;
    auto append = [feature](ZdiAttribute* attribute) { feature->addAttribute(attribute); };
    const int spatials = feature->numSpatials();
    auto spatialAt = [feature](int i) { return feature->getSpatial(static_cast<std::uint32_t>(i)); };

    // Summed even when the length bit is off, because the area test further down compares the gap
    // with this total.
    double total = 0.0;
    for (int i = 0; i < spatials; ++i)
        total += DRGDM::getLength(spatialAt(i));
    if (total > 0 && (selection & length))
        append(new ZdiRealAttribute("LENGDE", nullptr, total));

    // Stays 0 unless the XY gap bit is selected, and then holds the gap of the last spatial that
    // passes the kind test below. It is set before the thresholds are applied, so a gap too small
    // or too large to be reported still counts in the area test.
    double lastGap = 0.0;
    for (int i = 0; i < spatials; ++i) {
        ZdiSpatialPropertyObject* spatial = spatialAt(i);
        const bool segment = is<ZdiCurveSegment>(spatial);
        if (!segment && !is<ZdiComplexSurface>(spatial) && !is<ZdiBoundary>(spatial))
            continue;
        // A curve segment has its gap reported only when it is under a fifth of its own length.
        // For a length of 100 the limit is 20: a gap of 12 is written, one of 30 is not. Surfaces
        // and boundaries have no upper limit, so the 0 given to them here is never compared.
        const double limit = segment ? DRGDM::getLength(spatial) / 5 : 0.0;
        if (selection & gapXY) {
            // A curve segment's own gap counts here, between its start and its end.
            const double g = drgdm::calc::getGap(spatial).xy;
            lastGap = g;
            if (g > 0.0005 && (!segment || g < limit))
                append(new ZdiRealAttribute("GAP-XY", nullptr, g));
        }
        if (selection & gapZ) {
            const double z = DRGDM::getGapZ(spatial);
            if (z > 0.0005 && (!segment || z < limit))
                append(new ZdiRealAttribute("GAP-Z", nullptr, z));
        }
    }

    // Area is computed only when the last gap is under a twentieth of the total length. With a
    // total of 100 the bound is 5, so a gap of 4 lets the area through and a gap of 6 suppresses
    // it. A total of 0 fails too, since the comparison is strict.
    if ((selection & area) && total / 20 > lastGap) {
        double sum = 0.0;
        for (int i = 0; i < spatials; ++i)
            sum += DRGDM::getArea(spatialAt(i));
        if (sum > 0)
            append(new ZdiRealAttribute("AREAL", nullptr, sum));
    }
    if (selection & positionCount) {
        int count = 0;
        for (int i = 0; i < spatials; ++i)
            count += DRGDM::numPositions(spatialAt(i), 0);
        if (count >= 1)
            append(new ZdiIntegerAttribute("ANTALL-PUNKTER", nullptr, count));
    }
    if (selection & arcCount) {
        const int count = DRGDM::numArcs(feature);
        if (count > 0)
            append(new ZdiIntegerAttribute("ANTALL-BUER", nullptr, count));
    }
    if (selection & islandCount) {
        int count = 0;
        for (int i = 0; i < spatials; ++i)
            count += DRGdmIterateSpatial::numInteriors(spatialAt(i));
        if (count >= 1)
            append(new ZdiIntegerAttribute(drgdm::names::antallOyer, nullptr, count));
    }
    if (selection & polygon) {
        bool closed = false;
        for (int i = 0; i < spatials; ++i)
            closed = DRGDM::isPolygon(spatialAt(i));
        // Only a true value is written; the lack of the attribute is the negative answer, unlike
        // the height flag below, which is written as false as well.
        if (closed)
            append(new ZdiBoolAttribute("POLYGON", nullptr, true));
    }

    // One pass over the heights serves all five height bits, so it is skipped only when none of
    // them is selected.
    if (selection & (hasHeight | height | largestHeight | smallestHeight | typedHeight)) {
        const auto [hasHeights, range] = DRGdmIterateSpatial::getHeight(feature);
        const double largest = range.first;
        const double smallest = range.second;
        if (!hasHeights) {
            if (selection & hasHeight)
                append(new ZdiBoolAttribute(drgdm::names::harHoyde, nullptr, false));
        } else {
            if (selection & hasHeight)
                append(new ZdiBoolAttribute(drgdm::names::harHoyde, nullptr, true));
            if (selection & largestHeight)
                append(new ZdiRealAttribute(drgdm::names::storsteHoyde, nullptr, largest));
            if (selection & smallestHeight)
                append(new ZdiRealAttribute(drgdm::names::minsteHoyde, nullptr, smallest));
            // A common height exists only when the extremes practically coincide. For 12.34567 and
            // 12.34562 the difference is 0.00005, so the feature counts as level and the smaller
            // value is written with five decimals, as 12.34562. Values of -10000 or lower are
            // never written as the common height.
            if (std::fabs(largest - smallest) < 0.0001 && smallest > -10000) {
                bool wanted = false;
                if (selection & typedHeight) {
                    // Only where the feature type declares HØYDE.
                    if (ZdiFeatureType* type = drgdm::featureTypeOf(feature)) {
                        // Stops at the first declared attribute type that matches. A feature
                        // without a type leaves wanted false, so no height is set.
                        for (int i = 0; i < type->numAttributeTypes() && !wanted; ++i)
                            wanted = DRGdmType().findAttributeType(
                                         type->getAttributeType(static_cast<std::uint32_t>(i)),
                                         drgdm::names::hoyde, nullptr, true) != nullptr;
                    }
                } else {
                    wanted = (selection & height) != 0;
                }
                if (wanted)
                    setAttributeFromText(feature, drgdm::names::hoyde,
                                         drgdm::fixed(smallest, 5).c_str(), 0, conflicts);
            }
        }
    }

    // An existing value is kept: the computed geometry type is added only when the lookup finds
    // none.
    if ((selection & geometryType) && spatials > 0 &&
        getAttribute(feature, "GEOMETRITYPE", 0, conflicts) == nullptr)
        append(new ZdiStringAttribute("GEOMETRITYPE", nullptr,
                                      DRGdmType().getSpatialPropertyType(feature)));

    // Runs whatever the selection is, and looks at the first spatial only.
    if (spatials > 0) {
        if (ZdiSpatialPropertyObject* first = spatialAt(0)) {
            // Clothoid parameters of the geometry travel to the feature.
            const int n = first->numAttributes();
            for (int i = 0; i < n; ++i) {
                ZdiAttribute* attribute = first->getAttribute(static_cast<std::uint32_t>(i));
                // rfind with start position 0 can match only at the beginning, which makes this a
                // prefix test. The attribute is cloned so that the geometry keeps its own object.
                if (attribute != nullptr && getZOZOName(attribute).rfind("KLOT", 0) == 0)
                    append(static_cast<ZdiAttribute*>(attribute->clone()));
            }
        }
    }
    return 0;
}

// Sets, changes or removes the marker of one position in the first shape. An index of -1 means the
// last position. A code of 1 or more creates the marker if needed, and -1 removes an existing one.
// Shapes other than polylines are left alone and answered with true, whereas false means null
// input, an index out of range or nothing to change.
bool DRGdmAttribute::setKP(ZdiFeature* object, int positionIndex, int code)
{
    if (object == nullptr)
        return false;
    ZdiShape* shape = DRGDM::getShape(object, 0);
    if (shape == nullptr)
        return false;
    auto* polyline = as<ZdiPolyline>(shape);
    if (polyline == nullptr)
        return true;
    const int n = polyline->numPositions();
    if (positionIndex == -1)
        positionIndex = n - 1;
    // Also catches the empty polyline, where -1 has just been turned into 0 - 1 = -1.
    if (positionIndex < 0 || positionIndex >= n)
        return false;
    const auto at = static_cast<std::uint32_t>(positionIndex);
    // Has to come before the position is fetched, so that the pointer read below belongs to the
    // polyline as it is after the conversion. For codes under 1 nothing is converted, and a
    // position without attributes ends in the final false.
    if (code >= 1)
        makePositionWAttribute(polyline, positionIndex);
    ZdiPosition* position = polyline->getPosition(at);
    // Generic, so that the 2D and 3D position classes go through the same steps.
    auto apply = [code](auto* p) {
        if (p->getKP() != nullptr) {
            if (code == -1)
                p->setKP(nullptr);
            else
                p->getKP()->setCode(code);
            return true;
        }
        // Without a marker there is nothing to remove, and codes below 1 do not create one.
        if (code < 1)
            return false;
        p->setKP(new ZdiKP(code));
        return true;
    };
    if (auto* p = as<ZdiPosition2DWAttributes>(position))
        return apply(p);
    if (auto* p = as<ZdiPosition3DWAttributes>(position))
        return apply(p);
    return false;
}
