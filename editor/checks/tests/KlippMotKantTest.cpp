// The cutting pass against the clip edge on a small generated file: lines
// cut at the ring and split there, a write-protected line kept while the
// edge still gets its node, swarm points outside dropped, the edge as
// boundary curves ending at the nodes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RED_Klipp.h"
#include "RED_KlippMotKant.h"
#include "RED_Kopier.h"
#include "UT_Sti.h"
#include "KlippTestHjelp.h"
#include "cKlippekant.h"

namespace {

// A group copied out of the base, so that it can be checked after other groups have been read. pkt
// and kp run in parallel: kp[i] is the node number of pkt[i].
struct KmkTGruppe {
    std::u16string navn;
    std::vector<std::pair<double, double>> pkt;
    std::vector<int16_t> kp;
    int16_t bit17 = 0;
};

// Returns the groups in file order, leaving out those that cannot be read or have a negative group
// name. The tests index the result directly, so this order matters to them.
std::vector<KmkTGruppe> kmkTLesAlle(CTirbo& t, LC_FILADM* fil)
{
    std::vector<KmkTGruppe> ut;
    for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
        const LC_BGR b{fil, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0)
            continue;
        KmkTGruppe g;
        // The first information line is the group's heading, with its leading dot, which is why
        // the tests look for names starting with ".LINJE" or ".SVERM".
        g.navn = t.LC_GetGi(1);
        for (int32_t i = 1; i <= t.LC_AntPkt(); ++i) {
            double x, y;
            // Points are numbered from 1 and come out as east, north in metres, while the test
            // data has north first in hundredths: "200 -500" becomes (-5, 2).
            t.LC_GetTK(i, &x, &y);
            g.pkt.push_back({x, y});
            g.kp.push_back(t.LC_GetKp(i));
        }
        g.bit17 = t.LC_GetBt(&b, 17);
        ut.push_back(g);
    }
    return ut;
}

class KlippMotKant : public KlippTestFil {
protected:
    // The clip ring, 10 by 10 metres, with the first corner repeated to close it. That makes five
    // points, which the node count in the first test builds on.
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
    // Run before the groups are read back, so the curves are compared after repeated points have
    // been removed.
    RED_FjernDoblePunkt(t, 0.01);
    const auto grupper = kmkTLesAlle(t, fil);

