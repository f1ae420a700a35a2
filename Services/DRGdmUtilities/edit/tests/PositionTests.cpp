// Removing and inserting positions, reversing curves, undefined heights and positions
// equal in x and y.
#include "EditModel.h"

#include <cmath>

#include "ZdiPrimitiveAttribute.h"

using namespace edittest;

namespace {

using Coords = std::vector<std::pair<double, double>>;

// Adds nothing to the common fixture; it gives these tests a suite name of their own.
class EditPositionTest : public EditFixture {};

TEST_F(EditPositionTest, RemoveRuns)
{
    struct Case {
        long first;
        // -1 takes all positions from first on, so first 2 leaves positions 0 and 1. Of five
        // positions, 2 + 3 just reaches the end, while 2 + 4 runs past it and is refused as a
        // wrong count. First 5 is itself past the last index, 4, and is refused as a wrong index.
        // Count 0 succeeds and removes nothing.
        long count;
        bool ok;
        int left;
        // Null where no conflict is looked for.
        const char* text;
    };
    for (const Case& c : {Case{2, -1, true, 2, nullptr}, Case{2, 3, true, 2, nullptr},
                          Case{2, 4, false, 5, "Feil antall punkter."}, Case{5, 1, false, 5, "Feil punktindeks."},
                          Case{1, 0, true, 5, nullptr}}) {
        auto seg = std::make_unique<ZdiCurveSegment>(nullptr, nullptr, line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
        seg->addRef();
        // A new conflict set in each round keeps the count of exactly one conflict valid for the
        // failing cases.
        ZdiConflictSet own;
        DRGdmEdit edit;
        EXPECT_EQ(edit.removePosition(seg.get(), c.first, c.count, &own), c.ok);
        // A refused removal must leave all five positions, not take away the part that would have
        // fitted.
        EXPECT_EQ(static_cast<ZdiPolyline*>(seg->getShape())->numPositions(), c.left);
        if (c.text != nullptr) {
            ASSERT_EQ(own.numConflicts(), 1);
            EXPECT_EQ(own.getConflict(0)->getDescription(), c.text);
            EXPECT_EQ(own.getConflict(0)->getECode(), 5);
        }
        seg->release();
        // This release() is the one of the smart pointer and deletes nothing. The call before it
        // gave back the reference counted by addRef(), so the end of the segment is left to its
        // count and not to the unique_ptr.
        seg.release();
    }
}

// The radius on (2,0) describes the segment coming from (0,0). Once (0,0) is removed that segment
// is gone and (2,0) is the first position, so the radius must go with it.
TEST_F(EditPositionTest, RemovingFirstDropsTheArcOfTheNewFirst)
{
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), arcPos(2, 0, 5), new ZdiPosition2D(4, 0)}));
    // One surface uses the curve forwards and the other backwards, and both must be recorded as
    // replaced whatever the direction.
    ZdiFeature* s1 = addSurface(10, {{f, false}});
    ZdiFeature* s2 = addSurface(11, {{f, true}});
    auto seq = run([&](DRGdmEdit& e) { return e.removePositions(&set, 1, 0, 1, &conflicts); });
    EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(0)), 0.0);
    EXPECT_EQ(read(seq.get()).replaced, (Ids{1, 10, 11}));
    (void)s1;
    (void)s2;
}

// With two segments in the feature, id and index do not tell which one is meant. The call gives no
// sequence and adds no conflict, so the null result is the caller's only sign.
TEST_F(EditPositionTest, RemovePositionOfFeatureWithTwoSpatialsReportsNothing)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}});
    f->addSpatial(new ZdiCurveSegment(nullptr, nullptr, line({{0, 0}, {1, 0}})));
    auto seq = run([&](DRGdmEdit& e) { return e.removePositions(&set, 1, 0, 1, &conflicts); });
    EXPECT_EQ(seq, nullptr);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

// ---- Inserting -------------------------------------------------------------------------

struct Circle {
    double cx, cy, r;
};

// The circle through three points (closed form).
Circle circleThrough(double ax, double ay, double bx, double by, double cx, double cy)
{
    // d is four times the signed area of the triangle, so it is zero for points on one line, and
    // callers must not pass such points. For (0,0), (5,5), (10,0) d is -100, ux is -500 / -100 =
    // 5, uy is (-500 + 500) / -100 = 0, and the radius is 5.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
    const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
    return {ux, uy, std::hypot(ax - ux, ay - uy)};
}

