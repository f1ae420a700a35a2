// The object catalogue tree: a catalogue written to its XML file and read
// back as the fetch leaves it, then the tree printed item by item (text,
// picture, tip), and the registries that give no tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GavloTestHjelp.h"
#include "Objektkatalog.h"
#include "UT_Tegnsett.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataXMLFile.h"

namespace fs = std::filesystem;

namespace {

// Root "rOOt" > group "Bygninger" > "Bygg"; root > "Veg" with a real, an
// integer, a code list, and a list of a struct.
ZdiComposedTypeRegistry* katalogFixtur()
{
    // The tests keep only the returned registry; the parts are built with plain new and linked to
    // it through the constructor and the add calls.
    auto* attr = new ZdiAttributeTypeRegistry("Egenskaper", 1, 0);
    auto* geo = new ZdiSpatialPropertyTypeRegistry("Geometri", 1, 0);
    auto* ft = new ZdiFeatureTypeRegistry();
    auto* reg = new ZdiComposedTypeRegistry("FKB 4.6", 1, 0, "ZOZO", "4.6", geo, attr, ft);

    // The trailing 0, 1 and 2 show up in the tree as "min 0, max 1, Ant. desimaler 2". Names are
    // stored as 8-bit text, so those with Ø are converted first.
    auto* hoyde = new ZdiRealAttributeType("Hoyde", UT_Til8bit(u"HØYDE"), "", false, 0, 1, nullptr, 2);
    hoyde->setDescription(UT_Til8bit(u"Høyde over havet"));
    auto* antall = new ZdiIntegerAttributeType("Antall", "ANTALL", "", false, 1, 3, nullptr);
    auto* kode = new ZdiCodeListAttributeType("Vegkategori", "VEGKATEGORI", "", false, 0, 1, nullptr);
    // The third argument is the code that the tree prints before the name: "E :  Europaveg".
    kode->addCodeType(new ZdiCodeType("Europaveg", "", "E"));
    kode->addCodeType(new ZdiCodeType("Riksveg", "", "R"));
    auto* gate = new ZdiStringAttributeType("Gate", "GATE", "", false, 0, 1, nullptr);
    auto* adresse = new ZdiStructAttributeType("Adresse", "ADRESSE", "", false, 0, 1);
    adresse->addAttributeType(gate);
    // The last argument is the element type, which gives three nested levels in the tree: the
    // list, its struct, and the struct's string.
    auto* adresser = new ZdiListAttributeType("Adresser", "ADRESSER", "", false, 0, 9, adresse);
    // gate and adresse are registered as well, though no feature uses them directly. The casts
    // give the braced list one common element type, without which it could not be deduced.
    for (ZdiAttributeType* t : {static_cast<ZdiAttributeType*>(hoyde), static_cast<ZdiAttributeType*>(antall),
                                static_cast<ZdiAttributeType*>(kode), static_cast<ZdiAttributeType*>(gate),
                                static_cast<ZdiAttributeType*>(adresse), static_cast<ZdiAttributeType*>(adresser)})
        attr->addAttributeType(t);
    auto* punkt = new ZdiSinglePointType("Punkt", "Ett punkt", false);
    auto* kurve = new ZdiCurveSegmentType("Kurve", "", false);
    geo->addSpatialPropertyType(punkt);
    geo->addSpatialPropertyType(kurve);

    auto* bygg = new ZdiFeatureType("Bygg", "Bygning", false, 1);
    bygg->addAttributeType(antall);
    bygg->addSpatialType(punkt);
    auto* veg = new ZdiFeatureType("Veg", "", false, 1);
    veg->addAttributeType(hoyde);
    veg->addAttributeType(kode);
    veg->addAttributeType(adresser);
    // The curve is added before the point, and the tree must keep that order. punkt is the same
    // object that "Bygg" uses.
    veg->addSpatialType(kurve);
    veg->addSpatialType(punkt);
    ft->addFeatureType(bygg);
    ft->addFeatureType(veg);

    // The root group gets no line of its own in the tree: its members stand directly below the
    // "Arkiv" line.
    auto* rot = new ZdiComposedFeatureTypeGroup("rOOt", "");
    auto* bygninger = new ZdiComposedFeatureTypeGroup("Bygninger", "");
    auto* gBygg = new ZdiSingleFeatureTypeGroup();
    gBygg->setName("Bygg");
    gBygg->setFeatureType(bygg);
    bygninger->addFeatureTypeGroup(gBygg);
    rot->addFeatureTypeGroup(bygninger);
    auto* gVeg = new ZdiSingleFeatureTypeGroup();
    gVeg->setName("Veg");
    gVeg->setFeatureType(veg);
    rot->addFeatureTypeGroup(gVeg);
    ft->setFeatureTypeGroup(rot);
    return reg;
}

void katalogSkrivUt(const KatalogNode& n, int nivaa, std::string& ut)
{
    // Two blanks for each level, then the text and the picture number: "Bygg" at level 2 becomes "
    // Bygg [2]".
    ut += std::string(static_cast<size_t>(nivaa) * 2, ' ') + UT_TilUtf8(n.tekst) + " [" + std::to_string(n.bilde) + "]";
    // Braces are printed only for a node that has a tip, so having none (as "Geometri") differs
    // from the tip "<info mangler>".
    if (n.tips)
        ut += " {" + UT_TilUtf8(*n.tips) + "}";
    ut += "\n";
    for (const KatalogNode& b : n.barn)
        katalogSkrivUt(b, nivaa + 1, ut);
}

std::string katalogTekst(const std::vector<KatalogNode>& tre)
{
    std::string ut;
    for (const KatalogNode& n : tre)
        katalogSkrivUt(n, 0, ut);
    return ut;
}

} // namespace

