// Moving positions, replacing positions, arc radii and moving features.
#include "EditModel.h"

#include <cmath>

#include "DRGdmKinds.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

using namespace edittest;

namespace {

using Coords = std::vector<std::pair<double, double>>;

// The radius of the circle through an arc shape's three positions (closed form).
double circleRadius(const ZdiArc* a)
{
    // Only the x and y of the shape's start, middle and end positions are used, so an arc whose
    // end was moved without a new middle would show a wrong radius here.
    const double ax = a->getStartPosition()->getX(), ay = a->getStartPosition()->getY();
    const double bx = a->getMidPosition()->getX(), by = a->getMidPosition()->getY();
    const double cx = a->getEndPosition()->getX(), cy = a->getEndPosition()->getY();
    const double ab = std::hypot(ax - bx, ay - by), bc = std::hypot(bx - cx, by - cy), ca = std::hypot(cx - ax, cy - ay);
    // The absolute cross product is twice the triangle's area, so R = abc / 4K becomes abc / (2 *
    // area2). For (0,0), (5,5), (10,0) area2 is 50, the product of the sides is 500, and the
    // radius is 500 / 100 = 5. Positions on one line make area2 zero and give no finite radius.
    const double area2 = std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay));
    return ab * bc * ca / (2 * area2);
}

// Adds the smallest geometry in which an edit of one curve reaches two users of different kinds, a
// surface and a path.
class EditMoveTest : public EditFixture {
protected:
    // A closed curve used by a surface (with a representation point) and by a path.
    void sharedCurve()
    {
        // The first and last positions coincide, so this one curve closes the ring alone. Moving
        // just one of its ends opens the ring, while moving position 1 or 2 does not.
        a = addCurve(1, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
        surface = addSurface(10, {{a, false}});
        // The point becomes spatial 1, after the surface geometry at 0. It is what the feature
        // falls back on when its ring is lost, so numSpatials() going from 2 to 1 shows the
        // degrading.
        surface->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(7, 3)));
        // The path gets no point of its own, so it has nothing to fall back on and is erased where
        // the surface is degraded.
        path = addPath(12, {{a, false}});
    }

    // The three pointers are null until sharedCurve() has run, so a test that uses them must call
    // it first.
    ZdiFeature* a = nullptr;
    ZdiFeature* surface = nullptr;
    ZdiFeature* path = nullptr;
};

// The same move is tried with flags 2, which refuses it, and then with flags 0, which carries it
// out at the users' cost. The refused call has to leave the curve as it was, since the second call
// starts from the same geometry.
TEST_F(EditMoveTest, MovingASharedEndDegradesOrIsRefused)
{
    sharedCurve();
    ZdiPosition2D to(-1, -1);
    // The two numbers after the set are the feature's index in the set and the position's index,
    // so this is the first position of curve 1, which was added first.
    auto refused = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 0, &to, false, 2, &conflicts); });
    EXPECT_EQ(refused, nullptr);
    // The literal is split after the escape because a hex escape takes in all hex digits that
    // follow, and the next letters, d and e, are such digits.
    EXPECT_EQ(lastConflict()->getDescription(), "Flytting av punkt vil \xF8" "delegge flate / trase.");
    EXPECT_EQ(lastConflict()->getECode(), 6);
    EXPECT_EQ(lineOfFeature(a)->getPosition(0)->getX(), 0);

    auto seq = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 0, &to, false, 0, &conflicts); });
    const Recorded r = read(seq.get());
    // Moving position 0 to (-1,-1) leaves position 3 at (0,0), so the ring is open. The path goes,
    // and the surface is replaced by what is left of it.
    EXPECT_EQ(r.erased, (Ids{12}));
    EXPECT_EQ(r.replaced, (Ids{10, 1}));
    EXPECT_EQ(surface->numSpatials(), 1) << "the surface became a point feature";
    EXPECT_EQ(lineOfFeature(a)->getPosition(0)->getX(), -1);
}

// Position 1 is no end, so the ring stays closed and even flags 2 has nothing to refuse. The users
// are still recorded as replaced, because their geometry follows the curve.
TEST_F(EditMoveTest, MovingAnInnerPositionListsTheUsers)
{
    sharedCurve();
    ZdiPosition2D to(11, 1);
    auto seq = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 1, &to, false, 2, &conflicts); });
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.replaced, (Ids{10, 12, 1}));
    EXPECT_TRUE(r.erased.empty());
    EXPECT_EQ(surface->numSpatials(), 2);
}

