// The quad-tree index of a geodata set, checked against brute force over the same
// features (GEOS deciding what meets a rectangle and how far a feature lies).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "DRGdmGeoIndex.h"
#include "DRGdmUtilityCallback.h"
#include "SpatialGeos.h"
#include "SpatialRings.h"
#include "TestModel.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"

namespace GeoIndexTests {

using namespace calctest;
using spatialtest::Geos;
using spatialtest::Ring;
using spatialtest::polyline;

namespace {

// A set whose composites come with their outlines as GEOS geometries.
struct Sample {
    // The set, the outlines and the numbers grow together in add, so composite i has outline i.
    std::unique_ptr<ZdiGeodataSet> set = std::make_unique<ZdiGeodataSet>();
    std::vector<Geos::Geom> outlines;
    std::map<const ZdiPersistentObject*, int> numbers;

    void add(ZdiFeature* feature, Geos::Geom outline)
    {
        // The count is read before the feature is added, which makes it the feature's position in
        // the set.
        numbers[feature] = set->numComposites();
        set->addComposite(feature);
        outlines.push_back(std::move(outline));
    }
};

// Points, lines, polygon surfaces and boundary surfaces scattered over [0, 1000]^2.
Sample randomSample(const Geos& geos, int count, unsigned seed, bool pointsAndLinesOnly = false)
{
    // The fixed seed gives the same sample on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(0.0, 1000.0);
    std::uniform_real_distribution<double> step(-30.0, 30.0);
    // Of the four kinds, 0 is a point, 1 a line, and both 2 and 3 lead to a surface, so about half
    // of a full sample is surfaces.
    std::uniform_int_distribution<int> kind(0, pointsAndLinesOnly ? 1 : 3);
    Sample s;
    for (int i = 0; i < count; ++i) {
        const double x = place(random);
        const double y = place(random);
        switch (kind(random)) {
        case 0:
            s.add(newFeature({point(x, y)}), geos.point(x, y));
            break;
        case 1: {
            Ring ring{{x, y}};
            // One to five steps after the start, so a line has at least two positions.
            const int n = 1 + static_cast<int>(random() % 5);
            for (int k = 0; k < n; ++k)
                ring.emplace_back(ring.back().first + step(random), ring.back().second + step(random));
            s.add(newFeature({curve(polyline(ring))}), geos.line(ring));
            break;
        }
        default: {
            // Sides run from 5 to 35, so no rectangle collapses.
            const double w = 5.0 + std::fabs(step(random));
            const double h = 5.0 + std::fabs(step(random));
            const Ring ring{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
            ZdiSpatialPropertyObject* surface = nullptr;
            // The parity of i picks the surface class, so both a polygon surface and a boundary
            // surface of the same shape get tested.
            if (i % 2 == 0)
                surface = new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(polyline(ring)));
            else
                surface = boundary({{curve(polyline(ring)), false}});
            // GEOS gets the outline as a line, not as an area. A query rectangle wholly inside a
            // surface therefore does not count as meeting it, and the test does not demand that
            // the index return the surface there.
            s.add(newFeature({surface}), geos.line(ring));
        }
        }
    }
    return s;
}

// Turns a result into positions in the sample, in the order of the result. A null result gives an
// empty list, and a feature that is not from the sample makes at throw.
std::vector<int> numbersOf(const Sample& s, const ZdiFeatureSet* found)
{
    std::vector<int> out;
    if (found != nullptr)
        for (int i = 0; i < found->numFeatures(); ++i)
            out.push_back(s.numbers.at(found->getFeature(static_cast<std::uint32_t>(i))));
    return out;
}

// Builds the concrete class rather than going through newIndex, because the tests below look at
// its cells and pass their own callback.
std::unique_ptr<DRGdmGeoIndex> indexOver(ZdiGeodataSet* set, DRGDM::DRGdmUtilityCallbackInterface* callback = nullptr)
{
    auto index = std::make_unique<DRGdmGeoIndex>();
    index->build(set, 0, set, callback);
    return index;
}

// A cell without a quad is a leaf and counts as one. Otherwise the counts of its four children are
// added, so one split gives 4 leaves and a full second level 16.
int countLeaves(const DRGdmGeoIndex* cell)
{
    const DRGdmGeoIndex::DRGdmQuadIndex* q = cell->getQuad();
    if (q == nullptr)
        return 1;
    return countLeaves(q->lowerLeft.get()) + countLeaves(q->lowerRight.get()) + countLeaves(q->upperLeft.get()) +
           countLeaves(q->upperRight.get());
}

// Looks only at the cell's own items and does not go down into its children.
bool holds(const DRGdmGeoIndex* cell, int item)
{
    const auto& items = cell->getItems();
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

// Every feature whose outline meets the rectangle comes back, once and in set order.
TEST(GeoIndex, RectangleQueryMissesNothing)
{
    Geos geos;
    // The counts go from an index of a single cell (10) over the first count that is split ahead
    // (31) to several levels.
    for (int count : {10, 31, 200, 1500}) {
        SCOPED_TRACE(count);
        Sample s = randomSample(geos, count, 17u + static_cast<unsigned>(count));
        std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(s.set.get(), nullptr));
        std::mt19937 random(5);
        // The corner can lie up to 50 outside the sample's area, so queries across its border and
        // wholly beyond it occur too.
        std::uniform_real_distribution<double> place(-50.0, 1050.0);
        std::uniform_real_distribution<double> size(0.5, 120.0);
        std::size_t returned = 0;
        for (int q = 0; q < 150; ++q) {
            const double x0 = place(random);
            const double y0 = place(random);
            const double x1 = x0 + size(random);
            const double y1 = y0 + size(random);
            std::unique_ptr<ZdiFeatureSet> found(index->findInRectangle(s.set.get(), x0, y0, x1, y1));
            ASSERT_NE(found, nullptr);
            const std::vector<int> got = numbersOf(s, found.get());
            // An increasing order without equal neighbours means that no feature is listed twice,
            // although one can lie in several cells. The binary search below needs the order as
            // well.
            ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
            ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
            const auto rect = geos.box(x0, y0, x1, y1);
            for (int i = 0; i < count; ++i) {
                // Only misses are failures. The index answers with candidates by cell, so extra
                // features that do not meet the rectangle are allowed.
                if (geos.intersects(s.outlines[static_cast<std::size_t>(i)].get(), rect.get())) {
                    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), i)) << "query " << q << " misses " << i;
                }
            }
            returned += got.size();
        }
        // The candidates are a small share of a big set.
        if (count >= 1500) {
            // For 1500 features the average over the 150 queries must stay below 150 candidates;
            // without this an index that returned everything would pass.
            EXPECT_LT(returned / 150, static_cast<std::size_t>(count / 10));
        }
    }
}

