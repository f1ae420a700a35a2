// Arcs of groups, lengths and area contributions against closed forms, and
// the reference lines as arrays of serial numbers.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CTirboGeometriFlate.h"
#include "GeometriTestHjelp.h"
#include "UT_Format.h"

namespace {

constexpr double PI = std::numbers::pi;

class Bue : public GeometriFixture {};

// The endpoints lie 25 apart while the diameter is 2 * 10 = 20, so no circle of that radius passes
// through both.
TEST_F(Bue, BueForLangtMellomEndepunktene)
{
    LC_FILADM* f = aapne({".BUE 1:", "..RADIUS 10", "..NØ", "0 0", "0 25"});
    // Emptied after the opening, so that the single line counted below comes from reading the
    // group and calculating its arc.
    opptak.Tom();
    lesSnr(f, 1);
    double ce, cn, r, s, sv;
    // Starts at a value the test does not expect, so the 2 checked below must have been written by
    // the call.
    int16_t feil = -1;
    EXPECT_FALSE(t.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil));
    EXPECT_EQ(feil, 2);
    EXPECT_EQ(antallLinjer("mer enn 2*radius"), 1);
    EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_BUE);
    // An arc that cannot be calculated has length 0; the chord of 25 is not used in its place.
    EXPECT_EQ(t.LC_BeregnLengde(), 0.0);
}

TEST_F(Bue, BueBaklengsGirMotsattSveip)
{
    // Half a circle of radius 10 from (0,0) to (20,0), clockwise (positive
    // radius): it bulges to the north.
    LC_FILADM* f = aapne({".BUE 1:", "..RADIUS 10", "..NØ", "0 0", "0 20"});
    lesSnr(f, 1);
    double a1, n1, a2, n2, r;
    int16_t stor = -1;
    // With 1 as the first argument the ends are swapped and the radius changes sign: the stored
    // radius 10 from east 0 to east 20 comes back as -10 from east 20 to east 0.
    ASSERT_TRUE(t.LC_GetBuePar(1, &a1, &n1, &a2, &n2, &r, &stor));
    EXPECT_EQ(a1, 20.0);
    EXPECT_EQ(a2, 0.0);
    EXPECT_EQ(r, -10.0);
    EXPECT_EQ(stor, 0);
    double ce, cn, s, sv, ceB, cnB, rB, sB, svB;
    int16_t feil;
    ASSERT_TRUE(t.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil));
    // Here the radius is positive both ways and the direction lies in the sign of the sweep: -PI
    // forwards (clockwise), PI backwards.
    ASSERT_TRUE(t.LC_BeregnBue(1, &ceB, &cnB, &rB, &sB, &svB, &feil));
    EXPECT_NEAR(ce, 10.0, 1e-9);
    EXPECT_NEAR(cn, 0.0, 1e-9);
    EXPECT_NEAR(r, 10.0, 1e-9);
    EXPECT_NEAR(rB, 10.0, 1e-9);
    EXPECT_NEAR(sv, -PI, 1e-9);
    EXPECT_NEAR(svB, PI, 1e-9);
    // The length is the radius times the size of the sweep, 10 * PI = 31.4, although the sweep
    // itself is negative.
    EXPECT_NEAR(t.LC_BeregnLengde(), 10.0 * PI, 1e-9);
}

