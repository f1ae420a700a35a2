/*
 * Selects the features of one set by their spatial relation to the features of another. getGeodata
 * reads the options, validates both sets when there is a callback, and then sends the operator to
 * one of two loops: selectRelated goes reference by reference and gathers targets through a
 * geographic index, while selectUnrelatedToAll goes target by target and demands that each
 * reference surface agrees. Reference surfaces are tested through DRGdmRelationIndexed; other
 * pairs go through getRelation, which branches on the kind of the first object, then on the
 * second, and lets matchRelation hold the resulting code against the operator. Tolerance and gap
 * limit are members that getGeodata resets before parsing, so an object must finish one query
 * before it starts the next.
 */
#include "DRGdmRelations.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <set>

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeoIndex.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "DRGdmNames.h"
#include "DRGdmRelationIndexed.h"
#include "DRGdmText.h"
#include "DRGdmUtilityCallback.h"
#include "DRGdmValidate.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "hgCircle2D.h"
#include "hgPolyline2D.h"
#include "hgRectangle2D.h"

using drgdm::as;
using drgdm::is;
using Callback = DRGDM::DRGdmUtilityCallbackInterface;

namespace {

// Two points closer than this are one point for the point-to-point relation.
constexpr double samePoint = 0.005;

// The operators that ask whether one object lies inside the other.
bool isInsideOperator(int op)
{
    return op == 32 || op == 33 || op == 37 || op == 64 || op == 69;
}

// A boundary counts as a curve, so an outline is tested as a polyline. This is also how a complex
// surface is handled once plain or getRelation has reduced it to its exterior.
bool isCurve(const ZdiBase* s)
{
    return is<ZdiCurveSegment>(s) || is<ZdiBoundary>(s);
}

// An object that yields no points gives an empty polyline, not a failure, so callers need no null
// test.
hgPolyline2D polylineOf(ZdiSpatialPropertyObject* spatial)
{
    const auto points = DRGdmIterateSpatial::getHgPoints(spatial);
    return points != nullptr ? hgPolyline2D(*points) : hgPolyline2D();
}

// A complex surface counts by its exterior.
ZdiSpatialPropertyObject* plain(ZdiSpatialPropertyObject* b)
{
    // Only the exterior is kept, so in the pairwise relations a hole counts as part of the
    // surface.
    if (auto* complex = as<ZdiComplexSurface>(b))
        return complex->getExterior();
    return b;
}

ZdiSurfaceShape* surfaceShape(ZdiSpatialPropertyObject* b)
{
    auto* surface = as<ZdiGeometrySurface>(b);
    return surface != nullptr ? surface->getShape() : nullptr;
}

// Fills out only when the shape is a rectangle with both corners set. On false, out is left as it
// was, and callers go on to the next kind of shape.
bool rectangleOf(ZdiSurfaceShape* shape, hgRectangle2D& out)
{
    auto* rect = as<ZdiRectangle>(shape);
    if (rect == nullptr || rect->getLowerLeft() == nullptr || rect->getUpperRight() == nullptr)
        return false;
    out = hgRectangle2D(hgPoint2D(rect->getLowerLeft()->getX(), rect->getLowerLeft()->getY()),
                        hgPoint2D(rect->getUpperRight()->getX(), rect->getUpperRight()->getY()), 0.0);
    return true;
}

// Turns a code round to the other object's point of view. locate tells where a point lies in a
// shape, but the relation wanted is that of the shape to the point: when the point is inside the
// shape, the shape contains the point. Other codes read the same both ways and pass through.
int swapInside(int code)
{
    if (code == hgRelContains)
        return hgRelInside;
    if (code == hgRelInside)
        return hgRelContains;
    return code;
}

std::string typeName(ZdiFeature* feature)
{
    ZdiSpatialObjectType* type = feature->getSpatialObjectType();
    return type != nullptr ? type->getName() : std::string();
}

// On false the four outputs are not written, so a caller must test the result before it reads
// them.
bool box(ZdiSpatialObject* object, double& x0, double& y0, double& x1, double& y1)
{
    ZdiRectangle r;
    object->computeBbox(&r);
    if (r.getLowerLeft() == nullptr || r.getUpperRight() == nullptr)
        return false;
    x0 = r.getLowerLeft()->getX();
    y0 = r.getLowerLeft()->getY();
    x1 = r.getUpperRight()->getX();
    y1 = r.getUpperRight()->getY();
    return true;
}

// Sets of borrowed objects: a lone feature is queried through a set that does not own it.
class BorrowedSet {
public:
    explicit BorrowedSet(ZdiGeoObject* object)
    {
        // An object that is neither a set nor a feature leaves use null; getGeodata tests for this
        // and reports a wrong datatype.
        if (auto* set = as<ZdiGeodataSet>(object)) {
            use = set;
        } else if (auto* feature = as<ZdiFeature>(object)) {
            own = std::make_unique<ZdiGeodataSet>();
            own->composite_push(feature);
            use = own.get();
        }
    }
    ~BorrowedSet()
    {
        // The wrapper set is emptied before the member own destroys it, because the feature in it
        // belongs to the caller. A set that was passed in is never touched here.
        if (own != nullptr)
            own->composites_clear();
    }
    BorrowedSet(const BorrowedSet&) = delete;
    BorrowedSet& operator=(const BorrowedSet&) = delete;

