// The walk of the generic geodata visitor: the order of hooks, children and deferred
// visits for the classes whose rows say something, and the queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataGenericVisitor.h"

namespace {

// Records every hook as "<Class> entry|exit|done" and starts walks as the derived
// visitors of the suite do.
class Recorder : public ZdvGeodataGenericVisitor {
public:
    // walk() does not empty this list, so a recorder used for a second walk would append to the
    // first record. Each case below therefore builds its own recorder.
    std::vector<std::string> calls;
    // Only the calls whose class is one of these (all when empty).
    std::vector<std::string> only;

    // Returns after the deferred visits have run as well, because they are drained inside the
    // accept call of the top object. A test can compare calls straight afterwards.
    template <class T>
    void walk(T* object)
    {
        // References to objects already in this set are not queued, so entries left from an
        // earlier walk would silently shorten this one.
        visitedObjects.clear();
        // Must be set before accept: the visit recognises the top object by this address, and the
        // end of that visit is what drains the queue.
        topObject = object;
        entry();
        object->accept(this);
        exit();
    }

    std::size_t visited() const { return visitedObjects.size(); }

// Overrides the three hooks of every model class with one that only records. The compositions-exit
// hook is recorded as "done", which is therefore the last record of a class level, after the
// children of that level.
#define ZDV_RECORD(Class)                                                              \
    void action_##Class##_entry(Class*) override { note(#Class, " entry"); }           \
    void action_##Class##_exit(Class*) override { note(#Class, " exit"); }             \
    void action_##Class##_compositions_exit(Class*) override { note(#Class, " done"); }
    ZDI_GEODATA_CLASSES(ZDV_RECORD)
#undef ZDV_RECORD

private:
    void note(const char* name, const char* what)
    {
        // Drops the first three characters of the class name, so "ZdiArc" with " entry" becomes
        // "Arc entry". The names put in only must be in this short form too.
        std::string c = std::string(name).substr(3);
        // Compares whole names: "Position" in the filter lets the Position level through but not
        // the Position2D level.
        if (only.empty() || std::find(only.begin(), only.end(), c) != only.end())
            calls.push_back(c + what);
    }
};

using Calls = std::vector<std::string>;

// Entry hooks run from the most derived level down to Base and exit hooks run back up. The
// compositions hooks then start at Base, each after the children of its level. The positions
// belong to the Arc level, so all their records fall between "CurveShape done" and "Arc done".
TEST(GenericVisitor, ArcLevelsThenChildrenInOrder)
{
    // The middle position is the only 3D one, so the record shows that it is visited between the
    // other two.
    ZdiArc arc(new ZdiPosition2D(0, 0), new ZdiPosition3D(1, 1, 1), new ZdiPosition2D(2, 0));
    Recorder r;
    r.walk(&arc);
    EXPECT_EQ(r.calls, (Calls{"Arc entry", "CurveShape entry", "Shape entry", "Base entry",
                              "Base exit", "Shape exit", "CurveShape exit", "Arc exit",
                              "Base done", "Shape done", "CurveShape done",
                              "Position2D entry", "Position entry", "Shape entry", "Base entry",
                              "Base exit", "Shape exit", "Position exit", "Position2D exit",
                              "Base done", "Shape done", "Position done", "Position2D done",
                              "Position3D entry", "Position entry", "Shape entry", "Base entry",
                              "Base exit", "Shape exit", "Position exit", "Position3D exit",
                              "Base done", "Shape done", "Position done", "Position3D done",
                              "Position2D entry", "Position entry", "Shape entry", "Base entry",
                              "Base exit", "Shape exit", "Position exit", "Position2D exit",
                              "Base done", "Shape done", "Position done", "Position2D done",
                              "Arc done"}));
}

// Attributes and composed features are walked inside the visit of the feature; its type, geometry
// and aggregated features wait in the queue until "Feature done" of the top object.
TEST(GenericVisitor, FeatureVisitsAttributesAtOnceAndQueuesWhatItRefersTo)
{
    ZdiFeatureType type("hus", "", false, 1);
    auto* point = new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1));
    // part and member are of the same class and leave equal records, so their place tells them
    // apart: part comes before the top feature's "Feature done", member after it as the last
    // deferred visit.
    ZdiFeature part;
    ZdiFeature member;
    ZdiFeature feature(&type);
    feature.addAttribute(new ZdiStringAttribute("navn", nullptr, "x"));
    feature.addSpatial(point);
    feature.addComposition(&part);
    feature.addAggregation(&member);
    Recorder r;
    // The position inside the point is visited too, but its class is not listed here, so it leaves
    // no record. The shared levels, such as GeoObject, are recorded for each object that has them.
    r.only = {"Feature", "SpatialObject", "GeoObject", "PersistentObject", "StringAttribute",
              "FeatureType", "SinglePoint"};
    r.walk(&feature);
    EXPECT_EQ(r.calls,
              (Calls{"Feature entry", "SpatialObject entry", "GeoObject entry",
                     "PersistentObject entry", "PersistentObject exit", "GeoObject exit",
                     "SpatialObject exit", "Feature exit", "PersistentObject done",
                     "StringAttribute entry", "StringAttribute exit", "StringAttribute done",
                     "GeoObject done", "SpatialObject done",
                     // the composed feature, at once
                     "Feature entry", "SpatialObject entry", "GeoObject entry",
                     "PersistentObject entry", "PersistentObject exit", "GeoObject exit",
                     "SpatialObject exit", "Feature exit", "PersistentObject done",
                     "GeoObject done", "SpatialObject done", "Feature done", "Feature done",
                     // deferred: the type, the geometry, the aggregated feature
                     "FeatureType entry", "PersistentObject entry", "PersistentObject exit",
                     "FeatureType exit", "PersistentObject done", "FeatureType done",
                     "SinglePoint entry", "SpatialObject entry", "GeoObject entry",
                     "PersistentObject entry", "PersistentObject exit", "GeoObject exit",
                     "SpatialObject exit", "SinglePoint exit", "PersistentObject done",
                     "GeoObject done", "SpatialObject done", "SinglePoint done",
                     "Feature entry", "SpatialObject entry", "GeoObject entry",
                     "PersistentObject entry", "PersistentObject exit", "GeoObject exit",
                     "SpatialObject exit", "Feature exit", "PersistentObject done",
                     "GeoObject done", "SpatialObject done", "Feature done"}));
}

