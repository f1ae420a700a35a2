// Setting attributes by path: building structs and lists, kind checks against the
// declared types, copying into existing attributes, and the holder entries.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

namespace {

// Opens the messages that setAttribute reports, also when it is reached through setAttributeTo.
// The messages about position classes do not carry it.
const std::string prefix = "DRGdmAttribute::setAttribute : ";

} // namespace

TEST(Set, UntypedPathsBuildStructsAndLists)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto feature = t::feature({});
    // With no type given, the path alone decides what is built: $ makes a struct and # makes a
    // list. The value comes in without a name and takes the last name of the path. What is
    // returned is the outermost attribute, here the struct TEKST.
    ZdiAttribute* text = access.setAttributeTo(feature.get(), nullptr, "TEKST$STRENG",
                                               t::str("", "hei"), 0, &conflicts);
    ASSERT_EQ(feature->numAttributes(), 1);
    auto* record = dynamic_cast<ZdiStructAttribute*>(text);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getName(), "TEKST");
    ASSERT_EQ(record->numAttributes(), 1);
    EXPECT_EQ(record->getAttribute(0)->getName(), "STRENG");

    // The name before # goes to the list and the one after it to the element, so both are called
    // STRENG here.
    ZdiAttribute* repeated = access.setAttributeTo(feature.get(), nullptr, "STRENG#STRENG",
                                                   t::str("", "a"), 0, &conflicts);
    auto* list = dynamic_cast<ZdiListAttribute*>(repeated);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getName(), "STRENG");
    ASSERT_EQ(list->numAttributes(), 1);
    EXPECT_EQ(list->getAttribute(0)->getName(), "STRENG");
    EXPECT_EQ(conflicts.numConflicts(), 0);

    // Setting the member again fills the same struct; the struct is found without regard
    // to case, its members by their exact names.
    access.setAttributeTo(feature.get(), nullptr, "tekst$STRENG", t::str("", "igjen"), 0, &conflicts);
    // The two are the struct TEKST and the list STRENG; the lower case path did not create a
    // third.
    EXPECT_EQ(feature->numAttributes(), 2);
    // The pointer taken after the first call is still good, because the struct is filled in place
    // and not replaced.
    ASSERT_EQ(record->numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(record->getAttribute(0))->getValue(), "igjen");
    access.setAttributeTo(feature.get(), nullptr, "TEKST$streng", t::str("", "ny"), 0, &conflicts);
    EXPECT_EQ(record->numAttributes(), 2);
}

TEST(Set, TypedList)
{
    t::Types types;
    // The type declares STRENG as a list, so the plain name is enough in the paths below and no #
    // is needed.
    ZdiListAttributeType* strings = types.list("STRENG", types.string("STRENG"));
    ZdiFeatureType* type = types.feature("Tekst", {strings});
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto feature = t::feature({}, {}, type);
    // The list does not exist yet, and index -1 creates it with this value as its first element.
    access.setAttributeTo(feature.get(), type, "STRENG", t::str("", "a"), -1, &conflicts);
    // An index equal to the current count, here 1, appends. A smaller one changes the element that
    // is there, as index 0 does below.
    access.setAttributeTo(feature.get(), type, "STRENG", t::str("", "b"), 1, &conflicts);
    ASSERT_EQ(feature->numAttributes(), 1);
    auto* list = dynamic_cast<ZdiListAttribute*>(feature->getAttribute(0));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numAttributes(), 2);
    access.setAttributeTo(feature.get(), type, "STRENG", t::str("", "A"), 0, &conflicts);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(list->getAttribute(0))->getValue(), "A");
    // The element receives the type that the list type declares for its elements, not the list
    // type itself.
    EXPECT_EQ(list->getAttribute(0)->getAttributeType(), strings->getAttributeType());
    EXPECT_EQ(conflicts.numConflicts(), 0);

    // With two elements, index 2 would be the next free place. Index 5 would leave a gap, so the
    // value is refused and the list stays as it was.
    access.setAttributeTo(feature.get(), type, "STRENG", t::str("", "x"), 5, &conflicts);
    EXPECT_EQ(list->numAttributes(), 2);
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{prefix + "illegal index."});
}

