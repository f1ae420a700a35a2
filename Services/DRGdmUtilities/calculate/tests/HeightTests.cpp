/*
 * Checks how heights are set on and removed from polylines, arcs and surface boundaries. The
 * height list works both ways: it supplies new heights to the call and comes back holding the
 * previous ones, with -90000 standing for no height. Positions change between plane and 3D types
 * on the way, so the tests fetch them again from the shape after each call.
 */
#include <gtest/gtest.h>

#include "DRGdmCalcKinds.h"
#include "DRGdmVector.h"
#include "TestModel.h"
#include "ZdiPrimitiveAttribute.h"

using namespace calctest;

namespace {

double heightAt(ZdiPolyline* l, int i)
{
    return drgdm::heightOf(l->getPosition(i));
}

TEST(SetHeight, PlanePolylineBecomes3DWithListThenSingleHeight)
{
    std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {1, 0}, {2, 0}})));
    auto* l = static_cast<ZdiPolyline*>(c->getShape());
    double h = 5.0;
    DRGdmVector().setHeightOfSpatial(c.get(), h, -1, 0, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(drgdm::is<ZdiPosition3D>(l->getPosition(i)));
        EXPECT_DOUBLE_EQ(heightAt(l, i), 5.0);
    }

    std::unique_ptr<ZdiPolyline> shape(line({{0, 0}, {1, 0}, {2, 0}}));
    std::vector<double> heights{7, 8};
    // The list is used up first: 7 and 8 go to the first two positions, and the third falls back
    // to the single height 5. The list then grows to three entries, all -90000, because the
    // positions were plane before.
    DRGdmVector().setHeightOfShape(shape.get(), h, -1, &heights, nullptr);
    EXPECT_DOUBLE_EQ(heightAt(shape.get(), 0), 7);
    EXPECT_DOUBLE_EQ(heightAt(shape.get(), 1), 8);
    EXPECT_DOUBLE_EQ(heightAt(shape.get(), 2), 5);
    EXPECT_EQ(heights, (std::vector<double>{-90000, -90000, -90000}));
}

TEST(SetHeight, RemovingHeightsGivesPlanePositionsAndTheOldHeights)
{
    std::unique_ptr<ZdiPolyline> shape(line3({{0, 0, 1}, {1, 0, 2}}));
    double h = -90000;
    std::vector<double> heights;
    // Passing -90000 as the height removes heights, and the empty list is filled with the old
    // values 1 and 2.
    DRGdmVector().setHeightOfShape(shape.get(), h, -1, &heights, nullptr);
    EXPECT_TRUE(drgdm::is<ZdiPosition2D>(shape->getPosition(0)));
    EXPECT_TRUE(drgdm::is<ZdiPosition2D>(shape->getPosition(1)));
    EXPECT_EQ(heights, (std::vector<double>{1, 2}));

    ZdiArc arc(5.0, false, pos3(0, 0, 3), pos3(4, 0, 4));
    DRGdmVector().setHeightOfShape(&arc, h, -1, nullptr, nullptr);
    // Unlike polyline positions, the ends of an arc stay 3D and only carry the -90000 marker.
    EXPECT_TRUE(drgdm::is<ZdiPosition3D>(arc.getStartPosition()));
    EXPECT_DOUBLE_EQ(drgdm::heightOf(arc.getStartPosition()), -90000);
    EXPECT_DOUBLE_EQ(drgdm::heightOf(arc.getEndPosition()), -90000);
}

TEST(SetHeight, SingleIndexAndAttributesSurvive)
{
    auto* marked = new ZdiPosition2DWAttributes(1, 0, new ZdiKP());
    marked->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 9));
    std::unique_ptr<ZdiPolyline> shape(lineOf({pos(0, 0), marked, pos(2, 0)}));
    double h = 12;
    std::vector<double> heights;
    // With index 1 only the middle position changes, so the list returns a single old height and
    // the neighbours stay plane.
    DRGdmVector().setHeightOfShape(shape.get(), h, 1, &heights, nullptr);
    EXPECT_EQ(heights, std::vector<double>{-90000});
    EXPECT_TRUE(drgdm::is<ZdiPosition2D>(shape->getPosition(0)));
    // The position now has another type, so the old pointer is not used again. The KP and the
    // attribute must have been carried over, both here and on the way back to plane below.
    auto* now = dynamic_cast<ZdiPosition3DWAttributes*>(shape->getPosition(1));
    ASSERT_TRUE(now);
    EXPECT_DOUBLE_EQ(now->getZ(), 12);
    EXPECT_NE(now->getKP(), nullptr);
    ASSERT_EQ(now->numAttributes(), 1);
    EXPECT_EQ(now->getAttribute(0)->getName(), "NR");

    h = -90000;
    DRGdmVector().setHeightOfShape(shape.get(), h, 1, nullptr, nullptr);
    auto* back = dynamic_cast<ZdiPosition2DWAttributes*>(shape->getPosition(1));
    ASSERT_TRUE(back);
    EXPECT_NE(back->getKP(), nullptr);
    EXPECT_EQ(back->numAttributes(), 1);
}

TEST(SetHeight, RingsOfASurfaceTakeTheListInTurn)
{
    ZdiCurveSegment* outer = curve(square(0, 0, 10));
    ZdiCurveSegment* inner = curve(square(2, 2, 1));
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, boundary({{outer, false}}));
    surface->addInterior(boundary({{inner, false}}));
    std::unique_ptr<ZdiFeature> f = feature({surface});
    // Each closed ring has five positions, the closing one included, so ten heights fit exactly: 0
    // to 4 go to the outer ring and 5 to 9 to the inner. The 99 would show up only if the list ran
    // out.
    std::vector<double> heights(10);
    for (int i = 0; i < 10; ++i)
        heights[i] = i;
    double h = 99;
    DRGdmVector().setHeightOfSpatial(surface, h, -1, -1, &heights, nullptr);
    auto* o = static_cast<ZdiPolyline*>(outer->getShape());
    auto* n = static_cast<ZdiPolyline*>(inner->getShape());
    EXPECT_DOUBLE_EQ(heightAt(o, 0), 0);
    EXPECT_DOUBLE_EQ(heightAt(o, 4), 4);
    EXPECT_DOUBLE_EQ(heightAt(n, 0), 5);
    EXPECT_DOUBLE_EQ(heightAt(n, 4), 9);
    EXPECT_EQ(heights.size(), 10u);
}

} // namespace