// The contribution is twice the enclosed area, positive counter-clockwise: the square of side 10
// gives 200, the circle of radius 2 gives 2 * PI * 4 = 8 * PI.
TEST_F(Bue, LengderOgArealbidragMotLukkedeFormer)
{
    LC_FILADM* f = aapne({
        ".SIRKEL 1:", "..RADIUS 2", "..NØ", "5 5",
        // Counter-clockwise round a square of side 10.
        ".KURVE 2:", "..NØ", "0 0", "0 10", "10 10", "10 0", "0 0",
        // A quarter circle of radius 10 round the origin, counter-clockwise.
        ".BUEP 3:", "..NØ", "10 0", "8 6", "0 10",
        ".SIRKELP 4:", "..NØ", "0 10", "10 0", "0 -10",
    });
    struct Tilfelle {
        int32_t snr;
        double lengde;
        double bidrag;  // forwards; backwards is its negative (or the same for circles)
        bool sirkel;
    };
    // The segment between arc and chord has area r * r * (v - sin v) / 2. With r = 10 and v = PI /
    // 2 that is 28.54, so the doubled value is 57.08.
    const double kvart = 2.0 * (PI / 2.0 - 1.0) * 100.0 / 2.0;  // twice the segment area
    const Tilfelle tab[] = {
        {1, 4.0 * PI, 8.0 * PI, true},
        {2, 40.0, 200.0, false},
        // Chord term (10-0)*(0+10) = 100 (from (0,10) to (10,0) east first)
        // minus twice the segment area, since the arc turns clockwise.
        {3, 5.0 * PI, 0.0, false},
        {4, 20.0 * PI, 200.0 * PI, true},
    };
    for (const Tilfelle& c : tab) {
        SCOPED_TRACE(c.snr);
        lesSnr(f, c.snr);
        EXPECT_NEAR(t.LC_BeregnLengde(), c.lengde, 1e-6);
        const LC_BGR g = bgr(f, c.snr);
        const double fram = t.LC_BeregnArealBidrag(&g, 0);
        const double bak = t.LC_BeregnArealBidrag(&g, 1);
        // The quarter circle takes its expected value from here; the 0.0 in its table row is not
        // read. The chord gives -100 and the segment -57.08, together -157.08, which is twice the
        // quarter disc of 78.54 with the sign of a clockwise turn.
        if (c.snr == 3) {
            // From (0,10) to (10,0) clockwise round the origin.
            EXPECT_NEAR(fram, (0.0 - 10.0) * (10.0 + 0.0) - kvart, 1e-6);
            EXPECT_NEAR(bak, -fram, 1e-6);
        } else {
            EXPECT_NEAR(fram, c.bidrag, 1e-6);
            // A full circle gives the same contribution whichever way it is asked for, while an
            // open or closed line changes sign when it is run backwards.
            EXPECT_NEAR(bak, c.sirkel ? c.bidrag : -c.bidrag, 1e-6);
        }
    }
}

TEST_F(Bue, ArealbidragILangeLinjer)
{
    // A circle-like ring of 121 points: runs of 50 must meet without gaps.
    std::vector<std::string> g{".KURVE 1:", "..NØ"};
    std::vector<double> a, n;
    for (int i = 0; i <= 120; ++i) {
        // The remainder makes point 120 identical to point 0, so the ring closes exactly and the
        // sum is a true doubled area.
        const double v = 2.0 * PI * (i % 120) / 120.0;
        // Rounded because the file text holds whole numbers; the expected sum must be built from
        // the same values that the group is read from.
        a.push_back(std::round(1000.0 * std::cos(v)));
        n.push_back(std::round(1000.0 * std::sin(v)));
        g.push_back(std::to_string(static_cast<int>(n.back())) + " " + std::to_string(static_cast<int>(a.back())));
    }
    LC_FILADM* f = aapne(g);
    // The sum is taken segment by segment as (a1 - a2) * (n1 + n2). Losing just the one from 150
    // to 153 degrees, (-866 + 891) * (500 + 454) = 23850, would be far outside the tolerance.
    double fasit = 0.0;
    for (size_t i = 1; i < a.size(); ++i)
        fasit += (a[i - 1] - a[i]) * (n[i - 1] + n[i]);
    const LC_BGR b = bgr(f, 1);
    EXPECT_NEAR(t.LC_BeregnArealBidrag(&b, 0), fasit, 1e-6);
    EXPECT_NEAR(t.LC_BeregnArealBidrag(&b, 1), -fasit, 1e-6);
}

TEST_F(Bue, Lengde3D)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..NØH", "0 0 0", "0 3 4", "0 3 10", ".KURVE 2:", "..NØ", "0 0", "0 3",
                          ".KURVE 3:", "..NØH", "0 0 0", "0 3 -99999"});
    double l = -1;
    lesSnr(f, 1);
    EXPECT_TRUE(t.LC_BeregnLengde3D(&l));
    // The first step is 3 east and 4 up, length 5; the second is straight up from 4 to 10, length
    // 6.
    EXPECT_NEAR(l, 5.0 + 6.0, 1e-9);
    lesSnr(f, 2);
    EXPECT_FALSE(t.LC_BeregnLengde3D(&l));
    // A failed call sets the result to 0, so the 11 from group 1 does not linger in the variable.
    EXPECT_EQ(l, 0.0);
    lesSnr(f, 3);
    // One point with height -99999 is enough to fail the whole line, even though its other point
    // has a height.
    EXPECT_FALSE(t.LC_BeregnLengde3D(&l));
}

