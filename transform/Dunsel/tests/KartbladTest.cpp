// Positions to sheet names, through the transformation library loaded by
// name as the map-sheet library loads it.
#include <gtest/gtest.h>

#include <cmath>

#include "DunselTestHjelp.h"
#include "Kartserier.h"
#include "N50Tabeller.h"
#include "ProjReferanse.h"
#include "Statustekster.h"

namespace dunsel {
namespace {

// EUREF89 UTM of a position in degrees, in the zone whose meridian is nearest.
struct Utm {
    int16_t koordsys;
    double x, y;
};
Utm utm(double lat, double lon)
{
    const int sone = std::clamp(static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1, 31, 36);
    const rvt::test::ProjReferanse proj("EPSG:4258", "EPSG:258" + std::to_string(sone));
    const auto p = proj.forover(lon, lat);
    return {static_cast<int16_t>(sone - 10), p.y, p.x};
}

class Kartblad : public ::testing::Test {
protected:
    struct Svar {
        int16_t status;
        std::string navn;
    };
    Svar finn(int16_t koordsys, double x, double y, int32_t serie, int32_t maalestokk, int16_t soneHint = 0) const
    {
        Svar s{-1, "(none)"};
        s.status = finnKartblad(trans, tabeller, koordsys, x, y, serie, maalestokk, soneHint, s.navn);
        return s;
    }
    Svar finn(const Utm& u, int32_t serie, int32_t maalestokk, int16_t soneHint = 0) const
    {
        return finn(u.koordsys, u.x, u.y, serie, maalestokk, soneHint);
    }

