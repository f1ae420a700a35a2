// Single and complex transactions: what they own, what they share, and comparison.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZdiServerAction.h"
#include "ZdiTransaction.h"

namespace {

// Makes a set with one conflict carrying the text, so two sets compare unequal when their texts
// differ. The caller owns it until a transaction or result takes it over.
ZdiConflictSet* conflicts(const char* text)
{
    auto* set = new ZdiConflictSet;
    set->addConflict(new ZdiConflict(text, 1));
    return set;
}

TEST(SingleTransaction, SettersDeleteOnlyWhatTheyReplace)
{
    auto* result = new ZdiErrorResult(conflicts("a"), "Error 1");
    ZdiSingleTransaction transaction("Asker", result, nullptr, nullptr);
    // Setting the held object again must not delete it; the reads below would otherwise touch
    // freed memory.
    transaction.setResult(result);
    EXPECT_EQ(transaction.getResult(), result);
    EXPECT_EQ(result->getErrorMsg(), "Error 1");
    transaction.setResult(new ZdiErrorResult(nullptr, "Error 2"));
    transaction.setConflictSet(conflicts("b"));
    // Replaces and deletes set b; only c is left to read at the end.
    transaction.setConflictSet(conflicts("c"));
    transaction.setActionSequence(new ZdiActionSequence);
    // Null deletes the held sequence and leaves the reference empty.
    transaction.setActionSequence(nullptr);
    EXPECT_EQ(transaction.getActionSequence(), nullptr);
    EXPECT_EQ(transaction.getConflictSet()->getConflict(0)->getDescription(), "c");
}

TEST(SingleTransaction, ACloneHoldsClonesOfEverything)
{
    auto* sequence = new ZdiActionSequence;
    sequence->addAction(new ZdiExecuteAction(true, nullptr, "Rollback"));
    auto source = std::make_unique<ZdiSingleTransaction>(
        "Asker", new ZdiErrorResult(conflicts("r"), "Error 3"), conflicts("x"), sequence);
    std::unique_ptr<ZdiSingleTransaction> copy(source->clone());
    EXPECT_EQ(copy->getArchiveName(), "Asker");
    EXPECT_NE(copy->getResult(), source->getResult());
    EXPECT_NE(copy->getConflictSet(), source->getConflictSet());
    EXPECT_NE(copy->getActionSequence(), source->getActionSequence());
    EXPECT_TRUE(copy->equal(*source));
    // With the source and its parts deleted, the reads below succeed only if the copy owns
    // separate objects.
    source.reset();
    ASSERT_EQ(copy->getActionSequence()->numActions(), 1);
    // The cast holds because a clone keeps the concrete class of the action put in above.
    EXPECT_EQ(static_cast<ZdiExecuteAction*>(copy->getActionSequence()->getAction(0))->getCommand(),
              "Rollback");
    EXPECT_EQ(static_cast<ZdiErrorResult*>(copy->getResult())->getErrorMsg(), "Error 3");
}

TEST(SingleTransaction, ComparisonSeesEveryPart)
{
    const ZdiSingleTransaction base("Asker", new ZdiErrorResult(nullptr, "e"), conflicts("x"),
                                    new ZdiActionSequence);
    // One way to make a copy differ from base; the lambdas capture nothing, so they convert to
    // plain function pointers.
    struct Row {
        const char* what;
        void (*change)(ZdiSingleTransaction&);
    };
    const Row rows[] = {
        {"archive name", [](ZdiSingleTransaction& t) { t.setArchiveName("Baerum"); }},
        {"result class", [](ZdiSingleTransaction& t) { t.setResult(new ZdiGeodataResult); }},
        {"result's conflicts",
         [](ZdiSingleTransaction& t) { t.setResult(new ZdiErrorResult(conflicts("other"), "e")); }},
        {"missing result", [](ZdiSingleTransaction& t) { t.setResult(nullptr); }},
        {"conflicts", [](ZdiSingleTransaction& t) { t.setConflictSet(conflicts("y")); }},
        {"missing sequence", [](ZdiSingleTransaction& t) { t.setActionSequence(nullptr); }},
    };
    for (const Row& row : rows) {
        // A new copy for each row, so that one change cannot hide behind an earlier one.
        ZdiSingleTransaction changed(base);
        EXPECT_TRUE(changed.equal(base)) << row.what;
        row.change(changed);
        EXPECT_FALSE(changed.equal(base)) << row.what;
        // Asked both ways, since a null on one side only must be noticed from either side.
        EXPECT_FALSE(base.equal(changed)) << row.what;
    }
    // The result is compared at its ZdiResult level: the error text takes no part.
    ZdiSingleTransaction otherText(base);
    otherText.setResult(new ZdiErrorResult(nullptr, "another text"));
    EXPECT_TRUE(otherText.equal(base));
}

TEST(ComplexTransaction, SingleTransactionsAreSharedNotOwned)
{
    // These are local variables, so a complex transaction that tried to delete them would break
    // the program.
    ZdiSingleTransaction asker("Asker", nullptr, nullptr, nullptr);
    ZdiSingleTransaction baerum("Baerum", nullptr, nullptr, nullptr);
    {
        ZdiComplexTransaction complex;
        EXPECT_EQ(complex.addSingleTransaction(nullptr), -1);
        EXPECT_EQ(complex.setSingleTransaction(zsAppend, &asker), 0);
        complex.addSingleTransaction(&baerum);
        // Two entries are stored, so index 2 is one past the end: setting throws, while getting
        // returns null.
        EXPECT_THROW(complex.setSingleTransaction(2, &asker), std::out_of_range);
        EXPECT_EQ(complex.getSingleTransaction(2), nullptr);
        const ZdiComplexTransaction copy(complex);
        EXPECT_EQ(copy.getSingleTransaction(0), &asker);
        EXPECT_EQ(copy.getSingleTransaction(1), &baerum);

        ZdiComplexTransaction reversed;
        reversed.addSingleTransaction(&baerum);
        reversed.addSingleTransaction(&asker);
        EXPECT_TRUE(reversed.equal(complex));
        reversed.setSingleTransaction(0, &asker);
        // reversed now holds asker twice: both entries have an equal in complex, but baerum has no
        // partner. Asking both ways catches a search that runs in one direction only.
        EXPECT_FALSE(reversed.equal(complex));
        EXPECT_FALSE(complex.equal(reversed));
        complex.removeSingleTransaction(0);
        complex.clearSingleTransactions();
        EXPECT_EQ(complex.numSingleTransactions(), 0);
    }
    // Both transactions are still readable after the complex ones that referred to them have
    // ended.
    EXPECT_EQ(asker.getArchiveName(), "Asker");
    EXPECT_EQ(baerum.getArchiveName(), "Baerum");
}

} // namespace
