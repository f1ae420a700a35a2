// Default structs nested deep (S0 holds S1 ... holds a String) and used by a feature
// type: the catalogue reads with every level, writes so, and reads again the same; a
// nest deeper than the reader takes is refused with its line, and no registry is made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DRGdmTypeNesting.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

const std::string nestHead = "OBJEKTKATALOG;4;5;skjema;Versjon 1;ZOZO\nOKTXT-VERSJON;3\n";

std::string structName(int level)
{
    return "S" + std::to_string(level);
}

// levels default structs S0 ... S(levels-1), outermost first, the innermost holding the
// String Tekst; the feature type Veg holds S0. Its EGENSKAP record stands on the
// returned line.
std::string nestCatalogue(int levels, int& attributeLine)
{
    std::string text = nestHead + "GEOMETRITYPE;KURVE;kurve\nNY-EGENSKAP;String;Tekst;TEKST;0;0;1;\"t\"\n";
    for (int i = 0; i < levels; ++i) {
        const std::string member = i + 1 < levels ? structName(i + 1) : "Tekst";
        const std::string memberZozo = i + 1 < levels ? structName(i + 1) : "TEKST";
        text += "NY-EGENSKAP;Struct;" + structName(i) + ";" + structName(i) + ";0;0;1;\"\"\n\t" + member + ";" +
                memberZozo + ";\n";
    }
    attributeLine = 4 + 2 * levels + 2;
    return text + "OBJTYPE;Veg;veg\n\tEGENSKAP;Struct;S0;S0;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n";
}

std::string describe(const ZdiAttributeType* type)
{
    std::string text = type->type_str() + " " + type->getName() + " " + type->getZOZOName() + " " +
                       std::to_string(type->getMultiplicityMin()) + ".." +
                       std::to_string(type->getMultiplicityMax()) + " " + type->getDescription();
    if (const ZdiAttributeType* defaultType = type->getDefaultAttributeType())
        text += " default " + defaultType->getName();
    return text;
}

// The struct levels below the feature type's first attribute, each described, the
// innermost member last; a walk of its own, without recursion.
std::vector<std::string> levelsOf(ZdiComposedTypeRegistry* registry)
{
    std::vector<std::string> levels;
    ZdiFeatureType* veg = DRGDM::findFeatureType(registry, "Veg");
    if (veg == nullptr || veg->numAttributeTypes() != 1)
        return levels;
    const ZdiAttributeType* type = veg->getAttributeType(0);
    while (type != nullptr) {
        auto* structure = dynamic_cast<const ZdiStructAttributeType*>(type);
        levels.push_back(describe(type) +
                         (structure != nullptr ? " members " + std::to_string(structure->numAttributeTypes()) : ""));
        type = structure != nullptr && structure->numAttributeTypes() == 1 ? structure->getAttributeType(0) : nullptr;
    }
    return levels;
}

std::vector<std::string> defaultsOf(ZdiComposedTypeRegistry* registry)
{
    std::vector<std::string> defaults;
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        const ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        std::string text = describe(type);
        if (auto* structure = dynamic_cast<const ZdiStructAttributeType*>(type))
            for (int k = 0; k < structure->numAttributeTypes(); ++k)
                text += " " + structure->getAttributeType(k)->getName();
        defaults.push_back(text);
    }
    return defaults;
}

