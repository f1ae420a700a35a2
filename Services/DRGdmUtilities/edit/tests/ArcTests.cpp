// Arc making: polylines with arc positions rewritten into line and arc pieces.
#include "EditModel.h"

#include <cmath>

#include "DRGdmArc.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

using namespace edittest;

namespace {

using Coords = std::vector<std::pair<double, double>>;
using D = std::vector<std::pair<std::int64_t, bool>>;

// Fixture with a feature type that allows LINJE and BUE. KURVE and BUEP exist but are not added,
// so a test can add them to see which type is then chosen.
class ArcMakingTest : public EditFixture {
protected:
    ArcMakingTest()
    {
        for (ZdiSpatialPropertyType* t : {&linje, &kurve, &bue, &buep})
            (void)t;
        type.addSpatialType(&linje);
        type.addSpatialType(&bue);
    }

    // The casts inside are unchecked: the composite at this index must be a feature whose first
    // spatial is a curve segment.
    ZdiShape* shapeOf(int composite)
    {
        return curveOf(static_cast<ZdiFeature*>(set.getComposite(composite)))->getShape();
    }

    ZdiCurveSegmentType linje{"LINJE", "", false};
    ZdiCurveSegmentType kurve{"KURVE", "", false};
    ZdiCurveSegmentType bue{"BUE", "", false};
    ZdiCurveSegmentType buep{"BUEP", "", false};
    ZdiFeatureType type{"VEG", "", false, 0};
};

TEST_F(ArcMakingTest, PiecesOfALineWithOneArc)
{
    // The radius sits on the position where the arc ends, so the arc runs from (10,0) to (20,0).
    // The five positions split into a line, an arc and a line, and neighbouring pieces share their
    // end point.
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0), arcPos(20, 0, 6),
                                        new ZdiPosition2D(30, 0), new ZdiPosition2D(40, 0)}));
    f->setSpatialObjectType(&type);
    f->addAttribute(new ZdiStringAttribute("GEOMETRITYPE", nullptr, "KURVE"));
    DRGdmArc arcs;
    std::unique_ptr<ZdiActionSequence> seq(arcs.makeArc(&set, 0, &conflicts));
    ASSERT_EQ(set.numComposites(), 3);
    // The first piece stays in the original feature at index 0; the other two are appended behind
    // it.
    EXPECT_EQ(coords(dynamic_cast<ZdiPolyline*>(shapeOf(0))), (Coords{{0, 0}, {10, 0}}));
    auto* arc = dynamic_cast<ZdiArc*>(shapeOf(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->getStartPosition()->getX(), 10);
    // Half the chord is 5, so the centre lies sqrt(36 - 25), about 3.317, from the chord and the
    // arc rises about 2.683. The absolute value leaves open on which side it bulges.
    EXPECT_EQ(arc->getEndPosition()->getX(), 20);
    // Closed form: the sagitta of a radius-6 arc over a chord of 10 is 6 - sqrt(36 - 25).
    EXPECT_NEAR(std::fabs(arc->getMidPosition()->getY()), 6 - std::sqrt(11.0), 1e-9);
    EXPECT_NEAR(arc->getMidPosition()->getX(), 15, 1e-9);
    EXPECT_NEAR(std::fabs(arc->getRadius()), 6, 1e-9);
    EXPECT_EQ(radiusOf(arc->getEndPosition()), 0) << "the copies lose the arc attribute";
    EXPECT_EQ(coords(dynamic_cast<ZdiPolyline*>(shapeOf(2))), (Coords{{20, 0}, {30, 0}, {40, 0}}));
    EXPECT_EQ(curveOf(f)->getSpatialObjectType(), &linje);
    EXPECT_EQ(static_cast<ZdiFeature*>(set.getComposite(1))->getSpatial(0)->getSpatialObjectType(), &bue);
    DRGdmAttribute attributes;
    // GEOMETRITYPE described the curve before the split and must be gone afterwards.
    EXPECT_EQ(attributes.findAttributeIn(f, "GEOMETRITYPE", 0), nullptr);
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.created.size(), 2u);
    EXPECT_EQ(r.replaced, (Ids{1}));
}

TEST_F(ArcMakingTest, ConsecutiveArcsAndArcOnTheFirstPosition)
{
    // Two arcs in a row give two features and no line. The second one lands at index 2, because
    // the feature of the next curve already holds index 1.
    addCurve(1, lineOf({new ZdiPosition2D(0, 0), arcPos(10, 0, 6), arcPos(20, 0, 6)}));
    // An arc needs a position before it. On the first position the radius has no start point, so
    // the curve stays a polyline and only loses the radius.
    addCurve(2, lineOf({arcPos(50, 0, 3), new ZdiPosition2D(60, 0)}));
    DRGdmArc arcs;
    arcs.makeArc(&set, &conflicts);
    ASSERT_EQ(set.numComposites(), 3);
    EXPECT_NE(dynamic_cast<ZdiArc*>(shapeOf(0)), nullptr);
    EXPECT_NE(dynamic_cast<ZdiArc*>(shapeOf(2)), nullptr) << "no line between the two arcs";
    auto* rest = dynamic_cast<ZdiPolyline*>(shapeOf(1));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(coords(rest), (Coords{{50, 0}, {60, 0}}));
    EXPECT_EQ(radiusOf(rest->getPosition(0)), 0);
}

