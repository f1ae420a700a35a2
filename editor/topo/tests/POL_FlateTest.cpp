// Area building: surfaces built on generated line sets (cells with islands,
// lone lines and spurs with KP 999, closed curves) compared with GEOS
// polygonize in area and checked valid; the tracing's edge cases on small
// fixtures; the surface groups written from the rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenesterOpptak.h"
#include "FlateTestHjelp.h"
#include "KP_Nettverk.h"
#include "POL_Flate.h"
#include "POL_Flategrupper.h"
#include "TopoTestHjelp.h"

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

using namespace topotest;

namespace {

// Coordinates are in metres with east first, while the file text has north first. A kp of 0 means
// that no KP is written for the point.
struct PolPkt {
    double ost;
    double nord;
    int kp = 0;
};

// A group in a file of unit 0.01: metres written as whole units, north
// first.
std::string polGruppe(const char* type, int snr, const std::vector<PolPkt>& pkt)
{
    // The header already holds the first ..NØ, which is why nyNo starts as false: the first point
    // must not open a second one.
    std::string s = std::string(".") + type + " " + std::to_string(snr) + ":\r\n..OBJTYPE T\r\n..NØ\r\n";
    bool nyNo = false;
    char buf[96];
    for (const auto& p : pkt) {
        if (nyNo)
            s += "..NØ\r\n";
        // Rounding is needed because metres times 100 is not always exact in a double: 0.29 * 100
        // gives 28.999999999999996, which a plain cast would cut to 28. The point {10, 0.5}
        // becomes "50 1000".
        std::snprintf(buf, sizeof buf, "%lld %lld", std::llround(p.nord * 100), std::llround(p.ost * 100));
        s += buf;
        // A point with a KP ends its run of coordinates, so the next point must open a new ..NØ.
        // For {3, 7, 999}, {4, 8, 999} the text is "700 300 ...KP 999", then "..NØ", then "800 400
        // ...KP 999".
        nyNo = p.kp != 0;
        if (nyNo)
            s += " ...KP " + std::to_string(p.kp);
        s += "\r\n";
    }
    // Cuts the last line break, so the text ends like the groups written by hand in the tests.
    s.resize(s.size() - 2);
    return s;
}

// The order of the members matters, since they are destroyed in reverse: nett, which is built on
// b.t, goes before b, and inst goes before the recorder it was given.
class PolFlate : public ::testing::Test {
protected:
    TestBase b;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};

    // The written groups go to the file before its folder is removed.
    void TearDown() override { FlateTestLukkAlle(b.t); }
    LC_FILADM* aapne(const std::vector<std::string>& grupper) { return b.Aapne("flate.sos", grupper); }

    // Builds the surface round the point (e, n), east first. Marks set on the groups by one call
    // are still there for the next one, so a second surface on the same side of a group gives
    // POL_KONFLIKT.
    int16_t bygg(LC_FILADM* f, double e, double n, CTirboGeometriFlate& flate, const POL_KONTEKST& k = {})
    {
        // The network is built at the first call and then kept, so every group must be in the file
        // before that call. Tests that open a base of their own need their own network too.
        if (!nett) {
            nett = std::make_unique<KP_NETTVERK>(b.t);
            nett->Bygg(0, true);
        }
        return POL_BeregnFlate(b.t, *nett, e, n, f, flate, k, true, false);
    }

    // The outer ring keeps its sign while islands are subtracted by size. A ring running the wrong
    // way gives a negative start value, so comparing with the expected area also checks the
    // direction of the outer ring.
    double areal(CTirboGeometriFlate& f)
    {
        std::vector<double> e, n;
        POL_RingPunkter(b.t, *f.Ytre(), e, n);
        double a = ringAreal(e, n);
        for (const auto& oy : f.Oyer()) {
            POL_RingPunkter(b.t, *oy, e, n);
            a -= std::fabs(ringAreal(e, n));
        }
        return a;
    }
    // Shoelace sum with east as x and north as y, positive when counter-clockwise. The ring must
    // repeat its first point last, or the closing side is left out. The square (0,0), (10,0),
    // (10,10), (0,10), (0,0) gives 0 + 100 + 100 + 0 = 200, halved to 100.
    static double ringAreal(const std::vector<double>& e, const std::vector<double>& n)
    {
        double s = 0.0;
        for (size_t i = 0; i + 1 < e.size(); ++i)
            s += e[i] * n[i + 1] - e[i + 1] * n[i];
        return s / 2.0;
    }