// Index 2 puts the new position before the arc's end, which moves on to index 3. Both parts belong
// to the same arc, so the new position needs the radius as well, or the first part would turn
// straight.
TEST_F(EditPositionTest, InsertIntoMinorArcKeepsRadius)
{
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0), arcPos(20, 0, 10),
                                        new ZdiPosition2D(30, 0), new ZdiPosition2D(40, 0)}));
    auto seq = run([&](DRGdmEdit& e) {
        return e.insertPosition(&set, 1, new ZdiPosition2D(15, 5), 2, false, -1, &conflicts);
    });
    ASSERT_NE(seq, nullptr);
    ZdiPolyline* l = lineOfFeature(f);
    ASSERT_EQ(l->numPositions(), 6);
    // It starts as true, so the check below shows that the flag was read as false and not just
    // left alone.
    bool large = true;
    EXPECT_EQ(radiusOf(l->getPosition(2), &large), 10);
    EXPECT_FALSE(large);
    EXPECT_EQ(radiusOf(l->getPosition(3)), 10);
}

TEST_F(EditPositionTest, InsertIntoLargeArcSplitsTheLargeFlag)
{
    // A large arc of radius 10 over a chord of 10 sweeps 5 pi / 3.
    ZdiArc shape(10, true, new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0));
    // The middle is taken from an arc shape with the same data, so the test finds the centre
    // without assuming on which side of the chord a large arc lies.
    const ZdiPosition* m = shape.getMidPosition();
    const Circle c = circleThrough(0, 0, m->getX(), m->getY(), 10, 0);
    ASSERT_NEAR(c.r, 10, 1e-9);
    // The cross product of the vectors from the centre to the start and to the middle gives the
    // direction of travel. The sign can be trusted because the middle is half the sweep away, 5 pi
    // / 6, which is less than pi.
    const double cross = (0 - c.cx) * (m->getY() - c.cy) - (0 - c.cy) * (m->getX() - c.cx);
    const double dir = cross > 0 ? 1 : -1;
    // Turns a point about the centre of the circle, so the result lies on the arc and the
    // insertion is not affected by any adjustment to the radius.
    auto rotated = [&](double px, double py, double angle) {
        const double vx = px - c.cx, vy = py - c.cy;
        return XY{c.cx + vx * std::cos(angle) - vy * std::sin(angle), c.cy + vx * std::sin(angle) + vy * std::cos(angle)};
    };
    struct Case {
        XY p;
        bool newLarge;
        bool endLarge;
    };
    // The whole sweep is about 5.24. A position 0.5 after the start leaves parts of 0.5 and 4.74,
    // and only the second exceeds pi and stays large. A position 0.5 before the end gives the
    // reverse. Keeping the flag on both parts would send the short one the long way round.
    for (const Case& k : {Case{rotated(0, 0, dir * 0.5), false, true}, Case{rotated(10, 0, -dir * 0.5), true, false}}) {
        set.clearComposites();
        ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), arcPos(10, 0, 10, true)}));
        DRGdmEdit edit;
        ASSERT_TRUE(edit.insertPositionInArc(curveOf(f), new ZdiPosition2D(k.p.x, k.p.y), 1, false, -1, &conflicts));
        ZdiPolyline* l = lineOfFeature(f);
        bool large = false;
        EXPECT_EQ(radiusOf(l->getPosition(1), &large), 10);
        EXPECT_EQ(large, k.newLarge);
        EXPECT_EQ(radiusOf(l->getPosition(2), &large), 10);
        EXPECT_EQ(large, k.endLarge);
    }
}

TEST_F(EditPositionTest, EqualNeighbours)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}, {2, 0}});
    DRGdmEdit edit;
    // Appending the last position again succeeds and changes nothing.
    EXPECT_TRUE(edit.insertPositionInArc(curveOf(f), new ZdiPosition2D(2, 0.0005), 3, false, -1, &conflicts));
    // Index 3 appends after the last position, (2,0). The new one lies 0.0005 from it and counts
    // as the same, so the call reports success without adding anything.
    EXPECT_EQ(lineOfFeature(f)->numPositions(), 3);
    // Inside the curve an equal position is an error instead: (1,0.0005) is refused at index 1,
    // where (1,0) already stands.
    EXPECT_FALSE(edit.insertPositionInArc(curveOf(f), new ZdiPosition2D(1, 0.0005), 1, false, -1, &conflicts));
    EXPECT_EQ(lastConflict()->getDescription(), "Feil ved insetting av punkt, samme koodinat finnes fra f\xF8r.");
    // The three are equal in x and y, so the height decides: 1.0 and 1.5 differ by more than the
    // tolerance of 0.0011, 1.0 and 1.0005 by less.
    ZdiPosition3D a(0, 0, 1.0), b(0, 0, 1.5), c(0, 0, 1.0005);
    EXPECT_FALSE(edit.positionsEqual(&a, &b, -1 < 0 ? 0.0011 : 0));
    EXPECT_TRUE(edit.positionsEqual(&a, &c, 0.0011));
}