TEST(DeepCatalogueStructs, EveryLevelReadsWritesAndReadsAgain)
{
    for (const int levels : {16, 17, 100, drgdm::maxCatalogueNesting}) {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        TempDir dir;
        int line = 0;
        ZdiConflictSet conflicts;
        Registry first(DRGDM::importTypeRegistry("", dir.write("k.txt", nestCatalogue(levels, line)), conflicts, ""));
        ASSERT_TRUE(first);
        EXPECT_EQ(conflicts.numConflicts(), 0) << testing::PrintToString(texts(conflicts));
        const std::vector<std::string> read = levelsOf(first.get());
        ASSERT_EQ(read.size(), static_cast<std::size_t>(levels) + 1);
        EXPECT_EQ(read.front(), "StructAttributeType S0 S0 0..1  default S0 members 1");
        EXPECT_EQ(read[static_cast<std::size_t>(levels) - 1],
                  "StructAttributeType " + structName(levels - 1) + " " + structName(levels - 1) +
                      " 0..1  default " + structName(levels - 1) + " members 1");
        EXPECT_EQ(read.back(), "StringAttributeType Tekst TEKST 0..1 t default Tekst");

        ZdiConflictSet written;
        ASSERT_TRUE(DRGDM::exportTypeRegistry("", dir.file("w.txt"), first.get(), written))
            << testing::PrintToString(texts(written));
        EXPECT_EQ(written.numConflicts(), 0);
        ZdiConflictSet reread;
        Registry again(DRGDM::importTypeRegistry("", dir.file("w.txt"), reread, ""));
        ASSERT_TRUE(again);
        EXPECT_EQ(reread.numConflicts(), 0) << testing::PrintToString(texts(reread));
        EXPECT_EQ(levelsOf(again.get()), read);
        EXPECT_EQ(defaultsOf(again.get()), defaultsOf(first.get()));
    }
}

// The walks over a read catalogue go as deep as it nests: two equal catalogues compare
// equal, one cut short at a level is found different there, and verifying and listing
// follow every level.
TEST(DeepCatalogueStructs, CompareVerifyAndListGoAsDeepAsTheReader)
{
    const auto read = [](const TempDir& dir, int levels, const std::string& name) {
        int line = 0;
        ZdiConflictSet conflicts;
        Registry r(DRGDM::importTypeRegistry("", dir.write(name, nestCatalogue(levels, line)), conflicts, ""));
        EXPECT_EQ(conflicts.numConflicts(), 0) << testing::PrintToString(texts(conflicts));
        return r;
    };
    for (const int levels : {65, 100, drgdm::maxCatalogueNesting}) {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        TempDir dir;
        Registry first = read(dir, levels, "a.txt"), second = read(dir, levels, "b.txt");
        ASSERT_TRUE(first && second);
        ZdiConflictSet differences;
        DRGDM::compareComposedTypeRegistry("", first.get(), second.get(), &differences, nullptr);
        EXPECT_EQ(differences.numConflicts(), 0) << testing::PrintToString(texts(differences)).substr(0, 500);

        ZdiConflictSet verified;
        EXPECT_TRUE(DRGDM::verifyComposedTypeRegistry(first.get(), &verified))
            << testing::PrintToString(texts(verified)).substr(0, 500);

        std::string path;
        for (int i = 0; i < levels; ++i)
            path += structName(i) + ".";
        std::vector<std::string> names{"Veg"};
        std::vector<std::pair<std::string, ZdiAttributeType*>> leaves, all;
        ZdiConflictSet listed;
        DRGDM::getAttributeTypesAsList(DRGDM::UnionOfTypes, nullptr, first.get(), names, leaves, &listed);
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves.front().first, path + "TEKST");
        DRGDM::getAttributeTypesAsList(
            static_cast<DRGDM::GetAttributeNamesAsList>(DRGDM::UnionOfTypes | DRGDM::IncludeGroups), nullptr,
            first.get(), names, all, &listed);
        EXPECT_EQ(all.size(), static_cast<std::size_t>(levels) + 1);
        EXPECT_EQ(listed.numConflicts(), 0) << testing::PrintToString(texts(listed)).substr(0, 500);
    }

    // Equal for 4 000 levels, then S3999 holds S4000 in one and the String in the other.
    TempDir dir;
    Registry deep = read(dir, drgdm::maxCatalogueNesting, "a.txt"), cut = read(dir, 4000, "b.txt");
    ASSERT_TRUE(deep && cut);
    ZdiConflictSet differences;
    DRGDM::compareComposedTypeRegistry("", deep.get(), cut.get(), &differences, nullptr);
    const std::vector<std::string> found = texts(differences);
    ASSERT_EQ(found.size(), 2u) << testing::PrintToString(found).substr(0, 500);
    EXPECT_NE(found[0].find("egenskap:TEKST"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("egenskap:S4000"), std::string::npos) << found[1];
}

