// Attribute values: comparison levels, composite copies, dates and times, reals, blobs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// The attributes in these tests hold plain pointers to the two types below. As fixture members the
// types outlive the attributes declared in a test body, and GoogleTest builds a new fixture for
// each test, so a changed type does not leak into the next one.
class GeodataValues : public testing::Test {
protected:
    ZdiIntegerAttributeType intType{"n", "N", "", false, 0, 1, nullptr};
    ZdiStringAttributeType textType{"t", "T", "", false, 0, 1, nullptr};
};

TEST_F(GeodataValues, OnlyTheConcreteLevelComparesTheValue)
{
    // Name and type agree and only the value differs, so each check below shows whether its level
    // looks at the value.
    ZdiIntegerAttribute one("antall", &intType, 1);
    ZdiIntegerAttribute two("antall", &intType, 2);
    // The casts pick the overload by static type: seen as ZdiAttribute or ZdiNumberAttribute, 1
    // and 2 still count as equal.
    EXPECT_TRUE(static_cast<const ZdiAttribute&>(one).equal(static_cast<const ZdiAttribute&>(two)));
    EXPECT_TRUE(static_cast<const ZdiNumberAttribute&>(one).equal(
        static_cast<const ZdiNumberAttribute&>(two)));
    EXPECT_FALSE(one.equal(two));
    // Called through the base class, equalConcrete still reaches the full comparison and sees the
    // differing value.
    EXPECT_FALSE(static_cast<const ZdiBase&>(one).equalConcrete(two));
    two.setValue(1);
    EXPECT_TRUE(one.equal(two));
    // The values are both 1 by now, so the name alone decides, and case counts.
    two.setName("ANTALL");
    EXPECT_FALSE(one.equal(two));
}

TEST_F(GeodataValues, AttributeTypesCompareWithTheirIdentity)
{
    // A copied type does not count as the same type. The two attributes differ until the identity
    // is copied over as well, although nothing else about the types has changed.
    ZdiIntegerAttributeType twin(intType);
    ZdiIntegerAttribute a("n", &intType, 1);
    ZdiIntegerAttribute b("n", &twin, 1);
    EXPECT_FALSE(a.equal(b));
    copy_persistentid_and_uuid(intType, twin);
    EXPECT_TRUE(a.equal(b));

    // A missing type: two missing are equal, one missing is not.
    ZdiIntegerAttribute untyped1("n", nullptr, 1);
    ZdiIntegerAttribute untyped2("n", nullptr, 1);
    EXPECT_TRUE(untyped1.equal(untyped2));
    EXPECT_FALSE(untyped1.equal(a));
    EXPECT_FALSE(a.equal(untyped1));
}

TEST_F(GeodataValues, ListsMatchInAnyOrderButUseEntriesUp)
{
    // Builds a list of integer attributes that differ by name only. The temporaries in the checks
    // live to the end of their full expression, long enough for the comparison.
    auto list = [this](std::initializer_list<const char*> names) {
        auto* l = new ZdiListAttribute("l", nullptr);
        for (const char* name : names)
            l->addAttribute(new ZdiIntegerAttribute(name, &intType, 1));
        return std::unique_ptr<ZdiListAttribute>(l);
    };
    EXPECT_TRUE(list({"a", "b"})->equal(*list({"b", "a"})));
    // The first "a" uses up the only "a" on the other side, so the second finds no partner. The
    // next line swaps the sides, so that a match tested in one direction only would show.
    EXPECT_FALSE(list({"a", "a"})->equal(*list({"a", "b"})));
    EXPECT_FALSE(list({"a", "b"})->equal(*list({"a", "a"})));
    EXPECT_FALSE(list({"a"})->equal(*list({"a", "a"})));

    // Elements are compared at the single-attribute level: values do not count.
    auto x = list({"a"});
    auto y = list({"a"});
    static_cast<ZdiIntegerAttribute*>(y->getAttribute(0))->setValue(99);
    EXPECT_TRUE(x->equal(*y));
}

