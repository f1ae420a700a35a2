// Values from text: type paths, attributes made from texts of every kind, number and
// date reading, the text of value constraints and code-list values.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"
#include "ZdiConstraintTree.h"

using t::L;

// A bare name is searched for at every depth. In the typed path text, $ leads to a struct member
// and # to a list element.
TEST(TypePath, ShortestThenLatest)
{
    t::Types types;
    ZdiStringAttributeType* memberString = types.string("STRENG");
    ZdiStructAttributeType* text = types.record("TEKST", {memberString});
    ZdiStringAttributeType* topString = types.string("STRENG");
    DRGdmAttribute access;
    DRGdmAttribute::TypePath path;

    // STRENG can be reached both through TEKST and directly. The direct path of one step wins
    // although its type was added last.
    ZdiFeatureType* both = types.feature("A", {text, topString});
    ASSERT_TRUE(access.findTypePath(both, "STRENG", path));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path.front().type, topString);
    EXPECT_EQ(DRGdmAttribute::typePathText(path), "STRENG");

    ZdiFeatureType* nested = types.feature("B", {text});
    ASSERT_TRUE(access.findTypePath(nested, "STRENG", path));
    EXPECT_EQ(DRGdmAttribute::typePathText(path), "TEKST$STRENG");
    ASSERT_TRUE(access.findTypePath(nested, "TEKST$STRENG", path));
    // Kept to show that a failed search does not empty or shorten the path the caller passed in.
    DRGdmAttribute::TypePath unchanged = path;
    EXPECT_FALSE(access.findTypePath(nested, "ANNET$STRENG", path));
    EXPECT_EQ(path.size(), unchanged.size());

    // Two equally short paths: the later attribute type wins.
    ZdiStructAttributeType* other = types.record("ANNET", {types.string("STRENG")});
    ZdiFeatureType* two = types.feature("C", {text, other});
    ASSERT_TRUE(access.findTypePath(two, "STRENG", path));
    EXPECT_EQ(DRGdmAttribute::typePathText(path), "ANNET$STRENG");

    // List and element share the ZOZO name. The search does not stop at the list but goes on to
    // the element type, so one given name yields two steps.
    ZdiListAttributeType* repeated = types.list("STRENG", types.string("STRENG"));
    ZdiFeatureType* listed = types.feature("D", {repeated});
    ASSERT_TRUE(access.findTypePath(listed, "STRENG", path));
    EXPECT_EQ(DRGdmAttribute::typePathText(path), "STRENG#STRENG");
    // An index given in the path is kept in its step and written back out by typePathText.
    ASSERT_TRUE(access.findTypePath(listed, "STRENG#3#STRENG", path));
    EXPECT_EQ(DRGdmAttribute::typePathText(path), "STRENG#3#STRENG");
}

// Runs validateConstraints over texts for each kind of type and compares the result through
// valueToString, so the expected values are in output form, not in the form of the input.
TEST(ValueFromText, ByTheKindOfTheType)
{
    t::Types types;
    DRGdmAttribute access;
    struct Case {
        ZdiAttributeType* type;
        std::string text;
        std::string value;
        // Number of conflicts expected for the row. An unreadable text still yields an attribute,
        // holding a fallback value, and the report is what tells the two apart.
        int reports;
    };
    auto* boolean = types.make<ZdiBoolAttributeType>("b", "B", "", false, 0, 1, nullptr);
    auto* character = types.make<ZdiCharAttributeType>("c", "C", "", false, 0, 1, nullptr);
    auto* date = types.make<ZdiDateAttributeType>("d", "D", "", false, 0, 1, nullptr);
    auto* dateTime = types.make<ZdiDateTimeAttributeType>("t", "T", "", false, 0, 1, nullptr);
    auto* number = types.integer("I");
    auto* wide = types.make<ZdiInteger64AttributeType>("w", "W", "", false, 0, 1, nullptr);
    auto* real = types.real("R");
    // Booleans accept several spellings, and anything else becomes NEI with a report. A character
    // takes the first of "AB" and reports the rest, while an empty text gives * silently. A
    // decimal comma is refused for numbers, so "12,5" and "1,5" fall back to -1. A real is read as
    // far as it makes sense: "2.5.0" gives 2.5, shown with three decimals.
    const Case cases[] = {
        {boolean, "Ja", "JA", 0},          {boolean, "y", "JA", 0},     {boolean, "1", "JA", 0},
        {boolean, "T", "JA", 0},           {boolean, "Nei", "NEI", 0},  {boolean, "0", "NEI", 0},
        {boolean, "F", "NEI", 0},          {boolean, "n", "NEI", 0},    {boolean, "x", "NEI", 1},
        {boolean, "", "NEI", 1},           {character, "AB", "A", 1},   {character, "", "*", 0},
        {date, "15.06.2021", "20210615", 0}, {date, "abc", "10000101", 1},
        {dateTime, "31.01.2024 14:05:09", "20240131140509", 0},
        {number, "12.0", "12", 0},         {number, "12,5", "-1", 1},   {number, " 7 ", "7", 0},
        {wide, "9000000000", "9000000000", 0},
        {real, "1e3", "1000.000", 0},      {real, "2.5.0", "2.500", 0}, {real, "1,5", "-1.000", 1},
    };
    for (const Case& c : cases) {
        // Created anew for each row, so the count below belongs to that row alone.
        ZdiConflictSet conflicts;
        // The caller owns the returned attribute, hence the unique_ptr.
        std::unique_ptr<ZdiAttribute> made(access.validateConstraints(c.type, c.text, &conflicts));
        ASSERT_NE(made, nullptr) << c.text;
        EXPECT_EQ(made->getAttributeType(), c.type);
        // The attribute gets its type but no name of its own. The message checked after the loop
        // names I, the ZOZO name of the type.
        EXPECT_EQ(made->getName(), "");
        EXPECT_EQ(access.valueToString(made.get()), c.value) << c.type->type_str() << " " << c.text;
        EXPECT_EQ(conflicts.numConflicts(), c.reports) << c.text;
        if (c.reports > 0) {
            EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
            EXPECT_EQ(conflicts.getConflict(0)->getECode(), 42);
        }
    }
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiAttribute> fallback(access.validateConstraints(number, "12,5", &conflicts));
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Feil ved tolking av tallverdi. I 12,5");
    // No value is made for a list type: the result is null, and a null conflict set is accepted.
    EXPECT_EQ(access.validateConstraints(types.list("L", number), "1", nullptr), nullptr);
}