    ZdiGeodataSet* get() const { return use; }

private:
    std::unique_ptr<ZdiGeodataSet> own;
    ZdiGeodataSet* use = nullptr;
};

// notify(2) and the abort flag.
bool aborted(Callback* callback)
{
    // Without a callback nobody can ask for an abort, so the query runs to its end.
    if (callback == nullptr)
        return false;
    callback->notify(Callback::Poll);
    return callback->abortRequested != 0;
}

} // namespace

DRGdmRelations::DRGdmRelations() = default;

DRGdmRelations::~DRGdmRelations() = default;

// The operator is looked up as a whole number, not bit by bit. Operator 33 accepts codes 6 and 8,
// though 32 alone accepts only 1 and operator 1 only 0. A new combination therefore needs its own
// case; an operator that is not listed matches nothing.
bool DRGdmRelations::matchRelation(int code, int op)
{
    // A negative code matches no operator, not even those that accept several codes.
    if (code < 0)
        return false;
    auto any = [code](std::initializer_list<int> codes) {
        for (int c : codes)
            if (c == code)
                return true;
        return false;
    };
    switch (op) {
    case 1:
        return code == 0;
    case 2:
        return code == 2;
    // Operators 4 and 16 are equal here: both accept code 3 alone.
    case 4:
    case 16:
        return code == 3;
    case 6:
        return any({2, 3, 7});
    case 7:
        return any({0, 2, 3, 7});
    case 8:
        return any({5, 6, 7});
    case 32:
        return code == 1;
    case 33:
        return any({6, 8});
    case 37:
        return any({0, 3, 6, 8});
    case 64:
        return any({1, 8, 9});
    case 69:
        return any({0, 1, 3, 6, 8});
    default:
        return false;
    }
}

// Picks the one spatial that stands for a feature in the tests against a reference surface. With
// several spatials the first surface or boundary wins, so a feature with a point followed by a
// surface is tested by its surface; with none of these the first spatial is used. Null means no
// feature or no geometry, and callers must test for it.
ZdiSpatialObject* DRGdmRelations::mainSpatial(ZdiFeature* feature)
{
    if (feature == nullptr || feature->numSpatials() == 0)
        return nullptr;
    const int n = feature->numSpatials();
    if (n == 1)
        return feature->getSpatial(0);
    for (int i = 0; i < n; ++i) {
        ZdiSpatialObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (is<ZdiComplexSurface>(s) || is<ZdiBoundary>(s) || is<ZdiGeometrySurface>(s))
            return s;
    }
    return feature->getSpatial(0);
}

// ---------------------------------------------------------------------------------------
// Pairwise relations

