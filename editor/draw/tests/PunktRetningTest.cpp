// Directions of point symbols from the lines of a file base, as closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A group as its name line and points (east, north in metres).
struct Gr {
    std::string navn;
    std::vector<std::pair<double, double>> pkt;
};

std::string nummer(double v)
{
    return std::to_string(static_cast<long long>(std::llround(v * 100)));
}

class Retning : public ::testing::Test {
protected:
    void Aapne(const std::vector<Gr>& grupper)
    {
        std::ostringstream s;
        s << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
             "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 1000 1000\n";
        int nr = 1;
        for (const auto& g : grupper) {
            s << "." << g.navn << " " << nr++ << ":\n..OBJTYPE Test\n..NØ\n";
            for (const auto& [e, n] : g.pkt)
                s << nummer(n) << " " << nummer(e) << "\n";
        }
        s << ".SLUTT\n";
        const std::string navn = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const auto sti = SkrivFil("retning/" + navn + ".sos", s.str());
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(U16(sti), LC_IDX_BYGG, 0, &fil, &status));
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_FILADM* fil = nullptr;
    cTegneregler r{&t, nullptr, nullptr, nullptr};
    double tab[15] = {};
    int16_t antall = 0;
    double retning = -1;
};

TEST_F(Retning, TreLinjerGirStorsteFrieVinkel)
{
    Aapne({{"KURVE", {{100, 100}, {110, 100}}},
           {"LINJE", {{100, 110}, {100, 100}}},
           {"KURVE", {{100, 100}, {90, 100}}},
           {"KURVE", {{50, 50}, {60, 60}}}});
    ASSERT_TRUE(r.GetPunktRetning(100, 100, tab, &antall, &retning));
    ASSERT_EQ(antall, 3);
    EXPECT_NEAR(tab[0], 0, 1e-9);
    EXPECT_NEAR(tab[1], kPi / 2, 1e-9);
    EXPECT_NEAR(tab[2], kPi, 1e-9);
    EXPECT_NEAR(retning, 3 * kPi / 2, 1e-9);
    // Nothing at another place.
    EXPECT_FALSE(r.GetPunktRetning(200, 200, tab, &antall, &retning));
    EXPECT_EQ(retning, 0);
}

TEST_F(Retning, EnLinjeGirMotsattRetning)
{
    Aapne({{"KURVE", {{100, 100}, {100 + 30 * std::cos(1.0), 100 + 30 * std::sin(1.0)}}}});
    ASSERT_TRUE(r.GetPunktRetning(100, 100, tab, &antall, &retning));
    EXPECT_EQ(antall, 1);
    EXPECT_NEAR(retning, 1.0 + kPi, 1e-3);
}

TEST_F(Retning, RundtNull)
{
    Aapne({{"KURVE", {{100, 100}, {100 + 50 * std::cos(0.1), 100 + 50 * std::sin(0.1)}}},
           {"KURVE", {{100, 100}, {100 + 50 * std::cos(6.2), 100 + 50 * std::sin(6.2)}}}});
    ASSERT_TRUE(r.GetPunktRetning(100, 100, tab, &antall, &retning));
    EXPECT_NEAR(retning, 3.15, 1e-3);
}

TEST_F(Retning, MidtpunktOgLukketLinje)
{
    // Through the point: to the previous (pi) and the next (pi/4) vertex.
    Aapne({{"KURVE", {{90, 100}, {100, 100}, {110, 110}}},
           {"KURVE", {{200, 200}, {210, 200}, {200, 210}, {200, 200}}}});
    ASSERT_TRUE(r.GetPunktRetning(100, 100, tab, &antall, &retning));
    EXPECT_EQ(antall, 2);
    EXPECT_NEAR(retning, kPi + 0.625 * kPi, 1e-9);
    // A closed line: to vertex 2 (0) and to the next-to-last (pi/2).
    ASSERT_TRUE(r.GetPunktRetning(200, 200, tab, &antall, &retning));
    EXPECT_EQ(antall, 2);
    EXPECT_NEAR(retning, 0.25 * kPi + kPi, 1e-9);
}