TEST(GeoIndex, NullAndEmptySetsGiveNoResult)
{
    ZdiGeodataSet empty;
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(&empty, nullptr));
    // An empty set gives null for a rectangle query but an empty result for a near query, so
    // callers must handle both forms.
    EXPECT_EQ(index->findInRectangle(&empty, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(index->findInRectangle(nullptr, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(index->findNearPoint(nullptr, 0, 0, 10), nullptr);
    std::unique_ptr<ZdiFeatureSet> near(index->findNearPoint(&empty, 0, 0, 10));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->numFeatures(), 0);
    DRGDM::DRGdmGeoIndexInterface base;
    // The base interface can be created by itself and answers a rectangle query with null.
    EXPECT_EQ(base.findInRectangle(&empty, 0, 0, 1, 1), nullptr);
    DRGDM::deleteIndex(nullptr);
}

// The root is split ahead by the composite count: about 30 composites per leaf.
TEST(GeoIndex, PreSplitByCount)
{
    // The steps lie where the whole-number quotient of count and leaves passes 30: 123 / 4 is 30
    // and stays at 4 leaves, while 124 / 4 is 31 and goes on to 16. In the same way 495 / 16 is 30
    // and 496 / 16 is 31.
    const std::vector<std::pair<int, int>> cases{{1, 1}, {30, 1}, {31, 4}, {123, 4}, {124, 16}, {495, 16}, {496, 64}};
    for (const auto& [count, leaves] : cases) {
        SCOPED_TRACE(count);
        ZdiGeodataSet set;
        // Two features at the corners of [0, 1000]^2, the rest on a diagonal of
        // multi-spatial features that never trigger a split.
        for (int i = 0; i < count; ++i) {
            // A single feature would divide by zero here, so it is put at the origin.
            const double t = count == 1 ? 0.0 : 1000.0 * i / (count - 1);
            set.addComposite(newFeature({point(t, t), point(t, t)}));
        }
        auto index = indexOver(&set);
        EXPECT_EQ(countLeaves(index.get()), leaves);
    }
}

// Points on a cell border and segments along a cell edge go to both cells.
TEST(GeoIndex, BordersBelongToBothCells)
{
    ZdiGeodataSet set;
    set.addComposite(newFeature({point(0, 0)}));
    set.addComposite(newFeature({point(100, 100)}));
    set.addComposite(newFeature({point(50, 20)}));                    // 2: on the x border
    set.addComposite(newFeature({curve(line({{50, 60}, {50, 90}}))})); // 3: along the x border, upper half
    set.addComposite(newFeature({curve(line({{10, 60}, {60, 10}}))})); // 4: through lower-left, ends outside it
    set.addComposite(newFeature({curve(line({{45, 60}, {60, 45}}))})); // 5: box meets lower-left, segment not
    // The fillers bring the count to 31, the least that splits the root. They have two spatials
    // each and lie in the upper right, away from the borders under test.
    for (int i = 0; i < 25; ++i)
        set.addComposite(newFeature({point(90, 90), point(91, 91)}));
    ASSERT_EQ(set.numComposites(), 31);
    auto index = indexOver(&set);
    const auto* q = index->getQuad();
    ASSERT_NE(q, nullptr);
    // The extent is [0, 100]^2, so the cells meet at x = 50 and y = 50. Feature 2 at (50, 20)
    // belongs to both lower cells and to neither upper one.
    EXPECT_TRUE(holds(q->lowerLeft.get(), 2));
    EXPECT_TRUE(holds(q->lowerRight.get(), 2));
    EXPECT_FALSE(holds(q->upperLeft.get(), 2));
    EXPECT_TRUE(holds(q->upperLeft.get(), 3));
    EXPECT_TRUE(holds(q->upperRight.get(), 3));
    EXPECT_FALSE(holds(q->lowerLeft.get(), 3));
    // The line from (10, 60) to (60, 10) has x + y = 70 and passes through (35, 35), so the cell
    // must hold it although both ends lie outside.
    EXPECT_TRUE(holds(q->lowerLeft.get(), 4));
    // On this line x + y is 105, while the lower-left cell reaches only 100 at its corner (50,
    // 50). Its box overlaps the cell, so a test by boxes alone would wrongly put it there.
    EXPECT_FALSE(holds(q->lowerLeft.get(), 5));
    // The same line passes through (52.5, 52.5), which is in the upper-right cell.
    EXPECT_TRUE(holds(q->upperRight.get(), 5));
}

// Circles and curves of one position are not indexed; arcs by their points.
TEST(GeoIndex, CirclesSinglePositionCurvesAndArcs)
{
    ZdiGeodataSet set;
    set.addComposite(newFeature({point(0, 0)}));
    set.addComposite(newFeature({point(200, 200)}));
    set.addComposite(newFeature({new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(10.0, pos(50, 50)))}));
    set.addComposite(newFeature({curve(line({{70, 70}}))}));
    // A half circle of radius 50 around (100, 100) through (100, 150).
    set.addComposite(newFeature({curve(new ZdiArc(pos(50, 100), pos(100, 150), pos(150, 100)))}));
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(&set, nullptr));
    // Only two composites plus the arc: one cell holds all; the whole extent finds the
    // points and the arc only.
    std::unique_ptr<ZdiFeatureSet> all(index->findInRectangle(&set, -1, -1, 201, 201));
    ASSERT_NE(all, nullptr);
    std::vector<const ZdiPersistentObject*> got;
    for (int i = 0; i < all->numFeatures(); ++i)
        got.push_back(all->getFeature(static_cast<std::uint32_t>(i)));
    // The circle (2) and the curve of one position (3) are missing although the rectangle covers
    // them, and the rest keep the order of the set.
    EXPECT_EQ(got, (std::vector<const ZdiPersistentObject*>{set.getComposite(0), set.getComposite(1),
                                                            set.getComposite(4)}));
}