TEST_F(ArcMakingTest, PreferredTypes)
{
    // With all four types allowed, BUEP is expected to win over BUE for the arc and KURVE over
    // LINJE for the line.
    type.addSpatialType(&kurve);
    type.addSpatialType(&buep);
    // The line begins with the arc, so here the original feature becomes the arc and the remaining
    // line is the new feature at index 1.
    ZdiFeature* f = addCurve(1, lineOf({new ZdiPosition2D(0, 0), arcPos(10, 0, 6), new ZdiPosition2D(20, 0)}));
    f->setSpatialObjectType(&type);
    DRGdmArc arcs;
    arcs.makeArc(&set, &conflicts);
    EXPECT_EQ(curveOf(f)->getSpatialObjectType(), &buep);
    EXPECT_EQ(static_cast<ZdiFeature*>(set.getComposite(1))->getSpatial(0)->getSpatialObjectType(), &kurve);
}

// Surfaces bounded by a split curve must list all its pieces in the direction in which they run
// through it.
TEST_F(ArcMakingTest, BoundariesGetAllPieces)
{
    ZdiFeature* a = addCurve(1, lineOf({new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0), arcPos(20, 0, 6),
                                        new ZdiPosition2D(30, 0)}));
    ZdiFeature* b = addCurve(2, {{30, 0}, {0, 0}});
    ZdiFeature* forward = addSurface(10, {{a, false}, {b, false}});
    ZdiFeature* backward = addSurface(11, {{b, true}, {a, true}});
    DRGdmArc arcs;
    std::unique_ptr<ZdiActionSequence> seq(arcs.makeArc(&set, 0, &conflicts));
    // Two curves and two surfaces plus the two new pieces make six, with the new ones at indexes 4
    // and 5.
    ASSERT_EQ(set.numComposites(), 6);
    const std::int64_t p1 = curveOf(static_cast<ZdiFeature*>(set.getComposite(4)))->getPersistentID();
    const std::int64_t p2 = curveOf(static_cast<ZdiFeature*>(set.getComposite(5)))->getPersistentID();
    EXPECT_EQ(directions(ringOf(forward)), (D{{1001, false}, {p1, false}, {p2, false}, {1002, false}}));
    // Against the direction of the curve the pieces come in reverse order, each signed, so that
    // the ring still connects end to end.
    EXPECT_EQ(directions(ringOf(backward)), (D{{1002, true}, {p2, true}, {p1, true}, {1001, true}}));
    const Recorded r = read(seq.get());
    // Curve 2 has no arc and is not listed, but both surfaces are, since their rings changed.
    EXPECT_EQ(r.replaced, (Ids{1, 10, 11}));
}

TEST_F(ArcMakingTest, FeatureWithTwoArcCurvesIsRewrittenOnce)
{
    ZdiFeature* a = addCurve(1, lineOf({new ZdiPosition2D(0, 0), new ZdiPosition2D(10, 0), arcPos(20, 0, 6)}));
    // The second curve of the same feature also has an arc but is not part of the ring. Its pieces
    // must not show up there.
    a->addSpatial(new ZdiCurveSegment(nullptr, nullptr, lineOf({new ZdiPosition2D(0, 0), arcPos(0, 10, 6)})));
    ZdiFeature* b = addCurve(2, {{20, 0}, {0, 0}});
    ZdiFeature* s = addSurface(10, {{a, false}, {b, false}});
    DRGdmArc arcs;
    arcs.makeArc(&set, &conflicts);
    const D ring = directions(ringOf(s));
    // Expected are the shortened segment 1001, the new arc and 1002. A second rewrite for the
    // other curve would make the ring longer.
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0].first, 1001);
    EXPECT_NE(ring[1].first, 1001) << "the curve's own segment appears once";
    EXPECT_EQ(ring[2].first, 1002);
}

// The curve is reachable only through the surface's ring and has no feature in the set, so no
// pieces can be added for it. The surface is listed as replaced, yet its ring keeps its single
// curve.
TEST_F(ArcMakingTest, BoundaryOfACurveOutsideTheSetIsReportedOnly)
{
    auto* outside = new ZdiCurveSegment(nullptr, nullptr,
                                        lineOf({new ZdiPosition2D(0, 0), arcPos(10, 0, 6), new ZdiPosition2D(0, 0)}));
    auto* ring = new ZdiBoundary();
    ring->appendCurve(new ZdiCurveDirection(false, outside));
    ZdiFeature* s = add(new ZdiComplexSurface(nullptr, nullptr, ring), 10);
    DRGdmArc arcs;
    std::unique_ptr<ZdiActionSequence> seq(arcs.makeArc(&set, 0, &conflicts));
    EXPECT_EQ(read(seq.get()).replaced, (Ids{10}));
    EXPECT_EQ(ringOf(s)->numCurves(), 1);
}

// A set without arc positions must give a null sequence, not an empty one, and no conflicts.
TEST_F(ArcMakingTest, NothingToDoGivesNull)
{
    addCurve(1, {{0, 0}, {1, 0}});
    DRGdmArc arcs;
    EXPECT_EQ(arcs.makeArc(&set, 0, &conflicts), nullptr);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

} // namespace