    std::unique_ptr<KP_NETTVERK> nett;
};

TEST_F(PolFlate, KvadratAvFireLinjerMedOyOgSpirer)
{
    // A square of four lines, a closed curve island, a spur from the south
    // west corner ending in KP 999 and a lone line with KP 999 at both ends.
    LC_FILADM* f = aapne({
        polGruppe("LINJE", 1, {{0, 0}, {10, 0}}),
        polGruppe("LINJE", 2, {{10, 0}, {10, 10}}),
        polGruppe("LINJE", 3, {{10, 10}, {0, 10}}),
        polGruppe("LINJE", 4, {{0, 10}, {0, 0}}),
        polGruppe("KURVE", 5, {{6, 6}, {8, 6}, {8, 8}, {6, 8}, {6, 6}}),
        polGruppe("LINJE", 6, {{0, 0}, {2, 2, 999}}),
        polGruppe("LINJE", 7, {{3, 7, 999}, {4, 8, 999}}),
    });
    ASSERT_NE(f, nullptr);
    CTirboGeometriFlate flate(&b.t);
    ASSERT_EQ(bygg(f, 5, 3, flate), POL_OK) << opptak.LoggTekst();
    EXPECT_EQ(flate.Ytre()->AntallElementer(), 4);
    ASSERT_EQ(flate.Oyer().size(), 1u);
    // ErMotUrs is false for the ring whose signed area comes out positive below, and true for the
    // island that runs the other way.
    EXPECT_TRUE(flate.Ytre()->ErMotUrs() == false);  // outer ring counter-clockwise
    EXPECT_TRUE(flate.Oyer()[0]->ErMotUrs());        // island clockwise
    EXPECT_NEAR(areal(flate), 100.0 - 4.0, 1e-6);
    // The square's groups are used on their left side; the island on its right.
    for (const LC_BGR& g : b.Grupper()) {
        // LC_GetSn takes no group and answers for the one last read, so the read has to come
        // first. LC_GetBt is given the group itself.
        b.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
        const int32_t snr = b.t.LC_GetSn();
        if (snr <= 4) {
            EXPECT_TRUE(b.t.LC_GetBt(&g, POL_BIT_VENSTRE)) << snr;
        } else if (snr == 5) {
            EXPECT_TRUE(b.t.LC_GetBt(&g, POL_BIT_HOYRE));
        } else {
            // The spur and the lone line bound nothing, so neither side may be marked.
            EXPECT_FALSE(b.t.LC_GetBt(&g, POL_BIT_VENSTRE) || b.t.LC_GetBt(&g, POL_BIT_HOYRE)) << snr;
        }
        // The ring mark may not be left on any group once the surface is built.
        EXPECT_FALSE(b.t.LC_GetBt(&g, POL_BIT_RING));
    }
}

TEST_F(PolFlate, ToGangerUtenNullstillingGirKonfliktOgBit15)
{
    LC_FILADM* f = aapne({polGruppe("KURVE", 1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})});
    ASSERT_NE(f, nullptr);
    CTirboGeometriFlate a(&b.t), c(&b.t);
    ASSERT_EQ(bygg(f, 5, 5, a), POL_OK);
    // The first surface left the curve marked on its left side. The same point leads to the same
    // curve in the same direction, and nothing has cleared the mark in between.
    EXPECT_EQ(bygg(f, 5, 5, c), POL_KONFLIKT);
    const LC_BGR g = b.Grupper().at(0);
    EXPECT_TRUE(b.t.LC_GetBt(&g, POL_BIT_KONFLIKT));
    EXPECT_NE(opptak.LoggTekst().find("er brukt i samme retning fra før"), std::string::npos);
}

