// Attribute types: defaults, fallbacks (with loops), decimals, code lists, constraints.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// Checks how attribute types store their own settings and look up missing ones along a chain of
// default links. Most tests build types on the stack, join them with setDefaultAttributeType, and
// compare the getter's answer with what is stored. The links do not own their targets, while
// constraint trees are owned and copied with the type. Where equality is tested on attribute
// types, two objects first get the same identity, so that the result depends on content.
TEST(GeodataAttributeTypes, DefaultsAndMandatory)
{
    ZdiEnumAttributeType type;
    EXPECT_EQ(type.getMultiplicityMin(), 0);
    EXPECT_EQ(type.getMultiplicityMax(), 1);
    EXPECT_FALSE(type.isMandatory());
    EXPECT_FALSE(type.isReadOnly());
    EXPECT_EQ(type.getDefaultAttributeType(), nullptr);

    // setMandatory writes both bounds, so the 5 set here does not survive: true gives 1..1, and
    // false afterwards gives 0..1, not 0..5.
    type.setMultiplicityMax(5);
    type.setMandatory(true);
    EXPECT_EQ(type.getMultiplicityMin(), 1);
    EXPECT_EQ(type.getMultiplicityMax(), 1);
    EXPECT_TRUE(type.isMandatory());
    type.setMandatory(false);
    EXPECT_EQ(type.getMultiplicityMin(), 0);
    EXPECT_EQ(type.getMultiplicityMax(), 1);

    ZdiRealAttributeType real;
    // -1 means that no number of decimals is set; 0 would be a real setting.
    EXPECT_EQ(real.getNumDecimals(), -1);
    EXPECT_EQ(real.getConstraint(), nullptr);
}

TEST(GeodataAttributeTypes, TextsFallBackToTheDefault)
{
    ZdiStringAttributeType base("navn", "NAVN", "the name", false, 0, 1, nullptr);
    ZdiStringAttributeType refined;
    refined.setDefaultAttributeType(&base);
    EXPECT_EQ(refined.getName(), "navn");
    EXPECT_EQ(refined.getZOZOName(), "NAVN");
    EXPECT_EQ(refined.getDescription(), "the name");
    // The qualified call reads the stored name without the fallback, which shows that the lookup
    // above left nothing behind in the object.
    EXPECT_EQ(refined.ZdiType::getName(), "");

    // Assignment materialises the ZOZO name, not the name.
    ZdiStringAttributeType target;
    target = refined;
    EXPECT_EQ(target.ZdiType::getName(), "");
    EXPECT_EQ(target.getName(), "navn"); // through the copied default link
    // Cutting the link leaves just what the assignment stored: the name is gone, while "NAVN"
    // stays.
    target.setDefaultAttributeType(nullptr);
    EXPECT_EQ(target.getName(), "");
    EXPECT_EQ(target.getZOZOName(), "NAVN");

    refined.setName("eget");
    EXPECT_EQ(refined.getName(), "eget");
}

TEST(GeodataAttributeTypes, FallbacksEndOnALoop)
{
    // The links form the ring a, b, c, a. With nothing set anywhere, a lookup must notice that it
    // has come round and give the empty value instead of running forever.
    ZdiRealAttributeType a, b, c;
    a.setDefaultAttributeType(&b);
    b.setDefaultAttributeType(&c);
    c.setDefaultAttributeType(&a);
    EXPECT_EQ(a.getName(), "");
    EXPECT_EQ(a.getZOZOName(), "");
    EXPECT_EQ(a.getNumDecimals(), -1);
    // The value sits at the last stop before the ring closes: a finds "C" two links away and b
    // finds 4 one link away, so the walk may not give up early.
    c.setZOZOName("C");
    c.setNumDecimals(4);
    EXPECT_EQ(a.getZOZOName(), "C");
    EXPECT_EQ(b.getNumDecimals(), 4);

    ZdiCodeListAttributeType x, y;
    x.setDefaultAttributeType(&y);
    y.setDefaultAttributeType(&x);
    EXPECT_EQ(x.numCodeTypes(), 0);
    EXPECT_EQ(x.getCodeType(0), nullptr);
    // Comparing also reads the codes through the fallback, so it has to end on the ring as well.
    EXPECT_TRUE(x.equal(x));

    ZdiEnumAttributeType self;
    // The shortest ring is a type that is its own default.
    self.setDefaultAttributeType(&self);
    EXPECT_EQ(self.getDescription(), "");
}

