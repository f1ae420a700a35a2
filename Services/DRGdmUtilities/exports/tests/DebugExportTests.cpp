// The exported debug output, through the shared library alone: boxes and debug output
// through a notify hook of the test, the shown text handed back by show.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../convert/tests/NoDisplay.h"
#include "../../convert/tests/NotifyBoxes.h"
#include "DRGdmDebugExports.h"
#include "TestModel.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQueryOperands.h"

namespace {

// A feature with a name and a two-position curve.
std::unique_ptr<ZdiFeature> debugExportFeature()
{
    auto f = calctest::feature({calctest::curve(calctest::line({{100.5, 200.25}, {110, 205}}))});
    f->setPersistentID(17);
    f->addAttribute(new ZdiStringAttribute("NAVN", nullptr, "Storgata"));
    return f;
}

// The library's 8-bit text as the box shows it, in UTF-8.
std::string debugExportUtf8(const std::string& latin1)
{
    std::string out;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

} // namespace

TEST(DebugExports, GeoObjectInABoxOrToTheDebugOutput)
{
    const auto f = debugExportFeature();
    notifytest::Boxes boxes;
    DRGDM::debug(f.get(), nullptr, false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, plat::NotifyKind::Info);
    EXPECT_EQ(boxes.shown[0].title, "Debug info");
    EXPECT_EQ(boxes.shown[0].buttons, plat::NotifyButtons::Ok);
    const std::string text = boxes.shown[0].text;
    // Header, attributes and geometry, north first.
    EXPECT_EQ(text.rfind(".", 0), 0u) << text;
    EXPECT_NE(text.find(" 17: ! " + f->getUUIDAsString() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("..NAVN Storgata\n"), std::string::npos) << text;
    EXPECT_NE(text.find("200.25000 100.50000\n205.00000 110.00000\n"), std::string::npos) << text;

    // With the flag: no box, the debug output gets a line end, the caption, a line end
    // and the same text.
    DRGDM::debug(f.get(), "Veg", true);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, plat::NotifyKind::Debug);
    EXPECT_EQ(boxes.shown[1].text, "\nVeg\n" + text);

    // A caption titles the box; null objects show nothing.
    DRGDM::debug(f.get(), "Vegen", false);
    DRGDM::debug(static_cast<ZdiGeoObject*>(nullptr), "x", false);
    DRGDM::debug(static_cast<ZdiGeoObject*>(nullptr), "x", true);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].title, "Vegen");
    EXPECT_EQ(boxes.shown[2].text, text);
}

TEST(DebugExports, ShowHandsBackTheDebugText)
{
    const auto f = debugExportFeature();
    ZdiSpatialPropertyObject* spatial = f->getSpatial(0);
    spatial->addAttribute(new ZdiIntegerAttribute("KVALITET", nullptr, 82));

    notifytest::Boxes boxes;
    DRGDM::debug(spatial, nullptr, false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string shownText = boxes.shown[0].text;

    // The old content goes; with geometry the text is the one the box showed, without it
    // the geometry lines are left out.
    std::string text = "old";
    DRGDM::show(spatial, text, true);
    EXPECT_EQ(debugExportUtf8(text), shownText);
    DRGDM::show(spatial, text, false);
    EXPECT_EQ(text, "KVALITET=82\n");
    EXPECT_NE(shownText.find("200.25000 100.50000\n"), std::string::npos) << shownText;

    // A feature: header and attributes, its spatials not printed.
    DRGDM::show(f.get(), text, true);
    EXPECT_EQ(text, ".CurveSegment 17: ! " + f->getUUIDAsString() + "\n..NAVN Storgata\n");
    DRGDM::show(f.get(), text, false);
    EXPECT_EQ(text, "NAVN=Storgata\n");

    // Other objects and null leave the text alone; nothing is ever shown.
    ZdiGeodataSet set;
    DRGDM::show(&set, text, true);
    DRGDM::show(nullptr, text, true);
    EXPECT_EQ(text, "NAVN=Storgata\n");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(DebugExports, ShapesAndPredicates)
{
    notifytest::Boxes boxes;
    ZdiCircle circle(5, new ZdiPosition2D(7, 8));
    // The flag does not send a shape to the debug output.
    DRGDM::debug(&circle, nullptr, true);
    std::unique_ptr<ZdiPolyline> line(calctest::line({{1, 2}, {3, 4}}));
    DRGDM::debug(line.get(), "Linje", false);
    DRGDM::debug(static_cast<ZdiShape*>(nullptr), "x", false);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].kind, plat::NotifyKind::Info);
    EXPECT_EQ(boxes.shown[0].title, "Debug info (Shape)");
    EXPECT_EQ(boxes.shown[0].text, "8.00000 7.00000\n");
    EXPECT_EQ(boxes.shown[1].title, "Linje");
    EXPECT_EQ(boxes.shown[1].text, "2.00000 1.00000\n4.00000 3.00000\n");

    ZdiIntegerAttributeType felt("FELT", "FELT", "", false, 0, 1, nullptr);
    // The accessor owns its source and attribute type, the value its attribute.
    ZdiComparison comparison(
        ZsQuery::LE,
        new ZdiQueryAttributeType(new ZdiFeatureType("Vegkant", "", false, 0),
                                  new ZdiIntegerAttributeType("T", "FELT", "", false, 0, 1, nullptr)),
        new ZdiQueryValue(new ZdiIntegerAttribute("FELT", &felt, 2)));
    DRGDM::debug(&comparison, nullptr);
    DRGDM::debug(&comparison, "Filter");
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[2].kind, plat::NotifyKind::Info);
    EXPECT_EQ(boxes.shown[2].title, "Debug info (Predicate)");
    EXPECT_EQ(boxes.shown[2].text, "Vegkant$FELT <= FELT(2)\n");
    EXPECT_EQ(boxes.shown[3].title, "Filter");
}

TEST(DebugExports, SvgCaptionDrawsTheMap)
{
    ZdiGeodataSet set;
    set.addComposite(debugExportFeature().release());
    notifytest::NoDisplay noDisplay;
    notifytest::Boxes boxes;
    DRGDM::debug(&set, "Svg", false);
    ASSERT_EQ(boxes.shown.size(), 2u);
    const std::string told = boxes.shown[0].text;
    ASSERT_EQ(told.rfind("SVG-kart: ", 0), 0u) << told;
    const std::filesystem::path file = told.substr(10);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(boxes.shown[1].text, "");
    std::filesystem::remove_all(file.parent_path());
}
