// Features, the geodata set and topology: ownership and reference counts across copies
// and deletions, relations inside copied sets, comparison and iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Tracked.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace {

// Exercises the feature, node, edge and geodata set classes by building small object graphs,
// copying or deleting parts of them and reading the counts and pointers that remain. Geometry and
// reference systems start at count 0 and are kept alive by their holders' references, while
// attributes are cloned with their feature and relations are plain pointers. Tracked objects add
// their name to a log shared by all the tests when they die, so each test starts by clearing it.
// Equality tests first copy identities across, because a new or copied object gets an identity of
// its own.
ZdiStringAttributeType nameType{"navn", "NAVN", "a name", false, 0, 1, nullptr};
ZdiFeatureType houseType{"hus", "a house", false, 1};

class GeodataFeatures : public testing::Test {
protected:
    // The log outlives a single test, so a name left by an earlier one would make deleted() answer
    // true too early.
    void SetUp() override { trackedDeaths().clear(); }

    // Searches the log for the name, so one entry is enough. Objects alive in the same test need
    // different names to be told apart.
    static bool deleted(const std::string& name)
    {
        const auto& deaths = trackedDeaths();
        return std::find(deaths.begin(), deaths.end(), name) != deaths.end();
    }
};

// The point comes back with count 0: nobody holds it yet, and the feature or set it is given to
// takes the first reference.
ZdiSinglePoint* point(double x, double y)
{
    return new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y));
}

// The attribute is handed over to the feature, but nameType and houseType are passed by address
// and are shared by all features built here.
ZdiFeature* named(const std::string& name)
{
    auto* feature = new ZdiFeature(&houseType);
    feature->addAttribute(new ZdiStringAttribute("navn", &nameType, name));
    return feature;
}

TEST_F(GeodataFeatures, SpatialsAreCountedAcrossFeatures)
{
    auto* spatial = new Tracked<ZdiSinglePoint>("spatial", nullptr, nullptr, nullptr);
    auto first = std::make_unique<ZdiFeature>();
    auto second = std::make_unique<ZdiFeature>();
    EXPECT_EQ(first->addSpatial(spatial), 0);
    // zsAppend as the index adds at the end, so on the empty second feature the spatial lands at
    // index 0.
    EXPECT_EQ(second->setSpatial(zsAppend, spatial), 0);
    EXPECT_EQ(spatial->getRef(), 2);
    // Index 0 already holds this spatial. The count must stay 2: a further reference would keep
    // the point alive after both features are gone.
    EXPECT_EQ(second->setSpatial(0, spatial), 0);
    EXPECT_EQ(spatial->getRef(), 2) << "setting the spatial already stored";
    EXPECT_EQ(first->addSpatial(nullptr), -1);

    // The bad index has to be noticed before a reference is taken. The count is then still 0 and
    // the test deletes the point itself.
    auto* outside = new Tracked<ZdiSinglePoint>("outside", nullptr, nullptr, nullptr);
    try {
        first->setSpatial(1, outside);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
    EXPECT_EQ(outside->getRef(), 0);
    delete outside;
    EXPECT_THROW(first->removeSpatial(1), std::out_of_range);

    // The count goes from 2 to 1 here and to 0 with the second feature, and only that last step
    // deletes the point.
    first.reset();
    EXPECT_FALSE(deleted("spatial"));
    EXPECT_EQ(spatial->getRef(), 1);
    second.reset();
    EXPECT_TRUE(deleted("spatial"));
}

TEST_F(GeodataFeatures, CopyClonesAttributesAndSharesGeometryAndRelations)
{
    // These two live on the stack, which works because a feature does not delete what it is
    // related to. They are declared before source and so outlive it.
    ZdiFeature part;
    ZdiFeature member;
    auto source = std::make_unique<ZdiFeature>(&houseType);
    source->addAttribute(new ZdiStringAttribute("navn", &nameType, "a"));
    source->addAttribute(new ZdiStringAttribute("navn", &nameType, "b"));
    ZdiSinglePoint* spatial = point(1, 2);
    source->addSpatial(spatial);
    source->addComposition(&part);
    source->addAggregation(&member);

    auto copy = std::make_unique<ZdiFeature>(*source);
    EXPECT_NE(copy->getPersistentID(), source->getPersistentID());
    EXPECT_EQ(copy->getSpatialObjectType(), &houseType);
    ASSERT_EQ(copy->numAttributes(), 2);
    // Each feature needs attribute objects of its own, since it deletes them: when copy goes, the
    // values "a" and "b" in source must still be readable.
    EXPECT_NE(copy->getAttribute(0), source->getAttribute(0));
    EXPECT_EQ(copy->getSpatial(0), spatial);
    EXPECT_EQ(spatial->getRef(), 2);
    EXPECT_EQ(copy->getComposition(0), &part);
    EXPECT_EQ(copy->getAggregation(0), &member);

    copy.reset();
    EXPECT_EQ(source->numAttributes(), 2);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(source->getAttribute(1))->getValue(), "b");
    EXPECT_EQ(spatial->getRef(), 1);

    // Relations are never deleted by the feature; unchecked indices throw.
    source->clearCompositions();
    // The one aggregation is gone after this call, so index 0 is out of range for the next one.
    source->removeAggregation(0);
    EXPECT_THROW(source->removeAggregation(0), std::out_of_range);
    EXPECT_THROW(source->removeComposition(0), std::out_of_range);
    source.reset();
    EXPECT_EQ(part.numAttributes(), 0); // still alive (ASan would object otherwise)
    EXPECT_EQ(member.numSpatials(), 0);
}

