// Map control against hand-computed differences: the nearest of two map
// points, a curve with an interpolated height, contours above and below, a
// point on a contour, missing heights and a second run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "KK_Kartkontroll.h"
#include "LC_Utvalg.h"
#include "TopoTestHjelp.h"

namespace {

// Coordinates and heights in hundredths (unit 0.01).
std::string kkPunkt(int snr, const char* objtype, int n, int e, const char* h, const std::string& gi = "")
{
    // gi follows the object type with no separator, so it has to bring its own leading line break.
    // A null h gives ..NØ instead of ..NØH, a point without height.
    std::string s = ".PUNKT " + std::to_string(snr) + ":\r\n..OBJTYPE " + objtype + gi;
    s += h ? "\r\n..NØH\r\n" + std::to_string(n) + " " + std::to_string(e) + " " + h
           : "\r\n..NØ\r\n" + std::to_string(n) + " " + std::to_string(e);
    return s;
}

std::string kkLinje(int snr, const char* objtype, const std::vector<std::vector<int>>& p)
{
    std::string s = ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE " + objtype;
    for (const auto& x : p)
        s += "\r\n..NØH\r\n" + std::to_string(x[0]) + " " + std::to_string(x[1]) + " " + std::to_string(x[2]);
    return s;
}

// Holds one control run: f has the measured points that receive the ..DIFF lines, b the map they
// are compared with.
struct KkKjoring {
    topotest::TestBase f, b;
    KK_TELLERE t;
    std::u16string sum;