TEST_F(Bue, DaarligeBuerMeldes)
{
    struct Tilfelle {
        std::vector<std::string> gruppe;
        const char* tekst;
    };
    const Tilfelle tab[] = {
        {{".BUE 1:", "..NØ", "0 0", "0 10"}, "mangler ..RADIUS"},
        {{".BUE 1:", "..RADIUS 5", "..NØ", "0 0"}, "for få koordinater"},
        {{".BUEP 1:", "..NØ", "0 0", "0 10"}, "for få koordinater"},
        {{".BUEP 1:", "..NØ", "0 0", "0 5", "0 10"}, "punktene ligger på rett linje"},
        {{".SIRKEL 1:", "..NØ", "0 0"}, "mangler ..RADIUS"},
        {{".SIRKELP 1:", "..NØ", "0 0", "0 5", "0 10"}, "Ulovlig bue: \""},
    };
    int i = 0;
    for (const Tilfelle& c : tab) {
        SCOPED_TRACE(c.tekst);
        // The files stay open in the same base through the loop, so each case needs a name of its
        // own.
        const std::string navn = "B" + std::to_string(i++) + ".sos";
        LC_FILADM* f = aapne(c.gruppe, {}, navn.c_str());
        opptak.Tom();
        // Cleared after the opening, so that the flag tested below must be set by the reading or
        // the calculation that follows.
        f->sLeseFlagg = 0;
        lesSnr(f, 1);
        double ce, cn, r, s, sv;
        int16_t feil;
        EXPECT_FALSE(t.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil));
        EXPECT_NE(logg().find(c.tekst), std::string::npos) << logg();
        EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_BUE);
        EXPECT_EQ(t.LC_BeregnLengde(), 0.0);
    }
}

// ---- Reference arrays ----

TEST_F(Bue, GetRefOgAntallRef)
{
    LC_FILADM* f = aapne({".KURVE 12:", "..NØ", "0 0", "0 1", ".KURVE 13:", "..NØ", "0 1", "1 1", ".FLATE 1:",
                          "..REF :12 :-13 (:14 :15)", "..NØ", "0 0"});
    lesSnr(f, 1);
    // Four references and two parentheses: a parenthesis counts as an element, which is why an
    // array sized by this count has room for all six.
    EXPECT_EQ(t.LC_AntallRef(), 6);
    int32_t ref[10] = {};
    int16_t linje = 2, pos = 0;
    ASSERT_EQ(t.LC_GetRef(ref, 10, &linje, &pos), 6);
    EXPECT_EQ(std::vector<int32_t>(ref, ref + 6), (std::vector<int32_t>{12, -13, 9999999, 14, 15, -9999999}));
    EXPECT_EQ(linje, t.LC_AntGi() + 1);
    EXPECT_EQ(pos, 0);

    // A small array: the reading goes on where it stopped.
    std::vector<int32_t> alle;
    linje = 2;
    pos = 0;
    // Six elements do not fit in four places, so at least two calls are needed, with linje and pos
    // carrying the position between them. The limit of 10 rounds ends the test if the position
    // should stop moving.
    for (int runde = 0; runde < 10 && linje <= t.LC_AntGi(); ++runde) {
        const int32_t n = t.LC_GetRef(ref, 4, &linje, &pos);
        alle.insert(alle.end(), ref, ref + n);
    }
    EXPECT_EQ(alle, (std::vector<int32_t>{12, -13, 9999999, 14, 15, -9999999}));
}

TEST_F(Bue, UlovligReferanseMeldes)
{
    LC_FILADM* f = aapne({".FLATE 1:", "..REF :12 :x :13", "..NØ", "0 0"});
    opptak.Tom();
    f->sLeseFlagg = 0;
    lesSnr(f, 1);
    // The unreadable :x is left out of the count, and the reading goes on to :13 after it.
    EXPECT_EQ(t.LC_AntallRef(), 2);
    EXPECT_NE(logg().find("Ulovlig referanse \"..REF :12 :x :13\" i gruppe"), std::string::npos) << logg();
    EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_REF);
}

