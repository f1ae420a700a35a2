// Hatch lines over areas.
#include "DRGdmCalculate.h"
#include "TestModel.h"
#include "ZdiConflict.h"

#include <gtest/gtest.h>

using namespace calctest;

namespace {

// Owns the polylines that a hatch call appends, so they are freed even when a failed assertion
// leaves the test early.
struct Hatch {
    std::vector<ZdiPolyline*> lines;
    ~Hatch()
    {
        for (ZdiPolyline* l : lines)
            delete l;
    }
    std::vector<std::vector<double>> coordinates() const
    {
        // Each line becomes start x, start y, end x, end y, which makes its direction part of the
        // comparison.
        std::vector<std::vector<double>> out;
        for (const ZdiPolyline* l : lines)
            out.push_back({l->getPosition(0)->getX(), l->getPosition(0)->getY(), l->getPosition(1)->getX(),
                           l->getPosition(1)->getY()});
        return out;
    }
};

// Compares the lines in order, so a correct set in another sequence fails. The size assertion
// leaves only this helper, which keeps the loop within both lists; the calling test goes on.
void expectLines(const Hatch& h, const std::vector<std::vector<double>>& want, const char* name)
{
    const auto got = h.coordinates();
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << name << " line " << i << " value " << k;
}

} // namespace

TEST(Hatching, AcrossAndAlongARectangle)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiFeature> ccw = feature({curve(line({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}))});
    std::unique_ptr<ZdiFeature> cw = feature({curve(line({{0, 0}, {0, 4}, {10, 4}, {10, 0}, {0, 0}}))});
    ZdiPosition2D nearLower(5, -0.5);

    Hatch across;
    ASSERT_TRUE(calc.hatch(ccw.get(), &nearLower, 3, false, across.lines, nullptr));
    expectLines(across, {{2, 0, 2, 4}, {5, 0, 5, 4}, {8, 0, 8, 4}}, "across");

    // The lines must come out the same, start point included, whichever way the boundary runs.
    // Counting from the bottom edge gives y = 1.5 and 3; the next, 4.5, would lie above the top
    // edge at 4.
    for (ZdiFeature* f : {ccw.get(), cw.get()}) {
        Hatch along;
        ASSERT_TRUE(calc.hatch(f, &nearLower, 1.5, true, along.lines, nullptr));
        expectLines(along, {{0, 1.5, 10, 1.5}, {0, 3, 10, 3}}, f == ccw.get() ? "along, counter-clockwise" : "along, clockwise");
    }

    Hatch none;
    // A spacing this small is refused, as is a null feature below.
    EXPECT_FALSE(calc.hatch(ccw.get(), &nearLower, 0.00005, false, none.lines, nullptr));
    EXPECT_FALSE(calc.hatch(nullptr, &nearLower, 1, false, none.lines, nullptr));
    // Pieces shorter than 0.1 are dropped.
    std::unique_ptr<ZdiFeature> sliver = feature({curve(line({{0, 0}, {10, 0}, {10, 0.05}, {0, 0.05}, {0, 0}}))});
    EXPECT_FALSE(calc.hatch(sliver.get(), &nearLower, 3, false, none.lines, nullptr));
    // None of the three failed calls may leave a line behind.
    EXPECT_TRUE(none.lines.empty());
}

TEST(Hatching, ConcaveAreasHolesAndHeights)
{
    DRGdmCalculate calc;
    // An area with a notch cut in from the right: a line across the bottom edge right of
    // x = 2 crosses the boundary four times; only the piece that starts on the bottom edge
    // is kept.
    std::unique_ptr<ZdiFeature> notched = feature({curve(line({{0, 0}, {10, 0}, {10, 3}, {2, 3}, {2, 5},
                                                                {10, 5}, {10, 10}, {0, 10}, {0, 0}}))});
    ZdiPosition2D nearBottom(5, -1);
    Hatch h;
    ASSERT_TRUE(calc.hatch(notched.get(), &nearBottom, 2.5, false, h.lines, nullptr));
    expectLines(h, {{1.25, 0, 1.25, 10}, {3.75, 0, 3.75, 3}, {6.25, 0, 6.25, 3}, {8.75, 0, 8.75, 3}}, "notched");

    // A hole does not interrupt the lines.
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(line({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}})), false}}));
    complex->addInterior(boundary({{curve(square(4, 1, 2)), false}}));
    std::unique_ptr<ZdiFeature> holed = feature({complex});
    Hatch through;
    ASSERT_TRUE(calc.hatch(holed.get(), &nearBottom, 3, false, through.lines, nullptr));
    // The same lines as for the rectangle without a hole, including the one at x = 5 that passes
    // through it.
    expectLines(through, {{2, 0, 2, 4}, {5, 0, 5, 4}, {8, 0, 8, 4}}, "holed");

    // Heights from the boundary: the upper edge runs from height 20 to 10.
    std::unique_ptr<ZdiFeature> high = feature({curve(line3({{0, 0, 10}, {10, 0, 10}, {10, 4, 20}, {0, 4, 10}, {0, 0, 10}}))});
    Hatch z;
    ASSERT_TRUE(calc.hatch(high.get(), &nearBottom, 10, false, z.lines, nullptr));
    // A spacing equal to the edge length gives a single line in the middle, x = 5. It meets the
    // upper edge halfway between heights 20 and 10, hence 15.
    ASSERT_EQ(z.lines.size(), 1u);
    auto* top = dynamic_cast<ZdiPosition3D*>(z.lines[0]->getPosition(1));
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->getZ(), 15, 1e-9);

    // On a 2D boundary the ends stay 2D and each failed height is reported.
    std::unique_ptr<ZdiFeature> flat = feature({curve(line({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}))});
    Hatch flatLines;
    ZdiConflictSet conflicts;
    ASSERT_TRUE(calc.hatch(flat.get(), &nearBottom, 10, false, flatLines.lines, &conflicts));
    EXPECT_EQ(flatLines.lines[0]->getPosition(0)->type_code(), ZdiPosition2D::classCode);
    // One line has two ends, and each end reports its own missing height; the call still succeeds.
    EXPECT_EQ(conflicts.numConflicts(), 2);
}
