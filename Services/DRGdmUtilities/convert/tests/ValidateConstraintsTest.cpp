// Attribute values against constraint trees, attribute combinations against combination
// files, and the gaps of surface boundaries (GEOS the independent measure).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DRGdmValidateExports.h"
#include "Geos.h"
#include "Number.h"
#include "ValidateModel.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttributeType.h"

using namespace validatetest;

namespace {

// An attribute without name or type. The caller gets a raw pointer and has to hand it on, here to
// a constraint node or a unique_ptr.
ZdiIntegerAttribute* integer(int value)
{
    return new ZdiIntegerAttribute("", nullptr, value);
}

// An integer type "HØYDEKLASSE" (ZOZO name "HKL") with the constraint given.
std::unique_ptr<ZdiIntegerAttributeType> integerType(ZdiConstraintNode* constraint)
{
    auto type = std::make_unique<ZdiIntegerAttributeType>();
    type->setName(L("HØYDEKLASSE"));
    type->setZOZOName("HKL");
    // A null constraint is allowed and gives a type that accepts every value.
    type->setConstraint(constraint);
    return type;
}

// Both ends are included: range(1, 10) accepts 1 and 10 and refuses 0 and 11. A value outside
// fails one comparison and the AND, so it gives two conflicts.
ZdiConstraintNode* range(int low, int high)
{
    return new ZdiAND(new ZdiGreaterThanOrEqual(false, integer(low)), new ZdiLessThanOrEqual(false, integer(high)));
}

// The message names the type by its ZOZO name HKL, not by its long name, and is the same for a
// failing comparison as for the AND or OR above it.
const std::string illegal = L("Feil ved validering, ulovlig verdi på HKL");

// An OR per value, the newest on the left: a long value list read one level per item.
ZdiConstraintNode* chainOf(int values)
{
    // Value 0 ends up deepest: chainOf(3) is OR(OR(0, 1), 2). A chain of n values has n
    // comparisons and n - 1 ORs, so a value that matches nothing gives 2n - 1 conflicts, 199999
    // for n = 100000.
    ZdiConstraintNode* tree = new ZdiEqual(false, integer(0));
    for (int i = 1; i < values; ++i)
        tree = new ZdiOR(tree, new ZdiEqual(false, integer(i)));
    return tree;
}

} // namespace

