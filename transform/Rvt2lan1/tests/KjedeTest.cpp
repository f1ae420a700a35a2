/*
 * Exercises the range check on input coordinates and the two chains that carry a point between
 * systems numbered by code, ChainUp towards higher codes and ChainDown towards lower ones. The
 * fixture holds the state and gives it a common-point file without points, so the step between the
 * datums falls back on Helmert and reports -7. A geoid is added only by the tests that need one.
 * Expected values come from PROJ, from the library's single steps, or from going there and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Avvik.h"
#include "FellesPunkt.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "Kjede.h"
#include "ProjReferanse.h"
#include "Tekst.h"
#include "Tilstand.h"
#include "TmComplex.h"
#include "ZoneShift.h"

namespace rvt {
namespace {

using test::kRad;

// Six units to the degree: 15 units are 2.5 degrees, or 0.0436 radians.
constexpr double kAkseEnhet = 343.774677078;   // units of 10' per radian

TEST(CheckInputRange, PlausibleRangesOfEachSystem)
{
    struct Tilfelle {
        int32_t kode, sone;
        double c1, c2, c3;
        int32_t status;
    };
    // Several rows lie on either side of a limit: for code 7 an easting of 2.5e6 passes and 2.6e6
    // gives 19. Axis 9 is refused for code 4, and so is a value that is not a number, which a test
    // written only as "outside the limits" would let through.
    const Tilfelle tilfeller[] = {
        {1, 0, 3e6, 6e5, 5.5e6, 0},   {8, 0, 3e6, 6e5, 6.5e6, 19},    {2, 0, 1.0, 0.2, 100, 0},
        {6, 0, 1.57, 0.2, 100, 19},   {6, 0, 1.0, 0.2, 25001, 19},     {6, 0, 1.0, 0.2, -501, 19},
        {3, 33, 7e6, 5e5, 0, 0},      {7, 33, 7e6, 2.6e6, 0, 19},      {7, 33, 7e6, 2.5e6, 0, 0},
        {7, 33, 1.7e7, 2.5e6, 0, 0},  {7, 33, 2.1e7, 5e5, 0, 19},      {4, 3, 100000, 0, 99999, 0},
        {4, 3, 1300000, 0, 0, 19},    {4, 9, 100000, 0, 0, 19},        {4, 8, 1200000, 150000, 0, 19},
        {5, 0, 1.1, 0.3, 0, 0},       {5, 0, 1.1, 0.6, 0, 19},         {9, 0, 0, 0, 1e9, 0},
        {10, 0, 0, 0, 1e9, 0},        {11, 0, 1.1, 0.3, 0, 0},         {11, 0, 1.1, 0.9, 0, 19},
        {12, 0, 0, 0, 0, 0},          {13, 0, 0, 0, 0, 19},            {0, 0, 0, 0, 0, 19},
        {6, 0, std::nan(""), 0.2, 0, 19},
    };
    for (const Tilfelle& t : tilfeller) {
        // The first coordinate is passed by reference and may be changed, so the constant table
        // needs a copy.
        double c1 = t.c1;
        EXPECT_EQ(CheckInputRange(t.kode, t.sone, c1, t.c2, t.c3), t.status) << t.kode << " " << t.c1 << " " << t.c2;
    }
    double x = 0.00001;
    EXPECT_EQ(CheckInputRange(12, 0, x, 0, 0), 0);
    // The small value is replaced by exactly 0.0001 for this code, not just accepted.
    EXPECT_EQ(x, 0.0001);
}

class Kjede_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.mappe = mappe.sti();
        // No common points: the Helmert fall-back joins the datums.
        test::skrivFellesPunktFil(mappe / "tom.bin", {});
        skrivBlankfylt(t.fellesPunktFil.data(), t.fellesPunktFil.size(), (mappe / "tom.bin").string());
    }
    void geoide()
    {
        // Both files come from the same function and spacing, so the library and PROJ work from
        // equal geoid heights.
        test::skrivGrid(mappe / "geoide.bin", test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.05, 0.1, test::syntetiskGeoide));
        test::skrivGtx(mappe / "geoide.gtx", test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.05, 0.1, test::syntetiskGeoide));
        t.settEnhetNavn(kGeoideEnhet, (mappe / "geoide.bin").string());
    }
    // A tilSone of 0 asks the chain to choose the zone or axis, and the choice is written back. A
    // caller that reuses the variable must set it to 0 again, or the earlier choice becomes a
    // request.
    KjedeSvar opp(int32_t fra, int32_t til, int32_t fraSone, int32_t& tilSone, double c1, double c2, double c3)
    {
        int32_t hjelp = 5;
        return ChainUp(t, fra, til, fraSone, tilSone, c1, c2, c3, hjelp);
    }
    KjedeSvar ned(int32_t fra, int32_t til, int32_t fraSone, int32_t& tilSone, double c1, double c2, double c3)
    {
        int32_t hjelp = 5;
        return ChainDown(t, fra, til, fraSone, tilSone, c1, c2, c3, hjelp);
    }
    test::TempMappe mappe;
    Rvt2lan1Tilstand t;
};

TEST_F(Kjede_, Ed50ZoneIsNormalisedBeforeTheNgoPolynomials)
{
    int32_t tilSone = 0;
    const KjedeSvar s = opp(3, 4, 33, tilSone, 7100000.0, 290000.0, 12.0);
    ASSERT_EQ(s.status, 0);
    double n = 0, e = 0, n2 = 0, e2 = 0;
    int32_t status = 0, akse = 0;
    // The expected result is put together by hand: from zone 33 to 32, then the polynomials to an
    // NGO axis, then the choice of axis.
    ZoneShift(33, 32, 7100000.0, 290000.0, n, e, status);
    NgoUtmEd50(32, akse, n, e, n2, e2, status);
    int32_t valgt = 0;
    // From code 4 to code 4 the chain only settles the axis and converts to it.
    const KjedeSvar direkte = opp(4, 4, akse, valgt, n2, e2, 12.0);
    // The chain reaches zone 32 through ED50 geographic coordinates.
    EXPECT_EQ(tilSone, valgt);
    EXPECT_NEAR(s.r1, direkte.r1, 0.002);
    EXPECT_NEAR(s.r2, direkte.r2, 0.002);
    // The height takes no part in these plane conversions, so it must come back exactly.
    EXPECT_EQ(s.r3, 12.0);
}

TEST_F(Kjede_, AxisChoiceKeepsSouthernPointsOnAxis3)
{
    // 2 degrees 40 minutes east of Oslo lies in axis 4 by its longitude.
    const double dlon = (2.0 + 40.0 / 60.0) * kRad;
    for (const auto& [lat, ventet] : {std::pair{64.5, 4}, std::pair{62.0, 3}}) {
        double n = 0, e = 0;
        ASSERT_EQ(TmComplex(kNgoAkse, 1, lat * kRad, dlon, n, e), 0);
        int32_t tilSone = 0;
        const KjedeSvar s = opp(4, 4, 3, tilSone, n, e, 0.0);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(tilSone, ventet) << lat;
        // The northing decides: 64.5 N lies above 631270 m and moves to axis 4, while 62 N lies
        // below and stays on axis 3. This confirms that the two latitudes really fall on either
        // side of the limit.
        EXPECT_EQ(n >= 631270.0, ventet == 4);
    }
    // A longitude beyond every axis.
    double n = 0, e = 0;
    // Nine degrees east of the meridian of axis 8 is 110 + 54 = 164 units, past the last eastern
    // limit of 125.
    ASSERT_EQ(TmComplex(kNgoAkse, 1, 70 * kRad, 9.0 * kRad, n, e), 0);
    int32_t tilSone = 0;
    EXPECT_EQ(opp(4, 4, 8, tilSone, n, e, 0.0).status, kStatusIngenAkseOpp);
    tilSone = 0;
    // The same refusal has a status of its own in the downward chain.
    EXPECT_EQ(ned(6, 4, 0, tilSone, 70 * kRad, 35 * kRad, 0.0).status, kStatusIngenAkseNed);
}

TEST_F(Kjede_, EurefZonesIncludingSvalbard)
{
    struct Tilfelle {
        double lat, lon;
        int32_t sone;
    };
    // At 60 N, 5 E the regular six-degree strips would give zone 31, but zone 32 is widened
    // westwards to 3 E there. At 2 E the point is still in 31.
    for (const Tilfelle& c : {Tilfelle{78, 15, 33}, {78, 25, 35}, {60, 5, 32}, {60, 2, 31}, {70, 28, 35}}) {
        int32_t tilSone = 0;
        const KjedeSvar s = opp(6, 7, 0, tilSone, c.lat * kRad, c.lon * kRad, 0.0);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(tilSone, c.sone) << c.lat << " " << c.lon;
    }
}

TEST_F(Kjede_, HeightsToCartesianWithAndWithoutTheGeoid)
{
    // An ellipsoidal height (10000 more) asks no geoid: there is none here.
    int32_t tilSone = 0;
    double n = 0, e = 0;
    ASSERT_EQ(TmComplex(kEurefUtm, 1, 61 * kRad, 1 * kRad, n, e), 0);
    // The 10000 is a mark and not part of the height, so 123 m must remain.
    KjedeSvar s = opp(7, 8, 32, tilSone, n, e, 10123.0);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.geoideStatus, 0);
    double lat = 0, lon = 0, h = 0;
    GeoKartGrs80(2, lat, lon, h, s.r1, s.r2, s.r3, 6378137.0, 0.003352810681);
    EXPECT_NEAR(h, 123.0, 1e-6);
    // Without a geoid the height is taken as ellipsoidal and the status tells.
    s = opp(6, 8, 0, tilSone, 61 * kRad, 10 * kRad, 80.0);
    EXPECT_EQ(s.status, 0);
    // The missing geoid has its own field: the chain's status stays 0, and a caller must read both
    // to know which kind of height was used.
    EXPECT_EQ(s.geoideStatus, 73);
    GeoKartGrs80(2, lat, lon, h, s.r1, s.r2, s.r3, 6378137.0, 0.003352810681);
    EXPECT_NEAR(h, 80.0, 1e-6);
    // The equator converts like any latitude.
    s = opp(6, 8, 0, tilSone, 0.0, 0.5, 10100.0);
    EXPECT_EQ(s.status, 0);
    // On the equator the radius is the semi-major axis plus the height: 6378137 + 100.
    EXPECT_NEAR(s.r1, 6378237.0 * std::cos(0.5), 1e-6);
    EXPECT_NEAR(s.r3, 0.0, 1e-9);

    geoide();
    s = opp(6, 8, 0, tilSone, 50 * kRad, 10 * kRad, 80.0);   // outside the grid
    // A point outside the grid gives 71, distinct from the 73 given when there is no geoid at all.
    EXPECT_EQ(s.geoideStatus, 71);
}

TEST_F(Kjede_, EurefGeographicAndCartesianAgreeWithProjOnTheSameGeoid)
{
    geoide();
    // PROJ's vgridshift multiplies by -1 unless told otherwise. With +1 the geoid height is added,
    // giving the ellipsoidal height that the cart step needs.
    const test::ProjReferanse proj("+proj=pipeline +step +proj=vgridshift +multiplier=1 +grids=" +
                                   (mappe / "geoide.gtx").string() + " +step +proj=cart +ellps=GRS80");
    test::Tilfeldig tilfeldig(41);
    test::StorstAvvik fram, tilbake;
    for (int i = 0; i < 100; ++i) {
        // Kept inside the geoid grid, 57 to 72 N and 4 to 32 E, since the loop demands a geoid
        // status of 0.
        const double lat = tilfeldig.mellom(58, 71) * kRad, lon = tilfeldig.mellom(5, 30) * kRad,
                     h = tilfeldig.mellom(0, 2000);
        int32_t tilSone = 0;
        const KjedeSvar s = opp(6, 8, 0, tilSone, lat, lon, h);
        ASSERT_EQ(s.status, 0);
        ASSERT_EQ(s.geoideStatus, 0);
        const auto p = proj.forover(lon, lat, h);
        fram.mål(std::hypot(s.r1 - p.x, s.r2 - p.y, s.r3 - p.z), test::tall(lat / kRad) + " " + test::tall(lon / kRad));
        const KjedeSvar b = ned(8, 6, 0, tilSone, s.r1, s.r2, s.r3);
        ASSERT_EQ(b.status, 0);
        // The angle differences are turned into metres on the ground before they are combined with
        // the height difference.
        tilbake.mål(std::hypot(test::bakkeavstand(lat, b.r1 - lat, b.r2 - lon), b.r3 - h), "");
    }
    fram.skriv("EUREF89 geographic with geoid to cartesian against PROJ");
    tilbake.skriv("EUREF89 geographic to cartesian and back (one Bowring step)");
    EXPECT_LT(fram.verdi, 0.0001) << fram.hvor;
    EXPECT_LT(tilbake.verdi, 0.001) << tilbake.hvor;
}

TEST_F(Kjede_, Ed50GeographicAndCartesianAgreeWithProj)
{
    // ED50 uses the international ellipsoid, not GRS80.
    const test::ProjReferanse proj("+proj=cart +ellps=intl");
    int32_t tilSone = 0;
    const KjedeSvar s = ned(2, 1, 0, tilSone, 1.1, 0.2, 250.0);
    ASSERT_EQ(s.status, 0);
    const auto p = proj.forover(0.2, 1.1, 250.0);
    EXPECT_LT(std::hypot(s.r1 - p.x, s.r2 - p.y, s.r3 - p.z), 1e-6);
    const KjedeSvar b = opp(1, 2, 0, tilSone, s.r1, s.r2, s.r3);
    EXPECT_NEAR(b.r1, 1.1, 1e-9);
    EXPECT_NEAR(b.r2, 0.2, 1e-9);
    EXPECT_NEAR(b.r3, 250.0, 0.001);
}

TEST_F(Kjede_, Ed50AndEurefAreJoinedOnlyInsideTheArea)
{
    int32_t tilSone = 0;
    EXPECT_EQ(opp(2, 6, 0, tilSone, 50 * kRad, 10 * kRad, 0.0).status, kStatusUtenforEd50);
    // This chain stays clear of the direct ED50 to EUREF89 step, so whatever else it reports, it
    // must not be that step's refusal.
    EXPECT_NE(opp(2, 4, 0, tilSone, 50 * kRad, 10 * kRad, 0.0).status, kStatusUtenforEd50);
    EXPECT_EQ(ned(6, 2, 0, tilSone, 50 * kRad, 10 * kRad, 0.0).status, kStatusUtenforEd50);
    tilSone = 0;
    // From EUREF89 towards NGO1948 the common points come first, and they refuse the position with
    // a status of their own.
    EXPECT_EQ(ned(6, 4, 0, tilSone, 50 * kRad, 10 * kRad, 0.0).status, kFpUtenforOmraade);
    // Inside, ED50 to EUREF89 and back returns the start.
    tilSone = 0;
    const KjedeSvar e = opp(2, 6, 0, tilSone, 61 * kRad, 9 * kRad, 15.0);
    ASSERT_EQ(e.status, -7);   // no common points: the Helmert fall-back
    const KjedeSvar b = ned(6, 2, 0, tilSone, e.r1, e.r2, e.r3);
    ASSERT_EQ(b.status, 0);
    EXPECT_LT(test::bakkeavstand(61 * kRad, b.r1 - 61 * kRad, b.r2 - 9 * kRad), 0.01);
    // The change of datum leaves the height alone, hence the exact comparison.
    EXPECT_EQ(b.r3, 15.0);
}

// The common-point note survives only when no later step reports a status.
TEST_F(Kjede_, TheCommonPointNoteReachesTheCallerWhereItIsTheLastStep)
{
    int32_t tilSone = 0;
    EXPECT_EQ(opp(5, 6, 0, tilSone, 61 * kRad, 10 * kRad, 0.0).status, -7);
    EXPECT_EQ(ned(6, 5, 0, tilSone, 61 * kRad, 10 * kRad, 0.0).status, -7);
    tilSone = 0;
    // Going on to UTM adds a projection step, and its 0 replaces the -7.
    EXPECT_EQ(opp(5, 7, 0, tilSone, 61 * kRad, 10 * kRad, 0.0).status, 0);
    tilSone = 0;
    EXPECT_EQ(ned(6, 4, 0, tilSone, 61 * kRad, 10 * kRad, 0.0).status, 0);
    // The common-point file missing stops the chain.
    skrivBlankfylt(t.fellesPunktFil.data(), t.fellesPunktFil.size(), (mappe / "mangler.bin").string());
    // The state remembers that the common points are built. Without clearing this flag the new
    // file name would not be tried.
    t.felles.bygget = false;
    EXPECT_EQ(opp(5, 6, 0, tilSone, 61 * kRad, 10 * kRad, 0.0).status, kFpFilMangler);
}

TEST_F(Kjede_, NgoAxesAndEd50ZonesRoundTrip)
{
    test::Tilfeldig tilfeldig(12);
    test::StorstAvvik avvik;
    for (int i = 0; i < 200; ++i) {
        const double lat = tilfeldig.mellom(58, 71), lonOslo = tilfeldig.mellom(-5, 20);
        int32_t akse = 0;
        // The axis of the longitude: the first eastern limit east of it.
        const double u = lonOslo * 6.0;
        const double grenser[8] = {-21, -7, 7.5, 26, 49, 73, 97.5, 125};
        // At 3 degrees east of Oslo u is 18: the loop passes -21, -7 and 7.5 and stops at 26,
        // which gives axis 4 with its meridian at 15, 3 units away. The draws end at 20 degrees,
        // or 120 units, so the axis never exceeds 8.
        while (akse < 8 && grenser[akse] <= u)
            ++akse;
        ++akse;
        const double meridian[8] = {-28, -14, 0, 15, 37, 61, 85, 110};
        double n = 0, e = 0;
        ASSERT_EQ(TmComplex(kNgoAkse, 1, lat * kRad, (u - meridian[akse - 1]) / kAkseEnhet, n, e), 0);
        if (CheckInputRange(4, akse, n, e, 0.0) != 0)
            continue;   // not land of that axis
        int32_t sone = 0;
        const KjedeSvar ed = ned(4, 3, akse, sone, n, e, 0.0);
        ASSERT_EQ(ed.status, 0) << lat << " " << lonOslo;
        // The axis is fixed for the return. Left at 0, the chain could choose another axis, and
        // the coordinates could not be compared with the start.
        int32_t tilbakeAkse = akse;
        const KjedeSvar ngo = opp(3, 4, sone, tilbakeAkse, ed.r1, ed.r2, 0.0);
        ASSERT_EQ(ngo.status, 0) << lat << " " << lonOslo;
        avvik.mål(std::hypot(ngo.r1 - n, ngo.r2 - e), test::tall(lat) + " " + test::tall(lonOslo));
    }
    avvik.skriv("NGO1948 to ED50 UTM and back");
    EXPECT_LT(avvik.verdi, 0.01) << avvik.hvor;
}

TEST_F(Kjede_, RefusesCodesOutsideTheChain)
{
    int32_t tilSone = 0;
    EXPECT_EQ(opp(0, 4, 0, tilSone, 0, 0, 0).status, kStatusKode);
    EXPECT_EQ(opp(5, 9, 0, tilSone, 0, 0, 0).status, kStatusKode);
    EXPECT_EQ(ned(1, 0, 0, tilSone, 0, 0, 0).status, kStatusKode);
    // Both codes are valid here, but the downward chain does not go from 3 to 4.
    EXPECT_EQ(ned(3, 4, 0, tilSone, 0, 0, 0).status, kStatusKode);
    // The axes run from 1 to 8, so a request for axis 9 is refused rather than replaced by a
    // choice.
    tilSone = 9;
    EXPECT_EQ(ned(6, 4, 0, tilSone, 61 * kRad, 10 * kRad, 0).status, 41);
}

} // namespace
} // namespace rvt
