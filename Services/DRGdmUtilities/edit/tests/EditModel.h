/*
 * Builds features in memory for a test and turns the outcome of an edit into plain values that can
 * be compared. Free helpers make polylines and arc positions, and the fixture wraps them in
 * features and appends these to one set, so a feature's index follows the order of creation.
 * Surfaces and paths refer to the segments of curve features made before them, which lets a test
 * follow an edit from a curve into its boundaries. read and directions reduce actions and rings to
 * persistent identifiers, so tests compare numbers and not pointers.
 */
#pragma once
// A small geodata set for the editing tests: curve, point and surface features with
// positive (server) identifiers, a composed type registry that knows the point type,
// and readers of the recorded actions.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DRGdmEdit.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace edittest {

struct XY {
    double x;
    double y;
};

inline ZdiPolyline* line(std::initializer_list<XY> points)
{
    auto* l = new ZdiPolyline();
    for (const XY& p : points)
        l->appendPosition(new ZdiPosition2D(p.x, p.y));
    return l;
}

// Takes finished positions, so that plain ones and arc positions can be mixed in one line.
inline ZdiPolyline* lineOf(std::initializer_list<ZdiPosition*> positions)
{
    auto* l = new ZdiPolyline();
    for (ZdiPosition* p : positions)
        l->appendPosition(p);
    return l;
}

// A position that carries a radius as an attribute. It marks the piece that ends here as an arc:
// after (10,0), arcPos(20, 0, 6) means an arc between the two.
inline ZdiPosition2DWAttributes* arcPos(double x, double y, double radius, bool large = false)
{
    auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
    DRGDM::setRadius(p, radius, large, nullptr);
    return p;
}

// The coordinates of a polyline.
inline std::vector<std::pair<double, double>> coords(const ZdiPolyline* l)
{
    std::vector<std::pair<double, double>> out;
    // A null line gives an empty list, so a failed dynamic_cast in a test shows up as a difference
    // and not as a crash.
    if (l != nullptr)
        for (int i = 0; i < l->numPositions(); ++i)
            out.emplace_back(l->getPosition(i)->getX(), l->getPosition(i)->getY());
    return out;
}

// Returns 0 and false when getRadius leaves its output arguments unset, which is how the tests
// recognise a position without an arc.
inline double radiusOf(ZdiPosition* p, bool* large = nullptr)
{
    double r = 0.0;
    bool l = false;
    DRGDM::getRadius(p, r, l);
    if (large != nullptr)
        *large = l;
    return r;
}

// What a sequence lists, by persistent identifier, and the order of its actions.
struct Recorded {
    // Has one text for each action, including kinds that fill none of the lists below.
    std::vector<std::string> order;
    std::vector<std::int64_t> created;
    std::vector<std::int64_t> replaced;
    std::vector<std::int64_t> erased;
};

// A null sequence reads as an empty record, so a test can compare without checking the pointer
// first.
inline Recorded read(const ZdiActionSequence* sequence)
{
    Recorded r;
    if (sequence == nullptr)
        return r;
    for (int i = 0; i < sequence->numActions(); ++i) {
        ZdiAction* action = sequence->getAction(i);
        r.order.push_back(action->type_str());
        if (auto* c = dynamic_cast<ZdiCreate*>(action))
            for (int f = 0; f < c->numFeatures(); ++f)
                r.created.push_back(c->getFeature(f)->getPersistentID());
        if (auto* rp = dynamic_cast<ZdiReplace*>(action))
            for (int f = 0; f < rp->numFeatures(); ++f)
                r.replaced.push_back(rp->getFeature(f)->getPersistentID());
        if (auto* e = dynamic_cast<ZdiErase*>(action)) {
            // An erase holds its features in a selection set. If that is not a feature set, the
            // action appears in order only.
            auto* set = dynamic_cast<ZdiFeatureSet*>(e->getSelectionSet());
            for (int f = 0; set != nullptr && f < set->numFeatures(); ++f)
                r.erased.push_back(set->getFeature(f)->getPersistentID());
        }
    }
    return r;
}

using Ids = std::vector<std::int64_t>;

// Each test gets a fresh set, registry and conflict set, so identifiers need to be unique only
// within one test.
class EditFixture : public ::testing::Test {
protected:
    EditFixture()
    {
        auto* spatials = new ZdiSpatialPropertyTypeRegistry();
        spatials->addSpatialPropertyType(new ZdiSinglePointType("PUNKT", "", false));
        registry->setSpatialPropertyTypeRegistry(spatials);
        registry->setMajor(3);
        set.setTypeRegistry(registry.get());
    }

    // A null spatial makes a feature without geometry. The feature is appended to the set, and the
    // returned pointer refers to that same object.
    ZdiFeature* add(ZdiSpatialPropertyObject* spatial, std::int64_t id)
    {
        auto* f = new ZdiFeature();
        f->setPersistentID(id);
        if (spatial != nullptr)
            f->addSpatial(spatial);
        set.addComposite(f);
        return f;
    }