    void kjor(KK_VARIANT var, double r, const std::vector<std::string>& fg, const std::vector<std::string>& bg,
              bool aapne = true)
    {
        // With aapne false the bases from the run before are used again, their attribute lines
        // included, and fg and bg are ignored.
        if (aapne) {
            ASSERT_NE(f.Aapne("f.sos", fg), nullptr);
            ASSERT_NE(b.Aapne("b.sos", bg), nullptr);
        }
        KK_VALG v;
        v.variant = var;
        v.radius = r;
        v.utvalgMaalt = u"VELG ..OBJTYPE = Kp\r\n";
        v.utvalgKart = var == KK_VARIANT::Hoydekurver ? u"VELG ..OBJTYPE = Hk\r\n" : u"VELG ..OBJTYPE = Kart\r\n";
        v.minOst = v.minNord = -1000;
        v.maxOst = v.maxNord = 100000;
        v.byggUtvalg = [](CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst) {
            std::u16string l(tekst);
            while (!l.empty() && (l.back() == u'\n' || l.back() == u'\r'))
                l.pop_back();
            return base.LC_AppUtvalgLinje(blokk, l, LU_GRUPPE) != 0;
        };
        sum = KK_Kartkontroll(f.t, b.t, v, &t);
    }
    // The GINFO lines of the foreground group with this serial number.
    std::vector<std::u16string> gi(int32_t snr)
    {
        std::vector<std::u16string> ut;
        for (const LC_BGR& g : f.Grupper()) {
            int16_t antGi = 0;
            f.t.LC_RxGr(&g, LC_LES_RB, &antGi, nullptr, nullptr);
            if (f.t.LC_GetSn() != snr)
                continue;
            // Starts at 2 so that the list opens with ..OBJTYPE, as the expected lists do.
            for (int16_t l = 2; l <= antGi; ++l)
                ut.push_back(f.t.LC_GetGi(l));
        }
        return ut;
    }
};

using Linjer = std::vector<std::u16string>;

TEST(KkKartkontroll, PunktTarNaermesteAvToKartpunkt)
{
    KkKjoring k;
    // Point 6 is 0.20 north and 0.10 east, sqrt(0.05) = 0.22 away, against 0.50 for point 5. Point
    // 7 is nearer still, but its object type fails the selection. Differences are map minus
    // measured, with X as north; adding 0.10 in height gives sqrt(0.06) = 0.24.
    k.kjor(KK_VARIANT::Punkt, 1.0, {kkPunkt(1, "Kp", 10000, 10000, "1000")},
           {kkPunkt(5, "Kart", 10000, 10050, "1020"), kkPunkt(6, "Kart", 10020, 10010, "1010"),
            kkPunkt(7, "Annet", 10001, 10001, "1000")});
    EXPECT_EQ(k.t.funnet, 1);
    EXPECT_EQ(k.gi(1), (Linjer{u"..OBJTYPE Kp", u"..DIFF_X 0.20", u"..DIFF_Y 0.10", u"..DIFF_XY 0.22",
                               u"..DIFF_Z 0.10", u"..DIFF_XYZ 0.24"}));
    EXPECT_EQ(k.sum, u"Funnet kartdata for 1 kontrollpunkt, ikke funnet for 0 punkt - FERDIG!");
}

TEST(KkKartkontroll, RadiusErStreng)
{
    KkKjoring k;
    // The line's nearest point is exactly 0.50 away, equal to the radius, and does not count. The
    // second measured point is not of type Kp, so only one is counted as not found.
    k.kjor(KK_VARIANT::Linje, 0.5, {kkPunkt(1, "Kp", 10000, 10000, "1000"), kkPunkt(2, "Annet", 10000, 10000, "1000")},
           {kkLinje(5, "Kart", {{10000, 10050, 1000}, {10000, 10100, 1000}})});
    EXPECT_EQ(k.t.funnet, 0);
    EXPECT_EQ(k.t.ikkeFunnet, 1);
}

TEST(KkKartkontroll, KurveInterpolererHoyde)
{
    KkKjoring k;
    // The nearest place on the line is at east 100.50, three quarters of the way from 9.00 to
    // 11.00 in height, so the map height is 10.50 and Z is 0.50. X is 100.00 - 100.30 = -0.30, and
    // sqrt(0.09 + 0.25) = 0.58.
    k.kjor(KK_VARIANT::Kurve, 1.0, {kkPunkt(1, "Kp", 10030, 10050, "1000")},
           {kkLinje(5, "Kart", {{10000, 9900, 900}, {10000, 10100, 1100}})});
    EXPECT_EQ(k.gi(1), (Linjer{u"..OBJTYPE Kp", u"..DIFF_X -0.30", u"..DIFF_Y 0.00", u"..DIFF_XY 0.30",
                               u"..DIFF_Z 0.50", u"..DIFF_XYZ 0.58"}));
}

struct KkHk {
    int n;
    const char* h;
    const char* diffZ;  // null: not found
};

class KkHoydekurver : public ::testing::TestWithParam<KkHk> {};

TEST_P(KkHoydekurver, Interpolert)
{
    const KkHk& p = GetParam();
    KkKjoring k;
    // The 10 m contour runs at north 99 and the 12 m contour at 102. A point at north 100 with
    // height 12.50 has both within 3.0 but none above it, so nothing is found.
    k.kjor(KK_VARIANT::Hoydekurver, 3.0, {kkPunkt(1, "Kp", p.n, 10000, p.h)},
           {kkLinje(5, "Hk", {{9900, 9000, 1000}, {9900, 11000, 1000}}),
            kkLinje(6, "Hk", {{10200, 9000, 1200}, {10200, 11000, 1200}})});
    if (!p.diffZ) {
        EXPECT_EQ(k.t.ikkeFunnet, 1);
        EXPECT_EQ(k.gi(1), Linjer{u"..OBJTYPE Kp"});
        return;
    }
    EXPECT_EQ(k.t.funnet, 1);
    const std::u16string z(p.diffZ, p.diffZ + std::char_traits<char>::length(p.diffZ));
    // Contours give a height difference only, with no X, Y or XY lines.
    EXPECT_EQ(k.gi(1), (Linjer{u"..OBJTYPE Kp", u"..DIFF_Z " + z}));
}

INSTANTIATE_TEST_SUITE_P(Kk, KkHoydekurver,
                         ::testing::Values(KkHk{10000, "1050", "0.17"},   // 10 + 2 x 1/3 - 10.5
                                           KkHk{9900, "980", "0.20"},     // on the 10 m contour
                                           KkHk{10300, "1300", nullptr},  // both contours below
                                           KkHk{10000, "1250", nullptr}));

TEST(KkKartkontroll, ManglendeHoydeFjernerGamleZ)
{
    KkKjoring k;
    // Without a measured height there is no Z to compute, so the old ..DIFF_Z and ..DIFF_XYZ must
    // go or they would pass as results of this run. The plan differences are still written.
    k.kjor(KK_VARIANT::Punkt, 1.0, {kkPunkt(1, "Kp", 10000, 10000, nullptr, "\r\n..DIFF_Z 5.00\r\n..DIFF_XYZ 6.00")},
           {kkPunkt(5, "Kart", 10000, 10010, "1000")});
    EXPECT_EQ(k.gi(1), (Linjer{u"..OBJTYPE Kp", u"..DIFF_X 0.00", u"..DIFF_Y 0.10", u"..DIFF_XY 0.10"}));
}

TEST(KkKartkontroll, AndreKjoringGirEnLinjePerAttributt)
{
    KkKjoring k;
    const std::vector<std::string> fg{kkPunkt(1, "Kp", 10000, 10000, "1000")};
    const std::vector<std::string> bg{kkPunkt(5, "Kart", 10020, 10010, "1010")};
    k.kjor(KK_VARIANT::Punkt, 1.0, fg, bg);
    k.kjor(KK_VARIANT::Punkt, 1.0, fg, bg, false);
    // One ..OBJTYPE and five ..DIFF lines make 6; appending instead of replacing would give 11.
    EXPECT_EQ(k.gi(1).size(), 6u);
}

} // namespace
