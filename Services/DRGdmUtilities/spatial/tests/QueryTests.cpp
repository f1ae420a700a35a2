// Query predicates evaluated on features in memory: comparisons per kind, derived
// names, boolean trees, feature types, the spatial filter and the selections.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DRGdmQuery.h"
#include "TestModel.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"

namespace QueryTests {

using namespace calctest;

namespace {

// The helpers hand out raw heap objects, so each case must put them in a smart pointer or pass
// them on to a larger predicate or a query. Expected values in the tests below depend on the
// attribute values and the geometry set in sample().
class QueryFixture : public ::testing::Test {
protected:
    // An attribute type that names the queried attribute (its kind does not matter);
    // the operand takes it over.
    static ZdiAttributeType* type(const std::string& name)
    {
        return new ZdiStringAttributeType(name, name, "", false, 0, 1, nullptr);
    }

    // Builds "name op value" with the attribute on the left. The operator is passed as a plain
    // number so that the case tables stay compact, and the cast turns it into the query
    // enumeration without a range check.
    ZdiComparison* cmp(int op, const std::string& name, ZdiAttribute* value)
    {
        return new ZdiComparison(static_cast<ZsQuery::comparision>(op), new ZdiQueryAttributeType(nullptr, type(name)),
                                 new ZdiQueryValue(value));
    }

    // A feature with one attribute of each kind that the cases read.
    std::unique_ptr<ZdiFeature> sample()
    {
        // The line from (0, 0) to (6, 8) is 10 long, as 36 + 64 = 100; DerivedNames relies on that
        // length and on the line enclosing no area.
        auto f = feature({curve(line({{0, 0}, {6, 8}}))});
        f->addAttribute(new ZdiStringAttribute("VEGNAVN", nullptr, "Storgata"));
        f->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 12));
        // Ten is 1010 in binary and lacks the bit of value 4, while the 12 in NR is 1100 and has
        // it. The bit operators 7 and 8 are told apart by this pair.
        f->addAttribute(new ZdiIntegerAttribute("TI", nullptr, 10));
        f->addAttribute(new ZdiRealAttribute("HOYDE", nullptr, 1.5));
        f->addAttribute(new ZdiBoolAttribute("FLAGG", nullptr, true));
        f->addAttribute(new ZdiStringAttribute("SVAR", nullptr, "Ja"));
        f->addAttribute(new ZdiCharAttribute("KODE", nullptr, 'B'));
        f->addAttribute(new ZdiDateAttribute("DATO", nullptr, 20200101));
        // Two members under one name let a comparison match on the second member, so a test that
        // looked at the first alone would fail.
        auto* list = new ZdiListAttribute("NAVN", nullptr);
        list->addAttribute(new ZdiStringAttribute("NAVN", nullptr, "A"));
        list->addAttribute(new ZdiStringAttribute("NAVN", nullptr, "B"));
        f->addAttribute(list);
        auto* s = new ZdiStructAttribute("ADR", nullptr);
        s->addAttribute(new ZdiStringAttribute("GATE", nullptr, "Nygata"));
        s->addAttribute(new ZdiIntegerAttribute("HUSNR", nullptr, 7));
        f->addAttribute(s);
        return f;
    }
};

// Has the same members in the same order as the ADR attribute in sample(), so that a comparison
// with it differs just in the values passed.
ZdiStructAttribute* address(const std::string& street, std::int32_t number)
{
    auto* s = new ZdiStructAttribute("ADR", nullptr);
    s->addAttribute(new ZdiStringAttribute("GATE", nullptr, street));
    s->addAttribute(new ZdiIntegerAttribute("HUSNR", nullptr, number));
    return s;
}

// Gathers the descriptions in set order, so that one vector comparison checks both how many
// conflicts there are and what they say.
std::vector<std::string> texts(const ZdiConflictSet& set)
{
    std::vector<std::string> out;
    for (int i = 0; i < set.numConflicts(); ++i)
        out.push_back(set.getConflict(static_cast<std::uint32_t>(i))->getDescription());
    return out;
}

} // namespace

