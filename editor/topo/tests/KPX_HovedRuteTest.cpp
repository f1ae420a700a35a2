// The intersection engine on a base: groups from two files with the same
// serial number, double points and spikes, counters, the ".fks" lines and
// the result points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "KPX_HovedRute.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"

namespace {

std::string kpxhLinje(int snr, const std::vector<std::pair<long, long>>& pkt)
{
    std::string s = ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n..NØ\r\n";
    for (const auto& [e, n] : pkt)
        s += std::to_string(n) + " " + std::to_string(e) + "\r\n";
    s.resize(s.size() - 2);
    return s;
}

class KpxHovedRute : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(b.Aapne("a.sos", {kpxhLinje(7, {{0, 0}, {1000, 1000}}),
                                    kpxhLinje(8, {{0, 2000}, {500, 2000}, {500, 2000}, {1000, 2000}}),
                                    kpxhLinje(9, {{0, 3000}, {500, 3000}, {500, 3500}, {500, 3000}, {1000, 3000}})}),
                  nullptr);
        ASSERT_NE(b.Aapne("b.sos", {kpxhLinje(7, {{0, 1000}, {1000, 0}})}), nullptr);
        for (const LC_BGR& g : b.Grupper())
            b.t.LC_SetBt(&g, 2);
        LagRapportFiler(b.t, u".fks", true);
    }
    topotest::TestBase b;
    const KPX_VINDU vindu{-100, -100, 100, 100};
};

TEST_F(KpxHovedRute, KlasserTellereOgRapport)
{
    KPX_KJOERING valg;
    valg.skrivRapport = true;
    std::vector<KPX_TYPE> tegnet;
    valg.tegnMarkering = [&](double, double, KPX_TYPE t) { tegnet.push_back(t); };
    KPX_TELLERE t;
    std::vector<KPX_RESULTATPUNKT> res;
    EXPECT_EQ(HovedRute(b.t, vindu, valg, &t, &res), 3);
    EXPECT_EQ(t.doblePunkt, 1);
    EXPECT_EQ(t.spiker, 1);
    EXPECT_EQ(t.egenkryssinger, 0);  // equal serial numbers in two files are two groups
    EXPECT_EQ(tegnet.size(), 3u);

    const std::string a = topotest::LesFil(b.Sti("a.fks"));
    const std::string alle = a + topotest::LesFil(b.Sti("b.fks"));
    EXPECT_NE(alle.find("(7) : Krysser LINJE(7), mellom punkt 1 og 2\r\n"), std::string::npos) << alle;
    EXPECT_NE(a.find("a.sos\"(8) : Doble punkter LINJE(8), punkt 2 og 3\r\n"), std::string::npos) << a;
    EXPECT_NE(a.find("a.sos\"(9) : Spiker LINJE(9), Skjærer i punkt 2 og 4\r\n"), std::string::npos) << a;

    const auto kryss = std::find_if(res.begin(), res.end(), [](const auto& r) { return r.type == KPX_TYPE::Skjaering; });
    ASSERT_NE(kryss, res.end());
    EXPECT_NEAR(kryss->ost, 5.0, 1e-9);
    EXPECT_EQ(kryss->ginfo.front(), u"..OBJTYPE Skjæring");
    EXPECT_NE(std::find(kryss->ginfo.begin(), kryss->ginfo.end(), u"..GRUPPE_2"), kryss->ginfo.end());
    // No heights: no mean height and no ..HD line.
    EXPECT_EQ(kryss->hoyde, KPX_INGEN_HOYDE);
    EXPECT_TRUE(std::none_of(kryss->ginfo.begin(), kryss->ginfo.end(),
                             [](const std::u16string& l) { return l.rfind(u"..HD", 0) == 0; }));
}

TEST_F(KpxHovedRute, NivaaOverNullTellerMenRapportererIkke)
{
    KPX_KJOERING valg;
    valg.skrivRapport = true;
    valg.dobbelpunktNivaa = 2;
    valg.spikerNivaa = 2;
    KPX_TELLERE t;
    std::vector<KPX_RESULTATPUNKT> res;
    EXPECT_EQ(HovedRute(b.t, vindu, valg, &t, &res), 3);
    EXPECT_EQ(t.doblePunkt, 1);
    EXPECT_EQ(t.spiker, 1);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].type, KPX_TYPE::Skjaering);
    const std::string a = topotest::LesFil(b.Sti("a.fks"));
    EXPECT_EQ(a.find("Doble"), std::string::npos);
    EXPECT_EQ(a.find("Spiker"), std::string::npos);
}

TEST_F(KpxHovedRute, UtenKontrollbitOgKunEgenkryssing)
{
    KPX_KJOERING valg;
    valg.kunEgenkryssing = true;
    KPX_TELLERE t;
    EXPECT_EQ(HovedRute(b.t, vindu, valg, &t, nullptr), 2);
    for (const LC_BGR& g : b.Grupper())
        b.t.LC_ClrBt(&g, 2);
    EXPECT_EQ(HovedRute(b.t, vindu, valg, &t, nullptr), 0);
}

// Two lines with the same points, one digitised the other way, beside a line
// that crosses them: the pair touches at each inner point it shares, a
// crossing there as at any other meeting (the ends meet end to start and
// give none), and the line crossing both at one place is one entry.
TEST(KpxLikeLinjer, DeltePunktErSkjaeringer)
{
    topotest::TestBase b;
    const std::vector<std::pair<long, long>> pkt{{0, 0}, {400, 100}, {800, 0}, {1200, 100}};
    std::vector<std::pair<long, long>> snudd(pkt.rbegin(), pkt.rend());
    ASSERT_NE(b.Aapne("d.sos", {kpxhLinje(22, pkt), kpxhLinje(23, snudd), kpxhLinje(24, {{600, -500}, {600, 500}})}),
              nullptr);
    for (const LC_BGR& g : b.Grupper())
        b.t.LC_SetBt(&g, 2);
    LagRapportFiler(b.t, u".fks", true);
    KPX_KJOERING valg;
    valg.skrivRapport = true;
    KPX_TELLERE t;
    std::vector<KPX_RESULTATPUNKT> res;
    EXPECT_EQ(HovedRute(b.t, {-100, -100, 100, 100}, valg, &t, &res), 3);
    ASSERT_EQ(res.size(), 3u);
    for (const KPX_RESULTATPUNKT& r : res) {
        EXPECT_EQ(r.type, KPX_TYPE::Skjaering);
        ASSERT_FALSE(r.ginfo.empty());
        EXPECT_EQ(r.ginfo.front(), u"..OBJTYPE Skjæring");
    }
    const auto ved = [&res](double e, double n) {
        return std::count_if(res.begin(), res.end(), [&](const KPX_RESULTATPUNKT& r) {
            return std::fabs(r.ost - e) < 1e-6 && std::fabs(r.nord - n) < 1e-6;
        });
    };
    EXPECT_EQ(ved(4, 1), 1);
    EXPECT_EQ(ved(8, 0), 1);
    const std::string d = topotest::LesFil(b.Sti("d.fks"));
    size_t krysser = 0;
    for (size_t p = d.find("Krysser"); p != std::string::npos; p = d.find("Krysser", p + 1))
        ++krysser;
    EXPECT_EQ(krysser, 3u) << d;
}

} // namespace
