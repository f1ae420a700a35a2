// Surfaces crossed by the clip ring: rebuilt on the ring, only the inside
// part reaches the output, valid, and of the area OGR gives for the
// intersection of the original surface with the polygon.
#include <gtest/gtest.h>

#include <cpl_error.h>
#include <ogr_geometry.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "KlippTestHjelp.h"
#include "RED_Flaterepar.h"
#include "RED_Klipp.h"

namespace {

using KftRing = std::vector<std::pair<double, double>>;

struct KftTilfelle {
    const char* navn;
    std::string data;
    std::vector<KftRing> flate;  // outer ring, then islands (east, north in metres)
};

OGRPolygon kftPolygon(const std::vector<KftRing>& ringer)
{
    OGRPolygon p;
    for (const KftRing& r : ringer) {
        OGRLinearRing l;
        for (const auto& [x, y] : r)
            l.addPoint(x, y);
        l.closeRings();
        p.addRing(&l);
    }
    return p;
}

struct KftUtfil {
    int flater = 0;
    int ugyldige = 0;
    double areal = 0.0;
    int uloste = 0;
};

KftUtfil kftLesUtfil(CTirbo& t, LC_FILADM* ut)
{
    KftUtfil r;
    std::set<int32_t> snr;
    std::vector<int32_t> ref;
    CTirboOgrMapping map(&t);
    for (int32_t n = 1; n <= t.LC_FiLastGr(ut); ++n) {
        const LC_BGR b{ut, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0)
            continue;
        snr.insert(t.LC_GetSn());
        if (para.sGrNavn != L_FLATE)
            continue;
        ++r.flater;
        const std::vector<int32_t> rl = KlippLesRef(t);
        ref.insert(ref.end(), rl.begin(), rl.end());
        const std::unique_ptr<OGRGeometry> g = map.MapTilOgr(true);
        CPLPushErrorHandler(CPLQuietErrorHandler);
        const bool gyldig = g && g->IsValid();
        CPLPopErrorHandler();
        if (!gyldig)
            ++r.ugyldige;
        else
            r.areal += g->toPolygon()->get_Area();
    }
    for (int32_t s : ref)
        if (s != LC_REF_START && s != LC_REF_SLUTT && !snr.count(s < 0 ? -s : s))
            ++r.uloste;
    return r;
}

void PrintTo(const KftTilfelle& c, std::ostream* os)
{
    *os << c.navn;
}

class KlippFlate : public KlippTestFil, public ::testing::WithParamInterface<KftTilfelle> {};

TEST_P(KlippFlate, FlatenBlirGyldigMedArealetAvSnittet)
{
    const KftTilfelle& c = GetParam();
    CTirbo t;
    LC_FILADM* fil = apne(t, c.data);
    ASSERT_NE(fil, nullptr);
    const double x[4] = {0, 10, 10, 0}, y[4] = {0, 0, 10, 10};
    LC_FILADM* ut = klippOgApne(t, fil, x, y, 4);
    ASSERT_NE(ut, nullptr);
    const KftUtfil r = kftLesUtfil(t, ut);
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);

    const OGRPolygon klipp = kftPolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    const OGRPolygon original = kftPolygon(c.flate);
    const double forventet = KlippArealInni(original, klipp);
    ASSERT_GT(forventet, 0.0);

    EXPECT_EQ(r.flater, 1);
    EXPECT_EQ(r.ugyldige, 0);
    EXPECT_NEAR(r.areal, forventet, 1e-3);
    EXPECT_EQ(r.uloste, 0);
}