TEST(GeodataAttributeTypes, DecimalsFallBackToARealDefaultOnly)
{
    ZdiRealAttributeType two("r", "R", "", false, 0, 1, nullptr, 2);
    ZdiIntegerAttributeType integer;
    ZdiRealAttributeType own;
    own.setDefaultAttributeType(&two);
    EXPECT_EQ(own.getNumDecimals(), 2);
    // An integer type has no decimals to offer, so the lookup ends with -1 although a default is
    // linked.
    own.setDefaultAttributeType(&integer);
    EXPECT_EQ(own.getNumDecimals(), -1);

    // One relying on a default of 3, one storing 3: equal both ways.
    ZdiRealAttributeType three("r", "R", "", false, 0, 1, nullptr, 3);
    // The stored -1 defers to the default, so this type presents 3, the same as b stores itself.
    ZdiRealAttributeType a("h", "H", "", false, 0, 1, nullptr, -1);
    a.setDefaultAttributeType(&three);
    ZdiRealAttributeType b("h", "H", "", false, 0, 1, nullptr, 3);
    b.setDefaultAttributeType(&three);
    copy_persistentid_and_uuid(a, b);
    EXPECT_TRUE(b.equal(a));
    EXPECT_TRUE(a.equal(b));
    // Now b presents 2 against the 3 that a gets from its default, and the two differ in both
    // directions.
    b.setNumDecimals(2);
    EXPECT_FALSE(a.equal(b));
    EXPECT_FALSE(b.equal(a));

    // The copy materialises the fallback.
    ZdiRealAttributeType copy(a);
    // Without the link the copy still answers 3, so the number was stored when copying and not
    // merely reached through the default.
    copy.setDefaultAttributeType(nullptr);
    EXPECT_EQ(copy.getNumDecimals(), 3);
}

TEST(GeodataAttributeTypes, CodeListsFallBackWhenEmpty)
{
    ZdiCodeListAttributeType base;
    // The list takes over the codes created here; the test deletes none of them.
    base.addCodeType(new ZdiCodeType("a", "", "A"));
    base.addCodeType(new ZdiCodeType("b", "", "B"));
    base.addCodeType(new ZdiCodeType("c", "", "C"));
    ZdiCodeListAttributeType empty;
    empty.setDefaultAttributeType(&base);
    EXPECT_EQ(empty.numCodeTypes(), 3);
    EXPECT_FALSE(empty.hasPrivateCodeTypes());
    // The fallback hands out the default's own object, not a copy, so a change made through it
    // would reach the default too.
    EXPECT_EQ(empty.getCodeType(0), base.getCodeType(0));
    EXPECT_EQ(empty.getCodeType(3), nullptr);

    // Unlike the decimals, the codes are not materialised by a copy: the clone stays empty and
    // reaches the three through its link.
    std::unique_ptr<ZdiCodeListAttributeType> clone(empty.clone());
    EXPECT_FALSE(clone->hasPrivateCodeTypes());
    EXPECT_EQ(clone->numCodeTypes(), 3);

    // One code of its own hides the whole default list, so the count drops from 3 to 1 rather than
    // rising to 4.
    empty.addCodeType(new ZdiCodeType("z", "", "Z"));
    EXPECT_EQ(empty.numCodeTypes(), 1);
    EXPECT_TRUE(empty.hasPrivateCodeTypes());
    EXPECT_EQ(empty.getCodeType(0)->getValue(), "Z");

    // A default that is not a code list ends the walk.
    ZdiStringAttributeType text;
    ZdiCodeListAttributeType other;
    other.setDefaultAttributeType(&text);
    EXPECT_EQ(other.numCodeTypes(), 0);

    // Index 1 is just past the only code. Removing there throws, whereas getCodeType answers a bad
    // index with nullptr.
    EXPECT_THROW(empty.removeCodeType(1), std::out_of_range);
    // Putting the code already held back into its slot returns -1 and must not delete it.
    EXPECT_EQ(empty.setCodeType(0, empty.getCodeType(0)), -1);
    EXPECT_EQ(empty.numCodeTypes(), 1);
}

