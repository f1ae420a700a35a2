// A portion from the model server written as ZOZO groups of an extract file:
// the head, the change flags, every kind of geometry, the read-only marks, and
// the geometry as GDAL reads it and GEOS measures it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

#include "FeatureMapper.h"
#include "GavloTestHjelp.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

namespace gavlotest {

namespace {

// Holds what one test needs to write a portion and look at the result: a temporary folder, the
// type register, the file base and the groups read back. The file stays open in f after Skriv, so
// a test can go on reading coordinates through the saved group positions.
struct Uttrekk {
    Katalog k;
    Register reg;
    Base b;
    std::u16string fil;
    std::vector<Gruppe> grupper;
    LC_FILADM* f = nullptr;

    // Writes the portion and reads the groups of the file back.
    void Skriv(ZdiGeodataSet* sett, std::u16string_view arkiv = u"Arkiv", bool fullFlagg = true)
    {
        fil = k.U("Arkiv.sos");
        SkrivUttrekk(b, fil, sett, arkiv, fullFlagg);
        int16_t status = 0;
        b.t.LC_OpenSos(fil, LC_IDX_GJENBRUK, 0, &f, &status);
        // ASSERT leaves Skriv but not the test that called it. The group list is then empty, and
        // the first lookup with G throws.
        ASSERT_NE(f, nullptr);
        // The groups are read in mode 2, and the former mode is put back so that later calls on
        // the same file base are not affected.
        const int16_t modus = b.t.LC_SetGavloModus(2);
        grupper = Grupper(b.t, f);
        b.t.LC_SetGavloModus(modus);
    }
    // Finds a group by an identifier such as F101 or P1201 instead of by its place in the file. It
    // throws when there is none, since it returns a reference; the test framework reports the
    // exception as a failure.
    const Gruppe& G(const std::u16string& token) const
    {
        const Gruppe* g = MedToken(grupper, token);
        if (!g)
            throw std::runtime_error("no group " + Utf8(token));
        return *g;
    }
    // Takes the serial number from the group's first line: ".KURVE 12:" gives 12, because the
    // conversion starts after the first space and stops at the colon. A first line without a
    // number makes it throw.
    int32_t Snr(const std::u16string& token) const
    {
        const std::u16string n = G(token).gi[0];
        return std::stoi(Utf8(n.substr(n.find(u' ') + 1)));
    }
    // A set of the archive with the lock key 7 and one feature of type Alt.
    ZdiFeature* EttObjekt(ZdiGeodataSet*& sett, int64_t id)
    {
        // The new set is handed back through the parameter, and the caller releases it with
        // FrigiSett. The same lock object is attached to the set and to the feature; a feature
        // without one gets no flag line, and G could then not find its group.
        sett = new ZdiGeodataSet(reg.composed, new ZdiCoordinateReferenceSystem(22));
        auto* laas = new ZdiFeature();
        laas->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, 7));
        sett->addMetaObject(laas);
        auto* f = new ZdiFeature(reg.alt);
        f->setPersistentID(id);
        f->addMetaObject(laas);
        sett->addComposite(f);
        return f;
    }
    // Collects the lines up to the first group, which is the first line with a single leading dot
    // other than .HODE. Comment lines starting with "!" are kept. A byte order mark is removed
    // from the line it precedes, so that exact comparison works.
    std::vector<std::string> Hode()
    {
        std::vector<std::string> linjer;
        for (const std::string& l : Linjer(k.Sti("Arkiv.sos"))) {
            if (l.starts_with(".") && !l.starts_with(".HODE") && !l.starts_with(".."))
                break;
            linjer.push_back(l.starts_with("\xEF\xBB\xBF") ? l.substr(3) : l);
        }
        return linjer;
    }
};

// Compares whole lines, so a value with an extra digit or a trailing space is not accepted.
bool Har(const std::vector<std::string>& linjer, const std::string& linje)
{
    return std::find(linjer.begin(), linjer.end(), linje) != linjer.end();
}

// Leaves out the first line, which carries the serial number and so depends on the order of
// writing.
std::vector<std::u16string> Ginfo(const Gruppe& g)
{
    return std::vector<std::u16string>(g.gi.begin() + 1, g.gi.end());
}

// Composites that are not features are passed over. The result is null for an unknown id, and the
// tests use it unchecked, so they must ask for objects that LagPorsjon makes.
ZdiFeature* Objekt(ZdiGeodataSet* sett, int64_t id)
{
    for (int i = 0; i < sett->numComposites(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(sett->getComposite(static_cast<uint32_t>(i)));
        if (f && f->getPersistentID() == id)
            return f;
    }
    return nullptr;
}

} // namespace