TEST(GenericVisitor, OrderOfChildrenInTheRowsThatFixIt)
{
    // Each walk builds its model as locals that are gone when it returns. The comparison comes
    // later and can rely only on the strings in calls.
    struct Case {
        const char* name;
        std::function<void(Recorder&)> walk;
        Calls expected;
    };
    const Case cases[] = {
        {"rectangle corners",
         [](Recorder& r) {
             ZdiRectangle box(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 0),
                              new ZdiPosition2D(1, 1), new ZdiPosition2D(0, 1));
             r.only = {"Rectangle", "Position2D"};
             r.walk(&box);
             // Leaves the entry records alone: rectangle and four corners give 5 x 3 = 15 records,
             // of which 5 remain.
             r.calls.erase(std::remove_if(r.calls.begin(), r.calls.end(),
                                          [](const std::string& c) {
                                              return c.find("entry") == std::string::npos;
                                          }),
                           r.calls.end());
         },
         {"Rectangle entry", "Position2D entry", "Position2D entry", "Position2D entry",
          "Position2D entry"}},
        {"operator: right child first",
         [](Recorder& r) {
             // The first constructor argument is the one walked first, hence Equal before
             // LessThan.
             ZdiOR tree(new ZdiEqual(false, nullptr), new ZdiLessThan(false, nullptr));
             r.only = {"Equal", "LessThan"};
             r.walk(&tree);
         },
         {"Equal entry", "Equal exit", "Equal done", "LessThan entry", "LessThan exit",
          "LessThan done"}},
        {"composed registry: spatial, attribute, feature",
         [](Recorder& r) {
             ZdiComposedTypeRegistry registry("r", 0, 0, "", "",
                                              new ZdiSpatialPropertyTypeRegistry,
                                              new ZdiAttributeTypeRegistry,
                                              new ZdiFeatureTypeRegistry);
             r.only = {"SpatialPropertyTypeRegistry", "AttributeTypeRegistry",
                       "FeatureTypeRegistry"};
             r.walk(&registry);
         },
         {"SpatialPropertyTypeRegistry entry", "SpatialPropertyTypeRegistry exit",
          "SpatialPropertyTypeRegistry done", "AttributeTypeRegistry entry",
          "AttributeTypeRegistry exit", "AttributeTypeRegistry done", "FeatureTypeRegistry entry",
          "FeatureTypeRegistry exit", "FeatureTypeRegistry done"}},
        {"spline: no positions",
         [](Recorder& r) {
             ZdiSpline spline;
             // Every 2D or 3D position passes through the Position level, so this one name would
             // reveal a visited position of either kind.
             r.only = {"Position"};
             r.walk(&spline);
         },
         {}},
        {"polygon: the boundary is deferred",
         [](Recorder& r) {
             auto* ring = new ZdiPolyline;
             ring->appendPosition(new ZdiPosition2D(0, 0));
             ZdiPolygon polygon(ring);
             r.only = {"Polygon", "Polyline", "Position2D"};
             r.walk(&polygon);
             // With only the "done" records left, their order shows the nesting. "Polygon done"
             // comes first, so the ring was not walked inside the polygon; "Position2D done"
             // precedes "Polyline done", so the position was walked inside the ring.
             r.calls.erase(std::remove_if(r.calls.begin(), r.calls.end(),
                                          [](const std::string& c) {
                                              return c.find("done") == std::string::npos;
                                          }),
                           r.calls.end());
         },
         {"Polygon done", "Position2D done", "Polyline done"}},
        {"edge: the same node twice is visited twice",
         [](Recorder& r) {
             ZdiNode node;
             // The cycle guard stops an object only while its visit is under way. The first visit
             // of node has ended when the second begins, so it is walked again although
             // visitedObjects already holds it.
             ZdiEdge edge(&node, &node);
             r.only = {"Node"};
             r.walk(&edge);
         },
         {"Node entry", "Node exit", "Node done", "Node entry", "Node exit", "Node done"}},
        {"code list: only its own code types, never the default type",
         [](Recorder& r) {
             ZdiCodeListAttributeType base("b", "B", "", false, 0, 1, nullptr);
             base.addCodeType(new ZdiCodeType("a", "", "A"));
             ZdiCodeListAttributeType list("l", "L", "", false, 0, 1, nullptr);
             // The default type has a code type while list has none. A walk that followed the
             // default type would add CodeType records and a second set for CodeListAttributeType.
             list.setDefaultAttributeType(&base);
             r.only = {"CodeType", "CodeListAttributeType"};
             r.walk(&list);
         },
         {"CodeListAttributeType entry", "CodeListAttributeType exit",
          "CodeListAttributeType done"}},
        {"code type and localized string skip the levels the table leaves out",
         [](Recorder& r) {
             ZdiCodeListAttributeType list("l", "L", "", false, 0, 1, nullptr);
             list.addCodeType(new ZdiCodeType("a", "", "A"));
             // Two deferred steps follow from this reference: the text queues list, and the visit
             // of list, already running from the queue, queues its code type. The drain picks up
             // entries added meanwhile, so CodeType comes last.
             ZdiLocalizedStringAttribute text("t", &list, "v", "nb");
             // StringAttribute is listed although no record of it is expected, which proves that
             // this level is skipped. PersistentObject likewise appears for the list but not for
             // the code type.
             r.only = {"CodeType", "PersistentObject", "StringAttribute",
                       "LocalizedStringAttribute", "StringAttributeType"};
             r.walk(&text);
         },
         {"LocalizedStringAttribute entry", "LocalizedStringAttribute exit",
          "LocalizedStringAttribute done", "StringAttributeType entry", "PersistentObject entry",
          "PersistentObject exit", "StringAttributeType exit", "PersistentObject done",
          "StringAttributeType done", "CodeType entry", "CodeType exit", "CodeType done"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        c.walk(r);
        EXPECT_EQ(r.calls, c.expected) << c.name;
    }
}

TEST(GenericVisitor, ConstraintTreesOfAnyDepthKeepTheOrderOfTheirHooks)
{
    // Each operator's levels, its right subtree, its left subtree, then its levels'
    // compositions hooks: as a recursion would give them.
    {
        // The nested operator is the first argument, so its whole subtree, up to "OR done", must
        // be recorded before NotEqual is entered.
        ZdiAND tree(new ZdiOR(new ZdiEqual(false, nullptr), new ZdiLessThan(false, nullptr)),
                    new ZdiNotEqual(false, nullptr));
        Recorder r;
        r.only = {"AND", "OR", "ConstraintOperator", "Equal", "LessThan", "NotEqual"};
        r.walk(&tree);
        const Calls expected = {
            "AND entry", "ConstraintOperator entry", "ConstraintOperator exit", "AND exit",
            "OR entry", "ConstraintOperator entry", "ConstraintOperator exit", "OR exit",
            "Equal entry", "Equal exit", "Equal done",
            "LessThan entry", "LessThan exit", "LessThan done",
            "ConstraintOperator done", "OR done",
            "NotEqual entry", "NotEqual exit", "NotEqual done",
            "ConstraintOperator done", "AND done",
        };
        EXPECT_EQ(r.calls, expected);
        // Two operators and three comparisons; the null attributes add nothing to the set.
        EXPECT_EQ(r.visited(), 5u);
    }
    // A chain of 100 000 ORs is walked whole, each node once.
    const int items = 100000;
    std::unique_ptr<ZdiConstraintNode> chain(new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 0)));
    // Each round puts the chain so far under a new OR as its first child, so the tree grows one
    // level deeper per round. release() runs before reset(), which then finds no old root to
    // delete.
    for (int i = 1; i < items; ++i)
        chain.reset(new ZdiOR(chain.release(), new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, i))));
    Recorder r;
    r.only = {"OR", "Equal", "IntegerAttribute"};
    r.walk(chain.get());
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "OR entry"), items - 1);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "OR done"), items - 1);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "IntegerAttribute entry"), items);
    EXPECT_EQ(r.calls.back(), "OR done");
    // 100 000 comparisons, 100 000 attributes and 99 999 operators make 299 999 distinct objects.
    EXPECT_EQ(r.visited(), static_cast<std::size_t>(3 * items - 1));
}