TEST_F(Bue, PutRefEtterVersjon)
{
    struct Tilfelle {
        const char* versjon;
        const char* forste;
        const char* fortsettelse;
    };
    const Tilfelle tab[] = {{"4.0", "..REF ", ":"}, {"2.10", ".. ", ".. "}};
    int i = 0;
    for (const Tilfelle& c : tab) {
        SCOPED_TRACE(c.versjon);
        const std::string navn = "P" + std::to_string(i++) + ".sos";
        LC_FILADM* f =
            aapne({".FLATE 1:", "..REF :5", "..NØ", "0 0"}, {std::string("..ZOZO-VERSJON ") + c.versjon}, navn.c_str());
        lesSnr(f, 1);
        std::vector<int32_t> ref;
        // Every third number is negative: -100000, 100001, 100002, -100003. Written with a blank
        // and a colon the thirty take 10 * 9 + 20 * 8 = 250 characters, which forces continuation
        // lines.
        for (int32_t k = 0; k < 30; ++k)
            ref.push_back(k % 3 == 0 ? -(100000 + k) : 100000 + k);
        t.LC_PutRef(ref.data(), static_cast<int32_t>(ref.size()));
        const std::vector<std::u16string> gi = ginfo();
        ASSERT_GE(gi.size(), 2u);
        // A search backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(gi[0].rfind(std::u16string(c.forste, c.forste + std::char_traits<char>::length(c.forste)), 0),
                  0u);
        for (size_t l = 0; l < gi.size(); ++l) {
            EXPECT_LE(gi[l].size(), 66u + 9u) << std::string(gi[l].begin(), gi[l].end());
            if (l > 0) {
                EXPECT_EQ(gi[l][0], static_cast<char16_t>(c.fortsettelse[0]));
            }
        }
        EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_REF);
        EXPECT_GE(f->sZozoNivaBehov, 4);
        // Read back as they were written.
        std::vector<int32_t> tilbake(40);
        int16_t linje = 2, pos = 0;
        // Forty places hold the thirty references in one call; the vector is then cut to the
        // number returned before it is compared.
        tilbake.resize(static_cast<size_t>(t.LC_GetRef(tilbake.data(), 40, &linje, &pos)));
        EXPECT_EQ(tilbake, ref);
        // Nothing to write removes the lines and the bits.
        t.LC_PutRef(nullptr, 0);
        EXPECT_EQ(ginfo(), std::vector<std::u16string>{});
        EXPECT_FALSE(t.LC_GetCurGrt()->usInfo & (GI_REF | GI_OY_REF));
    }
}

TEST_F(Bue, PutRefMedOyer)
{
    LC_FILADM* f = aapne({".FLATE 1:", "..NØ", "0 0"});
    lesSnr(f, 1);
    // The two constants stand where the parentheses go; they become "(" and ")" around :14 and are
    // not written as numbers.
    const int32_t ref[] = {12, -13, LC_REF_START, 14, LC_REF_SLUTT};
    t.LC_PutRef(ref, 5);
    EXPECT_EQ(ginfo(), (std::vector<std::u16string>{u"..REF :12 :-13 (:14)"}));
    EXPECT_TRUE(t.LC_GetCurGrt()->usInfo & GI_OY_REF);
}

} // namespace