// findNearPoint against brute force: features strictly nearer than half the size,
// nearest first, at most 20.
TEST(GeoIndex, NearPointMatchesBruteForce)
{
    Geos geos;
    // Surfaces are left out because they are ranked after points and curves and not by distance
    // alone, which the next test covers.
    Sample s = randomSample(geos, 600, 99, true);
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(s.set.get(), nullptr));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.0, 1000.0);
    for (double size : {10.0, 60.0, 200.0}) {
        for (int q = 0; q < 60; ++q) {
            const double x = place(random);
            const double y = place(random);
            const auto here = geos.point(x, y);
            std::vector<std::pair<double, int>> expected;
            bool nearTie = false;
            for (int i = 0; i < s.set->numComposites(); ++i) {
                const double d = geos.distance(here.get(), s.outlines[static_cast<std::size_t>(i)].get());
                // A feature within 1e-9 of the limit could fall on either side through rounding,
                // so the whole query is skipped rather than compared.
                nearTie = nearTie || std::fabs(d - size / 2) < 1e-9;
                if (d < size / 2)
                    expected.emplace_back(d, i);
            }
            if (nearTie)
                continue;
            // Sorting comes before the cut, so the twenty that remain are the nearest; equal
            // distances are ordered by number.
            std::sort(expected.begin(), expected.end());
            if (expected.size() > 20)
                expected.resize(20);
            std::vector<int> want;
            for (const auto& e : expected)
                want.push_back(e.second);
            std::unique_ptr<ZdiFeatureSet> found(index->findNearPoint(s.set.get(), x, y, size));
            // The order is compared as well as the content: nearest first.
            EXPECT_EQ(numbersOf(s, found.get()), want) << "size " << size << " at " << x << ", " << y;
        }
    }
}

