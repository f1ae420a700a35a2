/*
 * Builds small portal geodata sets in memory, runs ZmpPortalMap over them and checks what comes
 * out. PortalSet makes the input features and their types, and the tests link those features with
 * addComposition and addAggregation before mapping. mapToPortal then fills the five pointers of a
 * Sets, and the expectations follow the same links through the mapped objects. The
 * FeatureReadersTest cases call the static readers of ZmpPortalMap directly on one feature,
 * without a mapper or a Sets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"
#include "ZdpOutlineMap.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpPortalMap.h"
#include "TypeGraphs.h"

namespace {

// A portal geodata set typed by name, as the portal server sends it; it owns its
// features and types.
class PortalSet {
public:
    // Both registries are in place before any feature is made, because feature() and
    // attributeType() fetch them from the composed registry to add new types.
    PortalSet()
    {
        registry.setFeatureTypeRegistry(new ZdiFeatureTypeRegistry());
        registry.setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
        set.setTypeRegistry(&registry);
    }

    // Makes a new feature on each call but shares its type: two calls with "SINGLETASK" give two
    // features with one type object. Each feature becomes a composite of the set, even if a test
    // later links it below another one, so the mapper meets a linked feature both at the top and
    // through its holder.
    ZdiFeature* feature(const std::string& typeName, std::int64_t id, bool root = true)
    {
        // operator[] puts a null entry in for a new name, and the reference lets the assignment
        // below fill that same entry.
        ZdiFeatureType*& type = featureTypes[typeName];
        if (type == nullptr) {
            type = new ZdiFeatureType();
            type->setName(typeName);
            registry.getFeatureTypeRegistry()->addFeatureType(type);
        }
        auto* feature = new ZdiFeature(type);
        feature->setPersistentID(id);
        set.addComposite(feature);
        (void)root;
        return feature;
    }

    // A picks the attribute class and T is deduced from the value. The type object is registered
    // under typeName, which is the name the readers are asked for.
    template <class A, class T>
    void attribute(ZdiFeature* feature, const std::string& typeName, T value)
    {
        feature->addAttribute(new A("", attributeType<ZdiStringAttributeType>(typeName), value));
    }

    // T counts only the first time a name is asked for; later calls return the existing object
    // whatever T they give. A caller that casts the result to T must therefore be the first to use
    // the name, or use the same T as before.
    template <class T>
    ZdiAttributeType* attributeType(const std::string& name)
    {
        ZdiAttributeType*& type = attributeTypes[name];
        if (type == nullptr) {
            type = new T();
            type->setName(name);
            registry.getAttributeTypeRegistry()->addAttributeType(type);
        }
        return type;
    }

    // Declared before the set, so it is destroyed after it and the pointer given to the set stays
    // valid for the set's whole life.
    ZdiComposedTypeRegistry registry;
    ZdiGeodataSet set;

private:
    // These maps only find types by name. They hold the same pointers as the registries, and
    // nothing is deleted through them.
    std::map<std::string, ZdiFeatureType*> featureTypes;
    std::map<std::string, ZdiAttributeType*> attributeTypes;
};

// Receives the five results of one mapToPortal call and frees them. The pointers start as null, so
// destruction is harmless when a call fills none of them. A copy would delete the same sets twice,
// so pass it by reference.
struct Sets {
    ~Sets()
    {
        delete archives;
        delete users;
        delete modes;
        delete tasks;
        delete maps;
    }
    ZdaArchiveSet* archives = nullptr;
    ZdpUserSet* users = nullptr;
    ZdaAccessModeSet* modes = nullptr;
    ZdpTaskSet* tasks = nullptr;
    ZdpOutlineMapSet* maps = nullptr;
};

// Lists the names of one level in the order given, without going into composed tasks. Comparing
// the result checks number and order at once.
std::vector<std::string> taskNames(const std::vector<ZdpTask*>& tasks)
{
    std::vector<std::string> names;
    for (const ZdpTask* task : tasks)
        names.push_back(task->getName());
    return names;
}

} // namespace

// An input without composites, and without a type registry, still succeeds, and the caller gets
// real sets that count zero rather than null pointers.
TEST(MapToPortalTest, EmptySetGivesFiveEmptySets)
{
    ZdiGeodataSet empty;
    ZmpPortalMap map;
    Sets sets;
    EXPECT_TRUE(map.mapToPortal(&empty, sets.archives, sets.users, sets.modes, sets.tasks, sets.maps));
    ASSERT_NE(sets.tasks, nullptr);
    EXPECT_EQ(sets.tasks->numTasks(true), 0);
    EXPECT_EQ(sets.archives->numArchives(true), 0);
    EXPECT_EQ(sets.users->numUsers(true), 0);
    EXPECT_EQ(sets.modes->numAccessModes(true), 0);
    EXPECT_EQ(sets.maps->numOutlineMaps(true), 0);
}

// The main chain is task 4 to profile 6, area 7, connection 8, archive 10, access code 11 and mode
// 9, with user 5 directly below the task. Composed task 1 stands beside it and holds tasks 2 and
// 3.
TEST(MapToPortalTest, TaskTreeWithAreasConnectionsAndArchives)
{
    PortalSet portal;
    ZdiFeature* composed = portal.feature("COMPOSEDTASK", 1);
    portal.attribute<ZdiStringAttribute>(composed, "NAME", std::string("Z"));
    // "b" is added before "B", so the expected order B, b can't come from the order of insertion.
    ZdiFeature* lower = portal.feature("SINGLETASK", 2);
    portal.attribute<ZdiStringAttribute>(lower, "NAME", std::string("b"));
    ZdiFeature* upper = portal.feature("SINGLETASK", 3);
    portal.attribute<ZdiStringAttribute>(upper, "NAME", std::string("B"));
    composed->addComposition(lower);
    composed->addComposition(upper);

    ZdiFeature* task = portal.feature("SINGLETASK", 4);
    portal.attribute<ZdiStringAttribute>(task, "NAME", std::string("a"));
    ZdiFeature* user = portal.feature("SINGLEUSER", 5);
    portal.attribute<ZdiStringAttribute>(user, "NAME", std::string("ola"));
    ZdiFeature* profile = portal.feature("COMMONPROFILE", 6);
    ZdiFeature* area = portal.feature("TASKAREAOFINTEREST", 7);
    portal.attribute<ZdiStringAttribute>(area, "NAME", std::string("Område"));
    ZdiFeature* connection = portal.feature("ACCESSTYPECONNECTION", 8);
    // This attribute has no type and so no name to find it by. Its 32 differs from the archive's
    // 22 below, which shows which of the two values ends up where.
    auto* coordsys = new ZdiIntegerAttribute("", nullptr, 32);
    connection->addAttribute(coordsys);
    // The raw pointer is kept because mapping sets the reference system on this very surface, and
    // the test reads it back at the end.
    auto* surface = new ZdiGeometrySurface();
    connection->addSpatial(surface);
    ZdiFeature* mode = portal.feature("ACCESSMODE", 9);
    portal.attribute<ZdiIntegerAttribute>(mode, "ACCESSMODE", 2);
    ZdiFeature* archive = portal.feature("AVAILABLEARCHIVE", 10);
    portal.attribute<ZdiStringAttribute>(archive, "NAME", std::string("Gavlo-1"));
    portal.attribute<ZdiIntegerAttribute>(archive, "COORDINATESYSTEM", 22);
    ZdiFeature* code = portal.feature("ACCESSCODE", 11);
    portal.attribute<ZdiStringAttribute>(code, "ACCESSCODE", std::string("write"));
    code->addAggregation(mode);
    archive->addComposition(code);
    archive->addAggregation(code);   // reached twice below the new archive: one permission
    // Mode 9 now has two holders, the access code and the connection. Both must read mode 2 after
    // mapping, while the mode set counts it once.
    connection->addAggregation(mode);
    connection->addAggregation(archive);
    area->addAggregation(connection);
    profile->addAggregation(area);
    task->addAggregation(profile);
    task->addAggregation(user);

    ZmpPortalMap map;
    Sets sets;
    ASSERT_TRUE(map.mapToPortal(&portal.set, sets.archives, sets.users, sets.modes, sets.tasks, sets.maps));
    // Composed tasks first, then by name byte by byte (upper case first), at every level.
    EXPECT_EQ(taskNames(sets.tasks->tasks()), (std::vector<std::string>{"Z", "a"}));
    // Index 0 is the composed task because composed tasks sort first, which is what the cast
    // relies on.
    auto* readComposed = static_cast<ZdpComposedTask*>(sets.tasks->getTask(0, false));
    EXPECT_EQ(taskNames(readComposed->tasks()), (std::vector<std::string>{"B", "b"}));

    // From here each ASSERT guards the pointer or index that the next lines use, since a failed
    // ASSERT leaves the test at once.
    auto* readTask = dynamic_cast<ZdpSingleTask*>(sets.tasks->getTask(1, false));
    ASSERT_NE(readTask, nullptr);
    EXPECT_EQ(readTask->getPersistentID(), 4);
    ASSERT_EQ(readTask->numUsers(false), 1);
    EXPECT_EQ(readTask->getUser(0, false)->getName(), "ola");
    ASSERT_EQ(readTask->numProfiles(false), 1);
    const ZdpTaskAreaOfInterest* readArea = readTask->getProfile(0, false)->getAreaOfInterest();
    ASSERT_NE(readArea, nullptr);
    EXPECT_EQ(readArea->getName(), "Område");
    ASSERT_EQ(readArea->numArchives(false), 1);
    const ZdpAccessModeConnection* readConnection = readArea->getArchive(0, false);
    ASSERT_NE(readConnection->getAccessMode(), nullptr);
    EXPECT_EQ(readConnection->getAccessMode()->getMode(), 2);
    ASSERT_EQ(readConnection->numArchives(false), 1);
    const auto* readArchive = dynamic_cast<const ZdaAvailableArchive*>(readConnection->getArchive(0, false));
    ASSERT_NE(readArchive, nullptr);
    EXPECT_EQ(readArchive->getName(), "Gavlo-1");
    // 22 comes from the archive's own COORDINATESYSTEM attribute, not from the connection's 32.
    EXPECT_EQ(readArchive->getStorageCoordinateSystem()->getCoordsys(), 22);
    ASSERT_EQ(readArchive->numPermissions(false), 1);
    EXPECT_EQ(readArchive->getPermission(0, false)->getCode(), "write");
    ASSERT_NE(readArchive->getPermission(0, false)->getAccessMode(), nullptr);
    EXPECT_EQ(readArchive->getPermission(0, false)->getAccessMode()->getMode(), 2);
    // The archive is a root as well, but in the archive set once.
    EXPECT_EQ(sets.archives->numArchives(false), 1);
    EXPECT_EQ(sets.modes->numAccessModes(false), 1);
    // The connection's query: the untyped attribute gave the first surface its system.
    ASSERT_NE(readConnection->getQuery(), nullptr);
    EXPECT_EQ(readConnection->getQuery()->numSpatials(), 1);
    const auto* system = dynamic_cast<const ZdiCoordinateReferenceSystem*>(surface->getSpatialReferenceSystem());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getCoordsys(), 32);
    // The user, a root too, is in the user set.
    EXPECT_EQ(sets.users->numUsers(false), 1);
}

// The same input, with the same persistent IDs, goes through one mapper three times. An object
// remembered under its ID from an earlier call would show up as an equal pointer in a later one.
TEST(MapToPortalTest, EveryCallOnOneMapperMapsAfresh)
{
    PortalSet portal;
    ZdiFeature* task = portal.feature("SINGLETASK", 1);
    portal.attribute<ZdiStringAttribute>(task, "NAME", std::string("a"));
    ZdiFeature* user = portal.feature("SINGLEUSER", 2);
    portal.attribute<ZdiStringAttribute>(user, "NAME", std::string("ola"));
    ZdiFeature* mode = portal.feature("ACCESSMODE", 3);
    portal.attribute<ZdiIntegerAttribute>(mode, "ACCESSMODE", 2);
    ZdiFeature* archive = portal.feature("AVAILABLEARCHIVE", 4);
    portal.attribute<ZdiStringAttribute>(archive, "NAME", std::string("Gavlo-1"));
    task->addAggregation(user);
    // A profile that no task uses goes into no set: the mapper ends it.
    portal.feature("COMMONPROFILE", 5);

    // Holds the addresses from one call so that two calls can be compared. All members null means
    // that check found a wrong number or class.
    struct Mapped {
        ZdpTask* task;
        ZdpUser* taskUser;
        ZdpUser* user;
        ZdaAccessMode* mode;
        ZdaArchive* archive;
    };
    // Returns a value, so it can't use ASSERT, which needs a void function. It records failures
    // with EXPECT and returns an empty Mapped, and the callers then assert on the task pointer.
    auto check = [](const Sets& sets) {
        EXPECT_EQ(sets.tasks->numTasks(false), 1);
        EXPECT_EQ(sets.users->numUsers(false), 1);
        EXPECT_EQ(sets.modes->numAccessModes(false), 1);
        EXPECT_EQ(sets.archives->numArchives(false), 1);
        auto* readTask = dynamic_cast<ZdpSingleTask*>(sets.tasks->getTask(0, false));
        EXPECT_NE(readTask, nullptr);
        // The null test must come first, as the next condition reads through readTask. The counts
        // guard every index 0 used below.
        if (readTask == nullptr || readTask->numUsers(false) != 1 || sets.users->numUsers(false) != 1 ||
            sets.modes->numAccessModes(false) != 1 || sets.archives->numArchives(false) != 1)
            return Mapped{};
        EXPECT_EQ(readTask->getName(), "a");
        EXPECT_EQ(readTask->getUser(0, false)->getName(), "ola");
        EXPECT_EQ(sets.modes->getAccessMode(0, false)->getMode(), 2);
        return Mapped{readTask, readTask->getUser(0, false), sets.users->getUser(0, false),
                      sets.modes->getAccessMode(0, false), sets.archives->getArchive(0, false)};
    };

    ZmpPortalMap map;
    // Held by a pointer so that these sets can be freed in the middle of the test, while the
    // mapper lives on.
    auto first = std::make_unique<Sets>();
    ASSERT_TRUE(map.mapToPortal(&portal.set, first->archives, first->users, first->modes, first->tasks, first->maps));
    const Mapped one = check(*first);
    ASSERT_NE(one.task, nullptr);
    // The first call's sets are still the caller's while the same mapper maps again.
    Sets second;
    ASSERT_TRUE(map.mapToPortal(&portal.set, second.archives, second.users, second.modes, second.tasks, second.maps));
    const Mapped two = check(second);
    ASSERT_NE(two.task, nullptr);
    // These comparisons must run while both results are alive. After the first sets are freed, a
    // new object could get an old address and compare equal without being reused.
    EXPECT_NE(two.task, one.task);
    EXPECT_NE(two.taskUser, one.taskUser);
    EXPECT_NE(two.user, one.user);
    EXPECT_NE(two.mode, one.mode);
    EXPECT_NE(two.archive, one.archive);
    // Once the caller has freed the first sets nothing of them is reached again.
    first.reset();
    // Only the contents are checked this time, because the freed addresses of the first call may
    // come back.
    Sets third;
    ASSERT_TRUE(map.mapToPortal(&portal.set, third.archives, third.users, third.modes, third.tasks, third.maps));
    EXPECT_NE(check(third).task, nullptr);
}

// One feature carries all the attributes, so each reader has to pick its value out from among
// others.
TEST(FeatureReadersTest, ValuesByTypeNameAndQueries)
{
    PortalSet portal;
    ZdiFeature* feature = portal.feature("X", 1);
    portal.attribute<ZdiIntegerAttribute>(feature, "COORDINATESYSTEM", 22);
    // Both values share one type, and the reader returns the later one, 23.
    portal.attribute<ZdiIntegerAttribute>(feature, "COORDINATESYSTEM", 23);
    portal.attribute<ZdiStringAttribute>(feature, "NAME", std::string("n"));
    portal.attribute<ZdiBoolAttribute>(feature, "EDITABLE", true);
    EXPECT_EQ(ZmpPortalMap::GetLongValueFromFeature(feature, "COORDINATESYSTEM"), 23);
    // Names are matched with their case, so this one isn't found and gives -1, the result for a
    // missing number.
    EXPECT_EQ(ZmpPortalMap::GetLongValueFromFeature(feature, "coordinatesystem"), -1);
    EXPECT_EQ(ZmpPortalMap::GetStringValueFromFeature(feature, "NAME"), "n");
    EXPECT_EQ(ZmpPortalMap::GetStringValueFromFeature(feature, "NOTE"), "");
    EXPECT_TRUE(ZmpPortalMap::GetBoolValueFromFeature(feature, "EDITABLE"));
    // The attribute exists but holds a string, and the answer is false.
    EXPECT_FALSE(ZmpPortalMap::GetBoolValueFromFeature(feature, "NAME"));

    auto* extentType = portal.attributeType<ZdiListAttributeType>("EXTENT");
    extentType->setPersistentID(12008);
    auto* extents = new ZdiListAttribute("", extentType);
    // The elements need no type of their own, as the list carries it. They come back from the
    // query as 4, 5, 6 in this order.
    for (int value : {4, 5, 6})
        extents->addAttribute(new ZdiIntegerAttribute("", nullptr, value));
    feature->addAttribute(extents);
    auto* names = new ZdiListAttribute("", portal.attributeType<ZdiListAttributeType>("FEATURETYPE"));
    // "B" occurs twice. The query below is only checked for having a where part, not for its
    // wording.
    for (const char* name : {"B", "A", "B"})
        names->addAttribute(new ZdiStringAttribute("", nullptr, name));
    feature->addAttribute(names);
    // The untyped 32 gives a reference system to the first of the two surfaces only; the second
    // keeps null although it is in the query too.
    feature->addAttribute(new ZdiIntegerAttribute("", nullptr, 32));
    feature->addSpatial(new ZdiGeometrySurface());
    feature->addSpatial(new ZdiGeometrySurface());

    std::unique_ptr<ZdiQuery> query(ZmpPortalMap::GetQuery(feature));
    EXPECT_EQ(query->extents(), (std::vector<std::uint32_t>{4, 5, 6}));
    EXPECT_NE(query->getWhere(), nullptr);
    ASSERT_EQ(query->numSpatials(), 2);
    EXPECT_NE(feature->getSpatial(0)->getSpatialReferenceSystem(), nullptr);
    EXPECT_EQ(feature->getSpatial(1)->getSpatialReferenceSystem(), nullptr);

    // Reads the same feature with the same extents and surfaces, but the FEATURETYPE list yields
    // no where part here.
    std::unique_ptr<ZdiQuery> area(ZmpPortalMap::GetSingleAOFQuery(feature));
    EXPECT_EQ(area->extents(), (std::vector<std::uint32_t>{4, 5, 6}));
    EXPECT_EQ(area->getWhere(), nullptr);
    EXPECT_EQ(area->numSpatials(), 2);
}

// Without a feature or without a surface there is no image, and the result is null. With both, the
// image is a new set holding one copied feature.
TEST(FeatureReadersTest, ImageOfAnOutlineMap)
{
    EXPECT_EQ(ZmpPortalMap::GetImage(nullptr), nullptr);
    PortalSet portal;
    ZdiFeature* feature = portal.feature("RASTERBILDE", 1);
    portal.attribute<ZdiStringAttribute>(feature, "FIL", std::string("kart.tif"));
    EXPECT_EQ(ZmpPortalMap::GetImage(feature), nullptr);   // no surface
    auto* surface = new ZdiGeometrySurface();
    feature->addSpatial(surface);
    std::unique_ptr<ZdiGeodataSet> image(ZmpPortalMap::GetImage(feature));
    // The image and its registry are two objects to free; the set doesn't delete its registry,
    // just as PortalSet keeps its own as a member.
    std::unique_ptr<ZdiTypeRegistry> registry(image->getTypeRegistry());
    ASSERT_EQ(image->numComposites(), 1);
    const auto* copy = static_cast<const ZdiFeature*>(image->getComposite(0));
    ASSERT_NE(copy->getSpatialObjectType(), nullptr);
    EXPECT_EQ(copy->getSpatialObjectType()->getName(), "RASTERBILDE");
    ASSERT_EQ(copy->numSpatials(), 1);
    EXPECT_EQ(copy->getSpatial(0)->getSpatialObjectType()->getName(), "Raster");
    ASSERT_EQ(copy->numAttributes(), 1);
    EXPECT_EQ(static_cast<const ZdiStringAttribute*>(copy->getAttribute(0))->getValue(), "kart.tif");
}

TEST(FeatureReadersTest, ImageOfAnOutlineMapWhoseStructHoldsItself)
{
    // The portal server's registry may hold a struct within itself; the image's copy of
    // the types keeps it so, and the copied value is typed by the copied struct.
    zs_test::expectInChild([]() -> std::string {
        // Problems leave this function as text instead of gtest assertions, so each check returns
        // a message as soon as it fails.
        PortalSet portal;
        ZdiFeature* feature = portal.feature("RASTERBILDE", 1);
        auto* self = static_cast<ZdiStructAttributeType*>(portal.attributeType<ZdiStructAttributeType>("POST"));
        // POST now contains itself, so a copy that simply followed the member types would never
        // end.
        self->addAttributeType(self);
        self->addAttributeType(portal.attributeType<ZdiStringAttributeType>("FIL"));
        static_cast<ZdiFeatureType*>(feature->getSpatialObjectType())->addAttributeType(self);
        // Only the type is circular. The value holds a single FIL string and no inner POST, so it
        // is finite.
        auto* value = new ZdiStructAttribute("", self);
        value->addAttribute(new ZdiStringAttribute("", portal.attributeType<ZdiStringAttributeType>("FIL"), "kart.tif"));
        feature->addAttribute(value);
        feature->addSpatial(new ZdiGeometrySurface());

        std::unique_ptr<ZdiGeodataSet> image(ZmpPortalMap::GetImage(feature));
        std::unique_ptr<ZdiTypeRegistry> registry(image->getTypeRegistry());
        const auto* copy = static_cast<const ZdiFeature*>(image->getComposite(0));
        const auto* type = static_cast<const ZdiFeatureType*>(copy->getSpatialObjectType());
        if (type->numAttributeTypes() != 1)
            return "the feature type lost its struct";
        // An empty text means that the copied struct has the same shape as the original. The
        // feature type's struct is compared here and the value's type at the end, so both places
        // must keep the circle.
        const std::string wrong = zs_test::shapeOf(self, type->getAttributeType(0), true, false);
        if (!wrong.empty())
            return wrong;
        if (copy->numAttributes() != 1 || copy->getAttribute(0)->getAttributeType() == nullptr)
            return "the struct value lost its type";
        return zs_test::shapeOf(self, copy->getAttribute(0)->getAttributeType(), true, false);
    });
}