TEST_F(EditMoveTest, SmallMoveOfSharedEndDegradesNothing)
{
    sharedCurve();
    // The end moves by 0.0005, little enough for the ring to count as closed, so flags 0 erases
    // nothing here although it did for the move to (-1,-1).
    ZdiPosition2D to(0.0005, 0);
    auto seq = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 0, &to, false, 0, &conflicts); });
    EXPECT_TRUE(read(seq.get()).erased.empty());
}

// Curves 1 and 2 meet in (5,5). Both ends must move in one call, since moving one alone would open
// the ring of the surface.
TEST_F(EditMoveTest, CommonPositionMovesTheNode)
{
    ZdiFeature* c1 = addCurve(1, {{0, 0}, {5, 5}});
    ZdiFeature* c2 = addCurve(2, {{5, 5}, {10, 0}});
    ZdiFeature* c3 = addCurve(3, {{10, 0}, {0, 0}});
    ZdiFeature* s = addSurface(10, {{c1, false}, {c2, false}, {c3, false}});
    ZdiPosition2D to(5, 6);
    DRGdmEdit edit;
    // Each pair is a curve id and a position index. The first two name the ends that meet in
    // (5,5); the third names the start of curve 1 at (0,0), which is not at that node and has to
    // stay where it is.
    edit.moveCommonPosition(&set, {{1, 1}, {2, 0}, {1, 0}}, &to, false, 0, &conflicts);
    std::unique_ptr<ZdiActionSequence> seq(edit.getActionSequence());
    EXPECT_EQ(coords(lineOfFeature(c1)), (Coords{{0, 0}, {5, 6}}));
    EXPECT_EQ(coords(lineOfFeature(c2)), (Coords{{5, 6}, {10, 0}}));
    EXPECT_EQ(coords(lineOfFeature(c3)), (Coords{{10, 0}, {0, 0}}));
    EXPECT_EQ(read(seq.get()).erased.size(), 0u);
    EXPECT_EQ(ringOf(s)->numCurves(), 3);
}

// The radius is stored on the position where the arc ends, so position 1 carries 10 for the arc
// from (0,0). Flags 0 gives up the arc to make the move, and flags 16 gives up the move to keep
// the arc.
TEST_F(EditMoveTest, ArcNextToTheMoveIsStraightenedOrRefused)
{
    for (int flags : {0, 16}) {
        // The set is emptied first so that index 0 names the feature added in this round.
        set.clearComposites();
        ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), arcPos(10, 0, 10), new ZdiPosition2D(20, 0)}));
        // The chord grows from 10 to 30, but a radius of 10 spans at most its diameter, 20, so no
        // such arc can reach the new position.
        ZdiPosition2D to(30, 0);
        auto seq = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 1, &to, false, flags, &conflicts); });
        if (flags == 0) {
            EXPECT_NE(seq, nullptr);
            // Radius 0 stands for a straight segment.
            EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(1)), 0);
            EXPECT_EQ(lineOfFeature(f)->getPosition(1)->getX(), 30);
        } else {
            EXPECT_EQ(seq, nullptr);
            EXPECT_EQ(lastConflict()->getDescription(), "Flytting av punkt vil \xF8" "delegge bue. ( For liten radius ).");
            EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(1)), 10);
            EXPECT_EQ(lineOfFeature(f)->getPosition(1)->getX(), 10);
        }
    }
}

// An arc shape is not straightened like an arc in a polyline. Its end goes towards the target only
// as far as the radius allows.
TEST_F(EditMoveTest, ArcShapeEndMovesWithinReach)
{
    auto* arc = new ZdiArc(10, false, new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0));
    addCurve(1, arc);
    ZdiPosition2D to(50, 0);
    // Index 2 is the end, counted over the shape's start, middle and end positions.
    auto seq = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 2, &to, false, 0, &conflicts); });
    ASSERT_NE(seq, nullptr);
    // The target is 50 away and the diameter is 20. The end stops 0.005 short of the diameter, on
    // the line towards the target.
    EXPECT_NEAR(arc->getEndPosition()->getX(), 19.995, 1e-9);
    EXPECT_NEAR(arc->getEndPosition()->getY(), 0, 1e-12);
    // The chord has grown from 10 to 19.995, so the radius comes out as 10 only if the middle
    // position was worked out anew too.
    EXPECT_NEAR(circleRadius(arc), 10, 1e-6);
}

