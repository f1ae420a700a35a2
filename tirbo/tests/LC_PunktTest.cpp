// Points of the buffer group: adding, inserting and deleting, heights and
// depths, node points, point information stored, split and searched; and the
// units and quality that hold for a group.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Each test gets its own library object, temporary directory and message recorder. Members are
// destroyed in reverse order, so t goes first, while the directory and the installed recorder it
// may still use exist; keep t declared after them.
class Punkt : public ::testing::Test {
protected:
    // A file whose group 1 is given by the lines.
    void gruppe(const std::vector<std::string>& linjer, const std::vector<std::string>& hode = {})
    {
        // The file's unit is 0.01, so a coordinate written as 100 is read as 1.0.
        skrivFil(tmp / "P.sos", zozo(linjer, "0.01", hode));
        f = inkluder(t, tmp / "P.sos");
        les(t, f, 1);
        // Messages from loading are thrown away, so meldinger() lists just what the test itself
        // provokes.
        opptak.Tom();
    }
    // The numbers come in the order they were reported. Tests compare the whole list, so an extra
    // message fails as surely as a missing one.
    std::vector<int32_t> meldinger() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak.Meldinger())
            v.push_back(m.nr);
        return v;
    }
    // A null result becomes a visible text, which keeps a missing value apart from an empty one
    // and avoids building a string from null. The position the call writes back is dropped, as pos
    // is a local copy.
    std::u16string piVerdi(std::u16string_view navn, int32_t pnr, int16_t pos = 1)
    {
        const char16_t* v = t.LC_GetPiVerdi(navn, pnr, &pos);
        return v ? v : u"<null>";
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    CTirbo t;
    LC_FILADM* f = nullptr;
};

// Points appended with their coordinates in one step are those LC_AppKoL
// and LC_PutTK give, and refused as LC_AppKoL refuses them.
TEST_F(Punkt, LeggTilMedKoordinater)
{
    gruppe({".KURVE 1:", "..NØ", "100 100"});
    const double ost[3] = {1.5, 2.5, 3.5}, nord[3] = {10.5, 20.5, 30.5};
    EXPECT_EQ(t.LC_AppKoordinater(ost, nord, 3), 4);
    double a = 0, n = 0;
    t.LC_GetTK(1, &a, &n);
    EXPECT_DOUBLE_EQ(a, 1.0);
    for (int32_t i = 0; i < 3; ++i) {
        t.LC_GetTK(2 + i, &a, &n);
        EXPECT_DOUBLE_EQ(a, ost[i]);
        EXPECT_DOUBLE_EQ(n, nord[i]);
        EXPECT_EQ(t.LC_GetTH(2 + i), LC_INGEN_VERDI);
    }
    EXPECT_EQ(t.LC_AppKoordinater(ost, nord, 1), 5);
    t.LC_GetTK(5, &a, &n);
    EXPECT_DOUBLE_EQ(n, 10.5);
    EXPECT_EQ(t.LC_AppKoordinater(ost, nord, 0), 5);
    // With five points present the whole request is refused and none are added. The arrays hold
    // three values, so the refusal has to come before any coordinate is read. The call with 0
    // before it is silent, hence a single 1162.
    EXPECT_EQ(t.LC_AppKoordinater(ost, nord, LC_MAX_PKT), 5);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1162});
    EXPECT_EQ(t.LC_AntPkt(), 5);
}

