// Identity, UUID text form and the root's comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <thread>

#include "ZdiPersistentObject.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"

namespace {

// Fills the UUID from the front and leaves the remaining bytes zero. The list must not have more
// values than the UUID has bytes, as the index is not checked.
ZdiUuid uuidOf(std::initializer_list<int> bytes)
{
    ZdiUuid uuid{};
    std::size_t i = 0;
    for (int b : bytes)
        uuid[i++] = static_cast<unsigned char>(b);
    return uuid;
}

// All the bytes differ, so a swapped or skipped byte shows in the text form and in comparisons.
const ZdiUuid sample = uuidOf({0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba,
                               0x98, 0x76, 0x54, 0x32, 0x10});

// The exact difference of 1 holds because nothing else creates an object between the two
// constructions.
TEST(GeodataIdentity, NewObjectsCountDownwards)
{
    ZdiCodeType first;
    ZdiCodeType second;
    EXPECT_LT(first.getPersistentID(), 0);
    EXPECT_EQ(second.getPersistentID(), first.getPersistentID() - 1);
    EXPECT_TRUE(has_empty_uuid(first));
}

// The copy constructor gives a new negative identifier and an empty UUID, assignment keeps the
// target's own identity, and only copy_persistentid_and_uuid carries both over. The ordinary
// fields follow in the first two cases.
TEST(GeodataIdentity, CopiesGetAFreshIdentityAndAssignmentKeepsIt)
{
    ZdiCodeType source("a", "b", "c");
    source.setPersistentID(7);
    source.setUUID(sample);

    ZdiCodeType copy(source);
    EXPECT_LT(copy.getPersistentID(), 0);
    EXPECT_TRUE(has_empty_uuid(copy));
    EXPECT_EQ(copy.getValue(), "c");

    ZdiCodeType target;
    const std::int64_t id = target.getPersistentID();
    target = source;
    EXPECT_EQ(target.getPersistentID(), id);
    EXPECT_TRUE(has_empty_uuid(target));
    EXPECT_EQ(target.getName(), "a");

    copy_persistentid_and_uuid(source, target);
    EXPECT_EQ(target.getPersistentID(), 7);
    EXPECT_EQ(target.getUUID(), sample);

    // Sets the identifier to 0, which differs from both the negative ones of new objects and the 7
    // set here.
    target.IDUndefined();
    EXPECT_EQ(target.getPersistentID(), 0);
    EXPECT_TRUE(has_empty_uuid(target));
}

// Each thread writes to its own list, so only the identifier source is shared. The set drops
// duplicates, so fewer than 8000 entries would mean that two objects got the same identifier.
TEST(GeodataIdentity, DistinctAcrossThreads)
{
    std::vector<std::int64_t> ids[4];
    std::vector<std::thread> threads;
    for (auto& list : ids)
        threads.emplace_back([&list] {
            // Each object is a temporary that is gone before the next one is made, so the test
            // also shows that identifiers are not reused after destruction.
            for (int i = 0; i < 2000; ++i)
                list.push_back(ZdiEnumAttributeType().getPersistentID());
        });
    for (auto& t : threads)
        t.join();
    std::set<std::int64_t> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 8000u);
    // The set is sorted, so if its last and largest entry is negative, all of them are.
    EXPECT_LT(*all.rbegin(), 0);
}

// A copy has the same fields but another identity, so it is unequal until the identity is copied
// too. Changing only the UUID makes it unequal again.
TEST(GeodataIdentity, IdentityIsPartOfEquality)
{
    ZdiEnumAttributeType a("farge", "FARGE", "", false, 0, 1);
    ZdiEnumAttributeType b(a);
    EXPECT_FALSE(a.equal(b));
    copy_persistentid_and_uuid(a, b);
    EXPECT_TRUE(a.equal(b));
    b.setUUID(sample);
    EXPECT_FALSE(a.equal(b));
}

TEST(GeodataRoot, CompatibilityIsTheClassCodeOnly)
{
    ZdiFeatureType feature;
    ZdiRoleType role;
    ZdiFeatureType other("x", "y", true, 3);
    EXPECT_FALSE(feature.isCompatible(role));
    EXPECT_TRUE(feature.isCompatible(other));
    // The root level compares the class code and nothing more.
    EXPECT_TRUE(static_cast<const ZdiBase&>(feature).equal(static_cast<const ZdiBase&>(other)));
    EXPECT_FALSE(static_cast<const ZdiBase&>(feature).equal(static_cast<const ZdiBase&>(role)));
    // A subclass is not compatible with its base class.
    ZdiStringAttributeType text;
    ZdiCodeListAttributeType codes;
    EXPECT_FALSE(text.isCompatible(codes));
    // The cast gives both sides the same static type, so the refusal must come from the class of
    // the actual object.
    EXPECT_FALSE(text.equal(static_cast<const ZdiStringAttributeType&>(codes)));
}

TEST(GeodataUuid, TextForm)
{
    EXPECT_EQ(zdiUuidToString(ZdiUuid{}), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(zdiUuidToString(sample), "01234567-89ab-cdef-fedc-ba9876543210");
    ZdiCodeType object;
    object.setUUID(sample);
    EXPECT_EQ(object.getUUIDAsString(), "01234567-89ab-cdef-fedc-ba9876543210");
}

TEST(GeodataUuid, ParsingAcceptsTheUsualForms)
{
    const char* good[] = {
        "01234567-89ab-cdef-fedc-ba9876543210",   "01234567-89AB-CDEF-FEDC-BA9876543210",
        "{01234567-89ab-cdef-fedc-ba9876543210}", "0123456789abcdeffedcba9876543210",
        "{0123456789ABCDEFFEDCBA9876543210}",
    };
    for (const char* text : good) {
        ZdiCodeType object;
        object.setUUID(std::string(text));
        EXPECT_EQ(object.getUUID(), sample) << text;
    }
}

TEST(GeodataUuid, MalformedTextThrowsAndChangesNothing)
{
    const char* bad[] = {
        "",
        "{}",
        "01234567-89abcdeffedcba9876543210",     // a hyphen after the 4th byte only
        "0123456789ab-cdef-fedc-ba9876543210",   // no hyphen after the 4th byte
        "01234567-89ab-cdef-fedc-ba987654321",   // 35 characters
        "01234567-89ab-cdef-fedc-ba98765432100", // 37 characters
        "01234567-89ab-cdef-fedc-ba987654321g",  // not a hexadecimal digit
        "{01234567-89ab-cdef-fedc-ba9876543210", // no closing brace
        "01234567-89ab-cdef-fedc-ba9876543210}", // no opening brace
        "{01234567-89ab-cdef-fedc-ba9876543210}x",
        " 01234567-89ab-cdef-fedc-ba9876543210",
        "01234567-89ab-cdef-fedc-ba98-76543210",
    };
    for (const char* text : bad) {
        ZdiCodeType object;
        // Starts from a known UUID, so a parser that wrote some bytes before it found the error
        // would be caught by the last check.
        object.setUUID(sample);
        try {
            object.setUUID(std::string(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "invalid uuid string") << text;
        }
        EXPECT_EQ(object.getUUID(), sample) << text;
    }
}

} // namespace
