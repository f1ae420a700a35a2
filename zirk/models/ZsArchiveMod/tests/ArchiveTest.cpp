// Archives, portals, type catalogs and reference systems.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "Watched.h"
#include "ZdaArchive.h"
#include "ZdiQuery.h"

namespace {

TEST(Archives, Defaults)
{
    const ZdaAvailableArchive available;
    EXPECT_TRUE(available.isNewArchive());
    EXPECT_FALSE(available.isChangedArchive());
    EXPECT_TRUE(available.isAccessible());
    EXPECT_FALSE(available.isChanged());
    EXPECT_FALSE(available.isDeleted());
    EXPECT_EQ(available.getAreaOfInterest(), nullptr);
    EXPECT_TRUE(ZdaPortal().isAccessible());
    const ZdaPrivateArchive priv;
    EXPECT_EQ(priv.getResolution(), 0.0);
    EXPECT_EQ(priv.getTypeCatalog(), nullptr);
}

TEST(Archives, ACopyIsMarkedChangedAndComparesFlags)
{
    ZdaTypeCatalog source(false, false, "n", "d");
    const ZdaTypeCatalog copy(source);
    EXPECT_LT(copy.getPersistentID(), 0);
    EXPECT_NE(copy.getPersistentID(), source.getPersistentID());
    EXPECT_TRUE(copy.isChanged());
    EXPECT_FALSE(copy.equal(source));
    source.setChanged(true);
    EXPECT_TRUE(copy.equal(source));
}

TEST(Archives, AssignmentMarksOldPortalsAndAddsClones)
{
    ZdaPrivateArchive source;
    source.addPortal(new ZdaPortal(true, false, "ny", "", true));
    ZdaPrivateArchive target;
    target.addPortal(new ZdaPortal);
    target.addPortal(new ZdaPortal);
    target = source;
    EXPECT_EQ(target.numPortals(false), 1);
    EXPECT_EQ(target.numPortals(true), 3);
    EXPECT_TRUE(target.getPortal(0, true)->isDeleted());
    EXPECT_TRUE(target.getPortal(1, true)->isDeleted());
    EXPECT_EQ(target.getPortal(0, false)->getName(), "ny");
    EXPECT_NE(target.getPortal(0, false), source.getPortal(0, false));
}

TEST(Archives, SoftRemovalOfPortals)
{
    ZdaPrivateArchive archive;
    archive.addPortal(new ZdaPortal);
    archive.addPortal(new ZdaPortal);
    archive.setChanged(false);
    EXPECT_THROW(archive.removePortal(5, true), std::out_of_range);
    EXPECT_FALSE(archive.isChanged()) << "a refused removal changes nothing";
    archive.removePortal(5, false);
    EXPECT_EQ(archive.numPortals(false), 2);
    EXPECT_TRUE(archive.isChanged());
    archive.removePortal(0, false);
    archive.removePortal(0, false);
    EXPECT_EQ(archive.numPortals(false), 0);
    EXPECT_EQ(archive.numPortals(true), 2);

    ZdaPrivateArchive cleared;
    ZdaPortal* first = new ZdaPortal;
    cleared.addPortal(first);
    cleared.clearPortals();
    EXPECT_EQ(cleared.getPortal(0, false), nullptr);
    EXPECT_EQ(cleared.getPortal(0, true), first);
    EXPECT_TRUE(first->isDeleted());
}

TEST(Archives, NullAddMarksChangedAndAddsNothing)
{
    ZdaPrivateArchive archive;
    EXPECT_EQ(archive.addPortal(nullptr), 0);
    EXPECT_EQ(archive.numPortals(true), 0);
    EXPECT_TRUE(archive.isChanged());
}

TEST(Archives, SingleOwnedChildren)
{
    int deaths = 0;
    ZdaAvailableArchive archive;
    auto* area = new Watched<ZdaSingleAreaOfInterest>(&deaths);
    archive.setAreaOfInterest(area);
    archive.setChanged(false);
    archive.setAreaOfInterest(area);
    EXPECT_FALSE(archive.isChanged());
    EXPECT_EQ(deaths, 0);
    archive.setAreaOfInterest(new ZdaComposedAreaOfInterest);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(archive.isChanged());
}

TEST(Archives, AreasAreComparedAtTheAreaLevel)
{
    auto make = [](std::uint32_t extent, const char* name) {
        auto* q = new ZdiQuery;
        q->addExtent(extent);
        return ZdaAvailableArchive(true, false, "a", "", new ZdaSingleAreaOfInterest(true, false, name, q),
                                   nullptr, true, false, true, "");
    };
    EXPECT_TRUE(make(1, "omr").equal(make(2, "omr")));
    EXPECT_FALSE(make(1, "omr").equal(make(1, "annet")));
    const ZdaAvailableArchive without(true, false, "a", "", nullptr, nullptr, true, false, true, "");
    EXPECT_FALSE(make(1, "omr").equal(without));
    EXPECT_TRUE(without.equal(ZdaAvailableArchive(without)));
}

TEST(Archives, ResolutionsCompareAsNumbers)
{
    auto make = [](double resolution) {
        return ZdaPrivateArchive(true, false, "p", "", nullptr, nullptr, false, false, false,
                                 resolution, nullptr);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(make(nan).equal(make(nan)));
    EXPECT_TRUE(make(0.0).equal(make(-0.0)));
    EXPECT_FALSE(make(0.5).equal(make(0.25)));
}

TEST(Archives, TheRootLevelSeesFlagsOnly)
{
    const ZdaPortal a(true, false, "a", "d", true);
    const ZdaPortal b(true, false, "b", "d", true);
    EXPECT_TRUE(static_cast<const ZdaArchiveBase&>(a).equal(b));
    EXPECT_FALSE(a.equal(b));
    const ZdaPrivateArchive x(true, false, "x", "", nullptr, nullptr, true, true, true, 1, nullptr);
    const ZdaPrivateArchive y(true, false, "x", "", nullptr, nullptr, false, false, false, 2, nullptr);
    EXPECT_TRUE(static_cast<const ZdaArchive&>(x).equal(static_cast<const ZdaArchive&>(y)));
    EXPECT_FALSE(x.equal(y));
}

TEST(ComposedArchives, ShareTheirArchives)
{
    int deaths = 0;
    {
        Watched<ZdaAvailableArchive> one(&deaths);
        Watched<ZdaAvailableArchive> two(&deaths);
        ZdaComposedArchive composed;
        EXPECT_EQ(composed.numArchives(true), 0);
        composed.clearArchives();
        composed.removeArchive(0);
        EXPECT_FALSE(composed.isChanged());

        composed.addArchive(&one);
        composed.addArchive(&two);
        two.setDeleted(true);
        EXPECT_EQ(composed.numArchives(false), 1);
        EXPECT_EQ(composed.getArchive(0, false), &one);

        const ZdaComposedArchive copy(composed);
        EXPECT_EQ(copy.getArchive(1, true), &two) << "a copy lists the same archives";

        composed.removeArchive(0);
        EXPECT_EQ(composed.getArchive(0, true), &two);
        EXPECT_THROW(composed.removeArchive(1), std::out_of_range);
        composed.clearArchives();
        EXPECT_EQ(composed.numArchives(true), 0);
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(one.getRef(), 0) << "not counted";
    }
    EXPECT_EQ(deaths, 2) << "freed by their own holders only";
}

TEST(Archives, ReferenceCounting)
{
    int deaths = 0;
    auto* archive = new Watched<ZdaPrivateArchive>(&deaths);
    archive->addRef();
    ZdaPrivateArchive other;
    other = *archive;
    static_cast<ZdaPrivateArchive&>(*archive) = other;
    EXPECT_EQ(archive->getRef(), 1) << "assignment copies no count";
    EXPECT_EQ(other.getRef(), 0);
    archive->release();
    EXPECT_EQ(deaths, 1);

    ZdaPrivateArchive fresh;
    fresh.release();
    EXPECT_EQ(fresh.getRef(), -1);
}

TEST(Archives, OptionalReferenceSystemsAndRawPortals)
{
    ZdaPrivateArchive archive;
    archive.addOptionalClientReferenceSystem(new ZdaOptionalClientReferenceSystem(true, false, 1, true));
    archive.addOptionalClientReferenceSystem(new ZdaOptionalClientReferenceSystem(true, false, 2, false));
    archive.removeOptionalClientReferenceSystem(0, true);
    EXPECT_EQ(archive.getOptionalClientReferenceSystem(0, false)->getCoordsys(), 2);
    archive.clearOptionalClientReferenceSystems();
    EXPECT_EQ(archive.numOptionalClientReferenceSystems(false), 0);
    EXPECT_EQ(archive.numOptionalClientReferenceSystems(true), 2);

    auto* portal = new ZdaPortal;
    archive.setChanged(false);
    archive.portal_push(portal);
    EXPECT_EQ(archive.numPortals(false), 1);
    archive.portals_clear();
    EXPECT_EQ(archive.numPortals(true), 0);
    EXPECT_FALSE(archive.isChanged());
    delete portal;
}

} // namespace