TEST_F(PolFlate, OyVestForPunktetGirNyStartVestForKryssingen)
{
    LC_FILADM* f = aapne({
        polGruppe("KURVE", 1, {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}),
        polGruppe("KURVE", 2, {{4, 3}, {8, 3}, {8, 7}, {4, 7}, {4, 3}}),
    });
    ASSERT_NE(f, nullptr);
    CTirboGeometriFlate flate(&b.t);
    // West from (15, 5) the island's east side at 8 is met before the outer curve at 0. The
    // island's ring does not hold the point, so it cannot be the outer ring and the search must go
    // on further west until it reaches curve 1.
    ASSERT_EQ(bygg(f, 15, 5, flate), POL_OK);
    ASSERT_EQ(flate.Ytre()->AntallElementer(), 1);
    EXPECT_EQ(flate.Ytre()->Element(0)->Snr, 1);
    ASSERT_EQ(flate.Oyer().size(), 1u);
    EXPECT_NEAR(areal(flate), 200.0 - 16.0, 1e-6);
}

TEST_F(PolFlate, KantTilfellerAvNosting)
{
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> grupper;
        double e, n;
        int16_t kode;
        const char* logg;  // a line the log must hold, or null
    };
    const std::vector<Tilfelle> tabell = {
        {"løs ende uten 999 på ringen",
         {polGruppe("LINJE", 1, {{0, 0}, {10, 0}, {10, 10}}), polGruppe("LINJE", 2, {{10, 10}, {0, 10}, {0, 1}})},
         5, 5, POL_IKKE_LUKKET, "Finner ikke flere i N:"},
        {"lukket kurve med KP-feil",
         {polGruppe("KURVE", 1, {{0, 0, 995}, {10, 0}, {10, 10}, {0, 10}, {0, 0, 995}})},
         5, 5, POL_IKKE_LUKKET, "(KP-feil)"},
        {"ingen gruppe til venstre", {polGruppe("KURVE", 1, {{20, 0}, {30, 0}, {30, 10}, {20, 0}})}, 5, 5,
         POL_INGEN_GRUPPE, nullptr},
        {"lukket kurve alene", {polGruppe("KURVE", 1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})}, 5, 5,
         POL_OK, nullptr},
        {"spire med 999 inn fra ringen",
         {polGruppe("KURVE", 1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
          polGruppe("LINJE", 2, {{10, 0}, {7, 4, 999}})},
         5, 5, POL_OK, nullptr},
    };
    for (const auto& c : tabell) {
        TestBase tb;
        // The recorder is shared by the rows, so it is emptied first; otherwise a log line from an
        // earlier row could satisfy this one.
        opptak.Tom();
        LC_FILADM* f = tb.Aapne("k.sos", c.grupper);
        ASSERT_NE(f, nullptr) << c.navn;
        KP_NETTVERK n(tb.t);
        n.Bygg(0, true);
        CTirboGeometriFlate flate(&tb.t);
        // Called directly and not through bygg, which would use the fixture's base and its kept
        // network instead of this row's.
        EXPECT_EQ(POL_BeregnFlate(tb.t, n, c.e, c.n, f, flate, {}, true, false), c.kode) << c.navn;
        if (c.logg) {
            EXPECT_NE(opptak.LoggTekst().find(c.logg), std::string::npos) << c.navn << ": " << opptak.LoggTekst();
        }
        if (c.kode == POL_OK) {
            // A loose spur inside is no island; the curve is the ring.
            EXPECT_EQ(flate.Ytre()->AntallElementer(), 1) << c.navn;
            EXPECT_TRUE(flate.Oyer().empty()) << c.navn;
        }
    }
}

