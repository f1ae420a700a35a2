/*
 * Maps portal objects to geodata and checks the resulting features, their type IDs, attributes and
 * links, and the actions they are filed under. The objects get fixed persistent IDs, and the tests
 * find each feature again by that ID. A negative ID stands for a new object; the changed and
 * deleted flags steer the rest. Result owns what a mapping returns and answers the questions about
 * it, while the fixture provides a type registry and a mapper for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaReferenceSystem.h"
#include "ZdiActionSequence.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"
#include "ZdpOutlineMap.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpGeodataPortalVisitor.h"
#include "ZmpPortalMap.h"
#include "PortalRegistry.h"

namespace {

// Owns what a mapToGeodata call returns.
struct Result {
    // The set is fetched at once, because the destructor deletes the sequence first and could not
    // ask it afterwards. A null sequence gives a null set.
    explicit Result(ZdiActionSequence* s) : sequence(s), set(s != nullptr ? s->getGeodataSet() : nullptr) {}
    ~Result()
    {
        delete sequence;
        delete set;
    }
    // A copy would delete the same sequence and set a second time.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    // The feature with the persistent ID among the set's composites and below them.
    ZdiFeature* feature(std::int64_t id) const
    {
        // Tries the composites in order and searches below each before moving to the next. The
        // casts are unchecked, so the set must be present and its composites must be features.
        for (int i = 0; i < set->numComposites(); ++i)
            if (ZdiFeature* found = find(static_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i))), id))
                return found;
        return nullptr;
    }

    template <class A>
    A* action() const
    {
        // The cast also accepts subclasses of A, so the class code is compared too; an action of a
        // derived class is not taken for a plain one.
        for (int i = 0; i < sequence->numActions(); ++i)
            if (auto* found = dynamic_cast<A*>(sequence->getAction(static_cast<std::uint32_t>(i))))
                if (found->type_code() == A::classCode)
                    return found;
        return nullptr;
    }

    // An absent action and one without features both come out as an empty list.
    std::vector<std::int64_t> created() const { return ids(action<ZdiCreate>()); }
    std::vector<std::int64_t> replaced() const { return ids(action<ZdiReplace>()); }
    // An erase names its features through a selection set instead of holding them directly, so it
    // cannot go through ids().
    std::vector<std::int64_t> erased() const
    {
        std::vector<std::int64_t> out;
        if (const ZdiErase* erase = action<ZdiErase>())
            if (const auto* features = dynamic_cast<const ZdiFeatureSet*>(erase->getSelectionSet()))
                for (int i = 0; i < features->numFeatures(); ++i)
                    out.push_back(features->getFeature(static_cast<std::uint32_t>(i))->getPersistentID());
        return out;
    }

    ZdiActionSequence* sequence;
    ZdiGeodataSet* set;

private:
    // Checks the feature itself, then its compositions depth first. Aggregations are not followed,
    // so a feature that is only aggregated is not found this way.
    static ZdiFeature* find(ZdiFeature* feature, std::int64_t id)
    {
        if (feature == nullptr)
            return nullptr;
        if (feature->getPersistentID() == id)
            return feature;
        for (int i = 0; i < feature->numCompositions(); ++i)
            if (ZdiFeature* found = find(feature->getComposition(static_cast<std::uint32_t>(i)), id))
                return found;
        return nullptr;
    }

    template <class A>
    static std::vector<std::int64_t> ids(const A* action)
    {
        std::vector<std::int64_t> out;
        if (action != nullptr)
            for (int i = 0; i < action->numFeatures(); ++i)
                out.push_back(action->getFeature(static_cast<std::uint32_t>(i))->getPersistentID());
        return out;
    }
};

// Gives 0 for a feature without a type, so a missing type shows up as a failed comparison and not
// as a crash.
std::int64_t typeId(const ZdiFeature* feature)
{
    return feature->getSpatialObjectType() != nullptr ? feature->getSpatialObjectType()->getPersistentID() : 0;
}

// Name and attribute-type ID of each attribute, in order.
std::vector<std::pair<std::string, std::int64_t>> attributes(const ZdiFeature* feature)
{
    // The ID is 0 for an attribute without a type, as with "Refsys" in the connection test.
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (int i = 0; i < feature->numAttributes(); ++i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        out.emplace_back(attribute->getName(),
                         attribute->getAttributeType() != nullptr ? attribute->getAttributeType()->getPersistentID() : 0);
    }
    return out;
}

std::vector<std::int64_t> aggregated(const ZdiFeature* feature)
{
    std::vector<std::int64_t> out;
    for (int i = 0; i < feature->numAggregations(); ++i)
        out.push_back(feature->getAggregation(static_cast<std::uint32_t>(i))->getPersistentID());
    return out;
}

using Attrs = std::vector<std::pair<std::string, std::int64_t>>;
using Ids = std::vector<std::int64_t>;

// Clears the changed flag after setting the ID. Tests that go on to call setters set the flag
// themselves at the end, so the state they start from does not depend on what the setters do to
// it.
template <class T>
T* withId(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    object->setChanged(false);
    return object;
}

// GoogleTest builds a new fixture for each test, so no mapper state passes from one test to
// another. The fixture outlives the Result objects inside a test body, and so does the registry
// their sets point to.
class MapToGeodataTest : public ::testing::Test {
protected:
    std::unique_ptr<ZdiComposedTypeRegistry> registry = portalRegistry();
    ZmpPortalMap map;
};

} // namespace

// The type registry is the one input that must be there: without it the mapping gives null, with
// it alone an empty sequence and an empty set.
TEST_F(MapToGeodataTest, NullInputs)
{
    EXPECT_EQ(map.mapToGeodata(nullptr, nullptr), nullptr);
    EXPECT_EQ(map.mapToGeodata(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    Result one(map.mapToGeodata(nullptr, registry.get()));
    ASSERT_NE(one.sequence, nullptr);
    EXPECT_EQ(one.sequence->numActions(), 0);
    ASSERT_NE(one.set, nullptr);
    EXPECT_EQ(one.set->numComposites(), 0);
    // The set refers to the very registry passed in. The fixture owns that registry, so deleting
    // the set must leave it alone.
    EXPECT_EQ(one.set->getTypeRegistry(), registry.get());
    Result four(map.mapToGeodata(nullptr, nullptr, nullptr, nullptr, registry.get()));
    EXPECT_EQ(four.sequence->numActions(), 0);
}

// Builds archive 20, which links to composed area 50 with area 51 inside, to client reference
// system -60 and to access code 30 with mode 40. A second archive, 21, is deleted.
TEST_F(MapToGeodataTest, ArchiveSetBecomesTypedFeaturesWithLinksAndActions)
{
    auto* mode = new ZdaAccessMode();
    mode->setMode(2);
    withId(mode, 40);
    auto* code = withId(new ZdaAccessCode(), 30);
    code->setCode("secret-code");
    // The code takes over the mode here; the raw pointer was needed to set it up.
    code->setAccessMode(std::unique_ptr<ZdaAccessMode>(mode));
    // Marked again because withId cleared the flag. This is what files the code under replace.
    code->setChanged(true);

    auto* query = new ZdiQuery();
    query->addExtent(7);
    query->addExtent(9);
    auto* surface = new ZdiGeometrySurface();
    query->addSpatial(surface);
    auto* single = withId(new ZdaSingleAreaOfInterest(), 51);
    single->setName("Area 51");
    single->setQuery(query);
    single->setChanged(false);
    auto* composed = withId(new ZdaComposedAreaOfInterest(), 50);
    composed->addAreaOfInterest(single);
    composed->setChanged(false);

    // The negative ID makes the system new, so it is created although its changed flag was
    // cleared.
    auto* system = withId(new ZdaOptionalClientReferenceSystem(), -60);
    system->setCoordsys(22);
    auto* archive = withId(new ZdaAvailableArchive(), 20);
    archive->setName("Gavlo-1");
    archive->setNote("n");
    archive->setAreaOfInterest(composed);
    archive->addOptionalClientReferenceSystem(system);
    archive->addPermission(code);
    archive->setStorageCoordinateSystem(new ZdaStorageCoordinateSystem());
    // Cleared after the last setter and link, so that the archive counts as unchanged.
    archive->setChanged(false);
    auto* deletedArchive = withId(new ZdaAvailableArchive(), 21);
    // Deleted with a positive ID, hence an erase. Compare user -5 in the task test, which is new
    // and deleted and gets no action.
    deletedArchive->setDeleted(true);

    auto archives = std::make_unique<ZdaArchiveSet>();
    archives->addArchive(archive);
    archives->addArchive(deletedArchive);

    Result result(map.mapToGeodata(nullptr, nullptr, nullptr, archives.get(), registry.get()));
    const ZdiFeature* archiveFeature = result.feature(20);
    ASSERT_NE(archiveFeature, nullptr);
    EXPECT_EQ(typeId(archiveFeature), 10009);
    // The comparison covers the order of the attributes as well as their names and type IDs.
    EXPECT_EQ(attributes(archiveFeature),
              (Attrs{{"Name", 12001}, {"Description", 12003}, {"New Archive", 12010},
                     {"Changed Archive", 12011}, {"Accessible", 12012}, {"Note", 12013},
                     {"StorageCoordinateSystem", 12018}}));
    // The area comes first, then the reference system, then the access code. Mode 40 is missing
    // because it hangs on the code.
    EXPECT_EQ(aggregated(archiveFeature), (Ids{50, -60, 30}));

    const ZdiFeature* codeFeature = result.feature(30);
    ASSERT_NE(codeFeature, nullptr);
    EXPECT_EQ(typeId(codeFeature), 10014);
    EXPECT_EQ(attributes(codeFeature), (Attrs{{"AccessCode", 12006}}));
    EXPECT_EQ(aggregated(codeFeature), Ids{40});
    EXPECT_EQ(typeId(result.feature(40)), 10013);
    EXPECT_EQ(attributes(result.feature(40)), (Attrs{{"AccessMode", 12007}}));

    const ZdiFeature* composedFeature = result.feature(50);
    EXPECT_EQ(typeId(composedFeature), 10011);
    EXPECT_EQ(aggregated(composedFeature), Ids{51});
    const ZdiFeature* areaFeature = result.feature(51);
    EXPECT_EQ(typeId(areaFeature), 10012);
    EXPECT_EQ(attributes(areaFeature), (Attrs{{"Name", 12001}, {"ExtentList", 12008}}));
    // The extent list is the second attribute, as the comparison above expects. Its elements carry
    // the same type ID, 12008, as the list itself.
    const auto* extents = static_cast<const ZdiListAttribute*>(areaFeature->getAttribute(1));
    ASSERT_EQ(extents->numAttributes(), 2);
    EXPECT_EQ(extents->getAttribute(1)->getName(), "Extent");
    EXPECT_EQ(extents->getAttribute(1)->getAttributeType()->getPersistentID(), 12008);
    EXPECT_EQ(static_cast<const ZdiIntegerAttribute*>(extents->getAttribute(1))->getValue(), 9);
    ASSERT_EQ(areaFeature->numSpatials(), 1);
    EXPECT_EQ(areaFeature->getSpatial(0)->getSpatialObjectType()->getPersistentID(), 13001);

    EXPECT_EQ(typeId(result.feature(-60)), 10018);
    EXPECT_EQ(attributes(result.feature(-60)), (Attrs{{"Coordsys", 12018}, {"Editable", 12019}}));

    // New: create; changed: replace; deleted: erase; unchanged: none.
    EXPECT_EQ(result.created(), Ids{-60});
    // Of the objects with positive IDs that are not deleted, code 30 alone is marked changed.
    // Archive 20, mode 40 and areas 50 and 51 have features in the set but appear in no action.
    EXPECT_EQ(result.replaced(), Ids{30});
    EXPECT_EQ(result.erased(), Ids{21});
    // An erased archive still gets a typed feature in the set.
    EXPECT_EQ(typeId(result.feature(21)), 10009);
}

// Checks that a private archive ends up in the separate heading replacement even when it is not
// marked changed.
TEST_F(MapToGeodataTest, PrivateArchiveAlwaysGoesToTheHeadingReplacement)
{
    auto* portal = withId(new ZdaPortal(), 71);
    // The portal is marked changed on purpose, to show that the mark does not get it into an
    // action.
    portal->setChanged(true);
    auto archive = std::unique_ptr<ZdaPrivateArchive>(withId(new ZdaPrivateArchive(), 70));
    // Held by a unique_ptr until the connection takes it through release().
    archive->addPortal(portal);
    archive->setChanged(false);
    auto* connection = withId(new ZdpAccessModeConnection(), 80);
    connection->addArchive(new ZdaAvailableArchive());
    auto top = std::unique_ptr<ZdpTaskAreaOfInterest>(withId(new ZdpTaskAreaOfInterest(), 81));
    top->addArchive(connection);
    // Through a connection's archive list the private archive is reached as a reference.
    connection->addArchive(archive.release());
    // Both flags are cleared after the links are made, so the replacement of connection 80 below
    // cannot come from its changed flag. Area 81, also unchanged, is not replaced.
    top->setChanged(false);
    connection->setChanged(false);

    Result result(map.mapToGeodata(top.get(), registry.get()));
    ASSERT_NE(result.feature(70), nullptr);
    EXPECT_EQ(typeId(result.feature(70)), 10016);
    EXPECT_EQ(typeId(result.feature(71)), 10017);
    // A portal is never filed; the unchanged connection is replaced all the same.
    EXPECT_EQ(result.replaced(), Ids{80});
    // The heading replacement is fetched from the mapper, not from the sequence, and the caller
    // owns it. That is why archive 70 is missing from the list of replaced features.
    std::unique_ptr<ZdiReplaceArchiveHeading> heading(map.takeReplaceArchiveHeading());
    ASSERT_NE(heading, nullptr);
    ASSERT_EQ(heading->numFeatures(), 1);
    EXPECT_EQ(heading->getFeature(0)->getPersistentID(), 70);
    EXPECT_EQ(aggregated(result.feature(70)), Ids{71});
}

// Maps composed task 1 with tasks 2 and 3 inside, and single task 4 with two users and three
// profiles.
TEST_F(MapToGeodataTest, TaskSetKeepsNestedTasksAsCompositions)
{
    auto tasks = std::make_unique<ZdpTaskSet>();
    auto* composed = withId(new ZdpComposedTask(), 1);
    composed->addTask(withId(new ZdpSingleTask(), 2));
    composed->addTask(withId(new ZdpSingleTask(), 3));
    composed->setChanged(false);
    auto* single = withId(new ZdpSingleTask(), 4);
    single->setName("Kart");
    // New by its negative ID and deleted as well, a pair of states that must lead to neither a
    // create nor an erase.
    auto* user = withId(new ZdpSingleUser(), -5);
    user->setDeleted(true);
    single->addUser(user);
    auto* unchangedUser = withId(new ZdpSingleUser(), 6);
    single->addUser(unchangedUser);
    // Profile 8 is the deleted one. It is erased and left out of the links of task 4, while 7 and
    // 9 stay linked.
    for (std::int64_t id : {7, 8, 9}) {
        auto* profile = withId(new ZdpCommonProfile(), id);
        profile->setDeleted(id == 8);
        single->addProfile(profile);
    }
    // Cleared after the user has been added to the task, so that it is unchanged when the mapping
    // starts.
    unchangedUser->setChanged(false);
    single->setChanged(true);
    tasks->addTask(composed);
    tasks->addTask(single);

    Result result(map.mapToGeodata(tasks.get(), nullptr, nullptr, nullptr, registry.get()));
    ASSERT_EQ(result.set->numComposites() >= 2, true);
    std::vector<std::int64_t> taskComposites;
    // The set also holds the features of users and profiles, so the loop keeps those of the two
    // task types, 10003 and 10004.
    for (int i = 0; i < result.set->numComposites(); ++i) {
        const auto* feature = static_cast<const ZdiFeature*>(result.set->getComposite(static_cast<std::uint32_t>(i)));
        if (typeId(feature) == 10003 || typeId(feature) == 10004)
            taskComposites.push_back(feature->getPersistentID());
    }
    // Nested tasks are compositions of their composed task and, so that the set owns
    // them, composites as well.
    EXPECT_EQ(taskComposites, (Ids{1, 2, 3, 4}));
    const ZdiFeature* composedFeature = result.feature(1);
    // Asserted, not just expected, since the next lines index both compositions.
    ASSERT_EQ(composedFeature->numCompositions(), 2);
    EXPECT_EQ(composedFeature->getComposition(0)->getPersistentID(), 2);
    EXPECT_EQ(typeId(composedFeature->getComposition(1)), 10003);

    const ZdiFeature* singleFeature = result.feature(4);
    EXPECT_EQ(attributes(singleFeature), (Attrs{{"Name", 12001}, {"Description", 12003}}));
    // Users come before profiles, each in the order they were added. Deleted user -5 is still
    // linked, unlike deleted profile 8.
    EXPECT_EQ(aggregated(singleFeature), (Ids{-5, 6, 7, 9}));
    EXPECT_EQ(typeId(result.feature(-5)), 10001);
    EXPECT_EQ(attributes(result.feature(6)),
              (Attrs{{"Name", 12001}, {"UserID", 12002}, {"Description", 12003},
                     {"CompleteName", 12004}, {"Password", 12005}, {"Email", 12009}}));
    // The new deleted user is in no action; the unchanged one neither.
    EXPECT_EQ(result.erased(), Ids{8});
    // Task 4 is the one task marked changed; 1, 2 and 3 are unchanged and not replaced.
    EXPECT_EQ(result.replaced(), Ids{4});
    EXPECT_TRUE(result.created().empty());
}

// Gives a connection a query with two extents, two surfaces and a feature type filter, and checks
// which parts become attributes and which become spatials.
TEST_F(MapToGeodataTest, ConnectionQueryBecomesAttributesAndSpatials)
{
    auto* query = new ZdiQuery();
    query->addExtent(3);
    query->addExtent(4);
    auto* surface = new ZdiGeometrySurface();
    // The first surface has reference system 23 and the second has 0. One "Refsys" attribute with
    // the value 23 is expected.
    surface->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(23));
    query->addSpatial(surface);
    auto* plain = new ZdiGeometrySurface();
    plain->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(0));
    query->addSpatial(plain);
    ZmpGeodataPortalVisitor filter;
    // Builds the predicate (A or B), from which the mapping reads the names back as a list in the
    // same order.
    filter.setFeatureTypeFilter({{"A", true}, {"B", true}}, query);
    auto connection = std::unique_ptr<ZdpAccessModeConnection>(withId(new ZdpAccessModeConnection(), 90));
    connection->setQuery(query);
    connection->setChanged(false);

    Result result(map.mapToGeodata(connection.get(), registry.get()));
    const ZdiFeature* feature = result.feature(90);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(typeId(feature), 10005);
    // "Refsys" has no attribute type, hence the 0. The list of feature type names has type 12100,
    // and its elements have type 12101.
    EXPECT_EQ(attributes(feature), (Attrs{{"ExtentList", 12008}, {"Refsys", 0}, {"", 12100}}));
    EXPECT_EQ(feature->getAttribute(2)->getAttributeType()->getName(), "FEATURETYPE");
    const auto* names = static_cast<const ZdiListAttribute*>(feature->getAttribute(2));
    ASSERT_EQ(names->numAttributes(), 2);
    EXPECT_EQ(names->getAttribute(0)->getAttributeType()->getPersistentID(), 12101);
    EXPECT_EQ(static_cast<const ZdiStringAttribute*>(names->getAttribute(0))->getValue(), "A");
    EXPECT_EQ(static_cast<const ZdiStringAttribute*>(names->getAttribute(1))->getValue(), "B");
    EXPECT_EQ(static_cast<const ZdiIntegerAttribute*>(feature->getAttribute(1))->getValue(), 23);
    ASSERT_EQ(feature->numSpatials(), 2);
    // The feature must hold a different object from the query's surface, as the query and the
    // result are deleted separately.
    EXPECT_NE(feature->getSpatial(0), surface);
    EXPECT_EQ(feature->getSpatial(0)->getSpatialObjectType()->getPersistentID(), 13001);
    // The connection is replaced although its changed flag is cleared, as in the private archive
    // test.
    EXPECT_EQ(result.replaced(), Ids{90});
}

// Maps a new outline map whose image holds two features and a nested geodata set.
TEST_F(MapToGeodataTest, NewOutlineMapSendsClonesOfItsFeatures)
{
    auto* image = new ZdiGeodataSet();
    for (std::int64_t id : {501, 502}) {
        auto* feature = new ZdiFeature();
        feature->setPersistentID(id);
        image->addComposite(feature);
    }
    // A composite that is not a feature. It must be passed over, which the links to 501 and 502
    // alone confirm.
    image->addComposite(new ZdiGeodataSet());
    auto* outline = withId(new ZdpOutlineMap(), -500);
    outline->setGeodataset(image);
    auto maps = std::make_unique<ZdpOutlineMapSet>();
    maps->addOutlineMap(outline);

    Result result(map.mapToGeodata(nullptr, nullptr, maps.get(), nullptr, registry.get()));
    const ZdiFeature* feature = result.feature(-500);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(typeId(feature), 10006);
    EXPECT_EQ(aggregated(feature), (Ids{501, 502}));
    // The image keeps its own features and the result links to clones with the same IDs, so each
    // side can be deleted on its own.
    EXPECT_NE(feature->getAggregation(0), image->getComposite(0));
    // The clones are created along with the new map although their IDs are positive, and they come
    // before the map that links to them.
    EXPECT_EQ(result.created(), (Ids{501, 502, -500}));
    // The three are the two clones and the outline map; the nested set adds none.
    EXPECT_EQ(result.set->numComposites(), 3);
}