TEST(Uttrekk, HodeOgGrupperForHverGeometritype)
{
    Uttrekk u;
    ZdiGeodataSet* sett = LagPorsjon(u.reg);
    u.Skriv(sett);
    const std::vector<std::string> hode = u.Hode();
    for (const char* l : {"..GAVLO-LAG \"Arkiv\"", "..GAVLO-PORSJON 2000", "..GAVLO-DATABASE-OPPLØSNING 0.005000",
                          "..GAVLO-ARKIV \"Arkiv\"", "..ZOZO-VERSJON 3.2", "..INNHOLD", "...PRODUKTSPEK Testarkiv",
                          "...KOORDSYS 22", "! Uttrekk fra GAVLO arkiv: Arkiv"})
        EXPECT_TRUE(Har(hode, l)) << l;

    // The whole list is compared, so order and repetition count as well. A text that contains
    // double quotes is wrapped in single quotes, members of ADRESSE get one more dot than their
    // parent, and the two MERKNAD values become two lines.
    EXPECT_EQ(Ginfo(u.G(u"F101")),
              (std::vector<std::u16string>{u"..GAVLO-FLAGG V \"Arkiv\" F101 P1101", u"..OBJTYPE Alt",
                                           u"..NAVN 'Bjørnstad \"gård\"'", u"..KODE AB12", u"..VERDI 12.34",
                                           u"..MÅL 3.14159", u"..ANTALL -42", u"..STORTALL 9000000000",
                                           u"..AKTIV JA", u"..TEGN Q", u"..DATAFANGSTDATO 20230415",
                                           u"..TIDSPUNKT 20230415123456", u"..ADRESSE", u"...GATE \"Storgata\"",
                                           u"...NUMMER 5", u"..MERKNAD \"første\"", u"..MERKNAD \"andre\"",
                                           u"..EKSTRA fri tekst"}));
    // A property without a definition is still written to the group and is reported as
    // information.
    EXPECT_TRUE(u.b.HarMelding(u"  Info: Udefinert egenskap: Arkiv: Alt: ..EKSTRA fri tekst"));

    struct Forventet {
        const char16_t* token;
        const char16_t* navn;
        int32_t punkter;
    };
    // A .FLATE has one point of its own and a .TRASE none, because their shape lies in the curves
    // that they refer to. The .BUE keeps two points and carries the rest of its shape in the
    // radius.
    for (const Forventet& e : std::initializer_list<Forventet>{{u"F102", u".KURVE", 3},
                                                               {u"F103", u".BUEP", 3},
                                                               {u"F104", u".BUE", 2},
                                                               {u"F105", u".SIRKEL", 1},
                                                               {u"F106", u".SVERM", 3},
                                                               {u"F107", u".TEKST", 1},
                                                               {u"F201", u".KURVE", 2},
                                                               {u"F202", u".FLATE", 1},
                                                               {u"F301", u".TRASE", 0}}) {
        SCOPED_TRACE(Utf8(e.token));
        const Gruppe& g = u.G(e.token);
        EXPECT_TRUE(g.gi[0].starts_with(e.navn));
        EXPECT_EQ(g.antPkt, e.punkter);
    }
    EXPECT_EQ(u.G(u"F104").Verdi(u"..RADIUS"), u"5.000");
    EXPECT_EQ(u.G(u"F104").Verdi(u"..STORBUE"), u"");
    // The circle of 65 positions: one point, its centre, and the mean radius.
    EXPECT_EQ(u.G(u"F105").Verdi(u"..RADIUS"), u"10.000");
    {
        double e = 0, n = 0;
        // LC_GetTK takes no group, so LC_RxGr must read the group first. Point numbers start at 1.
        u.b.t.LC_RxGr(&u.G(u"F105").bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        u.b.t.LC_GetTK(1, &e, &n);
        EXPECT_DOUBLE_EQ(e, 50.0);
        EXPECT_DOUBLE_EQ(n, 50.0);
    }

    // The shared curve is one group; both surfaces refer to it, the first
    // against its direction, with its island in parentheses.
    const int32_t delt = u.Snr(u"P1201");
    // Serial numbers are given out during writing, so the expected text is built from the groups.
    // If the three curves had numbers 4, 3 and 5, the text would be ":4 :-3 (:5)", where the minus
    // marks the curve that is followed backwards.
    EXPECT_EQ(u.G(u"F202").Verdi(u"..REF"),
              UT_Fmt(u":%d :-%d (:%d)", u.Snr(u"P1202"), delt, u.Snr(u"P1203")));
    EXPECT_EQ(u.G(u"F203").Verdi(u"..REF"), UT_Fmt(u":%d :%d", delt, u.Snr(u"P1204")));
    // The flag names the parts of the surface as well as the object, including both of its
    // boundaries.
    EXPECT_EQ(u.G(u"F202").Flagg(), u"V \"Arkiv\" F202 R3202 B2202 B2212 P4202");
    // P1201 is not in this loop: it is also the curve of object 201 and carries that object's
    // flag.
    for (const char16_t* kurve : {u"P1202", u"P1203", u"P1204"})
        EXPECT_TRUE(u.G(kurve).Flagg().starts_with(u"H \"Arkiv\"")) << Utf8(kurve);
    // The path has no points, so its two curves are separate groups in the file, and unlike the
    // boundary curves above they are flagged V.
    EXPECT_EQ(u.G(u"F301").Verdi(u"..REF"), UT_Fmt(u":%d :%d", u.Snr(u"P1301"), u.Snr(u"P1302")));
    EXPECT_TRUE(u.G(u"P1301").Flagg().starts_with(u"V \"Arkiv\""));
    EXPECT_TRUE(u.b.gruppefeil.empty());
    FrigiSett(sett, false);
}

#ifdef OGRINFO
// GDAL reads the surfaces of the file (its reader of the national format, once
// the file is in its 8-bit set and keywords), and GEOS finds them valid with
// the areas of the model: the island cut out, the two halves meeting exactly
// along the curve they share.
TEST(Uttrekk, GdalLeserFlateneOgGeosMalerDem)
{
    Uttrekk u;
    ZdiGeodataSet* sett = LagPorsjon(u.reg);
    u.Skriv(sett);
    // The file is turned into the form GDAL can read in three steps: the byte order mark goes, the
    // keywords are renamed, and the text is converted to the 8-bit set.
    std::string tekst = LesFil(u.k.Sti("Arkiv.sos"));
    if (tekst.starts_with("\xEF\xBB\xBF"))
        tekst.erase(0, 3);
    // The search goes on after the inserted text, so a replacement that contained the text
    // searched for would not loop forever.
    auto bytt = [&](const std::string& fra, const std::string& til) {
        for (size_t p = tekst.find(fra); p != std::string::npos; p = tekst.find(fra, p + til.size()))
            tekst.replace(p, fra.size(), til);
    };
    bytt("..ZOZO-", "..SOSI-");
    // The character set named in the head must match the bytes that iconv produces below, or the
    // reader would decode the text wrongly.
    bytt("..TEGNSETT UTF-8", "..TEGNSETT ISO8859-10");
    {
        std::ofstream ut(u.k.Sti("utf8.sos"), std::ios::binary);
        ut << tekst;
    }
    ASSERT_TRUE(Kjor({"iconv", "-f", "UTF-8", "-t", "ISO-8859-10", u.k.Sti("utf8.sos").string()}, u.k.Sti("peer.sos")));
    ASSERT_TRUE(Kjor({OGRINFO, "-ro", "-al", "-q", u.k.Sti("peer.sos").string()}, u.k.Sti("ogrinfo.txt")));
    std::vector<std::string> flater;
    std::string linjer;
    for (const std::string& l : Linjer(u.k.Sti("ogrinfo.txt"))) {
        // Geometry lines are indented in the listing, so the leading spaces are skipped before the
        // type is compared. The lengths 8 and 11 include the space after the word, which keeps
        // longer type names that begin alike from matching.
        const size_t p = l.find_first_not_of(' ');
        if (p == std::string::npos)
            continue;
        if (l.compare(p, 8, "POLYGON ") == 0)
            flater.push_back(l.substr(p));
        if (l.compare(p, 11, "LINESTRING ") == 0)
            linjer += l.substr(p) + "\n";
    }
    // The code below uses exactly two surfaces by index, so any other number has to stop the test
    // here. The full listing is printed to show what was read instead.
    ASSERT_EQ(flater.size(), 2u) << LesFil(u.k.Sti("ogrinfo.txt"));
    // Coordinates come with east first. This is the curve shared by the two surfaces, a line at
    // east 100 from north 0 to 100.
    EXPECT_NE(linjer.find("LINESTRING (100 0,100 100)"), std::string::npos) << linjer;
    EXPECT_NE(linjer.find("LINESTRING (0 200,10 210)"), std::string::npos) << linjer;
#ifdef ZS_HAR_GEOS
    // Reader and geometries belong to this context, so they are destroyed before it is finished at
    // the end.
    GEOSContextHandle_t g = GEOS_init_r();
    GEOSWKTReader* leser = GEOSWKTReader_create_r(g);
    std::vector<GEOSGeometry*> geo;
    for (const std::string& wkt : flater)
        geo.push_back(GEOSWKTReader_read_r(g, leser, wkt.c_str()));
    double areal[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // A text that cannot be parsed gives a null geometry, which must not reach the calls
        // below.
        ASSERT_NE(geo[static_cast<size_t>(i)], nullptr);
        EXPECT_EQ(GEOSisValid_r(g, geo[static_cast<size_t>(i)]), 1);
        GEOSArea_r(g, geo[static_cast<size_t>(i)], &areal[i]);
    }
    // The order of the surfaces in the listing is not relied on. After sorting, the one with the
    // island comes first: 10000 - 400 = 9600 against 10000.
    std::sort(areal, areal + 2);
    EXPECT_NEAR(areal[0], 100.0 * 100.0 - 20.0 * 20.0, 1e-9);
    EXPECT_NEAR(areal[1], 100.0 * 100.0, 1e-9);
    GEOSGeometry* samlet = GEOSUnion_r(g, geo[0], geo[1]);
    double sum = 0;
    GEOSArea_r(g, samlet, &sum);
    // An overlap would make the area of the union smaller than 9600 + 10000 = 19600.
    EXPECT_NEAR(sum, 20000.0 - 400.0, 1e-9);
    EXPECT_EQ(GEOSGeomTypeId_r(g, samlet), GEOS_POLYGON);  // one piece: the halves meet
    GEOSGeom_destroy_r(g, samlet);
    for (GEOSGeometry* x : geo)
        GEOSGeom_destroy_r(g, x);
    GEOSWKTReader_destroy_r(g, leser);
    GEOS_finish_r(g);
#endif
    FrigiSett(sett, false);
}
#endif

// The catalogue's version becomes the ZOZO version where it can; the product
// lines follow the version.
TEST(Uttrekk, HodeEtterKatalogensVersjon)
{
    struct Tilfelle {
        int major, minor;
        const char* versjon;
        bool advarsel;
        const char* katalog;  // expected catalogue or product line
    };
    // 4.4 and 5.0 are written as they are, while 6.0 and 4.51 fall back to 4.5 with a warning. The
    // product line follows the version written: 4.4 still gives PRODUKTSPEK, and 4.5 and 5.0 give
    // OBJEKTKATALOG. The 3.2 in that line is the same for three different catalogue versions, so
    // it does not come from the numbers set here.
    for (const Tilfelle& t : std::initializer_list<Tilfelle>{{6, 0, "4.5", true, "..OBJEKTKATALOG 3.2"},
                                                             {4, 4, "4.4", false, "...PRODUKTSPEK Testarkiv"},
                                                             {4, 51, "4.5", true, "..OBJEKTKATALOG 3.2"},
                                                             {5, 0, "5.0", false, "..OBJEKTKATALOG 3.2"}}) {
        SCOPED_TRACE(std::to_string(t.major) + "." + std::to_string(t.minor));
        Uttrekk u;
        u.reg.composed->setMajor(t.major);
        u.reg.composed->setMinor(t.minor);
        // The set has no objects, so this also shows that the head is written in full for an empty
        // portion. The coordinate system differs from the 22 used elsewhere, to show that it is
        // taken from the set.
        auto* sett = new ZdiGeodataSet(u.reg.composed, new ZdiCoordinateReferenceSystem(23));
        u.Skriv(sett);
        const std::vector<std::string> hode = u.Hode();
        EXPECT_TRUE(Har(hode, std::string("..ZOZO-VERSJON ") + t.versjon));
        EXPECT_TRUE(Har(hode, t.katalog));
        EXPECT_TRUE(Har(hode, "...KOORDSYS 23"));
        // The warning must be there when the version was replaced and absent when it was not.
        EXPECT_EQ(u.b.HarMelding(u"kan ikke brukes som ZOZO-VERSJON, bruker ZOZO-VERSJON 4.5 !"), t.advarsel);
        FrigiSett(sett, false);
    }
}

// A flag line is never cut: the identifiers at its end tie the group to its
// objects (with 19-digit ids the flag of a surface passes 119 characters).
TEST(Uttrekk, LangFlagglinjeKuttesIkke)
{
    Uttrekk u;
    ZdiGeodataSet* sett = LagPorsjon(u.reg);
    // The ids are changed before writing, since the flag is built from them during Skriv.
    GiStoreIder(Objekt(sett, 202));
    u.Skriv(sett);
    const std::u16string flagg = u.G(u"F9000000000000000202").Flagg();
    // Makes sure that the case is long enough to test anything. The keyword and its space take 14
    // characters, the type and the layer with their spaces 10, and the five identifiers of 20
    // characters with four spaces 104, which makes 128.
    EXPECT_GT(std::u16string(u"..GAVLO-FLAGG ").size() + flagg.size(), 119u);
    EXPECT_EQ(flagg, u"V \"Arkiv\" F9000000000000000202 R9000000000000003202 B9000000000000002202 "
                     u"B9000000000000002212 P9000000000000004202");
    FrigiSett(sett, false);
}

// Objects locked by another user are read only, and so are the editable
// groups that a read-only surface refers to, naming the surface.
TEST(Uttrekk, LaastAvAndreGirLesebeskyttelse)
{
    Uttrekk u;
    ZdiGeodataSet* sett = LagPorsjon(u.reg);
    auto* andre = new ZdiFeature();
    // The negative key with a user name is what marks the lock as held by another user; the
    // portion's own key is positive.
    andre->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, -3));
    andre->addAttribute(new ZdiStringAttribute("Username", nullptr, "kari"));
    sett->addMetaObject(andre);
    ZdiFeature* flate = Objekt(sett, 203);
    // The object's own lock is removed first, so that the other user's is the one it has.
    flate->clearMetaObjects();
    flate->addMetaObject(andre);
    u.Skriv(sett);
    // The user name stands right after the object's identifier, before the identifiers of its
    // parts.
    EXPECT_EQ(u.G(u"F203").Flagg(), u"R \"Arkiv\" F203 (kari) R3203 B2203 P4203");
    // Object 201 is not locked itself. It turns read only because its curve P1201 is part of the
    // boundary of surface 203, and the reason names that surface by type and serial number.
    EXPECT_EQ(u.G(u"F201").Flagg(),
              UT_Fmt(u"R \"Arkiv\" F201 P1201 \"(indirekte fra: .FLATE %d:)\"", u.Snr(u"F203")));
    // A curve that serves only as boundary keeps H, although the read-only surface refers to it.
    EXPECT_TRUE(u.G(u"P1204").Flagg().starts_with(u"H "));
    // Surface 202 uses the same shared curve but stays editable: the protection goes from a
    // surface to its curves and not on to the neighbour.
    EXPECT_TRUE(u.G(u"F202").Flagg().starts_with(u"V "));
    FrigiSett(sett, false);
}

