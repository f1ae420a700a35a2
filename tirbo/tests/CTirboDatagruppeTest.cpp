// Group objects: groups read from the base into objects and written back, the
// GML group with its object type apart, template copies and the geometry
// property for a kind of group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirboDatagruppe.h"
#include "ObjektTestHjelp.h"

using namespace tirbotest;

namespace {

using LinjerDatagruppeTest = std::vector<std::u16string>;

// The tests address these groups by position, 1 to 4, not by the serial numbers 17, 3, 4 and 5 on
// the name lines. REF in the last group runs on to a second line and has a sub-property after it.
const std::vector<std::string> GRUPPER_DATAGRUPPE_TEST = {
    ".KURVE 17:", "..OBJTYPE Veg", "..NAVN", "...DEL 1", "...DEL2 2", "..ADRESSE \"Storgata 1\"",
    "..VEGREF 1 2 3", "...NR 5", "....X y", "..NØH", "1000 2000 10", "1100 2100 11", "1200 2200 12 ...A 1",
    ".PUNKT 3:", "..OBJTYPE Fastmerke", "..ENHET 0.001", "..NØ", "1000 2000",
    ".SVERM 4:", "..OBJTYPE Punktsky", "..NØH", "1 2 3", "4 5 6", "7 8 9",
    ".FLATE 5:", "..OBJTYPE Bygning", "..REF :3 :17", ":4 (:5)", "...ETTER Ref", "..NAVN Hus", "..NØ", "1 1",
};

// A new fixture is made for each test, so groups changed by one test are opened afresh for the
// next.
class Datagruppe : public ::testing::Test, public ObjektBase {
protected:
    void SetUp() override { aapne(GRUPPER_DATAGRUPPE_TEST); }
};

TEST_F(Datagruppe, LestOgSkrevetTilbakeUendret)
{
    for (int32_t nr : {1, 2, 3}) {
        const LinjerDatagruppeTest for_ = gruppe(nr);
        {
            // The constructor taking an LC_BGR reads the group itself. SkrivGruppe then fills the
            // current group, and LC_WxGr is what stores it in the base.
            CTirboDatagruppe g(&t, LC_BGR{f, nr});
            g.SkrivGruppe();
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        }
        EXPECT_EQ(gruppe(nr), for_) << nr;
    }
    // The file written back reads the same after reopening (changed groups
    // move to the end of the file: found by serial number).
    const int32_t snr[] = {17, 3, 4};
    // Kept in the order of snr, so alle[i] belongs to the group with serial number snr[i].
    std::vector<LinjerDatagruppeTest> alle;
    for (int32_t nr = 1; nr <= 3; ++nr)
        alle.push_back(gruppe(nr));
    // Dropping the index and building it anew makes the second reading depend on the data file
    // alone. The reopening also sets f again, and the LC_BGR found below refers to that new file.
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    int16_t status = 0;
    ASSERT_TRUE(t.LC_OpenSos(u16(tmp / "Data.sos"), LC_IDX_BYGG, 0, &f, &status));
    for (int32_t i = 0; i < 3; ++i) {
        LC_BGR bgr;
        ASSERT_TRUE(t.LC_FiSn(f, snr[i], &bgr));
        EXPECT_EQ(gruppe(bgr.lNr), alle[i]);
    }
}

TEST_F(Datagruppe, Egenskaper)
{
    CTirboDatagruppe g(&t, LC_BGR{f, 1});
    EXPECT_EQ(g.GetGnavn(), L_KURVE);
    EXPECT_EQ(g.GetSnr(), 17);
    EXPECT_EQ(g.GetBgr(), (LC_BGR{f, 1}));
    // OBJTYPE, NAVN, ADRESSE and VEGREF; the coordinates under NØH are not counted as a property.
    ASSERT_EQ(g.AntallEgenskaper(), 4u);
    EXPECT_EQ(g.GetEgenskap(1)->AntallUnderegenskaper(), 2u);
    // The position goes in as the index to start from and comes back as the index of the hit.
    // After a miss it is the number of properties, here 4. Case is ignored unless the last
    // argument is false, and a start past the end is a plain miss.
    uint64_t pos = 0;
    EXPECT_TRUE(g.FinnEgenskap(pos, u"adresse"));
    EXPECT_EQ(pos, 2u);
    pos = 0;
    EXPECT_FALSE(g.FinnEgenskap(pos, u"adresse", false));
    EXPECT_EQ(pos, 4u);
    pos = 9;
    EXPECT_FALSE(g.FinnEgenskap(pos, u"NAVN"));
    // An index past the end is ignored, while deleting index 0 moves the rest down, so NAVN goes
    // from 1 to 0.
    g.SlettEgenskap(9);
    g.SlettEgenskap(0);
    EXPECT_EQ(g.GetEgenskap(0)->GetNavn(), u"NAVN");
}

TEST_F(Datagruppe, FlaggForEgneNavnOgReferanser)
{
    // The third argument of LesEgenskaper, true in both cases, leaves out REF with its
    // continuation line. The sub-property ETTER stays and then appears in the group's own list.
    // With utenEgne set, OBJTYPE and ETTER go too and NAVN is left.
    struct {
        bool utenEgne, bareMedPunktum;
        LinjerDatagruppeTest navn;
    } tilfeller[] = {
        {false, false, {u"OBJTYPE", u"ETTER", u"NAVN"}},
        {true, false, {u"NAVN"}},
    };
    for (const auto& c : tilfeller) {
        les(4);
        CTirboDatagruppe g(&t);
        ASSERT_TRUE(g.LesEgenskaper(c.utenEgne, c.bareMedPunktum, true));
        LinjerDatagruppeTest navn;
        for (size_t i = 0; i < g.AntallEgenskaper(); ++i)
            navn.push_back(g.GetEgenskap(i)->GetNavn());
        EXPECT_EQ(navn, c.navn);
        EXPECT_EQ(g.GetSnr(), 5);
    }
    // Without a dot on the name line's serial number.
    les(2);
    t.LC_PutSn(0);
    // Adds a line with no leading dots after OBJTYPE and ENHET. It counts as a third property, and
    // its 12 is not taken for the serial number; with bareMedPunktum set it is skipped.
    t.LC_PutGi(t.LC_AppGiL(), u"12 uten punktum");
    CTirboDatagruppe g(&t);
    ASSERT_TRUE(g.LesEgenskaper(false, false, false));
    EXPECT_EQ(g.GetSnr(), 0);
    EXPECT_EQ(g.AntallEgenskaper(), 3u);
    CTirboDatagruppe p(&t);
    ASSERT_TRUE(p.LesEgenskaper(false, true, false));
    EXPECT_EQ(p.AntallEgenskaper(), 2u);
    // With the buffer emptied there is no current group to read, and the call reports false.
    t.LC_TomBuffer();
    CTirboDatagruppe tom(&t);
    EXPECT_FALSE(tom.LesEgenskaper(false, false, false));
}

TEST_F(Datagruppe, NyGruppeFraObjekt)
{
    LC_BGR bgr;
    int32_t snr = 0;
    // The new group starts as a KURVE. SkrivGruppe replaces its name and serial number with the
    // object's, so it ends as TEKST 42.
    ASSERT_GE(t.LC_NyGr(f, u".KURVE", &bgr, &snr), 0);
    CTirboDatagruppe g(&t, L_TEKST, 42);
    g.GetEgenskaper().push_back(std::make_unique<CEgenskap>(2, u"OBJTYPE", u"Tekst"));
    auto navn = std::make_unique<CEgenskap>(2, u"STRENG", u"\"Hei\"");
    navn->LeggTilUnderegenskap(std::make_unique<CEgenskap>(3, u"SPRÅK", u"nor"));
    g.GetEgenskaper().push_back(std::move(navn));
    g.SkrivGruppe();
    EXPECT_EQ(ginfo(), (LinjerDatagruppeTest{u".TEKST 42:", u"..OBJTYPE Tekst", u"..STRENG \"Hei\"", u"...SPRÅK nor"}));
    // A negative group name falls back to L_OBJEKT.
    EXPECT_EQ(CTirboDatagruppe(&t, -1, 0).GetGnavn(), L_OBJEKT);
}

TEST_F(Datagruppe, GmlGruppe)
{
    les(1);
    CGMLDatagruppe g(&t);
    ASSERT_TRUE(g.LesGruppe(false, false, false));
    ASSERT_NE(g.GetObjtypeEgenskap(), nullptr);
    EXPECT_EQ(g.GetObjtypeEgenskap()->GetVerdi(), u"Veg");
    // One fewer than the plain group object gives for the same group, because OBJTYPE is held
    // outside the list.
    EXPECT_EQ(g.AntallEgenskaper(), 3u);
    EXPECT_EQ(g.GetInfo() & 2, 2);
    EXPECT_EQ(g.GetStartPosisjon(), -1);
    EXPECT_EQ(g.GetGmlId(), nullptr);
    g.SetGmlId(u"veg.1");
    EXPECT_EQ(std::u16string(g.GetGmlId()), u"veg.1");
    g.SetGmlId(nullptr);
    EXPECT_EQ(g.GetGmlId(), nullptr);

    // Written the GML way: the object type first, the group back to its file.
    const LinjerDatagruppeTest for_ = gruppe(1);
    les(1);
    // Unlike the plain group object, this one needs no LC_WxGr after it. The group to be written
    // must be the current one, hence the reading just before.
    ASSERT_TRUE(g.SkrivGruppe(false));
    EXPECT_EQ(gruppe(1), for_);

    // A template copy keeps the structure and the object type's value only.
    auto mal = g.KopierStruktur();
    EXPECT_EQ(mal->GetGnavn(), L_KURVE);
    EXPECT_EQ(mal->GetObjtypeEgenskap()->GetVerdi(), u"Veg");
    EXPECT_EQ(mal->GetObjtypeEgenskap()->Aktiv, 1);
    ASSERT_EQ(mal->AntallEgenskaper(), 3u);
    EXPECT_EQ(mal->GetEgenskap(0)->GetNavn(), u"NAVN");
    EXPECT_EQ(mal->GetEgenskap(0)->AntallUnderegenskaper(), 2u);
    EXPECT_EQ(mal->GetEgenskap(0)->GetUnderegenskap(0)->GetVerdi(), u"");
    // Sub-properties in the copy must point to their parent in the copy, not to the one in the
    // source group.
    EXPECT_EQ(mal->GetEgenskap(2)->GetUnderegenskap(0)->GetForelder(), mal->GetEgenskap(2));
    EXPECT_EQ(g.KopierEgenskap(nullptr, mal.get()), nullptr);
}

TEST_F(Datagruppe, GmlSokOgListe)
{
    CGMLDatagruppe g(&t);
    static const char16_t ns[] = u"urn:x";
    for (const char16_t* n : {u"A", u"B", u"C"}) {
        auto e = std::make_unique<CGMLEgenskap>(2, n, u"");
        e->Navnerom = ns;
        g.LeggTilEgenskap(std::move(e));
    }
    EXPECT_EQ(g.FinnEgenskap(u"C", ns), g.GetEgenskap(2));
    EXPECT_EQ(g.FinnEgenskap(u"A", ns), g.GetEgenskap(0));
    EXPECT_EQ(g.FinnEgenskap(u"A", u"urn:y"), nullptr);
    // F goes in front and S, with an index past the end, goes last: F, A, B, C, S. Index 5 is then
    // just outside the list and gives null.
    g.SettInnEgenskap(std::make_unique<CGMLEgenskap>(2, u"F", u""), 0);
    g.SettInnEgenskap(std::make_unique<CGMLEgenskap>(2, u"S", u""), 50);
    EXPECT_EQ(g.GetEgenskap(0)->GetNavn(), u"F");
    EXPECT_EQ(g.GetEgenskap(4)->GetNavn(), u"S");
    EXPECT_EQ(g.TaUtEgenskap(5), nullptr);
    EXPECT_EQ(g.TaUtEgenskap(0)->GetNavn(), u"F");
}

TEST_F(Datagruppe, GeometriEgenskapForGruppetype)
{
    CGMLDatagruppe g(&t);
    std::vector<std::unique_ptr<CGMLEgenskap>> e;
    // The vector owns the properties, and the group is handed raw pointers. These stay valid when
    // the vector grows, since it moves the unique_ptrs and not the objects.
    auto lag = [&](int16_t niva, uint64_t min) {
        e.push_back(std::make_unique<CGMLEgenskap>(niva, u"g", u""));
        e.back()->MinForekomst = min;
        return e.back().get();
    };
    EXPECT_EQ(g.FinnGeometriEgenskapForGnavn(L_KURVE), nullptr);
    // Optional ones by level, until a mandatory one wins; then by level again.
    CGMLEgenskap* valgfri4 = lag(4, 0);
    CGMLEgenskap* valgfri3 = lag(3, 0);
    CGMLEgenskap* paakrevd5 = lag(5, 1);
    CGMLEgenskap* valgfri6 = lag(6, 0);
    g.RegistrerGeometri(valgfri4, L_KURVE);
    g.RegistrerGeometri(valgfri3, L_KURVE);
    EXPECT_EQ(g.FinnGeometriEgenskapForGnavn(L_KURVE), valgfri3);
    // Level 5 replaces level 3 because it is mandatory, and the optional level 6 cannot replace
    // it. The optional level 2 further down can, being nearer the top than 5. Each kind of group
    // has its own choice, so PUNKT still has none.
    g.RegistrerGeometri(paakrevd5, L_KURVE);
    g.RegistrerGeometri(valgfri6, L_KURVE);
    EXPECT_EQ(g.FinnGeometriEgenskapForGnavn(L_KURVE), paakrevd5);
    CGMLEgenskap* valgfri2 = lag(2, 0);
    g.RegistrerGeometri(valgfri2, L_KURVE);
    EXPECT_EQ(g.FinnGeometriEgenskapForGnavn(L_KURVE), valgfri2);
    EXPECT_EQ(g.FinnGeometriEgenskapForGnavn(L_PUNKT), nullptr);
}

TEST(Geometritype, FraGmlKode)
{
    // The index is the code; 2 and 4 both give OBJEKT. The group starts as HODE, which no code
    // gives, so a code that changed nothing would show.
    const int32_t forventet[] = {L_MULTIFLATE, L_FLATE, L_OBJEKT, L_TRASE, L_OBJEKT,
                                 L_KURVE,      L_BUEP,  L_SIRKELP, L_PUNKT, L_SVERM};
    for (int32_t kode = 0; kode < 10; ++kode) {
        CTirboDatagruppe g(nullptr, L_HODE, 0);
        SetGeometriType(&g, kode);
        EXPECT_EQ(g.GetGnavn(), forventet[kode]) << kode;
    }
    // Codes outside 0 to 9 leave the group name as it was.
    for (int32_t kode : {-1, 10, 12}) {
        CTirboDatagruppe g(nullptr, L_HODE, 0);
        SetGeometriType(&g, kode);
        EXPECT_EQ(g.GetGnavn(), L_HODE);
    }
}

} // namespace