TEST_F(Punkt, LeggTilSettInnOgSlett)
{
    gruppe({".KURVE 1:", "..NØ", "100 100", "200 200", "300 300", "400 400"});
    // At the count plus 1 the point is appended; 0 is refused.
    EXPECT_EQ(t.LC_InsKoL(5, 1), 5);
    EXPECT_EQ(t.LC_InsKoL(0, 1), 5);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1041});
    EXPECT_EQ(t.LC_InsKoL(2, 0), 5);
    // Two points go in before number 2, so the old number 2, with east 2.0, becomes number 4. The
    // new ones start with zero coordinates and no height.
    EXPECT_EQ(t.LC_InsKoL(2, 2), 7);
    double a = 0, n = 0;
    t.LC_GetTK(4, &a, &n);
    EXPECT_DOUBLE_EQ(a, 2.0);
    t.LC_GetTK(2, &a, &n);
    EXPECT_DOUBLE_EQ(a, 0.0);
    EXPECT_EQ(t.LC_GetTH(2), LC_INGEN_VERDI);
    // Deleting 3 to 5 of a group of 4 deletes 3 and 4.
    t.LC_DelKoL(1, 7);
    t.LC_AppKoL(4);
    EXPECT_EQ(t.LC_AntPkt(), 4);
    EXPECT_EQ(t.LC_DelKoL(3, 3), 2);
    EXPECT_EQ(t.LC_DelKoL(3, 1), 2);
    // Coordinates in and out, forwards and backwards.
    t.LC_PutTK(1, 1, 2);
    t.LC_PutTK(2, 3, 4);
    double ost[4], nord[4];
    int32_t ant = 0;
    // The points come last first and stop at the two that exist: index 0 holds point 2 with east
    // 3, index 1 point 1 with north 2.
    EXPECT_EQ(t.LC_GetKoordTab(1, 4, 9, ost, nord, &ant), 2);
    EXPECT_DOUBLE_EQ(ost[0], 3);
    EXPECT_DOUBLE_EQ(nord[1], 2);
    EXPECT_EQ(t.LC_GetKoordTab(0, 4, 5, ost, nord, &ant), 0);
    double* pa = nullptr;
    double* pn = nullptr;
    EXPECT_EQ(t.LC_GetKoordPeker(2, &pa, &pn), 1);
    EXPECT_DOUBLE_EQ(*pn, 4);
    EXPECT_EQ(t.LC_GetEndret(), 2);
}

TEST_F(Punkt, GrensenForPunkter)
{
    gruppe({".KURVE 1:", "..NØ", "100 100"});
    // One point plus LC_MAX_PKT - 1 fills the group exactly, which is allowed. One more is refused
    // with 1162, whether appended or inserted, and the count stays.
    EXPECT_EQ(t.LC_AppKoL(LC_MAX_PKT - 1), LC_MAX_PKT);
    EXPECT_EQ(t.LC_AppKoL(), LC_MAX_PKT);
    EXPECT_EQ(t.LC_InsKoL(1, 1), LC_MAX_PKT);
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1162, 1162}));
}

TEST_F(Punkt, HoyderOgDybder)
{
    gruppe({".KURVE 1:", "..HØYDE 100", "..NØH", "100 100 50", "..NØ", "200 200"});
    EXPECT_DOUBLE_EQ(t.LC_GetHoyde(1), 0.5);
    // Point 2 has no height of its own, so LC_GetHoyde falls back on the group's ..HØYDE, while
    // LC_GetTH looks at the point alone. Point 1 gives 50 * 0.01 = 0.5.
    EXPECT_DOUBLE_EQ(t.LC_GetHoyde(2), 100);
    EXPECT_EQ(t.LC_GetTH(2), LC_INGEN_VERDI);
    EXPECT_EQ(t.LC_GetTD(1), LC_INGEN_VERDI);
    double h[3] = {};
    int32_t n = 0;
    EXPECT_EQ(t.LC_GetHoydeTab(1, 3, 9, h, &n), 2);
    EXPECT_DOUBLE_EQ(h[0], 100);
    EXPECT_DOUBLE_EQ(h[1], 0.5);
    t.LC_PutTH(2, 7);
    EXPECT_DOUBLE_EQ(t.LC_GetTH(2), 7);
    EXPECT_EQ(t.LC_GetHoyde(3), LC_INGEN_VERDI);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1051});
    // A group with depths takes no heights.
    skrivFil(tmp / "D.sos", zozo({".PUNKT 1:", "..NØD", "1 1 -5"}));
    LC_FILADM* d = inkluder(t, tmp / "D.sos");
    les(t, d, 1);
    EXPECT_DOUBLE_EQ(t.LC_GetDybde(1), -0.05);
    t.LC_PutTH(1, 3);
    t.LC_PutTH(1, LC_INGEN_VERDI);
    // The recorder was not emptied for the second file, so 1051 is still first. The two LC_PutTH
    // calls add one 1132 between them, and the depth is unchanged.
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1051, 1132}));
    EXPECT_DOUBLE_EQ(t.LC_GetTD(1), -0.05);
}