TEST_F(QueryFixture, ComparisonsByKind)
{
    using S = ZdiStringAttribute;
    using I = ZdiIntegerAttribute;
    using R = ZdiRealAttribute;
    // The value is a raw pointer that a case gives to one comparison, so a row can be used once. A
    // null conflict means that the evaluation must record none.
    struct Case {
        int op;
        const char* name;
        ZdiAttribute* value;
        bool expected;
        const char* conflict;
    };
    // Operator 0 is equality, 5 its negation, 1 greater, 3 less and 6 a substring test; text
    // ignores case, and an empty pattern matches nothing. Operator 7 asks for a common bit: 12 & 4
    // is 4, so true, 10 & 4 is 0, so false, and a mask of 0 fails too; 8 gives true for 10 and 4.
    // Numbers are read from the start of a text, so "12abc" equals 12. An attribute that the
    // feature lacks fails equality but passes inequality.
    const std::vector<Case> cases{
        {0, "VEGNAVN", new S("", nullptr, "STORGATA"), true, nullptr},
        {5, "VEGNAVN", new S("", nullptr, "storgata"), false, nullptr},
        {3, "VEGNAVN", new S("", nullptr, "Strand"), true, nullptr},  // o before r
        {6, "VEGNAVN", new S("", nullptr, "ORG"), true, nullptr},
        {6, "VEGNAVN", new S("", nullptr, ""), false, nullptr},
        {1, "NR", new I("", nullptr, 5), true, nullptr},
        {3, "NR", new I("", nullptr, 5), false, nullptr},
        {0, "NR", new S("", nullptr, "12abc"), true, nullptr},
        {4, "NR", new R("", nullptr, 11.5), true, nullptr},
        {7, "TI", new I("", nullptr, 4), false, nullptr},
        {7, "NR", new I("", nullptr, 4), true, nullptr},
        {8, "TI", new I("", nullptr, 4), true, nullptr},
        {7, "TI", new I("", nullptr, 0), false, nullptr},
        {7, "HOYDE", new R("", nullptr, 0.5), true, nullptr},
        {0, "HOYDE", new I("", nullptr, 1), false, "Attribute has unknown type_code.  Comparing double and IntegerAttribute"},
        {0, "HOYDE", new S("", nullptr, "1.5 m"), true, nullptr},
        {0, "FLAGG", new S("", nullptr, "ja"), true, nullptr},
        {0, "FLAGG", new I("", nullptr, 0), false, nullptr},
        {0, "FLAGG", new R("", nullptr, 1), false, "Attribute has illegal type_code. Comparing bool and RealAttribute."},
        {0, "SVAR", new ZdiBoolAttribute("", nullptr, true), true, nullptr},
        {0, "KODE", new S("", nullptr, "Bx"), true, nullptr},
        {1, "KODE", new ZdiCharAttribute("", nullptr, 'A'), true, nullptr},
        {2, "DATO", new I("", nullptr, 20200101), true, nullptr},
        {0, "DATO", new ZdiDateTimeAttribute("", nullptr, 20200101120000LL), true, nullptr},
        {0, "NAVN", new S("", nullptr, "b"), true, nullptr},
        {0, "NAVN", new S("", nullptr, "c"), false, nullptr},
        {0, "ADR", address("nygata", 7), true, nullptr},
        {0, "ADR", address("nygata", 8), false, nullptr},
        {0, "MANGLER", new I("", nullptr, 1), false, nullptr},
        {5, "MANGLER", new I("", nullptr, 1), true, nullptr},
    };
    auto f = sample();
    // The loop uses EXPECT and not ASSERT, so a failing row does not stop the later ones and their
    // values still reach a comparison.
    for (const Case& c : cases) {
        std::unique_ptr<ZdiComparison> comparison(cmp(c.op, c.name, c.value));
        // A new conflict set for each row keeps one row's message from being counted in the next.
        ZdiConflictSet conflicts;
        DRGdmQuery query;
        EXPECT_EQ(query.checkWhere(comparison.get(), f.get(), &conflicts), c.expected) << c.name << " op " << c.op;
        if (c.conflict != nullptr)
            EXPECT_EQ(texts(conflicts), std::vector<std::string>{c.conflict}) << c.name;
        else
            EXPECT_EQ(conflicts.numConflicts(), 0) << c.name;
    }
}

// A comparison written value first is turned around; LIKE cannot be.
TEST_F(QueryFixture, ValueFirst)
{
    auto f = sample();
    DRGdmQuery query;
    // The smart pointer returned is a temporary that lives to the end of the full expression, so
    // the pointer from get() stays valid throughout the checkWhere call.
    auto turned = [&](int op, ZdiAttribute* value) {
        return std::unique_ptr<ZdiComparison>(new ZdiComparison(
            static_cast<ZsQuery::comparision>(op), new ZdiQueryValue(value), new ZdiQueryAttributeType(nullptr, type("NR"))));
    };
    // This reads 5 > NR with NR at 12, which is false. Swapping the operands without turning the
    // operator would give 12 > 5 and a wrong true.
    EXPECT_FALSE(query.checkWhere(turned(1, new ZdiIntegerAttribute("", nullptr, 5)).get(), f.get(), nullptr));
    EXPECT_TRUE(query.checkWhere(turned(1, new ZdiIntegerAttribute("", nullptr, 20)).get(), f.get(), nullptr));
    ZdiConflictSet conflicts;
    // A substring test has no mirrored operator, so the result is false and a conflict tells that
    // apart from an ordinary mismatch.
    EXPECT_FALSE(query.checkWhere(turned(6, new ZdiStringAttribute("", nullptr, "1")).get(), f.get(), &conflicts));
    EXPECT_EQ(texts(conflicts), std::vector<std::string>{"Unhandled Comparison type in DRGdmQuery::checkComparison."});
}