TEST(GenericVisitor, AGeodataSetWalksItsRegistryFirstAndQueuesNothingItVisitedThere)
{
    auto* spatial = new ZdiSpatialPropertyTypeRegistry("s", 0, 0);
    auto* pointType = new ZdiSinglePointType("p", "", false);
    spatial->addSpatialPropertyType(pointType);
    auto* attributes = new ZdiAttributeTypeRegistry("a", 0, 0);
    auto* name = new ZdiStringAttributeType("navn", "NAVN", "", false, 0, 1, nullptr);
    attributes->addAttributeType(name);
    // Makes name reachable twice: as a reference from the point type, met first because the
    // spatial registry is walked first, and as a child of the attribute registry.
    pointType->addAttributeType(name);
    auto* features = new ZdiFeatureTypeRegistry("f", 0, 0, nullptr);
    auto* house = new ZdiFeatureType("hus", "", false, 1);
    features->addFeatureType(house);
    ZdiComposedTypeRegistry registry("r", 0, 0, "", "", spatial, attributes, features);
    ZdiGeodataSet set(&registry, nullptr);
    // By the time the feature is walked, house has been visited with its registry, so the
    // reference to it queues nothing and "FeatureType done" appears once.
    auto* feature = new ZdiFeature(house);
    feature->addAttribute(new ZdiStringAttribute("navn", name, "x"));
    feature->addSpatial(new ZdiSinglePoint(pointType, nullptr, new ZdiPosition2D(1, 1)));
    set.addComposite(feature);

    Recorder r;
    r.only = {"GeodataSet", "ComposedTypeRegistry", "StringAttributeType", "FeatureType",
              "Feature", "SinglePoint"};
    r.walk(&set);
    const auto dones = [&] {
        Calls out;
        for (const std::string& c : r.calls) {
            if (c.find("done") != std::string::npos)
                out.push_back(c);
        }
        return out;
    }();
    // The attribute type that the point type refers to is queued, then visited with its
    // registry, which removes the queued visit.
    EXPECT_EQ(dones, (Calls{"StringAttributeType done", "FeatureType done",
                            "ComposedTypeRegistry done", "Feature done", "GeodataSet done",
                            "SinglePoint done"}));
}