TEST_F(GeodataFeatures, ComparisonLevels)
{
    ZdiFeature a(&houseType);
    a.addSpatial(point(1, 2));
    ZdiFeature b(&houseType);
    b.addSpatial(point(1, 2));
    // Both features and their points were built separately and have different identities, so the
    // two levels must be matched before coordinates can decide the result.
    copy_persistentid_and_uuid(a, b);
    copy_persistentid_and_uuid(*a.getSpatial(0), *b.getSpatial(0));
    EXPECT_TRUE(a.equal(b));

    // The same identities but other coordinates: equal as geo objects only.
    static_cast<ZdiSinglePoint*>(b.getSpatial(0))->getPosition()->setX(7);
    // The casts pick the base class overloads of equal, which do not look at the spatials. The
    // feature overload does, and finds x = 1 against x = 7.
    EXPECT_TRUE(static_cast<const ZdiGeoObject&>(a).equal(static_cast<const ZdiGeoObject&>(b)));
    EXPECT_TRUE(
        static_cast<const ZdiSpatialObject&>(a).equal(static_cast<const ZdiSpatialObject&>(b)));
    EXPECT_FALSE(a.equal(b));

    // A missing type against a type, and two missing types.
    ZdiFeature untyped;
    ZdiFeature alsoUntyped;
    copy_persistentid_and_uuid(untyped, alsoUntyped);
    EXPECT_TRUE(untyped.equal(alsoUntyped));
    copy_persistentid_and_uuid(a, untyped);
    EXPECT_FALSE(a.equal(untyped));
}

TEST_F(GeodataFeatures, RingsOfRelationsCompareWithoutEndlessRecursion)
{
    // A whole and its part that know each other, twice, with the same identities.
    ZdiFeature whole, part, whole2, part2;
    // The graph holds two loops: whole and part contain each other, and part also aggregates
    // itself. A comparison that simply followed each relation would not end.
    whole.addComposition(&part);
    part.addComposition(&whole);
    part.addAggregation(&part);
    whole2.addComposition(&part2);
    part2.addComposition(&whole2);
    part2.addAggregation(&part2);
    // Identities are matched pairwise, whole with whole2 and part with part2, so that a difference
    // in content is the only thing left to find.
    copy_persistentid_and_uuid(whole, whole2);
    copy_persistentid_and_uuid(part, part2);
    EXPECT_TRUE(whole.equal(whole2));
    EXPECT_TRUE(part.equal(part2));

    // The change sits one relation away from the objects compared. Stopping at known pairs must
    // therefore not hide it, from whichever side the comparison starts.
    part2.addAttribute(new ZdiStringAttribute("navn", &nameType, "del"));
    EXPECT_FALSE(whole.equal(whole2));
    EXPECT_FALSE(whole2.equal(whole));
}

