// The intersection engine on a base: groups from two files with the same
// serial number, double points and spikes, counters, the ".fks" lines and
// the result points.
#include <gtest/gtest.h>

#include <algorithm>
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
// that crosses them: the pair is one duplicate, not a crossing at each of its
// points; the crossing line crosses each of them once.
TEST(KpxDobbelLinje, LikeLinjerErEnDobbelLinje)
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
    // The crossing lies on both lines of the pair at one place: one entry.
    EXPECT_EQ(HovedRute(b.t, {-100, -100, 100, 100}, valg, &t, &res), 2);
    EXPECT_EQ(t.dobleLinjer, 1);
    const std::string d = topotest::LesFil(b.Sti("d.fks"));
    const bool par = d.find("d.sos\"(22) : Dobbel linje, lik LINJE(23)\r\n") != std::string::npos ||
                     d.find("d.sos\"(23) : Dobbel linje, lik LINJE(22)\r\n") != std::string::npos;
    EXPECT_TRUE(par) << d;
    EXPECT_EQ(d.find("Dobbel linje"), d.rfind("Dobbel linje")) << d;
    EXPECT_NE(d.find("Krysser"), std::string::npos) << d;
    EXPECT_EQ(d.find("Krysser"), d.rfind("Krysser")) << d;
    const auto dobbel = std::count_if(res.begin(), res.end(), [](const auto& r) { return r.type == KPX_TYPE::DobbelLinje; });
    EXPECT_EQ(dobbel, 1);

    KPX_GRUPPE a, c;
    for (const auto& [e, n] : pkt) {
        a.punkt.push_back({e / 100.0, n / 100.0});
        c.punkt.push_back({e / 100.0 + 0.003, n / 100.0});
    }
    EXPECT_TRUE(Kpx_LikeLinjer(a, c, 0.01));
    c.punkt[2].ost += 0.01;  // one point apart: no duplicate
    EXPECT_FALSE(Kpx_LikeLinjer(a, c, 0.01));
    c.punkt.pop_back();
    EXPECT_FALSE(Kpx_LikeLinjer(a, c, 0.01));
}

} // namespace