bool DRGdmRelations::getRelation(ZdiSpatialPropertyObject* a, int op, ZdiSpatialPropertyObject* b)
{
    // A pair that finds no branch, here or in the helpers, also ends as false, whatever the
    // operator. False thus means "not shown to be related" and must not be read as the opposite
    // relation.
    if (a == nullptr || b == nullptr)
        return false;
    if (auto* point = as<ZdiSinglePoint>(a)) {
        const ZdiPosition* p = point->getPosition();
        return p != nullptr && pointRelation(hgPoint2D(p->getX(), p->getY()), op, b);
    }
    if (isCurve(a))
        return polylineRelation(polylineOf(a), op, b);
    // Starts over with the exterior, which is then handled as a curve. A surface without an
    // exterior comes back as null and is stopped by the test at the top.
    if (auto* complex = as<ZdiComplexSurface>(a))
        return getRelation(complex->getExterior(), op, b);
    if (auto* surface = as<ZdiGeometrySurface>(a)) {
        ZdiSurfaceShape* shape = surface->getShape();
        // A polygon is taken by its points like a curve, while rectangles and circles keep their
        // exact shape.
        if (is<ZdiPolygon>(shape))
            return polylineRelation(polylineOf(a), op, b);
        hgRectangle2D rect;
        if (rectangleOf(shape, rect))
            return rectangleRelation(rect, op, b);
        if (auto* circle = as<ZdiCircle>(shape)) {
            const ZdiPosition* c = circle->getCenter();
            return c != nullptr && circleRelation(hgCircle2D(c->getX(), c->getY(), circle->getRadius()), op, b);
        }
    }
    return false;
}

// Two points are compared by distance, not by a relation code. At 0.003 apart they count as one
// point, so operator 32 gives true and operator 2 false; at 1.0 apart the answers change places.
bool DRGdmRelations::pointRelation(const hgPoint2D& a, int op, ZdiSpatialPropertyObject* b)
{
    b = plain(b);
    if (auto* point = as<ZdiSinglePoint>(b)) {
        const ZdiPosition* p = point->getPosition();
        if (p == nullptr)
            return false;
        // A point lies inside another only where they are one point; the other
        // operators keep the rule that two points apart are related.
        const bool apart = std::hypot(p->getX() - a.x, p->getY() - a.y) > samePoint;
        return isInsideOperator(op) ? !apart : apart;
    }
    if (isCurve(b))
        return matchRelation(polylineOf(b).locatePoint(a), op);
    return false;
}

bool DRGdmRelations::polylineRelation(const hgPolyline2D& a, int op, ZdiSpatialPropertyObject* b)
{
    b = plain(b);
    if (auto* point = as<ZdiSinglePoint>(b)) {
        const ZdiPosition* p = point->getPosition();
        if (p == nullptr)
            return false;
        // The polyline is asked where the point lies, but the relation wanted is that of the
        // polyline to the point, so inside becomes contains. The reverse swap is not needed, since
        // a point cannot contain a polyline.
        int code = a.locatePoint(hgPoint2D(p->getX(), p->getY()));
        if (code == hgRelInside)
            code = hgRelContains;
        return matchRelation(code, op);
    }
    ZdiSurfaceShape* shape = surfaceShape(b);
    if (isCurve(b) || is<ZdiPolygon>(shape))
        return matchRelation(polylineOf(b).relationToPolyline(a), op);
    hgRectangle2D rect;
    if (rectangleOf(shape, rect))
        return matchRelation(a.relationToRectangle(rect), op);
    return false;
}

// The second object decides the calculation: a point is located in the rectangle and the code
// turned round, curves and polygons are tested as polylines, and a rectangle is tested against the
// other directly.
bool DRGdmRelations::rectangleRelation(const hgRectangle2D& a, int op, ZdiSpatialPropertyObject* b)
{
    b = plain(b);
    if (auto* point = as<ZdiSinglePoint>(b)) {
        const ZdiPosition* p = point->getPosition();
        return p != nullptr && matchRelation(swapInside(a.locate(hgPoint2D(p->getX(), p->getY()))), op);
    }
    ZdiSurfaceShape* shape = surfaceShape(b);
    if (isCurve(b) || is<ZdiPolygon>(shape))
        return matchRelation(polylineOf(b).relationToRectangle(a), op);
    hgRectangle2D rect;
    if (rectangleOf(shape, rect))
        return matchRelation(a.relationToRectangle(rect), op);
    return false;
}

// A circle is related to single points only; any other second object gives false.
bool DRGdmRelations::circleRelation(const hgCircle2D& a, int op, ZdiSpatialPropertyObject* b)
{
    b = plain(b);
    if (auto* point = as<ZdiSinglePoint>(b)) {
        const ZdiPosition* p = point->getPosition();
        return p != nullptr && matchRelation(swapInside(a.locate(hgPoint2D(p->getX(), p->getY()))), op);
    }
    return false;
}