// A new object (negative id) whose curve is already written takes that group:
// one flag line with its own F token and the curve's P token.
TEST(Uttrekk, NyttObjektGjenbrukerSkrevetKurve)
{
    Uttrekk u;
    ZdiGeodataSet* sett = LagPorsjon(u.reg);
    ZdiFeature* grense = Objekt(sett, 201);
    auto* ny = new ZdiFeature(u.reg.alt);
    ny->setPersistentID(-5);
    // The new object needs the lock object of the set, since an object without a lock key gets no
    // flag line.
    ny->addMetaObject(Laasenokkel(sett));
    // The very same geometry object is added and not a copy, so both features have the curve
    // P1201.
    ny->addSpatial(grense->getSpatial(0));
    ny->addAttribute(new ZdiStringAttribute("Navn", u.reg.a.at("Navn"), "Grense"));
    // Adding it last puts it behind object 201 in the set, so the curve is already in the file
    // when the new object is reached.
    sett->addComposite(ny);
    u.Skriv(sett);
    const Gruppe& g = u.G(u"P1201");
    // F-5 has taken the place of F201 in the flag, while the curve keeps its own identifier.
    EXPECT_EQ(g.Flagg(), u"V \"Arkiv\" F-5 P1201");
    EXPECT_EQ(std::count_if(g.gi.begin(), g.gi.end(), [](const auto& l) { return l.starts_with(u"..GAVLO-FLAGG"); }),
              1);
    // The group also carries the attributes of the new object.
    EXPECT_EQ(g.Verdi(u"..NAVN"), u"\"Grense\"");
    FrigiSett(sett, false);
}

