/*
 * Builds type registries in memory, exports them to a catalogue text file in a temporary folder,
 * and compares the resulting lines, or what is read back from them, with exact expectations. The
 * tests start from an empty registry or an imported catalogue and share one export helper, which
 * also checks that the export succeeds without conflicts. The first group fixes the text of the
 * records, the handling of missing UUIDs and the failure results. The round-trip group feeds the
 * output to the importer and compares registries, so there the writer and reader are tested
 * against each other. Exporting can change the registry, since missing UUIDs are filled in, so the
 * order of writes and checks matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

#include "DRGdmEquality.h"
#include "DRGdmTypeRegScriptWriter.h"
#include "DRGdmTypeRegistryActions.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmTyperegistry.h"
#include "Notify.h"
#include "TypeRegTest.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

// The composed registry and its three parts get the same name and version numbers. The feature
// type registry starts with a composed root group, which the group test relies on when it casts
// the root and adds children to it.
Registry emptyRegistry()
{
    return std::make_unique<ZdiComposedTypeRegistry>(
        "ZOZO", 4, 5, "skjema", "V1", new ZdiSpatialPropertyTypeRegistry("ZOZO", 4, 5),
        new ZdiAttributeTypeRegistry("ZOZO", 4, 5),
        new ZdiFeatureTypeRegistry("ZOZO", 4, 5, new ZdiComposedFeatureTypeGroup("Root", "Root")));
}

// Exports to a file called name inside dir and returns its whole content. The checks are EXPECT,
// so after a failed export the test still goes on and compares whatever readFile returns.
std::string write(ZdiComposedTypeRegistry* registry, const TempDir& dir, const std::string& name)
{
    ZdiConflictSet conflicts;
    EXPECT_TRUE(DRGDM::exportTypeRegistry("", dir.file(name), registry, conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    return readFile(dir.file(name));
}

// The lines of the file that are neither comments nor empty.
std::vector<std::string> records(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text. Then start becomes size + 1,
        // which stops the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Only the first character decides, so lines that begin with a tab are kept with their
        // tab, and the expected strings must include it.
        if (!line.empty() && line[0] != '!')
            result.push_back(line);
        start = end + 1;
    }
    return result;
}

// Compares the full list of records, so an extra, missing or reordered record fails the test, not
// just a wrong field.
TEST(CatalogueWriter, SmallRegistryRecordByRecord)
{
    Registry r = emptyRegistry();
    r->getSpatialPropertyTypeRegistry()->addSpatialPropertyType(new ZdiCurveSegmentType("KURVE", "kurve", false));
    auto* navn = new ZdiStringAttributeType("NAVN", "", "", false, 0, 1, nullptr);
    // This UUID is given with braces and the one for Veg without. The records show both in braces,
    // so the written form does not depend on the form given.
    navn->setUUID(std::string("{11111111-2222-4333-8444-555555555555}"));
    r->getAttributeTypeRegistry()->addDefaultAttributeType(navn);
    auto* veg = new ZdiFeatureType("Veg", L("vei og gate"), false, 0);
    veg->setUUID(std::string("aaaaaaaa-2222-4333-8444-555555555555"));
    r->getFeatureTypeRegistry()->addFeatureType(veg);
    TempDir dir;
    const std::string text = write(r.get(), dir, "k.txt");
    // The registry's name, its first constructor argument, is written last in the header record.
    // Veg has no geometry, yet its GEOMETRITYPER line is still written, with nothing after the
    // keyword.
    EXPECT_EQ(records(text),
              (std::vector<std::string>{
                  "OBJEKTKATALOG;4;5;\"skjema\";\"V1\";\"ZOZO\"",
                  "OKTXT-VERSJON;3",
                  "GEOMETRITYPE;\"KURVE\";\"kurve\"",
                  "NY-EGENSKAP;String;\"NAVN\";\"\";0;0;1;\"\";{11111111-2222-4333-8444-555555555555}",
                  L("OBJTYPE;\"Veg\";\"vei og gate\";{aaaaaaaa-2222-4333-8444-555555555555}"),
                  "\tGEOMETRITYPER",
              }));
    // The expected first line is 54 characters long, counting its newline, so it must stand at the
    // very start of the file. It begins with '!', which is why records() leaves it out.
    EXPECT_EQ(text.substr(0, 54), "! OBJEKTKATALOG;Major; Minor; Standard; Version; Name\n");
    EXPECT_NE(text.find(L("! Name = standarden objektkatalogen bygger på (ZOZO)\n")), std::string::npos);
}

TEST(CatalogueWriter, GivesMissingUuidsOnceAndKeepsThem)
{
    Registry r = emptyRegistry();
    auto* navn = new ZdiStringAttributeType("NAVN", "", "", false, 0, 1, nullptr);
    r->getAttributeTypeRegistry()->addDefaultAttributeType(navn);
    r->getFeatureTypeRegistry()->addFeatureType(new ZdiFeatureType("Veg", "", false, 0));
    TempDir dir;
    const std::string first = write(r.get(), dir, "a.txt");
    // navn was added without a UUID. Seeing one here through the same pointer shows that the
    // export stores the new UUID in the registry's object and does not merely print it.
    EXPECT_FALSE(has_empty_uuid(*navn));
    // In the 8-4-4-4-12 layout without braces, index 14 is the first digit of the third block (8 +
    // 1 + 4 + 1), which holds the version.
    EXPECT_EQ(navn->getUUIDAsString()[14], '4');  // version 4
    // New UUIDs are different every time, so equal files prove that the second export reused those
    // stored by the first.
    EXPECT_EQ(write(r.get(), dir, "b.txt"), first);
}

// Covers default attributes, a struct inside a list, constraints and roles in one registry.
// Several inputs are deliberately incomplete, such as empty aliases and a role without a target,
// to show what the writer puts in their place.
TEST(CatalogueWriter, AttributesOfFeatureTypes)
{
    Registry r = emptyRegistry();
    ZdiAttributeTypeRegistry* attributes = r->getAttributeTypeRegistry();
    auto* syskodeDefault = new ZdiIntegerAttributeType("SYSKODE", "SYSKODE", "kode", false, 0, 1, nullptr);
    auto* member = new ZdiStringAttributeType("KVALITET", "KVALITET", "", false, 0, 1, nullptr);
    auto* historikk = new ZdiStructAttributeType("HISTORIKK", "HISTORIKK", L("linje\nto"), false, 0, 1);
    historikk->addAttributeType(syskodeDefault);
    historikk->addAttributeType(member);
    attributes->addDefaultAttributeType(syskodeDefault);
    attributes->addDefaultAttributeType(historikk);
    // Unlike the other two, member is not added as a default attribute. It gets no UUID during the
    // export, so its line under HISTORIKK shows the nil UUID.
    attributes->addAttributeType(member);

    auto* veg = new ZdiFeatureType("Veg", "", false, 0);
    auto* syskode = new ZdiIntegerAttributeType("SYSKODE", "", "kode", false, 0, 1, nullptr);
    // The link to the default is what puts a UUID at the end of this attribute's EGENSKAP line.
    // KVALITET has no such link and its line ends after the constraint.
    syskode->setDefaultAttributeType(syskodeDefault);
    auto* kvalitet = new ZdiStringAttributeType("KVALITET", "KVAL", "a\r\nb", false, 0, 1,
                                                new ZdiOR(new ZdiEqual(false, new ZdiStringAttribute("", nullptr, "ABC")),
                                                          new ZdiEqual(false, new ZdiStringAttribute("", nullptr, "1.5"))));
    auto* structType = new ZdiStructAttributeType("HISTORIKK", "", "h", false, 0, 1);
    structType->addAttributeType(syskode);
    structType->addAttributeType(kvalitet);
    structType->setDefaultAttributeType(historikk);
    // The list and its element become one record: the unbounded multiplicity -1 comes from the
    // list, while the description "h" comes from the struct inside it.
    auto* list = new ZdiListAttributeType("HISTORIKK", "HISTORIKK", "", false, 0, -1, structType);
    auto* bredde = new ZdiRealAttributeType("BREDDE", "BREDDE", "", true, 1, 1,
                                            new ZdiAND(new ZdiLessThanOrEqual(false, new ZdiRealAttribute("", nullptr, 12.5)),
                                                       new ZdiGreaterThan(false, new ZdiRealAttribute("", nullptr, 0.0001))),
                                            2);
    // The casts give the initializer list a single element type, which it needs because the
    // pointers are of different classes.
    for (ZdiAttributeType* t : {static_cast<ZdiAttributeType*>(syskode), static_cast<ZdiAttributeType*>(kvalitet),
                                static_cast<ZdiAttributeType*>(structType), static_cast<ZdiAttributeType*>(list),
                                static_cast<ZdiAttributeType*>(bredde)})
        attributes->addAttributeType(t);
    veg->addAttributeType(list);
    veg->addAttributeType(bredde);
    auto* bru = new ZdiFeatureType("Bru", "", false, 0);
    veg->addRoleType(new ZdiRoleType("del", "d", 0, 1, true, ZDI::composition, "st", bru));
    // A role with no target type is left out of the file and reported through the notify hook. The
    // export still succeeds.
    veg->addRoleType(new ZdiRoleType("ingen", "", 0, 1, false, ZDI::association, "", nullptr));
    veg->addRoleType(new ZdiRoleType("fri", "", 0, 1, false, ZDI::AssociationType{}, "", bru));
    r->getFeatureTypeRegistry()->addFeatureType(veg);
    r->getFeatureTypeRegistry()->addFeatureType(bru);

    TempDir dir;
    std::u16string debug;
    // The hook collects the text of notifications during the export. It holds a reference to the
    // local debug, so the previous hook is put back straight after the write.
    plat::NotifyHook previous = plat::setNotifyHook([&debug](const plat::NotifyRequest& request) {
        debug += request.text;
        return plat::NotifyAnswer::Ok;
    });
    const std::string text = write(r.get(), dir, "k.txt");
    plat::setNotifyHook(previous);
    // Equality, not a search, so the role without a target must be the only thing reported.
    EXPECT_EQ(debug, u"\n***** RoleType missing TargetType.");
    const std::string historikkUuid = "{" + historikk->getUUIDAsString() + "}";
    const std::string syskodeUuid = "{" + syskodeDefault->getUUIDAsString() + "}";
    const std::vector<std::string> lines = records(text);
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // A line break in a text field would end the record: it is written as a blank.
    EXPECT_TRUE(has("NY-EGENSKAP;Struct;\"HISTORIKK\";\"HISTORIKK\";0;0;1;\"linje to\";" + historikkUuid));
    EXPECT_TRUE(has("\t\"SYSKODE\";\"SYSKODE\";" + syskodeUuid));
    EXPECT_TRUE(has("\t\"KVALITET\";\"KVALITET\";{00000000-0000-0000-0000-000000000000}"));
    EXPECT_TRUE(has("\tEGENSKAP;Struct;\"HISTORIKK\";\"HISTORIKK\";0;0;-1;\"h\";;" + historikkUuid));
    // Members of a struct are written with the path of names joined by '$'. The alias was empty
    // and shows as SYSKODE, and the description, which equals the default's "kode", is written
    // empty.
    EXPECT_TRUE(has("\tEGENSKAP;Integer;\"HISTORIKK$SYSKODE\";\"SYSKODE\";0;0;1;\"\";\"\";" + syskodeUuid));
    // Carriage return and newline each become one blank, so "a\r\nb" gives two. The second operand
    // of the OR is written first. The string 1.5 is quoted, as it would otherwise look like a
    // number, while ABC stays bare.
    EXPECT_TRUE(has("\tEGENSKAP;String;\"HISTORIKK$KVALITET\";\"KVAL\";0;0;1;\"a  b\";\"((.EQ.'1.5').OR.(.EQ.ABC))\""));
    // Real has one more field than the other types, the 2 after the multiplicities. Constraint
    // values get at least three decimals, so 12.5 becomes 12.500, and more when needed, as for
    // 0.0001.
    EXPECT_TRUE(has("\tEGENSKAP;Real;\"BREDDE\";\"BREDDE\";1;1;1;2;\"\";\"((.GT.0.0001).AND.(.LE.12.500))\""))
        << text;
    EXPECT_TRUE(has("\tROLLETYPE;\"del\";\"d\";0;1;1;\"composition\";\"st\";\"Bru\""));
    EXPECT_TRUE(has("\tROLLETYPE;\"fri\";\"\";0;1;0;\"\";\"\";\"Bru\""));
    EXPECT_EQ(text.find("\"ingen\""), std::string::npos);
    // The list's element took an unbounded largest multiplicity in the registry.
    EXPECT_EQ(structType->getMultiplicityMax(), -1);
}

// The same feature type is placed in two groups, one nested and one directly under the root, and
// must give one GRUPPE record for each.
TEST(CatalogueWriter, Groups)
{
    Registry r = emptyRegistry();
    auto* veg = new ZdiFeatureType("Veg", "", false, 0);
    r->getFeatureTypeRegistry()->addFeatureType(veg);
    auto* root = static_cast<ZdiComposedFeatureTypeGroup*>(r->getFeatureTypeRegistry()->getFeatureTypeGroup());
    auto* samferdsel = new ZdiComposedFeatureTypeGroup("Samferdsel", "");
    auto* vegnett = new ZdiComposedFeatureTypeGroup("Vegnett", "");
    vegnett->addFeatureTypeGroup(new ZdiSingleFeatureTypeGroup("-", "veger", veg));
    samferdsel->addFeatureTypeGroup(vegnett);
    root->addFeatureTypeGroup(samferdsel);
    root->addFeatureTypeGroup(new ZdiSingleFeatureTypeGroup("", "topp", veg));
    TempDir dir;
    const std::vector<std::string> lines = records(write(r.get(), dir, "k.txt"));
    // The path leaves out the root's name and ends with the feature type's name, not with the
    // single group's own "-" or empty name. Group records come last in the file, hence the look at
    // the last two lines.
    EXPECT_EQ(lines[lines.size() - 2], "GRUPPE;\"\\Samferdsel\\Vegnett\\Veg\";\"Veg\";\"veger\"");
    EXPECT_EQ(lines.back(), "GRUPPE;\"\\Veg\";\"Veg\";\"topp\"");
}

// Failures are told by the return value alone: the shared conflict set must still be empty at the
// end.
TEST(CatalogueWriter, Failures)
{
    Registry r = emptyRegistry();
    ZdiConflictSet conflicts;
    EXPECT_FALSE(DRGDM::exportTypeRegistry("", "/nonexistent/folder/k.txt", r.get(), conflicts));
    EXPECT_FALSE(DRGDM::exportTypeRegistry("", "/tmp/k.txt", nullptr, conflicts));
    TempDir dir;
    r->setSpatialPropertyTypeRegistry(nullptr);
    // Without spatial property types there is no catalogue: no part of it reaches the file.
    EXPECT_FALSE(DRGDM::exportTypeRegistry("", dir.file("k.txt"), r.get(), conflicts));
    EXPECT_FALSE(std::filesystem::exists(dir.file("k.txt")));
    // The folder must be empty too, so a failed export may not leave a temporary file behind under
    // another name.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A device that takes no more bytes: the writer answers false.
    if (std::ifstream("/dev/full")) {
        // A fresh registry is needed, because r has lost its spatial property types and would fail
        // for that reason before the device mattered.
        Registry full = emptyRegistry();
        EXPECT_FALSE(DRGDM::exportTypeRegistry("", "/dev/full", full.get(), conflicts));
    }
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

// Read, write, read again and write again: the two files are equal, and the two
// registries have no difference that the comparison of registries finds.
TEST(CatalogueRoundTrip, ReadWriteReadIsStable)
{
    ZdiConflictSet conflicts;
    Registry first(DRGDM::importTypeRegistry("", std::string(ZS_TESTDATA) + "/katalog.txt", conflicts, ZS_TESTDATA));
    ASSERT_TRUE(first);
    TempDir dir;
    // The first export is compared with the export of its own re-import, not with katalog.txt,
    // whose layout may differ from the writer's.
    const std::string once = write(first.get(), dir, "once.txt");
    ZdiConflictSet again;
    Registry second(DRGDM::importTypeRegistry("", dir.file("once.txt"), again, ZS_TESTDATA));
    ASSERT_TRUE(second);
    EXPECT_EQ(again.numConflicts(), 0) << testing::PrintToString(texts(again));
    EXPECT_EQ(write(second.get(), dir, "twice.txt"), once);

    // Every option on: lists, with what they say, too (Synbarhet, a member of a default
    // struct that holds three values, is one).
    ZdiConflictSet differences;
    std::vector<std::pair<long long, long long>> pairs;
    DRGDM::compareComposedTypeRegistry("", first.get(), second.get(), &differences, &pairs);
    EXPECT_EQ(differences.numConflicts(), 0) << testing::PrintToString(texts(differences));
    // Guards against an empty success: without matched pairs, a result of no differences would say
    // nothing.
    EXPECT_GT(pairs.size(), 20u);
    // What they say is their default's, and not lost on the way.
    for (ZdiComposedTypeRegistry* registry : {first.get(), second.get()}) {
        // The indexes follow the order of attributes in the test catalogue. The cast gives null if
        // the attribute is not a struct, so it is asserted before use.
        auto* kvalitet = dynamic_cast<ZdiStructAttributeType*>(
            DRGDM::findFeatureType(registry, "Bygning")->getAttributeType(1));
        ASSERT_NE(kvalitet, nullptr);
        ASSERT_EQ(kvalitet->numAttributeTypes(), 3);
        const ZdiAttributeType* synbarhet = kvalitet->getAttributeType(2);
        EXPECT_EQ(synbarhet->type_str(), "ListAttributeType");
        EXPECT_EQ(synbarhet->getDescription(), "synlig");
    }

    // The parts without links into other registries are equal by the model's own
    // equal once identities agree.
    DRGdmTypeRegistrySetIDNegative a, b;
    DRGdmTyperegistry().iterateTypeRegistry(first.get(), &a);
    DRGdmTyperegistry().iterateTypeRegistry(second.get(), &b);
    ZdiSpatialPropertyTypeRegistry* s1 = first->getSpatialPropertyTypeRegistry();
    ZdiSpatialPropertyTypeRegistry* s2 = second->getSpatialPropertyTypeRegistry();
    // GEOMETRITYPE records carry no UUID, so those of the two registries cannot be expected to
    // match. They are cleared on both sides before comparing.
    s1->setUUID(ZdiUuid{});
    s2->setUUID(ZdiUuid{});
    // The loop counts by s1 alone and relies on s2 having as many types.
    for (int i = 0; i < s1->numSpatialPropertyTypes(); ++i) {
        s1->getSpatialPropertyType(i)->setUUID(ZdiUuid{});
        s2->getSpatialPropertyType(i)->setUUID(ZdiUuid{});
    }
    EXPECT_TRUE(s1->equal(*s2));
    EXPECT_TRUE(DRGDM::equalObjects(s1, s2));
}

// Sends constraint values that are easily damaged in text through an export and import, and
// compares the constraints as objects, not as strings.
TEST(CatalogueRoundTrip, ValuesThatNeedCare)
{
    Registry r = emptyRegistry();
    r->getSpatialPropertyTypeRegistry()->addSpatialPropertyType(new ZdiSinglePointType("PUNKT", "", false));
    auto* veg = new ZdiFeatureType("Veg", "", false, 0);
    veg->addSpatialType(r->getSpatialPropertyTypeRegistry()->getSpatialPropertyType(0));
    auto add = [&](ZdiAttributeType* type) {
        r->getAttributeTypeRegistry()->addAttributeType(type);
        veg->addAttributeType(type);
    };
    auto text = [](const char* v) { return new ZdiStringAttribute("", nullptr, v); };
    // A leading apostrophe meets the quote character used for strings in constraints.
    add(new ZdiStringAttributeType("A", "A", "", false, 0, 1, new ZdiEqual(false, text("'quote"))));
    // 9000000000 is above 2147483647, so it is lost if any step goes through a 32-bit integer.
    add(new ZdiInteger64AttributeType("B", "B", "", false, 0, 1,
                                      new ZdiNotEqual(false, new ZdiInteger64Attribute("", nullptr, 9000000000LL))));
    add(new ZdiBoolAttributeType("C", "C", "", false, 0, 1, new ZdiEqual(false, new ZdiBoolAttribute("", nullptr, true))));
    // With only three decimals 0.0005 could not be kept, so the writer must use a fourth.
    add(new ZdiRealAttributeType("D", "D", "", false, 0, 1, new ZdiEqual(false, new ZdiRealAttribute("", nullptr, 0.0005)), 4));
    // The closing parenthesis inside the value must not be taken for the end of the constraint
    // term.
    add(new ZdiWStringAttributeType("E", "E", "", false, 0, 1, new ZdiEqual(false, new ZdiWStringAttribute("", nullptr, "x)y"))));
    r->getFeatureTypeRegistry()->addFeatureType(veg);
    TempDir dir;
    write(r.get(), dir, "k.txt");
    ZdiConflictSet conflicts;
    Registry back(DRGDM::importTypeRegistry("", dir.file("k.txt"), conflicts, ""));
    ASSERT_TRUE(back);
    ZdiFeatureType* read = DRGDM::findFeatureType(back.get(), "Veg");
    // Stops the test here on a wrong count, since the loop below reads indexes 0 to 4.
    ASSERT_EQ(read->numAttributeTypes(), 5);
    for (int i = 0; i < 5; ++i) {
        // The attributes are paired by index, so the file must keep their order. All five are
        // primitive types, which the unchecked casts rely on.
        auto* original = static_cast<ZdiPrimitiveAttributeType*>(veg->getAttributeType(i));
        auto* copy = static_cast<ZdiPrimitiveAttributeType*>(read->getAttributeType(i));
        EXPECT_TRUE(DRGDM::equalConstraints(copy->getConstraint(), original->getConstraint())) << i;
    }
}

} // namespace
