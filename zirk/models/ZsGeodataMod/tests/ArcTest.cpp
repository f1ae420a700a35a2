// Arc calculations: three positions against (signed radius, major flag), the mid
// position, and the bounding box, checked against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "ZdiArc.h"
#include "ZdiPosition.h"

namespace {

using zirk::v1::calcMidPosition;
using zirk::v1::calcRadiusMajor;

ZdiArc arc(double sx, double sy, double mx, double my, double ex, double ey)
{
    return ZdiArc(new ZdiPosition2D(sx, sy), new ZdiPosition2D(mx, my), new ZdiPosition2D(ex, ey));
}

ZdiArc chord(double sx, double sy, double ex, double ey)
{
    return ZdiArc(new ZdiPosition2D(sx, sy), nullptr, new ZdiPosition2D(ex, ey));
}

std::array<double, 4> boxOf(ZdiShape& shape)
{
    ZdiRectangle box;
    shape.computeBbox(&box);
    if (box.getLowerLeft() == nullptr || box.getUpperRight() == nullptr) {
        ADD_FAILURE() << "no box";
        return {};
    }
    return {box.getLowerLeft()->getX(), box.getLowerLeft()->getY(), box.getUpperRight()->getX(),
            box.getUpperRight()->getY()};
}

TEST(GeodataArcs, RadiusAndMajorFromThreePositions)
{
    struct Row {
        ZdiArc arc;
        bool ok;
        double radius;
        bool major;
    };
    const double r5 = 5.0;
    Row rows[] = {
        // A half circle: mid on the left gives +1 and major, on the right -1 and minor.
        {arc(0, 0, 1, 1, 2, 0), true, 1.0, true},
        {arc(0, 0, 1, -1, 2, 0), true, -1.0, false},
        // Centre (0, 0), radius 5: minor and major arcs on both sides.
        {arc(5, 0, 3, 4, 0, 5), true, -r5, false},
        {arc(5, 0, -5, 0, 0, 5), true, r5, true},
        {arc(0, 5, 3, 4, 5, 0), true, r5, false},
        {arc(0, 5, 0, -5, 5, 0), true, -r5, true},
        // No circle: collinear, start equal to end, a position missing.
        {arc(0, 0, 1, 1, 2, 2), false, 0.0, false},
        {arc(1, 1, 2, 2, 1, 1), false, 0.0, false},
        {chord(0, 0, 2, 0), false, 0.0, false},
    };
    for (const Row& row : rows) {
        double radius = 42.0;
        bool major = true;
        EXPECT_EQ(calcRadiusMajor(&row.arc, radius, major), row.ok);
        if (row.ok) {
            EXPECT_NEAR(radius, row.radius, 1e-12);
            EXPECT_EQ(major, row.major);
        } else {
            EXPECT_EQ(radius, 42.0) << "outputs untouched on failure";
            EXPECT_TRUE(major);
        }
        EXPECT_NEAR(row.arc.getRadius(), row.radius, 1e-12);
        EXPECT_EQ(row.arc.isMajor(), row.major);
    }
}

TEST(GeodataArcs, MidPositionFromRadiusAndMajor)
{
    const double root3 = std::sqrt(3.0);
    struct Row {
        double radius;
        bool major;
        bool ok;
        double x, y;
    };
    const Row rows[] = {
        {1.0, false, true, 1, 1},
        {1.0, true, true, 1, 1},
        {-1.0, false, true, 1, -1},
        {0.999, false, true, 1, 1}, // at most 0.002 too short: a half circle
        {0.99, false, false, 1, 0}, // too short: the chord's midpoint
        {2.0, false, true, 1, 2 - root3},
        {2.0, true, true, 1, 2 + root3},
        {-2.0, true, true, 1, -2 - root3},
    };
    const ZdiArc base = chord(0, 0, 2, 0);
    for (const Row& row : rows) {
        double x = -7, y = -7;
        EXPECT_EQ(calcMidPosition(&base, row.radius, row.major, x, y), row.ok) << row.radius;
        EXPECT_NEAR(x, row.x, 1e-12) << row.radius;
        EXPECT_NEAR(y, row.y, 1e-12) << row.radius;
    }

    // A zero chord or a missing end leaves the outputs alone.
    double x = -7, y = -7;
    const ZdiArc point = chord(1, 1, 1, 1);
    EXPECT_FALSE(calcMidPosition(&point, 1.0, false, x, y));
    const ZdiArc open(new ZdiPosition2D(0, 0), nullptr, nullptr);
    EXPECT_FALSE(calcMidPosition(&open, 1.0, false, x, y));
    EXPECT_FALSE(calcMidPosition(&point, x, y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);

    // A tiny chord with radius 0 is taken as a half circle through its midpoint.
    const ZdiArc tiny = chord(0, 0, 0.003, 0);
    EXPECT_TRUE(calcMidPosition(&tiny, 0.0, false, x, y));
    EXPECT_NEAR(x, 0.0015, 1e-15);
    EXPECT_EQ(y, 0);
}

TEST(GeodataArcs, ConstructorFromRadiusMakesTheMidPosition)
{
    const ZdiArc a(-2.0, false, new ZdiPosition2D(0, 0), new ZdiPosition2D(2, 0));
    ASSERT_NE(a.getMidPosition(), nullptr);
    EXPECT_EQ(a.getMidPosition()->type_code(), ZdiPosition2D::classCode);
    EXPECT_NEAR(a.getMidPosition()->getY(), -(2 - std::sqrt(3.0)), 1e-12);
    EXPECT_NEAR(a.getRadius(), -2.0, 1e-12);
    EXPECT_FALSE(a.isMajor());

    const ZdiArc tooShort(0.5, true, new ZdiPosition2D(0, 0), new ZdiPosition2D(2, 0));
    EXPECT_EQ(tooShort.getMidPosition()->getX(), 1);
    EXPECT_EQ(tooShort.getMidPosition()->getY(), 0);

    const ZdiArc noEnd(1.0, true, new ZdiPosition2D(3, 3), nullptr);
    EXPECT_EQ(noEnd.getMidPosition()->getX(), 0);
    EXPECT_EQ(noEnd.getMidPosition()->getY(), 0);
}

// An arc of a circle given by centre, radius, start angle and signed sweep (degrees,
// counter-clockwise positive), with its box in closed form: the end points and every
// axis extreme whose angle lies strictly inside the sweep.
struct CircleArc {
    double cx, cy, r, start, sweep;

    static double rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

    std::array<double, 2> at(double degrees) const
    {
        return {cx + r * std::cos(rad(degrees)), cy + r * std::sin(rad(degrees))};
    }

    ZdiArc make() const
    {
        const auto s = at(start);
        const auto m = at(start + sweep / 2);
        const auto e = at(start + sweep);
        return arc(s[0], s[1], m[0], m[1], e[0], e[1]);
    }

    std::array<double, 4> box() const
    {
        const auto s = at(start);
        const auto e = at(start + sweep);
        std::array<double, 4> b = {std::min(s[0], e[0]), std::min(s[1], e[1]),
                                   std::max(s[0], e[0]), std::max(s[1], e[1])};
        const double lo = std::min(start, start + sweep);
        const double hi = std::max(start, start + sweep);
        for (int k = -8; k <= 8; ++k) {
            const double angle = 90.0 * k;
            if (angle <= lo || angle >= hi)
                continue;
            switch (((k % 4) + 4) % 4) {
            case 0: b[2] = cx + r; break;
            case 1: b[3] = cy + r; break;
            case 2: b[0] = cx - r; break;
            case 3: b[1] = cy - r; break;
            }
        }
        return b;
    }
};

TEST(GeodataArcs, BoundingBoxMatchesTheClosedForm)
{
    std::vector<CircleArc> arcs = {
        {1, 0, 1, 180, -180},       // the half circle (0, 0), (1, 1), (2, 0)
        {1, 0, 1, 180, 180},        // its mirror below the chord
        {0, 0, 5, 10, 60},          // inside one quadrant
        {0, 0, 5, 10, -60},         // clockwise across the rightmost point
        {100, 200, 3, 45, 270},     // major, three extremes
        {100, 200, 3, 45, -270},    // the same sweep clockwise
        {-50, 7, 0.25, 30, 350},    // major, starting and ending in one quadrant
        {-50, 7, 0.25, 30, -350},   // clockwise likewise
        {6500000, 600000, 250, 80, 20},   // map coordinates across the highest point
        {6500000, 600000, 250, 170, -200},
        {0, 0, 1, 0.5, 179.5},      // nearly a half circle, minor
        {0, 0, 1, 0.5, 180.5},      // nearly a half circle, major
        {0, 0, 1000, 30, 180.1},    // a large circle just past the half
        {2, 2, 1, 90, 90},          // from the highest to the leftmost point
    };
    for (const CircleArc& c : arcs) {
        ZdiArc a = c.make();
        EXPECT_NEAR(std::fabs(a.getRadius()), c.r, 1e-6 * c.r);
        EXPECT_EQ(a.getRadius() > 0, c.sweep < 0) << "clockwise arcs have the mid on the left";
        if (std::fabs(c.sweep) != 180) { // exact half circles: see the table above
            EXPECT_EQ(a.isMajor(), std::fabs(c.sweep) > 180);
        }

        const auto expected = c.box();
        const auto actual = boxOf(a);
        const double tolerance = 1e-9 * (c.r + std::fabs(c.cx) + std::fabs(c.cy));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance)
                << "centre " << c.cx << "," << c.cy << " r " << c.r << " start " << c.start
                << " sweep " << c.sweep << " side " << i;

        // The mid position round-trips through the radius form.
        double x = 0, y = 0;
        ASSERT_TRUE(calcMidPosition(&a, x, y));
        const auto m = c.at(c.start + c.sweep / 2);
        EXPECT_NEAR(x, m[0], tolerance);
        EXPECT_NEAR(y, m[1], tolerance);
    }
}

TEST(GeodataArcs, BoundingBoxGrowsAndFallsBackWithoutACircle)
{
    // Growing: the arc's box is added to what the box held.
    ZdiRectangle box(new ZdiPosition2D(-5, -5), nullptr, new ZdiPosition2D(-4, -4), nullptr);
    ZdiArc half = arc(0, 0, 1, 1, 2, 0);
    half.computeBbox(&box);
    EXPECT_EQ(box.getLowerLeft()->getX(), -5);
    EXPECT_NEAR(box.getUpperRight()->getX(), 2, 1e-12);
    EXPECT_NEAR(box.getUpperRight()->getY(), 1, 1e-12);

    // No circle: the box of the positions there are.
    struct Row {
        ZdiArc arc;
        std::array<double, 4> box;
    };
    Row rows[] = {
        {arc(1, 1, 3, 4, 1, 1), {1, 1, 3, 4}},   // start equal to end
        {arc(0, 0, 1, 1, 2, 2), {0, 0, 2, 2}},   // collinear
        {arc(0, 0, 5, 0, 2, 0), {0, 0, 5, 0}},   // collinear, mid beyond the end
        {chord(0, 0, 2, 1), {0, 0, 2, 1}},       // no mid position
        {ZdiArc(nullptr, new ZdiPosition2D(1, 2), new ZdiPosition2D(3, 4)), {1, 2, 3, 4}},
    };
    for (Row& row : rows) {
        const auto actual = boxOf(row.arc);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(actual[i], row.box[i]) << i;
    }
    ZdiRectangle untouched;
    ZdiArc().computeBbox(&untouched);
    EXPECT_EQ(untouched.getLowerLeft(), nullptr);
}

TEST(GeodataArcs, ArcsCompareTheirPositionsByFullValue)
{
    const ZdiArc a(new ZdiPosition3D(0, 0, 1), new ZdiPosition3D(1, 1, 1), new ZdiPosition3D(2, 0, 1));
    ZdiArc b(a);
    EXPECT_TRUE(a.equal(b));
    EXPECT_NE(a.getMidPosition(), b.getMidPosition());
    b.setEndPosition(new ZdiPosition3D(2, 0, 2));
    EXPECT_FALSE(a.equal(b));
    b.setEndPosition(nullptr);
    EXPECT_FALSE(a.equal(b));
}

} // namespace
