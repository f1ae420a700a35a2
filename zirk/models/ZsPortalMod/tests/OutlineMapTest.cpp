// Outline maps, outline-map sets and the archive set.
#include <gtest/gtest.h>

#include <memory>

#include "RecordingVisitor.h"
#include "Watched.h"
#include "ZdaArchiveSet.h"
#include "ZdiGeodataSet.h"
#include "ZdiTypeRegistry.h"
#include "ZdpTask.h"

namespace {

// A geodata set with a registry, both counting their deaths.
ZdiGeodataSet* geodata(int* deaths)
{
    // Each call accounts for two deaths, one for the set and one for the registry, so a count of 2
    // means that both were freed once.
    auto* set = new Watched<ZdiGeodataSet>(deaths);
    set->setTypeRegistry(new Watched<ZdiAttributeTypeRegistry>(deaths, "reg", 1, 0));
    return set;
}

TEST(OutlineMaps, FreedOnceWithTheirGeodataWhateverTheOrder)
{
    for (bool setFirst : {true, false}) {
        int deaths = 0;
        int mapDeaths = 0;
        auto* map = new Watched<ZdpOutlineMap>(&mapDeaths, true, false, "m", geodata(&deaths));
        EXPECT_EQ(map->getRef(), 0);
        auto set = std::make_unique<ZdpOutlineMapSet>();
        set->addOutlineMap(map);
        EXPECT_EQ(map->getRef(), 1);
        auto task = std::make_unique<ZdpSingleTask>();
        task->setOutlineMap(map);
        EXPECT_EQ(map->getRef(), 2);
        // The first holder to go takes the count from 2 to 1, and the map has to survive. Both
        // pointers are then reset without a condition, since resetting an empty unique_ptr does
        // nothing.
        if (setFirst)
            set.reset();
        else
            task.reset();
        EXPECT_EQ(mapDeaths, 0);
        set.reset();
        task.reset();
        EXPECT_EQ(mapDeaths, 1);
        EXPECT_EQ(deaths, 2) << "the geodata set and its registry";
    }
}

TEST(OutlineMaps, CopiesShareTheGeodataSet)
{
    int deaths = 0;
    ZdpOutlineMapSet holder;
    auto* map = new ZdpOutlineMap(true, false, "m", geodata(&deaths));
    holder.addOutlineMap(map);
    {
        ZdpOutlineMapSet copy(holder);
        // The copied set holds a clone of the map with a count of its own, but clone and source
        // point to the same geodata set. Deleting the clone at the end of the block must leave
        // that set alone.
        ZdpOutlineMap* clone = copy.getOutlineMap(0, true);
        EXPECT_NE(clone, map);
        EXPECT_EQ(clone->getRef(), 1);
        EXPECT_EQ(clone->getGeodataset(), map->getGeodataset());
        EXPECT_TRUE(clone->equal(*map));
        EXPECT_TRUE(copy.isChanged());
    }
    EXPECT_EQ(deaths, 0) << "the source still holds the set";
    EXPECT_NE(map->getGeodataset(), nullptr);
}

TEST(OutlineMaps, SetGeodatasetLeavesTheSetBeforeAlive)
{
    int deaths = 0;
    ZdpOutlineMapSet holder;
    ZdiGeodataSet* first = geodata(&deaths);
    auto* map = new ZdpOutlineMap(false, false, "m", first);
    holder.addOutlineMap(map);
    // Even the same pointer marks the map as changed; it was built with the flag false. The set
    // itself must stay alive.
    map->setGeodataset(first);
    EXPECT_TRUE(map->isChanged());
    map->setGeodataset(geodata(&deaths));
    EXPECT_EQ(deaths, 0);
    EXPECT_NE(map->getGeodataset(), first);
    // The set before is the caller's again.
    delete first->getTypeRegistry();
    // The setter did not free the old set, and deleting a set does not take its registry along.
    // The registry goes first because it is reached through the set.
    delete first;
    EXPECT_EQ(deaths, 2);
}

TEST(OutlineMaps, CompareNamesAndSets)
{
    ZdpOutlineMapSet holder;
    auto* a = new ZdpOutlineMap(true, false, "m", new ZdiGeodataSet);
    // Two null sets count as equal, a null and a real one do not. Names are compared with case, so
    // "m" and "M" differ.
    auto* b = new ZdpOutlineMap(true, false, "m", nullptr);
    auto* c = new ZdpOutlineMap(true, false, "m", nullptr);
    holder.addOutlineMap(a);
    holder.addOutlineMap(b);
    holder.addOutlineMap(c);
    EXPECT_FALSE(a->equal(*b)) << "one missing set";
    EXPECT_TRUE(b->equal(*c));
    c->setName("M");
    EXPECT_FALSE(b->equal(*c));
}

TEST(OutlineMapSets, ClearMarksWithoutReleasing)
{
    ZdpOutlineMapSet set;
    auto* a = new ZdpOutlineMap;
    auto* b = new ZdpOutlineMap;
    set.addOutlineMap(a);
    set.addOutlineMap(b);
    b->setDeleted(true);
    // Copied after b is marked and before the clear, so the copy has a unmarked and b marked
    // whatever happens to the source later.
    ZdpOutlineMapSet copy(set);
    // Clearing marks both maps as deleted but keeps the entries and their holds, which is why the
    // total stays 2 and each count stays 1.
    set.clearOutlineMaps();
    EXPECT_EQ(set.numOutlineMaps(false), 0);
    EXPECT_EQ(set.numOutlineMaps(true), 2);
    EXPECT_EQ(a->getRef(), 1);
    EXPECT_EQ(b->getRef(), 1);
    ASSERT_EQ(copy.numOutlineMaps(true), 2);
    EXPECT_TRUE(copy.getOutlineMap(1, true)->isDeleted()) << "marks are copied";
    EXPECT_EQ(copy.getOutlineMap(1, true)->getRef(), 1);
}

TEST(ArchiveSets, EmptyUntilTheFirstAdd)
{
    ZdaArchiveSet set;
    set.clearArchives();
    // While no list exists, removing index 0 does nothing: it neither throws nor marks the set as
    // changed.
    set.removeArchive(0, true);
    EXPECT_FALSE(set.isChanged());
    EXPECT_EQ(set.numArchives(true), 0);
}

TEST(ArchiveSets, IndexAndMarkByTheArchivesOwnFlag)
{
    ZdaArchiveSet set;
    auto* first = new ZdaPrivateArchive;
    auto* second = new ZdaAvailableArchive;
    set.addArchive(first);
    set.addArchive(second);
    first->setDeleted(true);
    EXPECT_EQ(set.getArchive(0, false), second);
    // Indexing without deleted entries skips the archive marked above, so 0 means the second one.
    // Removal marks that archive and keeps it in the list, leaving 0 visible of 2.
    set.removeArchive(0, false);
    EXPECT_TRUE(second->isDeleted());
    EXPECT_EQ(set.numArchives(false), 0);
    EXPECT_EQ(set.numArchives(true), 2);
}

TEST(OutlineMapSets, AcceptVisitsNoMap)
{
    ZdpOutlineMapSet set;
    // The set needs an entry here, since an empty one could not show whether accept descends to
    // the maps.
    set.addOutlineMap(new ZdpOutlineMap);
    RecordingVisitor visitor;
    set.accept(&visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_ZdpOutlineMapSet"});
}

} // namespace
