/*
 * Tests how a semicolon-separated catalogue text becomes a type registry, from single fields and
 * constraint texts up to whole files. Small catalogues are written to a temporary file and
 * imported, then the registry is compared together with the conflicts collected on the way, often
 * with their level and line number. The sample catalogue in ZS_TESTDATA serves a detailed check of
 * one registry and a series of random damages with writing and reading back. Refused input shows
 * either as a null registry or as a registry without the refused part, so both the pointer and the
 * conflicts matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "DRGdmEquality.h"
#include "DRGdmTypeRegScriptParser.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

const std::string header = "OBJEKTKATALOG;4;5;skjema;Versjon 1;ZOZO\nOKTXT-VERSJON;3\n";

// Reads a catalogue text given in UTF-8 (stored as 8-bit bytes).
Registry readText(const std::string& utf8, ZdiConflictSet& conflicts, const std::string& options = "",
                  const std::string& standardFolder = "")
{
    TempDir dir;
    const std::string path = dir.write("katalog.txt", utf8);
    return Registry(DRGDM::importTypeRegistry(options, path, conflicts, standardFolder));
}

ZdiFeatureType* featureType(ZdiComposedTypeRegistry* r, const std::string& name)
{
    return DRGDM::findFeatureType(r, name.c_str());
}

// Finds the first default type of exactly this name, in registry order, or gives null. Tests use
// the null to prove that a record was refused, and the pointer to prove that an attribute refers
// to the registry's own type and not to a copy.
ZdiAttributeType* defaultType(ZdiComposedTypeRegistry* r, const std::string& name)
{
    ZdiAttributeTypeRegistry* a = r->getAttributeTypeRegistry();
    for (int i = 0; i < a->numDefaultAttributeTypes(); ++i) {
        if (a->getDefaultAttributeType(i)->getName() == name)
            return a->getDefaultAttributeType(i);
    }
    return nullptr;
}

TEST(ReadField, QuotingRules)
{
    struct Case {
        std::string line;
        std::vector<std::string> fields;
        std::vector<bool> quoted;
    };
    // Leading blanks of a field go while trailing ones stay, so "  a ;" gives "a ". A quote inside
    // a quoted field belongs to the text unless a separator or the end of the line follows it,
    // which is why the quotes around hi need no escaping. With no closing quote the last character
    // is dropped: "abc gives ab.
    const Case cases[] = {
        {"a;b;c", {"a", "b", "c"}, {false, false, false}},
        {"  a ;\tb", {"a ", "b"}, {false, false}},
        {"\"a;b\";c", {"a;b", "c"}, {true, false}},
        {"\"say \"hi\" x\";y", {"say \"hi\" x", "y"}, {true, false}},
        {"\"abc", {"ab"}, {true}},
        {"\"abc\"", {"abc"}, {true}},
        {"\"", {""}, {true}},
        {"a;;b", {"a", "", "b"}, {false, false, false}},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        std::vector<std::string> fields;
        std::vector<bool> quoted;
        while (!line.empty()) {
            std::string field;
            quoted.push_back(DRGdmTypeRegScriptParser::readField(line, field));
            fields.push_back(field);
        }
        EXPECT_EQ(fields, c.fields) << c.line;
        EXPECT_EQ(quoted, c.quoted) << c.line;
    }
    // An empty line has no field to give: the result is false and the output keeps its old value,
    // so a caller that reuses a variable must reset it itself.
    std::string empty;
    std::string kept = "old";
    EXPECT_FALSE(DRGdmTypeRegScriptParser::readField(empty, kept));
    EXPECT_EQ(kept, "old");
}

// The result tells whether the text was quoted, and the second argument says whether the quotes
// stay. Blanks and line ends around the quotes go first, so the first text is still seen as quoted
// although it ends in a carriage return and a line feed.
TEST(ReadField, TrimText)
{
    std::string a = "  \"x\" \r\n";
    EXPECT_TRUE(DRGdmTypeRegScriptParser::trimText(a, false));
    EXPECT_EQ(a, "x");
    std::string b = "\"x\"";
    EXPECT_TRUE(DRGdmTypeRegScriptParser::trimText(b, true));
    EXPECT_EQ(b, "\"x\"");
    std::string c = "!x";
    EXPECT_FALSE(DRGdmTypeRegScriptParser::trimText(c, false));
    std::string d = " \t";
    EXPECT_FALSE(DRGdmTypeRegScriptParser::trimText(d, false));
    EXPECT_EQ(d, "");
}

// The sample catalogue with a side file of standard structs.
TEST(CatalogueReader, ReadsTheSampleCatalogue)
{
    ZdiConflictSet conflicts;
    Registry r(DRGDM::importTypeRegistry("", std::string(ZS_TESTDATA) + "/katalog.txt", conflicts, ZS_TESTDATA));
    ASSERT_TRUE(r);
    // Exactly one conflict may appear. The reader goes on after it and makes the missing default
    // type itself, which is checked further down on the attribute at index 4.
    EXPECT_EQ(texts(conflicts),
              std::vector<std::string>{"Fant ikke default-type Bygningsnavn String Linenummer: 31\n"});
    EXPECT_EQ(r->getName(), "ZOZO");
    EXPECT_EQ(r->getMajor(), 4);
    EXPECT_EQ(r->getMinor(), 5);
    EXPECT_EQ(r->getStandard(), "http://skjema.example/bygg");
    EXPECT_EQ(r->getVersion(), "Bygg 1.0");

    ZdiSpatialPropertyTypeRegistry* spatials = r->getSpatialPropertyTypeRegistry();
    ASSERT_EQ(spatials->numSpatialPropertyTypes(), 4);
    EXPECT_EQ(spatials->getSpatialPropertyType(0)->type_str(), "SinglePointType");
    EXPECT_EQ(spatials->getSpatialPropertyType(1)->type_str(), "CurveSegmentType");
    EXPECT_EQ(spatials->getSpatialPropertyType(2)->type_str(), "ComplexSurfaceType");
    EXPECT_EQ(spatials->getSpatialPropertyType(3)->type_str(), "PathType");
    // Texts come back in 8 bits, so an expected value with letters such as é goes through L before
    // it is compared, while texts given to readText stay UTF-8.
    EXPECT_EQ(spatials->getSpatialPropertyType(3)->getDescription(), L("trasé"));

    auto* kval = dynamic_cast<ZdiCodeListAttributeType*>(defaultType(r.get(), "Kvalitet"));
    ASSERT_NE(kval, nullptr);
    ASSERT_EQ(kval->numCodeTypes(), 3);
    EXPECT_EQ(kval->getCodeType(1)->getName(), "2");
    EXPECT_EQ(kval->getCodeType(1)->getDefinition(), "middels");
    EXPECT_EQ(kval->getCodeType(2)->getDefinition(), L("dårlig"));
    EXPECT_EQ(kval->getUUIDAsString(), "6f1c2a00-0000-4000-8000-000000000002");
    auto* hoyde = dynamic_cast<ZdiRealAttributeType*>(defaultType(r.get(), L("Høyde")));
    ASSERT_NE(hoyde, nullptr);
    EXPECT_EQ(hoyde->getNumDecimals(), 2);
    EXPECT_EQ(hoyde->getZOZOName(), L("HØYDE"));
    auto* kvalitet = dynamic_cast<ZdiStructAttributeType*>(defaultType(r.get(), "Kvalitetsstruktur"));
    ASSERT_NE(kvalitet, nullptr);
    ASSERT_EQ(kvalitet->numAttributeTypes(), 3);
    // A default struct refers to the registry's own default types, hence the equal pointers. The
    // struct on the feature type further down holds copies, whose defaults are these members.
    EXPECT_EQ(kvalitet->getAttributeType(0), defaultType(r.get(), L("Målemetode")));

    ZdiFeatureType* bygning = featureType(r.get(), "Bygning");
    ASSERT_NE(bygning, nullptr);
    EXPECT_EQ(bygning->getDescription(), "bygning med tak");
    EXPECT_EQ(bygning->getUUIDAsString(), "6f1c2a00-0000-4000-8000-000000000010");
    ASSERT_EQ(bygning->numAttributeTypes(), 5);
    ZdiAttributeType* komm = bygning->getAttributeType(0);
    EXPECT_EQ(komm->getDefaultAttributeType(), defaultType(r.get(), "Kommunenummer"));
    EXPECT_EQ(komm->getMultiplicityMin(), 1);
    auto* kommConstraint = dynamic_cast<ZdiGreaterThanOrEqual*>(static_cast<ZdiPrimitiveAttributeType*>(komm)->getConstraint());
    ASSERT_NE(kommConstraint, nullptr);
    EXPECT_FALSE(kommConstraint->isIgnoreCase());
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(kommConstraint->getValue())->getValue(), 101);

    // A struct without member records takes copies of its default's members; a member
    // whose default repeats becomes a list of a copy.
    auto* kvalitetAttribute = dynamic_cast<ZdiStructAttributeType*>(bygning->getAttributeType(1));
    ASSERT_NE(kvalitetAttribute, nullptr);
    EXPECT_EQ(kvalitetAttribute->getDefaultAttributeType(), kvalitet);
    ASSERT_EQ(kvalitetAttribute->numAttributeTypes(), 3);
    EXPECT_NE(kvalitetAttribute->getAttributeType(0), kvalitet->getAttributeType(0));
    EXPECT_EQ(kvalitetAttribute->getAttributeType(0)->getDefaultAttributeType(), kvalitet->getAttributeType(0));
    auto* synbarhet = dynamic_cast<ZdiListAttributeType*>(kvalitetAttribute->getAttributeType(2));
    ASSERT_NE(synbarhet, nullptr);
    ASSERT_NE(synbarhet->getAttributeType(), nullptr);
    EXPECT_EQ(synbarhet->getAttributeType()->getDefaultAttributeType(), defaultType(r.get(), "Synbarhet"));

    // Largest multiplicity 3: a list wraps the code-list attribute.
    auto* kvalList = dynamic_cast<ZdiListAttributeType*>(bygning->getAttributeType(2));
    ASSERT_NE(kvalList, nullptr);
    auto* kvalElement = dynamic_cast<ZdiCodeListAttributeType*>(kvalList->getAttributeType());
    ASSERT_NE(kvalElement, nullptr);
    EXPECT_EQ(kvalElement->getDefaultAttributeType(), kval);
    // The value list 1,2: an OR with the newest item on the left, ignoring case.
    auto* valueList = dynamic_cast<ZdiOR*>(kvalElement->getConstraint());
    ASSERT_NE(valueList, nullptr);
    auto* left = dynamic_cast<ZdiEqual*>(valueList->getLeftChild());
    auto* right = dynamic_cast<ZdiEqual*>(valueList->getRightChild());
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->isIgnoreCase());
    EXPECT_EQ(static_cast<ZdiCodeListAttribute*>(left->getValue())->getValue(), "2");
    EXPECT_EQ(static_cast<ZdiCodeListAttribute*>(right->getValue())->getValue(), "1");

    // An attribute without a default type in the catalogue gets one made for it.
    ZdiAttributeType* navn = bygning->getAttributeType(4);
    ASSERT_NE(navn->getDefaultAttributeType(), nullptr);
    EXPECT_EQ(navn->getDefaultAttributeType()->getMultiplicityMax(), -1);
    EXPECT_EQ(navn->getDefaultAttributeType()->getDescription(), L("Navnet på bygningen"));
    auto* navnConstraint = dynamic_cast<ZdiOR*>(static_cast<ZdiPrimitiveAttributeType*>(navn)->getConstraint());
    ASSERT_NE(navnConstraint, nullptr);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(
                  static_cast<ZdiEqual*>(navnConstraint->getLeftChild())->getValue())->getValue(), "a.b");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(
                  static_cast<ZdiEqual*>(navnConstraint->getRightChild())->getValue())->getValue(), "Hus");

    ASSERT_EQ(bygning->numRoleTypes(), 1);
    ZdiRoleType* eier = bygning->getRoleType(0);
    EXPECT_EQ(eier->getTargetType(), featureType(r.get(), "Person"));
    EXPECT_EQ(eier->getAssociationType(), ZDI::aggregation);
    EXPECT_TRUE(eier->getNavigable());
    EXPECT_EQ(eier->getMultiplicityMax(), -1);
    ASSERT_EQ(bygning->numSpatialTypes(), 2);
    EXPECT_EQ(bygning->getSpatialType(1)->getName(), "FLATE");

    ZdiFeatureType* person = featureType(r.get(), "Person");
    EXPECT_EQ(person->getAttributeType(0)->getDescription(), "Bostedskommune");
    EXPECT_TRUE(person->getAttributeType(0)->isReadOnly());

    auto* root = dynamic_cast<ZdiComposedFeatureTypeGroup*>(r->getFeatureTypeRegistry()->getFeatureTypeGroup());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->numFeatureTypeGroups(), 2);
    auto* bygg = dynamic_cast<ZdiComposedFeatureTypeGroup*>(root->getFeatureTypeGroup(0));
    ASSERT_NE(bygg, nullptr);
    EXPECT_EQ(bygg->getName(), "Bygg");
    auto* leaf = dynamic_cast<ZdiSingleFeatureTypeGroup*>(bygg->getFeatureTypeGroup(0));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->getFeatureType(), bygning);
    EXPECT_EQ(leaf->getDescription(), "bygninger");

    // Version 3: every object of the registry has a UUID.
    EXPECT_FALSE(has_empty_uuid(*r));
    EXPECT_FALSE(has_empty_uuid(*komm));
    EXPECT_FALSE(has_empty_uuid(*kval->getCodeType(0)));
    ZdiConflictSet check;
    DRGDM::verifyComposedTypeRegistry(r.get(), &check);
    EXPECT_EQ(count(check, "unike"), 0) << testing::PrintToString(texts(check));
}

struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;  // a part of the one conflict expected
    int level;
};

// GoogleTest finds this by its name and argument type. Without it a failure would dump the raw
// bytes of the struct; printing the whole text would be little better, as the TooDeep case has
// more than 10000 characters.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class CatalogueReaderErrors : public testing::TestWithParam<ErrorCase> {};

// Errors that end the reading: no registry, one conflict with the line number.
TEST_P(CatalogueReaderErrors, EndTheReadingWithTheLineNumber)
{
    ZdiConflictSet conflicts;
    Registry r = readText(GetParam().text, conflicts);
    EXPECT_FALSE(r);
    ASSERT_GE(conflicts.numConflicts(), 1);
    // The error that ends the reading is reported last, so this is the conflict to compare. Others
    // may come before it: in EmptyCharValue the attribute A has no default type, which is a
    // conflict of its own that does not stop the reader.
    const ZdiConflict* last = conflicts.getConflict(conflicts.numConflicts() - 1);
    EXPECT_NE(last->getDescription().find(GetParam().message), std::string::npos) << last->getDescription();
    EXPECT_EQ(last->getLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueReaderErrors,
    testing::Values(
        ErrorCase{"VersionNotANumber", "OKTXT-VERSJON;tre\n", "Ugyldig OKTXT-VERSJON: \"tre\" Linenummer: 1", 22},
        ErrorCase{"VersionTooLarge", "OKTXT-VERSJON;99999999999\n", "Linenummer: 1", 22},
        ErrorCase{"BadUuid", header + "OBJTYPE;Veg;veg;{1234}\n", "Ugyldig UUID: \"{1234}\" Linenummer: 3", 22},
        ErrorCase{"BadDefaultUuid",
                  header + "NY-EGENSKAP;Integer;A;A;0;0;1;\"a\";nonsense\n", "Ugyldig UUID", 22},
        ErrorCase{"EmptyCharValue", header + "OBJTYPE;Veg\nEGENSKAP;Char;A;A;0;0;1;\"\";\"x,,y\"\n",
                  "Tom verdi i beskrankning for tegn Linenummer: 4", 22},
        ErrorCase{"TooDeep",
                  header + "OBJTYPE;Veg\nEGENSKAP;Integer;A;A;0;0;1;\"\";\"" + std::string(5000, '(') + ".EQ.1" +
                      std::string(5000, ')') + "\"\n",
                  "for dypt nestet Linenummer: 4", 22}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(CatalogueReader, MissingFile)
{
    ZdiConflictSet conflicts;
    Registry r(DRGDM::importTypeRegistry("", "/nonexistent/katalog.txt", conflicts, ""));
    EXPECT_FALSE(r);
    EXPECT_EQ(texts(conflicts), std::vector<std::string>{L("Feil ved åpning av fil (/nonexistent/katalog.txt)")});
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 22);
}

// A text with nothing but blank lines and comments, which start with an exclamation mark, is no
// error: the registry is null and no conflict tells why. A caller that looks only at the conflicts
// would miss it.
TEST(CatalogueReader, NoHeaderNoRegistry)
{
    for (const std::string& text : {std::string(), std::string("! bare kommentarer\n\n!OBJTYPE;x\n")}) {
        ZdiConflictSet conflicts;
        EXPECT_FALSE(readText(text, conflicts));
        EXPECT_EQ(conflicts.numConflicts(), 0);
    }
}

// The registry starts with the header, so records above it have nowhere to go and are dropped
// without a conflict. Of the two feature types only Sein, below the header, must arrive.
TEST(CatalogueReader, RecordsBeforeTheHeaderAreSkipped)
{
    ZdiConflictSet conflicts;
    Registry r = readText("OBJTYPE;Tidlig\nNY-EGENSKAP;Integer;A;A;0;0;1;\"\"\nGRUPPE;\\G\\Tidlig;Tidlig;x\n" + header +
                              "OBJTYPE;Sein\n",
                          conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(conflicts.numConflicts(), 0);
    EXPECT_EQ(r->getFeatureTypeRegistry()->numFeatureTypes(), 1);
    EXPECT_EQ(r->getAttributeTypeRegistry()->numDefaultAttributeTypes(), 0);
}

TEST(CatalogueReader, KeywordsAndSyntaxErrors)
{
    ZdiConflictSet conflicts;
    // Keywords are matched loosely: leading blanks, lower case and a surplus letter still make
    // objtypex an OBJTYPE, and a tab may stand before GEOMETRITYPER. A line with an empty first
    // field is passed over. STRAY is reported at level 0 and does not stop the reading.
    Registry r = readText(header + "  objtypex ;Veg;veg\n;ignorert\nSTRAY;line\n\tGEOMETRITYPER\n", conflicts);
    ASSERT_TRUE(r);
    ASSERT_NE(featureType(r.get(), "Veg"), nullptr);
    EXPECT_EQ(texts(conflicts), std::vector<std::string>{"Feil syntaks : STRAY;line Linenummer: 5"});
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
}

TEST(CatalogueReader, TwoHeadersMakeOneRegistry)
{
    ZdiConflictSet conflicts;
    // The second header changes the registry in place: it brings a new name, number and standard,
    // while Veg, read before it, stays.
    Registry r = readText(header + "OBJTYPE;Veg\nOBJEKTKATALOG;5;0;ny;V2;NYTT\n", conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getName(), "NYTT");
    EXPECT_EQ(r->getMajor(), 5);
    EXPECT_EQ(r->getStandard(), "ny");
    EXPECT_NE(featureType(r.get(), "Veg"), nullptr);
}

TEST(CatalogueReader, DefaultTypeChecks)
{
    ZdiConflictSet conflicts;
    Registry r = readText(header +
                              "NY-EGENSKAP;Integer;A;A;0;0;0..1;\"a\"\n"
                              "NY-EGENSKAP;Integer;B;B;ja;0;1;\"b\"\n"
                              "NY-EGENSKAP;Integer;C;C;1 ;0;1;\"c\"\n"
                              "NY-EGENSKAP;Integer;;ZZ;0;0;1;\"\"\n"
                              "NY-EGENSKAP;Integer;;;0;0;1;\"\"\n"
                              "NY-EGENSKAP;Integer;D;D;0;x;1;\"\"\n"
                              "ENDRE-EGENSKAP;C;C;ja\n",
                          conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(count(conflicts, L("Feil format på parameter strMultiplicityMax. Linenummer: 3"), 1), 1);
    EXPECT_EQ(count(conflicts, L("Feil format på parameter ReadOnly. Linenummer: 4"), 1), 1);
    EXPECT_EQ(count(conflicts, "Egenskapsnavn mangler. Zozo-navn = ZZ Linenummer: 6", 1), 1);
    EXPECT_EQ(count(conflicts, L("Feil format på parameter MultiplicityMin. Linenummer: 8"), 1), 1);
    EXPECT_EQ(count(conflicts, "Egenskapsnavn mangler. Linje: 7 ", 0), 1);
    ASSERT_NE(defaultType(r.get(), "C"), nullptr);
    EXPECT_TRUE(defaultType(r.get(), "C")->isReadOnly());  // "1 " passes; ENDRE-EGENSKAP takes "ja"
    EXPECT_EQ(defaultType(r.get(), "A"), nullptr);
    EXPECT_EQ(defaultType(r.get(), "B"), nullptr);
}

TEST(CatalogueReader, SameDefaultTwiceWithoutUuidIsOneType)
{
    ZdiConflictSet conflicts;
    const std::string record = "NY-EGENSKAP;Integer;A;AZ;0;0;1;\"a\"\n";
    // Without UUIDs there are only the names to go by, so an identical record finds the type made
    // by the first. In the second catalogue the UUIDs decide: two different ones make two types,
    // although all other fields are equal.
    Registry r = readText("OBJEKTKATALOG;4;5;s;v;n\n" + record + record, conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getAttributeTypeRegistry()->numDefaultAttributeTypes(), 1);
    Registry withUuids = readText("OBJEKTKATALOG;4;5;s;v;n\nOKTXT-VERSJON;3\n"
                                  "NY-EGENSKAP;Integer;A;AZ;0;0;1;\"a\";{00000000-0000-4000-8000-000000000001}\n"
                                  "NY-EGENSKAP;Integer;A;AZ;0;0;1;\"a\";{00000000-0000-4000-8000-000000000002}\n",
                                  conflicts);
    EXPECT_EQ(withUuids->getAttributeTypeRegistry()->numDefaultAttributeTypes(), 2);
}

TEST(CatalogueReader, UnknownKindsOfDefaultTypes)
{
    ZdiConflictSet conflicts;
    Registry r = readText("OBJEKTKATALOG;4;5;s;v;n\nOKTXT-VERSJON;2\n"
                          "NY-EGENSKAP;Integer;Kommunenummer;KOMM;0;0;1;\"k\"\n"
                          "NY-EGENSKAP;Kommunenummer;KOMM2;KOMM2;0;0;1;\"k\"\n"
                          "NY-EGENSKAP;LocalizedString;Tekst;TEKST;0;0;1;\"t\"\n",
                          conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(count(conflicts, "Fant ikke default-type KOMM2 Kommunenummer", 1), 1);
    EXPECT_EQ(count(conflicts, "Feil egenskapstype: Kommunenummer Linje:4", 1), 1);
    EXPECT_EQ(count(conflicts, "Feil egenskapstype: LocalizedString Linje:5", 1), 1);
    EXPECT_EQ(r->getAttributeTypeRegistry()->numDefaultAttributeTypes(), 1);

    // Version 1: a type name behind "::" names the default type later on.
    ZdiConflictSet v1;
    // Integer::Kommunenummer makes an integer type and lets later records use Kommunenummer as a
    // kind, so Fylke on the next line becomes an integer too. CodeList::Farge must still count as
    // a code list, or the code line after it would have nowhere to go.
    Registry old = readText("OBJEKTKATALOG;4;5;s;v;n\nOKTXT-VERSJON;1\n"
                            "NY-EGENSKAP;Integer::Kommunenummer;Kommune;KOMM;0;0;1;\"k\"\n"
                            "NY-EGENSKAP;Kommunenummer;Fylke;FYLKE;0;0;1;\"f\"\n"
                            "NY-EGENSKAP;CodeList::Farge;Farge;FARGE;0;0;1;\"\"\n"
                            "\tR;rød;R;\n",
                            v1);
    ASSERT_TRUE(old);
    ASSERT_NE(defaultType(old.get(), "Fylke"), nullptr);
    EXPECT_EQ(defaultType(old.get(), "Fylke")->type_str(), "IntegerAttributeType");
    auto* farge = dynamic_cast<ZdiCodeListAttributeType*>(defaultType(old.get(), "Farge"));
    ASSERT_NE(farge, nullptr);
    EXPECT_EQ(farge->numCodeTypes(), 1);
}

TEST(CatalogueReader, CodeLists)
{
    ZdiConflictSet conflicts;
    // An indented code line belongs to the default type read last and counts only if that is a
    // code list, so the line after Navn is dropped. KODELISTE opens Kval again by the first word
    // of its text, which gives 1 + 1 = 2 codes.
    Registry r = readText(header +
                              "NY-EGENSKAP;CodeList;Kval;KVAL;0;0;1;\"\"\n"
                              "\t1;god;1;\n"
                              "NY-EGENSKAP;CodeList;Farge;FARGE;0;0;1;\"\"\n"
                              "\tR;rød;R;\n"
                              "NY-EGENSKAP;String;Navn;NAVN;0;0;1;\"\"\n"
                              "\tnot;a;code;\n"
                              "KODELISTE;Kval ekstra\n"
                              "\t2;middels;2;\n"
                              "SLETT-KODELISTE;FARGE;X Ingen\n",
                          conflicts);
    ASSERT_TRUE(r);
    auto* kval = dynamic_cast<ZdiCodeListAttributeType*>(defaultType(r.get(), "Kval"));
    auto* farge = dynamic_cast<ZdiCodeListAttributeType*>(defaultType(r.get(), "Farge"));
    ASSERT_TRUE(kval && farge);
    EXPECT_EQ(kval->numCodeTypes(), 2);
    EXPECT_EQ(farge->numCodeTypes(), 1);  // SLETT-KODELISTE names FARGE;X as one name
    Registry cleared = readText(header + "NY-EGENSKAP;CodeList;Farge;FARGE;0;0;1;\"\"\n\tR;rød;R;\n"
                                         "SLETT-KODELISTE;X FARGE\n",
                                conflicts);
    EXPECT_EQ(dynamic_cast<ZdiCodeListAttributeType*>(defaultType(cleared.get(), "Farge"))->numCodeTypes(), 0);
}

TEST(CatalogueReader, StructMembersAndTheSideFile)
{
    TempDir dir;
    // The 45 in the file name matches the 4;5 of the catalogue header. Two dots start a struct and
    // three dots a member of it, so the standard order for TEKST is STRENG, then SKRIFT.
    dir.write("zozostd45.TXT", "..KVALITET*\n...MÅLEMETODE H2\n..TEKST *\n...STRENG T\n...SKRIFT H\n");
    // Tekst lists Skrift before Streng, the reverse of the side file, which gives the message
    // about order. Its first member line is quoted as a whole and is still split into name, ZOZO
    // name and kind. Mangler names no default type, so it is reported and left out, leaving 2
    // members.
    const std::string path = dir.write("k.txt", "OBJEKTKATALOG;4;5;s;v;n\nOKTXT-VERSJON;0\n"
                                               "NY-EGENSKAP;String;Streng;STRENG;0;0;1;\"\"\n"
                                               "NY-EGENSKAP;Integer;Skrift;SKRIFT;0;0;1;\"\"\n"
                                               "NY-EGENSKAP;Struct;Tekst;TEKST;0;0;1;\"\"\n"
                                               "\t\"Skrift;SKRIFT;Integer\"\n"
                                               "\tStreng;STRENG;String\n"
                                               "\tMangler;MANGLER;Integer\n"
                                               "NY-EGENSKAP;Struct;Kvalitet;KVALITE;0;0;1;\"\"\n"
                                               "\tTekst;TEKST;Struct\n"
                                               "OBJTYPE;Veg\n");
    ZdiConflictSet conflicts;
    Registry r(DRGDM::importTypeRegistry("", path, conflicts, dir.path().string()));
    ASSERT_TRUE(r);
    auto* tekst = dynamic_cast<ZdiStructAttributeType*>(defaultType(r.get(), "Tekst"));
    ASSERT_NE(tekst, nullptr);
    ASSERT_EQ(tekst->numAttributeTypes(), 2);
    EXPECT_EQ(tekst->getAttributeType(0)->getName(), "Skrift");
    EXPECT_EQ(count(conflicts, "Ulik definisjon av struct i forhold til /zozostd45.TXT: Tekst"), 1);
    EXPECT_EQ(count(conflicts, L("Feil rekkefølge i forhold til /zozostd45.TXT: Tekst Skrift Skrift"), 0), 1);
    EXPECT_EQ(count(conflicts, "Fant ikke egenskap Mangler", 0), 1);
    // ..KVALITET* names the struct KVALITE, which has one standard member.
    EXPECT_EQ(count(conflicts, "Kvalitet"), 1);
    EXPECT_EQ(count(conflicts, L("Feil rekkefølge i forhold til /zozostd45.TXT: Kvalitet Tekst Tekst")), 1);
}

TEST(CatalogueReader, StructsThatWouldHoldThemselvesAreRefused)
{
    ZdiConflictSet conflicts;
    // The check must find longer loops as well as direct ones. B starts out empty and C takes it
    // in by its UUID; when ENDRE-EGENSKAP later opens B and offers C, the loop B, C, B would
    // close, so B refuses C while C keeps its one member. The struct attribute on Veg takes copies
    // of C's members, which would have no end in a loop.
    Registry r = readText(header +
                              "NY-EGENSKAP;Struct;A;A;0;0;1;\"\"\n\tA;A;\n"
                              "NY-EGENSKAP;Struct;B;B;0;0;1;\"\";{00000000-0000-4000-8000-0000000000b0}\n"
                              "NY-EGENSKAP;Struct;C;C;0;0;1;\"\"\n\tB;B;{00000000-0000-4000-8000-0000000000b0}\n"
                              "OBJTYPE;X\n"
                              "ENDRE-EGENSKAP;B;B\n\tC;C;\n"
                              "OBJTYPE;Veg\n\tEGENSKAP;Struct;C;C;0;0;1;\"\"\n\tGEOMETRITYPER\n",
                          conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(count(conflicts, "Struct kan ikke inneholde seg selv: A A", 1), 1);
    EXPECT_EQ(count(conflicts, "Struct kan ikke inneholde seg selv: B C", 1), 1);
    EXPECT_EQ(dynamic_cast<ZdiStructAttributeType*>(defaultType(r.get(), "C"))->numAttributeTypes(), 1);
}

TEST(CatalogueReader, DefaultStructAtTheEndKeepsItsMembers)
{
    ZdiConflictSet conflicts;
    // No record follows the member line, so the end of the text has to complete the struct just as
    // the next keyword would. A reader that finished a struct only at the next record would lose
    // S.
    Registry r = readText(header + "NY-EGENSKAP;String;S;S;0;0;1;\"\"\nNY-EGENSKAP;Struct;T;T;0;0;1;\"\"\n\tS;S;\n",
                          conflicts);
    ASSERT_TRUE(r);
    EXPECT_EQ(dynamic_cast<ZdiStructAttributeType*>(defaultType(r.get(), "T"))->numAttributeTypes(), 1);
}

TEST(CatalogueReader, FeatureTypeAttributes)
{
    ZdiConflictSet conflicts;
    // Veg ends up with 5 attributes: HØYDE, Kjørefelt, Kvalitet, Bredde and Lengde. Three records
    // are refused: HØYDE$X, because HØYDE is no struct to go into; Ukjent, a struct without a
    // default type; and Sein, which comes after GRUPPE, when no feature type is open.
    // Kvalitet$Målemetode is a path and goes into the struct, not beside it.
    Registry r = readText(header +
                              "NY-EGENSKAP;String;Målemetode;MÅLEMETODE;0;0;1;\"m\"\n"
                              "NY-EGENSKAP;Struct;Kvalitet;KVALITET;0;0;1;\"\"\n\t\"Målemetode\";\"MÅLEMETODE\";\n"
                              "OBJTYPE;Veg\n"
                              "\tEGENSKAP;Integer;HØYDE;HØYDE;0;0;1;\"høyde\"\n"
                              "\tEGENSKAP;Integer;Kjørefelt;FELT;0;0;-1;\"\"\n"
                              "\tEGENSKAP;Struct;Kvalitet;KVALITET;0;0;1;\"\"\n"
                              "\tEGENSKAP;String;Kvalitet$Målemetode;MÅLEMETODE;0;0;1;\"\"\n"
                              "\tEGENSKAP;String;HØYDE$X;X;0;0;1;\"\"\n"
                              "\tEGENSKAP;Real;Bredde;BREDDE;0;0;1;0.3;\"   \"\n"
                              "\tEGENSKAP;Real;Lengde;LENGDE;0;0;1;\"2\"\n"
                              "\tEGENSKAP;Struct;Ukjent;UKJENT;0;0;1;\"\"\n"
                              "GRUPPE;\\A\\B;Veg;b\n"
                              "GRUPPE;\\A\\C;Veg;c\n"
                              "\tEGENSKAP;Integer;Sein;SEIN;0;0;1;\"\"\n"
                              "GRUPPE;\\A\\B\\D;Veg;d\n",
                          conflicts);
    ASSERT_TRUE(r);
    ZdiFeatureType* veg = featureType(r.get(), "Veg");
    ASSERT_EQ(veg->numAttributeTypes(), 5);
    ZdiAttributeType* hoyde = veg->getAttributeType(0);
    EXPECT_EQ(count(conflicts, L("Fant ikke default-type HØYDE Integer"), 1), 1);
    ASSERT_NE(hoyde->getDefaultAttributeType(), nullptr);
    // The record for HØYDE has a largest multiplicity of 1, but the default made for it gets -1.
    EXPECT_EQ(hoyde->getDefaultAttributeType()->getMultiplicityMin(), 0);
    EXPECT_EQ(hoyde->getDefaultAttributeType()->getMultiplicityMax(), -1);
    EXPECT_EQ(hoyde->getDefaultAttributeType()->getDescription(), L("høyde"));
    auto* felt = dynamic_cast<ZdiListAttributeType*>(veg->getAttributeType(1));
    ASSERT_NE(felt, nullptr);
    EXPECT_EQ(felt->getName(), L("Kjørefelt"));
    EXPECT_EQ(felt->getAttributeType()->getMultiplicityMax(), -1);
    auto* kvalitet = dynamic_cast<ZdiStructAttributeType*>(veg->getAttributeType(2));
    ASSERT_NE(kvalitet, nullptr);
    ASSERT_EQ(kvalitet->numAttributeTypes(), 1);
    EXPECT_EQ(kvalitet->getAttributeType(0)->getDefaultAttributeType(), defaultType(r.get(), L("Målemetode")));
    EXPECT_EQ(count(conflicts,
                    L("Feil ved innsetting av egenskap i Feature. (ikke struct)Veg HØYDEIntegerAttributeType"), 1),
              1);
    // In a Real record an unquoted field before the description is a number format: 0.3 gives 3
    // decimals. The quoted "2" of Lengde is a description instead, so its decimals stay -1. This
    // is where it matters whether a field was quoted.
    EXPECT_EQ(dynamic_cast<ZdiRealAttributeType*>(veg->getAttributeType(3))->getNumDecimals(), 3);
    EXPECT_EQ(dynamic_cast<ZdiRealAttributeType*>(veg->getAttributeType(4))->getNumDecimals(), -1);
    EXPECT_EQ(veg->getAttributeType(4)->getDescription(), "2");
    EXPECT_EQ(count(conflicts, "Feil ved innsetting av egenskap i Feature. (default ikke funnet.)Veg Ukjent", 1), 1);
    EXPECT_EQ(count(conflicts, "Feil ved innsetting av egenskap i Feature. Sein Integer", 1), 1);

    auto* root = dynamic_cast<ZdiComposedFeatureTypeGroup*>(r->getFeatureTypeRegistry()->getFeatureTypeGroup());
    // The paths \A\B and \A\C share one group A. The later path \A\B\D runs through B, which
    // already stands for Veg, and adds nothing beside B and C.
    ASSERT_EQ(root->numFeatureTypeGroups(), 1);
    auto* a = dynamic_cast<ZdiComposedFeatureTypeGroup*>(root->getFeatureTypeGroup(0));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->numFeatureTypeGroups(), 2);
    EXPECT_EQ(a->getFeatureTypeGroup(0)->getName(), "B");
    EXPECT_EQ(a->getFeatureTypeGroup(1)->getName(), "C");
}

// A feature type of thousands of attributes reads as a small one does: an attribute of
// the name or the ZOZO name of a struct beside it is refused with its line wherever it
// stands, and so is a second value of one name; a path goes into the struct of its name
// among them, and an attribute of another feature type of a name read before finds the
// default that one got.
TEST(CatalogueReader, ALargeFeatureTypeReadsAsASmallOne)
{
    std::string text = header + "GEOMETRITYPE;KURVE;kurve\nNY-EGENSKAP;String;Tekst;TEKST;0;0;1;\"t\"\n"
                                "NY-EGENSKAP;Struct;T;T;0;0;1;\"\"\n\tTekst;TEKST;\nOBJTYPE;Veg;veg\n";
    std::map<std::string, int> lines;
    const auto add = [&](const std::string& key, const std::string& record) {
        text += record;
        lines[key] = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        const std::string a = std::to_string(i);
        add("A" + a, "\tEGENSKAP;String;A" + a + ";Z" + a + ";0;0;1;\"\"\n");
        if (i == 1000)
            add("struct", "\tEGENSKAP;Struct;T;T;0;0;1;\"\"\n");
        if (i == 2000)
            add("name", "\tEGENSKAP;String;T;X;0;0;1;\"\"\n");
        if (i == 2500)
            add("zozo", "\tEGENSKAP;String;Q;T;0;0;1;\"\"\n");
        if (i == 2600)
            add("path", "\tEGENSKAP;String;T$Tekst;TEKST;0;0;1;\"\"\n");
    }
    add("again", "\tEGENSKAP;String;A5;Z5;0;0;1;\"\"\n");
    text += "\tGEOMETRITYPER;KURVE\nOBJTYPE;Sti;sti\n";
    add("other", "\tEGENSKAP;String;A2999;Z2999;0;0;1;\"\"\n");
    text += "\tGEOMETRITYPER;KURVE\n";

    ZdiConflictSet conflicts;
    Registry r = readText(text, conflicts);
    ASSERT_TRUE(r);
    // The lists are compared whole and in reading order, so an extra refusal fails as well as a
    // missing one. The first record clashes by its name T, Q by its ZOZO name T, and A5 by
    // repeating an earlier record.
    const std::vector<std::string> refused = {
        "Feil ved innsetting av egenskap i Feature. (ikke unikt)Veg T Linenummer: " + std::to_string(lines["name"]),
        "Feil ved innsetting av egenskap i Feature. (ikke unikt)Veg Q Linenummer: " + std::to_string(lines["zozo"]),
        "Feil ved innsetting av egenskap i Feature. (ikke unikt)Veg A5 Linenummer: " + std::to_string(lines["again"]),
    };
    std::vector<std::string> level1;
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        if (conflicts.getConflict(i)->getLevel() == 1 &&
            conflicts.getConflict(i)->getDescription().find("(ikke unikt)") != std::string::npos)
            level1.push_back(conflicts.getConflict(i)->getDescription());
    EXPECT_EQ(level1, refused);
    ZdiFeatureType* veg = featureType(r.get(), "Veg");
    ASSERT_NE(veg, nullptr);
    // Every A and the struct.
    ASSERT_EQ(veg->numAttributeTypes(), n + 1);
    // A0 to A1000 take the indexes 0 to 1000, so the struct is at 1001 and each later A stands one
    // place past its number; A2999 is therefore at index n.
    auto* t = dynamic_cast<ZdiStructAttributeType*>(veg->getAttributeType(1001));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getName(), "T");
    ASSERT_EQ(t->numAttributeTypes(), 1);
    EXPECT_EQ(t->getAttributeType(0)->getName(), "Tekst");
    EXPECT_EQ(count(conflicts, "Fant ikke default-type via uuid, men fant egenskap med samme navn. (A2999,Z2999) "
                               "(A2999,Z2999)",
                    0),
              1);
    ZdiFeatureType* sti = featureType(r.get(), "Sti");
    ASSERT_NE(sti, nullptr);
    ASSERT_EQ(sti->numAttributeTypes(), 1);
    EXPECT_EQ(sti->getAttributeType(0)->getDefaultAttributeType(), veg->getAttributeType(n)->getDefaultAttributeType());
}

TEST(CatalogueReader, RolesFindTheirTargetsAfterReading)
{
    ZdiConflictSet conflicts;
    Registry r = readText(header +
                              "ROLLETYPE;foreldrelos;x;0;1;1;association;;Veg\n"
                              "OBJTYPE;Bru\n\tROLLETYPE;del;x;0;1;Navigable;composition;s;Veg\n"
                              "\tROLLETYPE;bort;x;0;1;0;none;;Borte\n"
                              "OBJTYPE;Veg\n",
                          conflicts);
    ASSERT_TRUE(r);
    ZdiFeatureType* bru = featureType(r.get(), "Bru");
    ASSERT_EQ(bru->numRoleTypes(), 2);
    EXPECT_EQ(bru->getRoleType(0)->getTargetType(), featureType(r.get(), "Veg"));
    EXPECT_TRUE(bru->getRoleType(0)->getNavigable());
    EXPECT_EQ(bru->getRoleType(0)->getAssociationType(), ZDI::composition);
    EXPECT_EQ(bru->getRoleType(1)->getAssociationType(), 0);
    EXPECT_EQ(count(conflicts, "Rolle mangler type. (Borte) Linenummer: 6", 1), 1);
    EXPECT_EQ(count(conflicts, "Rolletype uten objekttype: foreldrelos Linenummer: 3", 1), 1);
}

TEST(CatalogueReader, UseZozoNamesOption)
{
    const std::string text = header + "NY-EGENSKAP;Integer;Kommune;KOMM;0;0;1;\"\"\n";
    struct Case {
        std::string options;
        std::string name;
    };
    // The key is matched without regard to case, surrounding blanks or quotes. The start of the
    // value decides: Ja, t and y turn the option on, while a blank before Ja or an empty value
    // leaves it off. If the key comes twice the later value wins. Turned on, the type carries its
    // ZOZO name KOMM instead of Kommune.
    const Case cases[] = {
        {"usezozonames=Ja", "KOMM"},
        {" UseZozoNames \t=t", "KOMM"},
        {"\"UseZozoNames\"=y", "KOMM"},
        {"UseZozoNames= Ja", "Kommune"},
        {"UseZozoNames=", "Kommune"},
        {"UseZozoNames=j,UseZozoNames=n", "Kommune"},
        {"Annet=j", "Kommune"},
    };
    for (const Case& c : cases) {
        ZdiConflictSet conflicts;
        Registry r = readText(text, conflicts, c.options);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->getAttributeTypeRegistry()->getDefaultAttributeType(0)->getName(), c.name) << c.options;
    }
}

// Constraint texts, compared with trees built by hand.
TEST(ConstraintTexts, TreesOfBothForms)
{
    auto integer = [](int v) { return new ZdiIntegerAttribute("", nullptr, v); };
    auto text = [](const char* v) { return new ZdiStringAttribute("", nullptr, v); };
    struct Case {
        const char* text;
        ZdiAttributeType* type;
        ZdiConstraintNode* expected;  // owned by the case
    };
    ZdiIntegerAttributeType integerType;
    ZdiStringAttributeType stringType;
    ZdiDateTimeAttributeType dateTimeType;
    // A minus at the start is a sign and one after a number makes a range: -5 is a single value,
    // 3-5 means at least 3 and at most 5, and the absent end of 5- reads as 0. A final comma adds
    // an empty item. Lists set the ignore-case flag, expressions do not. In expressions the later
    // operand is passed first, 2 before 1, and a text in apostrophes such as 'x)y' may hold a
    // parenthesis without closing anything.
    const Case cases[] = {
        {"1,3-5", &integerType,
         new ZdiOR(new ZdiEqual(true, integer(1)),
                   new ZdiAND(new ZdiGreaterThanOrEqual(true, integer(3)), new ZdiLessThanOrEqual(true, integer(5))))},
        {"-5", &integerType, new ZdiEqual(true, integer(-5))},
        {"5-", &integerType,
         new ZdiAND(new ZdiGreaterThanOrEqual(true, integer(5)), new ZdiLessThanOrEqual(true, integer(0)))},
        {"A,B,", &stringType,
         new ZdiOR(new ZdiOR(new ZdiEqual(true, text("A")), new ZdiEqual(true, text("B"))),
                   new ZdiEqual(true, text("")))},
        {"((.EQ.1).OR.(.EQ.2))", &integerType, new ZdiOR(new ZdiEqual(false, integer(2)), new ZdiEqual(false, integer(1)))},
        {"((.EQ.'1.5').AND.(.LT.'x)y'))", &stringType,
         new ZdiAND(new ZdiLessThan(false, text("x)y")), new ZdiEqual(false, text("1.5")))},
        {"(.NE.7)", &integerType, new ZdiNotEqual(false, integer(7))},
        {"(.EQ.3)", &dateTimeType, new ZdiEqual(false, nullptr)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZdiConstraintNode> expected(c.expected);
        // The constraint is set on a clone, so the three types above stay without one and can
        // serve several cases.
        std::unique_ptr<ZdiAttributeType> type(static_cast<ZdiAttributeType*>(c.type->clone()));
        DRGdmTypeRegScriptParser parser;
        parser.setConstraints(type.get(), c.text);
        ZdiConstraintNode* got = static_cast<ZdiPrimitiveAttributeType*>(type.get())->getConstraint();
        ASSERT_NE(got, nullptr) << c.text;
        // For the date type the 3 gives no value, so the node holds null. That is checked on its
        // own, and the round ends before the tree comparison.
        if (c.type == &dateTimeType) {
            EXPECT_EQ(static_cast<ZdiEqual*>(got)->getValue(), nullptr);
            continue;
        }
        EXPECT_TRUE(DRGDM::equalConstraints(got, expected.get())) << c.text;
    }
    // An expression that stops after an operator.
    ZdiIntegerAttributeType integerOnly;
    DRGdmTypeRegScriptParser parser;
    for (const std::string incomplete : {"(.EQ.", "((.EQ.1).AND.", "(.EQ.1).OR."}) {
        std::size_t position = 0;
        // Running out of text must raise std::out_of_range instead of giving half a tree. The
        // delete frees the result should a call return after all.
        EXPECT_THROW(delete parser.parseConstraintExpression(&integerOnly, incomplete, position), std::out_of_range)
            << incomplete;
    }
    ZdiStructAttributeType structType;
    // No expectation follows: the two calls, one for each written form, only have to return for a
    // struct type.
    parser.setConstraints(&structType, "(.EQ.3)");
    parser.setConstraints(&structType, "1,2");
}

} // namespace

namespace {

// Damaged catalogues: lines cut, joined, repeated and shuffled. Whatever the reader
// makes of them, it reports and returns; it never crashes.
TEST(CatalogueReader, DamagedCataloguesNeverCrash)
{
    const std::string original = readFile(std::string(ZS_TESTDATA) + "/katalog.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < original.size()) {
        const std::size_t end = original.find('\n', start);
        lines.push_back(original.substr(start, end - start));
        start = end == std::string::npos ? original.size() : end + 1;
    }
    TempDir dir;
    // The fixed seed lets the rounds repeat from run to run, so a failure can be found again. The
    // product wraps around in 32 bits, which is well defined for unsigned numbers, and the shift
    // drops the lowest bits, which repeat fastest in a generator of this kind. n must not be 0,
    // hence the sample needs at least one line.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 150; ++round) {
        std::vector<std::string> damaged = lines;
        for (int k = 0; k < 4; ++k) {
            // The reference is taken anew for each damage, because the insert in case 3 can move
            // the vector's storage and leave it dangling.
            std::string& line = damaged[next(static_cast<std::uint32_t>(damaged.size()))];
            switch (next(5)) {
            case 0:
                // Here and below, size() + 1 lets the position be the very end of the line, which
                // substr, insert and erase accept; one further would throw.
                line = line.substr(0, next(static_cast<std::uint32_t>(line.size() + 1)));
                break;
            case 1:
                std::swap(line, damaged[next(static_cast<std::uint32_t>(damaged.size()))]);
                break;
            case 2:
                // The literal has nine characters, and index 9 is its terminating zero, so a zero
                // byte can go into the line too.
                line.insert(next(static_cast<std::uint32_t>(line.size() + 1)), std::string(1, "\"';$(\\).{"[next(10)]));
                break;
            case 3:
                damaged.insert(damaged.begin() + next(static_cast<std::uint32_t>(damaged.size())), line);
                break;
            default:
                line.erase(next(static_cast<std::uint32_t>(line.size() + 1)), 3);
                break;
            }
        }
        std::string text;
        for (const std::string& line : damaged)
            text += line + "\n";
        {
            // The inner block closes the stream before the import opens the file, so the whole
            // text has been written by then. Binary mode keeps the line ends as they are.
            std::ofstream out(dir.file("d.txt"), std::ios::binary);
            out << text;
        }
        ZdiConflictSet conflicts;
        Registry r(DRGDM::importTypeRegistry("", dir.file("d.txt"), conflicts, ZS_TESTDATA));
        // Null is a valid outcome for a damaged text. If a registry does come back, however odd,
        // it must survive being written and read again; the damaged text is printed if that fails.
        if (r) {
            ZdiConflictSet written;
            DRGDM::exportTypeRegistry("", dir.file("w.txt"), r.get(), written);
            ZdiConflictSet reread;
            Registry back(DRGDM::importTypeRegistry("", dir.file("w.txt"), reread, ZS_TESTDATA));
            EXPECT_TRUE(back) << text;
        }
    }
}

TEST(CatalogueReader, FolderIsNoFile)
{
    TempDir dir;
    ZdiConflictSet conflicts;
    // A folder has to fail as a missing file does, with null and a message at level 22. Taken for
    // an empty text it would give null with no conflict at all.
    EXPECT_EQ(DRGDM::importTypeRegistry("", dir.path().string(), conflicts, ""), nullptr);
    EXPECT_EQ(count(conflicts, L("Feil ved åpning av fil"), 22), 1);
}

} // namespace
