// The portion receiver on its own: what each portion becomes and what it
// answers, with and without a callback.
#include <gtest/gtest.h>

#include <memory>

#include "AccessTestSupport.h"
#include "ReceivedObjects.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZinternalAccessImplGeodataPortion.h"
#include "ZqStopWatch.h"

using accesstest::featureIds;
using accesstest::RecordingProgress;

namespace {

// Builds a raw set of one feature. The set takes the feature and the receiver takes the set, so a
// test passes the pointer straight on and never deletes it.
ZdiGeodataSet* portion(std::int64_t id)
{
    auto* set = new ZdiGeodataSet();
    auto* feature = new ZdiFeature();
    feature->setPersistentID(id);
    set->addComposite(feature);
    return set;
}

TEST(PortionReceiver, WithACallbackEveryPortionIsATransactionOfItsOwn)
{
    // One scripted answer per portion. The second one, true, comes back as 1; the third is false,
    // yet the damaged portion still answers 2.
    RecordingProgress progress({false, true, false});
    ZqStopWatch watch;
    // The first portion fills this very transaction, so the archive name set here is what the
    // later transactions must repeat.
    auto* first = new ZdiSingleTransaction();
    first->setArchiveName("Firma~Avd~A|ARCHIVE|uuid-a|127.0.0.1|1");
    ZdiSingleTransaction* slot = first;
    {
        // The receiver lives in a block of its own: the transactions are examined after it has
        // gone, which shows that those handed to the callback no longer belong to it.
        ZinternalAccessImplGeodataPortion receiver(&slot, &progress, &watch);
        EXPECT_EQ(receiver.receivePortion(portion(1), new ZdiConflictSet(), false), 0);
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(receiver.receivePortion(portion(2), nullptr, false), 1);
        // A damaged portion: 2, whatever the callback says.
        EXPECT_EQ(receiver.receivePortion(nullptr, zsaccess::conflictSetWith("unreadable", 20), true), 2);
        EXPECT_TRUE(receiver.takeFinished().empty());
    }
    ASSERT_EQ(progress.transactions.size(), 3u);
    EXPECT_EQ(progress.transactions[0].get(), first);
    EXPECT_EQ(featureIds(*progress.transactions[0]), "1");
    EXPECT_EQ(featureIds(*progress.transactions[1]), "2");
    EXPECT_EQ(featureIds(*progress.transactions[2]), "none");
    for (const auto& transaction : progress.transactions)
        EXPECT_EQ(transaction->getArchiveName(), "Firma~Avd~A|ARCHIVE|uuid-a|127.0.0.1|1");
    // The stop watch adds its line to a conflict set that came with a portion.
    ASSERT_NE(progress.transactions[0]->getConflictSet(), nullptr);
    // The first portion came with an empty set, so the only conflict is the stop watch's. The
    // second came with no set, and none is made just to hold the line.
    ASSERT_EQ(progress.transactions[0]->getConflictSet()->numConflicts(), 1);
    const ZdiConflict* line = progress.transactions[0]->getConflictSet()->getConflict(0);
    EXPECT_EQ(line->getLevel(), 0);
    EXPECT_EQ(line->getECode(), 2);
    EXPECT_NE(line->getDescription().find("(Client) globalGeodataSetQuery: Portion returned"), std::string::npos);
    EXPECT_EQ(progress.transactions[1]->getConflictSet(), nullptr);
    ASSERT_NE(progress.transactions[2]->getConflictSet(), nullptr);
    EXPECT_EQ(progress.transactions[2]->getConflictSet()->getConflict(0)->getLevel(), 20);
}

TEST(PortionReceiver, WithoutACallbackEveryPortionIsKeptInOrder)
{
    auto* first = new ZdiSingleTransaction();
    first->setArchiveName("A");
    ZdiSingleTransaction* slot = first;
    // No callback and no stop watch: the receiver has to keep the transactions itself until
    // takeFinished.
    ZinternalAccessImplGeodataPortion receiver(&slot, nullptr, nullptr);
    for (std::int64_t id : {1, 2, 3})
        EXPECT_EQ(receiver.receivePortion(portion(id), nullptr, false), 0);
    // Damaged: still 0 without a callback, and kept with its conflicts.
    EXPECT_EQ(receiver.receivePortion(nullptr, zsaccess::conflictSetWith("unreadable", 20), true), 0);
    EXPECT_EQ(slot, nullptr);
    // takeFinished gives up ownership, so the raw pointers are wrapped before the first assertion
    // that could leave the test.
    std::vector<zsaccess::TransactionPtr> kept;
    for (ZdiSingleTransaction* transaction : receiver.takeFinished())
        kept.emplace_back(transaction);
    // Three readable portions and the damaged one. The damaged one counts, so that the list stays
    // in step with what arrived.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].get(), first);
    EXPECT_EQ(featureIds(*kept[0]), "1");
    EXPECT_EQ(featureIds(*kept[1]), "2");
    EXPECT_EQ(featureIds(*kept[2]), "3");
    EXPECT_EQ(featureIds(*kept[3]), "none");
    for (const auto& transaction : kept)
        EXPECT_EQ(transaction->getArchiveName(), "A");
    // Taking empties the receiver. A second call that returned the same pointers would have them
    // freed twice.
    EXPECT_TRUE(receiver.takeFinished().empty());
}

TEST(PortionReceiver, TransactionsNotTakenAreFreedWithTheReceiver)
{
    // With an empty slot the receiver has to make even the first transaction itself, and it does
    // not put it in the slot.
    ZdiSingleTransaction* slot = nullptr;
    {
        ZinternalAccessImplGeodataPortion receiver(&slot, nullptr, nullptr);
        receiver.receivePortion(portion(5), nullptr, false);
        receiver.receivePortion(portion(6), zsaccess::conflictSetWith("note", 1), false);
    }
    // The sanitizers see whether the portions' sets went with them.
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
