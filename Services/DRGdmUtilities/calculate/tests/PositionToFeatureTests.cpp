/*
 * Converts attributed positions on curves to point features, and point features back to attributes
 * on curve ends. The fixture reads a small catalogue through a temporary file into a registry and
 * builds a geodata set on it; the tests add features, run one conversion and inspect the action
 * sequence it returns. Action 0 creates, and action 1 replaces or erases. The conflict set has two
 * uses: it receives errors, and its "PositionIDs" entry carries the keys already used from one run
 * to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "DRGdmPositionToFeature.h"
#include "DRGdmTypeRegistryExports.h"
#include "TestModel.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

using namespace calctest;

namespace {

// Kum is the point type the conversions aim at, with an integer NR as its attribute. The lines
// that begin with a tab belong to the OBJTYPE above them, so their order matters.
const char* catalogue = "OBJEKTKATALOG;4;5;std1;V1;Test\n"
                        "OKTXT-VERSJON;3\nGEOMETRITYPE;KURVE;k\nGEOMETRITYPE;PUNKT;p\n"
                        "NY-EGENSKAP;Integer;NR;NR;0;0;1;\"n\"\n"
                        "OBJTYPE;Kum;kum\n"
                        "\tEGENSKAP;Integer;NR;NR;0;0;1;\"\"\n"
                        "\tGEOMETRITYPER;PUNKT\n"
                        "OBJTYPE;Ledning;l\n\tGEOMETRITYPER;KURVE\n";

std::unique_ptr<ZdiComposedTypeRegistry> readCatalogue()
{
    std::string dir = (std::filesystem::temp_directory_path() / "ptfXXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer, and
    // dir holds the real directory name afterwards.
    if (mkdtemp(dir.data()) == nullptr)
        return nullptr;
    const std::string file = dir + "/k.txt";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // import opens the file.
    std::ofstream(file, std::ios::binary) << catalogue;
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiComposedTypeRegistry> registry(DRGDM::importTypeRegistry("", file, conflicts, ""));
    std::filesystem::remove_all(dir);
    return registry;
}

// With a null attribute the position is still of the kind that can hold attributes, but has none.
// The location test depends on this.
ZdiPosition2DWAttributes* withNr(double x, double y, ZdiAttribute* attribute)
{
    auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
    if (attribute != nullptr)
        p->addAttribute(attribute);
    return p;
}

ZdiAttribute* nr(int value)
{
    return new ZdiIntegerAttribute("NR", nullptr, value);
}

class PositionToFeature : public testing::Test {
protected:
    void SetUp() override
    {
        registry = readCatalogue();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use registry
        // and set without checking them.
        ASSERT_TRUE(registry);
        set = std::make_unique<ZdiGeodataSet>(registry.get(), nullptr);
    }

    ZdiFeature* addCurve(ZdiCurveShape* shape)
    {
        auto* f = newFeature({curve(shape)});
        set->addComposite(f);
        return f;
    }

    // The type is looked up in the registry, which lets pointsToPositions find the feature by its
    // type name. The returned pointer serves for identity checks later.
    ZdiFeature* addPoint(const std::string& type, double x, double y, int value)
    {
        auto* f = new ZdiFeature(DRGDM::findFeatureType(registry.get(), type.c_str()));
        f->addSpatial(point(x, y));
        f->addAttribute(nr(value));
        set->addComposite(f);
        return f;
    }

    // The values carried in the "PositionIDs" conflict after a conversion keyed by NR.
    std::vector<std::string> carried(ZdiAttribute* attribute)
    {
        // One of the two positions has the key attribute, so at most one value can come back.
        addCurve(lineOf({withNr(0, 0, attribute), pos(10, 0)}));
        ZdiConflictSet conflicts;
        // The entry must be in the set before the conversion, which writes the used keys into its
        // attribute. It starts without a list, as in a first run.
        conflicts.addConflict(new ZdiConflict("PositionIDs", 0));
        std::unique_ptr<ZdiActionSequence> s(DRGdmPositionToFeature().positionToFeature(set.get(), "Kum", "NR", &conflicts));
        std::vector<std::string> values;
        // If nothing was written the cast gives null, the loop is skipped and the caller compares
        // with an empty list.
        auto* list = dynamic_cast<ZdiListAttribute*>(conflicts.getConflict(0)->getAttribute());
        for (int i = 0; list != nullptr && i < list->numAttributes(); ++i)
            values.push_back(static_cast<ZdiStringAttribute*>(list->getAttribute(i))->getValue());
        return values;
    }

    // Members are destroyed in reverse order: the set goes first, then the registry, then this
    // type. Attributes in the set may point to either of the last two, so the order must be kept.
    std::unique_ptr<ZdiRealAttributeType> realType;
    std::unique_ptr<ZdiComposedTypeRegistry> registry;
    std::unique_ptr<ZdiGeodataSet> set;
};

// Gives null when action 0 is of another kind.
ZdiCreate* createOf(ZdiActionSequence* s)
{
    return dynamic_cast<ZdiCreate*>(s->getAction(0));
}

ZdiReplace* secondReplace(ZdiActionSequence* s)
{
    return dynamic_cast<ZdiReplace*>(s->getAction(1));
}

// Both curves have a position with NR 5, at (1,2) and (7,8). The first one met gives the point;
// the second gives none but is still emptied.
TEST_F(PositionToFeature, SameValueConvertsOnceAndOtherPositionLosesItsAttributes)
{
    ZdiFeature* first = addCurve(lineOf({withNr(1, 2, nr(5)), pos(3, 4)}));
    auto* other = withNr(7, 8, nr(5));
    ZdiFeature* second = addCurve(lineOf({other, pos(9, 9)}));
    ZdiConflictSet conflicts;
    // Type and attribute names are given in lower case and must still find Kum and NR.
    std::unique_ptr<ZdiActionSequence> s(DRGdmPositionToFeature().positionToFeature(set.get(), "kum", "nr", &conflicts));
    ASSERT_TRUE(s);
    ASSERT_EQ(createOf(s.get())->numFeatures(), 1);
    auto* made = dynamic_cast<ZdiFeature*>(createOf(s.get())->getFeature(0));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getSpatialObjectType()->getName(), "Kum");
    auto* single = dynamic_cast<ZdiSinglePoint*>(made->getSpatial(0));
    ASSERT_TRUE(single);
    EXPECT_DOUBLE_EQ(single->getPosition()->getX(), 1);
    EXPECT_DOUBLE_EQ(single->getPosition()->getY(), 2);
    ASSERT_EQ(made->numAttributes(), 1);
    EXPECT_EQ(dynamic_cast<ZdiIntegerAttribute*>(made->getAttribute(0))->getValue(), 5);
    EXPECT_EQ(other->numAttributes(), 0);
    // Both curves are listed for replacement, the second because it lost its attributes even
    // though it gave no point.
    EXPECT_EQ(secondReplace(s.get())->numFeatures(), 2);
    EXPECT_EQ(secondReplace(s.get())->getFeature(0), first);
    EXPECT_EQ(secondReplace(s.get())->getFeature(1), second);
    // Two curves and the new point: the created feature is already in the set when the call
    // returns.
    EXPECT_EQ(set->numComposites(), 3);
}

TEST_F(PositionToFeature, CarriedValuesAreSkippedAndRewrittenSorted)
{
    // The key 17 is already carried from before, so the position with 3 is the one converted.
    addCurve(lineOf({withNr(0, 0, nr(17)), withNr(5, 0, nr(3))}));
    ZdiConflictSet conflicts;
    auto* carrier = new ZdiConflict("PositionIDs", 0);
    auto* list = new ZdiListAttribute();
    list->addAttribute(new ZdiStringAttribute("", nullptr, "17"));
    carrier->setAttribute(list);
    conflicts.addConflict(carrier);
    std::unique_ptr<ZdiActionSequence> s(DRGdmPositionToFeature().positionToFeature(set.get(), "Kum", "NR", &conflicts));
    EXPECT_EQ(createOf(s.get())->numFeatures(), 1);
    auto* after = dynamic_cast<ZdiListAttribute*>(conflicts.getConflict(0)->getAttribute());
    ASSERT_TRUE(after);
    ASSERT_EQ(after->numAttributes(), 2);
    // The keys are sorted as text: "17" comes before "3" because '1' is less than '3', though 3 is
    // the smaller number.
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(after->getAttribute(0))->getValue(), "17");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(after->getAttribute(1))->getValue(), "3");
}

TEST_F(PositionToFeature, RealWithTypeHasItsDecimals)
{
    // The last argument sets two decimals, so 2.5 becomes "2.50". The type is a fixture member
    // because the attribute in the set keeps pointing to it after this body ends.
    realType = std::make_unique<ZdiRealAttributeType>("NR", "NR", "", false, 0, 1, nullptr, 2);
    EXPECT_EQ(carried(new ZdiRealAttribute("NR", realType.get(), 2.5)), std::vector<std::string>{"2.50"});
}

TEST_F(PositionToFeature, RealWithoutTypeHasThreeDecimals)
{
    // The key is text, so the number of decimals is part of it: the same 2.5 is another key here
    // than with the type above.
    EXPECT_EQ(carried(new ZdiRealAttribute("NR", nullptr, 2.5)), std::vector<std::string>{"2.500"});
}

TEST_F(PositionToFeature, DateZeroKeysAsFirstDay)
{
    EXPECT_EQ(carried(new ZdiDateAttribute("NR", nullptr, 0)), std::vector<std::string>{"10000101"});
}

TEST_F(PositionToFeature, BoolKeysInNorwegian)
{
    EXPECT_EQ(carried(new ZdiBoolAttribute("NR", nullptr, true)), std::vector<std::string>{"JA"});
}

TEST_F(PositionToFeature, NearbyLocationsConvertOnce)
{
    // The keyword in the call below makes the location itself the key. The first two positions are
    // 0.004 apart and (100.003, 50.001) lies between them in x; they give one point, and (200, 50)
    // gives the other.
    addCurve(lineOf({withNr(100.001, 50, nullptr), withNr(100.005, 50, nullptr)}));
    addCurve(lineOf({withNr(200, 50, nullptr), pos(100.003, 50.001)}));
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(DRGdmPositionToFeature().positionToFeature(set.get(), "Kum", "PoSiTiOn", &conflicts));
    ASSERT_TRUE(s);
    EXPECT_EQ(createOf(s.get())->numFeatures(), 2);
    // Every created point holds a location even when its position had no attributes.
    for (int i = 0; i < createOf(s.get())->numFeatures(); ++i)
        EXPECT_EQ(dynamic_cast<ZdiFeature*>(createOf(s.get())->getFeature(i))->numSpatials(), 1);
}

TEST_F(PositionToFeature, RefusedInput)
{
    ZdiConflictSet conflicts;
    DRGdmPositionToFeature p;
    // Null set, empty type name and null conflict set all return null without a report. The worker
    // is used again after each refusal.
    EXPECT_EQ(p.positionToFeature(nullptr, "Kum", "NR", &conflicts), nullptr);
    EXPECT_EQ(p.positionToFeature(set.get(), "", "NR", &conflicts), nullptr);
    EXPECT_EQ(p.positionToFeature(set.get(), "Kum", "NR", nullptr), nullptr);
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // An unknown type name is reported, with the name as the caller wrote it.
    EXPECT_EQ(p.positionToFeature(set.get(), "Finnes", "NR", &conflicts), nullptr);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Objekttypen finnes ikke. ( Finnes )");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 3);
}

TEST_F(PositionToFeature, PointsGiveTheirAttributesToCurveEnds)
{
    ZdiFeature* c = addCurve(line({{0, 0}, {5, 5}, {10, 0}}));
    ZdiFeature* lone = addPoint("Kum", 50, 50, 1);
    // This point is 0.01 away from the curve's start and must still be matched to it.
    ZdiFeature* atStart = addPoint("Kum", 0.01, 0, 2);
    ZdiFeature* atEnd = addPoint("Kum", 10, 0, 3);
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiActionSequence> s(DRGdmPositionToFeature().pointsToPositions(set.get(), "Kum", &conflicts));
    ASSERT_TRUE(s);
    // In this direction action 1 is an erase, not a replace.
    auto* erase = dynamic_cast<ZdiErase*>(s->getAction(1));
    ASSERT_TRUE(erase);
    auto* erased = dynamic_cast<ZdiFeatureSet*>(erase->getSelectionSet());
    // All three points are erased in the order they were added, including the lone one whose
    // attributes found no curve end.
    ASSERT_EQ(erased->numFeatures(), 3);
    EXPECT_EQ(erased->getFeature(0), lone);
    EXPECT_EQ(erased->getFeature(1), atStart);
    EXPECT_EQ(erased->getFeature(2), atEnd);
    // The ends are fetched after the conversion and must by then be of the kind that holds
    // attributes.
    auto* polyline = dynamic_cast<ZdiPolyline*>(dynamic_cast<ZdiCurveSegment*>(c->getSpatial(0))->getShape());
    auto* start = dynamic_cast<ZdiPosition2DWAttributes*>(polyline->getPosition(0));
    auto* end = dynamic_cast<ZdiPosition2DWAttributes*>(polyline->getPosition(2));
    ASSERT_TRUE(start && end);
    ASSERT_EQ(start->numAttributes(), 1);
    ASSERT_EQ(end->numAttributes(), 1);
    // NR 2 came from the point near (0,0) and 3 from the one at (10,0). The lone point's 1 ends up
    // at neither.
    EXPECT_EQ(dynamic_cast<ZdiIntegerAttribute*>(start->getAttribute(0))->getValue(), 2);
    EXPECT_EQ(dynamic_cast<ZdiIntegerAttribute*>(end->getAttribute(0))->getValue(), 3);
    // The attributes go to the existing ends; no position is added to the line.
    EXPECT_EQ(polyline->numPositions(), 3);
    EXPECT_TRUE(dynamic_cast<ZdiPosition2D*>(polyline->getPosition(1)) != nullptr);
}

} // namespace