// levels default structs, the innermost defined first, each holding the one inside it
// twice, through two structs of their own (A and B of its level; a struct holds no name
// twice): 2^levels copies below the feature type's attribute.
std::string doublingCatalogue(int levels, int& attributeLine)
{
    std::string text = nestHead + "NY-EGENSKAP;String;Tekst;TEKST;0;0;1;\"t\"\n";
    for (int i = levels - 1; i >= 0; --i) {
        const std::string inner = i + 1 < levels ? structName(i + 1) : "Tekst";
        const std::string level = std::to_string(i);
        for (const char* wrapper : {"A", "B"})
            text += std::string("NY-EGENSKAP;Struct;") + wrapper + level + ";" + wrapper + level + ";0;0;1;\"\"\n\t" +
                    inner + ";;\n";
        text += "NY-EGENSKAP;Struct;" + structName(i) + ";" + structName(i) + ";0;0;1;\"\"\n\tA" + level + ";;\n\tB" +
                level + ";;\n";
    }
    attributeLine = 3 + 7 * levels + 2;
    return text + "OBJTYPE;Veg;veg\n\tEGENSKAP;Struct;S0;S0;0;0;1;\"\"\n";
}

// The reason names the limit, in the words of the reader's other reports.
const std::string tooDeep = "Struct kan ikke nøstes dypere enn 4096 nivåer: ";

TEST(DeepCatalogueStructs, CopiesPastReasonAreRefusedWithTheLine)
{
    const struct {
        const char* name;
        std::string (*make)(int, int&);
        int levels;
        std::string reason;
    } cases[] = {
        {"one level deeper than the reader takes", nestCatalogue, drgdm::maxCatalogueNesting + 1,
         tooDeep + "S4096"},
        {"structs that hold the next twice, 40 levels", doublingCatalogue, 40,
         "Structene i objekttypene gir flere enn 1000000 egenskaper."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        int line = 0;
        ZdiConflictSet conflicts;
        Registry r(DRGDM::importTypeRegistry("", dir.write("k.txt", c.make(c.levels, line)), conflicts, ""));
        EXPECT_FALSE(r);
        ASSERT_EQ(conflicts.numConflicts(), 1) << testing::PrintToString(texts(conflicts));
        EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 22);
        EXPECT_EQ(conflicts.getConflict(0)->getDescription(), L(c.reason) + " Linenummer: " + std::to_string(line));
    }
}

// The same nest given level by level in EGENSKAP records, as the writer writes it: the
// struct one level past the deepest is refused on its own line.
TEST(DeepCatalogueStructs, PathsDeeperThanTheReaderTakesAreRefusedWithTheLine)
{
    const int levels = drgdm::maxCatalogueNesting + 1;
    int attributeLine = 0;
    std::string text = nestCatalogue(levels, attributeLine);
    text.resize(text.size() - std::string("\tGEOMETRITYPER;KURVE\n").size());
    std::string path = "S0";
    for (int i = 1; i < levels; ++i) {
        path += "$" + structName(i);
        text += "\tEGENSKAP;Struct;" + path + ";" + structName(i) + ";0;0;1;\"\"\n";
    }
    TempDir dir;
    ZdiConflictSet conflicts;
    Registry r(DRGDM::importTypeRegistry("", dir.write("k.txt", text), conflicts, ""));
    EXPECT_FALSE(r);
    ASSERT_EQ(conflicts.numConflicts(), 1) << testing::PrintToString(texts(conflicts));
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 22);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              L(tooDeep) + "S4096 Linenummer: " + std::to_string(attributeLine + levels - 1));
}

