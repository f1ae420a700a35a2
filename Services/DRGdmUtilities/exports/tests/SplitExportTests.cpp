// The exported split functions through the shared library alone: pieces at or below the
// position limit that together are the feature again (GEOS), "OrginalFID" of any width,
// features that cannot be cut, and splits on two threads, each with its own callback.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClipModel.h"
#include "DRGdmClipExports.h"
#include "DRGdmUtilityCallback.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"

using namespace cliptest;
using surfacetest::polygonOf;
using surfacetest::spatialOf;

namespace {

// Counts positions the way the limit tests need them: a point is one, a surface counts the curves
// of its exterior ring only, and other shapes count what shapePoints returns. Interiors add
// nothing. A position shared by two ring curves is counted in both, so a ring stored as several
// curves counts higher than the same ring stored as one.
int positionsOf(ZdiFeature* f)
{
    int n = 0;
    for (int s = 0; s < f->numSpatials(); ++s) {
        ZdiSpatialPropertyObject* spatial = f->getSpatial(s);
        if (dynamic_cast<ZdiSinglePoint*>(spatial) != nullptr) {
            ++n;
        } else if (auto* surface = dynamic_cast<ZdiComplexSurface*>(spatial)) {
            // If the exterior is not a ZdiBoundary, the cast gives null, the loop below does not
            // start and the surface adds 0.
            auto* ring = dynamic_cast<ZdiBoundary*>(surface->getExterior());
            for (int c = 0; ring != nullptr && c < ring->numCurves(); ++c)
                n += static_cast<int>(shapePoints(ring->getCurve(c)->getCurve()).size());
        } else {
            n += static_cast<int>(shapePoints(spatial).size());
        }
    }
    return n;
}

// The pieces of the output whose "OrginalFID" is the id, as one GEOS geometry.
Geos::Geom piecesOf(const Geos& geos, ZdiGeodataSet* out, std::int64_t id, double& area)
{
    std::vector<Geos::Geom> parts;
    // Reset here because the sum is built with +=; what the caller had in it does not matter.
    area = 0.0;
    for (int i = 0; i < out->numComposites(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(out->getComposite(i));
        // The id is looked up by place, not by name: it has to be the last attribute of the output
        // feature. The name is checked afterwards, so a feature ending in another attribute is
        // skipped.
        auto* fid = dynamic_cast<ZdiIntegerAttribute*>(f->getAttribute(f->numAttributes() - 1));
        if (fid == nullptr || fid->getName() != "OrginalFID" || fid->getValue() != id)
            continue;
        for (int s = 0; s < f->numSpatials(); ++s)
            if (auto* surface = dynamic_cast<ZdiComplexSurface*>(f->getSpatial(s))) {
                // Only surfaces are gathered. Reference points and curve pieces with the same id
                // leave both the union and the area unchanged.
                parts.push_back(polygonOf(geos, surface));
                EXPECT_TRUE(geos.isValid(parts.back().get()));
                // The sum is kept apart from the union because the two together reveal overlaps.
                // Two pieces of 60 that overlap by 20 have a union of 100 but a sum of 120.
                area += geos.area(parts.back().get());
            }
    }
    return geos.unionOf(parts);
}

// One row of the parameterized test. The name becomes part of the test's name, so it must be
// unique and made of characters gtest accepts there (letters and digits).
struct LimitCase {
    const char* name;
    int limit;
    // A piece may stay above the limit: the cut cannot get below it.
    bool unreachable;
};

// Empty on purpose of the fixture: it only binds the parameter type, and the test body builds its
// own data.
class SplitLimits : public ::testing::TestWithParam<LimitCase> {};

// Splits one disc and one curve together, then checks in turn the reported conflicts, the size of
// the pieces, the disc's area and the curve's length.
TEST_P(SplitLimits, PiecesAreAtOrBelowTheLimitAndMakeUpTheFeature)
{
    const LimitCase& c = GetParam();
    Geos geos;
    ZdiGeodataSet input;
    const Line disc = circleRing(100, 200, 50, 48);
    input.addComposite(surfaceFeature(7, {disc}));
    Line curve;
    // 21 positions whose x grows by one while y runs 0, 1, 4, 2, 2, 4, 1, 0 and so on. The line
    // cannot cross itself, and it is one position above the limit of 20, so that case has to cut
    // it.
    for (int k = 0; k < 21; ++k)
        curve.emplace_back(k, (k * k) % 7);
    input.addComposite(curveFeature(8, curve));
    ZdiGeodataSet* output = nullptr;
    ZdiConflictSet conflicts;
    ASSERT_EQ(DRGDM::split(1, c.limit, &input, output, &conflicts), 0);
    ASSERT_NE(output, nullptr);
    // The output comes back through the pointer reference and belongs to the caller. It is taken
    // over only after the null check above.
    std::unique_ptr<ZdiGeodataSet> owned(output);

    // A conflict of level 1 is how a feature that stays above the limit shows up. Comparing for
    // equality fails both on a missing report and on one for a limit that can be reached.
    bool stuck = false;
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        stuck = stuck || conflicts.getConflict(i)->getLevel() == 1;
    EXPECT_EQ(stuck, c.unreachable);
    // The unreachable flag stands in the loop condition, so in those cases no piece is measured,
    // while the area and length checks below still run.
    for (int i = 0; !c.unreachable && i < output->numComposites(); ++i)
        EXPECT_LE(positionsOf(dynamic_cast<ZdiFeature*>(output->getComposite(i))), c.limit);
    // The surface's pieces make up the disc, without overlaps (within the rounding of the
    // boolean operation, which grows with the number of cuts).
    double area = 0.0;
    const Geos::Geom pieces = piecesOf(geos, output, 7, area);
    const Geos::Geom original = geos.polygon(disc);
    // The union must cover the disc and the plain sum must equal its area. A gap breaks the first;
    // an overlap leaves the union right but makes the sum too large.
    EXPECT_TRUE(geos.sameArea(pieces.get(), original.get(), 1e-3));
    EXPECT_NEAR(area, geos.area(original.get()), 1e-3);
    // The curve's halves run along it end to end.
    double length = 0.0;
    for (int i = 0; i < output->numComposites(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(output->getComposite(i));
        // Picks out the curve's pieces by type, since surfaces and curves share one output set and
        // no id is read here.
        if (auto* segment = dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0)))
            length += geos.length(geos.line(shapePoints(segment)).get());
    }
    // A far tighter tolerance than for the disc: a curve is cut at a position it already has,
    // which both halves keep, so no new coordinates are calculated.
    EXPECT_NEAR(length, geos.length(geos.line(curve).get()), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Limits, SplitLimits,
                         ::testing::Values(LimitCase{"Everything", 1000, false}, LimitCase{"Twenty", 20, false},
                                           LimitCase{"Twelve", 12, false},
                                           // A rectangular piece has five positions, and a
                                           // curve piece of two positions cuts into two
                                           // and one.
                                           LimitCase{"Four", 4, true}, LimitCase{"One", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mixes ids above and within 32 bits, and cut and uncut features, in one call with a limit of 3.
TEST(Split, OriginalIdsOfAnyWidth)
{
    ZdiGeodataSet input;
    // Above both 2147483647 and 4294967295, so an id squeezed through 32 bits would come out as
    // 705032704 and fail the comparison.
    const std::int64_t wide = 5000000000LL;
    input.addComposite(curveFeature(wide, {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}));
    // Two positions are within the limit, so this feature is not cut, yet its copy must carry
    // "OrginalFID" as well.
    input.addComposite(curveFeature(42, {{0, 5}, {1, 5}}));
    // Unstored: passes on the id it carries.
    ZdiFeature* unstored = curveFeature(-3, {{0, 9}, {1, 9}, {2, 9}, {3, 9}});
    // One more than the first id, so the expected list can tell a passed-on id from that of the
    // first feature, and from the feature's own -3.
    unstored->addAttribute(new ZdiInteger64Attribute("OrginalFID", nullptr, wide + 1));
    input.addComposite(unstored);
    ZdiGeodataSet* output = nullptr;
    ZdiConflictSet conflicts;
    ASSERT_EQ(DRGDM::split(1, 3, &input, output, &conflicts), 0);
    std::unique_ptr<ZdiGeodataSet> owned(output);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < output->numComposites(); ++i) {
        auto* f = dynamic_cast<ZdiFeature*>(output->getComposite(i));
        ZdiAttribute* fid = f->getAttribute(f->numAttributes() - 1);
        ASSERT_EQ(fid->getName(), "OrginalFID");
        // The attribute may have either integer type; both are read into 64 bits so that one list
        // can hold them.
        if (auto* narrow = dynamic_cast<ZdiIntegerAttribute*>(fid))
            ids.push_back(narrow->getValue());
        else
            ids.push_back(dynamic_cast<ZdiInteger64Attribute*>(fid)->getValue());
    }
    // Five positions give two pieces, two give one and four give two. The comparison also fixes
    // the order: output follows input, with the pieces of a feature next to each other.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{wide, wide, 42, wide + 1, wide + 1}));
}

// Guards against the feature being cut again for its second surface. Doubled pieces would leave
// the union unchanged but double the summed area.
TEST(Split, AFeatureWithTwoSurfacesIsCutOnce)
{
    Geos geos;
    ZdiGeodataSet input;
    const Line a = circleRing(0, 0, 10, 16);
    const Line b = circleRing(40, 0, 10, 16);
    input.addComposite(surfaceFeature(9, {a, b}));
    ZdiGeodataSet* output = nullptr;
    ZdiConflictSet conflicts;
    ASSERT_EQ(DRGDM::split(1, 30, &input, output, &conflicts), 0);
    std::unique_ptr<ZdiGeodataSet> owned(output);
    double area = 0.0;
    const Geos::Geom pieces = piecesOf(geos, output, 9, area);
    // The discs lie apart, so the sum of their areas is also the area of their union and serves
    // for both checks.
    const double expected = geos.area(geos.polygon(a).get()) + geos.area(geos.polygon(b).get());
    EXPECT_NEAR(area, expected, 1e-6);
    EXPECT_NEAR(geos.area(pieces.get()), expected, 1e-6);
}

// Both features are above the limit of 2, with four and five positions, but must come out whole
// and in input order.
TEST(Split, WhatCannotBeCutIsCopiedWhole)
{
    ZdiGeodataSet input;
    // A text above the limit, and a multi point (nothing to cut).
    ZdiCurveSegmentType text("TEKST", "", false);
    input.addComposite(curveFeature(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, &text));
    auto* cloud = new ZdiFeature();
    cloud->setPersistentID(2);
    auto* points = new ZdiMultiPoint();
    for (int k = 0; k < 5; ++k)
        points->addPoint(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(k, k)));
    cloud->addSpatial(points);
    input.addComposite(cloud);
    ZdiGeodataSet* output = nullptr;
    ZdiConflictSet conflicts;
    ASSERT_EQ(DRGDM::split(0, 2, &input, output, &conflicts), 0);
    std::unique_ptr<ZdiGeodataSet> owned(output);
    // Exactly two composites means that neither feature was cut and neither was dropped.
    ASSERT_EQ(output->numComposites(), 2);
    EXPECT_EQ(shapePoints(dynamic_cast<ZdiFeature*>(output->getComposite(0))->getSpatial(0)).size(), 4u);
    // The text is not cut and not reported; the multi point is reported and kept.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
}

// Covers the single cut without a position limit: a surface, a curve, and input that is refused.
TEST(SplitInTwo, HalvesAndResults)
{
    Geos geos;
    const Line square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    std::unique_ptr<ZdiFeature> feature(surfaceFeature(5, {square}));
    ZdiGeodataSet* output = nullptr;
    ZdiConflictSet conflicts;
    EXPECT_EQ(DRGDM::splitInTwo(1, feature.get(), output, &conflicts), 0);
    std::unique_ptr<ZdiGeodataSet> owned(output);
    // No callback was set on this thread before the call, and none may be left behind after it.
    EXPECT_EQ(DRGDM::currentCallback(), nullptr);
    ASSERT_EQ(output->numComposites(), 2);
    // A square frame is cut along X: the upper half first.
    auto* upper = dynamic_cast<ZdiFeature*>(output->getComposite(0));
    const Geos::Geom half = polygonOf(geos, spatialOf<ZdiComplexSurface>(upper));
    // The frame runs from y = 0 to 10, so the cut lies at y = 5 and the first half is the 10 x 5
    // rectangle above it.
    EXPECT_TRUE(geos.sameArea(half.get(), geos.polygon({{0, 5}, {10, 5}, {10, 10}, {0, 10}, {0, 5}}).get(), 1e-9));
    // Its reference point lies inside it.
    ZdiPosition* p = spatialOf<ZdiSinglePoint>(upper)->getPosition();
    EXPECT_TRUE(geos.contains(half.get(), geos.point(p->getX(), p->getY()).get()));

    std::unique_ptr<ZdiFeature> line(curveFeature(6, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // A separate pointer, because the first output is already owned by the unique_ptr above.
    ZdiGeodataSet* halves = nullptr;
    EXPECT_EQ(DRGDM::splitInTwo(0, line.get(), halves, &conflicts), 0);
    std::unique_ptr<ZdiGeodataSet> ownedHalves(halves);
    ASSERT_EQ(halves->numComposites(), 2);
    // Five positions are cut at the middle one, (2, 0). Both halves keep it, which gives three
    // positions each and no gap between them.
    EXPECT_EQ(shapePoints(dynamic_cast<ZdiFeature*>(halves->getComposite(0))->getSpatial(0)),
              (Line{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(shapePoints(dynamic_cast<ZdiFeature*>(halves->getComposite(1))->getSpatial(0)),
              (Line{{2, 0}, {3, 0}, {4, 0}}));

    ZdiGeodataSet* none = nullptr;
    // A geodata set is not a feature that can be halved, so the result is -1; a null input to
    // split is refused the same way.
    EXPECT_EQ(DRGDM::splitInTwo(0, halves, none, &conflicts), -1);
    EXPECT_EQ(DRGDM::split(0, 5, nullptr, none, &conflicts), -1);
}

// Counts what it is told; every thread has its own.
class Counting : public DRGDM::DRGdmUtilityCallbackInterface {
public:
    int notify(int kind) override
    {
        if (kind == Message && message == "Validerer data...")
            ++validations;
        return 0;
    }
    // A plain int is enough: an object is installed on one thread only, and the test reads it
    // after that thread has been joined.
    int validations = 0;
};

// Runs the same kind of work at the same time on two threads, with one ring against three, so that
// the expected counts differ by a known factor.
TEST(Split, TwoThreadsEachWithItsOwnCallback)
{
    auto work = [](int rings, Counting& callback, ZdiConflictSet& conflicts, int& pieces) {
        // Set inside the thread, since the current callback is kept per thread; setting it on the
        // main thread would not reach this one.
        DRGDM::currentCallback() = &callback;
        ZdiGeodataSet input;
        for (int k = 0; k < rings; ++k)
            input.addComposite(surfaceFeature(k + 1, {circleRing(30.0 * k, 0, 10, 8)}));
        ZdiGeodataSet* output = nullptr;
        // Repeated so that the two threads have many chances to overlap in time.
        for (int round = 0; round < 20; ++round) {
            DRGDM::split(0, 6, &input, output, &conflicts);
            // The caller's callback is current again after the call.
            EXPECT_EQ(DRGDM::currentCallback(), &callback);
        }
        pieces = output->numComposites();
        delete output;
        // The slot holds a bare pointer to an object owned by the test, so it is cleared when the
        // work is done.
        DRGDM::currentCallback() = nullptr;
    };
    Counting first;
    Counting second;
    ZdiConflictSet firstConflicts;
    ZdiConflictSet secondConflicts;
    int firstPieces = 0;
    int secondPieces = 0;
    // std::thread copies its arguments; std::ref is needed for the lambda to write to the test's
    // own objects.
    std::thread a(work, 1, std::ref(first), std::ref(firstConflicts), std::ref(firstPieces));
    std::thread b(work, 3, std::ref(second), std::ref(secondConflicts), std::ref(secondPieces));
    // Both joins must come before the counters and piece counts are read, or the reads would race
    // with the threads.
    a.join();
    b.join();
    // Every cut validated its rectangles once, through the callback of its own thread.
    ASSERT_GT(first.validations, 0);
    // The rings are alike, so three of them need three times the cuts: 20 notifications on one
    // thread would mean 60 on the other. A notification sent to the wrong thread's callback breaks
    // the ratio. The check above rules out 0 == 0.
    EXPECT_EQ(second.validations, 3 * first.validations);
    // The callback must have been given the conflict set passed to its own thread's call, not the
    // other one.
    EXPECT_EQ(first.conflicts, &firstConflicts);
    EXPECT_EQ(second.conflicts, &secondConflicts);
    EXPECT_EQ(secondPieces, 3 * firstPieces);
    EXPECT_EQ(DRGDM::currentCallback(), nullptr);
}

} // namespace
