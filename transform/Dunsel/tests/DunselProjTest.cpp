// The sheets checked independently with PROJ: the corners of a sheet lie on
// its edges, and the sheet of a position holds the position.
#include <gtest/gtest.h>

#include <cmath>

#include "Avvik.h"
#include "DunselTestHjelp.h"
#include "ProjReferanse.h"

namespace dunsel {
namespace {

// How far inside and outside a corner the positions are put.
constexpr double kSteg = 0.01;

// Axis 3 gives "EPSG:27393", so the axis number serves both as the library's coordinate system and
// as the last digit of the code.
std::string ngoAkse(int akse) { return "EPSG:" + std::to_string(27390 + akse); }
std::string eurefUtm(int sone) { return "EPSG:" + std::to_string(25800 + sone); }

// `maalestokk` is the scale divided by 100, as TRC_GetMap takes it: 100 for 1:10 000, 5 for 1:500.
// It must fit the sheet name, or the lookup returns a sheet of another size.
struct Ark {
    const char* navn;
    int32_t maalestokk;
};

// Each corner of `ark`, moved a little into the sheet and a little out of it
// (diagonally), is moved by PROJ into system `fra` and given back to
// TRC_GetMap: the inner position has this sheet, the outer one another.
void hjornerPaKantene(const test::Dunsel& d, const Ark& ark, int32_t serie, int16_t koordsys, int16_t fra,
                      const rvt::test::ProjReferanse& proj, int16_t soneHint)
{
    const auto h = d.hjorner(ark.navn);
    // A failed ASSERT leaves this helper only; the calling loop goes on with its next sheet.
    ASSERT_EQ(h.svar, 1) << ark.navn;
    ASSERT_EQ(h.koordsys, koordsys) << ark.navn;
    // The corners come upper left, upper right, lower left, lower right, so 0 and 1 span the width
    // and 0 and 2 the height.
    const double midtOst = (h.ost[0] + h.ost[1]) / 2, midtNord = (h.nord[0] + h.nord[2]) / 2;
    for (std::size_t i = 0; i < 4; ++i) {
        // The signs point from the corner to the middle. Corner 0 of CT123 is east 32000, north
        // 590400 and the middle 35200, 588000, so they are +1 and -1: the inner position is
        // 32000.01, 590399.99 and the outer 31999.99, 590400.01.
        const double sOst = h.ost[i] < midtOst ? 1 : -1, sNord = h.nord[i] < midtNord ? 1 : -1;
        for (const double steg : {kSteg, -kSteg}) {
            const auto p = proj.forover(h.ost[i] + sOst * steg, h.nord[i] + sNord * steg);
            // TRC_GetMap takes north before east, hence p.y first.
            const auto k = d.kart(fra, p.y, p.x, serie, ark.maalestokk, soneHint);
            if (steg > 0) {
                EXPECT_EQ(k.status, 0) << ark.navn << " corner " << i;
                EXPECT_EQ(k.navn, ark.navn) << "inside corner " << i;
            } else {
                // Only the name is compared, as the neighbouring sheet's name is not known here. A
                // failed call leaves the '#' fill, which differs too.
                EXPECT_NE(k.navn, ark.navn) << "outside corner " << i;
            }
        }
    }
}

// Positions are given on a neighbouring axis, so the library has to transform them back before it
// finds the sheet. Both axes belong to NGO1948, so no common-point file is registered.
TEST(DunselProj, Series1CornersFallOnTheSheetEdges)
{
    const test::Dunsel d;
    const struct {
        Ark ark;
        int akse, naboakse;
    } tilfeller[] = {
        {{"CT123", 100}, 3, 4},          {{"CT123-5-2", 50}, 3, 4},      {{"CT123-2-07", 20}, 3, 4},
        {{"CT123-1-37", 10}, 3, 4},      {{"CT123-05-64-4", 5}, 3, 4},   {{"CST123124-20", 200}, 3, 4},
        {{"AO100", 100}, 1, 2},          {{"BQ040-5-3", 50}, 2, 1},      {{"DM080-2-16", 20}, 4, 3},
        {{"EN200-1-10", 10}, 5, 4},      {{"GR250-05-33-2", 5}, 7, 8},   {{"HP290", 100}, 8, 7},
        {{"FKL201202-20", 200}, 6, 5},
    };
    for (const auto& t : tilfeller) {
        const rvt::test::ProjReferanse proj(ngoAkse(t.akse), ngoAkse(t.naboakse));
        hjornerPaKantene(d, t.ark, 1, static_cast<int16_t>(t.akse), static_cast<int16_t>(t.naboakse), proj, 0);
    }
}

TEST(DunselProj, Series3CornersFallOnTheSheetEdges)
{
    const test::Dunsel d;
    const struct {
        Ark ark;
        int sone, nabosone;
    } tilfeller[] = {
        {{"32-10-500-250 M1:10 000", 100}, 32, 33},    {{"32-20-480-120 M1:20 000", 200}, 32, 33},
        {{"32-5-512-123-10 M1:5 000", 50}, 32, 31},    {{"33-2-480-320-23 M1:2 000", 20}, 33, 32},
        {{"33-1-470-330-56 M1:1 000", 10}, 33, 34},    {{"35-05-505-400-34-01 M1:500", 5}, 35, 34},
        {{"35-05-505-400-77-11 M1:500", 5}, 35, 36},   {{"36-10-520-380 M1:10 000", 100}, 36, 35},
    };
    for (const auto& t : tilfeller) {
        const rvt::test::ProjReferanse proj(eurefUtm(t.sone), eurefUtm(t.nabosone));
        // Zone 32 is coordinate system 22, hence the -10. The hint names the sheet's own zone,
        // since the position arrives in the neighbour's coordinates.
        hjornerPaKantene(d, t.ark, 3, static_cast<int16_t>(t.sone - 10), static_cast<int16_t>(t.nabosone - 10), proj,
                         static_cast<int16_t>(t.sone));
    }
}

constexpr int32_t kSkalaer[] = {5, 10, 20, 50, 100, 200};

// A position inside the corners of its sheet (which lie in `proj`'s target).
void inneI(const test::Dunsel::Hjorner& h, const rvt::test::ProjReferanse::Punkt& p, const std::string& hva)
{
    // In metres: a tenth of kSteg, for rounding at a sheet edge.
    constexpr double toleranse = 0.001;
    // Taking the extremes makes the check independent of the corner order.
    const auto [ostMin, ostMax] = std::minmax_element(h.ost.begin(), h.ost.end());
    const auto [nordMin, nordMax] = std::minmax_element(h.nord.begin(), h.nord.end());
    EXPECT_GE(p.x, *ostMin - toleranse) << hva;
    EXPECT_LE(p.x, *ostMax + toleranse) << hva;
    EXPECT_GE(p.y, *nordMin - toleranse) << hva;
    EXPECT_LE(p.y, *nordMax + toleranse) << hva;
}

TEST(DunselProj, Series1SheetOfAPositionHoldsIt)
{
    const test::Dunsel d;
    // The axes' meridians from the Oslo meridian and the latitudes they serve.
    const double meridian[8] = {-28 / 6.0, -14 / 6.0, 0, 15 / 6.0, 37 / 6.0, 61 / 6.0, 85 / 6.0, 110 / 6.0};
    const double sor[8] = {58.3, 58.3, 58.3, 59.0, 64.5, 68.0, 68.5, 68.5};
    const double nord[8] = {64.5, 64.5, 68.5, 70.8, 70.8, 70.8, 70.8, 70.8};
    rvt::test::Tilfeldig tilfeldig(2024);
    for (int i = 0; i < 96; ++i) {
        // Axis and scale both follow i, and 8 and 6 share the factor 2, so an axis meets three of
        // the scales: axis 1 gets 5, 20 and 100, axis 2 gets 10, 50 and 200.
        const int akse = 1 + i % 8;
        const double lat = tilfeldig.mellom(sor[akse - 1], nord[akse - 1]);
        const double lon = meridian[akse - 1] + tilfeldig.mellom(-1.1, 1.1);   // from the Oslo meridian
        const int32_t maalestokk = kSkalaer[i % 6];
        // EPSG:4817 counts longitude from Oslo, so `lon` goes in without the offset to Greenwich.
        const rvt::test::ProjReferanse proj("EPSG:4817", ngoAkse(akse));
        const auto p = proj.forover(lon, lat);
        const std::string hva = rvt::test::tall(lat) + " " + rvt::test::tall(lon) + " 1:" + std::to_string(maalestokk * 100);
        const auto k = d.kart(static_cast<int16_t>(akse), p.y, p.x, 1, maalestokk);
        ASSERT_EQ(k.status, 0) << hva;
        const auto h = d.hjorner(k.navn);
        ASSERT_EQ(h.svar, 1) << k.navn;
        EXPECT_EQ(h.koordsys, akse) << k.navn;
        inneI(h, p, hva + " " + k.navn);
    }
}

TEST(DunselProj, Series3SheetOfAPositionHoldsIt)
{
    const test::Dunsel d;
    rvt::test::Tilfeldig tilfeldig(89);
    for (int i = 0; i < 96; ++i) {
        const double lat = tilfeldig.mellom(58.3, 71.0), lon = tilfeldig.mellom(4.6, 31.0);
        const int32_t maalestokk = kSkalaer[i % 6];
        // The standard six-degree zone: longitude 10.5 gives floor(31.75) + 1 = 32. The range
        // drawn above gives zones 31 to 36, thus systems 21 to 26.
        const int inn = static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1;
        const auto p = rvt::test::ProjReferanse("EPSG:4258", eurefUtm(inn)).forover(lon, lat);
        const std::string hva = rvt::test::tall(lat) + " " + rvt::test::tall(lon) + " 1:" + std::to_string(maalestokk * 100);
        const auto k = d.kart(static_cast<int16_t>(inn - 10), p.y, p.x, 3, maalestokk);
        ASSERT_EQ(k.status, 0) << hva;
        const auto h = d.hjorner(k.navn);
        ASSERT_EQ(h.svar, 1) << k.navn;
        const int sone = h.koordsys + 10;
        // The sheet's zone may differ from the one the position was given in: a position in zone
        // 31 still has to get a sheet in one of these three.
        EXPECT_TRUE(sone == 32 || sone == 33 || sone == 35) << k.navn;
        // The corners lie in the sheet's zone, so the position is projected anew into that zone;
        // comparing with `p` would mix two zones.
        inneI(h, rvt::test::ProjReferanse("EPSG:4258", eurefUtm(sone)).forover(lon, lat), hva + " " + k.navn);
    }
}

} // namespace
} // namespace dunsel