    test::Rvt2lan1MedFellespunkt rvt;
    Trans trans{rvt.rvt().geoTrans, rvt.rvt().grmise};
    N50Tabeller tabeller = N50Tabeller::les(test::testdata() / kBladFil, test::testdata() / kRammeFil,
                                           test::dataMappe() / kSpesialFil);
};

TEST_F(Kartblad, ArgumentsOutsideTheSeries)
{
    EXPECT_EQ(finn(3, 590000, 35000, 0, 100).status, kUkjentSerie);
    EXPECT_EQ(finn(3, 590000, 35000, 4, 100).status, kUkjentSerie);
    for (const int16_t koordsys : {0, 9, 20, 27, 30, 37, 50, 52, 55, 84})
        EXPECT_EQ(finn(koordsys, 590000, 35000, 1, 100).status, kUkjentKoordsys) << koordsys;
    // The local grids of Møre are taken.
    EXPECT_EQ(finn(53, 100000, 50000, 1, 100).status, kOk);
}

TEST_F(Kartblad, Series1OnTheNgoAxes)
{
    const struct {
        int16_t koordsys;
        double x, y;
        int32_t maalestokk;
        const char* navn;
    } tilfeller[] = {
        {3, 590000, 35000, 100, "CT123"},
        {3, 589000, 36000, 50, "CT123-5-2"},
        {3, 590399, 32001, 20, "CT123-2-01"},
        {3, 590000, 35000, 10, "CT123-1-04"},
        {3, 590000, 35000, 5, "CT123-05-04-4"},
        {3, 590399, 32001, 5, "CT123-05-01-1"},
        {3, 589801, 32401, 5, "CT123-05-01-4"},
        {3, 590000, 35000, 200, "CST123124-20"},
        {3, 585601, 35000, 200, "CST123124-20"},
        {3, 595201, 35000, 200, "CST125126-20"},
        // A position on a part's lower or west edge lies in that part.
        {3, 589200, 33600, 20, "CT123-2-02"},
        // On the sheet's upper or east edge it takes the part along that edge.
        {3, 590400, 32001, 20, "CT123-2-01"},
        {3, 590000, 38400, 20, "CT123-2-04"},
        {3, 585601, 38400, 50, "CT123-5-4"},
    };
    for (const auto& t : tilfeller) {
        const Svar s = finn(t.koordsys, t.x, t.y, 1, t.maalestokk);
        EXPECT_EQ(s.status, kOk) << t.navn;
        EXPECT_EQ(s.navn, t.navn) << t.x << " " << t.y;
    }
    // The same place from its neighbouring axis: the axis follows the position.
    const rvt::test::ProjReferanse akse3("EPSG:27393", "EPSG:27394");
    const auto p = akse3.forover(35000, 590000);
    EXPECT_EQ(finn(4, p.y, p.x, 1, 100).navn, "CT123");
}

TEST_F(Kartblad, Series1PairsTheOuterColumnsWithTheirNeighbours)
{
    // Column A and column Æ ('[') at the far west and east of axis VIII.
    const Svar vest = finn(8, 1300000, -78000, 1, 200);
    EXPECT_EQ(vest.status, kOk);
    EXPECT_EQ(vest.navn, "HAB271272-20");
    const Svar ost = finn(8, 1300000, 78000, 1, 200);
    EXPECT_EQ(ost.status, kOk);
    EXPECT_EQ(ost.navn, "HZ[271272-20");
    EXPECT_EQ(finn(8, 1300000, 78000, 1, 100).navn, "H[271");
}

TEST_F(Kartblad, Series1Failures)
{
    EXPECT_EQ(finn(3, 590000, 35000, 1, 30).status, kSkalaOk);
    EXPECT_EQ(finn(3, -20000, 35000, 1, 100).status, kUtenforOmraade);   // south of 58°
    // East of axis VIII's longitudes the position goes to axis VII, whose
    // columns do not reach it; north of row 310 there are no rows.
    const rvt::test::ProjReferanse akse8("EPSG:4817", "EPSG:27398"), akse6("EPSG:4817", "EPSG:27396");
    const auto ost = akse8.forover(20.8, 70.9), nord = akse6.forover(10.2, 71.45);
    EXPECT_EQ(finn(8, ost.y, ost.x, 1, 100).status, kUtenforOk);
    EXPECT_EQ(finn(6, nord.y, nord.x, 1, 100).status, kUtenforOk);
    const Utm langtBorte = {22, 3000000, 500000};
    EXPECT_EQ(finn(langtBorte, 1, 100).status, kTransFeil);
    EXPECT_EQ(finn(langtBorte, 1, 100).navn, "(none)");
}

TEST_F(Kartblad, Series3OnTheUtmZones)
{
    const struct {
        int16_t koordsys;
        double x, y;
        int32_t maalestokk;
        int16_t hint;
        const char* navn;
    } tilfeller[] = {
        {22, 7200100, 500100, 100, 0, "32-10-500-250 M1:10 000"},
        {22, 7204900, 506500, 200, 32, "32-20-500-250 M1:20 000"},
        {22, 7204550, 506050, 5, 0, "32-05-500-250-77-11 M1:500"},
        {22, 7200001, 500001, 5, 0, "32-05-500-250-00-00 M1:500"},
        {22, 7200100, 500100, 10, 0, "32-1-500-250-00 M1:1 000"},
        {22, 7202500, 503300, 20, 0, "32-2-500-250-22 M1:2 000"},
        {22, 7202500, 503300, 50, 0, "32-5-500-250-11 M1:5 000"},
        {23, 7600000, 450000, 100, 33, "33-10-492-333 M1:10 000"},
    };
    for (const auto& t : tilfeller) {
        const Svar s = finn(t.koordsys, t.x, t.y, 3, t.maalestokk, t.hint);
        EXPECT_EQ(s.status, kOk) << t.navn;
        EXPECT_EQ(s.navn, t.navn);
    }
    EXPECT_EQ(finn(22, 7200100, 500100, 3, 30, 32).status, kSkalaUtm);
    EXPECT_EQ(finn(22, 5900000, 500100, 3, 100, 32).status, kUtenforOmraade);
}

// Counts the transformations that reach the library.
int gKall = 0;
rvt2lan1::GeoTrans* gEkte = nullptr;
void tellendeGeoTrans(const int16_t* fra, const int16_t* fraSone, const double* c1, const double* c2,
                      const double* c3, const int16_t* til, int16_t* tilSone, double* r1, double* r2, double* r3,
                      int16_t* status)
{
    ++gKall;
    gEkte(fra, fraSone, c1, c2, c3, til, tilSone, r1, r2, r3, status);
}

TEST_F(Kartblad, Series3WithTheZoneHintUsesThePositionAsItIs)
{
    gEkte = trans.geoTrans;
    gKall = 0;
    const Trans tellende{tellendeGeoTrans, trans.grmise};
    std::string navn;
    EXPECT_EQ(finnKartblad(tellende, tabeller, 23, 7600000, 450000, 3, 100, 33, navn), kOk);
    EXPECT_EQ(gKall, 0);
    EXPECT_EQ(navn, "33-10-492-333 M1:10 000");
    // Without the hint the zone is chosen from the geographic position first.
    EXPECT_EQ(finnKartblad(tellende, tabeller, 23, 7600000, 450000, 3, 100, 0, navn), kOk);
    EXPECT_EQ(gKall, 1);
}

TEST_F(Kartblad, Series3ChoosesTheZoneThatHoldsTheMainland)
{
    const struct {
        double lat, lon;
        int sone;   // 0: no zone (status 3)
    } tilfeller[] = {
        {60.0, 10.0, 32}, {64.5, 12.5, 32}, {59.0, 5.5, 32}, {69.5, 19.0, 33}, {70.0, 25.0, 35},
        {69.0, 29.5, 35}, {78.2, 15.6, 33}, {78.2, 12.0, 0},  {60.0, 33.0, 0},
        // West of 5° east in the south and west of 15° east in the north the
        // mainland lies in zones 32 and 33, not 35.
        {60.0, 4.5, 32},  {61.2, 4.7, 32}, {68.2, 13.9, 33}, {66.0, 13.0, 33}, {67.3, 14.4, 33},
    };
    for (const auto& t : tilfeller) {
        const Svar s = finn(utm(t.lat, t.lon), 3, 100);
        if (t.sone == 0) {
            EXPECT_EQ(s.status, kIngenSone) << t.lat << " " << t.lon;
            continue;
        }
        EXPECT_EQ(s.status, kOk) << t.lat << " " << t.lon;
        EXPECT_EQ(s.navn.substr(0, 3), std::to_string(t.sone) + "-") << t.lat << " " << t.lon;
    }
    // In zone 35 that position would lie more than 700 km west of the zone's
    // false origin.
    const rvt::test::ProjReferanse sone35("EPSG:4258", "EPSG:25835");
    EXPECT_LT(sone35.forover(4.5, 60.0).x, -700000);
    // The zone is chosen before the scale is looked at.
    EXPECT_EQ(finn(utm(60.0, 33.0), 3, 30).status, kIngenSone);
}

TEST_F(Kartblad, Series2FindsTheGridSheetOrASpecialSheet)
{
    const struct {
        double lat, lon;   // EUREF89
        int16_t status;
        const char* navn;
    } tilfeller[] = {
        {59.87, 10.55, kOk, "1814-1"},
        {59.10, 5.00, kOk, "1113-2"},        // grid sheet 1113-3 is not in the table; the frame of 1113-2 holds it
        {59.60, 5.00, kOk, "1114-2"},        // the corner rectangle of 1114-2 holds it
        {68.10, 13.20, kOk, "1031-2"},       // grid sheet 1031-3 is not in the table; the frame of 1031-2 holds it
        {59.30, 5.00, kUtenforN50, ""},      // no sheet holds it; the search stops at 1116-3
        {60.50, 13.50, kUtenforN50, ""},     // east of the grid's columns south of 62°
        {57.50, 8.00, kUtenforOmraade, ""},
        {60.00, 3.50, kUtenforOmraade, ""},
    };
    for (const auto& t : tilfeller) {
        const Svar s = finn(utm(t.lat, t.lon), 2, 100);
        EXPECT_EQ(s.status, t.status) << t.lat << " " << t.lon;
        if (t.status == kOk) {
            EXPECT_EQ(s.navn, t.navn) << t.lat << " " << t.lon;
        }
    }
    // From ED50 UTM the position goes straight to ED50 geographic.
    const rvt::test::ProjReferanse ed50("EPSG:4230", "EPSG:23032");
    const auto p = ed50.forover(10.55, 59.87);
    EXPECT_EQ(finn(32, p.y, p.x, 2, 100).navn, "1814-1");
    // The scale does not change the sheet.
    EXPECT_EQ(finn(utm(59.87, 10.55), 2, 5).navn, "1814-1");
    EXPECT_EQ(finn(utm(59.87, 10.55), 2, 0).navn, "1814-1");
    // A position the transformation refuses.
    EXPECT_EQ(finn(22, 3000000, 500000, 2, 100).status, kTransFeil);
}

TEST_F(Kartblad, Series2WithoutTablesHasNoSheets)
{
    tabeller = N50Tabeller{};
    EXPECT_EQ(finn(utm(59.87, 10.55), 2, 100).status, kUtenforN50);
}

// Fails the transformations of the special-sheet search that a sheet of zone
// 33 and a corner rectangle need, and writes values that would place the
// position inside them.
double gInneNord = 0, gInneOst = 0, gBredde = 0, gLengde = 0;
void sviktendeGeoTrans(const int16_t* fra, const int16_t* fraSone, const double* c1, const double* c2,
                       const double* c3, const int16_t* til, int16_t* tilSone, double* r1, double* r2, double* r3,
                       int16_t* status)
{
    if (*fra == 2 && *til == 7 && *tilSone == 33) {
        *r1 = gInneNord;
        *r2 = gInneOst;
        *status = 94;
        return;
    }
    if (*fra == 7 && *til == 2) {
        const bool ovre = *c2 < 280000;   // the upper left corner of 1114-2
        *r1 = gBredde + (ovre ? 3600 : -3600);
        *r2 = gLengde + (ovre ? -3600 : 3600);
        *status = 94;
        return;
    }
    gEkte(fra, fraSone, c1, c2, c3, til, tilSone, r1, r2, r3, status);
}

TEST_F(Kartblad, ASpecialSheetWhoseTransformationFailsHoldsNothing)
{
    gEkte = trans.geoTrans;
    const Trans sviktende{sviktendeGeoTrans, trans.grmise};
    // The positions in ED50 UTM, so that only the search's transformations fail.
    const auto ed50 = [&](double lat, double lon) {
        const Utm u = utm(lat, lon);
        Posisjon p;
        EXPECT_LE(trans.til({7, static_cast<int16_t>(u.koordsys + 10), u.x, u.y}, 3, 32, p), 0);
        return p;
    };
    // Inside the frame of 1031-2.
    gInneNord = 7560000;
    gInneOst = 430000;
    const Posisjon i1113 = ed50(59.1, 5.0);
    std::string navn;
    EXPECT_EQ(finnKartblad(sviktende, tabeller, 32, i1113.x, i1113.y, 2, 100, 0, navn), kOk);
    EXPECT_EQ(navn, "1113-2");

    // Around the position, for the corner rectangle of 1114-2.
    const Posisjon ingen = ed50(59.3, 5.0);
    Posisjon geo;
    ASSERT_LE(trans.til(ingen, 2, 0, geo), 0);
    gBredde = geo.x;
    gLengde = geo.y;
    navn = "(none)";
    EXPECT_EQ(finnKartblad(sviktende, tabeller, 32, ingen.x, ingen.y, 2, 100, 0, navn), kUtenforN50);
    EXPECT_EQ(navn, "(none)");
}

} // namespace
} // namespace dunsel