// Relates two whole features in two steps: a cheap comparison of their boxes, then the exact
// relation between one spatial of each.
bool DRGdmRelations::getFeatureRelation(ZdiFeature* reference, int op, ZdiFeature* candidate)
{
    if (reference == nullptr || candidate == nullptr)
        return false;
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    const bool hasA = box(reference, ax0, ay0, ax1, ay1);
    const bool hasB = box(candidate, bx0, by0, bx1, by1);
    // The tests run left to right, so coordinates are not read unless both boxes exist. Boxes that
    // are apart settle the answer without geometry: true for an operator with bit 2 set (2, 6 and
    // 7), false for the rest, such as 32 or 37. The comparisons are strict, so boxes that merely
    // touch go on to the exact test.
    if (!hasA || !hasB || ax1 < bx0 || bx1 < ax0 || ay1 < by0 || by1 < ay0)
        return (op & 2) != 0;
    // Prefers the first spatial that is not a single point, so a feature with a point and a curve
    // is related by its curve. When all are points the last one is used. This choice differs from
    // mainSpatial, which looks for surfaces and falls back on the first spatial.
    auto pick = [](ZdiFeature* f) -> ZdiSpatialPropertyObject* {
        const int n = f->numSpatials();
        for (int i = 0; i < n; ++i) {
            ZdiSpatialPropertyObject* s = f->getSpatial(static_cast<std::uint32_t>(i));
            if (!is<ZdiSinglePoint>(s))
                return s;
        }
        return n > 0 ? f->getSpatial(static_cast<std::uint32_t>(n - 1)) : nullptr;
    };
    ZdiSpatialPropertyObject* a = pick(reference);
    ZdiSpatialPropertyObject* b = pick(candidate);
    return a != nullptr && b != nullptr && getRelation(a, op, b);
}

// ---------------------------------------------------------------------------------------
// Queries

ZdiFeature* DRGdmRelations::bufferReference(ZdiFeature* reference, ZdiConflictSet* conflicts)
{
    if (reference == nullptr || reference->numSpatials() == 0)
        return nullptr;
    ZdiSpatialObject* surface = DRGDM::getSurface(reference);
    ZdiSpatialObject* source = surface != nullptr ? surface : reference->getSpatial(0);
    DRGdmCalculate calculator;
    // Makes a boundary from the first shape of a buffer. The shapes are handed over to this code,
    // so the others are deleted, as is the first when it is not a polyline.
    auto outline = [&](ZdiSpatialObject* spatial, double distance, int mode) -> ZdiBoundary* {
        std::vector<ZdiShape*> shapes;
        if (calculator.getPolygonBuffer(distance, mode, spatial, shapes, conflicts) <= 0 || shapes.empty())
            return nullptr;
        for (std::size_t i = 1; i < shapes.size(); ++i)
            delete shapes[i];
        auto* line = as<ZdiPolyline>(shapes.front());
        if (line == nullptr) {
            delete shapes.front();
            return nullptr;
        }
        auto* b = new ZdiBoundary();
        b->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, line)));
        return b;
    };
    ZdiBoundary* exterior = outline(source, tolerance, 1);
    if (exterior == nullptr)
        return nullptr;
    auto* complex = new ZdiComplexSurface();
    complex->setExterior(exterior);
    // Holes get the opposite sign from the exterior: with a tolerance of 2 the exterior is
    // buffered by 2 and each hole by -2. A hole that gives no outline is left out, so that area
    // becomes part of the surface.
    if (auto* holes = as<ZdiComplexSurface>(surface)) {
        const int n = holes->numInteriors();
        for (int i = 0; i < n; ++i)
            if (ZdiBoundary* inner = outline(holes->getInterior(static_cast<std::uint32_t>(i)), -tolerance, 2))
                complex->addInterior(inner);
    }
    auto* buffered = new ZdiFeature(reference->getSpatialObjectType());
    buffered->addSpatial(complex);
    return buffered;
}