// With the adapt argument true, a 2D position moved to a 3D one becomes 3D if the target has a
// real height. Height -90000 counts as undefined, so the position stays 2D, but x and y move in
// both cases.
TEST_F(EditMoveTest, AdaptTakesTheNewDimension)
{
    struct Case {
        double height;
        bool becomes3D;
    };
    for (const Case& c : {Case{12, true}, Case{-90000, false}}) {
        set.clearComposites();
        ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}});
        ZdiPosition3D to(2, 0, c.height);
        auto seq = run([&](DRGdmEdit& e) { return e.movePosition(false, &set, 0, 1, &to, true, 0, &conflicts); });
        auto* p = dynamic_cast<ZdiPosition3D*>(lineOfFeature(f)->getPosition(1));
        EXPECT_EQ(p != nullptr, c.becomes3D);
        if (p != nullptr) {
            EXPECT_EQ(p->getZ(), 12);
        }
        EXPECT_EQ(lineOfFeature(f)->getPosition(1)->getX(), 2);
    }
}

// These calls take a feature instead of a set, so there is nowhere to record the change and no
// action sequence comes out; the returned bool is the result.
TEST_F(EditMoveTest, FeatureFormAndSurfaceAndPath)
{
    ZdiFeature* f = addCurve(1, {{0, 0}, {1, 0}});
    sharedCurve();
    ZdiPosition2D to(3, 3);
    DRGdmEdit edit;
    EXPECT_TRUE(edit.movePosition(false, f, 0, 1, &to, false, 0, &conflicts));
    EXPECT_EQ(edit.getActionSequence(), nullptr) << "no set, no sequence";
    // For a surface the position moved is its representation point, which is spatial 1, and not a
    // position of the ring.
    EXPECT_TRUE(edit.movePosition(false, surface, 0, 0, &to, false, 0, &conflicts));
    EXPECT_EQ(static_cast<ZdiSinglePoint*>(surface->getSpatial(1))->getPosition()->getX(), 3);
    // A path consists of references to curves and has no position of its own to move.
    EXPECT_FALSE(edit.movePosition(false, path, 0, 0, &to, false, 0, &conflicts));
}

// ---- Replacing positions ---------------------------------------------------------------

TEST_F(EditMoveTest, ReplaceCarriesTheArcOver)
{
    // The last position ends a large arc of radius 25 over a chord of 10. Its plain replacement
    // brings neither radius nor flag, so both must be taken from the old position or the segment
    // would turn straight.
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0), new ZdiPosition2D(20, 0),
                                        arcPos(30, 0, 25, true)}));
    auto seq = run([&](DRGdmEdit& e) {
        return e.replacePosition(false, &set, 1, 3, new ZdiPosition2D(30, 1), 0, &conflicts);
    });
    ASSERT_NE(seq, nullptr);
    // It starts as the opposite of the expected value, so the check below proves that radiusOf()
    // wrote it.
    bool large = false;
    EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(3), &large), 25);
    EXPECT_TRUE(large);
    EXPECT_EQ(lineOfFeature(f)->getPosition(3)->getY(), 1);

    // Index -1 is the last position; position 0 carries nothing over.
    run([&](DRGdmEdit& e) { return e.replacePosition(false, &set, 1, -1, new ZdiPosition2D(31, 1), 0, &conflicts); });
    EXPECT_EQ(lineOfFeature(f)->getPosition(3)->getX(), 31);
    run([&](DRGdmEdit& e) { return e.replacePosition(false, &set, 1, 0, new ZdiPosition2D(-1, 0), 0, &conflicts); });
    // No segment ends at the first position, so a radius there would have no meaning.
    EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(0)), 0);
    EXPECT_EQ(lineOfFeature(f)->getPosition(0)->getX(), -1);
}

// Curve 1 is named by its id here, not by its index. The new position is 0.0005 from the old one,
// near enough to count as in place, so users 10 and 12 are not recorded as they are when
// movePosition() takes the same position to (11,1).
TEST_F(EditMoveTest, ReplaceInPlaceSkipsTheMoveRules)
{
    sharedCurve();
    auto seq = run([&](DRGdmEdit& e) {
        return e.replacePosition(false, &set, 1, 1, new ZdiPosition2D(10.0005, 0), 0, &conflicts);
    });
    EXPECT_EQ(read(seq.get()).replaced, (Ids{1}));
    // The curve has four positions, so the last valid index is 3.
    auto bad = run([&](DRGdmEdit& e) { return e.replacePosition(false, &set, 1, 9, new ZdiPosition2D(1, 1), 0, &conflicts); });
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Punktindeks er for stor.");
}