TEST(GenericVisitor, ACodeListOverrideWithoutBodyWalksNoCodeTypesAndNoCompositionsHooks)
{
    struct Silent : Recorder {
        // Replaces the step that walks the children of the type's levels and calls their
        // compositions hooks. With an empty body the constraint, the code type and every "done"
        // record of the list disappear.
        void visit_ZdiCodeListAttributeType_compositions(ZdiCodeListAttributeType*) override {}
    } r;
    ZdiCodeListAttributeType list("l", "L", "", false, 0, 1, new ZdiEqual(false, nullptr));
    list.addCodeType(new ZdiCodeType("a", "", "A"));
    r.only = {"CodeListAttributeType", "StringAttributeType", "CodeType", "Equal"};
    r.walk(&list);
    EXPECT_EQ(r.calls, (Calls{"CodeListAttributeType entry", "StringAttributeType entry",
                              "StringAttributeType exit", "CodeListAttributeType exit"}));
}

TEST(GenericVisitor, ACycleOfCompositionsEnds)
{
    ZdiFeature a;
    ZdiFeature b;
    a.addComposition(&b);
    b.addComposition(&a);
    Recorder r;
    r.only = {"Feature"};
    r.walk(&a);
    // One entry each: a walks b, and b meets a while the visit of a is still under way, so the
    // walk turns back there.
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "Feature entry"), 2);
}