TEST_F(PolFlate, PunktMedToPunkterGirMultiflateOgFtema)
{
    LC_FILADM* f = aapne({
        polGruppe("LINJE", 1, {{0, 0}, {10, 0}}),
        polGruppe("LINJE", 2, {{10, 0}, {20, 0}}),
        polGruppe("LINJE", 3, {{20, 0}, {20, 10}}),
        polGruppe("LINJE", 4, {{20, 10}, {10, 10}}),
        polGruppe("LINJE", 5, {{10, 10}, {0, 10}}),
        polGruppe("LINJE", 6, {{0, 10}, {0, 0}}),
        polGruppe("LINJE", 7, {{10, 0}, {10, 10}}),
        ".PUNKT 8:\r\n..OBJTYPE Areal\r\n..PTEMA 1\r\n..NØ\r\n500 500\r\n500 1500",
    });
    ASSERT_NE(f, nullptr);
    POL_GRUPPE_KONTEKST k;
    k.standardRadius = 20.0;
    POL_Farger farger(7);
    EXPECT_EQ(POL_FlateRundtPunkt(b.t, 5.0, 5.0, k, farger), POL_OK) << opptak.LoggTekst();
    const LC_BGR g = b.Grupper().back();
    b.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
    // Lines of the group count from 1: the header, the OBJTYPE and then the theme. The group keeps
    // its number 8 and its place last in the file, while .PUNKT becomes .MULTIFLATE and ..PTEMA
    // becomes ..FTEMA.
    EXPECT_EQ(b.t.LC_GetGi(1), u".MULTIFLATE 8:");
    EXPECT_EQ(b.t.LC_GetGi(3), u"..FTEMA 1");
    CTirboGeometriMultiFlate m(&b.t);
    // Les takes no group, so it depends on g having been read just above.
    ASSERT_TRUE(m.Les());
    ASSERT_EQ(m.AntallElementer(), 2);
    EXPECT_NEAR(m.Areal(), 200.0, 1e-6);
}

TEST_F(PolFlate, HjelpeflatenForsvinnerPaaHverVei)
{
    LC_FILADM* f = aapne({polGruppe("KURVE", 1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})});
    ASSERT_NE(f, nullptr);
    const size_t foer = b.Grupper().size();
    {
        // The object lives only inside this block, and its destructor must take away both groups
        // it added. The count is therefore compared once inside the block and once after it.
        POL_GRUPPE_KONTEKST k;
        k.standardRadius = 1.0;
        POL_Hjelpeflate h(b.t, k);
        EXPECT_TRUE(h.Bygd());
        EXPECT_EQ(b.Grupper().size(), foer + 2);
        // The data's outer boundary is now used on its outer side too.
        const LC_BGR g = b.Grupper().at(0);
        // The curve is drawn counter-clockwise, so its right side is the one facing away from the
        // square.
        EXPECT_TRUE(b.t.LC_GetBt(&g, POL_BIT_HOYRE)) << opptak.LoggTekst();
        // Leaving the scope (as an exception or abort would) removes it.
    }
    EXPECT_EQ(b.Grupper().size(), foer);
}

// A ring that does not close: the rings built are highlighted and the group
// stays a point; a confirmed one is highlighted while asked and restored
// after, and a declined one leaves the group as it was.
TEST_F(PolFlate, RingerVisesVedFeilOgMensDetSporres)
{
    struct Kall {
        int32_t snr;
        bool markert;
    };
    for (const bool lukket : {false, true}) {
        TestBase tb;
        std::vector<std::string> grupper{polGruppe("LINJE", 1, {{0, 0}, {10, 0}, {10, 10}}),
                                         polGruppe("LINJE", 2, {{10, 10}, {0, 10}, {0, lukket ? 0.0 : 1.0}}),
                                         ".PUNKT 3:\r\n..OBJTYPE Areal\r\n..NØ\r\n500 500"};
        ASSERT_NE(tb.Aapne("r.sos", grupper), nullptr);
        std::vector<Kall> kall;
        int spurt = 0;
        POL_GRUPPE_KONTEKST k;
        k.standardRadius = 1.0;
        // The line width reaches the drawing callback as a whole number a hundred times larger:
        // 0.35 becomes 35.
        k.pol.oppsett.Linjebredde = 0.35;
        k.tegnElement = [&](const LC_BGR& g, bool markert, int32_t bredde) {
            EXPECT_EQ(bredde, 35);
            // Reading here changes which group is current while POL_SentIgs is still at work, so
            // that function cannot count on its own group staying current across the callback.
            tb.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
            kall.push_back({tb.t.LC_GetSn(), markert});
        };
        k.bekreft = [&](const std::u16string& navn) {
            EXPECT_EQ(navn, u".PUNKT 3:");
            ++spurt;
            // While asked, both groups of the ring are shown.
            EXPECT_EQ(kall.size(), 2u);
            // Declining is not an error: the result is still POL_OK, and the group must still be
            // .PUNKT 3: afterwards.
            return false;
        };
        KP_NETTVERK nett(tb.t);
        nett.Bygg(0, true);
        POL_Farger farger(3);
        const int16_t res = POL_SentIgs(tb.t, nett, 5.0, 5.0, k, true, 0.0, false, farger);
        const LC_BGR punkt = tb.Grupper().back();
        tb.t.LC_RxGr(&punkt, LC_LES_RB, nullptr, nullptr, nullptr);
        EXPECT_EQ(tb.t.LC_GetGi(1), u".PUNKT 3:");
        // With an open ring the question is never asked and the highlighting is left on, so each
        // recorded call has markert true.
        if (!lukket) {
            EXPECT_EQ(res, POL_IKKE_LUKKET);
            EXPECT_EQ(spurt, 0);
            ASSERT_FALSE(kall.empty());
            for (const Kall& c : kall)
                EXPECT_TRUE(c.markert) << c.snr;
        } else {
            EXPECT_EQ(res, POL_OK);
            EXPECT_EQ(spurt, 1);
            ASSERT_EQ(kall.size(), 4u);
            EXPECT_TRUE(kall[0].markert && kall[1].markert);
            EXPECT_FALSE(kall[2].markert || kall[3].markert);
            // The order of the two groups is left free. Among the numbers in this file, a sum of 3
            // means 1 and 2, once each.
            EXPECT_EQ(kall[0].snr + kall[1].snr, 3);
            EXPECT_EQ(kall[2].snr + kall[3].snr, 3);
        }
        // TearDown closes only the fixture's base b, so this one is closed here.
        FlateTestLukkAlle(tb.t);
    }
}