namespace {

class Avsnitt : public GeometriFixture {};

// Works on the group in the buffer, so the group must be read first. The pairs are east, north,
// the opposite order of the file text.
std::vector<std::pair<double, double>> punkter(CTirbo& t)
{
    std::vector<std::pair<double, double>> v;
    for (int32_t i = 1; i <= t.LC_AntPkt(); ++i) {
        double a, n;
        t.LC_GetTK(i, &a, &n);
        v.emplace_back(a, n);
    }
    return v;
}

TEST_F(Avsnitt, KurveDelesOgFlaterFolger)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..NØ", "0 0", "0 1", "0 2", "0 3", "0 4", ".KURVE 2:", "..NØ", "0 4", "5 2",
                          "0 0", ".FLATE 100:", "..REF :1 :2", "..NØ", "1 2", ".FLATE 101:", "..REF :-2 :-1", "..NØ",
                          "1 2"});
    lesSnr(f, 1);
    LC_BGR ny;
    // With five points, ending the first part at 1 or starting the second at 5 would leave a part
    // of a single point. Both are refused, and the cut at 3 afterwards finds the curve whole.
    EXPECT_FALSE(t.LC_DelAvsnitt(1, 3, &ny));
    EXPECT_FALSE(t.LC_DelAvsnitt(3, 5, &ny));
    ASSERT_TRUE(t.LC_DelAvsnitt(3, 3, &ny));
    // The buffer holds the first part; the two share the cut point.
    LC_BGR akt;
    t.LC_GetCurBgr(&akt);
    EXPECT_EQ(akt, bgr(f, 1));
    EXPECT_EQ(punkter(t), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {2, 0}}));
    tirbotest::les(t, f, ny.lNr);
    EXPECT_EQ(punkter(t), (std::vector<std::pair<double, double>>{{2, 0}, {3, 0}, {4, 0}}));
    // Taken while the new part is in the buffer; the next reading replaces it.
    const int32_t nySnr = t.LC_GetSn();
    const std::u16string s = UT_Fmt(u"%ld", nySnr);
    lesSnr(f, 100);
    EXPECT_EQ(ginfo(), std::vector<std::u16string>{u"..REF :1 :" + s + u" :2"});
    lesSnr(f, 101);
    // The surface that runs the curve backwards gets the new part first: :-1 becomes the new
    // number negated, then :-1.
    EXPECT_EQ(ginfo(), std::vector<std::u16string>{u"..REF :-2 :-" + s + u" :-1"});
    // The surface is whole still.
    CTirboGeometriMultiFlate mf(&t);
    ASSERT_TRUE(mf.Les());
    // The triangle has a base of 4 and a height of 5, so its area is 10.
    EXPECT_NEAR(mf.Areal(), 10.0, 1e-9);
}

TEST_F(Avsnitt, BuerDeles)
{
    // Half a circle of radius 10 round (10,0) through five points, and a
    // full circle through three.
    LC_FILADM* f = aapne({".BUEP 1:", "..NØ", "0 0", "7 3", "10 10", "7 17", "0 20", ".SIRKELP 2:", "..NØ", "0 0",
                          "10 10", "0 20"});
    lesSnr(f, 1);
    LC_BGR ny;
    // Sharing point 3 gives both halves three points, the fewest a .BUEP can be calculated from.
    ASSERT_TRUE(t.LC_DelAvsnitt(3, 3, &ny));
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_BUEP);
    EXPECT_EQ(t.LC_AntPkt(), 3);
    tirbotest::les(t, f, ny.lNr);
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_BUEP);
    EXPECT_EQ(t.LC_AntPkt(), 3);

    lesSnr(f, 2);
    ASSERT_TRUE(t.LC_DelAvsnitt(2, 2, &ny));
    // The first part has only its two ends: a middle point on the circle,
    // on the quarter the points run along (rounded to the unit).
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_BUEP);
    ASSERT_EQ(t.LC_AntPkt(), 3);
    double a, n;
    t.LC_GetTK(2, &a, &n);
    // Halfway along the quarter round (10,0) lies (10 - 7.07, 7.07) = (2.93, 7.07), which rounds
    // to (3, 7).
    EXPECT_EQ(a, 3.0);
    EXPECT_EQ(n, 7.0);
    tirbotest::les(t, f, ny.lNr);
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_BUEP);
    // The circle closes on its first point: (10,10) ... (0,0).
    const auto p = punkter(t);
    EXPECT_EQ(p.front(), (std::pair<double, double>{10, 10}));
    EXPECT_EQ(p.back(), (std::pair<double, double>{0, 0}));
    double lengde = t.LC_BeregnLengde();
    // The first part has kept serial number 2, so it is found by that.
    tirbotest::les(t, f, bgr(f, 2).lNr);
    lengde += t.LC_BeregnLengde();
    // The rounded middle point moves the first part a little off the circle.
    EXPECT_NEAR(lengde, 20.0 * PI, 0.5);
}

} // namespace
