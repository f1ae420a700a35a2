// Computed attributes of features and node markers of polyline positions.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

namespace {

// A closed square ring of side 25 (length 100) whose last position lies gap east of the
// first.
ZdiPolyline* square(double gap)
{
    // The last side is 25 - gap long, so the length is 100 - gap. The points run clockwise, and
    // the area expected below is positive all the same.
    return t::polyline({{0, 0}, {0, 25}, {25, 25}, {25, 0}, {gap, 0}});
}


double realOf(DRGdmAttribute& access, ZdiFeature* feature, const std::string& name)
{
    // The cast is unchecked and the result is dereferenced at once, so the name must be that of a
    // real attribute already on the feature.
    return static_cast<ZdiRealAttribute*>(access.getAttribute(feature, name.c_str(), 0))->getValue();
}

} // namespace

TEST(Computed, GapsOfCurves)
{
    DRGdmAttribute access;
    struct Case {
        double gap;
        bool appended;
    };
    // A gap of 0.001 is reported and one of 0.0004 is taken as closed, so the limit lies between
    // them. The call returns 0 in both cases; only the attribute count shows the difference.
    for (const Case& c : {Case{0.001, true}, Case{0.0004, false}}) {
        auto feature = t::feature({}, {t::curve(square(c.gap))});
        EXPECT_EQ(access.computeAttributes(feature.get(), 0x800000, nullptr), 0);
        EXPECT_EQ(feature->numAttributes(), c.appended ? 1 : 0) << c.gap;
    }
    // A gap of more than a fifth of the length is an open line, not a gap.
    auto open = t::feature({}, {t::curve(t::polyline({{0, 0}, {0, 50}, {30, 50}}))});
    // The length is 50 + 30 = 80 and the ends are about 58.3 apart, well over a fifth of it (16).
    access.computeAttributes(open.get(), 0x800000, nullptr);
    EXPECT_EQ(open->numAttributes(), 0);

    // The rule is only for curve segments: a boundary reports the same gap.
    auto* first = t::curve(t::polyline({{0, 0}, {0, 50}}));
    // The two curves add up to about 108.3, whose fifth is 21.7. The distance of 30 between the
    // outer ends would thus be too large to report on a single curve segment.
    auto* second = t::curve(t::polyline({{0, 50}, {30, 0}}));
    auto* ring = new ZdiBoundary();
    ring->appendCurve(new ZdiCurveDirection(false, first));
    ring->appendCurve(new ZdiCurveDirection(false, second));
    auto surface = t::feature({}, {ring});
    access.computeAttributes(surface.get(), 0x800000, nullptr);
    ASSERT_EQ(t::zozoNames(surface.get()), std::vector<std::string>{"GAP-XY"});
    EXPECT_DOUBLE_EQ(realOf(access, surface.get(), "GAP-XY"), 30);
}

TEST(Computed, AreaLengthAndCounts)
{
    DRGdmAttribute access;
    auto closed = t::feature({}, {t::curve(square(0))});
    // One call can ask for several attributes by combining bits. They are appended in an order of
    // the function's own, not by bit value: LENGDE (0x400) comes before AREAL (0x200).
    access.computeAttributes(closed.get(), 0x200 | 0x400 | 0x800 | 0x4000, nullptr);
    EXPECT_EQ(t::zozoNames(closed.get()), (std::vector<std::string>{"LENGDE", "AREAL", "ANTALL-PUNKTER", "POLYGON"}));
    EXPECT_DOUBLE_EQ(realOf(access, closed.get(), "LENGDE"), 100);
    EXPECT_DOUBLE_EQ(realOf(access, closed.get(), "AREAL"), 625);

    // With a gap of 10 on a ring 100 long the area is not trusted.
    auto gapped = t::feature({}, {t::curve(t::polyline({{0, 0}, {0, 25}, {25, 25}, {25, 0}, {10, 0}}))});
    // The sides add up to 25 + 25 + 25 + 15 = 90, and the gap of 10 is under a fifth of that (18),
    // so GAP-XY is appended while AREAL is left out.
    access.computeAttributes(gapped.get(), 0x800000 | 0x200, nullptr);
    EXPECT_EQ(t::zozoNames(gapped.get()), std::vector<std::string>{"GAP-XY"});

    // LENGDE is appended on every call; GEOMETRITYPE only once.
    auto twice = t::feature({}, {t::curve(square(0))});
    access.computeAttributes(twice.get(), 0x400 | 0x8, nullptr);
    access.computeAttributes(twice.get(), 0x400 | 0x8, nullptr);
    EXPECT_EQ(t::zozoNames(twice.get()), (std::vector<std::string>{"LENGDE", "GEOMETRITYPE", "LENGDE"}));

    ZdiCurveSegment spatial;
    // A bare geometry and null are refused with -1; features and geodata sets are accepted and
    // give 0.
    EXPECT_EQ(access.computeAttributes(&spatial, 0x400, nullptr), -1);
    EXPECT_EQ(access.computeAttributes(nullptr, 0x400, nullptr), -1);
}