TEST(GeodataAttributeTypes, CodeTypesCompareByContent)
{
    ZdiCodeType a("a", "first", "A");
    ZdiCodeType b("a", "first", "A");
    // The identities differ, yet the codes are equal: identity plays no part in comparing codes.
    EXPECT_NE(a.getPersistentID(), b.getPersistentID());
    EXPECT_TRUE(a.equal(b));
    b.setValue("B");
    EXPECT_FALSE(a.equal(b));

    // Code lists compare their codes as the fallback presents them, in any order.
    ZdiCodeListAttributeType x, y;
    x.addCodeType(new ZdiCodeType("a", "", "A"));
    x.addCodeType(new ZdiCodeType("b", "", "B"));
    y.addCodeType(new ZdiCodeType("b", "", "B"));
    y.addCodeType(new ZdiCodeType("a", "", "A"));
    copy_persistentid_and_uuid(x, y);
    EXPECT_TRUE(x.equal(y));
    // Position 0 in y holds the code "b". It is changed in place, and one differing definition is
    // enough to make the lists unequal.
    y.getCodeType(0)->setDefinition("changed");
    EXPECT_FALSE(x.equal(y));
}

TEST(GeodataAttributeTypes, ConstraintTreesAreOwnedAndCopied)
{
    // The first argument becomes the right child and the second the left, which is why the
    // less-than with 9 is looked for on the left below.
    auto* tree = new ZdiAND(new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 1)),
                            new ZdiLessThan(false, new ZdiIntegerAttribute("v", nullptr, 9)));
    auto source = std::make_unique<ZdiIntegerAttributeType>("n", "N", "", false, 0, 1, tree);
    ZdiIntegerAttributeType target;
    target = *source;
    ASSERT_NE(target.getConstraint(), nullptr);
    EXPECT_NE(target.getConstraint(), tree);
    // With the source and its tree gone, the reads that follow work only if the target owns nodes
    // of its own.
    source.reset();
    auto* copied = dynamic_cast<ZdiAND*>(target.getConstraint());
    ASSERT_NE(copied, nullptr);
    auto* leaf = dynamic_cast<ZdiLessThan*>(copied->getLeftChild());
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(leaf->getValue())->getValue(), 9);

    // The same tree again: nothing deleted.
    target.setConstraint(target.getConstraint());
    EXPECT_EQ(target.getConstraint(), copied);
    target.setConstraint(nullptr);
    EXPECT_EQ(target.getConstraint(), nullptr);
}

TEST(GeodataAttributeTypes, ConstraintsCompareByTheirRootClass)
{
    // An operator without children equals one with two, because the type compares just the class
    // of the root.
    ZdiIntegerAttributeType a("n", "N", "", false, 0, 1, new ZdiAND);
    ZdiIntegerAttributeType b("n", "N", "", false, 0, 1,
                              new ZdiAND(new ZdiOR, new ZdiEqual(true, nullptr)));
    copy_persistentid_and_uuid(a, b);
    EXPECT_TRUE(a.equal(b));
    b.setConstraint(new ZdiOR);
    EXPECT_FALSE(a.equal(b));
    // A missing constraint differs from a present one whichever side lacks it; two missing ones
    // are equal.
    b.setConstraint(nullptr);
    EXPECT_FALSE(a.equal(b));
    EXPECT_FALSE(b.equal(a));
    a.setConstraint(nullptr);
    EXPECT_TRUE(a.equal(b));
}

TEST(GeodataAttributeTypes, ListAndStructTypesLinkTheirParts)
{
    ZdiIntegerAttributeType element;
    ZdiStringAttributeType member;
    auto list = std::make_unique<ZdiListAttributeType>("l", "L", "", false, 0, 9, &element);
    ZdiListAttributeType copy(*list);
    // Copying a list type copies the link, so both lists point to the same element type.
    EXPECT_EQ(copy.getAttributeType(), &element);
    copy_persistentid_and_uuid(*list, copy);
    EXPECT_TRUE(copy.equal(*list));
    ZdiListAttributeType untyped;
    copy_persistentid_and_uuid(*list, untyped);
    // Name, ZOZO name and upper bound are brought in line with the list, leaving the missing
    // element type as the difference. Both directions are tried because the null can be on either
    // side.
    untyped.setZOZOName("L");
    untyped.setMultiplicityMax(9);
    untyped.setName("l");
    EXPECT_FALSE(untyped.equal(*list));
    EXPECT_FALSE(list->equal(untyped));

    auto record = std::make_unique<ZdiStructAttributeType>("s", "S", "", false, 0, 1);
    record->addAttributeType(&member);
    record->addAttributeType(&element);
    ZdiStructAttributeType recordCopy(*record);
    EXPECT_EQ(recordCopy.getAttributeType(0), &member);
    // The members are objects on the stack, so neither destroying the record nor removing or
    // clearing entries may delete them; these calls just drop links.
    record.reset();
    recordCopy.removeAttributeType(0);
    recordCopy.clearAttributeTypes();
    // Members belong to their registry: still alive.
    EXPECT_EQ(member.getMultiplicityMax(), 1);
}

} // namespace
