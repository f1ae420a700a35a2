// The cutting pass against the clip edge on a small generated file: lines
// cut at the ring and split there, a write-protected line kept while the
// edge still gets its node, swarm points outside dropped, the edge as
// boundary curves ending at the nodes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RED_KlippMotKant.h"
#include "UT_Sti.h"
#include "cKlippekant.h"

namespace {

struct KmkTGruppe {
    std::u16string navn;
    std::vector<std::pair<double, double>> pkt;
    std::vector<int16_t> kp;
    int16_t bit17 = 0;
};

std::vector<KmkTGruppe> kmkTLesAlle(CTirbo& t, LC_FILADM* fil)
{
    std::vector<KmkTGruppe> ut;
    for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
        const LC_BGR b{fil, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0)
            continue;
        KmkTGruppe g;
        g.navn = t.LC_GetGi(1);
        for (int32_t i = 1; i <= t.LC_AntPkt(); ++i) {
            double x, y;
            t.LC_GetTK(i, &x, &y);
            g.pkt.push_back({x, y});
            g.kp.push_back(t.LC_GetKp(i));
        }
        g.bit17 = t.LC_GetBt(&b, 17);
        ut.push_back(g);
    }
    return ut;
}

class KlippMotKant : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string mal = (std::filesystem::temp_directory_path() / "kmktestXXXXXX").string();
        ASSERT_NE(mkdtemp(mal.data()), nullptr);
        dir = mal;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    LC_FILADM* apne(CTirbo& t, const std::string& grupper)
    {
        std::ofstream f(dir / "k.sos", std::ios::binary);
        f << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
             "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 -100 -100\r\n...MAX-N\xC3\x98 100 100\r\n"
          << grupper << ".SLUTT\r\n";
        f.close();
        t.LC_OpenBase();
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(t.LC_OpenSos(UT_FraPath(dir / "k.sos"), LC_IDX_BYGG, 0, &fil, &status));
        return fil;
    }
    static OGRLinearRing kvadrat()
    {
        OGRLinearRing r;
        r.addPoint(0, 0);
        r.addPoint(10, 0);
        r.addPoint(10, 10);
        r.addPoint(0, 10);
        r.addPoint(0, 0);
        return r;
    }
    std::filesystem::path dir;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST_F(KlippMotKant, LinjeDelesPaaRingenOgKantenBlirKurver)
{
    CTirbo t;
    LC_FILADM* fil = apne(t,
                          ".LINJE 1:\r\n..OBJTYPE Veg\r\n..N\xC3\x98H\r\n-500 500 200\r\n500 500 400\r\n"
                          ".LINJE 2:\r\n..OBJTYPE Gjerde\r\n..GAVLO-FLAGG R\r\n..N\xC3\x98\r\n200 -500\r\n200 500\r\n"
                          ".SVERM 3:\r\n..OBJTYPE Tre\r\n..N\xC3\x98\r\n500 500\r\n700 1000\r\n500 1500\r\n300 -1\r\n");
    ASSERT_NE(fil, nullptr);
    cKlippekant kant(22, 0.01, kvadrat());
    EXPECT_TRUE(RED_KlippMotKant(t, kant, fil, 0.01, {1000, 1}));
    RED_FjernDoblePunkt(t, 0.01);
    const auto grupper = kmkTLesAlle(t, fil);

    // The road is cut at (5, 0): two pieces meeting there, with the editor's
    // node number at the cut.
    std::vector<KmkTGruppe> veg, gjerde, sverm, kurver;
    for (const auto& g : grupper) {
        if (g.bit17)
            kurver.push_back(g);
        else if (g.navn.starts_with(u".SVERM"))
            sverm.push_back(g);
        else if (g.pkt.size() == 2 && g.pkt[0].second == 2.0 && g.pkt[1].second == 2.0)
            gjerde.push_back(g);
        else if (g.navn.starts_with(u".LINJE"))
            veg.push_back(g);
    }
    ASSERT_EQ(veg.size(), 2u);
    EXPECT_EQ(veg[0].pkt.back(), (std::pair<double, double>{5.0, 0.0}));
    EXPECT_EQ(veg[1].pkt.front(), (std::pair<double, double>{5.0, 0.0}));
    EXPECT_EQ(veg[0].kp.back(), 1);
    EXPECT_EQ(veg[1].kp.front(), 1);
    EXPECT_EQ(veg[0].pkt.size(), 2u);
    EXPECT_EQ(veg[1].pkt.size(), 2u);

    // The write-protected fence keeps its two points ...
    ASSERT_EQ(gjerde.size(), 1u);
    EXPECT_EQ(gjerde[0].pkt.size(), 2u);
    // ... and the swarm loses the points outside; one on the ring stays.
    ASSERT_EQ(sverm.size(), 1u);
    ASSERT_EQ(sverm[0].pkt.size(), 2u);
    EXPECT_EQ(sverm[0].pkt[0], (std::pair<double, double>{5.0, 5.0}));
    EXPECT_EQ(sverm[0].pkt[1], (std::pair<double, double>{10.0, 7.0}));

    // The edge gets nodes where the road and the fence cross it (swarms give
    // none): curves (0,0)-(5,0), (5,0) round to (0,2), and (0,2)-(0,0).
    ASSERT_EQ(kurver.size(), 3u);
    EXPECT_EQ(kurver[0].pkt.front(), (std::pair<double, double>{0.0, 0.0}));
    EXPECT_EQ(kurver[0].pkt.back(), (std::pair<double, double>{5.0, 0.0}));
    EXPECT_EQ(kurver[1].pkt.back(), (std::pair<double, double>{0.0, 2.0}));
    EXPECT_EQ(kurver[2].pkt.back(), (std::pair<double, double>{0.0, 0.0}));
    for (const auto& k : kurver) {
        EXPECT_EQ(k.kp.front(), 1);
        EXPECT_EQ(k.kp.back(), 1);
    }
    // The edge's ring holds the two nodes.
    const auto ring = kant.LagRing();
    EXPECT_EQ(ring->getNumPoints(), 7);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

TEST_F(KlippMotKant, FjernDoblePunktPaaKantkurver)
{
    CTirbo t;
    LC_FILADM* fil =
        apne(t, ".KURVE 1:\r\n..N\xC3\x98\r\n0 0\r\n0 0\r\n100 0\r\n200 0\r\n200 0\r\n300 0\r\n300 0\r\n");
    ASSERT_NE(fil, nullptr);
    const LC_BGR b{fil, 1};
    t.LC_SetBt(&b, 17);
    RED_FjernDoblePunkt(t, 0.01);
    const auto g = kmkTLesAlle(t, fil);
    ASSERT_EQ(g.size(), 1u);
    const std::vector<std::pair<double, double>> forventet{{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    EXPECT_EQ(g[0].pkt, forventet);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

} // namespace