TEST_F(EditPositionTest, InterpolatedHeight)
{
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition3D(0, 0, 10), new ZdiPosition3D(10, 0, 20)}));
    DRGdmEdit edit;
    // The argument true asks for a height between the neighbours. The new position is 2.5 along a
    // segment of 10, a quarter of the way, so its height is 10 + 0.25 * 10 = 12.5.
    ASSERT_TRUE(edit.insertPositionInArc(f, new ZdiPosition2D(2.5, 0), 1, true, -1, &conflicts));
    auto* p = dynamic_cast<ZdiPosition3D*>(lineOfFeature(f)->getPosition(1));
    ASSERT_NE(p, nullptr) << "the 2D position became 3D";
    EXPECT_NEAR(p->getZ(), 12.5, 1e-12);
}

// An arc shape has just start, middle and end, so an inserted position cannot be stored in it. The
// arc is split into two arcs in two segments, which needs a feature to hold the second one.
TEST_F(EditPositionTest, InsertIntoArcShapeSplitsIntoTwoSegments)
{
    // Half circle of radius 5 from (0,0) over (5,5) to (10,0).
    auto* arc = new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0));
    ZdiFeature* f = addCurve(1, arc);
    // The geodata-set form hands the segment over, which cannot take a second arc.
    auto refused = run([&](DRGdmEdit& e) {
        return e.insertPosition(&set, 1, new ZdiPosition2D(1.4, 4.2), 1, false, -1, &conflicts);
    });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Punkter kan bare settes inn p\xE5 linje og kurve.");
    // The refused call must not leave a half-done split behind.
    EXPECT_EQ(f->numSpatials(), 1);

    DRGdmEdit edit;
    // Passing the feature instead of its segment gives the split a place for the second arc.
    ASSERT_TRUE(edit.insertPositionInArc(f, new ZdiPosition2D(1.4, 4.2), 1, false, -1, &conflicts));
    ASSERT_EQ(f->numSpatials(), 2);
    auto* first = static_cast<ZdiArc*>(curveOf(f)->getShape());
    auto* second = static_cast<ZdiArc*>(static_cast<ZdiCurveSegment*>(f->getSpatial(1))->getShape());
    const ZdiPosition* split = first->getEndPosition();
    // (1.4,4.2) is about 5.53 from the centre (5,0), outside the radius of 5, so the split
    // position is drawn in to the circle. Without that the two parts could not both keep the old
    // circle.
    EXPECT_NEAR(std::hypot(split->getX() - 5, split->getY()), 5, 1e-9) << "moved onto the circle";
    EXPECT_EQ(second->getStartPosition()->getX(), split->getX());
    // Each part gets a middle of its own. Centre and radius are checked for both, since one wrong
    // middle would bend that part onto another circle.
    for (ZdiArc* a : {first, second}) {
        const Circle c = circleThrough(a->getStartPosition()->getX(), a->getStartPosition()->getY(),
                                       a->getMidPosition()->getX(), a->getMidPosition()->getY(),
                                       a->getEndPosition()->getX(), a->getEndPosition()->getY());
        EXPECT_NEAR(c.cx, 5, 1e-9);
        EXPECT_NEAR(c.cy, 0, 1e-9);
        EXPECT_NEAR(c.r, 5, 1e-9);
    }
    // Index 2 replaces the end.
    ASSERT_TRUE(edit.insertPositionInArc(f->getSpatial(1), new ZdiPosition2D(10, -1), 2, false, -1, &conflicts));
    EXPECT_EQ(second->getEndPosition()->getY(), -1);
}

// ---- Reversing --------------------------------------------------------------------------

