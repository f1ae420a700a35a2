/*
 * Compares the ITRF and EUREF89 conversions with PROJ, first as single steps and then as whole
 * transformations run through a fixture. The fixture keeps a parameter file and three velocity
 * grids in a temporary folder and registers their names by unit number in the state that the
 * library calls take. Deviations are gathered over points and epochs as one largest value with a
 * label, and the limit is asserted after the loops, so a failure names the worst case. Tests that
 * need other files write them and register them anew before calling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "Avvik.h"
#include "GridSkriver.h"
#include "Itrf.h"
#include "ProjReferanse.h"
#include "Tilstand.h"

namespace rvt {
namespace {

using test::kRad;

// The points are geocentric, so this is a straight line in space in metres, height differences
// included.
double avstand(const Xyz& a, const Xyz& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
double avstand(const Xyz& a, const test::ProjReferanse::Punkt& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Geocentric points over the country.
std::vector<Xyz> punkter(int antall, uint32_t fro = 5)
{
    // PROJ's cart step takes longitude before latitude, in radians. The ranges drawn here stay
    // inside the fixture's velocity grids, 55 to 75 N and 0 to 35 E.
    const test::ProjReferanse cart("+proj=cart +ellps=GRS80");
    test::Tilfeldig tilfeldig(fro);
    std::vector<Xyz> p;
    for (int i = 0; i < antall; ++i) {
        const auto c = cart.forover(tilfeldig.mellom(4, 31) * kRad, tilfeldig.mellom(58, 71) * kRad,
                                    tilfeldig.mellom(-50, 2000));
        p.push_back({c.x, c.y, c.z});
    }
    return p;
}

// The same nine values that SetUp writes to the parameter file: three shifts, the scale, three
// rotations, the year 1995.0 and a last zero.
const std::array<double, 9> kParametre{12.5, -3.25, 7.0, 4.5, 1.2, -0.7, 2.4, 1995.0, 0.0};

TEST(ItrfSteg, FrameStepsAgreeWithTheEpsgTransformations)
{
    // ITRF2008 to ITRF2005 and ITRF2005 to ITRF2000, as PROJ has them from
    // the EPSG dataset (geocentric CRS codes), at several epochs.
    const test::ProjReferanse s1("EPSG:5332", "EPSG:4896"), s2("EPSG:4896", "EPSG:4919");
    // One maximum for each step keeps a failure in one from hiding behind the other. The inverses
    // share one, labelled S1 or S2.
    test::StorstAvvik a1, a2, inv;
    for (const Xyz& p : punkter(50))
        for (double t : {2000.0, 2005.0, 2009.58, 2017.25}) {
            a1.mål(avstand(itrf08Til05(p, t), s1.forover(p.x, p.y, p.z, t)), "t " + test::tall(t));
            a2.mål(avstand(itrf05Til00(p, t), s2.forover(p.x, p.y, p.z, t)), "t " + test::tall(t));
            // The inverse gets the same epoch as the forward step, since the frame parameters
            // change with time.
            inv.mål(avstand(itrf05Til08(itrf08Til05(p, t), t), p), "S1");
            inv.mål(avstand(itrf00Til05(itrf05Til00(p, t), t), p), "S2");
        }
    a1.skriv("ITRF2008 to ITRF2005 against EPSG");
    a2.skriv("ITRF2005 to ITRF2000 against EPSG");
    EXPECT_LT(a1.verdi, 0.00001) << a1.hvor;
    EXPECT_LT(a2.verdi, 0.00001) << a2.hvor;
    // Coordinates of about 6e6 m are spaced roughly 1e-9 m apart in a double, so 1e-8 leaves room
    // for rounding and nothing more. The limit against PROJ above is a hundredth of a millimetre.
    EXPECT_LT(inv.verdi, 1e-8) << inv.hvor;
}

TEST(ItrfSteg, PlateRotationAndHelmertAgreeWithProj)
{
    // The rates are arc seconds a year counted from 2009.58. At 2014.7 that is 5.12 years, so the
    // z rotation is -0.000792 * 5.12, about -0.00406; at 1995.0 the count is negative and the turn
    // goes the other way.
    const test::ProjReferanse plate(
        "+proj=helmert +drx=0.000081 +dry=0.00049 +drz=-0.000792 +t_epoch=2009.58 +convention=position_vector");
    // The file's parameters: centimetres, parts per billion, milli-arc-seconds.
    const test::ProjReferanse helmert("+proj=helmert +x=0.125 +y=-0.0325 +z=0.07 +s=0.0045 +rx=0.0012 +ry=-0.0007"
                                      " +rz=0.0024 +convention=coordinate_frame");
    test::StorstAvvik r, h, inv;
    for (const Xyz& p : punkter(50))
        for (double t : {1995.0, 2014.7}) {
            r.mål(avstand(plateRotasjon(p, t, 2009.58), plate.forover(p.x, p.y, p.z, t)), "t " + test::tall(t));
            h.mål(avstand(helmertTilEuref89(p, kParametre), helmert.forover(p.x, p.y, p.z)), "");
            inv.mål(avstand(helmertFraEuref89(helmertTilEuref89(p, kParametre), kParametre), p), "");
        }
    r.skriv("plate rotation against PROJ");
    h.skriv("Helmert to EUREF89 against PROJ");
    EXPECT_LT(r.verdi, 0.00001) << r.hvor;
    EXPECT_LT(h.verdi, 0.00001) << h.hvor;
    EXPECT_LT(inv.verdi, 1e-8);
}

TEST(ItrfSteg, GeodeticAndCartesianOnGrs80)
{
    const test::ProjReferanse cart("+proj=cart +ellps=GRS80");
    test::Tilfeldig tilfeldig(9);
    for (int i = 0; i < 100; ++i) {
        // The latitude stops a degree short of the poles, where longitude loses its meaning.
        double lat = tilfeldig.mellom(-89, 89), lon = tilfeldig.mellom(-179, 179), h = tilfeldig.mellom(-100, 9000);
        double x = 0, y = 0, z = 0;
        // Mode 1 goes from geodetic to cartesian and mode 2 back, through the same reference
        // arguments. Angles are degrees here, while PROJ gets radians.
        GeoKartGrs80(1, lat, lon, h, x, y, z, 6378137.0, 0.003352810681182319);
        const auto c = cart.forover(lon * kRad, lat * kRad, h);
        EXPECT_LT(std::hypot(x - c.x, y - c.y, z - c.z), 1e-6);
        double la = 0, lo = 0, ho = 0;
        GeoKartGrs80(2, la, lo, ho, x, y, z, 6378137.0, 0.003352810681182319);
        // 1e-11 degrees is about a thousandth of a millimetre on the ground, in line with the 1e-6
        // m allowed for the height.
        EXPECT_NEAR(la, lat, 1e-11);
        // Both sides are brought to the same turn before comparing: -179 drawn and 181 returned
        // count as equal.
        EXPECT_NEAR(lo < 0 ? lo + 360 : lo, lon < 0 ? lon + 360 : lon, 1e-11);   // 0 to 360
        EXPECT_NEAR(ho, h, 1e-6);
    }
}

// The module with its parameter file and velocity grids.
class ItrfTrans : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blanks, commas and line breaks are mixed on purpose of the format: the reader must take
        // each of them as a separator to find nine values.
        parameterfil("12.5 -3.25 7.0\n4.5\n1.2, -0.7, 2.4\n1995.0 0\n");
        fart(10.0, 20.0, 3.0);
    }
    void parameterfil(const std::string& innhold, const std::string& navn = "param.txt")
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its name is registered.
        std::ofstream(mappe / navn) << innhold;
        t.settEnhetNavn(kParameterEnhet, (mappe / navn).string());
    }
    // Uniform velocities (millimetres a year) over 55 to 75 N, 0 to 35 E.
    void fart(double nord, double ost, double opp)
    {
        // The index below relies on the three units being numbered in a row: north, east, height.
        const double v[3] = {nord, ost, opp};
        for (int16_t enhet = kFartNordEnhet; enhet <= kFartHoydeEnhet; ++enhet) {
            const double verdi = v[enhet - kFartNordEnhet];
            const auto g = test::lagGrid(55, 75, 0, 35, 1, 1, [=](double, double) { return verdi; });
            // The value is part of the name, so a second call with other velocities registers
            // other files instead of rewriting those already in use.
            const std::string navn = "fart" + std::to_string(enhet) + "_" + test::tall(verdi) + ".bin";
            test::skrivGrid(mappe / navn, g);
            t.settEnhetNavn(enhet, (mappe / navn).string());
        }
    }
    // Declared before the state, the folder object is destroyed after it.
    test::TempMappe mappe;
    Rvt2lan1Tilstand t;
};

// With the velocity grids at zero, ITRF2008 to EUREF89 is a chain of Helmert
// transformations that PROJ composes on its own.
TEST_F(ItrfTrans, Itrf2008ToEuref89AgreesWithProjWithoutVelocities)
{
    fart(0, 0, 0);
    // Without grids one pipeline serves both epochs, because the epoch travels with each point.
    const test::ProjReferanse kjede(test::itrf2008TilEuref89(0.0));
    test::StorstAvvik a;
    for (const Xyz& p : punkter(30))
        for (double epoke : {2003.5, 2019.0}) {
            Xyz e;
            ASSERT_EQ(Itrf08TilEuref89(t, p, epoke, e), 0);
            a.mål(avstand(e, kjede.forover(p.x, p.y, p.z, epoke)), "t " + test::tall(epoke));
        }
    a.skriv("ITRF2008 to EUREF89 against a PROJ pipeline");
    EXPECT_LT(a.verdi, 0.00001) << a.hvor;
}

// With velocity grids that vary over the country, PROJ's deformation steps
// on the same grids move the point as the library does.
TEST_F(ItrfTrans, Itrf2008ToEuref89AgreesWithProjWithVelocityGrids)
{
    // The same velocities are written in the library's format and in PROJ's, where east and north
    // share one file and the height has its own. A difference in the results then comes from the
    // calculation, not the data.
    const test::FartGrid f = test::skrivFartGrid(mappe.sti());
    t.settEnhetNavn(kFartNordEnhet, f.nord.string());
    t.settEnhetNavn(kFartNordEnhet + 1, f.ost.string());
    t.settEnhetNavn(kFartHoydeEnhet, f.opp.string());
    test::StorstAvvik a;
    for (double epoke : {2003.5, 2019.0}) {
        // With grids the epoch is built into the pipeline, so a new one is made for each epoch.
        const test::ProjReferanse kjede(
            test::itrf2008TilEuref89(epoke, f.ostNordCtable2.string(), f.oppGtx.string()));
        for (const Xyz& p : punkter(30)) {
            Xyz e;
            ASSERT_EQ(Itrf08TilEuref89(t, p, epoke, e), 0);
            a.mål(avstand(e, kjede.forover(p.x, p.y, p.z, epoke)), "t " + test::tall(epoke));
        }
    }
    a.skriv("ITRF2008 to EUREF89 with velocity grids against PROJ's deformation");
    EXPECT_LT(a.verdi, 0.00001) << a.hvor;
}

TEST_F(ItrfTrans, VelocitiesMoveThePointAlongTheGround)
{
    // With uniform velocities the result moves by the velocity times the
    // years from the epoch to 1995.
    for (const Xyz& p : punkter(5)) {
        // The two results differ only in the velocity grids used, so the frame steps and the
        // Helmert shift drop out of their difference.
        Xyz uten, med;
        fart(0, 0, 0);
        ASSERT_EQ(Itrf05TilEuref89(t, p, 2015.0, uten), 0);
        fart(10.0, 20.0, 3.0);
        ASSERT_EQ(Itrf05TilEuref89(t, p, 2015.0, med), 0);
        double lat = 0, lon = 0, h = 0, x = p.x, y = p.y, z = p.z;
        GeoKartGrs80(2, lat, lon, h, x, y, z, 6378137.0, 0.003352810681182319);
        // Metres a year here, where the grids hold millimetres. The local north, east and up
        // directions are taken at the starting point.
        const Xyz v = LokalTilGeosentrisk(0.010, 0.020, 0.003, lat * kRad, lon * kRad);
        // Negative, -20 years: a velocity of 10 mm a year north must move the point 0.2 m south.
        const double aar = 1995.0 - 2015.0;
        EXPECT_LT(std::hypot(med.x - uten.x - v.x * aar, med.y - uten.y - v.y * aar, med.z - uten.z - v.z * aar), 2e-5);
    }
}

TEST_F(ItrfTrans, RoundTripsAndEpochChanges)
{
    test::StorstAvvik runde, epoke, ramme;
    for (const Xyz& p : punkter(20)) {
        Xyz e, tilbake, samme;
        ASSERT_EQ(Itrf05TilEuref89(t, p, 2012.3, e), 0);
        ASSERT_EQ(Euref89TilItrf05(t, e, 2012.3, tilbake), 0);
        runde.mål(avstand(tilbake, p), "ITRF2005");
        ASSERT_EQ(Itrf08TilEuref89(t, p, 2012.3, e), 0);
        ASSERT_EQ(Euref89TilItrf08(t, e, 2012.3, tilbake), 0);
        runde.mål(avstand(tilbake, p), "ITRF2008");
        // Moving a point to the epoch it already has must leave it in place, even though the
        // velocities are not zero.
        ASSERT_EQ(EpokeFlytt05Til(t, p, 2012.3, 2012.3, samme), 0);
        epoke.mål(avstand(samme, p), "ITRF2005 to its own epoch");
        ASSERT_EQ(EpokeFlytt08(t, p, 2012.3, 2012.3, samme), 0);
        epoke.mål(avstand(samme, p), "ITRF2008 to its own epoch");
        Xyz a, b;
        ASSERT_EQ(Itrf05TilItrf08Epoke(t, p, 2012.3, 2016.0, a), 0);
        // Frames and epochs change places together on the way back: the point now starts at 2016.0
        // and returns to 2012.3.
        ASSERT_EQ(Itrf08TilItrf05Epoke(t, a, 2016.0, 2012.3, b), 0);
        ramme.mål(avstand(b, p), "ITRF2005 to ITRF2008 and back");
    }
    EXPECT_LT(runde.verdi, 1e-6) << runde.hvor;
    EXPECT_LT(epoke.verdi, 1e-8) << epoke.hvor;
    EXPECT_LT(ramme.verdi, 1e-6) << ramme.hvor;
}

TEST_F(ItrfTrans, OlderFormWithTheFilesEpoch)
{
    const Xyz p = punkter(1)[0];
    Xyz itrf = p, euref{0.0, 0.0, 0.0};
    ASSERT_EQ(Itrf05TilEuref89Epoke(t, itrf, 2010.0, euref), 0);
    // An X above 1e6 shows that the zero marking the unknown point was replaced; the points drawn
    // have an X well above this.
    EXPECT_GT(std::fabs(euref.x), 1e6);
    // Kept as a copy, since the next call overwrites the point it is given.
    const Xyz fram = euref;
    // Given the EUREF89 point (the ITRF2005 one marked by an X of 0): the
    // first-order inverse, and the forward image of the given point.
    Xyz inv{0.0, 0.0, 0.0}, gitt = fram;
    ASSERT_EQ(Itrf05TilEuref89Epoke(t, inv, 2010.0, gitt), 0);
    EXPECT_LT(avstand(inv, p), 0.001);
    // The given point has gone through the forward transformation once more, so it is not expected
    // to stay put. Fifteen years at the fixture's velocities alone make about 0.34 m, hence the
    // wide limit.
    EXPECT_LT(avstand(gitt, fram), 1.0);
}

TEST_F(ItrfTrans, MissingDataIsReportedNotUsed)
{
    const Xyz p = punkter(1)[0];
    // Start values that no transformation would give, so that the last check can tell whether a
    // failing call wrote to the result.
    Xyz ut{-1, -1, -1};
    // A point outside the velocity grids.
    EXPECT_EQ(Itrf05TilEuref89(t, Xyz{6378137.0, 0.0, 0.0}, 2015.0, ut), kItrfFartMangler);
    // A velocity grid that does not open.
    t.settEnhetNavn(kFartNordEnhet + 1, (mappe / "mangler.bin").string());
    EXPECT_EQ(Itrf05TilEuref89(t, p, 2015.0, ut), kItrfFartGrid);
    // A velocity grid with read-error values.
    const auto g = test::lagGrid(55, 75, 0, 35, 1, 1, [](double, double) { return -9999.0; });
    // This file opens and has a valid layout; only its values are unusable, which must give a
    // different status from a file that cannot be opened.
    test::skrivGrid(mappe / "feil.bin", g);
    t.settEnhetNavn(kFartNordEnhet + 1, (mappe / "feil.bin").string());
    EXPECT_EQ(Itrf05TilEuref89(t, p, 2015.0, ut), kItrfFartLesefeil);
    EXPECT_EQ(ut.x, -1);
}

TEST_F(ItrfTrans, TheParameterFileIsReadForEachRegistration)
{
    const Xyz p = punkter(1)[0];
    Xyz a, b;
    struct Tilfelle {
        const char* hva;
        std::string innhold;
        int32_t status;
    };
    // Eight values followed by a slash count as eight values, not as an unreadable ninth, so that
    // case is reported as short.
    const Tilfelle tilfeller[] = {
        {"short", "1 2 3 4 5 6 7 8\n", kItrfParamKort},
        {"not a number", "1 2 3 x 5 6 7 8 9\n", kItrfParamFeil},
        {"an empty value", "1 2 3 ,, 5 6 7 8 9\n", kItrfParamFeil},
        {"a slash before the ninth", "1 2 3 4 5 6 7 8 /\n", kItrfParamKort},
    };
    for (const Tilfelle& c : tilfeller) {
        // The name is the same for each case, so each registration must lead to a new reading or
        // the first status would repeat.
        parameterfil(c.innhold, "p.txt");
        EXPECT_EQ(Itrf05TilEuref89(t, p, 2015.0, a), c.status) << c.hva;
        EXPECT_EQ(Euref89TilItrf05(t, p, 2015.0, a), c.status) << c.hva;
        // A zero X in the second point selects the forward direction, and the parameters are still
        // checked first.
        Xyz i = p, e{0, 0, 0};
        EXPECT_EQ(Itrf05TilEuref89Epoke(t, i, 2015.0, e), c.status) << c.hva;
    }
    t.settEnhetNavn(kParameterEnhet, (mappe / "ingen.txt").string());
    EXPECT_EQ(Itrf05TilEuref89(t, p, 2015.0, a), kItrfParamMangler);

    // With zero parameters this is the base for the differences below. The velocities remain in
    // use in the three calls and cancel out.
    parameterfil("0 0 0 0 0 0 0 1995 0", "null.txt");
    ASSERT_EQ(Itrf05TilEuref89(t, p, 2015.0, a), 0);
    parameterfil("100 0 0 0 0 0 0 1995 0", "en.txt");
    ASSERT_EQ(Itrf05TilEuref89(t, p, 2015.0, b), 0);
    EXPECT_NEAR(b.x - a.x, 1.0, 1e-9);   // a new file takes effect
    // A file changed under the same name takes effect when named again.
    parameterfil("200 0 0 0 0 0 0 1995 0", "en.txt");
    ASSERT_EQ(Itrf05TilEuref89(t, p, 2015.0, b), 0);
    EXPECT_NEAR(b.x - a.x, 2.0, 1e-9);
}

} // namespace
} // namespace rvt
