// Merging curves: two given curves, touching curves and lists of curves.
#include "EditModel.h"
#include "Geos.h"

#include <geos_c.h>

#include "ZdiPrimitiveAttribute.h"

using namespace edittest;

namespace {

using Coords = std::vector<std::pair<double, double>>;
using D = std::vector<std::pair<std::int64_t, bool>>;

class EditMergeTest : public EditFixture {};

// The position (2, 1) is in both curves and may occur once in the result, so 3 and 2 positions
// give 4. The first curve takes the joined line and is listed as replaced, and the second is only
// listed as erased.
TEST_F(EditMergeTest, TwoCurvesJoinWithoutTheDuplicate)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}, {2, 1}});
    ZdiFeature* b = addCurve(2, {{2, 1}, {3, 3}});
    auto seq = run([&](DRGdmEdit& e) { return e.mergeTwoCurves(&set, 0, false, 1, false, 0, &conflicts); });
    EXPECT_EQ(coords(lineOfFeature(a)), (Coords{{0, 0}, {1, 0}, {2, 1}, {3, 3}}));
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.replaced, (Ids{1}));
    EXPECT_EQ(r.erased, (Ids{2}));
    EXPECT_EQ(lineOfFeature(b)->numPositions(), 2) << "the erased curve stays in the set";

    // GEOS: the joined line is the merge of the two.
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(ctx);
    GEOSGeometry* both = GEOSWKTReader_read_r(ctx, reader, "MULTILINESTRING((0 0,1 0,2 1),(2 1,3 3))");
    GEOSGeometry* merged = GEOSLineMerge_r(ctx, both);
    GEOSGeometry* ours = GEOSWKTReader_read_r(ctx, reader, "LINESTRING(0 0,1 0,2 1,3 3)");
    // GEOSEqualsExact_r compares the vertices in order and answers 2 on an exception, so the test
    // is for 1 and not merely for a value other than zero.
    EXPECT_EQ(GEOSEqualsExact_r(ctx, merged, ours, 1e-12), 1);
    GEOSGeom_destroy_r(ctx, both);
    GEOSGeom_destroy_r(ctx, merged);
    GEOSGeom_destroy_r(ctx, ours);
    GEOSWKTReader_destroy_r(ctx, reader);
    // The context has to go last, since the geometries and the reader are released through it.
    GEOS_finish_r(ctx);
}

