// The common corner of surface boundaries: the merged position and its point feature.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

namespace {

// A boundary curve of the type ending at (100, 200), its end position carrying the
// given attributes.
ZdiFeature* boundary(ZdiFeatureType* type, std::int64_t id, ZdiPosition* end)
{
    auto* line = t::polyline({{90, 190}});
    line->appendPosition(end);
    auto* feature = new ZdiFeature(type);
    feature->addSpatial(t::curve(line));
    feature->setPersistentID(id);
    return feature;
}

// Places the position at the same (100, 200) as the other line ends in these tests, so the copies
// differ in class, height, attributes and marker but never in x and y.
ZdiPosition2DWAttributes* corner(std::initializer_list<ZdiAttribute*> attributes, ZdiKP* kp = nullptr)
{
    auto* position = new ZdiPosition2DWAttributes(100, 200, kp);
    for (ZdiAttribute* attribute : attributes)
        position->addAttribute(attribute);
    return position;
}

// NØYAKTIGHET sits inside a KVALITET record, not directly on the position.
// RankedCopiesAndTheirDifferences uses it to order the copies, the lower number being the better.
ZdiAttribute* quality(int accuracy)
{
    return t::record("KVALITET", {t::integer(L("NØYAKTIGHET"), accuracy)});
}

} // namespace

// Two boundaries of one type meet in a corner, one end of a class that can hold attributes and one
// plain. Neither carries any attribute, and the merged position comes back as the plain
// Position2D.
TEST(CommonPosition, TwoBoundariesAndTheirPointFeature)
{
    t::Types types;
    ZdiFeatureType* teig = types.feature("Teiggrense", {});
    auto* features = types.make<ZdiFeatureTypeRegistry>();
    // The name is in capitals while the boundary type is Teiggrense; the feature built for the
    // corner is expected to get this type all the same.
    auto* point = new ZdiFeatureType("TEIGGRENSEPUNKT", "", false, 0);
    features->addFeatureType(point);
    ZdiGeodataSet set(features, nullptr);
    set.addComposite(boundary(teig, 1, corner({})));
    set.addComposite(boundary(teig, 2, new ZdiPosition2D(100, 200)));
    // The centre is off the corner by 0.2 and 0.1, a distance of about 0.22, which is within the
    // radius of 0.5. The result must be the corner itself, not the centre.
    ZdiCircle area(0.5, new ZdiPosition2D(100.2, 200.1));
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    // The id already in the list shows that the call appends: 7 stays in front and the ids of the
    // two boundaries follow.
    std::vector<std::int64_t> ids{7};
    std::unique_ptr<ZdiPosition> common(access.getCommonPosition(&set, &area, ids, &conflicts));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->type_str(), "Position2D");
    EXPECT_DOUBLE_EQ(common->getX(), 100);
    EXPECT_DOUBLE_EQ(common->getY(), 200);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{7, 1, 2}));

    std::unique_ptr<ZdiFeature> feature(access.getCommonPositionFeature("", &set, &area, &conflicts));
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->getSpatialObjectType(), point);
    EXPECT_EQ(feature->numMetaObjects(), 2);
    EXPECT_EQ(feature->getSpatial(0)->type_str(), "SinglePoint");
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

TEST(CommonPosition, NothingWithinTheCircle)
{
    t::Types types;
    ZdiGeodataSet set;
    set.addComposite(boundary(types.feature("Teiggrense", {}), 1, new ZdiPosition2D(100, 200)));
    // From (101, 201) to the corner is about 1.41, far more than the radius of 0.1, so the call
    // returns null, leaves ids empty and reports one conflict.
    ZdiCircle area(0.1, new ZdiPosition2D(101, 201));
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    std::vector<std::int64_t> ids;
    EXPECT_EQ(access.getCommonPosition(&set, &area, ids, &conflicts), nullptr);
    EXPECT_TRUE(ids.empty());
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Fant ikke punkt i linje.");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 20);
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 7);
}

