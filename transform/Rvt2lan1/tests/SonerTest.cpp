/*
 * Checks the zone, map sheet, angle and projection helpers by feeding them tables of inputs with
 * known answers. The helpers return their results through reference arguments, and some of these
 * also carry the request in, so each case sets them afresh before the call. Expected values are
 * mostly literal numbers; convergence and scale are instead measured against PROJ at random
 * positions, with the largest difference held under a limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Avvik.h"
#include "ProjReferanse.h"
#include "Soner.h"

namespace rvt {
namespace {

using test::kRad;

TEST(FinnSone, ZoneOfALongitudeAndItsNeighbour)
{
    struct Tilfelle {
        double lon;
        int32_t inn, ut;
    };
    // An incoming 0 asks for the longitude's own zone and -1 for the neighbour on the nearer side,
    // while 34 comes back unchanged. Both 14 and 16 degrees lie in zone 33 with its meridian at
    // 15, so -1 gives 32 and 34. The ends are held: 3 gives 32, 40 gives 36, and 5 with -1 turns
    // inwards to 33.
    const Tilfelle tilfeller[] = {
        {3, 0, 32},  {40, 0, 36}, {10, 0, 32}, {16, 0, 33}, {25, 0, 35}, {16, -1, 34}, {14, -1, 32},
        {5, -1, 33}, {33, -1, 35}, {20, -1, 33}, {22, -1, 35}, {10, 34, 34},
    };
    for (const Tilfelle& t : tilfeller) {
        int32_t sone = t.inn;
        FinnSone(t.lon * kRad, sone);
        EXPECT_EQ(sone, t.ut) << t.lon << " " << t.inn;
    }
}

TEST(FinnAkse, AxisOfALongitudeFromOsloAndItsNeighbour)
{
    struct Tilfelle {
        double lon;   // radians from Oslo
        int32_t inn, ut;
    };
    // Axes 1 and 2 stand 28/6 and 14/6 degrees west of Oslo, so they meet at -3.5 degrees. That
    // exact value belongs to axis 2; the first row, about 5e-10 radian further west, belongs to
    // axis 1. The outermost axes have a neighbour on one side only: 1 gives 2 and 8 gives 7.
    const Tilfelle tilfeller[] = {
        {-0.06108652427792549, 0, 1}, {-0.1, 0, 1},  {-3.5 * kRad, 0, 2}, {0.0, 0, 3},  {0.3, 0, 8},
        {-0.1, -1, 2},                {0.3, -1, 7},  {0.05, -1, 5},       {0.04, -1, 3}, {0.0, 6, 6},
    };
    for (const Tilfelle& t : tilfeller) {
        int32_t akse = t.inn;
        FinnAkse(t.lon, akse);
        EXPECT_EQ(akse, t.ut) << t.lon << " " << t.inn;
    }
}

// Positions as the sheet routine reads them: latitude by the factor
// 57.29577951, longitude in arc-seconds by 206264.8062.
double bredde(double grader) { return grader / 57.29577951; }
double lengde(double grader) { return grader * 3600.0 / 206264.8062; }

TEST(M711, SheetAndQuarterOfAPosition)
{
    struct Tilfelle {
        double lat, lon;   // degrees
        int16_t blad, kvartal, status;
    };
    auto gr = [](int g, int m) { return g + m / 60.0; };
    // A sheet number is column times 100 plus row, and quarters run 1 north-east, 2 south-east, 3
    // south-west, 4 north-west. Row 15 covers 60 to 60.5 degrees, so 60 degrees 10 minutes falls
    // in its southern half.
    const Tilfelle tilfeller[] = {
        {gr(60, 10), gr(10, 45), 1915, 3, 0},
        {gr(60, 30), gr(10, 45), 1916, 3, 1},      // on a row border
        {gr(59, 50), gr(10, 50), 1914, 4, 0},
        {gr(60, 20), gr(11, 5), 1915, 4, 0},
        {gr(60, 20), gr(11, 15), 1915, 1, 0},
        {gr(60, 5), gr(11, 15), 1915, 2, 0},
        {gr(69, 40), gr(18, 57), 1534, 3, 0},      // rows of 1 degree 12 minutes
        {gr(63, 10), gr(10, 30), 1621, 3, 0},      // rows of 1 degree
        {gr(63, 20), gr(5, 0), 1121, 4, -1},       // west of the series: written all the same
    };
    for (const Tilfelle& t : tilfeller) {
        int16_t blad = -1, kvartal = -1, status = -9;
        M711(bredde(t.lat), lengde(t.lon), blad, kvartal, status);
        EXPECT_EQ(blad, t.blad) << t.lat << " " << t.lon;
        EXPECT_EQ(kvartal, t.kvartal) << t.lat << " " << t.lon;
        EXPECT_EQ(status, t.status) << t.lat << " " << t.lon;
    }
    // South of the series nothing is written.
    int16_t blad = -1, kvartal = -1, status = 0;
    // Status starts at 0 here so that the -1 must come from the call, while the -1 left in the
    // other two shows they were not touched.
    M711(bredde(57.4), lengde(10.0), blad, kvartal, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(blad, -1);
    EXPECT_EQ(kvartal, -1);
}

TEST(M711, QuartersKeptOnAnotherSheetOrMissing)
{
    // Row 18 (61.5 to 62 N, columns of 45 minutes), column 21: quarter 4 of
    // 2118 lies on 2018.
    int16_t blad = 0, kvartal = 0, status = 0;
    // Column 11 starts at 16990 arc-seconds in this row; ten columns of 2700 lead to column 21,
    // and 600 more stays in its western half.
    M711(bredde(61.8), (16990.0 + 10 * 2700.0 + 600.0) / 206264.8062, blad, kvartal, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(blad, 2018);
    EXPECT_EQ(kvartal, 1);
    // Sheet 2337 quarter 3 (row 37, 71 to 71.25 N) is split at 28 degrees
    // 17.5 minutes east.
    M711(bredde(71.1), (49750.0 + 12 * 4320.0 + 100.0) / 206264.8062, blad, kvartal, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(blad, 2237);
    EXPECT_EQ(kvartal, 2);
    // The split lies at 101850 arc-seconds. The call above used 101690, west of it; this one uses
    // 102590, east of it, and so gets another sheet.
    M711(bredde(71.1), (49750.0 + 12 * 4320.0 + 1000.0) / 206264.8062, blad, kvartal, status);
    EXPECT_EQ(blad, 2336);
    EXPECT_EQ(kvartal, 4);
    // A quarter that does not exist: 1930 (row 30, column 19) quarter 1.
    M711(bredde(67.8), (18790.0 + 8 * 3600.0 + 3000.0) / 206264.8062, blad, kvartal, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(blad, 1930);
    EXPECT_EQ(kvartal, 1);
}

TEST(Grmise, SplitsAnAngle)
{
    struct Tilfelle {
        double sek;
        int16_t g, m;
        double s;
    };
    // A value just under a full degree must carry over to 1 0 instead of showing 59 minutes and 60
    // seconds. For a negative angle all three parts take the sign: -3723.5 is -3600 - 120 - 3.5.
    const Tilfelle tilfeller[] = {
        {3599.99999, 1, 0, 1.0000000116860974e-07}, {7200.0, 2, 0, 9.999999974752427e-07},
        {3723.5, 1, 2, 3.5},                        {-3723.5, -1, -2, -3.5},
        {215999.99999, 60, 0, 1.0000000116860974e-07},
    };
    for (const Tilfelle& t : tilfeller) {
        int16_t g = -7, m = -7;
        double s = -7;
        grmise(t.sek, g, m, s);
        EXPECT_EQ(g, t.g) << t.sek;
        EXPECT_EQ(m, t.m) << t.sek;
        EXPECT_DOUBLE_EQ(s, t.s) << t.sek;
    }
}

// Convergence and scale against PROJ's factors of the same projections.
TEST(Merskl, ConvergenceAndScaleAgreeWithProj)
{
    struct Tilfelle {
        const char* hva;
        int16_t kind, sone;
        std::string proj;
        double lonFra, lonTil;
    };
    const Tilfelle tilfeller[] = {
        {"NGO1948 axis 3", 1, 3, "+proj=tmerc +lon_0=10.72291666667 +k=1 +a=6377492.0176 +rf=299.1528128", 9.5, 12},
        {"NGO1948 axis 6", 1, 6, "+proj=tmerc +lon_0=20.88958333333 +k=1 +a=6377492.0176 +rf=299.1528128", 19.5, 22},
        {"ED50 UTM 33", 2, 33, "+proj=tmerc +lon_0=15 +k=0.9996 +a=6378388 +rf=297.000008", 12, 18},
        {"EUREF89 UTM 32", 3, 32, "+proj=tmerc +lon_0=9 +k=0.9996 +ellps=GRS80", 6, 12},
        {"NTM 10", 4, 10, "+proj=tmerc +lon_0=10.5 +k=1 +ellps=GRS80", 10, 11},
    };
    test::Tilfeldig tilfeldig(3);
    for (const Tilfelle& t : tilfeller) {
        const test::ProjReferanse proj(t.proj);
        double storstKonv = 0, storstSkala = 0;
        for (int i = 0; i < 50; ++i) {
            const double lat = tilfeldig.mellom(58, 71) * kRad, lon = tilfeldig.mellom(t.lonFra, t.lonTil) * kRad;
            double konv = 0, skala = 0;
            ASSERT_TRUE(merskl(t.kind, lat, lon, t.sone, konv, skala));
            const auto f = proj.faktorer(lon, lat);
            storstKonv = std::max(storstKonv, std::fabs(konv - f.konvergens));
            // PROJ gives the scale as a factor near 1, merskl as parts per million away from 1, so
            // 0.9996 becomes -400.
            storstSkala = std::max(storstSkala, std::fabs(skala - (f.skala - 1.0) * 1e6));
        }
        std::printf("[ largest ] %s: convergence %.3g rad, scale %.3g ppm\n", t.hva, storstKonv, storstSkala);
        EXPECT_LT(storstKonv, 1e-9) << t.hva;
        EXPECT_LT(storstSkala, 0.05) << t.hva;
    }
    double konv = 1, skala = 1;
    ASSERT_TRUE(merskl(3, 60 * kRad, 9 * kRad, 32, konv, skala));
    EXPECT_NEAR(konv, 0.0, 1e-10);   // the table's meridian is 9 degrees to 10 digits
    EXPECT_NEAR(skala, -400.0, 1e-6);
    // An unknown kind, and an axis number past 8 for kind 1, must be refused by the return value.
    EXPECT_FALSE(merskl(5, 1.0, 0.1, 32, konv, skala));
    EXPECT_FALSE(merskl(1, 1.0, 0.1, 9, konv, skala));
}

} // namespace
} // namespace rvt