TEST_F(EditMoveTest, ReplacePositionsAtANode)
{
    ZdiFeature* c1 = addCurve(1, {{0, 0}, {5, 5}});
    ZdiFeature* c2 = addCurve(2, {{5, 5}, {10, 0}});
    ZdiFeature* c3 = addCurve(3, {{10, 0}, {0, 0}, {5, 5}});
    ZdiFeature* s = addSurface(10, {{c1, false}, {c2, false}, {c3, false}});
    // The search position is 0.05 from the node at (5,5), so the ends are found by nearness and
    // not by equal coordinates. Three ends match: position 1 of curve 1, position 0 of curve 2 and
    // position 2 of curve 3.
    ZdiPosition2D from(5.05, 5), to(5, 7);
    auto seq = run([&](DRGdmEdit& e) { return e.replacePositions(&set, &from, &to, 0, &conflicts, nullptr); });
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(lineOfFeature(c1)->getPosition(1)->getY(), 7);
    EXPECT_EQ(lineOfFeature(c2)->getPosition(0)->getY(), 7);
    EXPECT_EQ(lineOfFeature(c3)->getPosition(2)->getY(), 7);
    const Recorded r = read(seq.get());
    EXPECT_TRUE(r.erased.empty());
    // The check is just that the surface is among the replaced features; the rest of the list is
    // left open.
    EXPECT_NE(std::find(r.replaced.begin(), r.replaced.end(), 10), r.replaced.end());
    EXPECT_EQ(ringOf(s)->numCurves(), 3);
}

// The position at (100,100) is found in both parts, but whether it can take attributes depends on
// the geometry. A single point is refused with a conflict, and a curve of type KURVE goes through.
TEST_F(EditMoveTest, ReplacePositionAttributesByGeometryType)
{
    addPoint(5, new ZdiPosition2D(100, 100));
    ZdiPosition2DWAttributes given(100, 100, nullptr);
    given.addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "x"));
    auto none = run([&](DRGdmEdit& e) { return e.replacePositionAttributes(&set, &given, 0.01, 0, &conflicts); });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(),
              "Gi punktegenskap kan ikke utf\xF8res p\xE5 denne typen objekt. ( SinglePoint )");

    ZdiCurveSegmentType kurve("KURVE", "", false);
    struct Case {
        const char* version;
        bool keeps;
    };
    // Curve and call are the same in both rounds, and only the version attribute of the set
    // differs. The call succeeds each time, so a returned sequence does not tell whether the
    // attribute was kept: with 4.0 it is, with 5 it is not.
    for (const Case& c : {Case{"4.0", true}, Case{"5", false}}) {
        set.clearComposites();
        set.clearAttributes();
        set.addAttribute(new ZdiStringAttribute("ZOZO-VERSJON", nullptr, c.version));
        ZdiFeature* f = addCurve(1, {{0, 0}, {100, 100}});
        curveOf(f)->setSpatialObjectType(&kurve);
        auto seq = run([&](DRGdmEdit& e) { return e.replacePositionAttributes(&set, &given, 0.01, 0, &conflicts); });
        ASSERT_NE(seq, nullptr) << c.version;
        DRGdmAttribute attributes;
        ZdiPosition* end = lineOfFeature(f)->getPosition(1);
        const bool has = drgdm::isPositionWithAttributes(end) && attributes.findAttributeIn(end, "PTEMA", 0) != nullptr;
        EXPECT_EQ(has, c.keeps) << c.version;
        // The type is a local of this test while the set belongs to the fixture and lives on, so
        // the curve must not keep pointing to it.
        curveOf(f)->setSpatialObjectType(nullptr);
    }
}

// ---- Arc radius ---------------------------------------------------------------------------