TEST(ValidateConstraints, Trees)
{
    struct Case {
        const char* name;
        // Made once with the table and handed to a type in the loop, so a case can be run only
        // once.
        ZdiConstraintNode* constraint;
        // A function and not a pointer, so that the loop makes the value when it needs it. The
        // casts in the table are there because a lambda converts to this pointer type only if it
        // returns exactly ZdiAttribute*.
        ZdiAttribute* (*value)();
        bool passes;
        // Counts reports, not failing values: with "none of two" both comparisons and the OR
        // report, which gives 3.
        int conflicts;
    };
    // A value of another kind than the constraint's is not compared and passes: the integer 7
    // against the real 5.0. Strings compare by character code, where a (97) comes after A (65).
    // NaN is unequal even to itself, so the equality fails.
    const std::vector<Case> cases{
        {"between 3 and 10", new ZdiAND(new ZdiGreaterThan(false, integer(3)), new ZdiLessThan(false, integer(10))),
         [] { return static_cast<ZdiAttribute*>(integer(5)); }, true, 0},
        // The failing comparison and the AND above it both report.
        {"above 10", new ZdiAND(new ZdiGreaterThan(false, integer(3)), new ZdiLessThan(false, integer(10))),
         [] { return static_cast<ZdiAttribute*>(integer(12)); }, false, 2},
        {"another kind of value passes", new ZdiEqual(false, new ZdiRealAttribute("", nullptr, 5.0)),
         [] { return static_cast<ZdiAttribute*>(integer(7)); }, true, 0},
        {"not equal to an equal value", new ZdiNotEqual(false, integer(5)),
         [] { return static_cast<ZdiAttribute*>(integer(5)); }, false, 1},
        {"not equal to another value", new ZdiNotEqual(false, integer(5)),
         [] { return static_cast<ZdiAttribute*>(integer(6)); }, true, 0},
        // A branch that fails under an OR that passes reports nothing.
        {"one of two", new ZdiOR(new ZdiEqual(false, integer(1)), new ZdiEqual(false, integer(2))),
         [] { return static_cast<ZdiAttribute*>(integer(2)); }, true, 0},
        {"none of two", new ZdiOR(new ZdiEqual(false, integer(1)), new ZdiEqual(false, integer(2))),
         [] { return static_cast<ZdiAttribute*>(integer(3)); }, false, 3},
        {"lower case after upper case",
         new ZdiGreaterThan(false, new ZdiStringAttribute("", nullptr, "ABC")),
         [] { return static_cast<ZdiAttribute*>(new ZdiStringAttribute("", nullptr, "abc")); }, true, 0},
        {"lower case is not before upper case", new ZdiLessThan(false, new ZdiStringAttribute("", nullptr, "ABC")),
         [] { return static_cast<ZdiAttribute*>(new ZdiStringAttribute("", nullptr, "abc")); }, false, 1},
        {"a real that is not a number is equal to nothing",
         new ZdiEqual(false, new ZdiRealAttribute("", nullptr, std::numeric_limits<double>::quiet_NaN())),
         [] { return static_cast<ZdiAttribute*>(new ZdiRealAttribute("", nullptr, std::numeric_limits<double>::quiet_NaN())); },
         false, 1},
        // Evaluated without recursion however deep: the far end holds; where nothing holds
        // every comparison and every OR reports.
        {"the last of a chain of 100 000", chainOf(100000), [] { return static_cast<ZdiAttribute*>(integer(0)); },
         true, 0},
        {"none of a chain of 100 000", chainOf(100000), [] { return static_cast<ZdiAttribute*>(integer(-1)); },
         false, 199999},
    };
    for (const Case& c : cases) {
        // Declared before the value, so it is destroyed after it; the value holds a plain pointer
        // to the type. An integer type serves the string and real cases too, since what matters
        // here is its constraint and its name.
        auto type = integerType(c.constraint);
        std::unique_ptr<ZdiAttribute> value(c.value());
        value->setAttributeType(type.get());
        ZdiConflictSet conflicts;
        EXPECT_EQ(DRGDM::validateConstraints(value.get(), &conflicts), c.passes) << c.name;
        // An ASSERT, so that a wrong count ends the test before the rows are compared one by one,
        // up to 199999 of them.
        ASSERT_EQ(conflicts.numConflicts(), c.conflicts) << c.name;
        for (const Row& row : rows(conflicts))
            EXPECT_EQ(row, Row(illegal, 1, 0)) << c.name;
        // The same without a conflict set.
        EXPECT_EQ(DRGDM::validateConstraints(value.get(), nullptr), c.passes) << c.name;
    }
}

// A feature is checked through its attributes, and a list attribute member by member against the
// type of its elements.
TEST(ValidateConstraints, FeaturesStopAtTheFirstFailingMember)
{
    // The element type and the list type stand before the feature because the attributes refer to
    // them by plain pointer and must go first.
    auto element = integerType(range(1, 10));
    ZdiListAttributeType listType;
    listType.setAttributeType(element.get());
    auto* list = new ZdiListAttribute("HKL", &listType);
    // Two members lie outside 1 to 10, so a check that went on past the first failure would give
    // four conflicts instead of two.
    for (int value : {1, 20, 30}) {
        auto* member = new ZdiIntegerAttribute("HKL", element.get(), value);
        list->addAttribute(member);
    }
    // UTYPET has no type and so nothing to be checked against; its 99 passes and the check goes on
    // to the list.
    auto feature = idFeature(1, {}, {new ZdiIntegerAttribute("UTYPET", nullptr, 99), list});
    ZdiConflictSet conflicts;
    EXPECT_FALSE(DRGDM::validateConstraints(feature.get(), &conflicts));
    // 20 fails (its comparison and the AND); 30 is not checked.
    EXPECT_EQ(conflicts.numConflicts(), 2);
    // A null object counts as valid and adds no conflict.
    EXPECT_TRUE(DRGDM::validateConstraints(static_cast<ZdiGeoObject*>(nullptr), &conflicts));
    ZdiGeodataSet set;
    set.addComposite(idFeature(2, {}, {new ZdiIntegerAttribute("HKL", element.get(), 5)}).release());
    // A set is checked through the features in it; the 5 lies inside 1 to 10.
    EXPECT_TRUE(DRGDM::validateConstraints(&set, nullptr));
}