TEST(Computed, Heights)
{
    t::Types types;
    DRGdmAttribute access;
    // Both positions have the same height, which is what lets a single HØYDE be given beside the
    // largest and the smallest.
    auto flat = t::feature({}, {t::curve(t::polyline3D({{0, 0, 12.5}, {1, 0, 12.5}}))});
    access.computeAttributes(flat.get(), 0x10000 | 0x20000 | 0x40000 | 0x80000, nullptr);
    EXPECT_EQ(t::zozoNames(flat.get()), (std::vector<std::string>{L("HAR-HØYDE"), L("STØRSTE-HØYDE"), L("MINSTE-HØYDE"),
                                                           L("HØYDE")}));
    // HØYDE is set from the text 12.50000 into the height attribute of the geometry.
    auto* height = dynamic_cast<ZdiRealAttribute*>(access.getAttribute(flat.get(), L("HØYDE").c_str(), 0));
    ASSERT_NE(height, nullptr);
    EXPECT_DOUBLE_EQ(height->getValue(), 12.5);

    // With 12.5 and 12.6 there is no common height, and HØYDE is left out rather than averaged.
    auto sloped = t::feature({}, {t::curve(t::polyline3D({{0, 0, 12.5}, {1, 0, 12.6}}))});
    access.computeAttributes(sloped.get(), 0x20000, nullptr);
    EXPECT_EQ(sloped->numAttributes(), 0);
    // A height of -20000 is treated as no height at all, so nothing is appended.
    auto deep = t::feature({}, {t::point(new ZdiPosition3D(0, 0, -20000))});
    access.computeAttributes(deep.get(), 0x20000, nullptr);
    EXPECT_EQ(deep->numAttributes(), 0);
    auto none = t::feature({}, {t::point(new ZdiPosition2D(0, 0))});
    // Without heights HAR-HØYDE is still appended, with the value false, so its presence alone
    // says nothing; HØYDE is left out.
    access.computeAttributes(none.get(), 0x10000 | 0x20000, nullptr);
    EXPECT_EQ(t::zozoNames(none.get()), std::vector<std::string>{L("HAR-HØYDE")});
    EXPECT_FALSE(static_cast<ZdiBoolAttribute*>(none->getAttribute(0))->getValue());

    // The typed bit needs the feature type to declare HØYDE and wins over the plain bit.
    ZdiFeatureType* without = types.feature("Uten", {types.integer("NR")});
    auto untypedHeight = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 5))}, without);
    // The type declares only NR. The plain bit 0x20000 would have given HØYDE from the height 5,
    // but next to the typed bit it has no effect.
    access.computeAttributes(untypedHeight.get(), 0x10000000 | 0x20000, nullptr);
    EXPECT_EQ(untypedHeight->numAttributes(), 0);
    ZdiRealAttributeType* heightType = types.real(L("HØYDE"));
    ZdiFeatureType* with = types.feature("Med", {heightType});
    auto typedHeight = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 5))}, with);
    access.computeAttributes(typedHeight.get(), 0x10000000, nullptr);
    ASSERT_EQ(typedHeight->numAttributes(), 1);
    // The new attribute must refer to the very type object that the feature type declares, not to
    // one that merely has the same name.
    EXPECT_EQ(typedHeight->getAttribute(0)->getAttributeType(), heightType);
    EXPECT_DOUBLE_EQ(static_cast<ZdiRealAttribute*>(typedHeight->getAttribute(0))->getValue(), 5);
}