// Without a lock key an object gets no flag; without the full flag every
// group is read only ("R") and the layer is "0".
TEST(Uttrekk, FlaggUtenNokkelOgUtenFulltFlagg)
{
    {
        Uttrekk u;
        ZdiGeodataSet* sett = LagPorsjon(u.reg);
        Objekt(sett, 107)->clearMetaObjects();
        u.Skriv(sett);
        const Gruppe* g = nullptr;
        // Without a flag the group has no identifier for G to find, so it is looked up by its type
        // instead.
        for (const Gruppe& x : u.grupper)
            if (x.gi[0].starts_with(u".TEKST"))
                g = &x;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Flagg(), u"");
        FrigiSett(sett, false);
    }
    {
        Uttrekk u;
        ZdiGeodataSet* sett = LagPorsjon(u.reg);
        u.Skriv(sett, u"Arkiv", false);
        // The layer is "0" although an archive name is passed to Skriv.
        EXPECT_TRUE(Har(u.Hode(), "..GAVLO-LAG \"0\""));
        // This includes the boundary curves, which are flagged H in a full extract.
        for (const Gruppe& g : u.grupper)
            EXPECT_TRUE(g.Flagg().starts_with(u"R")) << Utf8(g.gi[0]);
        FrigiSett(sett, false);
    }
}