TEST(Objektkatalog, TreFraKatalogfilen)
{
    gavlotest::Katalog k;
    {
        // The registry is gone at the end of this block, before the file is read, so the tree
        // below can only come from the file.
        std::unique_ptr<ZdiComposedTypeRegistry> reg(katalogFixtur());
        ASSERT_TRUE(writeGeodataXMLFile(k.Sti("FKB.XML").string(), static_cast<ZdiBase*>(reg.get())));
    }
    std::vector<KatalogOppforing> liste;
    liste.push_back(LesKatalogFil(k.Sti("FKB.XML"), u"Bygg og veg"));
    ASSERT_NE(liste.front().Register(), nullptr);
    // Under a feature come the attributes in the order they were added, then one "Geometri" node
    // with the spatial types. The picture follows the kind of node: 0 archive, 1 group, 2 feature,
    // 3 simple attribute, 4 code, 5 geometry, 6 struct, 7 list. An empty description gives "<info
    // mangler>".
    const std::string forventet =
        "Arkiv: Bygg og veg  -  Objkat: FKB 4.6 [0]\n"
        "  Bygninger [1]\n"
        "    Bygg [2] {Bygning}\n"
        "      Antall (Integer - Multipl. min 1, max 3) (ZOZO-navn: ANTALL) [3] {<info mangler>}\n"
        "      Geometri [5]\n"
        "        Punkt (SinglePoint) [5] {Ett punkt}\n"
        "  Veg [2] {<info mangler>}\n"
        "    Hoyde (Real - Multipl. min 0, max 1, Ant. desimaler 2) (ZOZO-navn: HØYDE) [3] {Høyde over havet}\n"
        "    Vegkategori (CodeList - Multipl. min 0, max 1) (ZOZO-navn: VEGKATEGORI) [3] {<info mangler>}\n"
        "      E :  Europaveg [4]\n"
        "      R :  Riksveg [4]\n"
        "    Adresser (List - Multipl. min 0, max 9) (ZOZO-navn: ADRESSER) [7] {<info mangler>}\n"
        "      Adresse (Struct - Multipl. min 0, max 1) (ZOZO-navn: ADRESSE) [6] {<info mangler>}\n"
        "        Gate (String - Multipl. min 0, max 1) (ZOZO-navn: GATE) [3] {<info mangler>}\n"
        "    Geometri [5]\n"
        "      Kurve (CurveSegment) [5] {<info mangler>}\n"
        "      Punkt (SinglePoint) [5] {Ett punkt}\n";
    EXPECT_EQ(katalogTekst(ByggObjektkatalog(liste)), forventet);
}

// Long names are never cut.
TEST(Objektkatalog, LangeNavnHele)
{
    std::unique_ptr<ZdiComposedTypeRegistry> reg(katalogFixtur());
    const std::string langt(3000, 'x');
    // The casts hold because the fixture puts a composed group at the root and the single group
    // "Veg" at index 1, after "Bygninger". Only the feature type is renamed; its group is still
    // called "Veg".
    static_cast<ZdiSingleFeatureTypeGroup*>(
        static_cast<ZdiComposedFeatureTypeGroup*>(reg->getFeatureTypeRegistry()->getFeatureTypeGroup())
            ->getFeatureTypeGroup(1))
        ->getFeatureType()
        ->setName(langt);
    std::vector<KatalogNode> tre;
    LeggTilTypeRegister(tre, u"A", reg.get());
    ASSERT_EQ(tre.size(), 1u);
    // 3000 characters show that the node takes its text from the feature type, since the group's
    // name would give 3.
    EXPECT_EQ(tre[0].barn.at(1).tekst.size(), 3000u);
}

TEST(Objektkatalog, RegistreUtenTre)
{
    // All the calls share this list, so one check at the end covers them: a single node from one
    // of them would make it non-empty.
    std::vector<KatalogNode> tre;
    LeggTilTypeRegister(tre, u"A", nullptr);
    ZdiFeatureTypeRegistry enkel;  // not a composed registry
    LeggTilTypeRegister(tre, u"A", &enkel);
    ZdiComposedTypeRegistry utenFt;  // no feature-type registry
    LeggTilTypeRegister(tre, u"A", &utenFt);
    // Here the feature-type registry exists, but no group was set in it, so there is no root to
    // start from.
    ZdiComposedTypeRegistry utenGruppe("K", 1, 0, "", "", nullptr, nullptr, new ZdiFeatureTypeRegistry());
    LeggTilTypeRegister(tre, u"A", &utenGruppe);
    EXPECT_TRUE(tre.empty());
    EXPECT_TRUE(ByggObjektkatalog({}).empty());

    gavlotest::Katalog k;
    // A file that is not there still gives an entry, with a null Register(), so callers must test
    // it before use.
    EXPECT_EQ(LesKatalogFil(k.Sti("Mangler.XML"), u"M").Register(), nullptr);
}

TEST(Objektkatalog, TypeKodeNavn)
{
    // A class code outside the known types, such as that of a registry or 0, falls back to
    // "Ukjent_type" rather than an empty name.
    const std::pair<int64_t, std::u16string> tabell[] = {
        {ZdiFeatureType::classCode, u"Feature"},
        {ZdiCodeListAttributeType::classCode, u"CodeList"},
        {ZdiDateTimeAttributeType::classCode, u"DateTime"},
        {ZdiComposedFeatureTypeGroup::classCode, u"ComposedFeatureTypeGroup"},
        {ZdiBoundaryType::classCode, u"Boundary"},
        {ZdiComposedTypeRegistry::classCode, u"Ukjent_type"},
        {0, u"Ukjent_type"},
    };
    for (const auto& [kode, navn] : tabell)
        EXPECT_EQ(TypeKodeNavn(kode), navn) << std::hex << kode;
}