// LENGDE and AREAL come from the geometry; a feature without it passes any comparison.
TEST_F(QueryFixture, DerivedNames)
{
    DRGdmQuery query;
    auto line10 = sample(); // a line of length 10
    // A closed square of side 10 has an outline of 40 and an area of 100, both exact in floating
    // point, so the rows can test for equality.
    auto ring = feature({curve(square(0, 0, 10))});
    auto bare = feature({});
    struct Case {
        ZdiFeature* f;
        int op;
        const char* name;
        double value;
        bool expected;
    };
    // The values 9.5 and 10.5 bracket the length of 10. The open line has area 0, and the
    // lower-case name shows that derived names ignore case. An area below -1 is impossible, so
    // that row passes just because the feature has no geometry. LAG is not an attribute of the
    // sample and gets no such pass.
    const std::vector<Case> cases{
        {line10.get(), 1, "LENGDE", 9.5, true}, {line10.get(), 1, "LENGDE", 10.5, false},
        {line10.get(), 0, "AREAL", 0.0, true},  {ring.get(), 0, "AREAL", 100.0, true},
        {ring.get(), 0, "lengde", 40.0, true},  {bare.get(), 0, "LENGDE", 123.0, true},
        {bare.get(), 3, "AREAL", -1.0, true},   {line10.get(), 0, "LAG", 0.0, false},
    };
    for (const Case& c : cases) {
        // The comparison is built anew for each row, while the features are borrowed and must stay
        // alive until the loop ends.
        std::unique_ptr<ZdiComparison> comparison(cmp(c.op, c.name, new ZdiRealAttribute("", nullptr, c.value)));
        EXPECT_EQ(query.checkWhere(comparison.get(), c.f, nullptr), c.expected) << c.name << " " << c.value;
    }
}