TEST_F(EditMoveTest, RadiusOnPolylinePositions)
{
    struct Case {
        // x is the length of the chord, since the curve starts in (0,0). With radius 10 the
        // diameter is 20: a chord of 20.0005 is within the tolerance and accepted, one of 20.002
        // is refused.
        double x;
        // The curve has positions 0 and 1. Index 0 is refused because no segment ends there, and 2
        // because it is past the end.
        int index;
        // Any value but zero means a large arc, as the case with 5 shows.
        int large;
        bool ok;
        double radius = 10;
    };
    // A radius that is no number, or no finite one, is refused as one too short for its
    // chord is; so is a chord that is no number, or no finite one, whatever the radius.
    for (const Case& c : {Case{20.0005, 1, 0, true}, Case{20.002, 1, 0, false}, Case{10, 0, 0, false},
                          Case{10, 2, 0, false}, Case{10, 1, 5, true}, Case{10, 1, 0, false, std::nan("")},
                          Case{10, 1, 0, false, -std::nan("")}, Case{10, 1, 0, false, HUGE_VAL},
                          Case{10, 1, 0, false, -HUGE_VAL},
                          Case{std::nan(""), 1, 0, false}, Case{HUGE_VAL, 1, 0, false, 1e308},
                          Case{HUGE_VAL, 1, 0, false, -1e308}}) {
        set.clearComposites();
        ZdiFeature* f = addCurve(1, {{0, 0}, {c.x, 0}});
        auto seq =
            run([&](DRGdmEdit& e) { return e.setRadius(&set, 0, c.index, c.radius, c.large, 0, true, &conflicts); });
        EXPECT_EQ(seq != nullptr, c.ok) << c.x << " " << c.index << " " << c.radius;
        if (c.ok) {
            bool large = false;
            EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(1), &large), 10);
            EXPECT_EQ(large, c.large != 0);
            EXPECT_EQ(read(seq.get()).replaced, (Ids{1}));
        } else {
            // A refused radius must leave the plain position as it was, not changed into one that
            // can carry attributes.
            EXPECT_FALSE(drgdm::isPositionWithAttributes(lineOfFeature(f)->getPosition(1))) << c.radius;
        }
    }
    // These refusals are silent: the caller sees them by the missing sequence and gets no conflict
    // to show.
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

TEST_F(EditMoveTest, RadiusWithoutRecordingRunsTheArcMaking)
{
    addCurve(1, {{0, 0}, {10, 0}, {20, 0}});
    // With the recording argument false the radius is not just noted on position 2. The segment
    // from (10,0) to (20,0), whose chord of 10 fits the diameter of 12, leads to a new feature
    // beside the replaced curve 1, so the set grows from one to two.
    auto seq = run([&](DRGdmEdit& e) { return e.setRadius(&set, 0, 2, 6, 0, 0, false, &conflicts); });
    ASSERT_NE(seq, nullptr);
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.created.size(), 1u);
    EXPECT_EQ(r.replaced, (Ids{1}));
    EXPECT_EQ(set.numComposites(), 2);
}

