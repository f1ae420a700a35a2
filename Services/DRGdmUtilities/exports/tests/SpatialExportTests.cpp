// The exported spatial queries, through the shared library alone; GEOS judges which
// features stand in each relation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <tbb/global_control.h>

#include "ClipModel.h"
#include "DRGdmSpatialExports.h"
#include "DRGdmUtilityCallback.h"
#include "ZdiSelectionSet.h"

namespace {

using cliptest::Line;

std::vector<std::int64_t> spatialExportIds(const ZdiGeodataSet* result)
{
    std::vector<std::int64_t> out;
    for (int i = 0; i < result->numComposites(); ++i)
        out.push_back(
            dynamic_cast<ZdiFeature*>(result->getComposite(static_cast<std::uint32_t>(i)))->getPersistentID());
    std::sort(out.begin(), out.end());
    return out;
}

Line spatialExportSquare(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

// Stops at the first poll and keeps every message.
struct SpatialExportStopper : DRGDM::DRGdmUtilityCallbackInterface {
    bool stop = false;
    std::vector<std::string> messages;
    int notify(int kind) override
    {
        if (kind == Message)
            messages.push_back(message);
        if (kind == Poll && stop)
            abortRequested = 1;
        return 0;
    }
};

} // namespace

TEST(SpatialExports, FixedOperatorsAgainstGeos)
{
    calctest::Geos geos;
    // An L-shaped reference; cells of 30 on a step of 25, some across its edges, none
    // touching them.
    const Line reference{{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}, {0, 0}};
    ZdiGeodataSet references;
    references.addComposite(cliptest::surfaceFeature(1, {reference}));
    const auto area = geos.polygon(reference);
    ZdiGeodataSet data;
    std::vector<std::int64_t> inside, touching, outside;
    std::int64_t id = 100;
    for (double x = -45; x < 150; x += 25)
        for (double y = -45; y < 150; y += 25) {
            const Line cell = spatialExportSquare(x, y, 30);
            data.addComposite(cliptest::surfaceFeature(++id, {cell}));
            const auto g = geos.polygon(cell);
            if (geos.covers(area.get(), g.get()))
                inside.push_back(id);
            if (geos.area(geos.intersection(area.get(), g.get()).get()) > 0)
                touching.push_back(id);
            else
                outside.push_back(id);
        }
    ASSERT_FALSE(inside.empty());
    ASSERT_FALSE(outside.empty());
    ASSERT_GT(touching.size(), inside.size());

    std::vector<std::string> names;
    const std::string keep = "PreservePersistentID=J";
    struct Case {
        int relation;
        const std::vector<std::int64_t>& expected;
    };
    for (const Case& c : {Case{32, inside}, Case{37, touching}, Case{2, outside}}) {
        const std::unique_ptr<ZdiGeodataSet> result(
            DRGDM::spatialQuery(keep, &references, c.relation, &data, names, nullptr));
        ASSERT_NE(result, nullptr) << c.relation;
        // The outside selection makes new ids; the others keep them on request.
        if (c.relation == 2)
            EXPECT_EQ(result->numComposites(), static_cast<int>(c.expected.size()));
        else
            EXPECT_EQ(spatialExportIds(result.get()), c.expected) << c.relation;
    }
    // The fixed forms ask the same questions.
    const std::unique_ptr<ZdiGeodataSet> in(DRGDM::spatialQueryInside(&references, &data, nullptr));
    const std::unique_ptr<ZdiGeodataSet> both(DRGDM::spatialQueryInsideAndIntersect(&references, &data, nullptr));
    const std::unique_ptr<ZdiGeodataSet> out(DRGDM::spatialQueryOutside(&references, &data, nullptr));
    EXPECT_EQ(in->numComposites(), static_cast<int>(inside.size()));
    EXPECT_EQ(both->numComposites(), static_cast<int>(touching.size()));
    EXPECT_EQ(out->numComposites(), static_cast<int>(outside.size()));

    // Spatial against spatial.
    std::unique_ptr<ZdiFeature> small(cliptest::surfaceFeature(1, {spatialExportSquare(10, 10, 5)}));
    std::unique_ptr<ZdiFeature> crossing(cliptest::surfaceFeature(2, {spatialExportSquare(90, 40, 20)}));
    auto* ref = dynamic_cast<ZdiFeature*>(references.getComposite(0))->getSpatial(1);
    EXPECT_TRUE(DRGDM::isInside(small->getSpatial(1), ref));
    // Either nesting of two surfaces counts as inside.
    EXPECT_TRUE(DRGDM::isInside(ref, small->getSpatial(1)));
    EXPECT_FALSE(DRGDM::isInside(crossing->getSpatial(1), ref));
    EXPECT_TRUE(DRGDM::isInsideOrIntersects(crossing->getSpatial(1), ref));
    EXPECT_EQ(DRGDM::getRelations(small->getSpatial(1), 64, ref), true);
    EXPECT_FALSE(DRGDM::isInside(static_cast<ZdiSpatialPropertyObject*>(nullptr), ref));
}

TEST(SpatialExports, StoppedRefusedEmptyAndNull)
{
    ZdiGeodataSet references;
    references.addComposite(cliptest::surfaceFeature(1, {spatialExportSquare(0, 0, 100)}));
    ZdiGeodataSet data;
    for (int i = 0; i < 10; ++i)
        data.addComposite(cliptest::surfaceFeature(10 + i, {spatialExportSquare(5 + 8 * i, 5, 4)}));

    SpatialExportStopper stopper;
    stopper.stop = true;
    EXPECT_EQ(DRGDM::spatialQueryInside(&references, &data, &stopper), nullptr);

    SpatialExportStopper told;
    ZdiGeodataSet empty;
    const std::unique_ptr<ZdiGeodataSet> none(DRGDM::spatialQueryInside(&references, &empty, &told));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->numComposites(), 0);
    EXPECT_EQ(told.messages.back(), "Ingen data.");