// Adds to the copy the wanted values of the reference that selected it. AREAL and LENGDE, in any
// letter case, are calculated from the reference as given, not from its buffered form; other names
// are looked up among its attributes and cloned, and a name it lacks is skipped.
void DRGdmRelations::transferAttributes(ZdiFeature* reference, ZdiFeature* copy, const std::vector<std::string>& names)
{
    const std::string name = typeName(reference);
    // The type name ends the new attribute's name, as in AREAL-FRA-UTVALG when the reference has
    // no type name.
    const std::string from = name.empty() ? std::string("UTVALG") : name;
    for (const std::string& wanted : names) {
        if (drgdm::equalNoCase(wanted, "AREAL")) {
            const double area = DRGDM::getArea(reference);
            // An area this small adds no attribute at all, so a missing attribute can mean that
            // there was nothing to measure. The length below follows the same rule.
            if (area > 0.001)
                copy->addAttribute(new ZdiRealAttribute("AREAL-FRA-" + from, nullptr, area));
        } else if (drgdm::equalNoCase(wanted, "LENGDE")) {
            const double length = DRGDM::getLength(reference);
            if (length > 0.001)
                copy->addAttribute(new ZdiRealAttribute("LENGDE-FRA-" + from, nullptr, length));
        } else if (ZdiAttribute* attribute = DRGdmAttribute().getAttribute(reference, wanted.c_str(), 0)) {
            copy->addAttribute(static_cast<ZdiAttribute*>(attribute->clone()));
        }
    }
}

// Adds a clone of each target that is related to at least one reference. The return value is the
// size of the result set, which includes whatever it held before the call. An abort returns 0, but
// clones already added stay in the set.
int DRGdmRelations::selectRelated(ZdiGeodataSet* references, int op, ZdiGeodataSet* targets, ZdiGeodataSet* result,
                                  Callback* callback, const std::vector<std::string>& names, bool surfaceOnly)
{
    if (callback != nullptr) {
        callback->queryMode = 2;
        callback->notify(Callback::QueryStart);
    }
    // The index covers the targets and is built once, so that each reference only has to look at
    // targets near its own box.
    DRGdmGeoIndex index;
    index.build(nullptr, 0, targets, callback);
    const int count = references->numComposites();
    if (callback != nullptr) {
        callback->total = count;
        callback->phaseTitle = "Behandler data:";
        callback->notify(Callback::PhaseStart);
        if (aborted(callback))
            return 0;
    }
    // Targets are selected once. Stored features count by their full persistent
    // identifier; features never stored (identifier 0) by their place in the set.
    std::set<std::int64_t> selectedIds;
    std::set<std::int32_t> selectedIndexes;
    for (int e = 0; e < count; ++e) {
        auto* reference = as<ZdiFeature>(references->getComposite(static_cast<std::uint32_t>(e)));
        if (reference == nullptr)
            continue;
        // Declared before the relation, and so destroyed after it: the relation keeps a pointer to
        // the surface in this feature without owning it.
        std::unique_ptr<ZdiFeature> buffered;
        if (tolerance != 0.0)
            buffered.reset(bufferReference(reference, nullptr));
        ZdiFeature* tested = buffered != nullptr ? buffered.get() : reference;
        DRGdmRelationIndexed relation(tested, callback);
        // A reference without a surface leaves the relation empty, and its candidates are then
        // tested pairwise, unless the surfaceOnly option skips the reference altogether.
        const bool surface = relation.getReference() != nullptr;
        if (surfaceOnly && !surface)
            continue;
        ZdiPosition3D lower;
        ZdiPosition3D upper;
        DRGDM::computeBoundingBox(tested, lower, upper);
        // An inverted range describes no area to search, so such a reference selects nothing.
        if (lower.getX() > upper.getX())
            continue;
        std::vector<DRGdmGeoIndex*> cells;
        index.collectCells(lower.getX(), lower.getY(), upper.getX(), upper.getY(), cells);
        // A target can be listed in several cells. The set removes the repeats and puts the places
        // in rising order: cells with 3, 7 and 7, 9 give 3, 7, 9, each tested once.
        std::set<std::int32_t> candidates;
        for (const DRGdmGeoIndex* cell : cells)
            candidates.insert(cell->getItems().begin(), cell->getItems().end());
        for (std::int32_t i : candidates) {
            if (aborted(callback))
                return 0;
            if (callback != nullptr) {
                callback->current = e;
                callback->notify(Callback::Progress);
            }
            auto* candidate = as<ZdiFeature>(targets->getComposite(static_cast<std::uint32_t>(i)));
            if (candidate == nullptr)
                continue;
            const std::int64_t id = candidate->getPersistentID();
            // A target already chosen by an earlier reference is passed over, so its clone carries
            // attributes from the first reference that selected it. Targets that share an
            // identifier other than 0 count as one, and only the first selected is kept.
            if (id != 0 ? selectedIds.count(id) != 0 : selectedIndexes.count(i) != 0)
                continue;
            bool selected = false;
            if (surface) {
                ZdiSpatialObject* main = mainSpatial(candidate);
                if (main == nullptr)
                    continue;
                // Against a surface, operators 32 and 33 ask the same question, although
                // matchRelation tells them apart. Operators without a test of their own here fall
                // back on the pairwise relation.
                if (op == 32 || op == 33)
                    selected = relation.isWithin(main);
                else if (op == 37)
                    selected = relation.isInsideOrIntersects(main);
                else
                    selected = getFeatureRelation(reference, op, candidate);
            } else {
                selected = getFeatureRelation(reference, op, candidate);
            }
            if (!selected)
                continue;
            // The result gets a clone, so that added attributes do not change the target itself.
            ZdiFeature* copy = candidate->clone();
            if (preservePersistentID)
                copy->setPersistentID(candidate->getPersistentID());
            if (!names.empty())
                transferAttributes(reference, copy, names);
            result->addComposite(copy);
            // Recorded only after a selection: a target that fails against this reference must
            // still be tried against the next ones.
            if (id != 0)
                selectedIds.insert(id);
            else
                selectedIndexes.insert(i);
        }
    }
    return result->numComposites();
}

