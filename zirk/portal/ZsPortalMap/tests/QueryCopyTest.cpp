// The queries made from area and connection features: their spatial objects are copies
// without a type, which live on after the server's set and registry are gone. And the
// objects that several features link: each holder that deletes what it holds has one
// of its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PortalRegistry.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdaAreaOfInterest.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiSurface.h"
#include "ZdpOutlineMap.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpPortalMap.h"

namespace {

// A set from the server, typed by the portal registry, whose surfaces carry the
// registry's surface type.
struct ServerSet {
    std::unique_ptr<ZdiComposedTypeRegistry> registry = portalRegistry();
    std::unique_ptr<ZdiGeodataSet> set = std::make_unique<ZdiGeodataSet>();
    std::vector<ZdiGeometrySurface*> surfaces;

    ServerSet() { set->setTypeRegistry(registry.get()); }

    ZdiFeature* feature(std::int64_t typeId, std::int64_t id, int surfaceCount = 0)
    {
        auto* feature = new ZdiFeature(registry->getFeatureTypeRegistry()->getFeatureType(
            static_cast<std::uint32_t>(typeId - 10001)));
        feature->setPersistentID(id);
        for (int i = 0; i < surfaceCount; ++i) {
            auto* surface = new ZdiGeometrySurface();
            surface->setSpatialObjectType(registry->getSpatialPropertyTypeRegistry()->getSpatialPropertyType(0));
            feature->addSpatial(surface);
            surfaces.push_back(surface);
        }
        set->addComposite(feature);
        return feature;
    }

    // Drops the set and its registry, as the access facade does once it has mapped them.
    void drop()
    {
        set.reset();
        registry.reset();
        surfaces.clear();
    }
};

void expectUntypedCopies(const ZdiQuery* query, int count, const std::vector<ZdiGeometrySurface*>& sources)
{
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(query->numSpatials(), count);
    for (int i = 0; i < count; ++i) {
        const ZdiSpatialPropertyObject* copy = query->getSpatial(static_cast<std::uint32_t>(i));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getSpatialObjectType(), nullptr) << "copy " << i;
        for (const ZdiGeometrySurface* source : sources)
            EXPECT_NE(copy, source);
    }
    // The sources keep their type.
    for (const ZdiGeometrySurface* source : sources)
        EXPECT_NE(source->getSpatialObjectType(), nullptr);
}

} // namespace

TEST(QueryCopyTest, AreaOfInterestOfAnArchiveRead)
{
    ServerSet server;
    ZdiFeature* archive = server.feature(10009, 1);
    ZdiFeature* area = server.feature(10012, 2, 2);
    archive->addAggregation(area);
    ZmpPortalMap reader;
    std::unique_ptr<ZdaArchiveSet> archives(reader.getArchiveSet(server.set.get()));
    ASSERT_EQ(archives->numArchives(false), 1);
    const auto* read = dynamic_cast<const ZdaAvailableArchive*>(archives->getArchive(0, false));
    ASSERT_NE(read, nullptr);
    const auto* single = dynamic_cast<const ZdaSingleAreaOfInterest*>(read->getAreaOfInterest());
    ASSERT_NE(single, nullptr);
    expectUntypedCopies(single->getQuery(), 2, server.surfaces);
    server.drop();
    EXPECT_EQ(single->getQuery()->getSpatial(1)->getSpatialObjectType(), nullptr);
}

// An access code that two archives list: an archive deletes its permissions, so the
// first takes the mapped object and the second a copy.
TEST(QueryCopyTest, ASecondOwnerOfALinkedObjectHoldsACopy)
{
    ServerSet server;
    ZdiFeature* code = server.feature(10014, 1);
    code->addAttribute(new ZdiStringAttribute("", server.registry->getAttributeTypeRegistry()->getAttributeType(5),
                                              std::string("write")));
    for (std::int64_t id : {2, 3})
        server.feature(10009, id)->addAggregation(code);
    ZmpPortalMap reader;
    std::unique_ptr<ZdaArchiveSet> archives(reader.getArchiveSet(server.set.get()));
    ASSERT_EQ(archives->numArchives(false), 2);
    std::vector<const ZdaAccessCode*> held;
    for (std::uint32_t i = 0; i < 2; ++i) {
        const auto* archive = dynamic_cast<const ZdaAvailableArchive*>(archives->getArchive(i, false));
        ASSERT_NE(archive, nullptr);
        ASSERT_EQ(archive->numPermissions(false), 1);
        EXPECT_EQ(archive->getPermission(0, false)->getCode(), "write");
        held.push_back(archive->getPermission(0, false));
    }
    EXPECT_NE(held[0], held[1]);
}

TEST(QueryCopyTest, ConnectionOfATaskRead)
{
    ServerSet server;
    ZdiFeature* task = server.feature(10003, 1);
    ZdiFeature* area = server.feature(10015, 2);
    ZdiFeature* connection = server.feature(10005, 3, 1);
    connection->addAttribute(new ZdiIntegerAttribute("", nullptr, 32));
    task->addAggregation(area);
    area->addAggregation(connection);
    ZmpPortalMap reader;
    ZdaArchiveSet* archives = nullptr;
    ZdpUserSet* users = nullptr;
    ZdaAccessModeSet* modes = nullptr;
    ZdpOutlineMapSet* maps = nullptr;
    std::unique_ptr<ZdpSingleTask> back(reader.getSingleTask(server.set.get(), archives, users, modes, maps));
    std::unique_ptr<ZdaArchiveSet> ownArchives(archives);
    std::unique_ptr<ZdpUserSet> ownUsers(users);
    std::unique_ptr<ZdaAccessModeSet> ownModes(modes);
    std::unique_ptr<ZdpOutlineMapSet> ownMaps(maps);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getDefaultAreaOfInterest(), nullptr);
    ASSERT_EQ(back->getDefaultAreaOfInterest()->numArchives(false), 1);
    const ZdiQuery* query = back->getDefaultAreaOfInterest()->getArchive(0, false)->getQuery();
    expectUntypedCopies(query, 1, server.surfaces);
    // The copy is made after the source got its system, and carries it.
    EXPECT_NE(query->getSpatial(0)->getSpatialReferenceSystem(), nullptr);
    server.drop();
    EXPECT_EQ(query->getSpatial(0)->getSpatialObjectType(), nullptr);
}

TEST(QueryCopyTest, QueriesOfTheFeatureReaders)
{
    for (bool connection : {true, false}) {
        SCOPED_TRACE(connection ? "GetQuery" : "GetSingleAOFQuery");
        ServerSet server;
        ZdiFeature* feature = server.feature(connection ? 10005 : 10012, 1, 2);
        std::unique_ptr<ZdiQuery> query(connection ? ZmpPortalMap::GetQuery(feature)
                                                   : ZmpPortalMap::GetSingleAOFQuery(feature));
        expectUntypedCopies(query.get(), 2, server.surfaces);
        server.drop();
        EXPECT_EQ(query->getSpatial(0)->getSpatialObjectType(), nullptr);
    }
}