// A feature exactly at the search distance is not near; a containing surface ranks
// after every nearer point or curve.
TEST(GeoIndex, NearPointBoundsAndSurfaceRank)
{
    ZdiGeodataSet set;
    // The square contains the query point (50, 50), so this surface is found at every size below.
    set.addComposite(newFeature({boundary({{curve(square(0, 0, 100)), false}})}));
    set.addComposite(newFeature({point(53, 54)})); // 5 from (50, 50)
    set.addComposite(newFeature({point(50, 47)})); // 3
    set.addComposite(newFeature({curve(line({{46, 0}, {46, 100}}))})); // 4
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(&set, nullptr));
    // The limit is half of the size and is strict. With 6.0 the point at distance 3 is left out;
    // with 6.0001 the radius is 3.00005 and it comes in.
    const std::vector<std::pair<double, std::vector<int>>> cases{
        {10.0, {2, 3, 0}},       // r = 5: the point at 5 is not strictly nearer
        {10.0001, {2, 3, 1, 0}}, // the surface still last
        {6.0, {0}},              // r = 3: only the surface
        {6.0001, {2, 0}},        // r just over 3
    };
    for (const auto& [size, want] : cases) {
        std::unique_ptr<ZdiFeatureSet> found(index->findNearPoint(&set, 50, 50, size));
        // Translates the found features to their positions in the set, keeping the order of the
        // result.
        std::vector<int> got;
        for (int i = 0; i < found->numFeatures(); ++i)
            for (int k = 0; k < set.numComposites(); ++k)
                if (found->getFeature(static_cast<std::uint32_t>(i)) == set.getComposite(static_cast<std::uint32_t>(k)))
                    got.push_back(k);
        EXPECT_EQ(got, want) << size;
    }
}