// The result packs year, month, day, hour, minute and second into 14 digits, with 999999 standing
// for a missing or unusable time. "31.01.2024 14:05:09" gives 20240131140509.
TEST(ParseDateTime, Table)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Unreadable dates give -1, but an empty text gives all nines. Two-digit years are split
    // between centuries: 24 becomes 1924 and 05 becomes 2005. Years 1000 and 2100 are refused,
    // 2099 is not. A time needs its seconds, so "14:05" counts as none; 24:00:00 is accepted and
    // 25:00:00 is not. Digits after the fourteenth are dropped.
    const Case cases[] = {
        {"31.01.2024", 20240131999999}, {"31.01.2024 14:05:09", 20240131140509},
        {"31.01.24", 19240131999999},   {"31.01.05", 20050131999999},
        {"31.01.2024 14:05", 20240131999999}, {"01.01.1000", -1},
        {"32.01.2024", -1},             {"31.02.2024", 20240231999999},
        {"20240131", 20240131999999},   {"20240131140509123", 20240131140509},
        {"abc", -1},                    {"", 99999999999999},
        {"1/2/2100", -1},               {"1-2-2099 24:00:00", 20990201240000},
        {"5.6.2020 25:00:00", 20200605999999}, {"5.6.2020 12ab", 20200605999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DRGdmAttribute::parseDateTime(c.text), c.value) << c.text;
}

TEST(ValueFromString, IntoExistingAttributes)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    ZdiDateAttribute date("DATO", nullptr, 0);
    EXPECT_TRUE(access.valueFromString(&date, "31.01.2024", &conflicts));
    // A date attribute holds just the first eight digits of what parseDateTime returns, so
    // 20240131999999 is stored as 20240131 and the empty text as 99999999.
    EXPECT_EQ(date.getValue(), 20240131);
    EXPECT_TRUE(access.valueFromString(&date, "", &conflicts));
    EXPECT_EQ(date.getValue(), 99999999);
    // True means that the kind of attribute is handled, not that the text was readable: "abc"
    // returns true, stores -1 and leaves a report.
    EXPECT_TRUE(access.valueFromString(&date, "abc", &conflicts));
    EXPECT_EQ(date.getValue(), -1);
    // The empty text before it added no report, so the set holds this one message only.
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Feil ved tolking av dato. DATO abc"});

    ZdiCharAttribute character("C", nullptr, 'q');
    // Two characters do not fit: the old 'q' stays. validateConstraints, by contrast, keeps the
    // first character.
    EXPECT_TRUE(access.valueFromString(&character, "ab", &conflicts));
    EXPECT_EQ(character.getValue(), 'q');

    ZdiTimeAttribute time("TID", nullptr, 0);
    EXPECT_FALSE(access.valueFromString(&time, "12", &conflicts));
    // The set has gathered reports from the calls above, so the latest one is looked up from the
    // end.
    EXPECT_EQ(conflicts.getConflict(conflicts.numConflicts() - 1)->getDescription(),
              "Attribute has unknown type_code. (TimeAttribute )");

    // A list passes the text on to its first element. With no element there is nothing to convert
    // into and the call returns false.
    ZdiListAttribute empty("L", nullptr);
    EXPECT_FALSE(access.valueFromString(&empty, "1", nullptr));
    std::unique_ptr<ZdiListAttribute> list(t::list("L", {t::real("L", 0)}));
    EXPECT_TRUE(access.valueFromString(list.get(), "2.5", nullptr));
    EXPECT_DOUBLE_EQ(static_cast<ZdiRealAttribute*>(list->getAttribute(0))->getValue(), 2.5);
}

