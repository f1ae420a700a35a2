// Overlay polygons into features: each result polygon becomes a feature with a complex
// surface bounded by new curves, with the attributes of the input it came from, an
// "OrginalFID" that ties it to its stored source, and the arcs a split kept whole.
#include <cmath>
#include <limits>
#include <memory>

#include "DRGdmAttribute.h"
#include "DRGdmCalculate.h"
#include "DRGdmKinds.h"
#include "DRGdmOverlay.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// The spelling is part of the stored data: addOrginalFID both looks for this name and writes it,
// so changing it would leave existing attributes unfound.
constexpr const char* originalId = "OrginalFID";
// Heights at or below this are no heights.
constexpr double lowestHeight = -89000.0;
// Holes no wider or higher than this are dropped.
constexpr double thinnestHole = 0.001;
// How near the ends of a result chord must lie to those of a registered arc.
constexpr double snapping = 0.004;

bool near(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by) <= snapping;
}

// An id that fits 32 bits keeps the 32-bit attribute; a larger one a 64-bit one.
ZdiAttribute* originalIdAttribute(std::int64_t id)
{
    // Both limits are inclusive, so 2147483647 still gets the 32-bit attribute and 2147483648 is
    // the first positive id to get the 64-bit one.
    if (id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max())
        return new ZdiIntegerAttribute(originalId, nullptr, static_cast<std::int32_t>(id));
    return new ZdiInteger64Attribute(originalId, nullptr, id);
}

// The value of an "OrginalFID" attribute of either width; false for other kinds.
bool originalIdValue(ZdiAttribute* attribute, std::int64_t& id)
{
    // Both widths must be tried, since originalIdAttribute picks the width by the size of the id.
    // On false the caller's id is left untouched.
    if (auto* narrow = as<ZdiIntegerAttribute>(attribute)) {
        id = narrow->getValue();
        return true;
    }
    if (auto* wide = as<ZdiInteger64Attribute>(attribute)) {
        id = wide->getValue();
        return true;
    }
    return false;
}

} // namespace

// Looks up a type among the collected spatialTypes and returns null when neither the name nor its
// substitute is there. Callers in this file pass that null straight on to the new geometry object.
ZdiSpatialObjectType* DRGdmOverlay::getSpatialType(const std::string& name) const
{
    if (name.empty() || spatialTypes.empty())
        return nullptr;
    if (const auto found = spatialTypes.find(name); found != spatialTypes.end())
        return found->second;
    // KURVE and LINJE stand in for each other when only one was collected. Any other name, such as
    // FLATE, has no substitute.
    const char* other = name == "KURVE" ? "LINJE" : (name == "LINJE" ? "KURVE" : nullptr);
    if (other == nullptr)
        return nullptr;
    const auto found = spatialTypes.find(other);
    return found != spatialTypes.end() ? found->second : nullptr;
}

// Swaps the axes back: a point with first 20 and second 10 becomes a position with X 10 and Y 20.
// A height of -90000, the mark for none, fails the test and gives a 2D position. The caller owns
// the new object.
ZdiPosition* DRGdmOverlay::toPosition(const CzkPosition& point) const
{
    if (point.height > lowestHeight)
        return new ZdiPosition3D(point.second, point.first, point.height);
    return new ZdiPosition2D(point.second, point.first);
}

// Finds the feature whose attributes a result inherits. A feature is its own source; in a set, the
// first composite with persistent id 0 decides, so a set holding only stored composites gives
// null.
ZdiFeature* DRGdmOverlay::getSourceFeature(ZdiGeoObject* object)
{
    if (auto* feature = as<ZdiFeature>(object))
        return feature;
    if (auto* set = as<ZdiGeodataSet>(object))
        for (int i = 0; i < set->numComposites(); ++i) {
            ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
            if (auto* persistent = dynamic_cast<ZdiPersistentObject*>(composite);
                persistent != nullptr && persistent->getPersistentID() == 0)
                return as<ZdiFeature>(composite);
        }
    return nullptr;
}