// Adds a clone of each target that passes against every reference surface. The targets form the
// outer loop because one failing reference is enough to reject a target. Return value and abort
// work as in selectRelated.
int DRGdmRelations::selectUnrelatedToAll(ZdiGeodataSet* references, int op, ZdiGeodataSet* targets,
                                         ZdiGeodataSet* result, Callback* callback)
{
    const int count = targets->numComposites();
    if (callback != nullptr) {
        callback->queryMode = 1;
        callback->notify(Callback::QueryStart);
        callback->total = count;
        callback->phaseTitle = "Behandler data:";
        callback->notify(Callback::PhaseStart);
    }
    // The prepared surfaces are built once and used again for all targets. References without a
    // surface are left out and so cannot reject anything; if none remain, every target feature
    // passes.
    std::vector<std::unique_ptr<DRGdmRelationIndexed>> relations;
    for (int e = 0; e < references->numComposites(); ++e) {
        auto* reference = as<ZdiFeature>(references->getComposite(static_cast<std::uint32_t>(e)));
        auto relation = std::make_unique<DRGdmRelationIndexed>(reference, callback);
        if (relation->getReference() != nullptr)
            relations.push_back(std::move(relation));
    }
    for (int b = 0; b < count; ++b) {
        if (callback != nullptr) {
            callback->current = b;
            callback->notify(Callback::Progress);
        }
        auto* target = as<ZdiFeature>(targets->getComposite(static_cast<std::uint32_t>(b)));
        if (target == nullptr)
            continue;
        ZdiSpatialObject* main = mainSpatial(target);
        bool passes = true;
        for (const auto& relation : relations) {
            if (aborted(callback))
                return 0;
            // A target without geometry has nothing to test and keeps passes as true, so it is
            // included.
            if (main == nullptr)
                break;
            // Operator 2 demands that the target neither lies in the surface nor crosses its
            // outline; 6 and 7 also accept a crossing. With two references, a target outside the
            // first but crossing the second fails for 2 and passes for 6.
            if (op == 2)
                passes = !relation->isInsideOrIntersects(main);
            else if (op == 6 || op == 7)
                passes = relation->isOutsideOrIntersects(main);
            if (!passes)
                break;
        }
        if (passes)
            result->addComposite(target->clone());
    }
    return result->numComposites();
}