TEST(CommonPosition, RankedCopiesAndTheirDifferences)
{
    t::Types types;
    ZdiFeatureType* teig = types.feature("Teiggrense", {});
    ZdiGeodataSet set;
    set.addAttribute(t::str("ZOZO-VERSJON", "4.5"));
    set.addComposite(boundary(teig, 1, corner({quality(30), t::str("NAVN", "b")}, new ZdiKP(7))));
    auto* best = new ZdiPosition3DWAttributes(100, 200, 12.0, new ZdiKP(5));
    best->addAttribute(quality(10));
    best->addAttribute(t::str("NAVN", "a"));
    // Only the best copy has a BUE record, and the names checked below show that it is not carried
    // into the merged position.
    best->addAttribute(t::record("BUE", {t::real("RADIUS", 4)}));
    // This copy has no KVALITET, hence the rank 99999 and the last place. Its height 0 must not
    // displace the 12 of the best copy.
    set.addComposite(boundary(teig, 2, new ZdiPosition3D(100, 200, 0)));
    set.addComposite(boundary(teig, 3, best));
    ZdiCircle area(1, new ZdiPosition2D(100, 200));
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    std::vector<std::int64_t> ids;
    std::unique_ptr<ZdiPosition> common(access.getCommonPosition(&set, &area, ids, &conflicts));
    ASSERT_NE(common, nullptr);
    // Ranks 10, 30, 99999: the best copy gives the place and the height.
    auto* merged = dynamic_cast<ZdiPosition3DWAttributes*>(common.get());
    ASSERT_NE(merged, nullptr);
    EXPECT_DOUBLE_EQ(merged->getZ(), 12.0);
    ASSERT_NE(merged->getKP(), nullptr);
    EXPECT_EQ(merged->getKP()->getCode(), 5);
    std::vector<std::string> names;
    for (int i = 0; i < merged->numAttributes(); ++i)
        names.push_back(access.getZOZOName(merged->getAttribute(static_cast<std::uint32_t>(i))));
    EXPECT_EQ(names, (std::vector<std::string>{"KVALITET", "NAVN"}));
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(merged->getAttribute(1))->getValue(), "a");
    // The ids follow the order of the set, not the ranks, which would give 3, 1, 2.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
    const auto texts = t::texts(conflicts);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "\nForskjeller mellom punkt 1 og 2");
}

TEST(CommonPosition, NoPointTypeAndMultipleTypes)
{
    t::Types types;
    ZdiGeodataSet set;
    set.addComposite(boundary(types.feature("Teiggrense", {}), 1, new ZdiPosition2D(100, 200)));
    ZdiCircle area(1, new ZdiPosition2D(100, 200));
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    // With nothing after the equals sign no point type results: the call gives null and a single
    // text, even though the line end lies at the centre of the circle.
    EXPECT_EQ(access.getCommonPositionFeature("Teiggrense=", &set, &area, &conflicts), nullptr);
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"No type found for point."});

    // A second boundary type at the same corner makes the choice ambiguous. A feature is then
    // still returned, but without a type, and both texts are reported in this order.
    set.addComposite(boundary(types.feature("EiendomsGrense", {}), 2, new ZdiPosition2D(100, 200)));
    conflicts.clearConflicts();
    std::unique_ptr<ZdiFeature> feature(access.getCommonPositionFeature("", &set, &area, &conflicts));
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->getSpatialObjectType(), nullptr);
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{"Multiple types found for point.",
                                                             "Feature type not found in type register."}));
}

TEST(CommonPosition, SurfacesGiveNoCandidates)
{
    ZdiGeodataSet set;
    auto* ring = new ZdiBoundary();
    // The ring starts and ends exactly at the centre of the circle, so distance is not why the
    // call finds nothing. Level 21 tells this case apart from level 20, given when there are lines
    // but none has a position within the circle.
    ring->appendCurve(new ZdiCurveDirection(false, t::curve(t::polyline({{100, 200}, {110, 200}, {100, 200}}))));
    auto* surface = new ZdiFeature();
    surface->addSpatial(ring);
    set.addComposite(surface);
    ZdiCircle area(1, new ZdiPosition2D(100, 200));
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    std::vector<std::int64_t> ids;
    EXPECT_EQ(access.getCommonPosition(&set, &area, ids, &conflicts), nullptr);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
}