void DRGdmOverlay::addOrginalFID(ZdiGeoObject* target, ZdiPersistentObject* source)
{
    if (target == nullptr || source == nullptr)
        return;
    DRGdmAttribute attributes;
    // An id already on the target wins, which keeps the attribute from being added twice and
    // preserves a tie made earlier.
    if (attributes.findAttributeIn(target, originalId, 0) != nullptr)
        return;
    const std::int64_t id = source->getPersistentID();
    // Ids from 1 up count as stored. For 0 or a negative id the source's own attribute is
    // consulted instead, and without one the target stays untied.
    if (id >= 1) {
        target->addAttribute(originalIdAttribute(id));
        return;
    }
    // An unstored source passes on the id it carries.
    std::int64_t carried = 0;
    if (originalIdValue(attributes.findAttributeIn(source, originalId, 0), carried))
        target->addAttribute(originalIdAttribute(carried));
}

// Walks three levels: a list named GID, its struct elements also named GID, and their members
// named TNR. Only those members go; the lists and structs stay, even if emptied.
void DRGdmOverlay::removeGidTnr(ZdiGeoObject* object)
{
    if (object == nullptr)
        return;
    DRGdmAttribute attributes;
    for (int i = 0; i < object->numAttributes(); ++i) {
        auto* list = as<ZdiListAttribute>(object->getAttribute(i));
        if (list == nullptr || attributes.getZOZOName(list) != "GID")
            continue;
        for (int k = 0; k < list->numAttributes(); ++k) {
            auto* element = as<ZdiStructAttribute>(list->getAttribute(static_cast<std::uint32_t>(k)));
            if (element == nullptr || attributes.getZOZOName(element) != "GID")
                continue;
            // Runs from the last member to the first, because a removal shifts the later members
            // down and a forward loop would skip the one after it.
            for (int m = element->numAttributes() - 1; m >= 0; --m)
                if (attributes.getZOZOName(element->getAttribute(static_cast<std::uint32_t>(m))) == "TNR")
                    element->removeAttribute(static_cast<std::uint32_t>(m));
        }
    }
}

// Builds the attribute part of one result; the geometry is added by getGeodata. With a surface
// feature type, only the attributes that type lists are taken over; without one, the first input's
// source feature is cloned, or an empty feature is made if there is none. The second input matters
// only in the typed case.
ZdiFeature* DRGdmOverlay::makeResultFeature(ZdiConflictSet* conflicts)
{
    DRGdmAttribute attributes;
    ZdiFeature* result = nullptr;
    if (surfaceFeatureType != nullptr) {
        result = new ZdiFeature(surfaceFeatureType);
        ZdiFeature* first = getSourceFeature(firstInput);
        ZdiFeature* second = getSourceFeature(secondInput);
        for (int i = 0; i < surfaceFeatureType->numAttributeTypes(); ++i) {
            ZdiAttributeType* type = surfaceFeatureType->getAttributeType(static_cast<std::uint32_t>(i));
            if (type == nullptr)
                continue;
            const std::string name = type->getZOZOName();
            // The first input takes precedence, and the second only fills in attributes the first
            // lacks. An attribute found in neither is left out here.
            ZdiAttribute* found = first != nullptr ? attributes.getAttribute(first, name.c_str(), 0, conflicts) : nullptr;
            if (found == nullptr && second != nullptr)
                found = attributes.getAttribute(second, name.c_str(), 0, conflicts);
            if (found == nullptr)
                continue;
            auto* copy = static_cast<ZdiAttribute*>(found->clone());
            // Matches TEMA itself or TEMA after exactly one leading character. If the result type
            // fixes the attribute to one integer, that integer replaces the inherited value, which
            // belonged to the input's type. The substr start is 0 for an empty name, since
            // starting at 1 would be out of range and throw.
            if (name == "TEMA" || name.substr(name.empty() ? 0 : 1) == "TEMA") {
                auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(type);
                auto* equal = primitive != nullptr ? as<ZdiEqual>(primitive->getConstraint()) : nullptr;
                auto* value = equal != nullptr ? as<ZdiIntegerAttribute>(equal->getValue()) : nullptr;
                if (value != nullptr)
                    if (auto* integer = as<ZdiIntegerAttribute>(copy))
                        integer->setValue(value->getValue());
            }
            result->addAttribute(copy);
        }
        DRGDM::setNewFeatureType(result, surfaceFeatureType, true, conflicts);
    } else {
        ZdiFeature* source = getSourceFeature(firstInput);
        if (source == nullptr) {
            result = new ZdiFeature();
        } else {
            result = source->clone();
            attributes.deleteAttributeOfObject(result, "OBJEKTKODE", -1);
            // The clone still carries the input's geometry, which must go before getGeodata adds
            // the new surface and reference point.
            result->clearSpatials();
            if ((options & keepOriginalId) != 0)
                addOrginalFID(result, source);
        }
    }
    removeGidTnr(result);
    return result;
}