    // A curve feature with the id; its segment gets the id + 1000.
    ZdiFeature* addCurve(std::int64_t id, ZdiCurveShape* shape)
    {
        auto* c = new ZdiCurveSegment(nullptr, nullptr, shape);
        // The offset keeps segments apart from features as long as the ids stay below 1000:
        // feature 1 has segment 1001, and directions reports the latter.
        c->setPersistentID(id + 1000);
        return add(c, id);
    }

    ZdiFeature* addCurve(std::int64_t id, std::initializer_list<XY> points)
    {
        return addCurve(id, line(points));
    }

    ZdiFeature* addPoint(std::int64_t id, ZdiPosition* position)
    {
        return add(new ZdiSinglePoint(nullptr, nullptr, position), id);
    }

    // Unchecked cast: valid only for a feature whose first spatial is a curve segment, as addCurve
    // makes it.
    static ZdiCurveSegment* curveOf(ZdiFeature* f) { return static_cast<ZdiCurveSegment*>(f->getSpatial(0)); }

    // Null if the shape is not a polyline, for example after the curve has become an arc.
    static ZdiPolyline* lineOfFeature(ZdiFeature* f)
    {
        return dynamic_cast<ZdiPolyline*>(curveOf(f)->getShape());
    }

    // A surface feature bounded by one ring of the given curves with their signs.
    ZdiFeature* addSurface(std::int64_t id, std::initializer_list<std::pair<ZdiFeature*, bool>> ring)
    {
        // The ring refers to the curve features' own segments and not to copies, so the curves
        // must be added before the surface. A true sign means that the curve is run through
        // backwards.
        auto* b = new ZdiBoundary();
        for (const auto& [f, sign] : ring)
            b->appendCurve(new ZdiCurveDirection(sign, curveOf(f)));
        return add(new ZdiComplexSurface(nullptr, nullptr, b), id);
    }

    ZdiFeature* addPath(std::int64_t id, std::initializer_list<std::pair<ZdiFeature*, bool>> curves)
    {
        auto* p = new ZdiPath();
        for (const auto& [f, sign] : curves)
            p->appendCurve(new ZdiCurveDirection(sign, curveOf(f)));
        return add(p, id);
    }

    // Reads the exterior ring only. Null when the first spatial is not a complex surface or its
    // exterior is not a boundary.
    static ZdiBoundary* ringOf(ZdiFeature* surface)
    {
        auto* s = dynamic_cast<ZdiComplexSurface*>(surface->getSpatial(0));
        return s != nullptr ? dynamic_cast<ZdiBoundary*>(s->getExterior()) : nullptr;
    }

    // The ring's curves as (curve segment id, signed) pairs.
    template <class Ring>
    static std::vector<std::pair<std::int64_t, bool>> directions(Ring* ring)
    {
        std::vector<std::pair<std::int64_t, bool>> out;
        // Works for anything with numCurves and getCurve, such as a boundary or a path; a null
        // ring gives an empty list.
        for (int i = 0; ring != nullptr && i < ring->numCurves(); ++i)
            out.emplace_back(ring->getCurve(i)->getCurve()->getPersistentID(), ring->getCurve(i)->isSigned());
        return out;
    }

    // Compares by identity, and -1 means that the feature is not directly in the set.
    int indexOf(const ZdiFeature* f) const
    {
        for (int i = 0; i < set.numComposites(); ++i)
            if (set.getComposite(i) == f)
                return i;
        return -1;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < conflicts.numConflicts(); ++i)
            out.push_back(conflicts.getConflict(i)->getDescription());
        return out;
    }

    // Null when nothing has been reported, so check it before use.
    ZdiConflict* lastConflict() const
    {
        return conflicts.numConflicts() > 0 ? conflicts.getConflict(conflicts.numConflicts() - 1) : nullptr;
    }

    // Runs an operation and hands over the sequence as the exported functions do.
    template <class Op>
    std::unique_ptr<ZdiActionSequence> run(Op op)
    {
        // The editor lives only inside this call, so its sequence is fetched before it goes away
        // and the caller owns the result. If the operation returns false, the result is null.
        DRGdmEdit edit;
        if (!op(edit))
            return nullptr;
        return std::unique_ptr<ZdiActionSequence>(edit.getActionSequence());
    }

    // Declared before the set that points to it: members are destroyed in reverse order, so the
    // registry outlives the set.
    std::unique_ptr<ZdiComposedTypeRegistry> registry = std::make_unique<ZdiComposedTypeRegistry>();
    ZdiGeodataSet set;
    ZdiConflictSet conflicts;
};

} // namespace edittest