TEST(Set, TypedPrimitive)
{
    t::Types types;
    ZdiRealAttributeType* height = types.real(L("HØYDE"));
    ZdiFeatureType* type = types.feature("Punkt", {height});
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto feature = t::feature({}, {}, type);

    // The name matches the declared type without regard to case. The integer 12 does not fit a
    // real attribute, so it is converted, and the returned attribute is a new object of the
    // declared class.
    ZdiAttribute* stored = access.setAttributeTo(feature.get(), type, L("høyde").c_str(),
                                                 t::integer("", 12), 0, &conflicts);
    auto* real = dynamic_cast<ZdiRealAttribute*>(stored);
    ASSERT_NE(real, nullptr);
    EXPECT_DOUBLE_EQ(real->getValue(), 12.0);
    EXPECT_EQ(real->getAttributeType(), height);
    ASSERT_EQ(t::texts(conflicts),
              std::vector<std::string>{prefix + "mismatch attributetype and attribute.\nZOZOName : " +
                                       L("HØYDE") +
                                       ", attribute is : IntegerAttribute, AttributeType : "
                                       "RealAttributeType\n"});
    // Level 0 marks a conflict that did not stop the call: the converted value was stored. The
    // refused path below is reported with level 21 instead.
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    // Each check compares the whole list of messages, so the conversion notice must not remain.
    conflicts.clearConflicts();

    // Nothing may follow a primitive in the path.
    access.setAttributeTo(feature.get(), type, (L("HØYDE") + "$X").c_str(), t::real("", 1), 0, &conflicts);
    EXPECT_EQ(t::texts(conflicts),
              std::vector<std::string>{prefix + "mismatch attribute type is primitive, name is not last in path."});
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    // The refused call adds nothing; the one attribute is the height stored earlier.
    EXPECT_EQ(feature->numAttributes(), 1);
}

TEST(Set, NameMismatchAndMissingArguments)
{
    t::Types types;
    ZdiRealAttributeType* height = types.real(L("HØYDE"));
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    // LENGDE is not the name of the given type, so nothing is made even though the value has the
    // right kind.
    EXPECT_EQ(access.setAttribute(nullptr, height, "LENGDE", t::real("", 1), 0, &conflicts), nullptr);
    EXPECT_EQ(access.setAttribute(nullptr, height, "", t::real("", 1), 0, &conflicts), nullptr);
    // X does not match the type's name either, but only the missing value is reported, so that
    // check comes before the comparison of names.
    EXPECT_EQ(access.setAttribute(nullptr, height, "X", nullptr, 0, &conflicts), nullptr);
    EXPECT_EQ(access.setAttribute(nullptr, height, "X", t::real("", 1), 0, nullptr), nullptr);
    // Four calls leave three messages: the last call had no conflict set to write to.
    EXPECT_EQ(t::texts(conflicts),
              (std::vector<std::string>{prefix + "mismatch typename and name not equal.",
                                        prefix + "attribute path/name is missing.",
                                        prefix + "pointer to new attribute is nullptr"}));
}

TEST(Set, ExistingAttributeOfAnotherKind)
{
    t::Types types;
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    // Untyped: the copy fails, so the string value takes the integer's place.
    auto untyped = t::feature({t::integer("NR", 5)});
    ZdiAttribute* result = access.setAttributeTo(untyped.get(), nullptr, "NR", t::str("", "7"), 0, &conflicts);
    ASSERT_NE(dynamic_cast<ZdiStringAttribute*>(result), nullptr);
    // The replacement takes the same place in the feature, and a pointer to the old integer must
    // not be used after it. The name comes from the path, since the value had none.
    EXPECT_EQ(untyped->getAttribute(0), result);
    EXPECT_EQ(result->getName(), "NR");

    // Typed: the string is converted first, then copied into the existing integer.
    ZdiIntegerAttributeType* number = types.integer("NR");
    ZdiFeatureType* type = types.feature("T", {number});
    auto typed = t::feature({t::integer("", 5, number)}, {}, type);
    ZdiAttribute* existing = typed->getAttribute(0);
    result = access.setAttributeTo(typed.get(), type, "NR", t::str("", "7"), 0, &conflicts);
    // The same object stays in the feature with a new value, so pointers to it remain usable,
    // unlike in the untyped case above.
    EXPECT_EQ(result, existing);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(existing)->getValue(), 7);
}

