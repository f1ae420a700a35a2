// Positions, KP codes, the rectangle and the polyline, circle, polygon and spline shapes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "Tracked.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSurfaceShapes.h"

namespace {

// Shared by the string attributes created in the tests below. They are handed its address, so it
// has static lifetime and outlasts every one of them.
ZdiStringAttributeType nameTypeShapeTest{"navn", "NAVN", "a name", false, 0, 1, nullptr};

class GeodataShapes : public testing::Test {
protected:
    // The list of deaths is shared between tests, and several tests compare it whole or by size.
    // Names left over from an earlier test would break those comparisons.
    void SetUp() override { trackedDeaths().clear(); }
};

// A box as (minX, minY, maxX, maxY); fails the test when a corner is missing.
std::array<double, 4> corners(const ZdiRectangle& box)
{
    // The expand calls below fill in only the lower left and upper right corners, so these two are
    // enough to read a box.
    const ZdiPosition2D* ll = box.getLowerLeft();
    const ZdiPosition2D* ur = box.getUpperRight();
    if (ll == nullptr || ur == nullptr) {
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // here and an all-zero box is returned instead of dereferencing null.
        ADD_FAILURE() << "box without corners";
        return {};
    }
    return {ll->getX(), ll->getY(), ur->getX(), ur->getY()};
}

using Box = std::array<double, 4>;

TEST_F(GeodataShapes, PositionsCompareByClassAndCoordinates)
{
    const ZdiPosition2D p(1, 2);
    EXPECT_TRUE(p.equal(ZdiPosition2D(1, 2)));
    EXPECT_FALSE(p.equal(ZdiPosition2D(1, 2.5)));
    // Different classes are never equal, even with the same coordinates.
    const ZdiPosition2DWAttributes withAttributes(1, 2, nullptr);
    const ZdiPosition3D p3(1, 2, 0);
    EXPECT_FALSE(p.equalConcrete(withAttributes));
    // The casts select the equal of the ZdiPosition level. Even there a 2D and a 3D position at
    // (1, 2) differ, because the class is compared before the coordinates can count.
    EXPECT_FALSE(static_cast<const ZdiPosition&>(p).equal(static_cast<const ZdiPosition&>(p3)));

    // Through the ZdiPosition level only x and y count; the class's own equal and
    // equalConcrete see the height.
    const ZdiPosition3D a(1, 2, 3);
    const ZdiPosition3D b(1, 2, 4);
    EXPECT_TRUE(static_cast<const ZdiPosition&>(a).equal(static_cast<const ZdiPosition&>(b)));
    EXPECT_FALSE(a.equal(b));
    EXPECT_FALSE(a.equalConcrete(b));

    // Closeness: in effect only identical values.
    EXPECT_FALSE(ZdiPosition2D(0.1 + 0.2, 0).equal(ZdiPosition2D(0.3, 0)));
    EXPECT_TRUE(ZdiPosition2D(0.0, 0).equal(ZdiPosition2D(-0.0, 0)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN differs from itself, so a position holding one is not equal even to a position built
    // from the same values.
    EXPECT_FALSE(ZdiPosition2D(nan, 0).equal(ZdiPosition2D(nan, 0)));
}

TEST_F(GeodataShapes, PositionsWithAttributesCompareAttributesAndKP)
{
    ZdiPosition3DWAttributes a(1, 2, 3, new ZdiKP(4));
    a.addAttribute(new ZdiStringAttribute("navn", &nameTypeShapeTest, "x"));
    // The copy has its own KP and attributes: the changes made to b below leave a as it was, which
    // is why the two can drift apart.
    ZdiPosition3DWAttributes b(a);
    EXPECT_TRUE(a.equal(b));

    b.setKP(new ZdiKP(5));
    EXPECT_FALSE(a.equal(b));
    b.setKP(nullptr);
    EXPECT_FALSE(a.equal(b)) << "a missing KP against one";
    a.setKP(nullptr);
    EXPECT_TRUE(a.equal(b)) << "two missing KPs";

    b.clearAttributes();
    EXPECT_FALSE(a.equal(b));
    b.addAttribute(new ZdiStringAttribute("andre", &nameTypeShapeTest, "x"));
    EXPECT_FALSE(a.equal(b)) << "attributes differ by name";

    // Assignment brings b back in line with a, including the attribute list, so the height set
    // next is the only difference left.
    b = a;
    b.setZ(3.5);
    EXPECT_FALSE(a.equal(b));
    EXPECT_TRUE(static_cast<const ZdiPosition&>(a).equal(static_cast<const ZdiPosition&>(b)));
}

TEST_F(GeodataShapes, AssigningAPositionWithAttributesReplacesItsChildren)
{
    ZdiPosition2DWAttributes source(1, 2, new ZdiKP(9));
    source.addAttribute(new ZdiStringAttribute("navn", &nameTypeShapeTest, "kilde"));
    ZdiPosition2DWAttributes target(5, 6, new Tracked<ZdiKP>("old kp", 1));
    target.addAttribute(new Tracked<ZdiStringAttribute>("old attribute", "navn", &nameTypeShapeTest, "x"));

    target = source;
    // The order matters here: the old attributes are deleted before the old KP.
    EXPECT_EQ(trackedDeaths(), (std::vector<std::string>{"old attribute", "old kp"}));
    EXPECT_EQ(target.getX(), 1);
    ASSERT_NE(target.getKP(), nullptr);
    // Equal code but a different address: the target owns a copy, so source and target can each
    // delete their own KP.
    EXPECT_NE(target.getKP(), source.getKP());
    EXPECT_EQ(target.getKP()->getCode(), 9);
    ASSERT_EQ(target.numAttributes(), 1);
    EXPECT_NE(target.getAttribute(0), source.getAttribute(0));
    EXPECT_EQ(source.numAttributes(), 1);

    // Setting the KP already held keeps it; a new one deletes the old.
    auto* kp = new Tracked<ZdiKP>("kp", 3);
    target.setKP(kp);
    target.setKP(kp);
    EXPECT_EQ(target.getKP(), kp);
    // Still the two deaths from the assignment. The KP copied from source is not tracked, and
    // setting the held pointer again must not delete it, or target would keep a dangling one.
    EXPECT_EQ(trackedDeaths().size(), 2u);
    target.setKP(nullptr);
    EXPECT_EQ(trackedDeaths().back(), "kp");

    EXPECT_EQ(target.setAttribute(0, nullptr), -1);
    // The object lives on the stack, so the call with a bad index has to throw before it takes
    // ownership. Index 1 is just past the single attribute.
    ZdiStringAttribute outside;
    EXPECT_THROW(target.setAttribute(1, &outside), std::out_of_range);
}

TEST_F(GeodataShapes, RectangleGrowsByPositionsAndIsNullWithoutExtent)
{
    ZdiRectangle box;
    EXPECT_TRUE(box.isNull());
    box.expand(static_cast<const ZdiPosition*>(nullptr));
    EXPECT_EQ(box.getLowerLeft(), nullptr);

    const ZdiPosition2D first(1, 1);
    box.expand(&first);
    // Null means no extent, not missing corners: after one position both corners exist at (1, 1),
    // yet width and height are 0.
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(corners(box), (Box{1, 1, 1, 1}));

    // The height of 99 has no influence, since the box is kept in x and y only.
    const ZdiPosition3D second(3, 2, 99);
    box.expand(&second);
    EXPECT_FALSE(box.isNull());
    EXPECT_EQ(corners(box), (Box{1, 1, 3, 2}));
    EXPECT_EQ(box.getLowerRight(), nullptr);
    EXPECT_EQ(box.getUpperLeft(), nullptr);

    const ZdiPosition2D inside(2, 1.5);
    box.expand(&inside);
    EXPECT_EQ(corners(box), (Box{1, 1, 3, 2}));
    const ZdiPosition2D below(0, -1);
    box.expand(&below);
    EXPECT_EQ(corners(box), (Box{0, -1, 3, 2}));

    // Positions on one vertical line give no extent in x.
    ZdiRectangle line;
    const ZdiPosition2D p(5, 0), q(5, 7);
    line.expand(&p);
    line.expand(&q);
    // The height is 7 but the width is 5 - 5 = 0, and one zero side is enough to make the box
    // null.
    EXPECT_TRUE(line.isNull());

    // A corner present alone is replaced.
    ZdiRectangle half;
    half.setLowerLeft(new Tracked<ZdiPosition2D>("lonely", 9, 9));
    half.expand(&p);
    // With only one corner there is no valid box to grow, so (9, 9) is deleted and does not count.
    // The box starts afresh from p, giving (5, 0) for both corners.
    EXPECT_EQ(trackedDeaths(), std::vector<std::string>{"lonely"});
    EXPECT_EQ(corners(half), (Box{5, 0, 5, 0}));
}

TEST_F(GeodataShapes, RectangleGrowsByRectangles)
{
    ZdiRectangle empty;
    ZdiRectangle box(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(2, 2), nullptr);

    ZdiRectangle target;
    target.expand(empty);
    EXPECT_EQ(target.getLowerLeft(), nullptr) << "an empty box adds nothing";
    target.expand(box);
    EXPECT_EQ(corners(target), (Box{0, 0, 2, 2}));
    EXPECT_NE(target.getLowerLeft(), box.getLowerLeft());

    ZdiRectangle other(new ZdiPosition2D(-1, 1), nullptr, new ZdiPosition2D(1, 5), nullptr);
    target.expand(other);
    // Minimum and maximum are taken per axis: x runs from min(0, -1) = -1 to max(2, 1) = 2, y from
    // min(0, 1) = 0 to max(2, 5) = 5.
    EXPECT_EQ(corners(target), (Box{-1, 0, 2, 5}));
    target.expand(target);
    EXPECT_EQ(corners(target), (Box{-1, 0, 2, 5}));
}

TEST_F(GeodataShapes, ComputeBboxGrowsExceptForTheRectangleWhichReplaces)
{
    ZdiRectangle box(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    ZdiPosition2D(5, 6).computeBbox(&box);
    EXPECT_EQ(corners(box), (Box{0, 0, 5, 6}));

    ZdiRectangle source(new ZdiPosition2D(7, 7), new ZdiPosition2D(8, 7), new ZdiPosition2D(8, 8),
                        new ZdiPosition2D(7, 8));
    // Growing would have kept the minimum at (0, 0) and given (0, 0, 8, 8). The rectangle instead
    // overwrites the box with copies of all four of its corners.
    source.computeBbox(&box);
    EXPECT_TRUE(box.equal(source));
    EXPECT_NE(box.getUpperLeft(), source.getUpperLeft());
    // Source and destination are the same object, so the corners must survive being replaced by
    // themselves.
    source.computeBbox(&source);
    EXPECT_EQ(corners(source), (Box{7, 7, 8, 8}));

    ZdiRectangle unchanged(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    // Shapes without geometry leave the box alone: a spline, a polygon without boundary and a
    // circle that has a radius but no centre.
    ZdiSpline().computeBbox(&unchanged);
    ZdiPolygon().computeBbox(&unchanged);
    ZdiCircle(3, nullptr).computeBbox(&unchanged);
    EXPECT_EQ(corners(unchanged), (Box{0, 0, 1, 1}));
}

TEST_F(GeodataShapes, RectanglesCompareCornerByCorner)
{
    const ZdiRectangle a(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    ZdiRectangle b(a);
    EXPECT_TRUE(a.equal(b));
    b.setLowerRight(new ZdiPosition2D(1, 0));
    EXPECT_FALSE(a.equal(b));
    // Checked in both directions, because the missing corner is on the left in one call and on the
    // right in the other.
    EXPECT_FALSE(b.equal(a));
    b.setLowerRight(nullptr);
    b.setUpperRight(new ZdiPosition2DWAttributes(1, 1, new ZdiKP(1)));
    EXPECT_FALSE(a.equal(b)) << "corners are compared by their full value";
}

TEST_F(GeodataShapes, PolylineListAndInsertion)
{
    ZdiPolyline line;
    EXPECT_EQ(line.getStartPosition(), nullptr);
    EXPECT_EQ(line.getEndPosition(), nullptr);
    EXPECT_EQ(line.appendPosition(nullptr), -1);
    line.appendPosition(new ZdiPosition2D(0, 0));
    // Index -1 appends, giving x = 0, 2. Inserting at 1 then gives 0, 1, 2, and index 3, equal to
    // the count, appends as well. The null insert is ignored, so x matches the index in the loop
    // below.
    line.insertPosition(-1, new ZdiPosition2D(2, 0));
    line.insertPosition(1, new ZdiPosition2D(1, 0));
    line.insertPosition(3, new ZdiPosition2D(3, 0));
    line.insertPosition(0, nullptr);
    ASSERT_EQ(line.numPositions(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line.getPosition(i)->getX(), i);
    EXPECT_EQ(line.getStartPosition(), line.getPosition(0));
    EXPECT_EQ(line.getEndPosition(), line.getPosition(3));

    // Indices outside -1 .. numPositions throw and store nothing.
    for (int index : {-2, 5}) {
        // A rejected insert does not take ownership, so the unique_ptr still owns the position and
        // deletes it.
        auto position = std::make_unique<ZdiPosition2D>(9, 9);
        try {
            line.insertPosition(index, position.get());
            ADD_FAILURE() << "index " << index << " did not throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector subscript");
        }
    }
    EXPECT_EQ(line.numPositions(), 4);

    EXPECT_EQ(line.setPosition(0, line.getPosition(0)), -1);
    ZdiPosition2D outside;
    // Index 4 equals the count. insertPosition accepts that as an append, but setPosition and
    // removePosition need an existing element.
    EXPECT_THROW(line.setPosition(4, &outside), std::out_of_range);
    EXPECT_THROW(line.removePosition(4), std::out_of_range);
    line.removePosition(0);
    EXPECT_EQ(line.getStartPosition()->getX(), 1);
}

TEST_F(GeodataShapes, PolylinesCompareInOrderByFullValue)
{
    ZdiPolyline forward;
    ZdiPolyline backward;
    for (int i = 0; i < 3; ++i) {
        forward.appendPosition(new ZdiPosition3D(i, 0, 1));
        // Inserting at the front reverses the order to x = 2, 1, 0, so both lines hold the same
        // positions and differ only in sequence.
        backward.insertPosition(0, new ZdiPosition3D(i, 0, 1));
    }
    EXPECT_FALSE(forward.equal(backward));
    ZdiPolyline copy(forward);
    EXPECT_TRUE(forward.equal(copy));
    // The cast is valid because the line was filled with ZdiPosition3D objects and copying keeps
    // their class.
    static_cast<ZdiPosition3D*>(copy.getPosition(1))->setZ(2);
    EXPECT_FALSE(forward.equal(copy)) << "heights differ";

    ZdiRectangle box;
    forward.computeBbox(&box);
    EXPECT_EQ(corners(box), (Box{0, 0, 2, 0}));
}

TEST_F(GeodataShapes, CircleComparisonAndBox)
{
    const ZdiCircle a(1.0, new ZdiPosition2D(3, 4));
    EXPECT_TRUE(a.equal(ZdiCircle(1.0, new ZdiPosition2D(3, 4))));
    EXPECT_FALSE(a.equal(ZdiCircle(1.0 + 1e-12, new ZdiPosition2D(3, 4))));
    EXPECT_FALSE(a.equal(ZdiCircle(1.0, new ZdiPosition3D(3, 4, 0))));
    EXPECT_FALSE(a.equal(ZdiCircle(1.0, nullptr)));

    ZdiRectangle box;
    ZdiCircle(-2.0, new ZdiPosition2D(3, 4)).computeBbox(&box);
    // A negative radius still gives a proper box: 3 - 2 = 1 to 3 + 2 = 5 in x, and 4 - 2 = 2 to 4
    // + 2 = 6 in y.
    EXPECT_EQ(corners(box), (Box{1, 2, 5, 6}));
}

TEST_F(GeodataShapes, PolygonPassesPositionsToItsBoundary)
{
    ZdiPolygon polygon;
    // -1 tells a polygon without boundary from one whose boundary is empty, which reports 0 at the
    // end of this test.
    EXPECT_EQ(polygon.numPositions(), -1);
    EXPECT_EQ(polygon.getPosition(0), nullptr);
    // Removing and clearing do nothing without a boundary and do not create one. The first append
    // does.
    polygon.removePosition(0);
    polygon.clearPositions();
    EXPECT_EQ(polygon.getBoundary(), nullptr);

    polygon.appendPosition(new ZdiPosition2D(0, 0));
    ASSERT_NE(polygon.getBoundary(), nullptr);
    polygon.insertPosition(-1, new ZdiPosition2D(2, 0));
    polygon.insertPosition(1, new ZdiPosition2D(1, 1));
    // As with insertion, index -1 appends here, which makes this the fourth position and closes
    // the ring at (0, 0).
    polygon.setPosition(-1, new ZdiPosition2D(0, 0));
    EXPECT_EQ(polygon.numPositions(), 4);
    EXPECT_EQ(polygon.getPosition(1)->getY(), 1);

    ZdiRectangle box;
    polygon.computeBbox(&box);
    EXPECT_EQ(corners(box), (Box{0, 0, 2, 1}));

    // Replacing the boundary deletes the old one.
    auto* ring = new Tracked<ZdiPolyline>("old ring");
    polygon.setBoundary(ring);
    // Setting the ring already held must leave it alive, since the polygon goes on using it.
    polygon.setBoundary(ring);
    EXPECT_TRUE(trackedDeaths().empty());
    polygon.setBoundary(new ZdiPolyline);
    EXPECT_EQ(trackedDeaths(), std::vector<std::string>{"old ring"});
    EXPECT_EQ(polygon.numPositions(), 0);
}

} // namespace