TEST_F(Retning, LikeGapVelgerGapetRundtNull)
{
    // Four lines at 0, pi/2, pi, 3pi/2: every gap equal; the one from the
    // last round to the first wins.
    Aapne({{"KURVE", {{100, 100}, {110, 100}}},
           {"KURVE", {{100, 100}, {100, 110}}},
           {"KURVE", {{100, 100}, {90, 100}}},
           {"KURVE", {{100, 100}, {100, 90}}}});
    ASSERT_TRUE(r.GetPunktRetning(100, 100, tab, &antall, &retning));
    EXPECT_NEAR(retning, 7 * kPi / 4, 1e-9);
}

TEST_F(Retning, TjueLinjerFyllerTabellenOgLogger)
{
    std::vector<Gr> g;
    for (int i = 0; i < 20; ++i) {
        const double v = i * 2 * kPi / 20;
        g.push_back({"KURVE", {{100, 100}, {100 + 20 * std::cos(v), 100 + 20 * std::sin(v)}}});
    }
    Aapne(g);
    ASSERT_TRUE(r.GetPunktRetning(100, 100, tab, &antall, &retning));
    EXPECT_EQ(antall, 15);
    const std::string logg = opptak.LoggTekst();
    EXPECT_NE(logg.find("*** GetPunktRetning: Overflyt i interne tabeller"), std::string::npos);
    EXPECT_NE(logg.find("Antall retninger: 20"), std::string::npos);
    EXPECT_NE(logg.find("Nord: 100.0   Øst: 100.0"), std::string::npos);
}

TEST_F(Retning, BueTangent)
{
    // Half circle from (110,100) over (100,110) to (90,100), centre (100,100):
    // the tangent at the start points north, at the end (turned) north too.
    Aapne({{"BUEP", {{110, 100}, {100, 110}, {90, 100}}}});
    ASSERT_TRUE(r.GetPunktRetning(110, 100, tab, &antall, &retning));
    ASSERT_EQ(antall, 1);
    EXPECT_NEAR(tab[0], kPi / 2, 1e-6);
    ASSERT_TRUE(r.GetPunktRetning(90, 100, tab, &antall, &retning));
    EXPECT_NEAR(tab[0], kPi / 2, 1e-6);
}

TEST_F(Retning, LinjeretningVedEtPunkt)
{
    Aapne({{"KURVE", {{0, 0}, {10, 0}, {10.02, 0}, {20, 10}}},
           {"KURVE", {{0, 0}, {10 * std::cos(-0.2), 10 * std::sin(-0.2)}, {20, 0}}}});
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    LC_BGR bgr{fil, 1};
    int16_t type = t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    // Vertex 2: in along 0, out to vertex 4 (pi/4), vertex 3 too near.
    r.GetLinjeRetning(type, antPkt, 2, &retning);
    EXPECT_NEAR(retning, kPi / 8 - kPi / 2, 1e-9);
    r.GetLinjeRetning(type, antPkt, 1, &retning);
    EXPECT_NEAR(retning, -kPi / 2, 1e-9);
    r.GetLinjeRetning(type, antPkt, 4, &retning);
    EXPECT_NEAR(retning, std::atan2(10, 9.98) - kPi / 2, 1e-9);
    // Round zero: in just below 2pi and out just above 0 give the mean above
    // 2pi, not the one opposite.
    bgr.lNr = 2;
    type = t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    r.GetLinjeRetning(type, antPkt, 2, &retning);
    double e2 = 0, n2 = 0;
    t.LC_GetTK(2, &e2, &n2);
    const double inn = std::atan2(n2, e2) + 2 * kPi;
    const double ut = std::atan2(-n2, 20 - e2);
    EXPECT_NEAR(retning, (inn + ut + 2 * kPi) / 2 - kPi / 2, 1e-9);
    EXPECT_NEAR(std::remainder(retning + kPi / 2, 2 * kPi), 0.0, 0.01);
    r.GetLinjeRetning(6, antPkt, 2, &retning);
    EXPECT_EQ(retning, 0);
}

} // namespace