TEST(Computed, ClothoidAttributesOfTheGeometryAndSets)
{
    DRGdmAttribute access;
    auto* segment = t::curve(t::polyline({{0, 0}, {1, 0}}));
    // Only KLOTX is expected on the feature. XKLOT holds the same letters but does not begin with
    // KLOT, and it stays on the segment.
    segment->addAttribute(t::real("KLOTX", 1));
    segment->addAttribute(t::real("XKLOT", 2));
    ZdiGeodataSet set;
    set.addComposite(t::feature({}, {segment}).release());
    set.addComposite(t::feature({}, {t::curve(square(0))}).release());
    // A feature without geometry does not make the call on the whole set fail; the result is still
    // 0.
    set.addComposite(t::feature({}).release());
    EXPECT_EQ(access.computeAttributes(&set, 0x400, nullptr), 0);
    auto* first = static_cast<ZdiFeature*>(set.getComposite(0));
    EXPECT_EQ(t::zozoNames(first), (std::vector<std::string>{"LENGDE", "KLOTX"}));
    EXPECT_EQ(t::zozoNames(static_cast<ZdiFeature*>(set.getComposite(1))), std::vector<std::string>{"LENGDE"});
}

TEST(NodeMarker, SetChangeRemove)
{
    DRGdmAttribute access;
    auto feature = t::feature({}, {t::curve(t::polyline({{0, 0}, {1, 0}, {2, 0}}))});
    auto* line = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(feature->getSpatial(0))->getShape());
    // Index -1 stands for the last position, here index 2.
    EXPECT_TRUE(access.setKP(feature.get(), -1, 3));
    // The position is fetched after the call because setting a marker replaces a plain position by
    // one of a class that can hold it. From then on changes happen in place, which is why the same
    // pointer serves in the checks below.
    auto* last = dynamic_cast<ZdiPosition2DWAttributes*>(line->getPosition(2));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->getKP(), nullptr);
    EXPECT_EQ(last->getKP()->getCode(), 3);
    // Code 0 is a real marker value when one is already there, turning 3 into 0, while -1 removes
    // the marker. Removing it again changes nothing and gives false.
    EXPECT_TRUE(access.setKP(feature.get(), 2, 0));
    EXPECT_EQ(last->getKP()->getCode(), 0);
    EXPECT_TRUE(access.setKP(feature.get(), 2, -1));
    EXPECT_EQ(last->getKP(), nullptr);
    EXPECT_FALSE(access.setKP(feature.get(), 2, -1));
    // On a position without a marker, code 0 adds none: the call gives false and the position
    // keeps its plain class.
    EXPECT_FALSE(access.setKP(feature.get(), 0, 0));
    EXPECT_EQ(line->getPosition(0)->type_str(), "Position2D");
    EXPECT_FALSE(access.setKP(feature.get(), 3, 1));

    auto point = t::feature({}, {t::point(new ZdiPosition2D(0, 0))});
    // For a single point the call answers true, yet the position stays a plain Position2D. True
    // therefore does not prove that a marker was stored.
    EXPECT_TRUE(access.setKP(point.get(), 0, 5));
    EXPECT_EQ(static_cast<ZdiSinglePoint*>(point->getSpatial(0))->getPosition()->type_str(), "Position2D");
    auto empty = t::feature({});
    EXPECT_FALSE(access.setKP(empty.get(), 0, 5));
}