TEST_F(EditMoveTest, RadiusOfArcShape)
{
    ZdiFeatureType type("VEG", "", false, 0);
    ZdiCurveSegmentType kurve("KURVE", "", false);
    // The straightened curve takes its new type from the types listed here, so without this line
    // the change from arc to line would be refused.
    type.addSpatialType(&kurve);
    // The arc starts as a half circle of radius 5 over a chord of 10. Only the middle has to move
    // to give radius 6, and the sign selects the side of the chord it lands on.
    for (double radius : {6.0, -6.0}) {
        set.clearComposites();
        auto* arc = new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0));
        addCurve(1, arc);
        auto seq = run([&](DRGdmEdit& e) { return e.setRadius(&set, 0, 2, radius, 0, 0, true, &conflicts); });
        ASSERT_NE(seq, nullptr);
        EXPECT_NEAR(circleRadius(arc), 6, 1e-9);
        // The side of the chord follows the sign.
        EXPECT_EQ(arc->getMidPosition()->getY() > 0, radius > 0) << radius;
    }
    // A radius that is no number gives the arc no middle.
    set.clearComposites();
    auto* bent = new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0));
    addCurve(1, bent);
    EXPECT_EQ(run([&](DRGdmEdit& e) { return e.setRadius(&set, 0, 2, std::nan(""), 0, 0, true, &conflicts); }),
              nullptr);
    EXPECT_EQ(bent->getMidPosition()->getX(), 5);
    EXPECT_EQ(bent->getMidPosition()->getY(), 5);
    set.clearComposites();
    // The end position carries a radius of its own besides the arc shape. Straightening must
    // remove that as well, or the new line would still end in an arc.
    auto* end = arcPos(10, 0, 5);
    ZdiFeature* f = addCurve(1, new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), end));
    f->setSpatialObjectType(&type);
    // Radius 0 asks for a straight line, so the arc shape is exchanged for a polyline of its start
    // and end, and the middle is dropped.
    auto seq = run([&](DRGdmEdit& e) { return e.setRadius(&set, 0, 2, 0, 0, 0, true, &conflicts); });
    ASSERT_NE(seq, nullptr);
    ASSERT_NE(lineOfFeature(f), nullptr);
    EXPECT_EQ(coords(lineOfFeature(f)), (Coords{{0, 0}, {10, 0}}));
    EXPECT_EQ(radiusOf(lineOfFeature(f)->getPosition(1)), 0);
    EXPECT_EQ(curveOf(f)->getSpatialObjectType(), &kurve);
    // Without a type to change to, the straightening is refused.
    ZdiFeature* g = addCurve(2, new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0)));
    // Feature f is still in the set at index 0, so the index of g is looked up.
    auto refused = run([&](DRGdmEdit& e) { return e.setRadius(&set, indexOf(g), 2, 0, 0, 0, true, &conflicts); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Gi radius kan ikke utf\xF8res p\xE5 denne typen objekt. ( CurveSegment )");
}

// ---- Moving features ------------------------------------------------------------------------

TEST_F(EditMoveTest, MoveFeaturesDegradesOrRefuses)
{
    sharedCurve();
    // The first offset goes to y and the second to x: (0,0) moved by 1, 2 ends up in (2,1). Flags
    // 4 refuses the move because the surface and the path use the curve.
    auto refused = run([&](DRGdmEdit& e) { return e.moveFeatures(&set, {1}, 1, 2, 0, false, 4, &conflicts); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Flytting av objekt vil \xF8" "delegge flate / trase.");
    EXPECT_EQ(lastConflict()->getECode(), 9);
    auto seq = run([&](DRGdmEdit& e) { return e.moveFeatures(&set, {1}, 1, 2, 0, false, 0, &conflicts); });
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.replaced, (Ids{10, 1}));
    EXPECT_EQ(r.erased, (Ids{12}));
    EXPECT_EQ(coords(lineOfFeature(a)).front(), (std::pair<double, double>{2, 1}));
    // The ids are handled in order, so curve 1 has already gone from (2,1) to (3,2) when 99 is not
    // found. A null result therefore does not mean that the geometry is unchanged.
    auto missing = run([&](DRGdmEdit& e) { return e.moveFeatures(&set, {1, 99}, 1, 1, 0, false, 0, &conflicts); });
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(coords(lineOfFeature(a)).front(), (std::pair<double, double>{3, 2})) << "moved before the failure";
}

TEST_F(EditMoveTest, MoveFeatureHeightsAndKinds)
{
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition3D(0, 0, 10), new ZdiPosition3D(1, 0, -90000), new ZdiPosition2D(2, 0)}));
    DRGdmEdit edit;
    // The height offset 2 is added to real heights only: 10 becomes 12, the undefined -90000 stays
    // as it is, and the 2D position stays 2D.
    EXPECT_TRUE(edit.moveFeature(f, 0, 0, 2, true, &conflicts, nullptr, 0));
    ZdiPolyline* l = lineOfFeature(f);
    EXPECT_EQ(static_cast<ZdiPosition3D*>(l->getPosition(0))->getZ(), 12);
    EXPECT_EQ(static_cast<ZdiPosition3D*>(l->getPosition(1))->getZ(), -90000);
    EXPECT_NE(dynamic_cast<ZdiPosition2D*>(l->getPosition(2)), nullptr);
    sharedCurve();
    // The users of a curve are found through the set. Without one, flags 4 has nothing to refuse
    // and the surface keeps both its spatials.
    EXPECT_TRUE(edit.moveFeature(a, 1, 1, 0, false, &conflicts, nullptr, 4)) << "no set, nothing degraded";
    EXPECT_EQ(surface->numSpatials(), 2);
    // A path is accepted here, whereas movePosition() returns false for one.
    EXPECT_TRUE(edit.moveFeature(path, 1, 1, 0, false, &conflicts, nullptr, 0));
}

} // namespace