TEST(GeoIndex, NearPointKeepsTwentyNearest)
{
    ZdiGeodataSet set;
    // The points lie at distances 1 to 30 from the origin and the radius is 50, so only the limit
    // of twenty can cut the result.
    for (int i = 0; i < 30; ++i)
        set.addComposite(newFeature({point(i + 1.0, 0)}));
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(&set, nullptr));
    std::unique_ptr<ZdiFeatureSet> found(index->findNearPoint(&set, 0, 0, 100));
    ASSERT_EQ(found->numFeatures(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(found->getFeature(static_cast<std::uint32_t>(i)), set.getComposite(static_cast<std::uint32_t>(i)));
}

// A full leaf splits only when enough of its composites are single-spatial features.
TEST(GeoIndex, SplitRuleLooksAtSingleSpatialFeatures)
{
    for (int spatials : {1, 2}) {
        SCOPED_TRACE(spatials);
        ZdiGeodataSet set;
        // This far point stretches the extent to [10, 1000]^2 with its middle at 505. The 40
        // others end at 205 and so all fall into the lower-left cell.
        set.addComposite(newFeature({point(1000, 1000)}));
        for (int i = 0; i < 40; ++i) {
            const double x = 10.0 + i * 5;
            auto* f = newFeature({point(x, x)});
            if (spatials == 2)
                f->addSpatial(point(x, x + 1));
            set.addComposite(f);
        }
        // With 41 composites the root is split once ahead, so a quad below the lower-left cell can
        // only come from that cell filling up.
        auto index = indexOver(&set);
        const DRGdmGeoIndex* lowerLeft = index->getQuad()->lowerLeft.get();
        if (spatials == 1) {
            EXPECT_NE(lowerLeft->getQuad(), nullptr);
        } else {
            EXPECT_EQ(lowerLeft->getQuad(), nullptr);
            // The cell keeps all 40 items, more than the 30 or so per leaf of the split ahead,
            // because features with two spatials do not count towards a split.
            EXPECT_EQ(lowerLeft->getItems().size(), 40u);
        }
    }
}

// A cell wholly inside a ZdiBoundary surface holds it; inside a polygon surface not.
// Big boundaries take the strip index for the corner test; both ways agree.
TEST(GeoIndex, CellsInsideBoundarySurfaces)
{
    // What varies between the runs: the surface, whether the inner leaf must hold it, and whether
    // building the index must leave a boundary cache.
    struct Case {
        const char* name;
        std::function<ZdiSpatialPropertyObject*()> make;
        bool held;
        bool cache;
    };
    auto bigRing = [] {
        auto* l = new ZdiPolyline();
        // Position 60 is at the full angle and closes the ring on position 0, so the outline has
        // 61 positions.
        for (int i = 0; i <= 60; ++i) {
            const double a = 2.0 * M_PI * i / 60.0;
            l->appendPosition(pos(200 + 190 * std::cos(a), 200 + 190 * std::sin(a)));
        }
        return l;
    };
    const std::vector<Case> cases{
        {"small boundary", [] { return boundary({{curve(square(10, 10, 380)), false}}); }, true, false},
        {"big boundary", [&] { return boundary({{curve(bigRing()), false}}); }, true, true},
        {"polygon surface",
         [] { return new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(square(10, 10, 380))); }, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZdiGeodataSet set;
        set.addComposite(newFeature({c.make()}));
        // Fillers of two spatials each: the corner cells do not split.
        for (int i = 0; i < 123; ++i) {
            const double at = i % 2 == 0 ? 0.0 : 400.0;
            set.addComposite(newFeature({point(at, at), point(at, at)}));
        }
        {
            // The index lives in a block of its own, so that it is destroyed before the check that
            // the cache is gone.
            auto index = indexOver(&set);
            EXPECT_EQ(DRGdmGeoIndex::hasBoundaryCache(), c.cache);
            ASSERT_EQ(countLeaves(index.get()), 16);
            // The leaf [100, 200]^2 lies inside the ring, away from its outline.
            std::vector<DRGdmGeoIndex*> cells;
            // A rectangle of no size, strictly inside one leaf, collects just that leaf.
            index->collectCells(150, 150, 150, 150, cells);
            ASSERT_EQ(cells.size(), 1u);
            EXPECT_EQ(holds(cells[0], 0), c.held);
            // The rectangle stays inside the same leaf and away from the outline, so the surface
            // is found only if the leaf holds it.
            std::unique_ptr<ZdiFeatureSet> found(index->findInRectangle(&set, 140, 140, 160, 160));
            EXPECT_EQ(found->numFeatures(), c.held ? 1 : 0);
        }
        // The cache is asked for through the class, not through an index, and must not outlive the
        // index that filled it.
        EXPECT_FALSE(DRGdmGeoIndex::hasBoundaryCache());
    }
}

namespace {

// Notes every call and keeps the title and total given at the start of a phase. With stopAfter at
// 0 or more it asks for an abort at the first poll whose current has reached that number; -1 lets
// the operation finish.
struct Recorder : DRGDM::DRGdmUtilityCallbackInterface {
    int stopAfter = -1;
    std::vector<int> kinds;
    std::string title;
    int totalSeen = 0;
    int notify(int kind) override
    {
        kinds.push_back(kind);
        if (kind == PhaseStart) {
            title = phaseTitle;
            totalSeen = total;
        }
        // The flag is set during a poll, and the operation reads it after notify returns.
        if (kind == Poll && stopAfter >= 0 && current >= stopAfter)
            abortRequested = 1;
        return 0;
    }
};

} // namespace

TEST(GeoIndex, CallbackReportsAndAborts)
{
    ZdiGeodataSet set;
    for (int i = 0; i < 10; ++i)
        set.addComposite(newFeature({point(i, i)}));
    Recorder all;
    auto full = indexOver(&set, &all);
    EXPECT_EQ(all.title, "Indekserer data:");
    EXPECT_EQ(all.totalSeen, 10);
    // One call for the start of the phase and two for each of the ten composites, 21 in all.
    EXPECT_EQ(all.kinds.size(), 1u + 2u * 10u);

    Recorder stop;
    stop.stopAfter = 4;
    auto part = indexOver(&set, &stop);
    std::unique_ptr<ZdiFeatureSet> found(part->findInRectangle(&set, -1, -1, 11, 11));
    // The abort is asked for when current is 4, and that composite is still indexed: 0 to 4 make
    // five. The part built so far remains usable for queries.
    EXPECT_EQ(found->numFeatures(), 5);
}

TEST(GeoIndex, ShowCellsDrawsFilledLeaves)
{
    ZdiGeodataSet set;
    auto* a = newFeature({point(0, 0)});
    a->setPersistentID(77);
    auto* b = newFeature({point(100, 100)});
    b->setPersistentID(0x100000005LL); // cut to 32 bits: 5
    set.addComposite(a);
    set.addComposite(b);
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(&set, nullptr));
    ZdiGeodataSet out;
    DRGDM::showIndex(index.get(), &set, &out);
    // Two composites do not split the root, so there is one filled leaf and one drawn feature.
    ASSERT_EQ(out.numComposites(), 1);
    auto* cell = dynamic_cast<ZdiFeature*>(out.getComposite(0));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->numAttributes(), 3);
    auto value = [&](int i) { return dynamic_cast<ZdiIntegerAttribute*>(cell->getAttribute(static_cast<std::uint32_t>(i))); };
    EXPECT_EQ(value(0)->getName(), "LTEMA");
    EXPECT_EQ(value(0)->getValue(), 9111);
    // After the first attribute comes one for each item of the cell, with the feature's persistent
    // ID as its value.
    EXPECT_EQ(value(1)->getValue(), 77);
    EXPECT_EQ(value(2)->getName(), "INDEKS");
    EXPECT_EQ(value(2)->getValue(), 5);
    auto* outline = dynamic_cast<ZdiPolyline*>(dynamic_cast<ZdiCurveSegment*>(cell->getSpatial(0))->getShape());
    ASSERT_NE(outline, nullptr);
    // Five positions, the four corners and the start again, close the outline.
    ASSERT_EQ(outline->numPositions(), 5);
    // The cell is [0, 100]^2 but is drawn 1 inside its border, from 1 to 99.
    EXPECT_EQ(outline->getPosition(2)->getX(), 99.0);
    EXPECT_EQ(outline->getPosition(0)->getY(), 1.0);
}

} // namespace GeoIndexTests