TEST_F(Punkt, Knutepunkter)
{
    gruppe({".KURVE 1:", "..NØ", "100 100", "200 200 ...KP 5", "..NØ", "300 300"});
    EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_KP);
    // p goes in as the point to start from and comes out as the point found.
    int32_t p = 1;
    int16_t kp = 0;
    ASSERT_TRUE(t.LC_FinnKp(&p, 3, &kp));
    EXPECT_EQ(p, 2);
    EXPECT_EQ(kp, 5);
    // Node numbers run from 0 to 32766: both values here are refused with 1053, and 32766 is
    // accepted further down.
    t.LC_PutKp(3, 32767);
    t.LC_PutKp(3, -1);
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1053, 1053}));
    t.LC_PutKp(2, 0);
    EXPECT_EQ(t.LC_GetKp(2), 0);
    // The flag stays set although no point has a node number now, so it says that there may be
    // nodes, not that there are.
    EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_KP);
    t.LC_PutKp(3, 32766);
    EXPECT_EQ(f->sZozoNivaBehov, 3);
    EXPECT_TRUE(t.LC_TestPi(3));
    EXPECT_FALSE(t.LC_TestPi(1));
}

TEST_F(Punkt, PunktinformasjonLagres)
{
    gruppe({".KURVE 1:", "..NØ", "100 100 ...A 1", "..NØ", "200 200", "300 300 ...B 2", "..NØ", "400 400"});
    // Each text counts its length plus one: ...A 1 and ...B 2 are 6 units each, giving 7 + 7 = 14.
    EXPECT_EQ(t.LC_GetCurGrt()->lAntTegnPi, 14);
    EXPECT_EQ(std::u16string(t.LC_GetPi(3)), u"...B 2");
    // The same text twice leaves the count; a longer one moves the later ones.
    EXPECT_TRUE(t.LC_PutPi(3, u"...B 2"));
    EXPECT_EQ(t.LC_GetCurGrt()->lAntTegnPi, 14);
    EXPECT_TRUE(t.LC_PutPi(1, u"  ...A 1000  "));
    // Blanks at both ends are trimmed before storing. ...A 1000 is 9 units, so the count is 10 + 7
    // = 17, and ...C later adds 5 to make 22.
    EXPECT_EQ(t.LC_GetCurGrt()->lAntTegnPi, 17);
    EXPECT_EQ(std::u16string(t.LC_GetPi(3)), u"...B 2");
    // A point without text gets one between the others.
    EXPECT_TRUE(t.LC_PutPi(2, u"...C"));
    EXPECT_EQ(std::u16string(t.LC_GetPi(2)), u"...C");
    EXPECT_EQ(std::u16string(t.LC_GetPi(3)), u"...B 2");
    EXPECT_EQ(t.LC_GetCurGrt()->lAntTegnPi, 22);
    // A blank text removes it: the count drops by its length plus one.
    EXPECT_FALSE(t.LC_PutPi(2, u"   "));
    EXPECT_EQ(t.LC_GetCurGrt()->lAntTegnPi, 17);
    EXPECT_EQ(std::u16string(t.LC_GetPi(2)), u"");
    // Deleting the points with text empties the text.
    t.LC_DelKoL(1, 1);
    // Texts follow their points: with point 1 gone, the old point 3 is number 2. After the next
    // deletion only the old points 2 and 4 remain, neither with text.
    EXPECT_EQ(std::u16string(t.LC_GetPi(2)), u"...B 2");
    t.LC_DelKoL(2, 1);
    EXPECT_EQ(t.LC_GetCurGrt()->lAntTegnPi, 0);
    // Written and read back.
    EXPECT_TRUE(t.LC_PutPi(1, u"...HREF \"a b\" ...Z 9"));
    t.LC_WxGr(LC_SKRIV_NAA);
    // Reading group 0 in between moves the buffer off group 1, so the next read has to fetch what
    // was written. Point 1 is by now the old point 2, which is why the file has the text after 200
    // 200.
    les(t, f, 0);
    les(t, f, 1);
    EXPECT_EQ(std::u16string(t.LC_GetPi(1)), u"...HREF \"a b\" ...Z 9");
    EXPECT_NE(lesFil(tmp / "P.sos").find("200 200 ...HREF \"a b\" ...Z 9\r\n"), std::string::npos);
}

