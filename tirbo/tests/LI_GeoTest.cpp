// The geographical index: the R-tree's shape by its split rule, removal, the
// rectangle of a group, and searches against a brute-force scan and Boost's
// R-tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <random>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LI_Geo.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

class Geo : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = t.LC_NyFilAdm(t.LC_GetBase());
        t.LI_InitIdx(f);
        f->TransPar.Enhet = 0.01;
    }
    // Adds group nr with the rectangle and links it.
    void leggTil(int32_t nr, double minA, double minN, double maxA, double maxN)
    {
        LC_GRTAB_LINJE* g = t.LI_AppGrt(f, nr);
        const double r[4] = {minA, minN, maxA, maxN};
        g->pGeo = t.LI_InsertGeo(f, nr, r);
        f->lAntGr = nr + 1;
    }
    std::vector<int32_t> finn(double minA, double minN, double maxA, double maxN)
    {
        const double r[4] = {minA, minN, maxA, maxN};
        std::vector<int32_t> v;
        LI_FinnGeo(f, r, v);
        return v;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_FILADM* f = nullptr;
};

TEST_F(Geo, FireGirRotMedToBlader)
{
    leggTil(0, 1, 0, 2, 1);
    leggTil(1, 2, 0, 3, 1);
    leggTil(2, 3, 0, 4, 1);
    EXPECT_TRUE(f->pGeoRN->bBlad);
    leggTil(3, 4, 0, 5, 1);
    const LI_GEO_NODE* rot = f->pGeoRN.get();
    ASSERT_FALSE(rot->bBlad);
    ASSERT_EQ(rot->sAnt, 2);
    EXPECT_TRUE(rot->Barn[0]->bBlad);
    EXPECT_TRUE(rot->Barn[1]->bBlad);
    // The new element has the greatest min east: it is the first seed and
    // stays in the old leaf; the old one with the smallest max east is the
    // second seed.
    EXPECT_EQ(rot->Barn[0]->Element[0]->lNr, 3);
    EXPECT_EQ(rot->Barn[1]->Element[0]->lNr, 0);
    EXPECT_EQ(rot->Barn[0]->sAnt + rot->Barn[1]->sAnt, 4);
    EXPECT_EQ(rot->dOmr[0], 1);
    EXPECT_EQ(rot->dOmr[2], 5);

    for (int32_t i = 0; i < 4; ++i)
        t.LI_FjernGeo(f, t.LI_GetGeo(f, i));
    ASSERT_TRUE(f->pGeoRN);
    EXPECT_TRUE(f->pGeoRN->bBlad);
    EXPECT_EQ(f->pGeoRN->sAnt, 0);
    EXPECT_EQ(f->pGeoRN->dOmr[0], 2147483647.0);
    EXPECT_EQ(f->pGeoRN->dOmr[2], -2147483648.0);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.LI_GetGeo(f, i), nullptr);
}

TEST_F(Geo, AndreFroe)
{
    // Old elements with min east 4, 2, 3; the new one (min east 1) is not
    // the first seed. Among the others the smallest max east wins.
    leggTil(0, 4, 0, 9, 1);
    leggTil(1, 2, 0, 8, 1);
    leggTil(2, 3, 0, 5, 1);
    leggTil(3, 1, 0, 2, 1);  // its max east is smaller still: it takes the place
    const LI_GEO_NODE* rot = f->pGeoRN.get();
    ASSERT_EQ(rot->sAnt, 2);
    EXPECT_EQ(rot->Barn[0]->Element[0]->lNr, 0);
    EXPECT_EQ(rot->Barn[1]->Element[0]->lNr, 3);
}