TEST_F(QueryFixture, BooleanTreesAndIdentity)
{
    auto f = sample();
    f->setPersistentID(42);
    f->setUUID(std::string("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // These are factories and not shared objects, because every tree needs operands of its own.
    auto yes = [&] { return cmp(0, "NR", new ZdiIntegerAttribute("", nullptr, 12)); };
    auto no = [&] { return cmp(0, "NR", new ZdiIntegerAttribute("", nullptr, 13)); };
    // The list holds the feature's own id, 42, yet the expected result is false with one conflict:
    // this predicate kind is not evaluated by checkWhere.
    auto unknown = [] { return new ZdiQueryPersistentIDs(std::vector<std::int64_t>{42}); };
    struct Case {
        const char* name;
        std::function<ZdiPredicate*()> make;
        bool expected;
        int conflicts;
    };
    // In "or" the true operand comes second, so the evaluation must go past the first. NOT reads
    // its first operand and takes null for the second. Negating an unknown predicate turns its
    // false into true, but the conflict remains. In the UUID list one matching entry is enough,
    // and an attribute type standing alone asks whether the attribute is present.
    const std::vector<Case> cases{
        {"and", [&] { return new ZdiBooleanExpression(booleanExpression::AND, yes(), no()); }, false, 0},
        {"or", [&] { return new ZdiBooleanExpression(booleanExpression::OR, no(), yes()); }, true, 0},
        {"not", [&] { return new ZdiBooleanExpression(booleanExpression::NOT, no(), nullptr); }, true, 0},
        {"unknown predicate", unknown, false, 1},
        {"not unknown", [&] { return new ZdiBooleanExpression(booleanExpression::NOT, unknown(), nullptr); }, true, 1},
        {"persistent id", [] { return new ZdiQueryPersistentID(42); }, true, 0},
        {"other id", [] { return new ZdiQueryPersistentID(43); }, false, 0},
        {"uuid",
         [] { return new ZdiQueryUUIDs(std::vector<std::string>{"x", "0f8fad5b-d9cb-469f-a165-70867728950e"}); }, true,
         0},
        {"attribute present", [&] { return new ZdiQueryAttributeType(nullptr, type("VEGNAVN")); }, true, 0},
        {"attribute absent", [&] { return new ZdiQueryAttributeType(nullptr, type("MANGLER")); }, false, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZdiPredicate> predicate(c.make());
        ZdiConflictSet conflicts;
        EXPECT_EQ(DRGdmQuery().checkWhere(predicate.get(), f.get(), &conflicts), c.expected) << c.name;
        EXPECT_EQ(conflicts.numConflicts(), c.conflicts) << c.name;
    }
}

TEST_F(QueryFixture, FeatureTypes)
{
    // Declared before the feature that points to it, so it is destroyed after that feature.
    ZdiFeatureType veg("VEG", "", false, 0);
    auto typed = feature({curve(line({{0, 0}, {1, 1}}))});
    typed->setSpatialObjectType(&veg);
    auto untyped = feature({point(0, 0)});
    // Without a type object the feature is known by the text in its OBJTYPE attribute, which the
    // accessor's type name is matched against.
    untyped->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, "Bygning"));
    DRGdmQuery query;
    // The accessors own their types.
    ZdiAccessor isVeg(new ZdiFeatureType("veg", "", false, 0));
    ZdiAccessor isBygning(new ZdiFeatureType("Bygning", "", false, 0));
    // An accessor with no type places no restriction, so it matches any feature.
    ZdiAccessor any(nullptr);
    EXPECT_TRUE(query.matchesFeatureType(&isVeg, typed.get()));
    EXPECT_FALSE(query.matchesFeatureType(&isBygning, typed.get()));
    EXPECT_TRUE(query.matchesFeatureType(&isBygning, untyped.get()));
    EXPECT_FALSE(query.matchesFeatureType(&isVeg, untyped.get()));
    EXPECT_TRUE(query.matchesFeatureType(&any, untyped.get()));
}

// The spatial filter: no query spatials pass; a feature without spatials fails a query
// that has some, and its where-predicate is then not evaluated.
TEST_F(QueryFixture, CheckQuerySpatialFilter)
{
    DRGdmQuery query;
    ZdiQuery withoutSpatials;
    withoutSpatials.setWhere(cmp(0, "NR", new ZdiIntegerAttribute("", nullptr, 12)));
    auto f = sample();
    EXPECT_TRUE(query.checkQuery(true, true, &withoutSpatials, f.get(), nullptr));

    ZdiQuery area;
    area.addSpatial(curve(square(-5, -5, 20)));
    // This predicate serves as a probe: evaluating it leaves a conflict, so the conflict count
    // shows whether the where-part was reached.
    area.setWhere(new ZdiQueryPersistentIDs(std::vector<std::int64_t>{1}));
    auto bare = feature({});
    ZdiConflictSet conflicts;
    EXPECT_FALSE(query.checkQuery(true, true, &area, bare.get(), &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // Inside the area the where-predicate decides (and is unknown here).
    EXPECT_FALSE(query.checkQuery(true, true, &area, f.get(), &conflicts));
    // The set is the one used for the bare feature, which left it empty, so this single conflict
    // comes from the second call.
    EXPECT_EQ(conflicts.numConflicts(), 1);
    auto far = feature({point(100, 100)});
    // The point lies outside the area and the predicate would yield false as well. Passing with
    // both flags off therefore shows that neither test is applied then.
    EXPECT_FALSE(query.checkQuery(false, true, &area, far.get(), nullptr));
    EXPECT_TRUE(query.checkQuery(false, false, &area, far.get(), nullptr));
    EXPECT_TRUE(query.checkQuery(true, true, nullptr, far.get(), nullptr));
}

TEST_F(QueryFixture, Selections)
{
    ZdiGeodataSet set;
    set.addComposite(sample().release());
    auto other = feature({point(0, 0)});
    other->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 3));
    set.addComposite(other.release());
    // The nested set holds a feature that would satisfy both queries below, so the counts reveal
    // whether a selection descends into it.
    auto* nested = new ZdiGeodataSet();
    nested->addComposite(sample().release());
    set.addComposite(nested);

    DRGdmQuery query;
    ZdiQuery all;
    std::unique_ptr<ZdiGeodataSet> copies(query.queryGeodataSet(&all, &set, nullptr));
    // The set has three composites, two features and a nested set. The result of 2 means that the
    // features at the top level are taken and the nested one is not.
    EXPECT_EQ(copies->numComposites(), 2);
    ZdiQuery big;
    big.setWhere(cmp(1, "NR", new ZdiIntegerAttribute("", nullptr, 5)));
    std::unique_ptr<ZdiFeatureSet> found(query.queryFeatureSet(&big, &set, nullptr));
    ASSERT_EQ(found->numFeatures(), 1);
    // queryFeatureSet returns the stored feature itself, whereas queryGeodataSet below must return
    // a different object.
    EXPECT_EQ(found->getFeature(0), set.getComposite(0));
    std::unique_ptr<ZdiGeodataSet> one(query.queryGeodataSet(&big, &set, nullptr));
    ASSERT_EQ(one->numComposites(), 1);
    EXPECT_NE(one->getComposite(0), set.getComposite(0));
    EXPECT_EQ(query.queryGeodataSet(nullptr, &set, nullptr), nullptr);
    EXPECT_EQ(query.queryFeatureSet(&all, nullptr, nullptr), nullptr);
}

} // namespace QueryTests
