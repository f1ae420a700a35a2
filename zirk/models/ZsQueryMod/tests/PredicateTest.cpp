// Where clauses: ownership of children, the accessor's rule for its source and the
// spatial types listed in it, deep ownership of attribute types, comparison, and the
// identifier operands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuerySamples.h"
#include "TypeGraphs.h"
#include "ZdiAttributeType.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"

namespace {

// An operand that counts the living objects of its kind.
class Tracked : public ZdiPrimitive {
public:
    // Shared by all tests of the fixture, which resets it before each one.
    static inline int alive = 0;

    Tracked() { ++alive; }

    // Written out because the implicit copy constructor would not count: clones would go unnoticed
    // and their deletion would drive the count below zero.
    Tracked(const Tracked& other) : ZdiPrimitive(other) { ++alive; }

    ~Tracked() override { --alive; }

    // Copying a parent node clones its operands through this override, which leads to the counting
    // copy constructor.
    Tracked* clone() const override { return new Tracked(*this); }
};

// Checks ownership by counting: locals of a test body are destroyed before TearDown runs, so an
// operand that leaked leaves the count above 0 and one deleted twice takes it below.
class PredicateOwnership : public testing::Test {
protected:
    void SetUp() override { Tracked::alive = 0; }

    void TearDown() override { EXPECT_EQ(Tracked::alive, 0); }
};

TEST_F(PredicateOwnership, SettingAnOperandDeletesOnlyWhatItReplaces)
{
    auto* a = new Tracked;
    auto* b = new Tracked;
    ZdiComparison comparison(ZsQuery::GT, a, b);
    // The operand already held is set again. Deleting the old value without comparing the pointers
    // would leave the comparison with a dangling one.
    comparison.setValue1(a);
    EXPECT_EQ(comparison.getValue1(), a);
    EXPECT_EQ(Tracked::alive, 2);
    // The count goes to 3 with the new operand and back to 2 when a is deleted; a must not be used
    // from here on.
    comparison.setValue1(new Tracked);
    EXPECT_EQ(Tracked::alive, 2);
    // Null is a valid operand: it deletes b and leaves the place empty.
    comparison.setValue2(nullptr);
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(PredicateOwnership, DeletingATreeDeletesEveryNode)
{
    // Three counted operands at two depths, with null second children under NOT and LT that
    // deletion has to pass over.
    auto* tree = new ZdiBooleanExpression(
        AND, new ZdiComparison(ZsQuery::EQ, new Tracked, new Tracked),
        new ZdiBooleanExpression(NOT, new ZdiComparison(ZsQuery::LT, new Tracked, nullptr),
                                 nullptr));
    EXPECT_EQ(Tracked::alive, 3);
    delete tree;
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(PredicateOwnership, ACopyHoldsClonesOfTheOperands)
{
    ZdiComparison source(ZsQuery::LE, new Tracked, new Tracked);
    {
        // The inner block ends the copy early: 2 operands plus 2 clones make 4, and the 2 left
        // afterwards show that the copy deleted its own and not those of the source.
        ZdiComparison copy(source);
        EXPECT_EQ(Tracked::alive, 4);
        EXPECT_NE(copy.getValue1(), source.getValue1());
        EXPECT_EQ(copy.getValue(), ZsQuery::LE);
    }
    EXPECT_EQ(Tracked::alive, 2);
    // Assigning a tree a copy of its own subtree: the clone is made before the old
    // children go.
    ZdiBooleanExpression outer(OR, new ZdiBooleanExpression(AND, new ZdiComparison, nullptr),
                               nullptr);
    outer = *static_cast<ZdiBooleanExpression*>(outer.getFirst());
    // The tree moves up one level: OR over an AND node becomes AND over the comparison. The
    // operator too has to come from the inner node while that node still exists.
    EXPECT_EQ(outer.getValue(), AND);
    ASSERT_NE(outer.getFirst(), nullptr);
    EXPECT_EQ(outer.getFirst()->type_code(), ZdiComparison::classCode);
}

TEST(PredicateEquality, ChildrenCompareByClassOnly)
{
    // The comparisons are raw pointers owned by the table; each loop round deletes its pair after
    // the checks, so every row must be visited.
    struct Row {
        const char* what;
        ZdiComparison* a;
        ZdiComparison* b;
        bool equal;
    };
    auto* stringType = sharedStringType();
    auto value = [stringType](const char* text) {
        return new ZdiQueryValue(new ZdiStringAttribute("navn", stringType, text));
    };
    auto attributeOf = [](const char* name) {
        return new ZdiQueryAttributeType(
            newFeatureType(name),
            new ZdiIntegerAttributeType(name, name, "", false, 0, 1, nullptr));
    };
    // The first row is equal although names and values differ, because only the classes of the
    // operands count. Position counts as well: the third row differs in its second operand alone.
    // A null operand matches only another null.
    const Row rows[] = {
        {"operands of the same classes",
         new ZdiComparison(ZsQuery::EQ, attributeOf("a"), value("1")),
         new ZdiComparison(ZsQuery::EQ, attributeOf("b"), value("2")), true},
        {"other operators", new ZdiComparison(ZsQuery::EQ, value("1"), value("1")),
         new ZdiComparison(ZsQuery::NE, value("1"), value("1")), false},
        {"other operand classes", new ZdiComparison(ZsQuery::EQ, value("1"), value("1")),
         new ZdiComparison(ZsQuery::EQ, value("1"), attributeOf("a")), false},
        {"a missing operand", new ZdiComparison(ZsQuery::EQ, value("1"), nullptr),
         new ZdiComparison(ZsQuery::EQ, value("1"), value("1")), false},
        {"both operands missing", new ZdiComparison(ZsQuery::EQ, nullptr, nullptr),
         new ZdiComparison(ZsQuery::EQ, nullptr, nullptr), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.a->equal(*row.b), row.equal) << row.what;
        // Run in both directions so that a missing operand is met on the left side as well as on
        // the right.
        EXPECT_EQ(row.b->equal(*row.a), row.equal) << row.what;
        delete row.a;
        delete row.b;
    }
}

TEST(PredicateEquality, ValuesAndShapesCompareTheirOwnMembers)
{
    auto* stringType = sharedStringType();
    ZdiQueryValue a(new ZdiStringAttribute("navn", stringType, "Oslo"));
    ZdiQueryValue b(new ZdiStringAttribute("navn", stringType, "Bergen"));
    ZdiQueryValue c(new ZdiStringAttribute("annet", stringType, "Oslo"));
    // The ZdiAttribute level: class, name and type.
    EXPECT_TRUE(a.equal(b));
    // a and c hold the same text, "Oslo", but their names differ, "navn" against "annet". a and b
    // are equal with different texts, so the value itself takes no part.
    EXPECT_FALSE(a.equal(c));
    // An operand without an attribute differs from one that has it, and two without are equal.
    EXPECT_FALSE(a.equal(ZdiQueryValue()));
    EXPECT_TRUE(ZdiQueryValue().equal(ZdiQueryValue()));
}

TEST(PredicateAccessor, TheSourceListsOnlyWhatWasAddedAfterItWasSet)
{
    auto* source = newFeatureType("veg");
    auto* kept1 = new ZdiCurveSegmentType("a", "", false);
    auto* kept2 = new ZdiSinglePointType("b", "", false);
    source->addSpatialType(kept1);
    source->addSpatialType(kept2);
    {
        // Taking the source empties its list of spatial types without deleting them: kept1 and
        // kept2 stay with the test, while types added from now on belong to the accessor.
        ZdiAccessor accessor(source);
        EXPECT_EQ(source->numSpatialTypes(), 0);
        EXPECT_EQ(accessor.getSource(), source);
        source->addSpatialType(new ZdiCurveSegmentType("owned", "", false));
        accessor.setSource(source); // the same one: nothing happens
        // Emptying the list a second time would give 0 here, and the type just added would be left
        // without an owner.
        EXPECT_EQ(source->numSpatialTypes(), 1);
    }
    // The accessor deleted its source and the type added later; the two listed before
    // survive (the sanitizers would see a use after free or a leak otherwise).
    EXPECT_EQ(kept1->getName(), "a");
    delete kept1;
    delete kept2;
}

TEST(PredicateAccessor, ACopyClonesTheSourceAndItsSpatialTypes)
{
    ZdiAccessor source(newFeatureType("veg"));
    // Added after the accessor took the source, so these types stay listed and are the accessor's
    // to delete.
    source.getSource()->addSpatialType(new ZdiCurveSegmentType("a", "", false));
    source.getSource()->addSpatialType(new ZdiSinglePointType("b", "", false));
    ZdiAccessor copy(source);
    ASSERT_NE(copy.getSource(), nullptr);
    EXPECT_NE(copy.getSource(), source.getSource());
    // The copy has both types listed, although handing a source to an accessor otherwise empties
    // its list; copying has to fill the list of the new source with clones.
    ASSERT_EQ(copy.getSource()->numSpatialTypes(), 2);
    EXPECT_NE(copy.getSource()->getSpatialType(0), source.getSource()->getSpatialType(0));
    EXPECT_EQ(copy.getSource()->getSpatialType(1)->getName(), "b");
    // Assigning an empty accessor deletes the cloned source with its two spatial types and leaves
    // null.
    copy = ZdiAccessor();
    EXPECT_EQ(copy.getSource(), nullptr);
}

TEST(PredicateAccessor, ASpatialOperatorSharesItsTargetsSpatialTypes)
{
    // A stack object, so neither operator may delete it. The target follows another rule than the
    // source: its list is kept when the operator takes it, but the types in it are only referred
    // to.
    ZdiSinglePointType shared("p", "", false);
    auto* target = newFeatureType("vann");
    target->addSpatialType(&shared);
    auto source
        = std::make_unique<ZdiSpatialOperator>(newFeatureType("veg"), ZsQuery::WITHIN, target);
    auto copy = std::make_unique<ZdiSpatialOperator>(*source);
    ASSERT_NE(copy->getTarget(), nullptr);
    EXPECT_NE(copy->getTarget(), source->getTarget());
    // The copy has a target of its own that lists the very same type object, not a clone.
    EXPECT_EQ(copy->getTarget()->getSpatialType(0), &shared);
    EXPECT_EQ(copy->getValue(), ZsQuery::WITHIN);
    // Both operators go first, so the name read afterwards shows that the shared type outlived
    // them.
    source.reset();
    copy.reset();
    EXPECT_EQ(shared.getName(), "p");
}

TEST(PredicateAccessor, ASpatialTypeListedTwiceIsDeletedOnce)
{
    auto* type = new ZdiCurveSegmentType("a", "", false);
    ZdiAccessor accessor(newFeatureType("veg"));
    accessor.getSource()->addSpatialType(type);
    // One object now has two entries. The accessor's destructor runs at the end of the test and
    // has to delete distinct pointers, not entries.
    accessor.getSource()->addSpatialType(type);
}

// A struct of a string type and a list type with an integer element type.
ZdiStructAttributeType* fourTypes()
{
    // The four are the struct, the string type, the list type and its element type. The caller
    // receives one tree and frees it by handing the struct to an owner.
    auto* record = new ZdiStructAttributeType("adresse", "ADRESSE", "", false, 0, 1);
    record->addAttributeType(new ZdiStringAttributeType("gate", "GATE", "", false, 0, 1, nullptr));
    auto* element = new ZdiIntegerAttributeType("nr", "NR", "", false, 0, 1, nullptr);
    record->addAttributeType(new ZdiListAttributeType("nr", "NR", "", false, 0, 3, element));
    return record;
}

TEST(PredicateAttributeType, TheAttributeTypeIsOwnedWithItsElements)
{
    auto* source = newFeatureType("veg");
    source->addSpatialType(new ZdiCurveSegmentType("listed before", "", false));
    // Fetched while it is still listed: the operand's constructor empties the list, and after that
    // only this pointer reaches the type, which the test has to delete.
    ZdiSpatialPropertyType* before = source->getSpatialType(0);
    auto operand = std::make_unique<ZdiQueryAttributeType>(source, fourTypes());
    EXPECT_EQ(source->numSpatialTypes(), 0);
    delete before;

    auto copy = std::make_unique<ZdiQueryAttributeType>(*operand);
    auto* original = static_cast<ZdiStructAttributeType*>(operand->getAttributeType());
    // The dynamic_cast checks that the clone kept the class of the original; a copy sliced to a
    // base class would give null.
    auto* cloned = dynamic_cast<ZdiStructAttributeType*>(copy->getAttributeType());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    ASSERT_EQ(cloned->numAttributeTypes(), 2);
    EXPECT_NE(cloned->getAttributeType(0), original->getAttributeType(0));
    auto* list = dynamic_cast<ZdiListAttributeType*>(cloned->getAttributeType(1));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, original->getAttributeType(1));
    ASSERT_NE(list->getAttributeType(), nullptr);
    // Cloning has to go through the list to its element type. An element shared by both trees
    // would be freed by the operand and again by the copy.
    EXPECT_NE(
        list->getAttributeType(),
        static_cast<ZdiListAttributeType*>(original->getAttributeType(1))->getAttributeType());
    EXPECT_EQ(list->getAttributeType()->getName(), "nr");

    // Replacing frees the old type with its elements (the sanitizers count them).
    operand->setAttributeType(new ZdiStringAttributeType("navn", "NAVN", "", false, 0, 1, nullptr));
    // Setting the held type again must change nothing. original points into the tree freed by the
    // call before and is no longer usable.
    operand->setAttributeType(operand->getAttributeType());
    EXPECT_EQ(operand->getAttributeType()->getName(), "navn");
}

TEST(PredicateAttributeType, ATypeMetTwiceIsCopiedAndDeletedOnce)
{
    auto* record = new ZdiStructAttributeType("par", "PAR", "", false, 0, 1);
    auto* member = new ZdiStringAttributeType("del", "DEL", "", false, 0, 1, nullptr);
    record->addAttributeType(member);
    // The same member is listed twice, so copying and deleting must both remember which types they
    // have already met.
    record->addAttributeType(member);
    // An operand may have an attribute type and no source.
    ZdiQueryAttributeType operand(nullptr, record);
    ZdiQueryAttributeType copy(operand);
    auto* cloned = static_cast<ZdiStructAttributeType*>(copy.getAttributeType());
    EXPECT_NE(cloned->getAttributeType(0), member);
    // The clone repeats the sharing: the second entry leads to the copy made for the first one,
    // not to another copy.
    EXPECT_EQ(cloned->getAttributeType(0), cloned->getAttributeType(1));
    EXPECT_EQ(ZdiQueryAttributeType::cloneAttributeType(nullptr), nullptr);
}

TEST(PredicateAttributeType, DeepClonesKeepRingsAndCopyEachTypeOnce)
{
    for (const zs_test::TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        // Names the graph in the failure message, since all graphs run inside this single test.
        SCOPED_TRACE(graphCase.name);
        // The sanitizers count what the owners free: each type once, rings included.
        zs_test::expectInChild([&graphCase]() -> std::string {
            zs_test::TypeGraph graph;
            graphCase.build(graph);
            // The entry is read before the graph lets its types go; the operand then owns
            // everything reachable from it.
            ZdiAttributeType* entry = graph.entry;
            graph.release();
            ZdiQueryAttributeType operand(nullptr, entry);
            const ZdiQueryAttributeType copy(operand);
            const std::string wrong = zs_test::shapeOf(entry, copy.getAttributeType(), false, true);
            if (!wrong.empty())
                return wrong;
            // A type reached by two paths and copied once for each would push this count above
            // distinctTypes.
            const auto made = attributeTypesBelow(copy.getAttributeType()).size();
            if (static_cast<int>(made) != graphCase.distinctTypes)
                return std::to_string(made) + " types in the copy";
            // An empty string stands for success; the other returns describe what differs.
            return {};
        });
    }
}

TEST(PredicateIdentifiers, PersistentIdentifierListsCompareInOrder)
{
    const ZdiQueryPersistentIDs a(std::vector<std::int64_t>{1, 2});
    EXPECT_FALSE(a.equal(ZdiQueryPersistentIDs(std::vector<std::int64_t>{2, 1})));
    EXPECT_TRUE(a.equal(ZdiQueryPersistentIDs(std::vector<std::int64_t>{1, 2})));
    // A single identifier turns into a list of one, and its sign is kept.
    const ZdiQueryPersistentIDs one(ZdiQueryPersistentID(-5));
    EXPECT_EQ(one.getValues(), std::vector<std::int64_t>{-5});
    EXPECT_FALSE(ZdiQueryPersistentID(1).equal(ZdiQueryPersistentID(2)));
    EXPECT_EQ(ZdiQueryPersistentID().getValue(), 0);
}

TEST(PredicateIdentifiers, UuidListsHaveAOneLineTextForm)
{
    struct Row {
        const char* text;
        std::vector<std::string> words;
    };
    // Any run of white space, vertical tab and form feed included, parts two words. Runs at either
    // end yield no empty word, so a text of white space alone gives an empty list.
    const Row rows[] = {
        {"  first\tsecond\n", {"first", "second"}},
        {"one", {"one"}},
        {" \t\r\n ", {}},
        {"", {}},
        {"a  b\v\fc", {"a", "b", "c"}},
    };
    for (const Row& row : rows) {
        // Starts with three values so that old ones left behind would show: each row expects the
        // text to replace the list, not to extend it.
        ZdiQueryUUIDs uuids({"x", "y", "z"});
        uuids.setStringValues(row.text);
        EXPECT_EQ(uuids.getValues(), row.words) << row.text;
    }
    // The value is followed by a blank even when it is the last. Reading skips that blank, which
    // is why the round trip below gives back exactly "a" and "B".
    EXPECT_EQ(ZdiQueryUUIDs({"abc"}).getStringValues(), "abc ");
    EXPECT_EQ(ZdiQueryUUIDs().getStringValues(), "");
    ZdiQueryUUIDs list({"a", "B"});
    ZdiQueryUUIDs back;
    back.setStringValues(list.getStringValues());
    EXPECT_TRUE(back.equal(list));
    // Letter case counts in the comparison, and so does order in the next line.
    EXPECT_FALSE(list.equal(ZdiQueryUUIDs({"a", "b"})));
    EXPECT_FALSE(list.equal(ZdiQueryUUIDs({"B", "a"})));
}

} // namespace
