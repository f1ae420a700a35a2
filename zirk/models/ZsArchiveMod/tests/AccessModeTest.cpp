// Identifiers, access modes and their set, access codes and areas of interest.
#include <gtest/gtest.h>

#include <memory>

#include "RecordingVisitor.h"
#include "Watched.h"
#include "ZdaAccessMode.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaReferenceSystem.h"
#include "ZdiQuery.h"

namespace {

TEST(ArchiveIdentifiers, ConsecutiveAndOnlyForPersistentObjects)
{
    ZdaAccessMode first;
    ZdaStorageCoordinateSystem noIdentifier;
    ZdaAccessMode second(true, false, 1);
    EXPECT_LT(first.getPersistentID(), 0);
    EXPECT_EQ(second.getPersistentID(), first.getPersistentID() - 1);
    ZdaAccessMode copy(first);
    EXPECT_EQ(copy.getPersistentID(), second.getPersistentID() - 1);
    copy.setChanged(false);
    copy.IDUndefined();
    EXPECT_EQ(copy.getPersistentID(), 0);
    EXPECT_FALSE(copy.isChanged()) << "identifiers touch no flag";
    first.setPersistentID(42);
    EXPECT_TRUE(first.equal(copy)) << "identifiers are not compared";
}

TEST(AccessModes, CopiesStartUncountedAndTheSetHoldsOneReference)
{
    int deaths = 0;
    ZdaAccessMode source(false, false, 1);
    source.addRef();
    std::unique_ptr<ZdaAccessMode> copy(source.clone());
    EXPECT_EQ(copy->getRef(), 0);
    EXPECT_TRUE(copy->isChanged());
    EXPECT_FALSE(copy->equal(source)) << "the copy is marked changed, the source is not";
    source.setChanged(true);
    EXPECT_TRUE(copy->equal(source));

    {
        ZdaAccessModeSet set;
        auto* mode = new Watched<ZdaAccessMode>(&deaths, true, false, 1);
        set.addAccessMode(mode);
        EXPECT_EQ(mode->getRef(), 1);
        set.removeAccessMode(0, false);
        EXPECT_EQ(set.numAccessModes(false), 0);
        EXPECT_EQ(set.numAccessModes(true), 1);
        EXPECT_EQ(mode->getRef(), 1) << "soft removal releases nothing";
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(source.getRef(), 1);
}

TEST(AccessModes, ReleaseAtZeroFreesNothing)
{
    auto* mode = new ZdaAccessMode;
    mode->release();
    EXPECT_EQ(mode->getRef(), -1);
    delete mode;
}

TEST(AccessModeSets, NewSetIsEmptyAndUnmarked)
{
    ZdaAccessModeSet set;
    EXPECT_EQ(set.numAccessModes(true), 0);
    EXPECT_EQ(set.getAccessMode(0, true), nullptr);
    set.clearAccessModes();
    set.removeAccessMode(3, true);
    EXPECT_FALSE(set.isChanged());
    set.addAccessMode(nullptr);
    EXPECT_TRUE(set.isChanged()) << "a null add still marks the set";
    EXPECT_EQ(set.numAccessModes(true), 0);
}

TEST(AccessModeSets, AssignmentClonesTheModes)
{
    ZdaAccessModeSet source;
    source.addAccessMode(new ZdaAccessMode(true, false, 1));
    source.addAccessMode(new ZdaAccessMode(true, false, 2));
    ZdaAccessModeSet target;
    target = source;
    ASSERT_EQ(target.numAccessModes(true), 2);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_NE(target.getAccessMode(i, true), source.getAccessMode(i, true));
        EXPECT_EQ(target.getAccessMode(i, true)->getRef(), 1);
        EXPECT_EQ(source.getAccessMode(i, true)->getRef(), 1);
        EXPECT_EQ(target.getAccessMode(i, true)->getMode(), static_cast<int>(i) + 1);
    }
    target = source;
    EXPECT_EQ(target.numAccessModes(true), 4);
    EXPECT_EQ(target.numAccessModes(false), 2) << "the old modes stay, marked deleted";
}

TEST(AccessCodes, OwnTheirModeOutright)
{
    int deaths = 0;
    ZdaAccessCode code(false, false, "k", std::make_unique<Watched<ZdaAccessMode>>(&deaths));
    ZdaAccessMode* mode = code.getAccessMode();
    code.setAccessMode(std::unique_ptr<ZdaAccessMode>(mode)); // the same mode again
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(code.getAccessMode(), mode);
    code.setChanged(false);
    code.setAccessMode(nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(code.getAccessMode(), nullptr);
    EXPECT_TRUE(code.isChanged());
}

TEST(AccessCodes, CompareCodeAndMode)
{
    auto make = [](const char* code, int mode) {
        return ZdaAccessCode(true, false, code, std::make_unique<ZdaAccessMode>(true, false, mode));
    };
    const ZdaAccessCode a = make("k", 1);
    EXPECT_TRUE(a.equal(make("k", 1)));
    EXPECT_FALSE(a.equal(make("K", 1)));
    EXPECT_FALSE(a.equal(make("k", 0)));
    ZdaAccessCode without(true, false, "k", nullptr);
    EXPECT_FALSE(a.equal(without));
    EXPECT_FALSE(without.equal(a));
    EXPECT_TRUE(without.equal(ZdaAccessCode(true, false, "k", nullptr)));
}

ZdiQuery* query(std::uint32_t extent)
{
    auto* q = new ZdiQuery;
    q->addExtent(extent);
    return q;
}

TEST(AreasOfInterest, TheAreaLevelIgnoresTheQuery)
{
    const ZdaSingleAreaOfInterest a(true, false, "omr", query(1));
    const ZdaSingleAreaOfInterest b(true, false, "omr", query(2));
    const ZdaSingleAreaOfInterest c(true, false, "omr", query(1));
    const ZdaAreaOfInterest& asArea = a;
    EXPECT_TRUE(asArea.equal(static_cast<const ZdaAreaOfInterest&>(b)));
    EXPECT_FALSE(a.equal(b));
    EXPECT_TRUE(a.equal(c));
    EXPECT_FALSE(a.equal(ZdaSingleAreaOfInterest(true, false, "omr", nullptr)));
    EXPECT_FALSE(a.equal(ZdaSingleAreaOfInterest(true, false, "Omr", query(1))));
}

TEST(AreasOfInterest, SettingTheSameQueryDoesNothing)
{
    ZdaSingleAreaOfInterest area(false, false, "a", query(1));
    area.setQuery(area.getQuery());
    EXPECT_FALSE(area.isChanged());
    area.setQuery(nullptr);
    EXPECT_TRUE(area.isChanged());
    EXPECT_EQ(area.getQuery(), nullptr);
}

TEST(AreasOfInterest, AssignmentKeepsOldPartsMarked)
{
    ZdaComposedAreaOfInterest source;
    source.addAreaOfInterest(new ZdaSingleAreaOfInterest(true, false, "s", query(1)));
    ZdaComposedAreaOfInterest target;
    target.addAreaOfInterest(new ZdaSingleAreaOfInterest);
    target.addAreaOfInterest(new ZdaSingleAreaOfInterest);
    target = source;
    ASSERT_EQ(target.numAreaOfInterests(true), 3);
    EXPECT_TRUE(target.getAreaOfInterest(0, true)->isDeleted());
    EXPECT_TRUE(target.getAreaOfInterest(1, true)->isDeleted());
    const ZdaSingleAreaOfInterest* clone = target.getAreaOfInterest(0, false);
    EXPECT_EQ(clone, target.getAreaOfInterest(2, true));
    EXPECT_NE(clone, source.getAreaOfInterest(0, true));
    EXPECT_NE(clone->getPersistentID(), source.getAreaOfInterest(0, true)->getPersistentID());
    EXPECT_TRUE(clone->equal(*source.getAreaOfInterest(0, true)));
}

TEST(AreasOfInterest, RawAccessLeavesFlagsAndEntriesAlone)
{
    ZdaComposedAreaOfInterest area;
    auto* part = new ZdaSingleAreaOfInterest;
    area.area_of_interest_push(part);
    EXPECT_FALSE(area.isChanged());
    EXPECT_EQ(area.getAreaOfInterest(0, false), part);
    auto next = area.area_of_interest_erase(area.area_of_interests().begin());
    EXPECT_EQ(next, area.area_of_interests().end());
    EXPECT_EQ(area.numAreaOfInterests(true), 0);
    delete part;
}

TEST(AreasOfInterest, AcceptVisitsNoPart)
{
    ZdaComposedAreaOfInterest area;
    area.addAreaOfInterest(new ZdaSingleAreaOfInterest);
    RecordingVisitor visitor;
    area.accept(&visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_ZdaComposedAreaOfInterest"});
}

} // namespace