// The surfaces that refer to a group, at most two, with their use.
TEST_F(PolFlate, FlaterForGruppeMedBruk)
{
    LC_FILADM* f = aapne({
        polGruppe("LINJE", 1, {{0, 0}, {10, 0}}),
        polGruppe("LINJE", 2, {{10, 0}, {20, 0}}),
        polGruppe("LINJE", 3, {{20, 0}, {20, 10}}),
        polGruppe("LINJE", 4, {{20, 10}, {10, 10}}),
        polGruppe("LINJE", 5, {{10, 10}, {0, 10}}),
        polGruppe("LINJE", 6, {{0, 10}, {0, 0}}),
        polGruppe("LINJE", 7, {{10, 0}, {10, 10}}),
        polGruppe("KURVE", 8, {{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}}),
        polGruppe("KURVE", 9, {{-10, -10}, {50, -10}, {50, 20}, {-10, 20}, {-10, -10}}),
        ".FLATE 10:\r\n..OBJTYPE A\r\n..REF :1 :7 :5 :6 (:-8)\r\n..NØ\r\n100 100",
        ".FLATE 11:\r\n..OBJTYPE A\r\n..REF :2 :3 :4 :-7\r\n..NØ\r\n500 1500",
        ".FLATE 12:\r\n..OBJTYPE A\r\n..REF :9 (:-1 :-2 :-3 :-4 :-5 :-6)\r\n..NØ\r\n-500 -500",
        ".FLATE 13:\r\n..OBJTYPE A\r\n..REF :9\r\n..NØ\r\n-600 -600",
        ".FLATE 14:\r\n..OBJTYPE A\r\n..REF :1 :7 :5 :6\r\n..NØ\r\n400 400",
    });
    ASSERT_NE(f, nullptr);
    const std::vector<LC_BGR> g = b.Grupper();
    auto snr = [&](const LC_BGR& x) {
        b.t.LC_RxGr(&x, LC_LES_RB, nullptr, nullptr, nullptr);
        return b.t.LC_GetSn();
    };
    struct Tilfelle {
        int gruppe;
        std::vector<std::pair<int, int>> forventet;  // (surface, use) in any order
    };
    // The rows show the use codes: 1 is a group that forms the outer ring alone (9), 2 one of
    // several in the outer ring (2 in surface 11), 3 a group that is an island alone (8), and 4
    // one of several round an island (2 in surface 12).
    const Tilfelle tabell[] = {
        {2, {{11, 2}, {12, 4}}},
        {8, {{10, 3}}},
        {9, {{12, 1}, {13, 1}}},
        {3, {{11, 2}, {12, 4}}},
    };
    for (const Tilfelle& t : tabell) {
        POL_FLATEBRUK funnet[2];
        // Groups are listed in the file by number from 1, so group 2 is g[1]. The array has two
        // places, which matches the most the function reports.
        const int16_t n = POL_FinnFlaterForGruppe(b.t, g[static_cast<size_t>(t.gruppe - 1)], funnet);
        std::vector<std::pair<int, int>> fikk;
        for (int16_t i = 0; i < n; ++i)
            fikk.emplace_back(snr(funnet[i].flate), funnet[i].bruk);
        // Sorting makes the order of finding irrelevant; the expected pairs must then be written
        // in rising order.
        std::sort(fikk.begin(), fikk.end());
        EXPECT_EQ(fikk, t.forventet) << t.gruppe;
    }
    // Group 1 bounds three surfaces: only the first two found are told.
    POL_FLATEBRUK funnet[2];
    // The three are surfaces 10, 12 and 14.
    EXPECT_EQ(POL_FinnFlaterForGruppe(b.t, g[0], funnet), 2);
}