// A top object reached again in the deferred phase is visited again, and the queue is
// drained from inside that visit.
TEST(GenericVisitor, TheTopObjectReachedAgainIsVisitedAgain)
{
    ZdiFeature feature;
    ZdiFeature other;
    feature.addAggregation(&other);
    other.addComposition(&feature);
    Recorder r;
    r.only = {"Feature"};
    r.walk(&feature);
    // The first entry is the top visit, the second is other from the queue, and the third is
    // feature again as a composition of other. That last visit finds other already visited and
    // queues nothing, so the walk ends.
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "Feature entry"), 3);
    EXPECT_EQ(r.visited(), 2u);
}

// Counts the entries alive in an int of the caller, which must outlive them, so that a test can
// see when the queue deletes one.
struct Counting : GeodataGenericAbstractMethod {
    explicit Counting(int* alive) : alive(alive) { ++*alive; }
    ~Counting() override { --*alive; }
    void accept(ZdvGeodataVisitor*) override {}
    // Its own address serves as the key, so two entries never share one in the queue.
    void* getObject() override { return this; }
    int* alive;
};

TEST(GenericVisitor, QueuedVisitsAreOwnedAndAnEntryThatDoesNotRemoveItselfCannotHang)
{
    int alive = 0;
    {
        Recorder r;
        r.addNotWrittenObject(new Counting(&alive));
        r.addNotWrittenObject(new Counting(&alive));
        EXPECT_EQ(alive, 2);
        // These entries visit nothing, so their visits do not remove them.
        r.writeRemainingObjects();
        EXPECT_EQ(alive, 0);
        r.writeRemainingObjects();
        // Left in the queue on purpose: the destructor at the end of this block has to delete it
        // without running it.
        r.addNotWrittenObject(new Counting(&alive));
    }
    EXPECT_EQ(alive, 0);
}

TEST(GenericVisitor, ACopyKeepsTheVisitedSetButNoQueue)
{
    Recorder r;
    ZdiKP kp(1);
    r.walk(&kp);
    r.addNotWrittenObject(new GeodataGenericAcceptMethod<ZdiKP>(&kp));
    // Copies calls along with the base part, so both records start equal. Had the queued visit
    // been copied too, draining the copy would add the hooks of kp and make its record longer.
    Recorder copy(r);
    EXPECT_EQ(copy.visited(), 1u);
    copy.writeRemainingObjects();
    EXPECT_TRUE(copy.calls.size() == r.calls.size());
}

} // namespace