const std::string kftRamme =
    ".KURVE 1:\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n300 -300\r\n300 300\r\n700 300\r\n700 -300\r\n300 -300\r\n";

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, KlippFlate,
    ::testing::Values(
        // The representation point inside the polygon: the old group carries the inner part.
        KftTilfelle{"RepInni", kftRamme + ".FLATE 2:\r\n..OBJTYPE Dam\r\n..REF :1\r\n..N\xC3\x98\r\n500 100\r\n",
                    {{{-3, 3}, {3, 3}, {3, 7}, {-3, 7}}}},
        // Outside: the inner part is a new group with the surface's attributes.
        KftTilfelle{"RepUtenfor", kftRamme + ".FLATE 2:\r\n..OBJTYPE Dam\r\n..REF :1\r\n..N\xC3\x98\r\n500 -200\r\n",
                    {{{-3, 3}, {3, 3}, {3, 7}, {-3, 7}}}},
        // An island the ring also crosses.
        KftTilfelle{"MedOy",
                    ".KURVE 1:\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n200 -400\r\n200 400\r\n800 400\r\n800 -400\r\n"
                    "200 -400\r\n"
                    ".KURVE 2:\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n400 -100\r\n600 -100\r\n600 100\r\n400 100\r\n"
                    "400 -100\r\n"
                    ".FLATE 3:\r\n..OBJTYPE Dam\r\n..REF :1 (:2)\r\n..N\xC3\x98\r\n500 200\r\n",
                    {{{-4, 2}, {4, 2}, {4, 8}, {-4, 8}}, {{-1, 4}, {-1, 6}, {1, 6}, {1, 4}}}}),
    [](const ::testing::TestParamInfo<KftTilfelle>& i) { return std::string(i.param.navn); });

// Two neighbouring two-point lines with the same ends in a surface to
// rebuild: the first goes, and both surfaces around it refer to the second
// (the one beside it with the opposite sign).
TEST_F(KlippTestFil, ToPunktslinjerSlaasSammen)
{
    CTirbo t;
    LC_FILADM* fil = apne(t, ".LINJE 1:\r\n..N\xC3\x98\r\n0 0\r\n500 0\r\n"
                             ".LINJE 2:\r\n..N\xC3\x98\r\n0 0\r\n500 0\r\n"
                             ".KURVE 3:\r\n..N\xC3\x98\r\n500 0\r\n500 500\r\n0 500\r\n0 0\r\n"
                             ".FLATE 4:\r\n..REF :3 :1 :2\r\n..N\xC3\x98\r\n200 200\r\n"
                             ".KURVE 6:\r\n..N\xC3\x98\r\n0 0\r\n0 -500\r\n500 -500\r\n500 0\r\n"
                             ".FLATE 5:\r\n..REF :6 :-1\r\n..N\xC3\x98\r\n200 -200\r\n");
    ASSERT_NE(fil, nullptr);
    const LC_BGR flate{fil, 4};
    t.LC_SetBt(&flate, 5);
    EXPECT_EQ(RED_SlaaSammenToPunktslinjer(t, fil, 0.01), 1);
    std::set<int32_t> snr;
    std::vector<std::vector<int32_t>> refs;
    for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
        const LC_BGR b{fil, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0)
            continue;
        snr.insert(t.LC_GetSn());
        if (para.sGrNavn == L_FLATE) {
            refs.push_back(KlippLesRef(t));
        }
    }
    EXPECT_FALSE(snr.count(1));
    EXPECT_TRUE(snr.count(2));
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0], (std::vector<int32_t>{3, 2, 2}));
    EXPECT_EQ(refs[1], (std::vector<int32_t>{6, -2}));
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

// Tidying the boundary curves before the rebuild: a curve shorter than the
// resolution with equal ends goes, the others stay; a surface without bit 5
// is left alone.
TEST_F(KlippTestFil, KorteLukkedeKantkurverFjernes)
{
    CTirbo t;
    LC_FILADM* fil = apne(t, ".KURVE 1:\r\n..N\xC3\x98\r\n100 100\r\n100 100\r\n"
                             ".KURVE 2:\r\n..N\xC3\x98\r\n0 0\r\n0 500\r\n"
                             ".KURVE 3:\r\n..N\xC3\x98\r\n0 500\r\n500 500\r\n500 0\r\n0 0\r\n"
                             ".FLATE 4:\r\n..REF :2 :3\r\n..N\xC3\x98\r\n200 200\r\n");
    ASSERT_NE(fil, nullptr);
    for (int32_t n : {1, 2}) {
        const LC_BGR b{fil, n};
        t.LC_SetBt(&b, 17);
    }
    EXPECT_EQ(RED_ByggFlaterPaaNytt(t, fil, 0.01), 0);
    std::vector<int16_t> navn;
    for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
        const LC_BGR b{fil, n};
        LC_GR_PARA para;
        navn.push_back(t.LC_RxGrRec(&b, LC_LES_RB, &para) && para.sGrNavn >= 0 ? para.sGrNavn : int16_t(-1));
    }
    const std::vector<int16_t> forventet{-1, L_KURVE, L_KURVE, L_FLATE};
    EXPECT_EQ(navn, forventet);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

} // namespace