TEST_F(Geo, GruppensRektangel)
{
    LC_GRTAB_LINJE* g = t.LI_AppGrt(f, 0);
    f->lAntGr = 1;
    t.LC_SettBufferGruppe(f, 0);
    g->sAntGi = 1;
    g->lAntPkt = 1;
    t.Ost()[0] = 100;
    t.Nord()[0] = 200;
    t.LI_OppdaterGeo();
    const LI_GEO_ELEMENT* el = t.LI_GetGeo(f, 0);
    ASSERT_NE(el, nullptr);
    EXPECT_DOUBLE_EQ(el->dOmr[0], 99.99);
    EXPECT_DOUBLE_EQ(el->dOmr[1], 199.99);
    EXPECT_DOUBLE_EQ(el->dOmr[2], 100.01);
    EXPECT_DOUBLE_EQ(el->dOmr[3], 200.01);
    // Unchanged: the same element stays.
    t.LI_OppdaterGeo();
    EXPECT_EQ(t.LI_GetGeo(f, 0), el);
    // No points: no element.
    g->lAntPkt = 0;
    t.LI_OppdaterGeo();
    EXPECT_EQ(t.LI_GetGeo(f, 0), nullptr);
}

// A surface whose one reference names a group the file does not have, as
// group 0, its rectangle found.
void flateMedManglendeReferanse(CTirbo& t, LC_FILADM* f)
{
    LC_GRTAB_LINJE* g = t.LI_AppGrt(f, 0);
    f->lAntGr = 1;
    t.LC_SettBufferGruppe(f, 0);
    t.LN_InitNavn(&f->Navnetabell);
    t.LC_AppGiL();
    t.LC_PutGi(1, u".FLATE 1:");
    t.LC_AppGiL();
    t.LC_PutGi(2, u"..REF :99");
    ASSERT_EQ(g->sGrNavn, L_FLATE);
    ASSERT_TRUE(g->usInfo & GI_REF);
    t.LI_PutBt(f, 0, 1u << 27);
    t.LI_OppdaterFlateGeo();
    EXPECT_EQ(t.LI_GetBtNr(f, 0, 27), 0);
}

TEST_F(Geo, FlateUtenAvgrensningFaarOmbyttetOmraade)
{
    f->Omr[0] = 0;
    f->Omr[1] = 0;
    f->Omr[2] = 100;
    f->Omr[3] = 100;
    flateMedManglendeReferanse(t, f);
    EXPECT_EQ(finn(-1, -1, 101, 101), std::vector<int32_t>{0});
    EXPECT_TRUE(finn(10, 10, 20, 20).empty());
}

// In a file whose groups give its area (no ..OMRÅDE, none yet), such a
// surface lies nowhere and gives the file no area: turned round, the
// stand-ins would have been the whole plane.
TEST_F(Geo, FlateUtenAvgrensningIFilUtenOmraadeLiggerIngensteds)
{
    f->Omr[0] = f->Omr[1] = LC_OMR_TOM_MIN;
    f->Omr[2] = f->Omr[3] = LC_OMR_TOM_MAX;
    flateMedManglendeReferanse(t, f);
    EXPECT_TRUE(finn(-1e8, -1e8, 1e8, 1e8).empty());
    double omr[4] = {1, 2, 3, 4};
    EXPECT_FALSE(t.LC_OmrFraGrupper(f, omr));
    EXPECT_EQ(omr[0], 1);
}

TEST_F(Geo, RektanglerPaaRadHolderTreetLavt)
{
    // Equal min east, north increasing: a split must not leave a seed alone,
    // or the tree grows a level for every other group.
    const int32_t ant = 20000;
    for (int32_t i = 0; i < ant; ++i)
        leggTil(i, 5970.0, 6649800.0 + i * 0.1, 5970.77, 6649800.0 + i * 0.1 + 0.11);
    int dybde = 0;
    long noder = 0;
    std::function<void(const LI_GEO_NODE*, int)> gaa = [&](const LI_GEO_NODE* n, int d) {
        ++noder;
        dybde = std::max(dybde, d);
        if (!n->bBlad)
            for (int k = 0; k < n->sAnt; ++k)
                gaa(n->Barn[k].get(), d + 1);
    };
    gaa(f->pGeoRN.get(), 1);
    EXPECT_LT(dybde, 30);
    EXPECT_LT(noder, 2L * ant);
    const auto treff = finn(5970, 6649800.0 + 100 * 0.1, 5971, 6649800.0 + 103 * 0.1);
    std::vector<int32_t> sortert(treff);
    std::sort(sortert.begin(), sortert.end());
    EXPECT_EQ(sortert, (std::vector<int32_t>{99, 100, 101, 102, 103}));
}