// Validates both sets, reports every conflict and returns false when one of them has level 20. The
// callback must not be null; getGeodata calls this only when it has one.
bool DRGdmRelations::validateBoth(ZdiGeodataSet* references, ZdiGeodataSet* targets, Callback* callback)
{
    ZdiConflictSet conflicts;
    DRGdmValidate validator(&conflicts);
    validator.validationFlags = GeometryChecks | LibraryArcs | 0x4 | OpenSurfaceIsError;
    // Without a positive value from the options the validator keeps its own limit.
    if (maxGap2 > 0.0)
        validator.maxGap2 = maxGap2;
    callback->message = drgdm::formatMessage(73);
    callback->notify(Callback::Message);
    auto validateAll = [&validator](ZdiGeodataSet* set) {
        for (int i = 0; i < set->numComposites(); ++i)
            validator.validateFeature(set->getComposite(static_cast<std::uint32_t>(i)));
    };
    validateAll(references);
    // The references are validated first, so this count divides the common list. With 3 conflicts
    // here and 5 in all, numbers 0 to 2 belong to the references and are marked (1), while 3 and 4
    // belong to the targets and are marked (2). Changing the order of the two calls would change
    // the marks.
    const int referenceConflicts = conflicts.numConflicts();
    validateAll(targets);

    bool blocking = false;
    const int count = conflicts.numConflicts();
    for (int k = 0; k < count; ++k) {
        const ZdiConflict* conflict = conflicts.getConflict(static_cast<std::uint32_t>(k));
        // Each heading is sent just before the first conflict of its set, and not at all for a set
        // without conflicts. With no reference conflicts the second heading comes at number 0.
        if (k == 0 && referenceConflicts > 0)
            callback->notify(Callback::FirstConflicts);
        if (k == referenceConflicts)
            callback->notify(Callback::SecondConflicts);
        std::string text = conflict->getDescription();
        if (conflict->getFeatureId() != 0)
            text += " ID = " + DRGdmText::decimal(conflict->getFeatureId());
        text += k < referenceConflicts ? " (1)" : " (2)";
        callback->message = text;
        callback->notify(Callback::Message);
        // The loop does not stop at a blocking conflict, so the user sees the whole list before
        // the query is refused.
        blocking = blocking || conflict->getLevel() == 20;
    }
    if (count == 0) {
        callback->message = drgdm::formatMessage(72);
        callback->notify(Callback::Message);
    }
    if (blocking) {
        callback->message = drgdm::formatMessage(71);
        callback->notify(Callback::Error);
        return false;
    }
    return true;
}

// Entry point of a query. It returns -1 when the query could not start: a null argument, a wrong
// datatype, no targets or a blocking conflict. Otherwise it returns what the chosen loop returns,
// where 0 can mean either no hits or an abort.
int DRGdmRelations::getGeodata(const std::string& options, ZdiGeoObject* references, int op, ZdiGeoObject* targets,
                               ZdiGeodataSet* result, Callback* callback, const std::vector<std::string>& names)
{
    if (references == nullptr || targets == nullptr || result == nullptr)
        return -1;
    // Reset before parsing, so that values from an earlier query do not carry over when the new
    // options leave them out.
    tolerance = 0.0;
    maxGap2 = -1.0;
    parse(options);

    const BorrowedSet referenceSet(references);
    const BorrowedSet targetSet(targets);
    std::string message;
    if (referenceSet.get() == nullptr || targetSet.get() == nullptr)
        message = "PROGRAM ERROR, wrong datatype in DRGdmRelations::getGeodata(...)";
    else if (targetSet.get()->numComposites() == 0)
        message = "Ingen data.";
    if (!message.empty()) {
        if (callback != nullptr) {
            callback->message = message;
            callback->notify(Callback::Message);
        }
        return -1;
    }
    // Validation needs somewhere to report, so without a callback the sets are queried unchecked.
    if (callback != nullptr && !validateBoth(referenceSet.get(), targetSet.get(), callback))
        return -1;
    // Bit 2 picks the loop: 6 is 4 + 2 and goes to the test against all references, while 37 is 32
    // + 4 + 1 and goes to selectRelated. The attribute names and surfaceOnly matter only in the
    // latter.
    if ((op & 2) != 0)
        return selectUnrelatedToAll(referenceSet.get(), op, targetSet.get(), result, callback);
    return selectRelated(referenceSet.get(), op, targetSet.get(), result, callback, names, surfaceOnly != 0);
}