TEST_F(EditPositionTest, ReverseMovesArcsAndKeepsTheirGeometry)
{
    // The radius 5 on (6,0) belongs to the segment from (0,0). After reversing, that segment ends
    // in (0,0), so the radius must move from index 1 to index 2; left on (6,0) it would bend the
    // other segment.
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), arcPos(6, 0, 5), new ZdiPosition2D(6, 4)}));
    ZdiArc before(5, false, new ZdiPosition2D(0, 0), new ZdiPosition2D(6, 0));
    DRGdmEdit edit;
    ASSERT_TRUE(edit.reverseShape(f, &conflicts));
    ZdiPolyline* l = lineOfFeature(f);
    EXPECT_EQ(coords(l), (Coords{{6, 4}, {6, 0}, {0, 0}}));
    EXPECT_EQ(radiusOf(l->getPosition(0)), 0);
    EXPECT_EQ(radiusOf(l->getPosition(1)), 0);
    bool large = true;
    // The sign is turned as well. The segment is now run through the other way, and the same sign
    // would put the arc on the other side of the chord.
    EXPECT_EQ(radiusOf(l->getPosition(2), &large), -5);
    EXPECT_FALSE(large);
    // Both arcs are built as shapes and their middles compared, which shows that the turned sign
    // and swapped ends describe the same curve on the ground.
    ZdiArc after(-5, false, new ZdiPosition2D(6, 0), new ZdiPosition2D(0, 0));
    EXPECT_NEAR(after.getMidPosition()->getX(), before.getMidPosition()->getX(), 1e-9);
    EXPECT_NEAR(after.getMidPosition()->getY(), before.getMidPosition()->getY(), 1e-9);
    // Twice gives the positions and radii back.
    ASSERT_TRUE(edit.reverseShape(curveOf(f), &conflicts));
    // The pointer l is still in use after the second call, so the test also relies on the polyline
    // being reversed in place and not exchanged.
    EXPECT_EQ(coords(l), (Coords{{0, 0}, {6, 0}, {6, 4}}));
    EXPECT_EQ(radiusOf(l->getPosition(1)), 5);
    EXPECT_EQ(radiusOf(l->getPosition(2)), 0);
}

// Turning a curve alone would break the rings and paths that run through it. Each reference to it
// must have its direction turned as well, so that the users keep their course.
TEST_F(EditPositionTest, ReverseCurveTurnsDirectionsOfItsUsers)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {10, 0}});
    ZdiFeature* b = addCurve(2, {{10, 0}, {0, 10}, {0, 0}});
    ZdiFeature* s1 = addSurface(10, {{a, false}, {b, false}});
    // This surface refers to curve a twice, once in each direction. Both references must be
    // turned, once each, while the one to curve b stays.
    ZdiFeature* s2 = addSurface(11, {{a, true}, {a, false}, {b, true}});
    ZdiFeature* p = addPath(12, {{a, false}});
    auto seq = run([&](DRGdmEdit& e) { return e.reverseCurve(&set, 0, true, &conflicts); });
    EXPECT_EQ(read(seq.get()).replaced, (Ids{1, 10, 11, 12}));
    using D = std::vector<std::pair<std::int64_t, bool>>;
    // 1001 is the segment of curve a and 1002 that of curve b, so only the first entry changes
    // here.
    EXPECT_EQ(directions(ringOf(s1)), (D{{1001, true}, {1002, false}}));
    EXPECT_EQ(directions(ringOf(s2)), (D{{1001, false}, {1001, true}, {1002, true}}));
    EXPECT_EQ(directions(static_cast<ZdiPath*>(p->getSpatial(0))), (D{{1001, true}}));
    EXPECT_EQ(coords(lineOfFeature(a)), (Coords{{10, 0}, {0, 0}}));
}

TEST_F(EditPositionTest, ReverseArcShapeAndOnePosition)
{
    ZdiFeature* f = addCurve(1, new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0)));
    // A curve of one position has nothing to swap, and reversing it counts as success.
    ZdiFeature* g = addCurve(2, {{1, 1}});
    DRGdmEdit edit;
    ASSERT_TRUE(edit.reverseShape(f, &conflicts));
    auto* arc = static_cast<ZdiArc*>(curveOf(f)->getShape());
    EXPECT_EQ(arc->getStartPosition()->getX(), 10);
    EXPECT_EQ(arc->getEndPosition()->getX(), 0);
    EXPECT_TRUE(edit.reverseShape(g, &conflicts));
    // A point has no direction, so reversing it returns false. The feature is kept out of the set
    // and is owned by the test.
    std::unique_ptr<ZdiFeature> point(new ZdiFeature());
    point->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(0, 0)));
    EXPECT_FALSE(edit.reverseShape(point.get(), &conflicts));
}