TEST_F(GeodataValues, ListOperations)
{
    ZdiListAttribute list("l", nullptr);
    auto* first = new ZdiIntegerAttribute("a", &intType, 1);
    // Adding returns the index of the new entry, here 0. A null entry is refused with -1 and takes
    // no slot.
    EXPECT_EQ(list.addAttribute(first), 0);
    EXPECT_EQ(list.addAttribute(nullptr), -1);
    // Putting an entry into the slot that already holds it is refused and leaves it in place.
    // Replacing it as usual could destroy the very object being stored.
    EXPECT_EQ(list.setAttribute(0, first), -1);
    EXPECT_EQ(list.getAttribute(0), first);
    // With one entry, index 1 is past the end: the setter throws, while the getter answers with
    // null.
    EXPECT_THROW(list.setAttribute(1, first), std::out_of_range);
    EXPECT_EQ(list.getAttribute(1), nullptr);

    auto* second = new ZdiStringAttribute("b", &textType, "x");
    list.attribute_push(second);
    // Clearing lets go of the entries without destroying them, which is why the test reads and
    // deletes both by hand afterwards.
    list.attributes_clear();
    EXPECT_EQ(list.numAttributes(), 0);
    // Still alive and the caller's.
    EXPECT_EQ(first->getValue(), 1);
    delete first;
    delete second;
}

TEST_F(GeodataValues, CopiesOfStructsAreDeep)
{
    auto source = std::make_unique<ZdiStructAttribute>("adresse", nullptr);
    source->addAttribute(new ZdiStringAttribute("gate", &textType, "Storgata"));
    // A list inside the struct makes the copy go two levels down; a copy of the outer level alone
    // would share this list.
    auto* heights = new ZdiListAttribute("hoyder", nullptr);
    heights->addAttribute(new ZdiIntegerAttribute("h", &intType, 3));
    source->addAttribute(heights);

    std::unique_ptr<ZdiStructAttribute> copy(source->clone());
    ASSERT_EQ(copy->numAttributes(), 2);
    auto* copiedList = dynamic_cast<ZdiListAttribute*>(copy->getAttribute(1));
    ASSERT_NE(copiedList, nullptr);
    EXPECT_NE(copiedList, heights);
    EXPECT_NE(copiedList->getAttribute(0), heights->getAttribute(0));
    // The attribute type is the exception to the deep copy: the new element points to the same
    // type object.
    EXPECT_EQ(copiedList->getAttribute(0)->getAttributeType(), &intType);
    EXPECT_TRUE(copy->equal(*source));

    // Destroying the copy first proves the separation: the source's nested element must still be
    // readable.
    copy.reset();
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(heights->getAttribute(0))->getValue(), 3);

    // Assigning drops what the target held.
    ZdiStructAttribute target("t", nullptr);
    target.addAttribute(new ZdiBoolAttribute("f", nullptr, true));
    // The old entry is replaced, not added to: 2 entries, not 3. The name comes along too.
    target = *source;
    EXPECT_EQ(target.numAttributes(), 2);
    EXPECT_EQ(target.getName(), "adresse");
}

TEST_F(GeodataValues, EnumerationsCompareByNameAndType)
{
    ZdiEnumAttribute red("rod", &textType);
    ZdiEnumAttribute copy(red);
    EXPECT_TRUE(copy.equal(red));
    EXPECT_EQ(copy.getAttributeType(), &textType);
    copy.setName("gronn");
    EXPECT_FALSE(copy.equal(red));
}