// What ZOZO cannot carry (enum and wide-string values, unknown attribute
// kinds, splines, a path in a path) is reported as a warning, and its group is
// made read only with the reason, so that it never goes back without it. No
// box is shown; an unknown kind also marks the portion as failed.
TEST(Uttrekk, IkkeHandterteVerdierGirLesebeskyttetGruppe)
{
    std::vector<std::u16string> bokser;
    // The hook collects the text of each box and answers with the default, so that a box would
    // show up as a test failure and not stop the run. It refers to a local list, so the former
    // hook is put back at the end of the test.
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        bokser.emplace_back(r.text);
        return r.defaultAnswer;
    });
    struct Tilfelle {
        int64_t id;
        const char16_t* grunn;
        bool feil;
    };
    // The middle text is the reason expected in the flag line. Of the five cases, only the unknown
    // attribute kind in 403 is also expected to give an error message.
    const std::vector<Tilfelle> tilfeller = {
        {401, u"EnumAttribute", false}, {402, u"WStringAttribute", false}, {403, u"Ukjent atributtype \"BlobAttribute\"", true},
        {404, u"Spline", false},        {405, u"TRASE i TRASE", false}};
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.id);
        Uttrekk u;
        ZdiGeodataSet* sett = nullptr;
        ZdiFeature* f = u.EttObjekt(sett, t.id);
        // The curve is made anew for each case, because its type comes from the register of that
        // case's own fixture. Cases 401 to 403 use it unchanged, so the attribute is the only
        // thing that cannot be written.
        auto* kurve = [&] {
            auto* l = new ZdiPolyline();
            l->appendPosition(new ZdiPosition2D(1, 1));
            l->appendPosition(new ZdiPosition2D(2, 2));
            return new ZdiCurveSegment(u.reg.g.at("Kurve"), nullptr, l);
        }();
        switch (t.id) {
        case 401:
            f->addAttribute(new ZdiEnumAttribute("Status", u.reg.a.at("Status")));
            f->addSpatial(kurve);
            break;
        case 402:
            f->addAttribute(new ZdiWStringAttribute("Bred", u.reg.a.at("Bred"), "x"));
            f->addSpatial(kurve);
            break;
        case 403:
            f->addAttribute(new ZdiBlobAttribute("Data", nullptr, "ab", 2));
            f->addSpatial(kurve);
            break;
        case 404:
            // The spline takes the place of the polyline, which leaves the curve with a shape that
            // cannot be written.
            kurve->setShape(new ZdiSpline());
            f->addSpatial(kurve);
            break;
        // The curve lies in an inner path, and the inner path is the only member of the outer one.
        // The outer path alone is attached to the feature.
        case 405: {
            auto* indre = new ZdiPath(u.reg.g.at("Trase"), nullptr);
            indre->appendCurve(new ZdiCurveDirection(false, kurve));
            auto* trase = new ZdiPath(u.reg.g.at("Trase"), nullptr);
            trase->setPersistentID(4405);
            trase->appendCurve(new ZdiCurveDirection(false, indre));
            f->addSpatial(trase);
            break;
        }
        }
        u.Skriv(sett);
        const std::u16string flagg = u.G(UT_Fmt(u"F%lld", static_cast<long long>(t.id))).Flagg();
        EXPECT_TRUE(flagg.starts_with(u"R ")) << Utf8(flagg);
        // The reason is matched with its quotes and parentheses, so a flag that is merely read
        // only, or that has another reason, does not pass.
        EXPECT_NE(flagg.find(UT_Fmt(u" \"(ikke handtert: %s)\"", t.grunn)), std::u16string::npos) << Utf8(flagg);
        EXPECT_EQ(u.b.HarMelding(u"  Feil:"), t.feil);
        // Cases 401 to 403 are about attributes, and these leave a line in the group that ends in
        // stars. The line breaks are added so that the search can require the stars at the end of
        // a line. In 404 and 405 it is the geometry that fails, and there is no attribute to mark.
        if (t.id <= 403) {
            std::u16string ginfo;
            for (const auto& l : u.G(UT_Fmt(u"F%lld", static_cast<long long>(t.id))).gi)
                ginfo += l + u"\n";
            EXPECT_NE(ginfo.find(u" **********\n"), std::u16string::npos) << Utf8(ginfo);
        }
        FrigiSett(sett, false);
    }
    EXPECT_TRUE(bokser.empty());
    plat::setNotifyHook(forrige);
}