// Tells whether the chord between two neighbouring ring points stands for a registered arc. The
// first record that fits is returned; with no registered arcs or a null end the answer is not
// found.
DRGdmOverlay::FoundArc DRGdmOverlay::findArc(const ZdiPosition* start, const ZdiPosition* end) const
{
    FoundArc arc;
    if (arcs.empty() || start == nullptr || end == nullptr)
        return arc;
    // Must be computed as ArcKey describes, or lookups miss. A chord from (100, 200) to (103, 204)
    // has its middle at (101.5, 202) and so the key 1015, 2020.
    const ArcKey key{static_cast<std::int32_t>((start->getX() + end->getX()) * 0.5 * 10.0),
                     static_cast<std::int32_t>((start->getY() + end->getY()) * 0.5 * 10.0)};
    // The key only narrows the search: the chord's ends must be the registered arc's,
    // and a chord walked the other way takes the arc the other way round.
    const auto [from, to] = arcs.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const ArcRecord& record = it->second;
        const bool forward = near(start->getX(), start->getY(), record.startX, record.startY) &&
                             near(end->getX(), end->getY(), record.endX, record.endY);
        const bool backward = near(start->getX(), start->getY(), record.endX, record.endY) &&
                              near(end->getX(), end->getY(), record.startX, record.startY);
        if (forward || backward) {
            arc.found = true;
            // The sign of the radius carries the side the arc bends to, so a chord walked
            // backwards negates it: 50 from A to B is -50 from B to A. The large flag is the same
            // both ways.
            arc.radius = forward ? record.radius : -record.radius;
            arc.large = record.large;
            return arc;
        }
    }
    return arc;
}

ZdiCurveSegment* DRGdmOverlay::ringToCurve(const CzkRing& ring)
{
    auto* line = new ZdiPolyline();
    for (const CzkPosition& point : ring)
        line->appendPosition(toPosition(point));
    return newCurve(line);
}

// Turns a ring into curves in ring order and returns how many were appended to output. Without
// registered arcs the ring is one polyline. Otherwise each arc chord becomes a curve of its own,
// and each run of plain chords between arcs becomes one polyline. For a ring A B C D A with an arc
// from B to C this gives polyline A B, arc B C and polyline C D A, so 3.
int DRGdmOverlay::ringToCurves(const CzkRing& ring, std::vector<ZdiCurveSegment*>& output)
{
    const std::size_t before = output.size();
    if (arcs.empty()) {
        output.push_back(ringToCurve(ring));
        return 1;
    }
    // Each position object belongs to one curve: where two curves meet, the second one
    // starts at a copy.
    std::vector<std::unique_ptr<ZdiPosition>> positions;
    // Plain pointers that stay usable after use has released a position to a curve, so findArc can
    // still read it and a copy can still be made from it.
    std::vector<ZdiPosition*> at;
    for (const CzkPosition& point : ring) {
        positions.emplace_back(toPosition(point));
        at.push_back(positions.back().get());
    }
    // The first call for a position hands over the object itself, later calls a clone. In the ring
    // A B C D A with the arc B C, the polyline gets the original B and the arc a copy; the arc
    // gets the original C and the next polyline a copy.
    auto use = [&](std::size_t k) {
        if (positions[k] == nullptr)
            return static_cast<ZdiPosition*>(at[k]->clone());
        return positions[k].release();
    };
    ZdiPolyline* open = nullptr;
    // Starts at 1 because each step looks at the chord from k - 1 to k. The ring is closed, so its
    // last point repeats the first and the closing chord is covered too.
    for (std::size_t k = 1; k < positions.size(); ++k) {
        const FoundArc arc = findArc(at[k - 1], at[k]);
        if (arc.found) {
            ZdiPosition* from = use(k - 1);
            output.push_back(newCurve(new ZdiArc(arc.radius, arc.large, from, use(k))));
            // Ends the current polyline, so that the next plain chord starts a new one at the
            // arc's end instead of bridging the arc.
            open = nullptr;
            continue;
        }
        if (open == nullptr) {
            open = new ZdiPolyline();
            output.push_back(newCurve(open));
            open->appendPosition(use(k - 1));
        }
        open->appendPosition(use(k));
    }
    return static_cast<int>(output.size() - before);
}