TEST_F(GeodataValues, StringKinds)
{
    ZdiLocalizedStringAttribute nb("navn", &textType, "Oslo", "nb");
    ZdiLocalizedStringAttribute se("navn", &textType, "Oslo", "se");
    // Only the language differs. The localized level sees it, the plain string level on the next
    // line does not.
    EXPECT_FALSE(nb.equal(se));
    EXPECT_TRUE(static_cast<const ZdiStringAttribute&>(nb).equal(
        static_cast<const ZdiStringAttribute&>(se)));

    ZdiStringAttribute text("navn", &textType, "Oslo");
    ZdiWStringAttribute wide("navn", &textType, "Oslo");
    // Name, type and text are the same, so the class alone makes these unequal. It counts even at
    // the attribute level, where values are ignored.
    EXPECT_FALSE(text.equalConcrete(wide));
    EXPECT_FALSE(
        static_cast<const ZdiAttribute&>(text).equal(static_cast<const ZdiAttribute&>(wide)));

    ZdiCodeListAttribute code("kode", &textType, "A");
    ZdiCodeListAttribute codeCopy(code);
    EXPECT_TRUE(code.equal(codeCopy));
    codeCopy.setValue("a");
    EXPECT_FALSE(code.equal(codeCopy));
}

TEST(GeodataReals, CloseMeansIdentical)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Row {
        double a, b;
        bool equal;
    };

    // No tolerance is allowed: the next representable double is already different, and 0.1 + 0.2
    // gives 0.30000000000000004, not 0.3. The two zeros are equal and NaN equals nothing, as with
    // the == operator.
    const Row rows[] = {
        {1.0, 1.0, true},
        {0.0, -0.0, true},
        {1.0, std::nextafter(1.0, 2.0), false},
        {1e300, std::nextafter(1e300, 2e300), false},
        {0.1 + 0.2, 0.3, false},
        {0.0, 1e-300, false},
        {nan, nan, false},
        {nan, 1.0, false},
        {inf, inf, true},
        {inf, -inf, false},
        {-2.5, -2.5, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(zdiRealEqual(row.a, row.b), row.equal) << row.a << " " << row.b;
        ZdiRealAttribute a("r", nullptr, row.a);
        ZdiRealAttribute b("r", nullptr, row.b);
        EXPECT_EQ(a.equal(b), row.equal) << row.a << " " << row.b;
    }
    ZdiRealAttribute self("r", nullptr, nan);
    // An object equals itself even when it holds NaN, so identity has to be settled before the
    // values are compared.
    EXPECT_TRUE(self.equal(self));
}

TEST(GeodataDates, FieldsAndSetters)
{
    ZdiDateAttribute date;
    EXPECT_EQ(date.getValue(), 0);
    // The date is packed as year * 10000 + month * 100 + day: 20240000 + 200 + 29 = 20240229. Each
    // single setter below replaces its own digits and keeps the rest.
    date.setDate(2024, 2, 29);
    EXPECT_EQ(date.getValue(), 20240229);
    date.setMonth(11);
    EXPECT_EQ(date.getValue(), 20241129);
    date.setDay(5);
    EXPECT_EQ(date.getValue(), 20241105);
    date.setYear(1999);
    EXPECT_EQ(date.getValue(), 19991105);
    std::int32_t y = 0, m = 0, d = 0;
    date.getDate(y, m, d);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(m, 11);
    EXPECT_EQ(d, 5);
    // Division toward zero fits these results: -10101 / 10000 is -1, and the remainders for month
    // and day are -1 too.
    date.setValue(-10101);
    EXPECT_EQ(date.getYear(), -1);
    EXPECT_EQ(date.getMonth(), -1);
    EXPECT_EQ(date.getDay(), -1);
    // Unchecked arguments wrap instead of overflowing.
    date.setYear(std::numeric_limits<std::int32_t>::max());
    date.setDate(std::numeric_limits<std::int32_t>::min(), 0, 0);
}

TEST(GeodataTimes, FieldsAndSetters)
{
    ZdiTimeAttribute time;
    // Packed like the date, 8 * 10000 + 30 * 100 + 15 = 83015, so an hour below 10 leaves a
    // five-digit number.
    time.setTime(8, 30, 15);
    EXPECT_EQ(time.getValue(), 83015);
    time.setMinute(5);
    EXPECT_EQ(time.getValue(), 80515);
    time.setSecond(0);
    time.setHour(23);
    EXPECT_EQ(time.getValue(), 230500);
    EXPECT_EQ(time.getHour(), 23);
    EXPECT_EQ(time.getMinute(), 5);
    EXPECT_EQ(time.getSecond(), 0);
}