TEST(SetFromText, TypedAndUntyped)
{
    t::Types types;
    ZdiRealAttributeType* height = types.real(L("HØYDE"));
    ZdiStructAttributeType* text = types.record("TEKST", {types.string("STRENG")});
    ZdiFeatureType* type = types.feature("Punkt", {height, text});
    DRGdmAttribute access;
    ZdiConflictSet conflicts;

    auto typed = t::feature({}, {}, type);
    // The name is matched without regard to case, including ø against Ø in the 8-bit character
    // set. The feature's type then decides that the value becomes a real.
    ZdiAttribute* stored = access.setAttributeFromText(typed.get(), L("høyde").c_str(), "12.5", 0, &conflicts);
    ASSERT_NE(dynamic_cast<ZdiRealAttribute*>(stored), nullptr);
    EXPECT_EQ(stored->getAttributeType(), height);
    // STRENG exists only inside TEKST in this type, so the struct is built around it, and the
    // returned pointer is that outermost attribute and not the string.
    stored = access.setAttributeFromText(typed.get(), "STRENG", "hei", 0, &conflicts);
    ASSERT_NE(dynamic_cast<ZdiStructAttribute*>(stored), nullptr);
    EXPECT_EQ(access.getZOZOName(stored), "TEKST");

    auto untyped = t::feature({t::integer("NR", 1)});
    // Null is no failure here: the existing NR was updated in place, so there is no newly stored
    // attribute to return.
    EXPECT_EQ(access.setAttributeFromText(untyped.get(), "NR", "17", 0, &conflicts), nullptr);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(untyped->getAttribute(0))->getValue(), 17);
    // With no type and no attribute of that name, the value is stored as a string. The count of 2
    // below shows that NR was not duplicated.
    stored = access.setAttributeFromText(untyped.get(), "NAVN", "Lia", 0, &conflicts);
    ASSERT_NE(dynamic_cast<ZdiStringAttribute*>(stored), nullptr);
    EXPECT_EQ(stored->getName(), "NAVN");
    EXPECT_EQ(untyped->numAttributes(), 2);
    EXPECT_EQ(conflicts.numConflicts(), 0);

    std::string pathText;
    // Makes the attribute without putting it into a feature, so the caller owns it; pathText
    // receives the full path found for the bare name.
    std::unique_ptr<ZdiAttribute> made(access.makeAttributeFromText(type, "STRENG", "x", pathText, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pathText, "TEKST$STRENG");
}

// The type of the output variable selects the overload. A fraction of zeros still passes as an
// integer ("12.", "12.000"), while "12.5" and "1e3" are readable only as reals. 99999999999 is
// beyond the 32-bit maximum of 2147483647, so the integer column is false.
TEST(ParseNumber, Table)
{
    DRGdmAttribute access;
    struct Case {
        const char* text;
        bool integer;
        bool real;
        double value;
    };
    const Case cases[] = {
        {"12", true, true, 12},   {" 12 ", true, true, 12}, {"12.", true, true, 12},
        {"12.0", true, true, 12}, {"12.000", true, true, 12}, {"12.5", false, true, 12.5},
        {"12a", false, false, 0}, {"1e3", false, true, 1000}, {"2.5.0", false, true, 2.5},
        {"", false, false, 0},    {"abc", false, false, 0}, {"-7", true, true, -7},
        {"inf", false, false, 0}, {"99999999999", false, true, 99999999999.0},
    };
    for (const Case& c : cases) {
        std::int32_t i = 0;
        double d = 0;
        EXPECT_EQ(access.parseNumber("N", c.text, i, nullptr), c.integer) << c.text;
        EXPECT_EQ(access.parseNumber("N", c.text, d, nullptr), c.real) << c.text;
        // The value column is only a filler 0 in rows where the real overload fails.
        if (c.real) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        }
    }
    // The 64-bit overload reads the number that was too large for 32 bits in the table.
    std::int64_t wide = 0;
    EXPECT_TRUE(access.parseNumber("N", "99999999999", wide, nullptr));
    EXPECT_EQ(wide, 99999999999);
    ZdiConflictSet conflicts;
    std::int32_t value = 0;
    access.parseNumber(L("HØYDE"), "12,5", value, &conflicts);
    // The message holds the name exactly as passed in, in 8-bit form, so the expected text has to
    // go through L as well.
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Feil ved tolking av tallverdi. " + L("HØYDE") + " 12,5"});
}

