#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Avvik.h"
#include "Omraade.h"

namespace rvt {
namespace {

// The tests compare in degrees by the factor 57.29577951.
double rad(double grader) { return grader / 57.29577951; }

TEST(FinOmrIntern, IsABox)
{
    EXPECT_EQ(FinOmrIntern(rad(60), rad(10)), 1);
    EXPECT_EQ(FinOmrIntern(rad(60), rad(-6)), -1);
    EXPECT_EQ(FinOmrIntern(rad(75), rad(10)), -1);
    EXPECT_EQ(FinOmrIntern(rad(55), rad(10)), -1);
    EXPECT_EQ(FinOmrIntern(rad(60), rad(40)), 1);
    EXPECT_EQ(FinOmrIntern(rad(60), rad(-5)), -1);
}

TEST(Finomr2, TestsTheRefinedBoundary)
{
    EXPECT_EQ(finomr2Side(rad(60), rad(10)), 1);
    EXPECT_EQ(finomr2Side(rad(60), rad(44.168)), -1);   // bounding test, not the boundary
    EXPECT_EQ(finomr2Side(rad(56.0), rad(1.0)), -1);    // west of the first edge
    EXPECT_EQ(finomr2Side(rad(70), rad(20)), 1);
    EXPECT_EQ(finomr2Side(rad(74), rad(5)), -1);
    std::array<double, 6> lat{}, lon{};
    finomr2Hjorner(lat, lon);
    EXPECT_DOUBLE_EQ(lat[2], 69.65489959716797);
    EXPECT_DOUBLE_EQ(lon[2], 44.168701171875);
    EXPECT_EQ(lat[0], lat[5]);
}

TEST(KryssRegel, CountsEdgesCrossedWestOfThePosition)
{
    // A square with a notch; vertex latitudes at 1 and 2 are not counted.
    const std::vector<float> b{0, 0, 3, 3, 2, 2, 1, 1, 0};
    const std::vector<float> l{0, 4, 4, 0, 0, 2, 2, 0, 0};
    const Omriss omriss{b, l, 0, 3, 0, 4};
    struct Tilfelle {
        double lat, lon;
        int32_t svar;
    };
    const Tilfelle tilfeller[] = {
        {0.5, 1.0, 5},  {1.5, 1.0, -5}, {1.5, 3.0, 5},  {2.5, 0.5, 5}, {0.5, 4.5, -5},
        {-0.5, 1.0, -5}, {2.0, 3.0, -5},   // on a vertex latitude: its edges do not count
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(kryssRegel(omriss, 5, rad(t.lat), rad(t.lon)), t.svar) << t.lat << " " << t.lon;
}

TEST(OmrTest, RegionsAnswerWithTheirNumber)
{
    EXPECT_EQ(OmrTest3(rad(58.5), rad(9.5)), -3);   // outside the bounding range
    EXPECT_EQ(OmrTest2(rad(60.0), rad(7.0)), -2);
    EXPECT_EQ(OmrTest4(rad(58.0), rad(9.5)), -4);
    // Outside answers are always negative, inside ones positive, whatever the outline.
    for (int32_t region = 2; region <= 4; ++region) {
        const Omriss& o = omrGrense(region);
        EXPECT_EQ(o.bredde.front(), o.bredde.back());
        EXPECT_EQ(o.lengde.front(), o.lengde.back());
    }
}

} // namespace
} // namespace rvt
