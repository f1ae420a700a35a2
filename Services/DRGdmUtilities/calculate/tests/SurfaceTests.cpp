#include <gtest/gtest.h>

#include <memory>

#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmSurface.h"
#include "Geos.h"
#include "TestModel.h"
#include "hgPoint2D.h"

using namespace calctest;

namespace {

std::vector<XY> ringOf(ZdiSpatialPropertyObject* boundary)
{
    std::vector<XY> points;
    const auto walked = DRGdmIterateSpatial::getHgPoints(boundary);
    for (const hgPoint2D& p : *walked)
        if (points.empty() || points.back() != XY{p.x, p.y})
            points.push_back({p.x, p.y});
    return points;
}

// A square surface with one hole whose rings both run counter-clockwise; the
// exterior is made of two curves.
struct Holed {
    Holed()
    {
        a = curve(line({{0, 0}, {10, 0}, {10, 10}}), 1);
        b = curve(line({{10, 10}, {0, 10}, {0, 0}}), 2);
        auto* hole = curve(square(2, 2, 3), 3);
        surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{a, false}, {b, false}}));
        surface->addInterior(boundary({{hole, false}}));
        f = feature({surface});
    }
    ZdiBoundary* exterior() const { return static_cast<ZdiBoundary*>(surface->getExterior()); }
    ZdiBoundary* interior() const { return static_cast<ZdiBoundary*>(surface->getInterior(0)); }

    ZdiCurveSegment* a;
    ZdiCurveSegment* b;
    ZdiComplexSurface* surface;
    std::unique_ptr<ZdiFeature> f;
};

TEST(MakeClockwise, ExteriorAgainstTheFlagHolesClockwise)
{
    Geos geos;
    for (const bool flag : {false, true}) {
        Holed s;
        DRGdmSurface().makeClockwise(s.f.get(), flag, nullptr);
        EXPECT_EQ(geos.isCCW(ringOf(s.exterior())), flag) << flag;
        EXPECT_FALSE(geos.isCCW(ringOf(s.interior()))) << flag;
        // A second run with the same flag changes nothing.
        const auto before = ringOf(s.exterior());
        DRGdmSurface().makeClockwise(s.f.get(), flag, nullptr);
        EXPECT_EQ(ringOf(s.exterior()), before);
    }
}

TEST(MakeClockwise, ReversedBoundaryListsItsCurvesLastFirstWithSignsFlipped)
{
    Holed s;
    DRGdmSurface().makeClockwise(s.f.get(), false, nullptr);
    ZdiBoundary* b = s.exterior();
    ASSERT_EQ(b->numCurves(), 2);
    EXPECT_EQ(b->getCurve(0)->getCurve(), s.b);
    EXPECT_TRUE(b->getCurve(0)->isSigned());
    EXPECT_EQ(b->getCurve(1)->getCurve(), s.a);
    EXPECT_TRUE(b->getCurve(1)->isSigned());
}

TEST(PolygonToSurface, PolygonFeatureGetsPointAndCurveSurface)
{
    ZdiGeodataSet set;
    auto* plain = newFeature({polygonSurface({{0, 0}, {8, 0}, {8, 6}, {4, 9}, {0, 6}, {0, 0}})});
    auto* withPoint = newFeature({polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), point(0.5, 0.2)});
    set.addComposite(plain);
    set.addComposite(withPoint);
    DRGdmSurface().convertPolygonToSurface(&set, nullptr);

    ASSERT_EQ(plain->numSpatials(), 2);
    auto* reference = dynamic_cast<ZdiSinglePoint*>(plain->getSpatial(0));
    auto* surface = dynamic_cast<ZdiComplexSurface*>(plain->getSpatial(1));
    ASSERT_TRUE(reference && surface);
    Geos geos;
    auto polygon = geos.polygon({{0, 0}, {8, 0}, {8, 6}, {4, 9}, {0, 6}, {0, 0}});
    EXPECT_NEAR(DRGDM::getArea(surface), geos.area(polygon.get()), 1e-9);
    auto at = geos.point(reference->getPosition()->getX(), reference->getPosition()->getY());
    EXPECT_TRUE(geos.contains(polygon.get(), at.get()));
    EXPECT_EQ(set.numComposites(), 2);

    EXPECT_EQ(withPoint->numSpatials(), 2);
    EXPECT_TRUE(dynamic_cast<ZdiGeometrySurface*>(withPoint->getSpatial(0)) != nullptr);
}

} // namespace