// Groups with the same geometry: the same points either way, a point of one
// lying on the other, and with one end only a part along the other.
TEST(PolSammenfallende, LikGeometriITabell)
{
    struct Tilfelle {
        const char* navn;
        std::vector<PolPkt> a, b;
        bool enEnde;
        bool lik;
    };
    const std::vector<PolPkt> l{{0, 0}, {10, 0}, {20, 5}};
    // With enEnde the match is one-sided. The first two points of l match the whole of l, but an
    // extra vertex on the other group, such as (5, 0) in the last row, then rules it out. Without
    // enEnde that same kind of vertex is accepted.
    const Tilfelle tabell[] = {
        {"samme punkter", l, l, false, true},
        {"motsatt retning", l, {{20, 5}, {10, 0}, {0, 0}}, false, true},
        {"ekstra punkt på den andre", l, {{0, 0}, {5, 0}, {10, 0}, {20, 5}}, false, true},
        {"ekstra punkt her", {{0, 0}, {5, 0}, {10, 0}, {20, 5}}, l, false, true},
        {"et punkt flyttet", l, {{0, 0}, {10, 0.5}, {20, 5}}, false, false},
        {"bare en ende felles", {{0, 0}, {10, 0}}, l, false, false},
        {"del av den andre, en ende", {{0, 0}, {10, 0}}, l, true, true},
        {"del av den andre fra enden", {{20, 5}, {10, 0}}, l, true, true},
        {"den andre har ekstra punkt, en ende", {{0, 0}, {10, 0}}, {{0, 0}, {5, 0}, {10, 0}}, true, false},
    };
    for (const Tilfelle& t : tabell) {
        // A new base for each row leaves group 2 as the only other group that can be found.
        TestBase tb;
        ASSERT_NE(tb.Aapne("s.sos", {polGruppe("LINJE", 1, t.a), polGruppe("LINJE", 2, t.b)}), nullptr)
            << t.navn;
        const LC_BGR a = tb.Grupper().at(0);
        LC_BGR funnet;
        EXPECT_EQ(POL_FinnSammenfallende(tb.t, a, &funnet, 0.0, t.enEnde, {}), t.lik) << t.navn;
        if (t.lik) {
            tb.t.LC_RxGr(&funnet, LC_LES_RB, nullptr, nullptr, nullptr);
            EXPECT_EQ(tb.t.LC_GetSn(), 2) << t.navn;
        }
    }
}

TEST(PolUtenforVindu, HverSide)
{
    const double vindu[4] = {0, 0, 100, 50};
    // A box equal to the window counts as inside, so the limits belong to the window. Each of the
    // four outside cases passes just one side by 1, which ties a failure to a single comparison.
    EXPECT_FALSE(POL_UtenforVindu(vindu, 0, 0, 100, 50));
    EXPECT_FALSE(POL_UtenforVindu(vindu, 10, 10, 20, 20));
    EXPECT_TRUE(POL_UtenforVindu(vindu, -1, 10, 20, 20));
    EXPECT_TRUE(POL_UtenforVindu(vindu, 10, -1, 20, 20));
    EXPECT_TRUE(POL_UtenforVindu(vindu, 10, 10, 101, 20));
    EXPECT_TRUE(POL_UtenforVindu(vindu, 10, 10, 20, 51));
}