TEST(Constraint, AsText)
{
    DRGdmAttribute access;
    auto equal = [](ZdiPrimitiveAttribute* value) { return new ZdiEqual(false, value); };
    auto integer = [](int v) { return new ZdiIntegerAttribute("", nullptr, v); };
    // ZdiConstraintOperator(first, second): the first becomes the right child.
    std::unique_ptr<ZdiConstraintNode> list(
        new ZdiOR(new ZdiOR(equal(integer(3)), equal(integer(2))), equal(integer(1))));
    EXPECT_EQ(access.getConstraintAsString(list.get()), "1,2,3");
    std::unique_ptr<ZdiConstraintNode> range(new ZdiAND(new ZdiLessThanOrEqual(false, integer(10)),
                                                        new ZdiGreaterThanOrEqual(false, integer(1))));
    EXPECT_EQ(access.getConstraintAsString(range.get()), "1-10");
    // Strict integer bounds are turned into inclusive ones: greater than 1 starts at 2, and less
    // than 10 ends at 9.
    std::unique_ptr<ZdiConstraintNode> strict(new ZdiAND(new ZdiLessThan(false, integer(10)),
                                                         new ZdiGreaterThan(false, integer(1))));
    EXPECT_EQ(access.getConstraintAsString(strict.get()), "2-9");
    // The dash with nothing before it marks a range without a lower bound, not a negative number.
    std::unique_ptr<ZdiConstraintNode> upper(new ZdiLessThanOrEqual(false, integer(10)));
    EXPECT_EQ(access.getConstraintAsString(upper.get()), "-10");
    std::unique_ptr<ZdiConstraintNode> below(new ZdiLessThan(false, integer(10)));
    EXPECT_EQ(access.getConstraintAsString(below.get()), "-9");
    // The not-equal part adds nothing to the text, not even a comma. The string loses its outer
    // blanks and quotes, and the doubled quote inside becomes a single one.
    std::unique_ptr<ZdiConstraintNode> mixed(
        new ZdiOR(new ZdiNotEqual(false, integer(5)),
                  equal(new ZdiStringAttribute("", nullptr, "  'O''Hara' "))));
    EXPECT_EQ(access.getConstraintAsString(mixed.get()), "O'Hara");
    std::unique_ptr<ZdiConstraintNode> real(equal(new ZdiRealAttribute("", nullptr, 2.5)));
    EXPECT_EQ(access.getConstraintAsString(real.get()), "2.500");
    // The cast selects the overload taking an attribute type; a null type yields an empty text.
    EXPECT_EQ(access.getConstraintAsString(static_cast<ZdiAttributeType*>(nullptr)), "");
}

// Looks up a code by its value, the third argument of ZdiCodeType, and hands back its name and
// definition.
TEST(CodeList, NameAndDefinitionOfAValue)
{
    ZdiCodeListAttributeType type("Kode", "KODE", "", false, 0, 1, nullptr);
    type.addCodeType(new ZdiCodeType("Veg", "En veg", "1"));
    type.addCodeType(new ZdiCodeType("Sti", "En sti", "2"));
    DRGdmAttribute access;
    // Filled beforehand so that the checks show the outputs really being overwritten.
    std::string name = "old";
    std::string definition = "old";
    std::string value;
    ZdiCodeListAttribute known("", &type, "2");
    EXPECT_TRUE(access.getCodeListValue(&known, name, definition, value));
    EXPECT_EQ(name, "Sti");
    EXPECT_EQ(definition, "En sti");
    EXPECT_EQ(value, "2");
    // A value missing from the list still returns true, with name and definition cleared so that
    // nothing remains of the previous lookup.
    ZdiCodeListAttribute unknown("", &type, "9");
    EXPECT_TRUE(access.getCodeListValue(&unknown, name, definition, value));
    EXPECT_EQ(name, "");
    EXPECT_EQ(definition, "");
    // Without a code-list type there are no codes to search, and only then is the result false.
    ZdiCodeListAttribute untyped("", nullptr, "1");
    EXPECT_FALSE(access.getCodeListValue(&untyped, name, definition, value));
}
