// Conflicts and conflict sets: the owned list, serious levels, deep copies, comparison
// and the UUID text form.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "QuerySamples.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// The conflict comes from the heap because a set takes ownership of what it is given; a caller
// that keeps it out of a set has to delete it.
ZdiConflict* conflict(const char* text, int level)
{
    return new ZdiConflict(text, level);
}

TEST(ConflictSetList, AnEmptySet)
{
    const ZdiConflictSet set;
    EXPECT_EQ(set.numConflicts(), 0);
    // An index outside the list reads as null here, while setConflict and removeConflict throw
    // std::out_of_range.
    EXPECT_EQ(set.getConflict(0), nullptr);
    EXPECT_FALSE(set.hasSeriousConflicts());
    EXPECT_TRUE(set.equal(ZdiConflictSet()));
}

TEST(ConflictSetList, OnlyLevelsAboveZeroAreSerious)
{
    ZdiConflictSet set;
    set.addConflict(conflict("info", 0));
    set.addConflict(conflict("note", -1));
    EXPECT_FALSE(set.hasSeriousConflicts());
    set.addConflict(conflict("error", 1));
    EXPECT_TRUE(set.hasSeriousConflicts());
    // conflict_push stores the null that addConflict refuses with -1, so the search for serious
    // levels must cope with null entries.
    set.conflict_push(nullptr);
    EXPECT_TRUE(set.hasSeriousConflicts());
    // end() - 1 is the null just pushed. Erasing frees nothing, so erasing an owned conflict here
    // would leak it.
    set.conflict_erase(set.conflicts().end() - 1);
}

TEST(ConflictSetList, SetRemoveAndRawOperations)
{
    ZdiConflictSet set;
    EXPECT_EQ(set.addConflict(nullptr), -1);
    EXPECT_EQ(set.setConflict(zsAppend, conflict("a", 1)), 0);
    // On the stack on purpose: the set holds one conflict, so index 1 is out of range, and the
    // throw must come before ownership passes. A set that kept this object would later delete
    // stack memory.
    ZdiConflict refused("x", 0);
    EXPECT_THROW(set.setConflict(1, &refused), std::out_of_range);
    ZdiConflict* a = set.getConflict(0);
    // Setting the pointer already held returns -1 and must not delete it; the description read
    // next would otherwise come from freed memory.
    EXPECT_EQ(set.setConflict(0, a), -1);
    EXPECT_EQ(set.getConflict(0)->getDescription(), "a");
    set.addConflict(conflict("b", 1));
    set.addConflict(conflict("c", 1));
    EXPECT_THROW(set.removeConflict(3), std::out_of_range);
    // Deletes "b" and moves "c" from index 2 to 1.
    set.removeConflict(1);
    ASSERT_EQ(set.numConflicts(), 2);
    EXPECT_EQ(set.getConflict(1)->getDescription(), "c");

    // The raw family frees nothing: the caller takes the conflicts back.
    std::unique_ptr<ZdiConflict> erased(set.getConflict(0));
    // The pointer was taken first, since the set no longer lists it after this. "c" then moves to
    // index 0, where the next line picks it up.
    set.conflict_erase(set.conflicts().begin());
    std::unique_ptr<ZdiConflict> cleared(set.getConflict(0));
    set.conflicts_clear();
    EXPECT_EQ(set.numConflicts(), 0);
    EXPECT_EQ(cleared->getDescription(), "c");
}

TEST(ConflictSetCopy, CopiesAreDeepAndCopyAllAppends)
{
    ZdiConflictSet source;
    source.addConflict(
        new ZdiConflict("x", 1, 2, 3, new ZdiStringAttribute("navn", sharedStringType(), "v")));
    source.addConflict(conflict("y", 0));

    ZdiConflictSet target;
    target.addConflict(conflict("p", 0));
    target.addConflict(conflict("q", 0));
    // The clones land behind "p" and "q", at indexes 2 and 3, in source order.
    zirk::v1::copy_all_conflicts(source, target);
    ASSERT_EQ(target.numConflicts(), 4);
    EXPECT_EQ(target.getConflict(0)->getDescription(), "p");
    EXPECT_EQ(target.getConflict(2)->getDescription(), "x");
    EXPECT_EQ(target.getConflict(3)->getDescription(), "y");
    EXPECT_NE(target.getConflict(2), source.getConflict(0));
    EXPECT_NE(target.getConflict(2)->getAttribute(), source.getConflict(0)->getAttribute());
    EXPECT_EQ(source.numConflicts(), 2);

    // With one set as source and target, the number to copy has to be fixed before the first
    // append: 2 becomes 4. A loop testing the growing size would not end.
    zirk::v1::copy_all_conflicts(source, source);
    EXPECT_EQ(source.numConflicts(), 4);

    ZdiConflictSet copy(source);
    const auto& same = source;  // assigned to itself through a reference
    // An assignment that emptied its target before reading the source would lose all four
    // conflicts here.
    source = same;
    EXPECT_EQ(source.numConflicts(), 4);
    EXPECT_TRUE(copy.equal(source));
    EXPECT_NE(copy.getConflict(0), source.getConflict(0));
}