// Wraps each curve in a feature of its own. The curve object is shared with the surface boundary
// that refers to it, not copied. Without a curve feature type no features are made and the curves
// live in the boundaries alone.
void DRGdmOverlay::makeCurveFeatures(const std::vector<ZdiCurveSegment*>& curves, std::vector<ZdiGeoObject*>& output)
{
    if (curveFeatureType == nullptr)
        return;
    for (ZdiCurveSegment* curve : curves) {
        auto* feature = new ZdiFeature(curveFeatureType);
        feature->addSpatial(curve);
        output.push_back(feature);
    }
}

// Tries a computed inside position first, then the start of the first exterior curve, then (0, 0),
// so the point always has a position. The start is copied into a new object because the curve
// keeps its own.
ZdiSinglePoint* DRGdmOverlay::makeReferencePoint(ZdiSpatialPropertyObject* spatial)
{
    ZdiPosition* inside = DRGdmCalculate().getPositionInside(spatial);
    if (inside == nullptr) {
        // A surface too thin to hold a point in it keeps its point on its outline.
        if (auto* surface = as<ZdiComplexSurface>(spatial))
            if (auto* exterior = as<ZdiBoundary>(surface->getExterior()); exterior != nullptr && exterior->numCurves() > 0)
                if (auto* curve = as<ZdiCurveSegment>(exterior->getCurve(0)->getCurve()))
                    if (ZdiCurveShape* shape = curve->getShape(); shape != nullptr && shape->getStartPosition())
                        inside = new ZdiPosition2D(shape->getStartPosition()->getX(),
                                                   shape->getStartPosition()->getY());
        if (inside == nullptr)
            inside = new ZdiPosition2D(0.0, 0.0);
    }
    return new ZdiSinglePoint(getSpatialType("FLATE"), referenceSystem, inside);
}

// For each result polygon, output receives the surface feature first and then the features of its
// curves, outer ring before holes. It always returns 0.
int DRGdmOverlay::getGeodata(std::vector<ZdiGeoObject*>& output, ZdiConflictSet* conflicts)
{
    for (const CzkPolygon& polygon : results) {
        ZdiFeature* feature = makeResultFeature(conflicts);
        output.push_back(feature);
        auto* surface = new ZdiComplexSurface(getSpatialType("FLATE"), referenceSystem, nullptr);
        feature->addSpatial(surface);
        auto* exterior = new ZdiBoundary(getSpatialType("FLATE"), referenceSystem);
        surface->setExterior(exterior);

        auto fill = [&](ZdiBoundary* ring, const CzkRing& points) {
            std::vector<ZdiCurveSegment*> curves;
            ringToCurves(points, curves);
            for (ZdiCurveSegment* curve : curves)
                ring->appendCurve(new ZdiCurveDirection(false, curve));
            makeCurveFeatures(curves, output);
        };
        fill(exterior, polygon.outer());
        for (const CzkRing& inner : polygon.inners()) {
            auto* hole = new ZdiBoundary(getSpatialType("FLATE"), referenceSystem);
            fill(hole, inner);
            // The hole must be filled before its box is computed. Both sides have to exceed the
            // limit: a box 5 long and 0.0005 high is dropped, as is a hole whose box has no
            // corners.
            ZdiRectangle box;
            hole->computeBbox(&box);
            const bool wide = box.getLowerLeft() != nullptr && box.getUpperRight() != nullptr &&
                              box.getUpperRight()->getX() - box.getLowerLeft()->getX() > thinnestHole &&
                              box.getUpperRight()->getY() - box.getLowerLeft()->getY() > thinnestHole;
            if (wide) {
                surface->addInterior(hole);
            } else {
                hole->addRef();
                hole->release();
            }
        }
        // Comes last because the position is searched inside the finished surface, holes included.
        feature->addSpatial(makeReferencePoint(surface));
    }
    // The loop reads results, and findArc reads arcs, so clearing has to wait until every polygon
    // is converted.
    clear();
    return 0;
}

int DRGdmOverlay::addGeodata(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    std::vector<ZdiGeoObject*> made;
    getGeodata(made, conflicts);
    for (ZdiGeoObject* object : made)
        set->addComposite(object);
    // The count covers the whole conflict set, including conflicts that were in it before this
    // call; without a set it is 0.
    return conflicts != nullptr ? conflicts->numConflicts() : 0;
}