TEST(GeodataDateTimes, UnknownFieldsAndRanges)
{
    ZdiDateTimeAttribute dt;
    // A new value has nines in every field. Nines mean unknown, and the getters report them as -1.
    EXPECT_EQ(dt.getValue(), 99999999999999);
    EXPECT_EQ(dt.getYear(), -1);
    EXPECT_EQ(dt.getSec(), -1);

    dt.setDateTime(2024, 3, 1, 8, 30, 0);
    EXPECT_EQ(dt.getValue(), 20240301083000);
    // The date is the value divided by 1000000 and the time is the remainder, so 083000 comes back
    // as 83000.
    EXPECT_EQ(dt.getDate(), 20240301);
    EXPECT_EQ(dt.getTime(), 83000);

    struct Row {
        // A member pointer lets one table drive all six setters.
        void (ZdiDateTimeAttribute::*set)(std::int32_t);
        std::int32_t argument;
        std::int64_t expected;
    };

    // An argument out of range turns its own field into nines and leaves the others alone: month
    // 13 makes 2024 03 01 into 2024 99 01. Hour 24 is accepted and 25 is not; years run from 1 to
    // 9999 at most.
    const Row rows[] = {
        {&ZdiDateTimeAttribute::setYear, 1999, 19990301083000},
        {&ZdiDateTimeAttribute::setYear, 0, 99990301083000},
        {&ZdiDateTimeAttribute::setYear, 10000, 99990301083000},
        {&ZdiDateTimeAttribute::setMonth, 12, 20241201083000},
        {&ZdiDateTimeAttribute::setMonth, 13, 20249901083000},
        {&ZdiDateTimeAttribute::setMonth, 0, 20249901083000},
        {&ZdiDateTimeAttribute::setDay, 31, 20240331083000},
        {&ZdiDateTimeAttribute::setDay, 32, 20240399083000},
        {&ZdiDateTimeAttribute::setHour, 24, 20240301243000},
        {&ZdiDateTimeAttribute::setHour, 25, 20240301993000},
        {&ZdiDateTimeAttribute::setHour, -1, 20240301993000},
        {&ZdiDateTimeAttribute::setMinute, 59, 20240301085900},
        {&ZdiDateTimeAttribute::setMinute, 60, 20240301089900},
        {&ZdiDateTimeAttribute::setSec, 59, 20240301083059},
        {&ZdiDateTimeAttribute::setSec, 60, 20240301083099},
    };
    for (const Row& row : rows) {
        // Each row starts from a fresh value, so one row's nines do not carry over to the next.
        ZdiDateTimeAttribute value("t", nullptr, 20240301083000);
        (value.*row.set)(row.argument);
        EXPECT_EQ(value.getValue(), row.expected) << row.argument;
    }

    dt.setMonth(13);
    EXPECT_EQ(dt.getMonth(), -1);
    // Setting the date alone discards the 08:30:00 held before: 20240301 * 1000000 + 999999.
    dt.setDate(20240301);
    EXPECT_EQ(dt.getValue(), 20240301999999);
    std::int32_t y, m, d, h, n, s;
    dt.getDateTime(y, m, d, h, n, s);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(s, -1);
    // Unchecked arguments wrap instead of overflowing.
    dt.setDateTime(std::numeric_limits<std::int32_t>::max(), 1, 1, 0, 0, 0);
}

