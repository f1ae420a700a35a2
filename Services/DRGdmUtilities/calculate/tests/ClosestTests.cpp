// Closest features, segments and positions; connecting positions; dates; look-up.
#include "DRGdmCalculate.h"
#include "TestModel.h"
#include "ZdiConflict.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calctest;

TEST(FindClosest, RanksLinesPointsAndSurfaces)
{
    DRGdmCalculate calc;
    ZdiGeodataSet set;
    // Seven horizontal lines at distances 7, 1, 6, 2, 5, 3, 4 from the origin.
    for (double d : {7, 1, 6, 2, 5, 3, 4})
        set.addComposite(newFeature({curve(line({{-10, d}, {10, d}}))}));
    ZdiPosition2D o(0, 0);
    std::vector<unsigned> indices;
    ASSERT_TRUE(calc.findClosest(&set, &o, indices, 100));
    EXPECT_EQ(indices, (std::vector<unsigned>{1, 3, 5, 6, 4}));

    // Two lines at exactly the same distance: only the first is listed.
    ZdiGeodataSet twins;
    twins.addComposite(newFeature({curve(line({{-10, 2}, {10, 2}}))}));
    twins.addComposite(newFeature({curve(line({{-10, -2}, {10, -2}}))}));
    ASSERT_TRUE(calc.findClosest(&twins, &o, indices, 100));
    EXPECT_EQ(indices, (std::vector<unsigned>{0}));

    // Surfaces that hold the position come after the line, the smaller one first; a
    // single point without a position is a candidate at distance 0.
    ZdiGeodataSet mixed;
    mixed.addComposite(newFeature({polygonSurface({{-100, -100}, {100, -100}, {100, 100}, {-100, -100}})}));
    mixed.addComposite(newFeature({polygonSurface({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}})}));
    mixed.addComposite(newFeature({curve(line({{-50, 50}, {50, 50}}))}));
    mixed.addComposite(newFeature({new ZdiSinglePoint()}));
    ZdiPosition2D p(1, -1);
    ASSERT_TRUE(calc.findClosest(&mixed, &p, indices, 100));
    EXPECT_EQ(indices, (std::vector<unsigned>{3, 2, 1, 0}));

    // Paths are not searched; they are told to a conflict set.
    ZdiGeodataSet paths;
    paths.addComposite(newFeature({path({{curve(line({{0, 0}, {1, 0}})), false}})}));
    ZdiConflictSet conflicts;
    EXPECT_FALSE(calc.findClosest(&paths, &o, indices, 100, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Feil ved find. Path er ikke implementert. Rutine DRGdmCalculate");
    EXPECT_FALSE(calc.findClosest(nullptr, &o, indices, 100));
}

TEST(FindClosest, VectorsAndVertices)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiFeature> f = feature({curve(line({{0, 0}, {10, 0}, {10, 10}}))});
    ZdiShape* shape = nullptr;
    int index = -1;
    double north = -2, east = 12; // outer side of the bend at vertex 1
    ASSERT_TRUE(calc.findClosestVector(f.get(), north, east, shape, index));
    EXPECT_EQ(shape, f->getSpatial(0) == nullptr ? nullptr : static_cast<ZdiCurveSegment*>(f->getSpatial(0))->getShape());
    EXPECT_EQ(index, 0);
    north = -3, east = -4; // before the start
    ASSERT_TRUE(calc.findClosestVector(f.get(), north, east, shape, index));
    EXPECT_EQ(index, 0);
    north = 5, east = 11;
    ASSERT_TRUE(calc.findClosestVector(f.get(), north, east, shape, index));
    EXPECT_EQ(index, 1);

    // Closed polyline near its closing point: the end position, index n - 1.
    std::unique_ptr<ZdiFeature> ring = feature({curve(square(0, 0, 10))});
    ZdiPosition2D nearStart(0.1, 0.1);
    ZdiPosition* kp = calc.getClosestKPPosition(ring.get(), &nearStart, 1, index);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(index, 4);
    // An inner vertex 0.0005 nearer than the start loses to the start.
    std::unique_ptr<ZdiFeature> l = feature({curve(line({{0, 0}, {1.0005, 0}, {5, 5}}))});
    ZdiPosition2D mid(0.5, 0);
    kp = calc.getClosestKPPosition(l.get(), &mid, 1, index);
    EXPECT_EQ(index, 0);
    ZdiPosition2D far(100, 100);
    EXPECT_EQ(calc.getClosestKPPosition(l.get(), &far, 1, index), nullptr);
    EXPECT_EQ(index, -1);

    // Vertices within a distance, nearest first, the repeated second position left out.
    std::unique_ptr<ZdiFeature> rep = feature({curve(line({{0, 0}, {0.0005, 0}, {1, 0}, {2, 0}}))});
    ZdiPosition2D q(0.9, 0);
    const auto found = calc.findPositionOnFeature(rep.get(), &q, 1.5);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first, 2);
    EXPECT_EQ(found[1].first, 0);
    EXPECT_EQ(found[2].first, 3);

    // The closest position of a set of features.
    ZdiGeodataSet set;
    set.addComposite(newFeature({point(5, 5)}));
    set.addComposite(newFeature({point(1, 1)}));
    ZdiPosition2D o(0, 0);
    double d = 0;
    kp = calc.getClosestPosition(&set, &o, d);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->getX(), 1);
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-12);
    ZdiGeodataSet none;
    EXPECT_EQ(calc.getClosestPosition(&none, &o, d), nullptr);
    EXPECT_EQ(d, 1e9);
}