TEST_F(Punkt, VerdierIPunktinformasjon)
{
    gruppe({".KURVE 1:", "..ENHET-H 0.001", "..KVALITET 82 10", "..NØH",
            "100 100 1234 ...HREF \"a b\" ...TYPE vei  sti ! kommentar", "..NØH", "200 200 20 ...KP 5", "..NØ",
            "300 300"});
    EXPECT_EQ(piVerdi(u"...HREF", 1), u"a b");
    // The value ends before the exclamation mark and keeps its inner blanks. A suffix then selects
    // from it: #2 takes the second word, ^_ turns the run of two blanks into one underscore, and
    // [2,3] takes characters 2 to 3, counted from 1.
    EXPECT_EQ(piVerdi(u"...TYPE", 1), u"vei  sti");
    EXPECT_EQ(piVerdi(u"...TYPE#2", 1), u"sti");
    EXPECT_EQ(piVerdi(u"...TYPE^_", 1), u"vei_sti");
    EXPECT_EQ(piVerdi(u"...TYPE[2,3]", 1), u"ei");
    // Names must match in case here, unlike in the search with LC_SokPiNeste, where ...type finds
    // ...TYPE.
    EXPECT_EQ(piVerdi(u"...type", 1), u"<null>");
    // The computed names after the pairs.
    EXPECT_EQ(piVerdi(u"...KP", 2), u"5");
    EXPECT_EQ(piVerdi(u"HØYDE", 1), u"1.234");
    EXPECT_EQ(piVerdi(u"KVALITET", 3), u"82 10");
    int16_t pos = 1;
    EXPECT_EQ(t.LC_GetPiVerdi(u"...MANGLER", 1, &pos), nullptr);
    // A failed lookup also moves the position, here from 1 to 6, so it must be set back before the
    // next name is looked up.
    EXPECT_EQ(pos, 6);
    // More than 50 pairs cannot be split.
    std::u16string mange;
    for (int i = 0; i < 51; ++i)
        mange += UT_Fmt(u" ...P%d %d", i, i);
    t.LC_PutPi(3, mange);
    // With 51 pairs, one above the limit, even the first one is not found; the text is not split
    // up to the limit.
    EXPECT_EQ(piVerdi(u"...P0", 3), u"<null>");
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1055});
}

TEST_F(Punkt, SokIPunktinformasjon)
{
    gruppe({".KURVE 1:", "..NØH", "100 100 10 ...TYPE \"a b\" ...TYPE c", "..NØ", "200 200", "..NØH",
            "300 300 30 ...X 1 ...TYPE d ! kommentar", "..NØ", "400 400 ...KP 4"});
    // Collects every hit as point number and value. The search keeps its place in sok between
    // calls and ends with null; the upper point 99 may lie beyond the last point.
    auto alle = [&](std::u16string_view navn) {
        LC_PI_SOK sok;
        t.LC_InitSokPi(navn, 1, 99, &sok);
        std::vector<std::u16string> v;
        int32_t pnr = 0;
        while (const char16_t* s = t.LC_SokPiNeste(&pnr, &sok))
            v.push_back(UT_Fmt(u"%ld:%s", pnr, s));
        return v;
    };
    EXPECT_EQ(alle(u"...type"), (std::vector<std::u16string>{u"1:a b", u"1:c", u"3:d"}));
    EXPECT_EQ(alle(u"...KP"), std::vector<std::u16string>{u"4:4"});
    // Points 2 and 4 have no height and are passed over. The values get two decimals, as the unit
    // is 0.01.
    EXPECT_EQ(alle(u"høyde"), (std::vector<std::u16string>{u"1:0.10", u"3:0.30"}));
    EXPECT_TRUE(alle(u"...MANGLER").empty());
}

// ---------------------------------------------------------------------------
// Units and quality of a group.