TEST(ConflictSetEquality, ConflictsPairOffWhateverTheirOrder)
{
    auto set = [](std::initializer_list<const char*> texts) {
        auto* s = new ZdiConflictSet;
        for (const char* text : texts)
            s->addConflict(conflict(text, 1));
        return std::unique_ptr<ZdiConflictSet>(s);
    };
    EXPECT_TRUE(set({"a", "b"})->equal(*set({"b", "a"})));
    EXPECT_FALSE(set({"a"})->equal(*set({"a", "b"})));
    // Each conflict pairs with one of the other set: symmetric.
    EXPECT_FALSE(set({"a", "a"})->equal(*set({"a", "b"})));
    // "a" uses up one "a" of the other set and "b" finds no partner. A mere test for membership
    // would already call {"a", "a"} and {"a", "b"} equal.
    EXPECT_FALSE(set({"a", "b"})->equal(*set({"a", "a"})));
    // The root level compares classes only.
    const auto z = set({"z"});
    // The static type of the argument picks the overload: through the root reference "a" and "z"
    // are equal, since both objects are conflict sets.
    const ZdiQueryBase& other = *z;
    EXPECT_TRUE(set({"a"})->equal(other));
}

TEST(ConflictEquality, TheUuidTakesNoPart)
{
    ZdiConflict a("text", 1, 2, 3, ZdiConflict::Uuid{1}, nullptr);
    ZdiConflict b("text", 1, 2, 3, ZdiConflict::Uuid{2}, nullptr);
    EXPECT_TRUE(a.equal(b));
    struct Row {
        const char* what;
        void (*change)(ZdiConflict&);
    };
    // Each row changes one member of a copy that equals a beforehand, so an unequal result is due
    // to that member alone.
    const Row rows[] = {
        {"description", [](ZdiConflict& c) { c.setDescription("other"); }},
        {"level", [](ZdiConflict& c) { c.setLevel(0); }},
        {"error code", [](ZdiConflict& c) { c.setECode(9); }},
        {"feature", [](ZdiConflict& c) { c.setFeatureId(9); }},
        {"attribute",
         [](ZdiConflict& c) {
             c.setAttribute(new ZdiStringAttribute("navn", sharedStringType(), "v"));
         }},
    };
    for (const Row& row : rows) {
        ZdiConflict changed(b);
        row.change(changed);
        EXPECT_FALSE(a.equal(changed)) << row.what;
        // Both directions matter for the attribute row, where one side has a null attribute and
        // the other does not.
        EXPECT_FALSE(changed.equal(a)) << row.what;
    }
}

TEST(ConflictUuid, TextFormsAndRefusals)
{
    ZdiConflict c;
    c.setUUID("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    const ZdiConflict::Uuid withBraces = c.getUUID();
    c.setUUID("0f8fad5bd9cb469fa16570867728950e");
    // Braces, hyphens and letter case leave no trace in the stored value; the text form comes back
    // in lower case, hyphenated and without braces.
    EXPECT_EQ(c.getUUID(), withBraces);
    EXPECT_EQ(c.getUUIDAsString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    // In turn: the second hyphen missing, the closing brace missing, too few digits, and no text
    // at all.
    for (const char* bad : {"0f8fad5b-d9cb469f-a165-70867728950e",
                            "{0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b", ""}) {
        EXPECT_THROW(c.setUUID(std::string(bad)), std::runtime_error) << bad;
        // The earlier value survives, so a text has to be parsed in full before the member is
        // written.
        EXPECT_EQ(c.getUUID(), withBraces) << bad;
    }
    EXPECT_EQ(ZdiConflict().getUUIDAsString(), "00000000-0000-0000-0000-000000000000");
}

TEST(ConflictUuid, AMalformedTextLeavesTheAttributeWithTheCaller)
{
    auto attribute = std::make_unique<ZdiStringAttribute>("navn", sharedStringType(), "v");
    // get() leaves the unique_ptr as owner. The constructor must refuse the text without freeing
    // the attribute, or it would be deleted twice.
    EXPECT_THROW(ZdiConflict("x", 1, 2, 3, std::string("nonsense"), attribute.get()),
                 std::runtime_error);
    EXPECT_EQ(attribute->getValue(), "v");
    // Here the text is valid and the conflict takes the attribute over, hence release().
    const ZdiConflict ok("x", 1, 2, 3, std::string("0f8fad5b-d9cb-469f-a165-70867728950e"),
                         attribute.release());
    EXPECT_EQ(ok.getUUIDAsString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(ok.getFeatureId(), 3);
}

} // namespace
