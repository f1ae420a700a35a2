/*
 * Checks the tests that place a position inside or outside an area, from a plain box to outlines
 * read from a text file. The area tests take radians, while outlines and expected corners are in
 * degrees, so positions pass through radOmraadeTest first. The region tests answer with the region
 * number inside, its negative outside, and 0 when the position is within the extent but no outline
 * has been read. The file tests write small boundary files to a temporary folder and check both
 * the read status and what the regions answer afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

#include "Avvik.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "Omraade.h"

namespace rvt {
namespace {

// The tests compare in degrees by the factor 57.29577951.
double radOmraadeTest(double grader) { return grader / 57.29577951; }

// The answer is 1 inside and -1 outside. The last two longitudes probe the sides: 40 still counts
// as inside, -5 as outside.
TEST(FinOmrIntern, IsABox)
{
    EXPECT_EQ(FinOmrIntern(radOmraadeTest(60), radOmraadeTest(10)), 1);
    EXPECT_EQ(FinOmrIntern(radOmraadeTest(60), radOmraadeTest(-6)), -1);
    EXPECT_EQ(FinOmrIntern(radOmraadeTest(75), radOmraadeTest(10)), -1);
    EXPECT_EQ(FinOmrIntern(radOmraadeTest(55), radOmraadeTest(10)), -1);
    EXPECT_EQ(FinOmrIntern(radOmraadeTest(60), radOmraadeTest(40)), 1);
    EXPECT_EQ(FinOmrIntern(radOmraadeTest(60), radOmraadeTest(-5)), -1);
}

TEST(Finomr2, TestsTheRefinedBoundary)
{
    EXPECT_EQ(finomr2Side(radOmraadeTest(60), radOmraadeTest(10)), 1);
    EXPECT_EQ(finomr2Side(radOmraadeTest(60), radOmraadeTest(44.168)), -1);   // bounding test, not the boundary
    EXPECT_EQ(finomr2Side(radOmraadeTest(56.0), radOmraadeTest(1.0)), -1);    // west of the first edge
    EXPECT_EQ(finomr2Side(radOmraadeTest(70), radOmraadeTest(20)), 1);
    EXPECT_EQ(finomr2Side(radOmraadeTest(74), radOmraadeTest(5)), -1);
    std::array<double, 6> lat{}, lon{};
    // Six corners are filled in, and the last has the same latitude as the first.
    finomr2Hjorner(lat, lon);
    EXPECT_DOUBLE_EQ(lat[2], 69.65489959716797);
    EXPECT_DOUBLE_EQ(lon[2], 44.168701171875);
    EXPECT_EQ(lat[0], lat[5]);
}

TEST(KryssRegel, CountsEdgesCrossedWestOfThePosition)
{
    // A square with a notch; vertex latitudes at 1 and 2 are not counted.
    const std::vector<float> b{0, 0, 3, 3, 2, 2, 1, 1, 0};
    // Paired with b this runs 0,0 - 0,4 - 3,4 - 3,0 - 2,0 - 2,2 - 1,2 - 1,0 - 0,0 as latitude,
    // longitude: the notch is open to the west between latitudes 1 and 2, as far as longitude 2.
    const std::vector<float> l{0, 4, 4, 0, 0, 2, 2, 0, 0};
    // The four numbers are the extent: latitude 0 to 3, longitude 0 to 4.
    const Omriss omriss{b, l, 0, 3, 0, 4};
    struct Tilfelle {
        double lat, lon;
        int32_t svar;
    };
    // An odd number of crossings to the west means inside. At 1.5, 3.0 only the notch's side at
    // longitude 2 lies west, so one crossing gives 5; at 1.5, 1.0 that side lies east, so none
    // gives -5.
    const Tilfelle tilfeller[] = {
        {0.5, 1.0, 5},  {1.5, 1.0, -5}, {1.5, 3.0, 5},  {2.5, 0.5, 5}, {0.5, 4.5, -5},
        {-0.5, 1.0, -5}, {2.0, 3.0, -5},   // on a vertex latitude: its edges do not count
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(kryssRegel(omriss, 5, radOmraadeTest(t.lat), radOmraadeTest(t.lon)), t.svar) << t.lat << " " << t.lon;
}

class OmrGrenseFil : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is returned. Each call replaces the content of the one before.
    std::filesystem::path skriv(const std::string& innhold)
    {
        const auto fil = mappe / kOmrGrenserFil;
        std::ofstream(fil, std::ios::binary) << innhold;
        return fil;
    }
    test::TempMappe mappe;
};

TEST_F(OmrGrenseFil, RegionsAnswerWithTheirNumberWhereTheOutlineIsKnown)
{
    OmrGrenser g;
    // Outside each extent the outline is not needed.
    EXPECT_EQ(OmrTest3(g, radOmraadeTest(58.5), radOmraadeTest(9.5)), -3);
    EXPECT_EQ(OmrTest2(g, radOmraadeTest(60.0), radOmraadeTest(7.0)), -2);
    EXPECT_EQ(OmrTest4(g, radOmraadeTest(58.0), radOmraadeTest(9.5)), -4);
    // Inside, without an outline, the answer is unknown.
    EXPECT_EQ(OmrTest2(g, radOmraadeTest(62.5), radOmraadeTest(7.0)), 0);

    // The answers below depend on the outlines, so a failed read stops the test here.
    ASSERT_EQ(g.les(test::skrivOmrGrenser(mappe.sti())), OmrGrenser::Status::Lest);
    EXPECT_EQ(OmrTest2(g, radOmraadeTest(62.8), radOmraadeTest(7.2)), 2);
    EXPECT_EQ(OmrTest2(g, radOmraadeTest(62.0), radOmraadeTest(5.0)), -2);   // in the extent, outside the outline
    EXPECT_EQ(OmrTest3(g, radOmraadeTest(59.2), radOmraadeTest(9.55)), 3);
    EXPECT_EQ(OmrTest4(g, radOmraadeTest(58.8), radOmraadeTest(9.55)), 4);
    EXPECT_EQ(OmrTest4(g, radOmraadeTest(58.62), radOmraadeTest(9.2)), -4);
}

TEST_F(OmrGrenseFil, RefusesOutlinesThatAreNotClosedOrLeaveTheirExtent)
{
    struct Tilfelle {
        const char* hva;
        std::string innhold;
        OmrGrenser::Status status;
    };
    // Five vertices with the first repeated last, which is the closed form the reader asks for;
    // the count after the region number includes the repeat.
    const std::string firkant3 = "59.0 9.3\n59.0 9.8\n59.4 9.8\n59.4 9.3\n59.0 9.3\n";
    // The refused cases each break one rule. In "region twice" a complete outline for region 3
    // comes before the error, and it must still not be kept.
    const Tilfelle tilfeller[] = {
        {"one region, comments and blank lines", "# test\n\nOMRADE 3 5\n" + firkant3, OmrGrenser::Status::Lest},
        {"keyword in any case", "omrade 3 5\n" + firkant3, OmrGrenser::Status::Lest},
        {"not closed", "OMRADE 3 4\n59.0 9.3\n59.0 9.8\n59.4 9.8\n59.4 9.3\n", OmrGrenser::Status::Ugyldig},
        {"too few vertices", "OMRADE 3 3\n59.0 9.3\n59.0 9.8\n59.0 9.3\n", OmrGrenser::Status::Ugyldig},
        {"vertex outside the extent", "OMRADE 3 5\n59.0 9.3\n59.0 9.95\n59.4 9.8\n59.4 9.3\n59.0 9.3\n",
         OmrGrenser::Status::Ugyldig},
        {"fewer vertices than said", "OMRADE 3 6\n" + firkant3, OmrGrenser::Status::Ugyldig},
        {"region outside 2 to 4", "OMRADE 5 5\n" + firkant3, OmrGrenser::Status::Ugyldig},
        {"region twice", "OMRADE 3 5\n" + firkant3 + "OMRADE 3 5\n" + firkant3, OmrGrenser::Status::Ugyldig},
        {"a vertex line with three numbers", "OMRADE 3 5\n59.0 9.3 1\n59.0 9.8\n59.4 9.8\n59.4 9.3\n59.0 9.3\n",
         OmrGrenser::Status::Ugyldig},
        {"unknown keyword", "REGION 3 5\n" + firkant3, OmrGrenser::Status::Ugyldig},
    };
    for (const Tilfelle& t : tilfeller) {
        // A new object for each case, so that no outline from an earlier case can answer for
        // region 3.
        OmrGrenser g;
        EXPECT_EQ(g.les(skriv(t.innhold)), t.status) << t.hva;
        // Nothing half-read is used.
        EXPECT_EQ(g.omriss(3).has_value(), t.status == OmrGrenser::Status::Lest) << t.hva;
    }
    OmrGrenser g;
    // A missing file has a status of its own, apart from an invalid one, and the same object can
    // still read a good file afterwards.
    EXPECT_EQ(g.les(mappe / "mangler.txt"), OmrGrenser::Status::Mangler);
    // A region the file does not hold stays unknown.
    g.les(skriv("OMRADE 3 5\n" + firkant3));
    EXPECT_EQ(OmrTest2(g, radOmraadeTest(62.5), radOmraadeTest(7.0)), 0);
    EXPECT_EQ(OmrTest3(g, radOmraadeTest(59.2), radOmraadeTest(9.5)), 3);
}

} // namespace
} // namespace rvt
