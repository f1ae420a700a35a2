// The exported spatial queries, through the shared library alone; GEOS judges which
// features stand in each relation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