TEST(Set, OnlyTheMatchingStructMemberChanges)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto feature = t::feature({t::record("KVALITET", {t::integer("A", 1), t::integer("B", 2), t::integer("C", 3)})});
    auto* record = static_cast<ZdiStructAttribute*>(feature->getAttribute(0));
    // The neighbours are compared by address below, which shows that they are left alone and not
    // rebuilt with equal values.
    ZdiAttribute* a = record->getAttribute(0);
    ZdiAttribute* c = record->getAttribute(2);
    access.setAttributeTo(feature.get(), nullptr, "KVALITET$B", t::integer("", 20), 0, &conflicts);
    EXPECT_EQ(record->getAttribute(0), a);
    EXPECT_EQ(record->getAttribute(2), c);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(record->getAttribute(1))->getValue(), 20);
    EXPECT_EQ(feature->numAttributes(), 1);
}

TEST(Set, MergeAttributes)
{
    DRGdmAttribute access;
    ZdiIntegerAttribute target("", nullptr, 0);
    // The upper limit for a 32-bit target is exclusive: 2147483646 is copied and 2147483647 is
    // refused.
    ZdiInteger64Attribute wide("", nullptr, 2147483646);
    EXPECT_TRUE(access.mergeAttributes(&target, &wide, nullptr));
    EXPECT_EQ(target.getValue(), 2147483646);
    wide.setValue(2147483647);
    EXPECT_FALSE(access.mergeAttributes(&target, &wide, nullptr));
    wide.setValue(-5000000000LL);
    EXPECT_FALSE(access.mergeAttributes(&target, &wide, nullptr));
    // Two refused merges later the target still has the value from the one that succeeded, so a
    // failed merge changes nothing.
    EXPECT_EQ(target.getValue(), 2147483646);

    ZdiStringAttribute text("", nullptr, "");
    ZdiIntegerAttribute number("", nullptr, -42);
    // A string target accepts a number and stores it as decimal text with its sign.
    EXPECT_TRUE(access.mergeAttributes(&text, &number, nullptr));
    EXPECT_EQ(text.getValue(), "-42");
    ZdiEnumAttribute a("", nullptr);
    ZdiEnumAttribute b("", nullptr);
    // Two attributes of the same class are not enough for a merge: these enums have no type, and
    // the call returns false.
    EXPECT_FALSE(access.mergeAttributes(&a, &b, nullptr));

    std::unique_ptr<ZdiListAttribute> to(t::list("L", {t::integer("L", 1)}));
    std::unique_ptr<ZdiListAttribute> from(t::list("L", {t::integer("L", 2), t::integer("L", 3)}));
    EXPECT_TRUE(access.mergeAttributes(to.get(), from.get(), nullptr));
    // The target started with one element and the source has two. The result is two and not three,
    // so the source's elements are not appended to the old ones.
    ASSERT_EQ(to->numAttributes(), 2);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(to->getAttribute(1))->getValue(), 3);
}

TEST(Set, HolderEntries)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    ZdiPosition3D plain(1, 2, 3);
    // The call gets the position itself and not the line that holds it, so it cannot put an object
    // of another class in its place as setAttributeOfPolylinePosition does. The value is refused
    // with a message.
    EXPECT_EQ(access.setAttributeValue(&plain, nullptr, "X", t::integer("", 1), 0, &conflicts), nullptr);
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Kan ikke sette egenskap, type = Position3D."});

    ZdiPosition2DWAttributes position(1, 2, nullptr);
    // A null conflict set is accepted here, and the value is still stored.
    ZdiAttribute* stored = access.setAttributeValue(&position, nullptr, "BUE$RADIUS", t::real("", 4), 0, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(position.numAttributes(), 1);
    EXPECT_EQ(stored->getName(), "BUE");

    // A feature's own type governs when none is given.
    t::Types types;
    ZdiRealAttributeType* length = types.real("LENGDE");
    ZdiFeatureType* type = types.feature("Veg", {length});
    auto feature = t::feature({}, {}, type);
    stored = access.setAttributeValue(feature.get(), nullptr, "LENGDE", t::real("", 4), 0, nullptr);
    ASSERT_NE(stored, nullptr);
    // Comparing the type pointers proves that the feature's own type was used; an untyped call
    // would have stored the value without one.
    EXPECT_EQ(stored->getAttributeType(), length);
}