// The task's area of interest in "DBAUT.sos": a group for each spatial of the
// query, a rectangle as five points from the lower-left corner, a null
// rectangle as nothing; the head's area from the groups.
TEST(Uttrekk, OppgaveomraadeOgHodetsOmraade)
{
    Katalog k;
    Register reg;
    // The mapper opens an existing file, so one without groups is made first.
    const std::u16string fil = SkrivZozo(k, "DBAUT.sos", {});
    Base b;
    FeatureMapper m(b.t);
    m.setFileName(fil);
    int16_t feil = 0;
    ASSERT_TRUE(m.openDataFile(&feil));
    // Follows the order in which a group is built: a .PUNKT group is started and written, the
    // object type is added to it, and MapSpatial then turns it into what the geometry needs. The
    // reference taken here is given back at the end, after the mapper has used the surface.
    auto rektangel = [&](ZdiRectangle* r) {
        auto* flate = new ZdiGeometrySurface(reg.g.at("Flate"), nullptr, r);
        flate->addRef();
        m.newGroup(u".PUNKT");
        b.t.LC_WxGr(LC_SKRIV_NAA);
        const int16_t l = b.t.LC_AppGiL();
        b.t.LC_PutGi(l, u"..OBJTYPE Oppgave");
        m.MapSpatial(flate);
        flate->release();
    };
    rektangel(new ZdiRectangle(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(10, 5), nullptr));
    // The .PUNKT group started for this rectangle must not stay behind in the file either.
    rektangel(new ZdiRectangle());
    // The area is computed when both rectangles have been mapped and while the file is still open,
    // since it goes into the head.
    m.writeArea();
    m.closeDataFile(true);
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    b.t.LC_OpenSos(fil, LC_IDX_GJENBRUK, 0, &f, &status);
    const std::vector<Gruppe> g = Grupper(b.t, f);
    ASSERT_EQ(g.size(), 2u);  // the surface and its boundary; the null rectangle left nothing
    EXPECT_TRUE(g[0].gi[0].starts_with(u".FLATE"));
    EXPECT_EQ(g[0].Verdi(u"..OBJTYPE"), u"Oppgave");
    ASSERT_EQ(g[1].antPkt, 5);
    b.t.LC_RxGr(&g[1].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    // The ring runs from the lower-left corner up the west side first, so it goes clockwise, and
    // the fifth point closes it on the first.
    const double forventet[5][2] = {{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        double e = 0, n = 0;
        b.t.LC_GetTK(i + 1, &e, &n);
        EXPECT_EQ(e, forventet[i][0]);
        EXPECT_EQ(n, forventet[i][1]);
        // LC_GetKp is 1 for the two ends of the closed boundary and 0 for the corners between
        // them.
        EXPECT_EQ(b.t.LC_GetKp(i + 1), (i == 0 || i == 4) ? 1 : 0);
    }
    double a1, n1, a2, n2;
    b.t.LC_GetFiOmr(f, &a1, &n1, &a2, &n2);
    // The file base widens the head's area outwards to whole units.
    EXPECT_TRUE(a1 <= 0 && a1 >= -1 && n1 <= 0 && n1 >= -1) << a1 << " " << n1;
    EXPECT_TRUE(a2 >= 10 && a2 <= 11 && n2 >= 5 && n2 <= 6) << a2 << " " << n2;
}

// A three-point circle stored as a polyline keeps the positions at 0, n/3
// and 2n/3; one of two positions gets none.
TEST(Uttrekk, SirkelpFraPolylinje)
{
    // The three lengths cover the smallest that works, one that is too short, and one where
    // positions have to be skipped.
    for (int n : {3, 2, 9}) {
        SCOPED_TRACE(n);
        Uttrekk u;
        ZdiGeodataSet* sett = nullptr;
        ZdiFeature* f = u.EttObjekt(sett, 1);
        auto* linje = new ZdiPolyline();
        for (int i = 0; i < n; ++i)
            linje->appendPosition(new ZdiPosition2D(i, 2 * i));
        f->addSpatial(new ZdiCurveSegment(u.reg.g.at("Sirkelp"), nullptr, linje));
        u.Skriv(sett);
        const Gruppe& g = u.G(u"F1");
        EXPECT_TRUE(g.gi[0].starts_with(u".SIRKELP"));
        // With two positions the group is still written with its flag, but it has no points.
        ASSERT_EQ(g.antPkt, n >= 3 ? 3 : 0);
        u.b.t.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        for (int i = 0; i < g.antPkt; ++i) {
            double e = 0, nn = 0;
            u.b.t.LC_GetTK(i + 1, &e, &nn);
            // For n = 9 the points kept are 0, 3 and 6; for n = 3 they are 0, 1 and 2.
            EXPECT_EQ(e, (i * n) / 3);
        }
        FrigiSett(sett, false);
    }
}

// Metadata of a portion, by exact names and kinds.
TEST(Uttrekk, MetadataFraMetaobjekter)
{
    Katalog k;
    ZdiGeodataSet sett;
    auto* meta = new ZdiFeature();
    meta->addAttribute(new ZdiIntegerAttribute("portioncount", nullptr, 3));
    // Two of the attributes have the wrong kind on purpose: portionsize is real where an integer
    // is wanted, and OracleResolution is an integer where a real is wanted.
    meta->addAttribute(new ZdiRealAttribute("portionsize", nullptr, 1.0));
    meta->addAttribute(new ZdiRealAttribute("Resolution", nullptr, 0.01));
    meta->addAttribute(new ZdiIntegerAttribute("OracleResolution", nullptr, 5));
    meta->addAttribute(new ZdiStringAttribute("TransformationDll", nullptr, "RVT"));
    meta->addAttribute(new ZdiRealAttribute("TransformationVersion", nullptr, 2.5));
    meta->addAttribute(new ZdiIntegerAttribute("CoordinateSystemFrom", nullptr, 22));
    meta->addAttribute(new ZdiIntegerAttribute("CoordinateSystemTo", nullptr, 23));
    meta->addAttribute(new ZdiStringAttribute("verticaldatum", nullptr, "NN2000"));
    meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, -4));
    meta->addAttribute(new ZdiStringAttribute("Username", nullptr, "kari"));
    meta->addAttribute(new ZdiDateAttribute("Date", nullptr, 20230415));
    meta->addAttribute(new ZdiTimeAttribute("Time", nullptr, 101500));
    meta->addAttribute(new ZdiIntegerAttribute("NumLockedFeatures", nullptr, 12));
    sett.addMetaObject(meta);
    std::FILE* logg = std::fopen(k.Sti("logg.txt").c_str(), "wb");
    int32_t antall = 0, storrelse = 0;
    EXPECT_TRUE(readPortionCount(&sett, &antall));
    EXPECT_EQ(antall, 3);
    // A value of the wrong kind is not converted. The call returns false and leaves the default
    // 2000 in the result, not the 1.0 of the attribute and not the 0 it started with.
    EXPECT_FALSE(readPortionSize(logg, meta, &storrelse));
    EXPECT_EQ(storrelse, 2000);
    double v = 0;
    EXPECT_TRUE(readRealMetadata(logg, meta, &v, "Resolution"));
    EXPECT_EQ(v, 0.01);
    EXPECT_FALSE(readRealMetadata(logg, meta, &v, "OracleResolution"));
    std::u16string bibliotek, tekst, bruker, datoTid;
    double versjon = 0;
    int32_t fra = 0, til = 0;
    readTransformationInfo(&sett, &bibliotek, &versjon, &fra, &til);
    EXPECT_EQ(bibliotek, u"RVT");
    EXPECT_EQ(versjon, 2.5);
    EXPECT_EQ(fra, 22);
    EXPECT_EQ(til, 23);
    EXPECT_TRUE(readVerticalDatum(logg, &sett, &tekst));
    EXPECT_EQ(tekst, u"NN2000");
    int64_t nokkel = 0;
    // The count replaces the 3 read earlier into the same variable. Date and time are joined as
    // digits: 20230415 and 101500 become 20230415101500.
    EXPECT_TRUE(readLockInfo(meta, &nokkel, &bruker, &antall, &datoTid));
    EXPECT_EQ(nokkel, -4);
    EXPECT_EQ(bruker, u"kari");
    EXPECT_EQ(antall, 12);
    EXPECT_EQ(datoTid, u"20230415101500");
    // Closing the log flushes its buffer, so that the lines can be read back from the file.
    std::fclose(logg);
    const std::vector<std::string> linjer = Linjer(k.Sti("logg.txt"));
    // Only the two reads of the wrong kind leave a line; the successful ones write nothing to the
    // log.
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(linjer[0], "Metadataegenskapen \"portionsize\" skal være ZdiIntegerAttribute, funnet: " +
                             std::to_string(ZdiRealAttribute::classCode) + " \"RealAttribute\"");
    // The length is counted in bytes: the text has 55 characters, and the æ takes two bytes in
    // UTF-8, which makes 56.
    EXPECT_EQ(linjer[1].substr(0, 56), "Metadataegenskapen \"OracleResolution\" skal være ZdiReal");

    auto* ramme = new ZdiGeometrySurface(nullptr, new ZdiCoordinateReferenceSystem(23),
                                         new ZdiRectangle(new ZdiPosition2D(1, 2), nullptr, new ZdiPosition2D(5, 7), nullptr));
    ramme->addAttribute(new ZdiIntegerAttribute("OracleArea", nullptr, 1));
    ramme->addRef();
    int32_t koordsys = 0;
    double ost[5], nord[5];
    ASSERT_TRUE(readOracleArea(ramme, &koordsys, ost, nord));
    EXPECT_EQ(koordsys, 23);
    // The two corners (1, 2) and (5, 7) are unfolded to a closed ring of five points: (1, 2), (5,
    // 2), (5, 7), (1, 7) and back to (1, 2). It runs counter-clockwise, the opposite way from the
    // ring that the mapper writes for a rectangle.
    EXPECT_EQ(std::vector<double>(ost, ost + 5), (std::vector<double>{1, 5, 5, 1, 1}));
    EXPECT_EQ(std::vector<double>(nord, nord + 5), (std::vector<double>{2, 2, 7, 7, 2}));
    ramme->release();
}

} // namespace gavlotest