// The same constraints applied to values given as text, one at a time or as a comma-separated list
// that is filtered.
TEST(ValidateConstraints, ValuesAsText)
{
    auto constrained = integerType(range(1, 10));
    ZdiConflictSet conflicts;
    EXPECT_TRUE(DRGDM::validateConstraints(constrained.get(), "7", &conflicts));
    EXPECT_FALSE(DRGDM::validateConstraints(constrained.get(), "12", &conflicts));
    EXPECT_TRUE(DRGDM::validateConstraints(static_cast<ZdiAttributeType*>(nullptr), "12", &conflicts));
    EXPECT_EQ(DRGDM::filterByConstraints(constrained.get(), "1,5,12", nullptr), "1,5");
    // A kept item stays as it was written, with its leading blank, while x is no integer and is
    // dropped. The 10 shows that the upper end is included.
    EXPECT_EQ(DRGDM::filterByConstraints(constrained.get(), " 3,x,10", nullptr), " 3,10");
    auto free = integerType(nullptr);
    // Without a constraint the list comes back unchanged, and the same goes for a null type below.
    EXPECT_EQ(DRGDM::filterByConstraints(free.get(), "1,5,12", nullptr), "1,5,12");
    ZdiStringAttributeType text;
    text.setConstraint(new ZdiEqual(false, new ZdiStringAttribute("", nullptr, "A")));
    // When no item passes the result is an empty string, which differs from the unchanged list
    // that a missing constraint gives.
    EXPECT_EQ(DRGDM::filterByConstraints(&text, "1,5", nullptr), "");
    EXPECT_EQ(DRGDM::filterByConstraints(nullptr, "1,5", nullptr), "1,5");
}

// ---------------------------------------------------------------------------------------
// Combination files

namespace {

// Gives each test a path for a combination file and removes the file afterwards, also when an
// assertion ended the test early.
class CombinationFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from writing to each
        // other's file.
        path_ = (std::filesystem::temp_directory_path() / ("drgdm-combinations-" + std::to_string(::getpid()) + ".txt"))
                    .string();
    }
    void TearDown() override { std::filesystem::remove(path_); }
    // Binary mode keeps the \r\n of the texts as written on every platform. The stream is a
    // temporary, so the file is complete and closed when the statement ends.
    void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

    std::string path_;
};

} // namespace

TEST_F(CombinationFile, ListedTypesMustHaveAnAllowedCombination)
{
    // The first line names the feature types the file applies to, the second the attributes, and
    // each further line one allowed combination. An empty cell matches a missing attribute, so 60
    // without ARTRESLAG is allowed. The third cell has no attribute above it and plays no part.
    write("ArealressursFlate;Myr\r\nARTYPE;ARTRESLAG\r\n30;31\r\n60;;ignored\r\n");
    ZdiFeatureType area("ArealressursFlate", "", false, 0);
    ZdiFeatureType other("Bygning", "", false, 0);
    ZdiGeodataSet set;
    auto artype = [](int v) { return new ZdiIntegerAttribute("ARTYPE", nullptr, v); };
    auto artreslag = [](int v) { return new ZdiIntegerAttribute("ARTRESLAG", nullptr, v); };
    set.addComposite(typedFeature(&area, 1, {}, {artype(30), artreslag(31)}).release());
    set.addComposite(typedFeature(&area, 2, {}, {artype(30)}).release());
    set.addComposite(typedFeature(&area, 3, {}, {artype(60)}).release());
    // The file does not name this type, so 99 is not reported although no line allows it.
    set.addComposite(typedFeature(&other, 4, {}, {artype(99)}).release());
    ZdiConflictSet conflicts;
    // The result tells whether the check could be made, not whether the features passed: it is 0
    // here although one conflict is reported.
    EXPECT_EQ(DRGDM::validateAttributes(&set, path_, &conflicts), 0);
    const auto* c = conflicts.getConflict(0);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(c->getDescription(), "Kombinasjonen av ARTYPE (30), ARTRESLAG (Mangler)  er ikke tillatt");
    EXPECT_EQ(c->getLevel(), 21);
    EXPECT_EQ(c->getECode(), 5);
    // Feature 2 has ARTYPE 30 without ARTRESLAG, while the file allows 30 only together with 31.
    EXPECT_EQ(c->getFeatureId(), 2);
}

