// Server-list entries and server lists.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ZdcNameObject.h"

namespace {

// The zero port comes from the member initializer in the class; the texts are empty by
// std::string's own default.
TEST(NameObjects, DefaultIsEmpty)
{
    const ZdcNameObject entry;
    EXPECT_EQ(entry.getServerName(), "");
    EXPECT_EQ(entry.getIPaddress(), "");
    EXPECT_EQ(entry.getPort(), 0);
    EXPECT_EQ(entry.getDescription(), "");
}

// Each row differs from base in one field only: letter case, the last digit of the address, the
// port, and a trailing space. A comparison that folds case or trims text would fail here.
TEST(NameObjects, EveryFieldCountsExactly)
{
    const ZdcNameObject base("Gavlo", "10.1.2.3", 5000, "prod");
    const ZdcNameObject differing[] = {
        {"gavlo", "10.1.2.3", 5000, "prod"},
        {"Gavlo", "10.1.2.4", 5000, "prod"},
        {"Gavlo", "10.1.2.3", 5001, "prod"},
        {"Gavlo", "10.1.2.3", 5000, "prod "},
    };
    for (const ZdcNameObject& other : differing) {
        EXPECT_FALSE(base.equal(other));
        EXPECT_FALSE(other.equal(base));
        // Through the root only the class counts.
        EXPECT_TRUE(static_cast<const ZdiNameBase&>(base).equal(other));
    }
    EXPECT_TRUE(base.equal(ZdcNameObject(base)));
}

// Neither the constructor nor the setters reject or adjust a value, so a negative port comes back
// unchanged.
TEST(NameObjects, NothingIsValidated)
{
    ZdcNameObject entry("", "not an address", 0, "");
    entry.setPort(-5);
    EXPECT_EQ(entry.getIPaddress(), "not an address");
    EXPECT_EQ(entry.getPort(), -5);
}

// Entries must pair off one to one. In {a, a} against {a, b} the first a uses up the only partner,
// so the second has none; a mere "each is contained" test would pass it. The swapped call checks
// the other direction.
TEST(NameObjectSets, MatchEntriesOrderFreeAndSymmetric)
{
    auto make = [](std::initializer_list<const char*> names) {
        auto set = std::make_unique<ZdcNameObjectSet>();
        for (const char* n : names)
            set->addNameObject(new ZdcNameObject(n, "h", 1, ""));
        return set;
    };
    EXPECT_TRUE(make({"a", "b"})->equal(*make({"b", "a"})));
    EXPECT_FALSE(make({"a", "a"})->equal(*make({"a", "b"})));
    EXPECT_FALSE(make({"a", "b"})->equal(*make({"a", "a"})));
    EXPECT_FALSE(make({"a"})->equal(*make({})));
}

TEST(NameObjectSets, CopyHoldsClones)
{
    auto source = std::make_unique<ZdcNameObjectSet>();
    source->addNameObject(new ZdcNameObject("a", "h", 1, "x"));
    const ZdcNameObjectSet copy(*source);
    EXPECT_NE(copy.getNameObject(0), source->getNameObject(0));
    EXPECT_TRUE(copy.equal(*source));
    // With the source gone, the read below works only if the copy owns its own entry.
    source.reset();
    EXPECT_EQ(copy.getNameObject(0)->getDescription(), "x");
}

TEST(NameObjectSets, OwnedListOperations)
{
    ZdcNameObjectSet set;
    auto* a = new ZdcNameObject("a", "", 0, "");
    // Null is refused with -1 and adds nothing.
    EXPECT_EQ(set.addNameObject(nullptr), -1);
    EXPECT_EQ(set.addNameObject(a), 0);
    // The entry is already in the list, so setting it is refused with -1 and it stays in place.
    EXPECT_EQ(set.setNameObject(0, a), -1);
    EXPECT_EQ(set.getNameObject(0)->getServerName(), "a");
    // Index 0xFFFFFFFF appends, so the list is now a, b; the next call replaces a with c.
    EXPECT_EQ(set.setNameObject(0xFFFFFFFF, new ZdcNameObject("b", "", 0, "")), 0);
    EXPECT_EQ(set.setNameObject(0, new ZdcNameObject("c", "", 0, "")), 0);
    EXPECT_EQ(set.getNameObject(0)->getServerName(), "c");
    EXPECT_EQ(set.getNameObject(2), nullptr);
    EXPECT_THROW(set.removeNameObject(2), std::out_of_range);
    // Index 2 is one past the end of c, b. The throwing call does not take ownership, so the test
    // deletes the object itself.
    auto* outside = new ZdcNameObject;
    EXPECT_THROW(set.setNameObject(2, outside), std::out_of_range);
    delete outside;
    // Removal closes the gap, which moves b from index 1 to 0.
    set.removeNameObject(0);
    EXPECT_EQ(set.numNameObjects(), 1);
    EXPECT_EQ(set.getNameObject(0)->getServerName(), "b");
    set.clearNameObjects();
    EXPECT_EQ(set.numNameObjects(), 0);
}

} // namespace
