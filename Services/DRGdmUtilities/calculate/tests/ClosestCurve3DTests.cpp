/*
 * Checks a search that takes two 3D points as a sight line and reports the nearest feature, with
 * its nearest vertex and nearest point on a segment. Each test fills a set, calls one helper that
 * gathers the identifier and eight output numbers, and compares them with distances worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DRGdmIterate.h"
#include "TestModel.h"

using namespace calctest;

namespace {

struct Result {
    std::int64_t id = 0;
    double vd = 0, vx = 0, vy = 0, vz = 0, sd = 0, sx = 0, sy = 0, sz = 0;
};

Result find(ZdiGeodataSet* set, std::int32_t mask, double x1, double y1, double z1, double x2, double y2, double z2)
{
    Result r;
    r.id = DRGdmIterateSpatial::findClosestCurve3D(set, mask, x1, y1, z1, x2, y2, z2, r.vd, r.vx, r.vy, r.vz, r.sd,
                                                   r.sx, r.sy, r.sz);
    return r;
}

ZdiFeature* curveFeature(ZdiCurveShape* shape, std::int64_t id)
{
    auto* f = newFeature({curve(shape)});
    f->setPersistentID(id);
    return f;
}

TEST(ClosestCurve3D, SegmentInsideWinsOverItsEnds)
{
    ZdiGeodataSet set;
    set.addComposite(curveFeature(line3({{0, 0, 0}, {10, 0, 0}}), 42));
    // The sight line passes 3 above the segment at x = 5, so the segment distance is 3, while both
    // ends lie sqrt(25 + 9) away; of these equal ends the second is expected.
    const Result r = find(&set, 0xffff, 5, -5, 3, 5, 5, 3);
    EXPECT_EQ(r.id, 42);
    EXPECT_NEAR(r.sd, 3, 1e-12);
    EXPECT_NEAR(r.sx, 5, 1e-12);
    EXPECT_NEAR(r.sy, 0, 1e-12);
    EXPECT_NEAR(r.sz, 0, 1e-12);
    EXPECT_NEAR(r.vd, std::sqrt(34.0), 1e-12);
    EXPECT_DOUBLE_EQ(r.vx, 10);

    // Mask bit 1 admits points, 2 curves and 4 surfaces, so a curve is not found with mask 1.
    EXPECT_EQ(find(&set, 1, 5, -5, 3, 5, 5, 3).id, -1);
}

TEST(ClosestCurve3D, NearestPointBeyondTheSegmentLeavesTheVertex)
{
    ZdiGeodataSet set;
    set.addComposite(curveFeature(line3({{0, 0, 0}, {10, 0, 0}}), 7));
    // The sight line runs at x = 20, past the end at x = 10, so the segment outputs keep their
    // 9e99 and -9e99 markers.
    const Result r = find(&set, 2, 20, -5, 1, 20, 5, 1);
    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.sd, 9e99);
    EXPECT_EQ(r.sx, -9e99);
    EXPECT_EQ(r.sz, -9e99);
    EXPECT_NEAR(r.vd, std::hypot(10.0, 1.0), 1e-12);
    EXPECT_DOUBLE_EQ(r.vx, 10);
}

TEST(ClosestCurve3D, TwoSpatialsMakeASurfaceAndTiesStayWithTheFirst)
{
    ZdiGeodataSet set;
    auto* surfaceLike = newFeature({curve(line3({{0, 0, 0}, {10, 0, 0}})), curve(line3({{0, 1, 0}, {10, 1, 0}}))});
    surfaceLike->setPersistentID(5);
    set.addComposite(surfaceLike);
    EXPECT_EQ(find(&set, 2, 5, -5, 3, 5, 5, 3).id, -1);
    EXPECT_EQ(find(&set, 4, 5, -5, 3, 5, 5, 3).id, 5);

    ZdiGeodataSet points;
    auto* a = newFeature({new ZdiSinglePoint(nullptr, nullptr, pos3(1, 0, 0))});
    a->setPersistentID(11);
    auto* b = newFeature({new ZdiSinglePoint(nullptr, nullptr, pos3(-1, 0, 0))});
    b->setPersistentID(12);
    points.addComposite(a);
    points.addComposite(b);
    // Both points lie 1 from the z axis; the one added first wins.
    const Result r = find(&points, 1, 0, 0, -1, 0, 0, 1);
    EXPECT_EQ(r.id, 11);
    EXPECT_DOUBLE_EQ(r.vd, 1);
}

TEST(ClosestCurve3D, NullSetAndPlanePositions)
{
    const Result none = find(nullptr, 0xffff, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.vd, std::numeric_limits<double>::max());
    ZdiGeodataSet set;
    set.addComposite(curveFeature(line({{0, 0}, {10, 0}}), 3));
    // Positions without a height give no hit, even with the full mask.
    EXPECT_EQ(find(&set, 0xffff, 5, -5, 3, 5, 5, 3).id, -1);
}

} // namespace