TEST_F(CombinationFile, MissingFileAndEmptySet)
{
    ZdiGeodataSet set;
    set.addComposite(idFeature(1, {}).release());
    ZdiConflictSet conflicts;
    // A path that no test writes to, so the file does not exist.
    const std::string missing = path_ + ".missing";
    // A missing file gives 1 and a conflict of its own, so that a check that was not made cannot
    // be taken for one that found nothing.
    EXPECT_EQ(DRGDM::validateAttributes(&set, missing, &conflicts), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 22);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Finner ikke fil med lovlige egenskapskombinasjoner.\nSjekk om filen finnes:  " + missing);
    write("A\nB\n");
    ZdiGeodataSet empty;
    ZdiConflictSet none;
    EXPECT_EQ(DRGDM::validateAttributes(&empty, path_, &none), 0);
    EXPECT_EQ(none.numConflicts(), 0);
    // Without a conflict set the result is -1, even though the file is there and readable.
    EXPECT_EQ(DRGDM::validateAttributes(&set, path_, nullptr), -1);
}

// ---------------------------------------------------------------------------------------
// Gaps

namespace {

// Reads the measured gap back out of a message: "Error 3000: Gap i flate. ( 0.020 )" gives 0.02.
// Searching for the bracket with its blank skips the 3000 in front; the text has to contain it.
double gapIn(const std::string& text)
{
    const auto open = text.find("( ");
    return plat::leadingDouble(std::string_view(text).substr(open + 2));
}

} // namespace

TEST(ValidateGaps, ReportedFromTheTolerance)
{
    Geos geos;
    // Two curves that meet at one end and miss the other by 0.02.
    ZdiBoundary* ring = boundary({{curve(line({{0, 0}, {10, 0}, {10, 10}})), false},
                                  {curve(line({{10, 10}, {0, 10}, {0, 0.02}})), false}});
    // Too large for 32 bits, so the test shows what happens to such an id on its way into the
    // conflict.
    ring->setPersistentID(5000000123LL);
    auto feature = idFeature(1, {ring});
    // Measured by GEOS from the same two end points, so the expected value does not come from the
    // code under test.
    const double expected = geos.distance(geos.point(0, 0.02).get(), geos.point(0, 0).get());
    // A gap equal to the tolerance is reported: 0.02 at 0.02 is, and at 0.03 it is not. A
    // tolerance of 0 turns the check off, so it passes although the gap is there.
    for (const auto& [tolerance, reported] :
         std::vector<std::pair<double, bool>>{{0.01, true}, {0.02, true}, {0.03, false}, {0.0, false}}) {
        ZdiConflictSet conflicts;
        // True means that no gap was reported.
        EXPECT_EQ(DRGDM::validateGapXY(ring, tolerance, &conflicts), !reported) << tolerance;
        ASSERT_EQ(conflicts.numConflicts(), reported ? 1 : 0) << tolerance;
        if (!reported)
            continue;
        const ZdiConflict* c = conflicts.getConflict(0);
        EXPECT_EQ(c->getDescription(), "Error 3000: Gap i flate. ( 0.020 )");
        // The message has three decimals, so half of the last one is the closest match to ask for.
        EXPECT_NEAR(gapIn(c->getDescription()), expected, 0.0005);
        EXPECT_EQ(c->getLevel(), 1);
        // The remainder of the full id: 5000000123 % 100000000.
        EXPECT_EQ(c->getFeatureId(), 123);
        // The place is a struct of two reals with y before x. It is the middle of the gap: between
        // (0, 0.02) and (0, 0) that is y = 0.01 and x = 0.
        auto* where = dynamic_cast<ZdiStructAttribute*>(c->getAttribute());
        ASSERT_NE(where, nullptr);
        ASSERT_EQ(where->numAttributes(), 2);
        EXPECT_DOUBLE_EQ(dynamic_cast<ZdiRealAttribute*>(where->getAttribute(0))->getValue(), 0.01);
        EXPECT_DOUBLE_EQ(dynamic_cast<ZdiRealAttribute*>(where->getAttribute(1))->getValue(), 0.0);
    }
    // Unlike the constraint check, a null object does not pass here.
    EXPECT_FALSE(DRGDM::validateGapXY(nullptr, 0.01, nullptr));
    EXPECT_FALSE(DRGDM::validateGapXY(ring, 0.01, nullptr));
}