// Index 0 is valid by itself, but a curve cannot be both the one that is kept and the one that is
// erased, so the pair is refused with the index text.
TEST_F(EditMergeTest, SameCompositeTwiceIsRefused)
{
    addCurve(1, {{0, 0}, {1, 0}});
    auto seq = run([&](DRGdmEdit& e) { return e.mergeTwoCurves(&set, 0, false, 0, false, 0, &conflicts); });
    EXPECT_EQ(seq, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Feil punktindeks.");
}

// Where a ring uses both curves one after the other, the two uses become one use of the joined
// curve. The flag of each use tells whether the curve is followed backwards. In the last case B
// comes first and A last, so the two meet only across the start of the ring, and the joined curve
// ends up in the place of A.
TEST_F(EditMergeTest, RingsAreMended)
{
    struct Case {
        const char* name;
        bool bFirst; // the ring lists B before A
        bool sign;
        bool wrap;   // B first, A last: A followed by B round the ring
        D expected;
    };
    const std::vector<Case> cases = {
        {"A then B forwards", false, false, false, {{1001, false}, {1003, false}}},
        {"B then A backwards", true, true, false, {{1003, true}, {1001, true}}},
        {"B first, A last forwards", false, false, true, {{1003, false}, {1001, false}}},
    };
    for (const Case& c : cases) {
        set.clearComposites();
        ZdiFeature* a = addCurve(1, {{0, 0}, {5, 0}});
        ZdiFeature* b = addCurve(2, {{5, 0}, {5, 5}});
        ZdiFeature* z = addCurve(3, {{5, 5}, {0, 0}});
        ZdiFeature* s = nullptr;
        if (c.wrap)
            s = addSurface(10, {{b, false}, {z, false}, {a, false}});
        else if (c.bFirst)
            s = addSurface(10, {{z, true}, {b, true}, {a, true}});
        else
            s = addSurface(10, {{a, false}, {b, false}, {z, false}});
        // Flag 2 refuses a merge that would degrade a surface, so getting a sequence at all shows
        // that the ring could be mended.
        auto seq = run([&](DRGdmEdit& e) { return e.mergeTwoCurves(&set, 0, false, 1, false, 2, &conflicts); });
        ASSERT_NE(seq, nullptr) << c.name;
        EXPECT_EQ(directions(ringOf(s)), c.expected) << c.name;
        EXPECT_EQ(read(seq.get()).replaced, (Ids{1, 10})) << c.name;
    }
}

// The path uses only the first curve. The joined line would carry it on past its end, so it cannot
// be mended as a ring using both curves can. With flags 0 the path is erased along with curve 2;
// with 2 the merge is refused, and the conflict names path 12, not the curves.
TEST_F(EditMergeTest, PathUsingOneCurveDegradesOrRefuses)
{
    for (int flags : {0, 2}) {
        set.clearComposites();
        conflicts.clearConflicts();
        addCurve(1, {{0, 0}, {5, 0}});
        addCurve(2, {{5, 0}, {5, 5}});
        ZdiFeature* a = static_cast<ZdiFeature*>(set.getComposite(0));
        addPath(12, {{a, false}});
        auto seq = run([&](DRGdmEdit& e) { return e.mergeTwoCurves(&set, 0, false, 1, false, flags, &conflicts); });
        if (flags == 0) {
            EXPECT_EQ(read(seq.get()).erased, (Ids{2, 12}));
        } else {
            EXPECT_EQ(seq, nullptr);
            EXPECT_EQ(lastConflict()->getDescription(), "Sying av linjer vil \xF8" "delegge flate / trase.");
            EXPECT_EQ(lastConflict()->getECode(), 4);
            EXPECT_EQ(lastConflict()->getFeatureId(), 12);
        }
    }
}

// The position where the curves meet comes from the first curve with its attributes. Under major
// version 3 PTEMA stays on it, and under 4 it is removed. The radius must survive in both, or the
// shape of the line would change.
TEST_F(EditMergeTest, MeetingPositionsLoseAttributesFromVersionFour)
{
    for (int major : {3, 4}) {
        set.clearComposites();
        registry->setMajor(major);
        auto* end = new ZdiPosition2DWAttributes(5, 0, nullptr);
        DRGDM::setRadius(end, 4, false, nullptr);
        end->addAttribute(new ZdiStringAttribute("PTEMA", nullptr, "x"));
        ZdiFeature* a = addCurve(1, lineOf({new ZdiPosition2D(0, 0), end}));
        addCurve(2, {{5, 0}, {9, 0}});
        auto seq = run([&](DRGdmEdit& e) { return e.mergeTwoCurves(&set, 0, false, 1, false, 0, &conflicts); });
        auto* joint = dynamic_cast<ZdiPosition2DWAttributes*>(lineOfFeature(a)->getPosition(1));
        ASSERT_NE(joint, nullptr);
        DRGdmAttribute attributes;
        EXPECT_EQ(attributes.findAttributeIn(joint, "PTEMA", 0) != nullptr, major == 3);
        EXPECT_EQ(radiusOf(joint), 4);
    }
}

// The list starts with curve 3, which does not touch curve 1, the next in the list; they are
// linked only through curve 2. The merge must therefore look for touching curves and not join
// neighbours in the list. Curve 2 also has to be turned on the way.
TEST_F(EditMergeTest, ListInAnyOrderJoinsTheChain)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}});
    addCurve(2, {{2, 0}, {1, 0}}); // B runs backwards
    addCurve(3, {{2, 0}, {3, 0}});
    double tolerance = 0.01;
    auto seq = run([&](DRGdmEdit& e) { return e.mergeCurves(&set, {3, 1, 2}, tolerance, 0, &conflicts); });
    ASSERT_NE(seq, nullptr);
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.replaced.size(), 1u);
    EXPECT_EQ(r.erased.size(), 2u);
    // Whichever curve is the base, it holds the whole chain.
    auto* base = static_cast<ZdiFeature*>(set.getComposite(0));
    // The base is found by its identifier in the replaced list, since the test does not rely on
    // which of the three curves was chosen.
    for (int i = 0; i < set.numComposites(); ++i)
        if (set.getComposite(i)->getPersistentID() == r.replaced[0])
            base = static_cast<ZdiFeature*>(set.getComposite(i));
    Coords joined = coords(lineOfFeature(base));
    // The chain may run either way depending on the base, so it is turned to rising x before the
    // comparison.
    if (joined.front().first > joined.back().first)
        std::reverse(joined.begin(), joined.end());
    EXPECT_EQ(joined, (Coords{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    (void)a;
}

// A merge by list has to mend rings too. Surface 10 goes from three uses to two and is listed as
// replaced next to the base curve, while curve 3 is not touched.
TEST_F(EditMergeTest, ListKeepsTheMendedSurfaces)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {5, 0}});
    ZdiFeature* b = addCurve(2, {{5, 0}, {5, 5}});
    ZdiFeature* z = addCurve(3, {{5, 5}, {0, 0}});
    ZdiFeature* s = addSurface(10, {{a, false}, {b, false}, {z, false}});
    double tolerance = 0.01;
    auto seq = run([&](DRGdmEdit& e) { return e.mergeCurves(&set, {1, 2}, tolerance, 0, &conflicts); });
    ASSERT_NE(seq, nullptr);
    const Recorded r = read(seq.get());
    EXPECT_EQ(r.replaced, (Ids{1, 10})) << "the surface whose ring no longer uses curve 2";
    EXPECT_EQ(r.erased, (Ids{2}));
    EXPECT_EQ(directions(ringOf(s)), (D{{1001, false}, {1003, false}}));
}