// ---- Undefined heights ---------------------------------------------------------------------

TEST_F(EditPositionTest, UndefinedHeightsRemovedOrReported)
{
    // An undefined height on a position that also carries a KP and an attribute, to show that
    // losing the height does not lose them.
    auto* kept = new ZdiPosition3DWAttributes(5, 5, -90000, new ZdiKP(3));
    kept->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "x"));
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition3D(0, 0, 12.5), new ZdiPosition3D(1, 0, -90000),
                                        new ZdiPosition3D(2, 0, 13.0), kept, new ZdiPosition3D(3, 0, -89000)}));
    DRGdmEdit edit;
    // With false the undefined heights are reported and not removed. Of the five positions, those
    // at index 1 and 3 lie below the limit of -89000, which gives two conflicts.
    EXPECT_TRUE(edit.removeUndefinedZ(false, &set, &conflicts, -89000));
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Z-koordinat har ekstrem verdi. ( -90000.000000 ):");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 20);
    // With true the heights are removed. No conflict set is needed for this, and null is accepted.
    EXPECT_TRUE(edit.removeUndefinedZ(true, f, nullptr, -89000));
    ZdiPolyline* l = lineOfFeature(f);
    EXPECT_NE(dynamic_cast<ZdiPosition3D*>(l->getPosition(0)), nullptr);
    // A position without a height becomes a 2D one with the same x and y, while its neighbours
    // stay 3D, so one curve may hold both kinds.
    EXPECT_NE(dynamic_cast<ZdiPosition2D*>(l->getPosition(1)), nullptr);
    EXPECT_EQ(l->getPosition(1)->getX(), 1);
    auto* moved = dynamic_cast<ZdiPosition2DWAttributes*>(l->getPosition(3));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getKP()->getCode(), 3);
    EXPECT_EQ(moved->numAttributes(), 1);
    // The limit itself is still a height; only values below it are undefined.
    EXPECT_NE(dynamic_cast<ZdiPosition3D*>(l->getPosition(4)), nullptr) << "-89000 counts as a height";
}

// Both points have height -5, under the limit of 0 given here, but just the plain one is reported.
// The limit passed in is not applied to the position with attributes.
TEST_F(EditPositionTest, ValidateLimitHoldsForPlainPositionsOnly)
{
    addPoint(1, new ZdiPosition3D(0, 0, -5));
    addPoint(2, new ZdiPosition3DWAttributes(0, 0, -5, nullptr));
    DRGdmEdit edit;
    EXPECT_TRUE(edit.removeUndefinedZ(false, &set, &conflicts, 0));
    EXPECT_EQ(conflicts.numConflicts(), 1);
    ZdiPath path;
    // A path has no positions of its own, and the call returns false.
    EXPECT_FALSE(edit.removeUndefinedZ(true, &path, nullptr, -89000));
}

// ---- Positions equal in x and y ------------------------------------------------------------

ZdiPosition* accuracy(double x, int value)
{
    // The accuracy value lies inside a KVALITET structure, not directly on the position, so it has
    // to be looked up through that. The caller takes over the position returned.
    auto* p = new ZdiPosition2DWAttributes(x, 0, nullptr);
    auto* k = new ZdiStructAttribute("KVALITET", nullptr);
    k->addAttribute(new ZdiIntegerAttribute("N\xD8YAKTIGHET", nullptr, value));
    p->addAttribute(k);
    return p;
}

