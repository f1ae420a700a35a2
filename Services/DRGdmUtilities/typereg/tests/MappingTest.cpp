/*
 * Runs DRGDM::mapAttribute on attributes of many kinds and checks what comes back, together with
 * the conflicts it reports. The conversions of single values are table driven: a row supplies
 * factories for the target type and the source, the flags and the expected texts, and one
 * parameterized test builds, maps and compares them. Results are compared as text through
 * describe(), which walks lists and structs recursively. The later tests cover lists, structs and
 * the removal of type references by hand, because there the identity of the returned pointer, the
 * names and the type links matter as well as the value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DRGdmFormat.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// "Class:value" of an attribute, its elements or members in brackets.
std::string describe(const ZdiAttribute* a)
{
    // A null result is a regular outcome of a mapping, so it gets a text of its own that a table
    // row can expect. This also ends the recursion for a null element.
    if (a == nullptr)
        return "null";
    // type_str() must have at least the 9 characters that are cut off: "IntegerAttribute" becomes
    // "Integer". A shorter text would make the unsigned size wrap and resize() throw.
    std::string kind = a->type_str();
    kind.resize(kind.size() - 9);  // "Attribute"
    // Stays empty for a kind that no branch below handles, so a blob comes out as "Blob:". A code
    // list has no branch of its own either; its value, as in "CodeList:0301", is read through the
    // string branch.
    std::string value;
    if (auto* s = dynamic_cast<const ZdiStringAttribute*>(a))
        value = s->getValue();
    else if (auto* i = dynamic_cast<const ZdiIntegerAttribute*>(a))
        value = DRGdmText::decimal(i->getValue());
    else if (auto* l = dynamic_cast<const ZdiInteger64Attribute*>(a))
        value = DRGdmText::decimal(l->getValue());
    else if (auto* r = dynamic_cast<const ZdiRealAttribute*>(a))
        value = drgdm::fixed(r->getValue(), 3);
    else if (auto* c = dynamic_cast<const ZdiCharAttribute*>(a))
        value = std::string(1, c->getValue());
    else if (auto* b = dynamic_cast<const ZdiBoolAttribute*>(a))
        value = b->getValue() ? "true" : "false";
    else if (auto* d = dynamic_cast<const ZdiDateAttribute*>(a))
        value = DRGdmText::decimal(d->getValue());
    else if (auto* t = dynamic_cast<const ZdiDateTimeAttribute*>(a))
        value = DRGdmText::decimal(t->getValue());
    else if (auto* list = dynamic_cast<const ZdiListAttribute*>(a)) {
        value = "[";
        // The separator goes before each element but the first, so an empty list gives "[]" and
        // two integers give "[Integer:1,Integer:2]".
        for (int k = 0; k < list->numAttributes(); ++k)
            value += (k ? "," : "") + describe(list->getAttribute(k));
        value += "]";
    } else if (auto* st = dynamic_cast<const ZdiStructAttribute*>(a)) {
        value = "{";
        // Members are written in stored order with their names, so the order in which a struct
        // holds them is part of what is compared.
        for (int k = 0; k < st->numAttributes(); ++k)
            value += (k ? "," : "") + st->getAttribute(k)->getName() + "=" + describe(st->getAttribute(k));
        value += "}";
    }
    return kind + ":" + value;
}

using Make = std::function<ZdiAttribute*()>;
using MakeType = std::function<ZdiAttributeType*()>;

// One row of the table. It holds factories and not finished objects, because rows are copied by
// the test framework while the mapping takes ownership of the source; a stored pointer would be
// shared between the copies.
struct MapCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and consist of
    // letters, digits or underscores.
    const char* name;
    MakeType type;
    Make source;
    // Passed unchanged to mapAttribute. In the table it is 0 except for one row with 0x800, where
    // a list of several values gives its first element.
    int flags;
    std::string expected;   // describe() of the result
    std::string conflict;   // the one conflict expected, or empty
};

// Found by googletest through the namespace of MapCase, so it must stay in the same one. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const MapCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class T>
MakeType typeOf()
{
    // The name "T" reappears in the conflict texts below. The multiplicity 0 to 1 makes the type a
    // single one, which is why a list of several values is reported as repeated.
    return [] { return new T("T", "TZ", "", false, 0, 1, nullptr); };
}

Make str(const std::string& v, const std::string& name = "s")
{
    // Captures by value: the lambda runs long after the arguments of str() are gone.
    return [v, name] { return new ZdiStringAttribute(name, nullptr, v); };
}

// The name is a parameter because it can change the result: 301 named "KOMM" maps to the code
// "0301", but named "X" to "301".
Make integer(int v, const std::string& name = "i")
{
    return [v, name] { return new ZdiIntegerAttribute(name, nullptr, v); };
}

Make intList(std::vector<int> values)
{
    // Builds a new list with new elements at each call, so a mapping that changes or deletes its
    // source can't affect another test.
    return [values] {
        auto* list = new ZdiListAttribute("L", nullptr);
        for (int v : values)
            list->addAttribute(new ZdiIntegerAttribute("L", nullptr, v));
        return list;
    };
}

class Mapping : public testing::TestWithParam<MapCase> {};

// Each case maps a new source attribute with keepSource false (the mapping owns it).
TEST_P(Mapping, ConvertsOrReports)
{
    const MapCase& c = GetParam();
    // Declared before the result's owner and so destroyed after it; the result may still point to
    // this type.
    std::unique_ptr<ZdiAttributeType> type(c.type());
    ZdiConflictSet conflicts;
    ZdiAttribute* result = DRGDM::mapAttribute(c.flags, c.source(), type.get(), &conflicts, false);
    // Takes ownership before the first check, since a failing ASSERT below leaves the function at
    // once.
    std::unique_ptr<ZdiAttribute> owned(result);
    EXPECT_EQ(describe(result), c.expected);
    // An attribute handed back unconverted may have no type at all. Where one is set, it must be
    // the very object passed in, not an equal copy.
    if (result != nullptr && result->getAttributeType() != nullptr) {
        EXPECT_EQ(result->getAttributeType(), type.get());
    }
    if (c.conflict.empty()) {
        EXPECT_EQ(conflicts.numConflicts(), 0) << testing::PrintToString(texts(conflicts));
    } else {
        // ASSERT and not EXPECT, as the next lines read conflict 0.
        ASSERT_EQ(conflicts.numConflicts(), 1) << testing::PrintToString(texts(conflicts));
        EXPECT_EQ(conflicts.getConflict(0)->getDescription(), c.conflict);
        EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    }
}

// Start of the text; a row appends the class of the source and that of the target, as in
// "IntegerAttribute, CharAttributeType )".
const std::string notConvertible = "Egenskap kan ikke konverteres, typene er forskjellige. T ( ";
// Reported whether or not a value is picked: {1, 2, 3} stays a list with flags 0 and gives 1 with
// 0x800, both with this conflict. The single element of {9} is taken out without one.
const std::string repeated = "T finnes flere ganger, men er ikke definert som gjentatt egenskap i objektkatalogen.";

// The rows pin down edge cases. Reals are cut towards zero (-3.9 gives -3) and 1e30 stops at
// 2147483647, whereas a 64-bit integer keeps its low 32 bits: 0x100000005 gives 5. Missing parts
// of a date-time are filled with nines up to 14 digits, so "2020" becomes 20209999999999, and
// mapping to a string cuts a time of 999999 off again. A refused source may come back unchanged or
// as null, depending on the pair: a bool stays a bool for an integer type but gives null for a
// string type.
INSTANTIATE_TEST_SUITE_P(
    Table, Mapping,
    testing::Values(
        MapCase{"BoolFromJa", typeOf<ZdiBoolAttributeType>(), str("Ja"), 0, "Bool:true", ""},
        MapCase{"BoolFromYes", typeOf<ZdiBoolAttributeType>(), str("yes"), 0, "Bool:false", ""},
        MapCase{"BoolFromInteger", typeOf<ZdiBoolAttributeType>(), integer(1), 0, "Integer:1",
                notConvertible + "IntegerAttribute, BoolAttributeType )"},
        MapCase{"CharFromDigit", typeOf<ZdiCharAttributeType>(), integer(7), 0, "Char:7", ""},
        MapCase{"CharFromTwelve", typeOf<ZdiCharAttributeType>(), integer(12), 0, "null",
                notConvertible + "IntegerAttribute, CharAttributeType )"},
        MapCase{"CharFromEmptyText", typeOf<ZdiCharAttributeType>(), str(""), 0, "Char: ", ""},
        MapCase{"CharFromList", typeOf<ZdiCharAttributeType>(), intList({1, 2}), 0, "List:[Integer:1,Integer:2]",
                repeated},
        MapCase{"DateFromText", typeOf<ZdiDateAttributeType>(), str("15.06.2021"), 0, "Date:20210615", ""},
        MapCase{"DateFromCodeList", typeOf<ZdiDateAttributeType>(),
                [] { return new ZdiCodeListAttribute("c", nullptr, "1"); }, 0, "null",
                notConvertible + "CodeListAttribute, DateAttributeType )"},
        MapCase{"DateTimeFromDateInteger", typeOf<ZdiDateTimeAttributeType>(), integer(20200115), 0,
                "DateTime:20200115999999", ""},
        MapCase{"DateTimeKeepsSmallInteger", typeOf<ZdiDateTimeAttributeType>(), integer(5), 0, "Integer:5", ""},
        MapCase{"DateTimeFromYear", typeOf<ZdiDateTimeAttributeType>(), str("2020"), 0, "DateTime:20209999999999", ""},
        MapCase{"DateTimeFromShortText", typeOf<ZdiDateTimeAttributeType>(), str("20"), 0, "DateTime:-1", ""},
        MapCase{"DateTimeFromDate", typeOf<ZdiDateTimeAttributeType>(),
                [] { return new ZdiDateAttribute("d", nullptr, 20210615); }, 0, "DateTime:20210615999999", ""},
        MapCase{"IntegerFromText", typeOf<ZdiIntegerAttributeType>(), str(" 42abc"), 0, "Integer:42", ""},
        MapCase{"IntegerFromReal", typeOf<ZdiIntegerAttributeType>(),
                [] { return new ZdiRealAttribute("r", nullptr, -3.9); }, 0, "Integer:-3", ""},
        MapCase{"IntegerFromHugeReal", typeOf<ZdiIntegerAttributeType>(),
                [] { return new ZdiRealAttribute("r", nullptr, 1e30); }, 0, "Integer:2147483647", ""},
        MapCase{"IntegerFromChar", typeOf<ZdiIntegerAttributeType>(),
                [] { return new ZdiCharAttribute("c", nullptr, '8'); }, 0, "Integer:8", ""},
        MapCase{"IntegerFromInteger64", typeOf<ZdiIntegerAttributeType>(),
                [] { return new ZdiInteger64Attribute("l", nullptr, 0x100000005LL); }, 0, "Integer:5", ""},
        MapCase{"IntegerFromBool", typeOf<ZdiIntegerAttributeType>(),
                [] { return new ZdiBoolAttribute("b", nullptr, true); }, 0, "Bool:true",
                notConvertible + "BoolAttribute, IntegerAttributeType )"},
        MapCase{"IntegerFromListOfThree", typeOf<ZdiIntegerAttributeType>(), intList({1, 2, 3}), 0,
                "List:[Integer:1,Integer:2,Integer:3]", repeated},
        MapCase{"IntegerFromListOfThreeFirst", typeOf<ZdiIntegerAttributeType>(), intList({1, 2, 3}), 0x800,
                "Integer:1", repeated},
        MapCase{"IntegerFromListOfOne", typeOf<ZdiIntegerAttributeType>(), intList({9}), 0, "Integer:9", ""},
        MapCase{"IntegerFromEmptyList", typeOf<ZdiIntegerAttributeType>(), intList({}), 0, "List:[]", ""},
        MapCase{"Integer64FromReal", typeOf<ZdiInteger64AttributeType>(),
                [] { return new ZdiRealAttribute("r", nullptr, 7.7); }, 0, "Integer64:7", ""},
        MapCase{"RealFromText", typeOf<ZdiRealAttributeType>(), str("2.5x"), 0, "Real:2.500", ""},
        MapCase{"StringFromReal", typeOf<ZdiStringAttributeType>(),
                [] { return new ZdiRealAttribute("r", nullptr, 3.14159); }, 0, "String:3.142", ""},
        MapCase{"StringFromNegativeReal", typeOf<ZdiStringAttributeType>(),
                [] { return new ZdiRealAttribute("r", nullptr, -0.5); }, 0, "String:-0.500", ""},
        MapCase{"StringFromDateTime", typeOf<ZdiStringAttributeType>(),
                [] { return new ZdiDateTimeAttribute("t", nullptr, 20200115999999); }, 0, "String:20200115", ""},
        MapCase{"StringFromWholeDateTime", typeOf<ZdiStringAttributeType>(),
                [] { return new ZdiDateTimeAttribute("t", nullptr, 20200115123059); }, 0, "String:20200115123059",
                ""},
        MapCase{"StringFromBool", typeOf<ZdiStringAttributeType>(),
                [] { return new ZdiBoolAttribute("b", nullptr, true); }, 0, "null",
                notConvertible + "BoolAttribute, StringAttributeType )"},
        MapCase{"CodeFromKomm", typeOf<ZdiCodeListAttributeType>(), integer(301, "KOMM"), 0, "CodeList:0301", ""},
        MapCase{"CodeFromOtherInteger", typeOf<ZdiCodeListAttributeType>(), integer(301, "X"), 0, "CodeList:301", ""},
        MapCase{"CodeFromKommText", typeOf<ZdiCodeListAttributeType>(), str("301", "KOMM"), 0, "CodeList:0301", ""},
        MapCase{"CodeFromLongKommText", typeOf<ZdiCodeListAttributeType>(), str("1301", "KOMM"), 0,
                "CodeList:1301", ""},
        MapCase{"CodeFromReal", typeOf<ZdiCodeListAttributeType>(),
                [] { return new ZdiRealAttribute("r", nullptr, 1.0); }, 0, "null",
                notConvertible + "RealAttribute, CodeListAttributeType )"},
        MapCase{"NotImplemented", typeOf<ZdiWStringAttributeType>(),
                [] { return new ZdiBlobAttribute("b", nullptr, "x", 1); }, 0, "Blob:",
                "AttributeType not implemented, WStringAttributeType BlobAttribute"}),
    [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

TEST(MappingToLists, SingleValuesAndLists)
{
    ZdiIntegerAttributeType element("E", "E", "", false, 0, 1, nullptr);
    // Refers to the element type on the stack, which is declared first and so outlives it.
    ZdiListAttributeType listType("L", "L", "", false, 0, -1, &element);
    ZdiConflictSet conflicts;
    // A single value becomes the one element of a new list; the caller keeps its source.
    ZdiStringAttribute text("t", nullptr, "12");
    // keepSource must be true here: text lives on the stack, and a mapping that owned it would
    // delete it.
    std::unique_ptr<ZdiAttribute> list(DRGDM::mapAttribute(0, &text, &listType, &conflicts, true));
    EXPECT_EQ(describe(list.get()), "List:[Integer:12]");
    EXPECT_EQ(describe(&text), "String:12");
    // A list is mapped element by element; rejected elements go.
    ZdiCharAttributeType charType("C", "C", "", false, 0, 1, nullptr);
    ZdiListAttributeType charList("L", "L", "", false, 0, -1, &charType);
    std::unique_ptr<ZdiAttribute> source(intList({3, 44, 5})());
    // With a list as source and target the work is done in place and the same pointer comes back,
    // so it must not be given a second owner.
    EXPECT_EQ(DRGDM::mapAttribute(0, source.get(), &charList, &conflicts, true), source.get());
    // 3 and 5 fit in one character, 44 does not and is taken out, which closes the gap between its
    // neighbours.
    EXPECT_EQ(describe(source.get()), "List:[Char:3,Char:5]");
    EXPECT_EQ(count(conflicts, "IntegerAttribute, CharAttributeType"), 1);
    // Without a target type there is nothing to convert to, and the source itself is returned.
    EXPECT_EQ(DRGDM::mapAttribute(0, &text, nullptr, &conflicts, true), &text);
}

TEST(MappingToStructs, MembersFindTheirTypes)
{
    ZdiIntegerAttributeType nummer("Nummer", "NR", "", false, 0, 1, nullptr);
    ZdiStructAttributeType adresse("Adresse", "ADR", "", false, 0, 1);
    // Members are matched by the second name of the type: the attribute "NR" finds the type
    // "Nummer" and its text "7" becomes an integer, while "GATE" finds none.
    adresse.addAttributeType(&nummer);
    // A factory, because both mappings below own their source and use it up.
    auto makeStruct = [] {
        auto* s = new ZdiStructAttribute("ADR", nullptr);
        s->addAttribute(new ZdiStringAttribute("NR", nullptr, "7"));
        s->addAttribute(new ZdiStringAttribute("GATE", nullptr, "Storgata"));
        return s;
    };
    ZdiConflictSet keep;
    // Flag 1 keeps the member without a type; the 0 further down drops it. The conflict is
    // reported in both cases.
    std::unique_ptr<ZdiAttribute> kept(DRGDM::mapAttribute(1, makeStruct(), &adresse, &keep, false));
    EXPECT_EQ(describe(kept.get()), "Struct:{NR=Integer:7,GATE=String:Storgata}");
    EXPECT_EQ(texts(keep), std::vector<std::string>{"Ukjent egenskap (GATE) i sammensatt egenskap (Adresse)."});
    ZdiConflictSet drop;
    std::unique_ptr<ZdiAttribute> dropped(DRGDM::mapAttribute(0, makeStruct(), &adresse, &drop, false));
    EXPECT_EQ(describe(dropped.get()), "Struct:{NR=Integer:7}");
    EXPECT_EQ(drop.numConflicts(), 1);

    // A value that is no struct: with flag 1 it stays, named after the struct type.
    ZdiConflictSet other;
    std::unique_ptr<ZdiAttribute> value(DRGDM::mapAttribute(1, new ZdiIntegerAttribute("x", &nummer, 1), &adresse,
                                                            &other, false));
    // The checks that follow dereference the pointer.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getName(), "ADR");
    // The source came with the type nummer. That link has to go, as the value now stands in for a
    // struct.
    EXPECT_EQ(value->getAttributeType(), nullptr);
    // The same kind of value with flag 0 is given up, and null is returned.
    EXPECT_EQ(DRGDM::mapAttribute(0, new ZdiIntegerAttribute("x", nullptr, 1), &adresse, &other, false), nullptr);
}

TEST(RemoveTypeReference, NamesComeFromTheTypes)
{
    ZdiIntegerAttributeType komm("Kommunenummer", "KOMM", "", false, 0, 1, nullptr);
    ZdiStructAttributeType tekst("Tekst", "", "", false, 0, 1);
    // Declared after the types it points to, so they are still alive when it is destroyed.
    ZdiStructAttribute s("x", &tekst);
    s.addAttribute(new ZdiIntegerAttribute("y", &komm, 301));
    // One call on the struct reaches its members too: "y" is renamed "KOMM", the second name of
    // its type and not "Kommunenummer", and loses its link.
    DRGdmType().removeTypeReference(&s);
    EXPECT_EQ(s.getName(), "");
    EXPECT_EQ(s.getAttributeType(), nullptr);
    EXPECT_EQ(s.getAttribute(0)->getName(), "KOMM");
    EXPECT_EQ(s.getAttribute(0)->getAttributeType(), nullptr);
}

} // namespace