TEST(FindClosest, PositionsBetweenFeatures)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiFeature> first = feature({curve(line({{0, 0}, {10, 0}, {10, 10}}))});
    std::unique_ptr<ZdiFeature> second = feature({curve(line({{5, 3}, {20, -1}, {2, -3}, {11, 5}}))});
    ZdiShape* s1 = nullptr;
    ZdiShape* s2 = nullptr;
    int index = -1;
    for (int bad : {-1, 2}) {
        EXPECT_FALSE(calc.findClosestPosition(first.get(), s1, bad, false, second.get(), s2, index)) << bad;
    }
    ASSERT_TRUE(calc.findClosestPosition(first.get(), s1, 0, false, second.get(), s2, index));
    EXPECT_EQ(index, 0) << "3 away, the first of two equally near positions";
    // With the infinite line (20, -1) is 1 away.
    ASSERT_TRUE(calc.findClosestPosition(first.get(), s1, 0, true, second.get(), s2, index));
    EXPECT_EQ(index, 1);

    // An arc as second shape whose ends are equally far: index 1.
    std::unique_ptr<ZdiFeature> arc = feature({curve(new ZdiArc(pos(2, 3), pos(5, 4), pos(8, 3)))});
    ASSERT_TRUE(calc.findClosestPosition(first.get(), s1, 0, false, arc.get(), s2, index));
    EXPECT_EQ(index, 1);

    // A polygon first shape: its boundary comes back, the index untouched; a second call
    // measures it.
    std::unique_ptr<ZdiFeature> poly = feature({polygonSurface({{0, 0}, {10, 0}, {10, 10}, {0, 0}})});
    index = 77;
    ASSERT_TRUE(calc.findClosestPosition(poly.get(), s1, 0, false, second.get(), s2, index));
    EXPECT_EQ(index, 77);
    ASSERT_EQ(s1->type_code(), ZdiPolyline::classCode);
    ASSERT_TRUE(calc.findClosestPosition(nullptr, s1, 1, true, second.get(), s2, index));
    EXPECT_EQ(index, 3) << "(11, 5) is 1 from the boundary's second side";

    std::unique_ptr<ZdiFeature> pt = feature({point(1, 1)});
    ASSERT_TRUE(calc.findClosestPositions(first.get(), pt.get(), s2, index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(calc.findClosestPositions(first.get(), second.get(), s2, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(calc.findClosestPositions(nullptr, second.get(), s2, index));
}

TEST(ConnectToFeature, LinesCirclesAndArcs)
{
    DRGdmCalculate calc;
    // A zigzag crossed twice by the vertical construction line x = 5.
    std::unique_ptr<ZdiFeature> zig = feature({curve(line({{0, 0}, {10, 10}, {10, 11}, {0, 20}}))});
    ZdiPosition2D from(5, -100), to(5, 100);
    ZdiPosition2D p(5, 14);
    ASSERT_TRUE(calc.connectToFeature(zig.get(), &p, &from, &to, 0, false, false));
    EXPECT_NEAR(p.getY(), 15.5, 1e-9) << "the crossing on the segment nearer to the position";

    // Only the extension of the nearest segment is met: skipped without extend.
    std::unique_ptr<ZdiFeature> shortLine = feature({curve(line({{0, 0}, {4, 0}}))});
    ZdiPosition2D q(5, 1);
    EXPECT_FALSE(calc.connectToFeature(shortLine.get(), &q, &from, &to, 0, false, false));
    EXPECT_EQ(q.getY(), 1);
    ASSERT_TRUE(calc.connectToFeature(shortLine.get(), &q, &from, &to, 0, false, true));
    EXPECT_NEAR(q.getX(), 5, 1e-12);
    EXPECT_NEAR(q.getY(), 0, 1e-12);

    // Parallel lines meet nowhere.
    ZdiPosition2D h1(0, 5), h2(10, 5);
    ZdiPosition2D r(3, 3);
    EXPECT_FALSE(calc.connectToFeature(shortLine.get(), &r, &h1, &h2, 0, false, true));
    EXPECT_EQ(r.getX(), 3);

    // A construction circle (radius 5 about (5, 0)) meets a straight segment twice.
    std::unique_ptr<ZdiFeature> base = feature({curve(line({{-20, 3}, {20, 3}}))});
    ZdiPosition2D c1(0, 0), c2(10, 0);
    ZdiPosition2D s(8, 2);
    ASSERT_TRUE(calc.connectToFeature(base.get(), &s, &c1, &c2, 5, false, false));
    EXPECT_NEAR(s.getX(), 9, 1e-9);
    EXPECT_NEAR(s.getY(), 3, 1e-9);

    // Heights along the hit segment.
    std::unique_ptr<ZdiFeature> sloped = feature({curve(line3({{0, 0, 10}, {10, 0, 20}}))});
    ZdiPosition3D z(5, 1, 0);
    ASSERT_TRUE(calc.connectToFeature(sloped.get(), &z, &from, &to, 0, false, false));
    EXPECT_NEAR(z.getZ(), 15, 1e-9);
    std::unique_ptr<ZdiFeature> halfFlat = feature({curve(lineOf({pos3(0, 0, 10), pos(10, 0)}))});
    ASSERT_TRUE(calc.connectToFeature(halfFlat.get(), &z, &from, &to, 0, false, false));
    EXPECT_EQ(z.getZ(), -90000);

    // A feature arc met outside its extent: false, the position already moved.
    std::unique_ptr<ZdiFeature> arc = feature({curve(new ZdiArc(pos(-5, 0), pos(0, 5), pos(5, 0)))});
    ZdiPosition2D v1(0, -100), v2(0, 100);
    ZdiPosition2D below(0, -3);
    EXPECT_FALSE(calc.connectToFeature(arc.get(), &below, &v1, &v2, 0, false, false));
    EXPECT_NEAR(below.getY(), -5, 1e-9);
    ZdiPosition2D above(0, 3);
    EXPECT_TRUE(calc.connectToFeature(arc.get(), &above, &v1, &v2, 0, false, false));
    EXPECT_NEAR(above.getY(), 5, 1e-9);

    std::unique_ptr<ZdiGeometrySurface> surface(polygonSurface({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_FALSE(calc.connectToFeature(surface.get(), &above, &v1, &v2, 0, false, true));
}

TEST(DateValues, SeparatedAndCompactForms)
{
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"24.12.2019 13:45:10", 20191224134510},
        {"24.12.2019", 20191224999999},
        {"1/2/19", 20190201999999},
        {"24-12-45", 19451224999999},
        {"31.02.2020", 20200231999999},
        {"12.13.2020", -1},
        {"01.01.1000", -1},
        {"01.01.0999", -1},
        {"20191224", 20191224999999},
        {"2019", 20199999999999},
        {"20191224134510999", 20191224134510},
        {"201", -1},
        {"", -1},
        {"2019 12 24", -1},
        {"24.12.2019 x", 20191224009999}, // a field that is no number reads as 0
        {"31.01.2024 14:05", 20240131140599},
        {"31.01.05", 20050131999999},
        {"32.01.2024", -1},
        {"abc", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DRGdmCalculate().getDateTimeValue(c.text), c.value) << c.text;
}

TEST(FeatureLookup, ByIdentifierAndUuid)
{
    ZdiGeodataSet set;
    EXPECT_EQ(DRGDM::getFeature(&set, 5), nullptr);
    ZdiFeature* a = newFeature({});
    a->setPersistentID(5);
    a->setUUID(zdiUuidFromString("0123abcd-0000-0000-0000-00000000000a"));
    ZdiFeature* b = newFeature({});
    b->setPersistentID(5);
    set.addComposite(a);
    set.addComposite(b);
    EXPECT_EQ(DRGDM::getFeature(&set, 5), a);
    EXPECT_EQ(DRGDM::getFeature(&set, 6), nullptr);
    EXPECT_EQ(DRGDM::getFeature(&set, a->getUUIDAsString()), a);
    EXPECT_EQ(DRGDM::getFeature(&set, "0123ABCD-0000-0000-0000-00000000000A"), nullptr);
    EXPECT_EQ(DRGDM::getFeature(nullptr, 5), nullptr);
}