TEST_F(EditPositionTest, EqualInXYChoosesTheDroppedPosition)
{
    struct Case {
        const char* name;
        // The positions are handed to a polyline in the loop, so each case can be run only once.
        ZdiPosition* first;
        ZdiPosition* second;
        // Four positions go in, so 3 means that one of the pair was dropped and 4 that both were
        // kept.
        int left;
        double keptX; // x of position 1 afterwards
    };
    // Without heights or accuracy the first stays. A defined height wins over an undefined one,
    // and of two equal heights the second stays. Heights 12 and 13 are a real difference, so both
    // are kept. The lower accuracy value, 5 against 10, is the better one, and equal values leave
    // the first. A distance of 0.0011 is no longer within the tolerance.
    const std::vector<Case> cases = {
        {"plain", new ZdiPosition2D(1, 0), new ZdiPosition2D(1.0005, 0), 3, 1},
        {"undefined first", new ZdiPosition3D(1, 0, -90000), new ZdiPosition3D(1.0005, 0, 12), 3, 1.0005},
        {"same heights", new ZdiPosition3D(1, 0, 12), new ZdiPosition3D(1.0005, 0, 12), 3, 1.0005},
        {"other heights", new ZdiPosition3D(1, 0, 12), new ZdiPosition3D(1.0005, 0, 13), 4, 1},
        {"better second", accuracy(1, 10), accuracy(1.0005, 5), 3, 1.0005},
        {"equal accuracy", accuracy(1, 5), accuracy(1.0005, 5), 3, 1},
        {"at the tolerance", new ZdiPosition2D(1, 0), new ZdiPosition2D(1.0011, 0), 4, 1},
    };
    for (const Case& c : cases) {
        auto seg = std::make_unique<ZdiCurveSegment>(
            nullptr, nullptr, lineOf({new ZdiPosition2D(0, 0), c.first, c.second, new ZdiPosition2D(2, 0)}));
        DRGdmEdit edit;
        EXPECT_TRUE(edit.removePositionsEqualInXY(seg.get(), 0.0011, nullptr)) << c.name;
        auto* l = static_cast<ZdiPolyline*>(seg->getShape());
        EXPECT_EQ(l->numPositions(), c.left) << c.name;
        // The two x values of a pair differ slightly, so x tells which of them was kept.
        EXPECT_EQ(l->getPosition(1)->getX(), c.keptX) << c.name;
    }
}

TEST_F(EditPositionTest, EqualInXYCollapsesRunsAndHandsOverThemeAndArc)
{
    // Only the first position of the run has the theme. It must be found on whichever position is
    // left, so dropping a position may not drop its theme.
    auto* themed = new ZdiPosition2DWAttributes(1, 0, nullptr);
    themed->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "kum"));
    auto seg = std::make_unique<ZdiCurveSegment>(
        nullptr, nullptr,
        lineOf({new ZdiPosition2D(0, 0), themed, new ZdiPosition2D(1.0002, 0), new ZdiPosition2D(1.0004, 0),
                new ZdiPosition2D(1.0006, 0), new ZdiPosition2D(3, 0)}));
    DRGdmEdit edit;
    ASSERT_TRUE(edit.removePositionsEqualInXY(seg.get(), 0.0011, nullptr));
    auto* l = static_cast<ZdiPolyline*>(seg->getShape());
    // The four positions from 1 to 1.0006 become one, which leaves it between the two ends. Taking
    // out one pair and moving on would leave more.
    ASSERT_EQ(l->numPositions(), 3);
    DRGdmAttribute attributes;
    EXPECT_NE(attributes.findAttributeIn(l->getPosition(1), "PTEMA", 0), nullptr);

    // The arc that ended at a dropped first position ends at the kept one.
    auto arcs = std::make_unique<ZdiCurveSegment>(
        nullptr, nullptr,
        lineOf({new ZdiPosition2D(0, 0), arcPos(4, 0, 3), new ZdiPosition3D(4.0005, 0, 7), new ZdiPosition2D(6, 0)}));
    ASSERT_TRUE(edit.removePositionsEqualInXY(arcs.get(), 0.0011, nullptr));
    auto* a = static_cast<ZdiPolyline*>(arcs->getShape());
    ASSERT_EQ(a->numPositions(), 3);
    // The 3D position wins over the 2D one that carried the radius, so the radius 3 has to be
    // handed over or the segment from (0,0) would turn straight.
    EXPECT_EQ(a->getPosition(1)->getX(), 4.0005);
    EXPECT_EQ(radiusOf(a->getPosition(1)), 3);

    // The two positions are equal, but dropping one would leave a curve with a single position.
    // Both stay, and the call still returns true.
    auto two = std::make_unique<ZdiCurveSegment>(nullptr, nullptr, line({{0, 0}, {0, 0}}));
    EXPECT_TRUE(edit.removePositionsEqualInXY(two.get(), 0.0011, nullptr));
    EXPECT_EQ(static_cast<ZdiPolyline*>(two->getShape())->numPositions(), 2);
}

} // namespace