// Shows which curve ends are compared in a boundary, a path and a surface.
TEST(ValidateGaps, WhichJunctionsAreMeasured)
{
    Geos geos;
    struct Case {
        const char* name;
        ZdiSpatialPropertyObject* spatial;
        // Each pair is the end of one curve and the start of the next, in the order in which the
        // conflicts are expected. An empty list means that nothing is reported.
        std::vector<std::pair<calctest::XY, calctest::XY>> junctions;  // the gaps expected
    };
    // In the reversed case the second curve runs from (10, 0) to (0, 0.3). It meets the first
    // curve at (10, 0), which leaves one gap of 0.3 back to (0, 0).
    const std::vector<Case> cases{
        {"a boundary of one closed curve", boundary({{curve(square(0, 0, 10)), false}}), {}},
        // A path is not closed: from its last curve back to its first is not measured.
        {"a path of two curves", path({{curve(line({{0, 0}, {5, 0}})), false}, {curve(line({{5, 0.5}, {9, 9}})), false}}),
         {{{5, 0}, {5, 0.5}}}},
        // A reversed reference ends at its curve's start.
        {"a reversed reference",
         boundary({{curve(line({{0, 0}, {10, 0}})), false}, {curve(line({{0, 0.3}, {10, 0}})), true}}),
         {{{0, 0.3}, {0, 0}}}},
        {"a closed surface",
         new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}})),
         {}},
    };
    for (const Case& c : cases) {
        // Keeps the feature that holds the geometry alive for this round of the loop.
        std::unique_ptr<ZdiFeature> holder(idFeature(1, {c.spatial}));
        ZdiConflictSet conflicts;
        // The tolerance lies below both expected gaps, 0.5 and 0.3, so each of them has to be
        // reported.
        DRGDM::validateGapXY(c.spatial, 0.1, &conflicts);
        ASSERT_EQ(conflicts.numConflicts(), static_cast<int>(c.junctions.size())) << c.name;
        for (std::size_t i = 0; i < c.junctions.size(); ++i) {
            const auto& [p, q] = c.junctions[i];
            const double d = geos.distance(geos.point(p.first, p.second).get(), geos.point(q.first, q.second).get());
            EXPECT_NEAR(gapIn(conflicts.getConflict(static_cast<std::uint32_t>(i))->getDescription()), d, 0.0005)
                << c.name;
        }
    }
    // A complex surface: the largest of its rings.
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}}));
    // The ring ends at (2, 2.5) but starts at (2, 2), a gap of 0.5, while the outer ring is
    // closed.
    surface->addInterior(boundary({{curve(line({{2, 2}, {4, 2}, {4, 4}, {2, 2.5}})), false}}));
    std::unique_ptr<ZdiFeature> holder(idFeature(1, {surface}));
    ZdiConflictSet conflicts;
    // 0.5 is above the tolerance of 0.4, so the gap of an inner ring is enough to fail the whole
    // surface.
    EXPECT_FALSE(DRGDM::validateGapXY(surface, 0.4, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Error 3000: Gap i flate. ( 0.500 )");
}