// A struct that holds another twice (two members of one default type), and a feature
// type that holds one struct twice: the catalogue's paths go by name and could not tell
// the two apart, so the second is refused with its line; so is a struct beside a value
// of its ZOZO name, and a value held twice (a ZOZO file's values go by ZOZO name, and two
// under one would read as one repeated value). What is read writes, reads and writes
// again the same, a member that its default struct lacks too, and the comparison of the
// two registries finds nothing: no name that either holds twice.
TEST(DeepCatalogueStructs, AStructHeldTwiceIsRefusedAndTheRestComesBackEqual)
{
    const std::string head = nestHead + "GEOMETRITYPE;KURVE;kurve\nNY-EGENSKAP;String;Tekst;TEKST;0;0;1;\"t\"\n"
                                        "NY-EGENSKAP;Struct;T;T;0;0;1;\"\"\n\tTekst;TEKST;\n";
    // The default struct S of the String Tekst, and a feature type Veg of these attribute records.
    const auto vegOfS = [&head](const std::string& records) {
        return head + "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tTekst;TEKST;\nOBJTYPE;Veg;veg\n" + records +
               "\tGEOMETRITYPER;KURVE\n";
    };
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> refused;
        std::vector<std::string> levels;
    } cases[] = {
        {"a default struct that holds the same struct twice",
         head + "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tT;T;\n\tT;T;\nOBJTYPE;Veg;veg\n\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n"
                "\tGEOMETRITYPER;KURVE\n",
         {"Struct kan ikke inneholde to egenskaper med samme navn: S T Linenummer: 9"},
         {"StructAttributeType S S 0..1  default S members 1", "StructAttributeType T T 0..1  default T members 1",
          "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        {"a feature type that holds one struct twice",
         head + "OBJTYPE;Veg;veg\n\tEGENSKAP;Struct;T;T;0;0;1;\"\"\n\tEGENSKAP;Struct;T;T;0;0;1;\"\"\n"
                "\tGEOMETRITYPER;KURVE\n",
         {"Feil ved innsetting av egenskap i Feature. (ikke unikt)Veg T Linenummer: 9"},
         {"StructAttributeType T T 0..1  default T members 1", "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        {"a default struct that holds the same String twice",
         head + "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tTekst;TEKST;\n\tTekst;TEKST;\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n",
         {"Struct kan ikke inneholde to egenskaper med samme navn: S Tekst Linenummer: 9"},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        // Which of the two came first stays.
        {"a default struct that holds a String and a struct under one ZOZO name",
         head + "NY-EGENSKAP;String;A;X;0;0;1;\"a\"\nNY-EGENSKAP;Struct;B;X;0;0;1;\"\"\n\tTekst;TEKST;\n"
                "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tA;X;\n\tB;X;\nOBJTYPE;Veg;veg\n\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n"
                "\tGEOMETRITYPER;KURVE\n",
         {"Struct kan ikke inneholde to egenskaper med samme Zozo-navn: S B Linenummer: 12"},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType A X 0..1 a default A"}},
        {"a feature type that holds a struct and a String under one ZOZO name",
         head + "NY-EGENSKAP;String;A;T;0;0;1;\"a\"\nOBJTYPE;Veg;veg\n\tEGENSKAP;Struct;T;T;0;0;1;\"\"\n"
                "\tEGENSKAP;String;A;T;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n",
         {"Feil ved innsetting av egenskap i Feature. (ikke unikt)Veg A Linenummer: 10"},
         {"StructAttributeType T T 0..1  default T members 1", "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        // Two values of a feature type under one ZOZO name, each with its default.
        {"a feature type that holds two Strings under one ZOZO name",
         head + "NY-EGENSKAP;String;A;X;0;0;1;\"a\";{6f1c2a00-0000-4000-8000-0000000000a1}\n"
                "NY-EGENSKAP;String;B;X;0;0;1;\"b\";{6f1c2a00-0000-4000-8000-0000000000b1}\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;String;A;X;0;0;1;\"\";\"\";{6f1c2a00-0000-4000-8000-0000000000a1}\n"
                "\tEGENSKAP;String;B;X;0;0;1;\"\";\"\";{6f1c2a00-0000-4000-8000-0000000000b1}\n\tGEOMETRITYPER;KURVE\n",
         {"Feil ved innsetting av egenskap i Feature. (ikke unikt)Veg B Linenummer: 11"},
         {"StringAttributeType A X 0..1 a default A"}},
        // A path record whose kind is not that of its default struct's member of the name:
        // refused on its own line, so that the struct takes its default's members.
        {"a path record of another type than its default struct's member",
         head + "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tTekst;TEKST;\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tEGENSKAP;Integer;S$Tekst;TEKST;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n",
         {"Feil ved innsetting av egenskap i Feature. (annen type enn default-typen)S Tekst IntegerAttributeType "
          "StringAttributeType Linenummer: 11"},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        // So is a record whose default UUID names a default of another kind.
        {"a record whose default UUID names a default of another kind",
         head + "NY-EGENSKAP;String;A;A;0;0;1;\"a\";{6f1c2a00-0000-4000-8000-0000000000a1}\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Integer;A;A;0;0;1;\"\";\"\";{6f1c2a00-0000-4000-8000-0000000000a1}\n\tGEOMETRITYPER;KURVE\n",
         {"Feil ved innsetting av egenskap i Feature. (annen type enn default-typen)Veg A IntegerAttributeType "
          "StringAttributeType Linenummer: 9"},
         {}},
        // The member gets a default of its own, once, which keeps the record's description.
        {"a path record for a member that its default struct lacks",
         head + "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tTekst;TEKST;\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tEGENSKAP;String;S$X;X;0;0;1;\"x\"\n\tGEOMETRITYPER;KURVE\n",
         {},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType X X 0..1 x default X"}},
        // A path record stands for its default struct's member: under another member's
        // ZOZO name, or name, it is refused as a second member line of the default struct
        // would be, and the struct takes its default's members. ZOZO names are told apart
        // byte for byte, there as here.
        {"a path record under the ZOZO name of another member of its default struct",
         vegOfS("\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tEGENSKAP;String;S$Y;TEKST;0;0;1;\"\"\n"),
         {"Struct kan ikke inneholde to egenskaper med samme Zozo-navn: S Y Linenummer: 11"},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        {"a path record of the member's name in other case under its ZOZO name",
         vegOfS("\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tEGENSKAP;String;S$tekst;TEKST;0;0;1;\"\"\n"),
         {"Struct kan ikke inneholde to egenskaper med samme Zozo-navn: S tekst Linenummer: 11"},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        {"a path record into a list of structs under another member's ZOZO name",
         vegOfS("\tEGENSKAP;Struct;S;S;0;0;-1;\"\"\n\tEGENSKAP;String;S$Y;TEKST;0;0;1;\"\"\n"),
         {"Struct kan ikke inneholde to egenskaper med samme Zozo-navn: S Y Linenummer: 11"},
         {"ListAttributeType S S 0..-1 "}},
        {"a path record two structs down under another member's ZOZO name",
         head + "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tTekst;TEKST;\nNY-EGENSKAP;Struct;R;R;0;0;1;\"\"\n\tS;S;\n"
                "OBJTYPE;Veg;veg\n\tEGENSKAP;Struct;R;R;0;0;1;\"\"\n\tEGENSKAP;Struct;R$S;S;0;0;1;\"\"\n"
                "\tEGENSKAP;String;R$S$Y;TEKST;0;0;1;\"\"\n\tEGENSKAP;String;R$S$Tekst;TEKST;0;0;1;\"\"\n"
                "\tGEOMETRITYPER;KURVE\n",
         {"Struct kan ikke inneholde to egenskaper med samme Zozo-navn: S Y Linenummer: 14"},
         {"StructAttributeType R R 0..1  default R members 1", "StructAttributeType S S 0..1  default S members 1",
          "StringAttributeType Tekst TEKST 0..1 t default Tekst"}},
        {"a path record whose default UUID names another member than its name",
         head + "NY-EGENSKAP;String;U;U;0;0;1;\"u\";{6f1c2a00-0000-4000-8000-0000000000a1}\n"
                "NY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tU;U;\n\tTekst;TEKST;\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n"
                "\tEGENSKAP;String;S$Tekst;TEKST;0;0;1;\"\";\"\";{6f1c2a00-0000-4000-8000-0000000000a1}\n"
                "\tGEOMETRITYPER;KURVE\n",
         {"Struct kan ikke inneholde to egenskaper med samme navn: S Tekst Linenummer: 13"},
         {"StructAttributeType S S 0..1  default S members 2"}},
        {"a path record under a ZOZO name that differs only in case",
         vegOfS("\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tEGENSKAP;String;S$Y;tekst;0;0;1;\"y\"\n"),
         {},
         {"StructAttributeType S S 0..1  default S members 1", "StringAttributeType Y tekst 0..1 y default Y"}},
        {"a default struct's member lines under ZOZO names that differ only in case",
         head + "NY-EGENSKAP;String;Y;tekst;0;0;1;\"y\"\nNY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tTekst;TEKST;\n\tY;tekst;\n"
                "OBJTYPE;Veg;veg\n\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n",
         {},
         {"StructAttributeType S S 0..1  default S members 2"}},
        // A member of many values is a list that says what its default says, whether it is
        // copied from the default struct or given by a path record.
        {"a default struct's member of three values",
         head + "NY-EGENSKAP;Integer;M;M;0;0;3;\"m\"\nNY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tM;M;\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n",
         {},
         {"StructAttributeType S S 0..1  default S members 1", "ListAttributeType M M 0..3 m"}},
        {"a path record for a default struct's member of three values",
         head + "NY-EGENSKAP;Integer;M;M;0;0;3;\"m\"\nNY-EGENSKAP;Struct;S;S;0;0;1;\"\"\n\tM;M;\nOBJTYPE;Veg;veg\n"
                "\tEGENSKAP;Struct;S;S;0;0;1;\"\"\n\tEGENSKAP;Integer;S$M;M;0;0;3;\"\"\n\tGEOMETRITYPER;KURVE\n",
         {},
         {"StructAttributeType S S 0..1  default S members 1", "ListAttributeType M M 0..3 m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ZdiConflictSet conflicts;
        Registry first(DRGDM::importTypeRegistry("", dir.write("k.txt", c.text), conflicts, ""));
        ASSERT_TRUE(first);
        EXPECT_EQ(texts(conflicts), c.refused);
        for (int i = 0; i < conflicts.numConflicts(); ++i)
            EXPECT_EQ(conflicts.getConflict(i)->getLevel(), 1);
        EXPECT_EQ(levelsOf(first.get()), c.levels);
        // The verification finds nothing in what the reader took: it takes no default
        // link of another kind and no name twice either.
        ZdiConflictSet verified;
        EXPECT_TRUE(DRGDM::verifyComposedTypeRegistry(first.get(), &verified))
            << testing::PrintToString(texts(verified));

        ZdiConflictSet written;
        ASSERT_TRUE(DRGDM::exportTypeRegistry("", dir.file("w1.txt"), first.get(), written));
        ZdiConflictSet reread;
        Registry again(DRGDM::importTypeRegistry("", dir.file("w1.txt"), reread, ""));
        ASSERT_TRUE(again);
        EXPECT_EQ(reread.numConflicts(), 0) << testing::PrintToString(texts(reread));
        EXPECT_EQ(levelsOf(again.get()), c.levels);
        EXPECT_EQ(defaultsOf(again.get()), defaultsOf(first.get()));
        ASSERT_TRUE(DRGDM::exportTypeRegistry("", dir.file("w2.txt"), again.get(), written));
        EXPECT_EQ(readFile(dir.file("w2.txt")), readFile(dir.file("w1.txt")));
        ZdiConflictSet differences;
        DRGDM::compareComposedTypeRegistry("", first.get(), again.get(), &differences, nullptr);
        EXPECT_EQ(differences.numConflicts(), 0) << testing::PrintToString(texts(differences));
    }

}

} // namespace