TEST_F(Geo, TilfeldigeRektanglerMotBoost)
{
    using Punkt = bg::model::point<double, 2, bg::cs::cartesian>;
    using Boks = bg::model::box<Punkt>;
    bgi::rtree<std::pair<Boks, int32_t>, bgi::quadratic<8>> boost;
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> pos(0, 10000), str(0, 200);
    std::vector<std::array<double, 4>> alle;
    const int32_t ant = 5000;
    for (int32_t i = 0; i < ant; ++i) {
        const double a = pos(rng), n = pos(rng);
        const std::array<double, 4> r{a, n, a + str(rng), n + str(rng)};
        alle.push_back(r);
        leggTil(i, r[0], r[1], r[2], r[3]);
        boost.insert({Boks(Punkt(r[0], r[1]), Punkt(r[2], r[3])), i});
    }
    // Remove every third one from all three.
    for (int32_t i = 0; i < ant; i += 3) {
        t.LI_FjernGeo(f, t.LI_GetGeo(f, i));
        const auto& r = alle[i];
        boost.remove({Boks(Punkt(r[0], r[1]), Punkt(r[2], r[3])), i});
    }
    for (int k = 0; k < 200; ++k) {
        const double a = pos(rng), n = pos(rng), b = str(rng) * 5, h = str(rng) * 5;
        auto treff = finn(a, n, a + b, n + h);
        std::vector<int32_t> brute, fraBoost;
        for (int32_t i = 0; i < ant; ++i) {
            const auto& r = alle[i];
            if (i % 3 != 0 && r[0] <= a + b && r[2] >= a && r[1] <= n + h && r[3] >= n)
                brute.push_back(i);
        }
        std::vector<std::pair<Boks, int32_t>> ut;
        boost.query(bgi::intersects(Boks(Punkt(a, n), Punkt(a + b, n + h))), std::back_inserter(ut));
        for (const auto& e : ut)
            fraBoost.push_back(e.second);
        std::sort(treff.begin(), treff.end());
        std::sort(fraBoost.begin(), fraBoost.end());
        ASSERT_EQ(treff, brute);
        ASSERT_EQ(treff, fraBoost);
    }
}

// The latest waiting rectangle of every group is the same whether the list
// of the latest had room given beforehand (which it then grows within) or
// none: groups in order, out of order, twice, and past the room.
TEST_F(Geo, WaitingRectanglesWithRoomGivenBeforehand)
{
    std::vector<int32_t> nr;
    for (int32_t i = 0; i < 9000; ++i)
        nr.push_back(i);
    for (int32_t i : {17, 4096, 20000, 8999, 3, 12000})
        nr.push_back(i);
    auto siste = [&](size_t plass) {
        LC_FILADM* g = t.LC_NyFilAdm(t.LC_GetBase());
        t.LI_InitIdx(g);
        g->GeoVentSiste.reserve(plass);
        for (size_t k = 0; k < nr.size(); ++k) {
            const double r[4] = {double(k), double(k) + 1, double(k) + 2, double(k) + 3};
            LI_VentGeo(g, nr[k], r);
        }
        std::vector<std::vector<double>> v;
        // As a search of the waiting ones finds them.
        for (size_t i = 0; i < 21000; ++i) {
            const int32_t k = i < g->GeoVentSiste.size() ? g->GeoVentSiste[i] : -1;
            const double* o = k >= 0 ? g->GeoVent[static_cast<size_t>(k)].dOmr : nullptr;
            v.push_back(o ? std::vector<double>(o, o + 4) : std::vector<double>{});
        }
        v.push_back({static_cast<double>(g->GeoVent.size())});
        t.LC_FrigiFilAdm(g);
        return v;
    };
    const auto uten = siste(0);
    EXPECT_EQ(uten[17], (std::vector<double>{9000, 9001, 9002, 9003}));
    for (const size_t plass : {size_t{1}, size_t{5000}, size_t{9000}, size_t{12001}, size_t{30000}})
        EXPECT_EQ(siste(plass), uten) << plass;
}

} // namespace
