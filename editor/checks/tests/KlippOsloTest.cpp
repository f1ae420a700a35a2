// The sample data clipped with a polygon across it: the ring's points inside
// the data's surfaces are in the output, every reference resolves and every
// surface is valid.
#include <gtest/gtest.h>

#include <cpl_error.h>
#include <ogr_geometry.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "KlippTestHjelp.h"
#include "RED_Klipp.h"

namespace {

using KoNokkel = std::pair<long long, long long>;

// Rounds both coordinates to whole hundredths, so two points compare as integers and tiny
// floating-point differences don't matter: 596700.0 becomes 59670000, and so does 596700.004.
KoNokkel koNokkel(double x, double y)
{
    return {std::llround(x * 100.0), std::llround(y * 100.0)};
}

// IsValid explains a failure through CPLError. The quiet handler keeps that text out of the test
// log, and each push needs its pop because the handlers form a stack.
bool koGyldig(const OGRGeometry& g)
{
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const bool ok = g.IsValid();
    CPLPopErrorHandler();
    return ok;
}

TEST_F(KlippTestFil, OsloKlippesMedPolygonOverData)
{
    const std::filesystem::path kilde = std::filesystem::path(ZS_SAMPLE) / "Oslo.sos";
    ASSERT_TRUE(std::filesystem::exists(kilde));
    // The base opens a copy in the fixture's temporary folder, which TearDown removes, so the
    // sample file itself stays as it is.
    std::filesystem::copy_file(kilde, dir / "Oslo.sos");
    CTirbo t;
    t.LC_OpenBase();
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(dir / "Oslo.sos"), LC_IDX_BYGG, 0, &fil, &status));
    ASSERT_NE(fil, nullptr);

    // The data's surfaces, to tell which ring points lie inside the data.
    CTirboOgrMapping map(&t);
    OGRMultiPolygon flater;
    for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
        const LC_BGR b{fil, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn != L_FLATE)
            continue;
        // MapTilOgr is given no group: it works on the one the LC_RxGrRec call above has just
        // read.
        const std::unique_ptr<OGRGeometry> g = map.MapTilOgr(true);
        if (g && koGyldig(*g) && wkbFlatten(g->getGeometryType()) == wkbPolygon)
            flater.addGeometry(g.get());
    }
    // With no surfaces both areas below would be zero, and their comparison would prove nothing.
    ASSERT_GT(flater.getNumGeometries(), 0);

    // A pentagon across the data: two corners inside, three outside.
    const double x[5] = {596700, 597500, 598700, 597900, 597000};
    const double y[5] = {6649300, 6648700, 6649700, 6650200, 6650800};
    // klippOgApne closes fil, so it can't be read after this. The surfaces had to be gathered
    // first; addGeometry stored clones in flater.
    LC_FILADM* ut = klippOgApne(t, fil, x, y, 5);
    ASSERT_NE(ut, nullptr);
    std::set<KoNokkel> punkter;
    std::set<int32_t> snr;
    std::vector<int32_t> ref;
    int antFlater = 0, ugyldige = 0, grupper = 0;
    double areal = 0.0;
    for (int32_t n = 1; n <= t.LC_FiLastGr(ut); ++n) {
        const LC_BGR b{ut, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0 || para.sGrNavn == L_HODE)
            continue;
        ++grupper;
        // A reference may point to a group further on in the file, so the numbers are gathered
        // here and looked up after the loop.
        snr.insert(t.LC_GetSn());
        for (int32_t i = 1; i <= t.LC_AntPkt(); ++i) {
            double e, no;
            t.LC_GetTK(i, &e, &no);
            punkter.insert(koNokkel(e, no));
        }
        if (para.sGrNavn != L_FLATE)
            continue;
        ++antFlater;
        // Reads from the group buffer, so it must come before another group is read.
        const std::vector<int32_t> r = KlippLesRef(t);
        ref.insert(ref.end(), r.begin(), r.end());
        const std::unique_ptr<OGRGeometry> g = map.MapTilOgr(true);
        if (!g || !koGyldig(*g)) {
            ++ugyldige;
            ADD_FAILURE() << "invalid surface, serial number " << t.LC_GetSn();
        } else if (wkbFlatten(g->getGeometryType()) == wkbPolygon) {
            areal += g->toPolygon()->get_Area();
        }
    }
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);

    // The surfaces' area is that of OGR's intersection of each original
    // surface with the polygon.
    const OGRPolygon pol = KlippPolygon(x, y, 5);
    double forventet = 0.0;
    for (int i = 0; i < flater.getNumGeometries(); ++i)
        forventet += KlippArealInni(*flater.getGeometryRef(i), pol);
    if (getenv("KMK_VIS"))
        std::cerr << "grupper " << grupper << " flater " << antFlater << " av " << flater.getNumGeometries() << " areal " << areal << " " << forventet << "\n";
    // The tolerance is relative: an expected area of 1000000 may be off by 100.
    EXPECT_NEAR(areal, forventet, 1e-4 * forventet);
    EXPECT_GT(grupper, 0);
    EXPECT_GT(antFlater, 0);
    EXPECT_EQ(ugyldige, 0);
    for (int32_t s : ref)
        if (s != LC_REF_START && s != LC_REF_SLUTT) {
            // A reference can be negative, and the sign is dropped before the lookup: -12 resolves
            // when serial number 12 is in the output.
            EXPECT_TRUE(snr.count(s < 0 ? -s : s)) << s;
        }
    int inni = 0;
    for (int i = 0; i < 5; ++i) {
        const OGRPoint p(x[i], y[i]);
        if (!p.Within(&flater))
            continue;
        ++inni;
        EXPECT_TRUE(punkter.count(koNokkel(x[i], y[i]))) << x[i] << " " << y[i];
    }
    // Makes sure the loop above did check two corners and didn't skip all five.
    EXPECT_EQ(inni, 2);
}

} // namespace