    // A feature as data: a result without reference system and registry.
    std::unique_ptr<ZdiFeature> lone(cliptest::surfaceFeature(5, {spatialExportSquare(10, 10, 5)}));
    const std::unique_ptr<ZdiGeodataSet> one(DRGDM::spatialQueryInside(&references, lone.get(), nullptr));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->numComposites(), 1);
    EXPECT_EQ(one->getTypeRegistry(), nullptr);
    EXPECT_EQ(one->getSpatialReferenceSystem(), nullptr);

    SpatialExportStopper untouched;
    EXPECT_EQ(DRGDM::spatialQueryInside(nullptr, &data, &untouched), nullptr);
    EXPECT_TRUE(untouched.messages.empty());
    EXPECT_EQ(DRGDM::spatialQueryOutsideBOOST(nullptr, &data), nullptr);
    DRGDM::deleteIndex(nullptr);
}

TEST(SpatialExports, IndexHandle)
{
    ZdiGeodataSet data;
    for (int i = 0; i < 20; ++i)
        data.addComposite(cliptest::surfaceFeature(10 + i, {spatialExportSquare(5000.0 * i, 0, 10)}));
    DRGDM::DRGdmGeoIndexInterface* index = DRGDM::newIndex(&data, nullptr);
    ASSERT_NE(index, nullptr);
    // Candidates of the cells the rectangle meets, the feature in it among them.
    const std::unique_ptr<ZdiFeatureSet> found(index->findInRectangle(&data, 4990, -5, 5020, 5));
    ASSERT_NE(found, nullptr);
    EXPECT_GE(found->numFeatures(), 1);
    ZdiGeodataSet cells;
    DRGDM::showIndex(index, &data, &cells);
    DRGDM::deleteIndex(index);
}

namespace {

// The features of an outside query as the set's own objects, in the order given.
std::vector<ZdiFeature*> spatialExportOutside(ZdiSurface* surface, ZdiGeodataSet* set)
{
    const std::unique_ptr<ZdiFeatureSet> found(DRGDM::spatialQueryOutsideBOOST(surface, set));
    std::vector<ZdiFeature*> out;
    if (found == nullptr)
        return out;
    for (int i = 0; i < found->numFeatures(); ++i)
        out.push_back(dynamic_cast<ZdiFeature*>(found->getFeature(static_cast<std::uint32_t>(i))));
    return out;
}

} // namespace

// The outside query of validation on a generated set of surfaces, points and lines, with
// every worker thread and with one: the same features, the set's own, in set order, and
// the ones GEOS finds disjoint from the area.
TEST(SpatialExports, OutsideQueryWithAllThreadsAndOne)
{
    calctest::Geos geos;
    // An L-shaped area with a hole.
    const Line shell{{0, 0}, {1000, 0}, {1000, 500}, {500, 500}, {500, 1000}, {0, 1000}, {0, 0}};
    const Line hole{{100, 100}, {400, 100}, {400, 400}, {100, 400}, {100, 100}};
    const std::unique_ptr<ZdiComplexSurface> area(cliptest::complexSurface(shell, {hole}));
    const auto reference = geos.polygon(shell, {hole});

    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> at(-300.0, 1300.0);
    std::uniform_real_distribution<double> size(1.0, 60.0);
    ZdiGeodataSet data;
    std::vector<ZdiFeature*> expected;
    for (std::int64_t id = 1; id <= 3000; ++id) {
        const double x = at(random);
        const double y = at(random);
        const double d = size(random);
        ZdiFeature* feature = nullptr;
        calctest::Geos::Geom shape;
        switch (id % 3) {
        case 0: {
            const Line cell = spatialExportSquare(x, y, d);
            feature = cliptest::surfaceFeature(id, {cell});
            shape = geos.polygon(cell);
            break;
        }
        case 1:
            feature = new ZdiFeature();
            feature->setPersistentID(id);
            feature->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y)));
            shape = geos.point(x, y);
            break;
        default: {
            const Line line{{x, y}, {x + d, y + d / 2}, {x + d / 3, y + d}};
            feature = cliptest::curveFeature(id, line);
            shape = geos.line(line);
            break;
        }
        }
        data.addComposite(feature);
        if (GEOSDisjoint_r(geos.context(), reference.get(), shape.get()) == 1)
            expected.push_back(feature);
    }
    // Every kind on both sides of the area.
    ASSERT_GT(expected.size(), 300u);
    ASSERT_LT(expected.size(), 2700u);

    std::vector<ZdiFeature*> single;
    {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        single = spatialExportOutside(area.get(), &data);
    }
    EXPECT_EQ(single, expected);
    // Several parallel runs, each with the features split among the threads anew.
    for (int run = 0; run < 4; ++run)
        EXPECT_EQ(spatialExportOutside(area.get(), &data), single) << run;
}