TEST(GeodataEmptiness, DatesDateTimesAndTimes)
{
    struct DateRow {
        std::int32_t value;
        bool empty;
    };

    // Both 1 January 1000 and 1 January 1800 count as empty, as do zero, negatives and all nines.
    // The day after either one is a real date.
    const DateRow dates[] = {{10000101, true},  {18000101, true},  {0, true},
                             {-1, true},        {-10101, true},    {99999999, true},
                             {18000102, false}, {20240229, false}, {10000102, false}};
    for (const DateRow& row : dates) {
        ZdiDateAttribute date("d", nullptr, row.value);
        EXPECT_EQ(zirk::is_empty(&date), row.empty) << row.value;
    }

    struct DateTimeRow {
        std::int64_t value;
        bool empty;
    };

    // The date part decides, whatever the time: 18000101120000 is empty despite its noon, and
    // 120000 has date 0.
    const DateTimeRow dateTimes[] = {{99999999999999, true},  {18000101120000, true},
                                     {10000101000000, true},  {120000, true},
                                     {18000102120000, false}, {20240301083000, false}};
    for (const DateTimeRow& row : dateTimes) {
        ZdiDateTimeAttribute dt("t", nullptr, row.value);
        EXPECT_EQ(zirk::is_empty(&dt), row.empty) << row.value;
    }
    ZdiDateTimeAttribute fresh;
    EXPECT_TRUE(zirk::is_empty(&fresh));

    // Zero is midnight here and so a real time, unlike a zero date.
    const DateRow times[] = {{999999, true}, {-10101, true}, {0, false}, {235959, false}};
    for (const DateRow& row : times) {
        ZdiTimeAttribute time("t", nullptr, row.value);
        EXPECT_EQ(zirk::is_empty(&time), row.empty) << row.value;
    }
}

TEST(GeodataBlobs, CompareBytesAndOwnTheirBuffer)
{
    const unsigned char bytes[] = {1, 2, 3, 4};
    ZdiBlobAttribute a("b", nullptr, bytes, 4);
    ZdiBlobAttribute b("b", nullptr, bytes, 4);
    EXPECT_TRUE(a.equal(b)); // equal bytes in separate buffers
    EXPECT_TRUE(a.equal(a));
    const unsigned char other[] = {1, 2, 3, 5};
    b.setBlob(other, 4);
    EXPECT_FALSE(a.equal(b));
    // The three bytes match the start of the other blob, so only the size tells them apart.
    b.setBlob(bytes, 3);
    EXPECT_FALSE(a.equal(b));

    ZdiBlobAttribute empty1, empty2;
    EXPECT_TRUE(empty1.equal(empty2));
    // Starting from a non-null pointer and size -1 shows that getBlob writes both outputs for an
    // empty blob.
    const void* data = &bytes;
    std::int32_t size = -1;
    empty1.getBlob(data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    // A copy has a buffer of its own.
    ZdiBlobAttribute copy(a);
    const void* mine = nullptr;
    const void* theirs = nullptr;
    a.getBlob(mine, size);
    copy.getBlob(theirs, size);
    EXPECT_NE(mine, theirs);
    EXPECT_TRUE(copy.equal(a));

    // Its own buffer as the source: copied before the old buffer goes.
    a.getBlob(mine, size);
    // The source points into the blob's own buffer. The pointer may be stale after the call, so it
    // is fetched again before it is read.
    a.setBlob(mine, 2);
    a.getBlob(mine, size);
    ASSERT_EQ(size, 2);
    EXPECT_EQ(static_cast<const unsigned char*>(mine)[1], 2);

    // Size 0 gives an empty buffer of its own.
    a.setBlob(nullptr, 0);
    a.getBlob(mine, size);
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(size, 0);
    // This blob has a null buffer and the other an empty one; with size 0 on both sides they are
    // equal. The name is set because it takes part in the comparison.
    ZdiBlobAttribute unfilled;
    unfilled.setName("b");
    EXPECT_TRUE(a.equal(unfilled));

    // A negative size, or a null source with a positive size, throws and leaves the blob as it
    // was, still at size 0.
    EXPECT_THROW(a.setBlob(bytes, -1), std::invalid_argument);
    EXPECT_THROW(a.setBlob(nullptr, 4), std::invalid_argument);
    a.getBlob(mine, size);
    EXPECT_EQ(size, 0);
}

} // namespace
