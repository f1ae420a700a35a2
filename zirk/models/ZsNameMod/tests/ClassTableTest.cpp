// The table-driven suite: every concrete class of the name model through a factory by
// class code, against the golden table of class codes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "RecordingVisitor.h"
#include "ZdcNameObject.h"

namespace {

// Expected values are spelled out here instead of being read from the classes, so an accidental
// change of a code or type name fails the suite.
struct GoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// Same order as samples(): the two tables are compared index by index.
const GoldenClass golden[] = {
    {"ZdiNameBase", 0x396DC67C01CE, "NameBase"},
    {"ZdcNameObject", 0x38EDAFC8026C, "NameObject"},
    {"ZdcNameObjectSet", 0x38EDAFF80384, "NameObjectSet"},
};

using Ptr = std::unique_ptr<ZdiNameBase>;

// One row per concrete class. The name must be the exact C++ class name, since the visitor test
// builds "visit_" plus name from it.
struct Sample {
    std::string name;
    std::function<Ptr()> make;
    // Changes the object so that it no longer equals a clone made before; null where
    // the class holds nothing to change.
    std::function<void(ZdiNameBase&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing parameter
// instead of the raw bytes of the struct.
void PrintTo(const Sample& s, std::ostream* out)
{
    *out << s.name;
}

// The reference cast throws std::bad_cast if a change function is given an object of another
// class.
template <class T>
T& as(ZdiNameBase& b)
{
    return dynamic_cast<T&>(b);
}

const std::vector<Sample>& samples()
{
    // A function-local static is built on first use, so the suite registration below can read it
    // during static initialization.
    static const std::vector<Sample> table = {
        {"ZdiNameBase", [] { return Ptr(new ZdiNameBase); }, nullptr},
        {"ZdcNameObject", [] { return Ptr(new ZdcNameObject("gavlo1", "10.0.0.1", 4711, "prod")); },
         [](ZdiNameBase& b) { as<ZdcNameObject>(b).setPort(4712); }},
        {"ZdcNameObjectSet",
         [] {
             // The set owns both entries. Two are added so that removing index 0 still leaves a
             // non-empty list to compare.
             auto* set = new ZdcNameObjectSet;
             set->addNameObject(new ZdcNameObject("a", "127.0.0.1", 1, ""));
             set->addNameObject(new ZdcNameObject("b", "127.0.0.2", 2, ""));
             return Ptr(set);
         },
         [](ZdiNameBase& b) { as<ZdcNameObjectSet>(b).removeNameObject(0); }},
    };
    return table;
}

TEST(NameClassCodes, EveryClassHasItsGoldenCodeAndName)
{
    std::set<std::int64_t> codes;
    // ASSERT stops the test here, because the loop indexes samples() by the length of golden.
    ASSERT_EQ(samples().size(), std::size(golden));
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        const GoldenClass& c = golden[i];
        // insert reports false for a code already seen, which catches two classes sharing one.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        // Codes must fit in 48 bits, that is, at most twelve hex digits.
        EXPECT_LT(c.code, std::int64_t{1} << 48);
        EXPECT_EQ(samples()[i].name, c.name);
        Ptr object = samples()[i].make();
        EXPECT_EQ(object->type_code(), c.code) << c.name;
        EXPECT_EQ(object->type_str(), c.typeStr) << c.name;
    }
}

class NameEveryClass : public testing::TestWithParam<Sample> {};

TEST_P(NameEveryClass, CloneEqualsAndOutlivesItsSource)
{
    Ptr source = GetParam().make();
    Ptr copy(source->clone());
    // The witness keeps the original state, so the copy can still be checked once the source has
    // been changed and destroyed.
    Ptr witness(source->clone());
    EXPECT_EQ(copy->type_code(), source->type_code());
    EXPECT_TRUE(copy->equalConcrete(*source));
    EXPECT_TRUE(source->equalConcrete(*copy));
    if (GetParam().change) {
        GetParam().change(*source);
        EXPECT_FALSE(source->equalConcrete(*copy)) << "the change does not show";
        // For ZdcNameObject the ports are now 4712 and 4711, yet the root's equal still holds.
        EXPECT_TRUE(source->equal(*copy)) << "the root compares classes only";
    }
    source.reset();
    EXPECT_TRUE(copy->equalConcrete(*witness));
}

TEST_P(NameEveryClass, AcceptCallsOnlyItsOwnVisit)
{
    Ptr object = GetParam().make();
    RecordingVisitor visitor;
    object->accept(&visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"visit_" + GetParam().name});
}

// Each class takes a turn as the parameter, so every pair is tried in both directions.
TEST_P(NameEveryClass, ObjectsOfOtherClassesAreNeverEqual)
{
    Ptr mine = GetParam().make();
    for (const Sample& other : samples()) {
        if (other.name == GetParam().name)
            continue;
        Ptr theirs = other.make();
        EXPECT_FALSE(mine->isCompatible(*theirs)) << other.name;
        EXPECT_FALSE(mine->equal(*theirs)) << other.name;
        EXPECT_FALSE(mine->equalConcrete(*theirs)) << other.name;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique;
// class names satisfy both.
INSTANTIATE_TEST_SUITE_P(ZsNameMod, NameEveryClass, testing::ValuesIn(samples()),
                         [](const auto& info) { return info.param.name; });

} // namespace