TEST(PolFarger, SammeStartverdiGirSammeFarger)
{
    POL_Farger a(42), c(42);
    for (int i = 0; i < 20; ++i) {
        const uint32_t x = a.Neste();
        // The two are drawn in turn, so the sequences would drift apart if the generators shared
        // state.
        EXPECT_EQ(x, c.Neste());
        for (int kanal = 0; kanal < 3; ++kanal) {
            // Takes out one byte per channel: 0x0020FF80 gives 128, 255 and 32. The lower limit of
            // 32 holds for each channel by itself.
            const uint32_t v = (x >> (8 * kanal)) & 0xFF;
            EXPECT_GE(v, 32u);
            EXPECT_LE(v, 255u);
        }
    }
}

#ifdef ZS_HAR_GEOS

// A jittered grid of cells whose sides are lines between the nodes, with a
// closed-curve island in some cells, a two-line island in others, spurs with
// KP 999 and lone lines with KP 999; every cell's surface against GEOS.
TEST_F(PolFlate, GenererteFlaterLikGeosPolygonize)
{
    // Gives 8 by 8 nodes and 49 cells.
    constexpr int N = 7;
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> jit(-1.5, 1.5);
    double ne[N + 1][N + 1], nn[N + 1][N + 1];
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= N; ++j) {
            // Nodes on the edge are not moved, so the whole grid stays a square of 70 by 70.
            const bool kant = i == 0 || j == 0 || i == N || j == N;
            // The jitter is rounded to hundredths because the file holds whole units of 0.01. GEOS
            // then gets the same coordinates as the file, without which the areas could not agree
            // to 1e-6.
            ne[i][j] = i * 10.0 + (kant ? 0.0 : std::round(jit(rng) * 100) / 100);
            nn[i][j] = j * 10.0 + (kant ? 0.0 : std::round(jit(rng) * 100) / 100);
        }
    std::vector<std::string> grupper;
    std::vector<std::vector<PolPkt>> linjer;  // what GEOS sees (without KP 999 lines)
    int snr = 1;
    auto leggTil = [&](const char* type, std::vector<PolPkt> p, bool geos) {
        // The text must be made before the points are moved into linjer below, which empties p.
        grupper.push_back(polGruppe(type, snr++, p));
        if (geos)
            linjer.push_back(std::move(p));
    };
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= N; ++j) {
            if (i < N)
                leggTil("LINJE", {{ne[i][j], nn[i][j]}, {ne[i + 1][j], nn[i + 1][j]}}, true);
            if (j < N)
                leggTil("LINJE", {{ne[i][j], nn[i][j]}, {ne[i][j + 1], nn[i][j + 1]}}, true);
        }
    std::vector<std::pair<double, double>> sentre;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            const double ce = i * 10.0 + 5.0, cn = j * 10.0 + 5.0;
            // The point is 2.5 south of the cell's centre, while the islands start at the centre
            // or north of it. A side moves at most 1.5 towards the centre from 5 away, so the
            // point stays inside the cell and outside the island.
            sentre.emplace_back(ce - 1.0, cn - 2.5);
            // The index runs from 0 to 48, so the first case gets 13 cells and the others 12 each.
            switch ((i * N + j) % 4) {
            case 0:
                leggTil("KURVE", {{ce + 0.5, cn}, {ce + 2, cn}, {ce + 2, cn + 2}, {ce + 0.5, cn + 2}, {ce + 0.5, cn}}, true);
                break;
            case 1:
                // The two lines meet at (ce + 2, cn + 2.5) and (ce, cn + 1), so this island's ring
                // has to be joined from two groups.
                leggTil("LINJE", {{ce, cn + 1}, {ce + 2, cn + 1}, {ce + 2, cn + 2.5}}, true);
                leggTil("LINJE", {{ce + 2, cn + 2.5}, {ce, cn + 2.5}, {ce, cn + 1}}, true);
                break;
            case 2:
                leggTil("LINJE", {{ne[i][j], nn[i][j]}, {ne[i][j] + 1.0, nn[i][j] + 2.0, 999}}, false);
                break;
            default:
                leggTil("LINJE", {{ce + 1, cn + 1, 999}, {ce + 2, cn + 3, 999}}, false);
                break;
            }
        }
    LC_FILADM* f = aapne(grupper);
    ASSERT_NE(f, nullptr);

    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> gl;
    for (const auto& l : linjer) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, static_cast<unsigned>(l.size()), 2);
        for (size_t i = 0; i < l.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, static_cast<unsigned>(i), l[i].ost, l[i].nord);
        // The line string takes over the coordinate sequence, so cs is not freed here. The same
        // holds for rings and points.
        gl.push_back(GEOSGeom_createLineString_r(h, cs));
    }
    // The input lines still belong to the caller afterwards and are freed at the end, apart from
    // the result.
    GEOSGeometry* poly = GEOSPolygonize_r(h, gl.data(), static_cast<unsigned>(gl.size()));
    auto lagRing = [&](const std::vector<double>& e, const std::vector<double>& n) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, static_cast<unsigned>(e.size()), 2);
        for (size_t i = 0; i < e.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, static_cast<unsigned>(i), e[i], n[i]);
        // GEOS accepts only a closed ring here, so the points must end with the first one
        // repeated.
        return GEOSGeom_createLinearRing_r(h, cs);
    };
    for (const auto& [e, n] : sentre) {
        CTirboGeometriFlate flate(&b.t);
        ASSERT_EQ(bygg(f, e, n, flate), POL_OK) << e << " " << n << "\n" << opptak.LoggTekst();
        // Our surface as a GEOS polygon: valid, and as large as GEOS's face
        // that holds the point.
        std::vector<double> re, rn;
        POL_RingPunkter(b.t, *flate.Ytre(), re, rn);
        GEOSGeometry* ytre = lagRing(re, rn);
        std::vector<GEOSGeometry*> hull;
        for (const auto& oy : flate.Oyer()) {
            POL_RingPunkter(b.t, *oy, re, rn);
            hull.push_back(lagRing(re, rn));
        }
        GEOSGeometry* var = GEOSGeom_createPolygon_r(h, ytre, hull.data(), static_cast<unsigned>(hull.size()));
        EXPECT_EQ(GEOSisValid_r(h, var), 1) << e << " " << n;
        GEOSCoordSequence* pcs = GEOSCoordSeq_create_r(h, 1, 2);
        GEOSCoordSeq_setXY_r(h, pcs, 0, e, n);
        GEOSGeometry* pkt = GEOSGeom_createPoint_r(h, pcs);
        // No area is negative, so the comparison fails if no face holds the point.
        double geosAreal = -1.0;
        for (int i = 0; i < GEOSGetNumGeometries_r(h, poly); ++i) {
            const GEOSGeometry* p = GEOSGetGeometryN_r(h, poly, i);
            // An island is a face of its own as well as a hole in the cell's face, and the point
            // lies outside it, so only the face with the hole matches. The test against 1 also
            // leaves out the value GEOS returns on an exception.
            if (GEOSContains_r(h, p, pkt) == 1)
                GEOSArea_r(h, p, &geosAreal);
        }
        double varAreal = 0.0;
        GEOSArea_r(h, var, &varAreal);
        EXPECT_NEAR(varAreal, geosAreal, 1e-6) << e << " " << n;
        // The same area from the signed sum, which also fails if the outer ring runs clockwise.
        EXPECT_NEAR(areal(flate), geosAreal, 1e-6);
        GEOSGeom_destroy_r(h, pkt);
        // The polygon owns its shell and holes, so ytre and the rings in hull go with it.
        GEOSGeom_destroy_r(h, var);
        // Lets the next cell start without use marks from this one, since all cells share the
        // groups and the network.
        POL_NullstillBruk(b.t);
    }
    GEOSGeom_destroy_r(h, poly);
    for (GEOSGeometry* g : gl)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}

#endif

} // namespace