    // The road is cut at (5, 0): two pieces meeting there, with the editor's
    // node number at the cut.
    std::vector<KmkTGruppe> veg, gjerde, sverm, kurver;
    // The order of the tests matters. Edge curves are taken out first by bit 17, and the fence,
    // which is also a .LINJE, is picked out by its north value of 2 at both ends before the
    // remaining lines are counted as road.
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
    // The road ran from (5, -5) to (5, 5). Both pieces are expected here, also the one outside the
    // ring: this pass splits the line but leaves the outer piece in the file.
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
    // Of the four points, (5, 5) is inside and (10, 7) lies on the ring. (15, 5) is far outside,
    // and (-0.01, 3) is outside by a single step of the resolution, yet both must go.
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
    // Five points in the closed square plus the nodes at (5, 0) and (0, 2).
    EXPECT_EQ(ring->getNumPoints(), 7);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

// The curve has repeated points at the start, in the middle and at the end. Seven points become
// four, and the remaining ones stay although they lie on one straight line.
TEST_F(KlippMotKant, FjernDoblePunktPaaKantkurver)
{
    CTirbo t;
    LC_FILADM* fil =
        apne(t, ".KURVE 1:\r\n..N\xC3\x98\r\n0 0\r\n0 0\r\n100 0\r\n200 0\r\n200 0\r\n300 0\r\n300 0\r\n");
    ASSERT_NE(fil, nullptr);
    const LC_BGR b{fil, 1};
    // The clean-up call takes neither file nor group, just the base and the tolerance, so the
    // curve is marked as an edge curve through bit 17 beforehand.
    t.LC_SetBt(&b, 17);
    RED_FjernDoblePunkt(t, 0.01);
    const auto g = kmkTLesAlle(t, fil);
    ASSERT_EQ(g.size(), 1u);
    const std::vector<std::pair<double, double>> forventet{{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    EXPECT_EQ(g[0].pkt, forventet);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

} // namespace

namespace {

// Length of the parts of the lines inside the polygon, by OGR.
double kmkTOgrLengdeInni(const std::vector<std::vector<std::pair<double, double>>>& linjer, const OGRPolygon& pol)
{
    // Lines are measured one by one, so overlapping lines would count separately, just as separate
    // groups do in the sum taken from the output file.
    double sum = 0.0;
    for (const auto& l : linjer) {
        OGRLineString ls;
        for (const auto& p : l)
            ls.addPoint(p.first, p.second);
        sum += KlippLengdeInni(ls, pol);
    }
    return sum;
}

TEST_F(KlippMotKant, KlippPolygonMotOgrSnitt)
{
    // In east and north: road 1 goes (-5, 5), (5, 5), (5, 15) and road 2 lies inside, both with
    // the same LOKALID. One mast is at (20, 20), outside, and one at (1, 1). The surface and its
    // boundary are wholly inside, and the protected fence runs from (-5, 8) to (5, 8).
    const std::string data =
        ".LINJE 1:\r\n..OBJTYPE Veg\r\n..IDENT\r\n...LOKALID \"a\"\r\n..N\xC3\x98\r\n500 -500\r\n500 500\r\n1500 500\r\n"
        ".LINJE 2:\r\n..OBJTYPE Veg\r\n..IDENT\r\n...LOKALID \"a\"\r\n..N\xC3\x98\r\n200 200\r\n300 300\r\n"
        ".PUNKT 3:\r\n..OBJTYPE Mast\r\n..N\xC3\x98\r\n2000 2000\r\n"
        ".PUNKT 4:\r\n..OBJTYPE Mast\r\n..N\xC3\x98\r\n100 100\r\n"
        ".KURVE 5:\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n100 600\r\n100 800\r\n300 800\r\n300 600\r\n100 600\r\n"
        ".FLATE 6:\r\n..OBJTYPE Dam\r\n..REF :5\r\n..N\xC3\x98\r\n200 700\r\n"
        ".LINJE 7:\r\n..OBJTYPE Gjerde\r\n..GAVLO-FLAGG R\r\n..N\xC3\x98\r\n800 -500\r\n800 500\r\n";
    CTirbo t;
    LC_FILADM* fil = apne(t, data);
    ASSERT_NE(fil, nullptr);
    const double x[4] = {0, 10, 10, 0}, y[4] = {0, 0, 10, 10};
    LC_FILADM* ut = klippOgApne(t, fil, x, y, 4);
    ASSERT_NE(ut, nullptr);
    double veglengde = 0.0;
    int punkter = 0, gjerder = 0, flater = 0;
    std::set<std::u16string> lokalid;
    int antLokalid = 0;
    // Group name by serial number, collected over the whole output so that surface references can
    // be looked up after the loop, wherever in the file the boundary lies.
    std::map<int32_t, int16_t> snrNavn;
    std::vector<std::vector<int32_t>> refs;
    for (int32_t n = 1; n <= t.LC_FiLastGr(ut); ++n) {
        const LC_BGR b{ut, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0)
            continue;
        snrNavn[t.LC_GetSn()] = para.sGrNavn;
        std::u16string alt;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l) {
            const std::u16string linje = t.LC_GetGi(l);
            alt += linje + u"\n";
            // The whole line is kept, value included, so the set grows only for a new id while the
            // counter grows for each one found.
            if (linje.starts_with(u"...LOKALID ")) {
                lokalid.insert(linje);
                ++antLokalid;
            }
        }
        if (para.sGrNavn == L_PUNKT)
            ++punkter;
        else if (alt.find(u"Gjerde") != std::u16string::npos) {
            ++gjerder;
            EXPECT_EQ(t.LC_AntPkt(), 2);
            double e, n2;
            t.LC_GetTK(1, &e, &n2);
            // The fence still starts 5 metres outside the polygon, which shows that it was not cut
            // at east 0.
            EXPECT_EQ(e, -5.0);
        }
        else if (alt.find(u"Veg") != std::u16string::npos)
            veglengde += t.LC_BeregnLengde();
        if (para.sGrNavn == L_FLATE) {
            ++flater;
            refs.push_back(KlippLesRef(t));
        }
    }
    // Group 0 is the file head. It is read after the loop because reading it replaces the current
    // group, and before the file is closed.
    const LC_BGR hode{ut, 0};
    ASSERT_GE(t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    std::u16string hodeTekst;
    for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
        hodeTekst += t.LC_GetGi(l) + u"\n";
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);

    visUtfil();
    const OGRPolygon pol = KlippPolygon(x, y, 4);
    // Road 1 has 5 metres inside before the bend and 5 after it, and road 2 has the square root of
    // 2, so about 11.41 is expected.
    const double forventet = kmkTOgrLengdeInni({{{-5, 5}, {5, 5}, {5, 15}}, {{2, 2}, {3, 3}}}, pol);
    EXPECT_NEAR(veglengde, forventet, 0.02);
    EXPECT_EQ(punkter, 1);   // the mast outside is left out
    EXPECT_EQ(gjerder, 1);   // the write-protected fence is kept whole
    EXPECT_EQ(flater, 1);
    EXPECT_EQ(antLokalid, static_cast<int>(lokalid.size()));
    // Without this the uniqueness check above would also pass on an output with no ids at all.
    EXPECT_GE(antLokalid, 2);
    // A negative reference means the boundary is followed backwards, so the sign is dropped before
    // the lookup. The start and end markers in the list are not serial numbers and are passed
    // over.
    for (const auto& rl : refs)
        for (int32_t s : rl)
            if (s != LC_REF_START && s != LC_REF_SLUTT) {
                EXPECT_TRUE(snrNavn.count(s < 0 ? -s : s)) << s;
            }
    EXPECT_NE(hodeTekst.find(u"..ZOZO-NIV\u00C5 4"), std::u16string::npos);
    EXPECT_NE(hodeTekst.find(u"..OMR\u00C5DE"), std::u16string::npos);
}

// Arcs and circles crossing the ring: the circles are halved, every part is
// cut at the ring, and the length of the arcs left inside equals OGR's
// intersection of the (finely linearised) curves with the polygon.
TEST_F(KlippMotKant, BuerOgSirklerKuttesMotRingen)
{
    // The arc passes (-2, 8), (0, 9) and (2, 8). The first circle has its centre at (0, 5), the
    // second at (10, 5), both with radius 2, so the ring's west and east sides halve them.
    const std::string data =
        ".BUEP 1:\r\n..OBJTYPE Bue\r\n..N\xC3\x98\r\n800 -200\r\n900 0\r\n800 200\r\n"
        ".SIRKELP 2:\r\n..OBJTYPE Bue\r\n..N\xC3\x98\r\n500 -200\r\n700 0\r\n500 200\r\n"
        ".SIRKEL 3:\r\n..OBJTYPE Bue\r\n..RADIUS 2\r\n..N\xC3\x98\r\n500 1000\r\n";
    CTirbo t;
    LC_FILADM* fil = apne(t, data);
    ASSERT_NE(fil, nullptr);
    const double x[4] = {0, 10, 10, 0}, y[4] = {0, 0, 10, 10};
    LC_FILADM* ut = klippOgApne(t, fil, x, y, 4);
    ASSERT_NE(ut, nullptr);
    double lengde = 0.0;
    int deler = 0, sirkler = 0;
    for (int32_t n = 1; n <= t.LC_FiLastGr(ut); ++n) {
        const LC_BGR b{ut, n};
        LC_GR_PARA para;
        // Bit 17 leaves out the curves made from the clip edge; they would otherwise be taken for
        // parts of the input.
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0 || t.LC_GetBt(&b, 17))
            continue;
        // Counted before the arc test below skips other types, so a circle that came through
        // undivided is caught by the expectation of 0.
        if (para.sGrNavn == L_SIRKEL || para.sGrNavn == L_SIRKELP)
            ++sirkler;
        if (para.sGrNavn != L_BUEP)
            continue;
        ++deler;
        lengde += t.LC_BeregnLengde();
        // Every part that ends on the ring has a node there.
        for (int32_t i : {1, t.LC_AntPkt()}) {
            double e, n2;
            t.LC_GetTK(i, &e, &n2);
            // Only the west and east sides are tested, since the three curves meet the ring
            // nowhere else.
            if (std::abs(e) < 1e-9 || std::abs(e - 10.0) < 1e-9) {
                EXPECT_NE(t.LC_GetKp(i), 0) << e << " " << n2;
            }
        }
    }
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);
    visUtfil();
    const OGRPolygon pol = KlippPolygon(x, y, 4);
    double forventet = 0.0;
    // The same curves as three-point arcs. Where first and last point are equal, the middle one is
    // the opposite end of the diameter, so (8, 5), (12, 5), (8, 5) is the circle given by centre
    // and radius in the file.
    for (const auto& p : std::vector<std::vector<std::pair<double, double>>>{
             {{-2, 8}, {0, 9}, {2, 8}}, {{-2, 5}, {2, 5}, {-2, 5}}, {{8, 5}, {12, 5}, {8, 5}}}) {
        OGRCircularString cs;
        for (const auto& [px, py] : p)
            cs.addPoint(px, py);
        // The step is an angle in degrees, so a full circle becomes about 7200 short chords and
        // the error from straightening is far below the margin used later.
        std::unique_ptr<OGRGeometry> linje(cs.getLinearGeometry(0.05));
        forventet += KlippLengdeInni(*linje, pol);
    }
    // The middle points of the parts are stored at the resolution (0.01),
    // which moves each part's length by some thousandths.
    EXPECT_NEAR(lengde, forventet, 0.01 * deler);
    EXPECT_EQ(sirkler, 0);
    EXPECT_EQ(deler, 5);  // one of the arc, two of each circle
}

// The output path points into a folder that does not exist. The call must report this through its
// result, and the source file is still open afterwards and closed by the test.
TEST_F(KlippMotKant, UtfilSomIkkeKanLages)
{
    CTirbo t;
    LC_FILADM* fil = apne(t, ".PUNKT 1:\r\n..N\xC3\x98\r\n100 100\r\n");
    ASSERT_NE(fil, nullptr);
    const double x[4] = {0, 10, 10, 0}, y[4] = {0, 0, 10, 10};
    EXPECT_EQ(RED_KlippPolygon(t, fil, UT_FraPath(dir / "finnes-ikke" / "ut.sos"), x, y, 4),
              RED_KLIPP_UTFALL::UtfilIkkeLaget);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

// A multi-surface before its boundary in the file: the copy refers to the
// boundary's copy, since surfaces are copied after the other groups.
TEST_F(KlippMotKant, MultiflateRefererTilKopienAvGrensen)
{
    CTirbo t;
    LC_FILADM* fil = apne(t, ".MULTIFLATE 1:\r\n..OBJTYPE Dam\r\n..REF :7\r\n..N\xC3\x98\r\n200 700\r\n"
                             ".PUNKT 3:\r\n..N\xC3\x98\r\n100 100\r\n"
                             ".KURVE 7:\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n100 600\r\n100 800\r\n300 800\r\n"
                             "300 600\r\n100 600\r\n");
    ASSERT_NE(fil, nullptr);
    LC_FILADM* mal = nullptr;
    int16_t status = 0;
    t.LC_OpenSos(UT_FraPath(dir / "mal.sos"), LC_IDX_BYGG, 0, &mal, &status);
    ASSERT_NE(mal, nullptr);
    // These are positions in the file, not serial numbers: position 2 is the group written as
    // .PUNKT 3, and the boundary with serial number 7 is at position 3.
    const LC_BGR flate{fil, 1}, punkt{fil, 2};
    t.LC_SetBt(&flate, 1);
    t.LC_SetBt(&punkt, 1);
    // Two groups are marked but three are copied, because the unmarked boundary curve comes along
    // with the surface that refers to it.
    EXPECT_EQ(RED_KopierGrupper(t, RED_KOPI{mal, false, 1, {}}), 3);
    int32_t kurveSnr = 0;
    std::vector<int32_t> ref;
    for (int32_t n = 1; n <= t.LC_FiLastGr(mal); ++n) {
        const LC_BGR b{mal, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para))
            continue;
        // The copy's serial number is read from the new file rather than assumed to be 7, so the
        // test holds even if the groups are renumbered.
        if (para.sGrNavn == L_KURVE)
            kurveSnr = t.LC_GetSn();
        if (para.sGrNavn == L_MULTIFLATE) {
            ref = KlippLesRef(t);
        }
    }
    ASSERT_EQ(ref.size(), 1u);
    // Makes sure a curve was found at all; 0 is the starting value, and equality with the
    // reference would mean nothing without it.
    EXPECT_NE(kurveSnr, 0);
    EXPECT_EQ(ref[0], kurveSnr);
    t.LC_CloseDatafil(mal, LC_IDX_SLETT, 0);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

} // namespace