TEST_F(Punkt, EnheterForGruppen)
{
    gruppe({".KURVE 1:", "..ENHET 0.001", "..ENHET-H 0.1", "..NØ", "1 1"});
    // hvor goes in as the level to ask at and comes out as the level that answered, 2 for the
    // group and 1 for the file, so it is set again before each call.
    int16_t hvor = 2;
    double e = 0, eh = 0, ed = 0;
    t.LC_GetCurEnhet(f, &hvor, &e, &eh, &ed);
    EXPECT_EQ(hvor, 2);
    EXPECT_DOUBLE_EQ(e, 0.001);
    EXPECT_DOUBLE_EQ(eh, 0.1);
    EXPECT_DOUBLE_EQ(ed, 0.01);
    hvor = 1;
    t.LC_GetCurEnhet(f, &hvor, &e, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(e, 0.01);
    // The file's own units take the lines away; others are written.
    t.LC_UpdateGiEnhet(f, 0.01, 0.01, 0.01);
    EXPECT_EQ(t.LC_AntGi(), 1);
    // The height unit differs from the file's and gets a line; the depth unit 0 gets none. The
    // count is 2 because the .KURVE line is counted too.
    t.LC_UpdateGiEnhet(f, 0.01, 0.005, 0);
    EXPECT_EQ(t.LC_AntGi(), 2);
    EXPECT_EQ(t.LC_GetGi(2), u"..ENHET-H 0.005");
    hvor = 2;
    t.LC_GetCurEnhet(f, &hvor, &e, &eh, &ed);
    // hvor follows the ..ENHET line alone: it says 1 here, although the height unit 0.005 comes
    // from the group.
    EXPECT_EQ(hvor, 1);
    EXPECT_DOUBLE_EQ(eh, 0.005);
}

// The group's own unit lines in any case and order, one of them alone, and
// lines that only begin like them.
TEST_F(Punkt, EnheterForGruppenTabell)
{
    struct Tilfelle {
        std::vector<std::string> linjer;
        int16_t hvor;
        double e, eh, ed;
    } tilfeller[] = {
        {{".KURVE 1:", "..OBJTYPE Veg", "..NØ", "1 1"}, 1, 0.01, 0.01, 0.01},
        {{".KURVE 1:", "..enhet-d 0.5", "..Enhet 0.1", "..NØ", "1 1"}, 2, 0.1, 0.01, 0.5},
        {{".KURVE 1:", "..ENHET-D 0.2", "..NØ", "1 1"}, 1, 0.01, 0.01, 0.2},
        {{".KURVE 1:", "..ENHETX 5", "..ENHET-HX 6", "..NØ", "1 1"}, 1, 0.01, 0.01, 0.01},
        {{".KURVE 1:", "..ENHET", "..NØ", "1 1"}, 2, 0.01, 0.01, 0.01},
    };
    int n = 0;
    for (const Tilfelle& c : tilfeller) {
        // Each case gets a file of its own, since the earlier ones are still included in t.
        const auto sti = tmp / ("E" + std::to_string(++n) + ".sos");
        skrivFil(sti, zozo(c.linjer, "0.01"));
        f = inkluder(t, sti);
        les(t, f, 1);
        int16_t hvor = 2;
        double e = 0, eh = 0, ed = 0;
        t.LC_GetCurEnhet(f, &hvor, &e, &eh, &ed);
        EXPECT_EQ(hvor, c.hvor) << c.linjer[1];
        EXPECT_DOUBLE_EQ(e, c.e) << c.linjer[1];
        EXPECT_DOUBLE_EQ(eh, c.eh) << c.linjer[1];
        EXPECT_DOUBLE_EQ(ed, c.ed) << c.linjer[1];
    }
}

TEST_F(Punkt, KvalitetForGruppeOgPunkt)
{
    gruppe({".KURVE 1:", "..OBJTYPE Veg", "..NØ", "1 1 ...KVALITET 44 5", "..NØ", "2 2"}, {"..KVALITET 96 200 1"});
    char16_t m[15], s[35], hm[15];
    int32_t n = 0, hn = 0;
    int16_t hvor = 3;
    EXPECT_EQ(t.LC_GetCurKvalitet(f, &hvor, 1, m, &n, s, hm, &hn), 1);
    EXPECT_EQ(hvor, 3);
    EXPECT_EQ(std::u16string(m), u"44");
    EXPECT_EQ(n, 5);
    hvor = 3;
    t.LC_GetCurKvalitet(f, &hvor, 2, m, &n, s, hm, &hn);
    // Point 2 has no quality and neither has the group, so the answer comes from the file's
    // header, level 1.
    EXPECT_EQ(hvor, 1);
    EXPECT_EQ(std::u16string(m), u"96");
    EXPECT_EQ(n, 200);
    EXPECT_EQ(std::u16string(s), u"1");
    EXPECT_EQ(std::u16string(t.LC_FinnGP(u"KVALITET")), u"96 200 1");
    // LC_GetKvalitet does not fall back on the header as LC_FinnGP does: it returns false and sets
    // the accuracy to 999999, the value for none given. A star in the line gives the same number
    // below.
    EXPECT_FALSE(t.LC_GetKvalitet(m, &n, s, hm, &hn));
    EXPECT_EQ(n, 999999);
    // The group's own quality replaces the point's.
    t.LC_PutGP(u"..KVALITET", u"12 *", nullptr);
    hvor = 3;
    t.LC_GetCurKvalitet(f, &hvor, 1, m, &n, s, hm, &hn);
    EXPECT_EQ(hvor, 2);
    EXPECT_EQ(std::u16string(m), u"12");
    EXPECT_EQ(n, 999999);
    EXPECT_EQ(std::u16string(t.LC_FinnGP(u"KVALITET")), u"12");
}

} // namespace