// The joined chain ends at x = 2 and curve 3 starts at x = 10, far beyond the tolerance of 0.01.
// The join of 1 and 2 is kept, and the conflict gives the count and the joined identifiers, each
// with a minus sign before it. A sequence may thus come with a conflict.
TEST_F(EditMergeTest, TwoChainsReportTheJoinedPart)
{
    addCurve(1, {{0, 0}, {1, 0}});
    addCurve(2, {{1, 0}, {2, 0}});
    addCurve(3, {{10, 0}, {11, 0}});
    double tolerance = 0.01;
    auto seq = run([&](DRGdmEdit& e) { return e.mergeCurves(&set, {1, 2, 3}, tolerance, 0, &conflicts); });
    ASSERT_NE(seq, nullptr) << "the joins made stand";
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Alle linjene kan ikke konnekteres. Antall kurver konnektert: 2 (-1 -2 )");
}

// Once 1 and 2 are joined, curve 3 touches both ends of the chain and must still be added only
// once. The result has 2 + 1 + 1 = 4 positions, with (0, 0) both first and last.
TEST_F(EditMergeTest, ClosedRingJoinsEachCurveOnce)
{
    ZdiFeature* a = addCurve(1, {{0, 0}, {1, 0}});
    addCurve(2, {{1, 0}, {1, 1}});
    addCurve(3, {{1, 1}, {0, 0}});
    double tolerance = 0.01;
    auto seq = run([&](DRGdmEdit& e) { return e.mergeCurves(&set, {1, 2, 3}, tolerance, 0, &conflicts); });
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(lineOfFeature(a)->numPositions(), 4);
    EXPECT_EQ(read(seq.get()).erased, (Ids{2, 3}));
}

// One unknown identifier refuses the whole merge, unlike deleteFeatures, which passes over it.
TEST_F(EditMergeTest, MissingIdentifierFails)
{
    addCurve(1, {{0, 0}, {1, 0}});
    double tolerance = 0.01;
    auto seq = run([&](DRGdmEdit& e) { return e.mergeCurves(&set, {1, 77}, tolerance, 0, &conflicts); });
    EXPECT_EQ(seq, nullptr);
    EXPECT_EQ(lastConflict()->getDescription(), "Alle objektene som skulle syes fantes ikke i datasettet.");
}

// The end of the first curve that touches the second decides which line is turned, so that the
// meeting position ends up in the middle. The joined line is always found in feature 1, even when
// its own direction was reversed.
TEST_F(EditMergeTest, TouchingEndsDecideTheReversal)
{
    struct Case {
        // Exactly two positions are needed, because the loop below reads only b[0] and b[1].
        Coords b;
        Coords joined;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {0, 5}}, {{5, 0}, {0, 0}, {0, 5}}},  // start to start: A reversed
        {{{0, 5}, {0, 0}}, {{5, 0}, {0, 0}, {0, 5}}},  // start to end: both reversed
        {{{5, 0}, {5, 5}}, {{0, 0}, {5, 0}, {5, 5}}},  // end to start
        {{{5, 5}, {5, 0}}, {{0, 0}, {5, 0}, {5, 5}}},  // end to end: B reversed
    };
    for (const Case& c : cases) {
        set.clearComposites();
        ZdiFeature* a = addCurve(1, {{0, 0}, {5, 0}});
        addCurve(2, {{c.b[0].first, c.b[0].second}, {c.b[1].first, c.b[1].second}});
        auto seq = run([&](DRGdmEdit& e) { return e.mergeTouchingCurves(&set, 0, 1, 0.01, 0, &conflicts); });
        ASSERT_NE(seq, nullptr);
        EXPECT_EQ(coords(lineOfFeature(a)), c.joined);
    }
    set.clearComposites();
    addCurve(1, {{0, 0}, {5, 0}});
    addCurve(2, {{7, 0}, {9, 0}});
    DRGdmEdit edit;
    // The gap from x = 5 to x = 7 is 2, well above the tolerance of 0.01, so no pair of ends
    // touches and the call answers false.
    EXPECT_FALSE(edit.mergeTouchingCurves(&set, 0, 1, 0.01, 0, &conflicts));
}

} // namespace