TEST_F(GeodataFeatures, BoundingBoxOfTheSpatials)
{
    ZdiRectangle box(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    ZdiFeature empty;
    // A feature without spatials leaves the given box as it was, so the upper right corner stays
    // at x = 1.
    empty.computeBbox(&box);
    EXPECT_EQ(box.getUpperRight()->getX(), 1);

    ZdiFeature feature;
    feature.addSpatial(point(5, -1));
    auto* polyline = new ZdiPolyline;
    polyline->appendPosition(new ZdiPosition2D(-2, 0));
    polyline->appendPosition(new ZdiPosition2D(0, 3));
    feature.addSpatial(new ZdiCurveSegment(nullptr, nullptr, polyline));
    // The box has to span the spatials together: x runs from -2 on the polyline to 5 at the point,
    // y from -1 at the point to 3 on the polyline.
    feature.computeBbox(&box);
    EXPECT_EQ(box.getLowerLeft()->getX(), -2);
    EXPECT_EQ(box.getLowerLeft()->getY(), -1);
    EXPECT_EQ(box.getUpperRight()->getX(), 5);
    EXPECT_EQ(box.getUpperRight()->getY(), 3);
}

TEST_F(GeodataFeatures, SetIteration)
{
    ZdiGeodataSet set;
    // hasMoreComposites tells whether something follows the cursor's element, not whether there is
    // an element at the cursor. An empty set therefore gives false both before and after
    // firstComposite.
    EXPECT_FALSE(set.hasMoreComposites()) << "the cursor starts at 0";
    EXPECT_EQ(set.firstComposite(), nullptr);
    EXPECT_FALSE(set.hasMoreComposites());
    EXPECT_EQ(set.nextComposite(), nullptr);

    ZdiFeature* a = named("a");
    ZdiFeature* b = named("b");
    ZdiNode* c = new ZdiNode;
    set.addComposite(a);
    set.addComposite(b);
    set.addComposite(c);
    // With three composites the cursor goes 0, 1, 2. At 2 nothing follows, so hasMoreComposites is
    // false although c has just been returned.
    EXPECT_EQ(set.firstComposite(), a);
    EXPECT_TRUE(set.hasMoreComposites());
    EXPECT_EQ(set.nextComposite(), b);
    EXPECT_TRUE(set.hasMoreComposites());
    EXPECT_EQ(set.nextComposite(), c);
    EXPECT_FALSE(set.hasMoreComposites());
    // Reading past the end gives null, and doing it again gives null again instead of wrapping
    // round to a.
    EXPECT_EQ(set.nextComposite(), nullptr);
    EXPECT_EQ(set.nextComposite(), nullptr);
}

TEST_F(GeodataFeatures, SetOwnsItsComposites)
{
    ZdiGeodataSet set;
    for (const char* name : {"a", "b", "c", "d", "e"})
        set.addComposite(new Tracked<ZdiNode>(name));
    // The refused calls come in two kinds: a null or the object already stored returns -1, while
    // an index outside 0 to 4 throws. None may delete a composite, as the empty log shows
    // afterwards.
    EXPECT_EQ(set.addComposite(nullptr), -1);
    EXPECT_EQ(set.setComposite(0, nullptr), -1);
    // Replacing an object by itself has to be refused, because the set deletes what it replaces
    // and would be left holding a dead pointer.
    EXPECT_EQ(set.setComposite(0, set.getComposite(0)), -1);
    EXPECT_THROW(set.setComposite(5, set.getComposite(0)), std::out_of_range);
    EXPECT_THROW(set.removeComposite(5), std::out_of_range);
    EXPECT_TRUE(trackedDeaths().empty());

    set.removeComposite(0);
    EXPECT_EQ(trackedDeaths(), std::vector<std::string>{"a"});

    // After "a" is removed, "b" has moved to index 0. The pointer is fetched before the erase
    // because the set forgets it there and the test must delete it.
    ZdiGeoObject* b = set.getComposite(0);
    set.composite_erase(set.composites().begin());
    EXPECT_EQ(trackedDeaths().size(), 1u) << "raw erase deletes nothing";
    delete b;

    // Unlike composite_erase, composites_erase deletes the objects in the range, here "c" and "d"
    // in that order. The iterator it returns stands on "e", now at index 0.
    auto next = set.composites_erase(set.composites().begin(), set.composites().begin() + 2);
    EXPECT_EQ(trackedDeaths(), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(set.numComposites(), 1);
    EXPECT_EQ(*next, set.getComposite(0));

    // A successful replacement deletes the old composite, so "e" dies as "f" takes its place.
    set.setComposite(0, new Tracked<ZdiNode>("f"));
    EXPECT_TRUE(deleted("e"));
    set.addMetaObject(new Tracked<ZdiFeature>("meta"));
    set.removeMetaObject(0);
    EXPECT_TRUE(deleted("meta"));
}

TEST_F(GeodataFeatures, SetHoldsGeometryByReference)
{
    // A geometry that is both a composite of the set and a spatial of a feature in it.
    auto* shared = new Tracked<ZdiSinglePoint>("shared", nullptr, nullptr, new ZdiPosition2D(0, 0));
    auto* kept = new Tracked<ZdiSinglePoint>("kept", nullptr, nullptr, nullptr);
    // Without this reference the set would hold the last one, and kept would die with it.
    kept->addRef(); // the caller's
    {
        ZdiGeodataSet set;
        ZdiFeature* feature = named("f");
        feature->addSpatial(shared);
        set.addComposite(feature);
        set.addComposite(shared);
        set.addMetaObject(kept);
        // One reference comes from the feature and one from the set. A set that deleted its
        // geometry outright would leave the feature with a dead pointer.
        EXPECT_EQ(shared->getRef(), 2);
        EXPECT_EQ(kept->getRef(), 2);

        // The two roles are copied differently: as a spatial the point is shared, which gives the
        // third reference, and as a composite it is cloned, which adds none to the original.
        ZdiGeodataSet copy(set);
        EXPECT_EQ(shared->getRef(), 3) << "the copied feature shares it";
        EXPECT_NE(copy.getComposite(1), shared) << "the copied composite is a clone";
    }
    // copy is destroyed first and gives back one reference, then set gives back the other two,
    // which brings the count to 0.
    EXPECT_TRUE(deleted("shared"));
    EXPECT_FALSE(deleted("kept"));
    EXPECT_EQ(kept->getRef(), 1);
    kept->release();
}

TEST_F(GeodataFeatures, SetKeepsItsRegistryAndCountsItsReferenceSystem)
{
    // The set gets a bare pointer and leaves the registry alone, so the unique_ptr stays the owner
    // and the name can be read after the set is gone.
    auto registry = std::make_unique<ZdiAttributeTypeRegistry>("egenskaper", 1, 0);
    auto* srs = new Tracked<ZdiCoordinateReferenceSystem>("srs", 25832);
    // The test's own reference makes the count readable after the set has released its own.
    srs->addRef();
    {
        ZdiGeodataSet set(registry.get(), srs);
        EXPECT_EQ(srs->getRef(), 2);
        set.setSpatialReferenceSystem(srs);
        EXPECT_EQ(srs->getRef(), 2);
    }
    EXPECT_EQ(srs->getRef(), 1);
    EXPECT_EQ(registry->getName(), "egenskaper");
    srs->release();
    EXPECT_TRUE(deleted("srs"));
}

// A set as readers leave it: features with relations among them, a node and an edge, a
// meta object that a feature refers to, and a relation that leads out of the set.
struct Island {
    // Member order matters: registry and srs must exist before set is built from them. Destruction
    // runs backwards, so set goes before the registry and the outsider it points to.
    ZdiAttributeTypeRegistry registry{"egenskaper", 1, 0};
    ZdiFeature outsider;
    // Starts at count 0. The set takes the only reference, so the system lives as long as some set
    // holds it.
    ZdiCoordinateReferenceSystem* srs = new ZdiCoordinateReferenceSystem(25832);
    std::unique_ptr<ZdiGeodataSet> set = std::make_unique<ZdiGeodataSet>(&registry, srs);
    // These raw pointers are handed to the set in the constructor and must not be used once the
    // set has been reset.
    ZdiFeature* whole = named("whole");
    ZdiFeature* part = named("part");
    ZdiFeature* meta = named("meta");
    ZdiNode* start = new ZdiNode;
    ZdiNode* end = new ZdiNode;
    ZdiEdge* edge = new ZdiEdge(start, end);

    Island()
    {
        whole->addSpatial(point(1, 1));
        part->addSpatial(point(2, 2));
        // The relations form a loop, and part holds two aggregations: whole at index 0, inside the
        // set, and outsider at index 1, which is not added to it.
        whole->addComposition(part);
        part->addComposition(whole);
        part->addAggregation(whole);
        part->addAggregation(&outsider);
        whole->addMetaObject(meta);
        // The casts give the braced list a single element type. Its order fixes the indices the
        // tests use: whole 0, part 1, start 2, end 3, edge 4.
        for (ZdiGeoObject* object : {static_cast<ZdiGeoObject*>(whole),
                                     static_cast<ZdiGeoObject*>(part), static_cast<ZdiGeoObject*>(start),
                                     static_cast<ZdiGeoObject*>(end), static_cast<ZdiGeoObject*>(edge)})
            set->addComposite(object);
        // whole merely refers to meta, and the set is what owns it, so this call is needed for
        // meta to be deleted.
        set->addMetaObject(meta);
        set->addAttribute(new ZdiStringAttribute("navn", &nameType, "sett"));
    }
};

TEST_F(GeodataFeatures, CopiedSetKeepsItsRelationsInsideTheCopy)
{
    Island island;
    // The count is read before copying, so the later check measures just what the copied feature
    // adds.
    const int spatialRefs = island.whole->getSpatial(0)->getRef();
    ZdiGeodataSet copy(*island.set);
    EXPECT_EQ(copy.getTypeRegistry(), &island.registry);
    EXPECT_EQ(copy.getSpatialReferenceSystem(), island.srs);
    EXPECT_EQ(island.srs->getRef(), 2);
    EXPECT_EQ(island.whole->getSpatial(0)->getRef(), spatialRefs + 1);

    auto* whole = dynamic_cast<ZdiFeature*>(copy.getComposite(0));
    auto* part = dynamic_cast<ZdiFeature*>(copy.getComposite(1));
    auto* start = dynamic_cast<ZdiNode*>(copy.getComposite(2));
    auto* end = dynamic_cast<ZdiNode*>(copy.getComposite(3));
    auto* edge = dynamic_cast<ZdiEdge*>(copy.getComposite(4));
    // A composite of the wrong class gives null from dynamic_cast. Stopping here keeps the checks
    // below from following a null pointer.
    ASSERT_TRUE(whole && part && start && end && edge);
    EXPECT_NE(whole, island.whole);
    // Copying a feature alone keeps its relation pointers, so the set has to redirect them to the
    // new objects afterwards. whole must lead to the copied part, and part back to the copied
    // whole.
    EXPECT_EQ(whole->getComposition(0), part);
    EXPECT_EQ(part->getComposition(0), whole);
    EXPECT_EQ(part->getAggregation(0), whole);
    EXPECT_EQ(part->getAggregation(1), &island.outsider) << "outside the set: kept";
    // The redirection covers meta objects too: the copied whole refers to the meta object held by
    // the copied set, not to island.meta.
    EXPECT_EQ(whole->getMetaObject(0), copy.getMetaObject(0));
    EXPECT_NE(copy.getMetaObject(0), island.meta);
    EXPECT_EQ(edge->getStartNode(), start);
    EXPECT_EQ(edge->getEndNode(), end);
    EXPECT_EQ(whole->getSpatial(0), island.whole->getSpatial(0)) << "geometry is shared";

    // The copy outlives its source (AddressSanitizer checks that nothing points back).
    island.set.reset();
    // Only the copied set still holds the reference system. The island's raw feature and node
    // pointers are dead from here on.
    EXPECT_EQ(island.srs->getRef(), 1);
    ZdiRectangle box;
    for (int i = 0; i < copy.numComposites(); ++i) {
        if (auto* feature = dynamic_cast<ZdiFeature*>(copy.getComposite(i))) {
            // Reads the points that both sets shared. They are alive because the copied features
            // hold references of their own.
            feature->computeBbox(&box);
            // Going through the compositions reads the related features, so a pointer left on the
            // old set would touch freed memory.
            for (int j = 0; j < feature->numCompositions(); ++j)
                EXPECT_EQ(feature->getComposition(j)->getSpatialObjectType(), &houseType);
        }
    }
    EXPECT_FALSE(box.isNull());
    EXPECT_EQ(edge->getStartNode()->numAttributes(), 0);
}

TEST_F(GeodataFeatures, CopiedSetComparesEqualOnceItHasTheIdentities)
{
    Island island;
    ZdiGeodataSet copy;
    // Tests assignment to an existing set, where the test above used the copy constructor. The
    // result is unequal at first since the copies have new identities.
    copy = *island.set;
    EXPECT_FALSE(copy.equal(*island.set));
    // Identities are matched in steps, set, composites, then meta object, and the sets stay
    // unequal until the last step is done.
    copy_persistentid_and_uuid(*island.set, copy);
    for (int i = 0; i < copy.numComposites(); ++i)
        copy_persistentid_and_uuid(*island.set->getComposite(i), *copy.getComposite(i));
    EXPECT_FALSE(copy.equal(*island.set)) << "the meta object still has its own identity";
    copy_persistentid_and_uuid(*island.set->getMetaObject(0), *copy.getMetaObject(0));
    EXPECT_TRUE(copy.equal(*island.set));
    EXPECT_TRUE(island.set->equal(copy));

    // The relations of the copy mirror those of the source feature by feature.
    const auto* whole = static_cast<const ZdiFeature*>(copy.getComposite(0));
    EXPECT_TRUE(whole->equal(*island.whole));

    // Composites compare at the geo-object level: geometry does not count there.
    auto* geometry = static_cast<ZdiSinglePoint*>(whole->getSpatial(0));
    // The point is shared with the source, so moving it would change both sets. A clone with the
    // same identity is moved instead, which leaves x as the only difference.
    auto* moved = new ZdiSinglePoint(*geometry);
    copy_persistentid_and_uuid(*geometry, *moved);
    moved->getPosition()->setX(99);
    static_cast<ZdiFeature*>(copy.getComposite(0))->setSpatial(0, moved);
    EXPECT_TRUE(copy.equal(*island.set));
    EXPECT_FALSE(static_cast<const ZdiFeature*>(copy.getComposite(0))->equal(*island.whole));

    // A different registry or reference system makes the sets differ.
    ZdiAttributeTypeRegistry otherRegistry("andre", 1, 0);
    copy.setTypeRegistry(&otherRegistry);
    EXPECT_FALSE(copy.equal(*island.set));
    // Restored before the next check, so that the reference system alone can make the sets differ
    // there.
    copy.setTypeRegistry(&island.registry);
    // The same number, 25832, is not enough: this is another object with its own identity.
    copy.setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(25832));
    EXPECT_FALSE(copy.equal(*island.set));
}

TEST_F(GeodataFeatures, EdgesReferToTheirNodes)
{
    auto start = std::make_unique<ZdiNode>();
    auto end = std::make_unique<ZdiNode>();
    auto edge = std::make_unique<ZdiEdge>(start.get(), end.get());
    // An edge copied by itself keeps pointing to the original nodes. Only the copy of a whole set
    // leads edges to new ones.
    ZdiEdge copy(*edge);
    EXPECT_EQ(copy.getStartNode(), start.get());
    EXPECT_EQ(copy.getEndNode(), end.get());
    copy_persistentid_and_uuid(*edge, copy);
    EXPECT_TRUE(copy.equal(*edge));

    ZdiEdge reversed(end.get(), start.get());
    // With equal identities, the swapped start and end are all that can make the edges differ.
    copy_persistentid_and_uuid(*edge, reversed);
    EXPECT_FALSE(reversed.equal(*edge));

    edge.reset();
    // Reading the node shows that deleting the edge left it alive. The unique_ptr still owns it.
    EXPECT_EQ(start->numAttributes(), 0); // the nodes live on

    ZdiNode clone(*start);
    EXPECT_FALSE(clone.equal(*start));
    copy_persistentid_and_uuid(*start, clone);
    EXPECT_TRUE(clone.equal(*start));
}

} // namespace
