// Spatial objects and shapes, rendered through the query renderer (whose
// spatials have no feature and no container).
#include <gtest/gtest.h>

#include <QtWidgets/QTreeWidget>

#include "TreeDump.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZsTreeViewer.h"

using ztvtest::dump;
using ztvtest::Lines;

namespace {

// The second identifier in a spatial's head. The objects here set only their persistent ID, so the
// dumps show this text for it.
const std::string zero = "00000000-0000-0000-0000-000000000000";

// For "CurveSegment", 2 and " {1}" the result is the class name, then 2 and the identifier in
// angle brackets, the remark on the missing type, and last the tail, here the persistent ID of the
// path holding the segment.
std::string head(const std::string& cls, int pid, const std::string& tail = "")
{
    return cls + " <" + std::to_string(pid) + "  " + zero + ">  (No typereg reference!)" + tail;
}

// The tree of a query holding the one spatial.
Lines render(ZdiSpatialPropertyObject* spatial, int pid = 1)
{
    // Overwrites any ID the caller gave the outer spatial; segments inside a path keep the ones
    // set by the caller.
    spatial->setPersistentID(pid);
    ZdiQuery query;
    query.addSpatial(spatial);
    QTreeWidget tree;
    Show(&query, tree, nullptr);
    return dump(tree);
}

ZdiCurveSegment* segment(ZdiCurveShape* shape)
{
    return new ZdiCurveSegment(nullptr, nullptr, shape);
}

} // namespace

// Query, spatial head, polyline heading and MetaObjects(0) make 4 lines, and each position shown
// adds one. With n = 300 that is 254 lines, while the heading still says 300 points.
TEST(FeatureParser, PolylinesShowAtMost250Positions)
{
    for (int n : {0, 3, 250, 300}) {
        auto* line = new ZdiPolyline();
        for (int i = 0; i < n; ++i)
            line->appendPosition(new ZdiPosition2D(i, 0.25));
        const Lines lines = render(segment(line));
        const size_t shown = static_cast<size_t>(std::min(n, 250));
        ASSERT_EQ(lines.size(), 4 + shown) << n;
        // Four blanks are the dump's indentation for the third level; the other two belong to the
        // item's own text.
        EXPECT_EQ(lines[2], "    " + std::string("  Polyline (") + std::to_string(n) + " points) ");
        if (n > 0) {
            // 0.25 lies exactly halfway at one decimal and goes to the even digit, so it shows as
            // 0.2.
            EXPECT_EQ(lines[3], "      Position2D : 0.0, 0.2");
        }
        EXPECT_EQ(lines.back(), "    MetaObjects(0)");
    }
}

TEST(FeatureParser, ShapesAndMissingParts)
{
    struct Case {
        const char* name;
        ZdiSpatialPropertyObject* spatial;
        Lines body; // the items under the spatial's head, MetaObjects(0) left out
    };
    // With one corner set out of four, the position appears once and "No shape!" three times.
    auto* rectangle = new ZdiRectangle();
    rectangle->setLowerLeft(new ZdiPosition2D(1, 2));
    // Texts are compared blank for blank: a segment without a shape gives " no shape! " with outer
    // blanks, a surface "No shape!". A circle adds no items of its own, and a polygon without a
    // boundary reports -1 positions.
    const std::vector<Case> cases = {
        {"arc without positions", segment(new ZdiArc()),
         {"  Arc", "  Minor", "    radius 0.0", "  No startpoint!", "  No midpoint!", "  No endpoint!"}},
        {"segment without shape", segment(nullptr), {" no shape! "}},
        {"surface without shape", new ZdiGeometrySurface(nullptr, nullptr, nullptr), {"No shape!"}},
        {"circle", new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(2, new ZdiPosition2D(0, 0))), {}},
        {"polygon without boundary", new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon()),
         {"  Polygon", "  Positions (-1)"}},
        {"rectangle", new ZdiGeometrySurface(nullptr, nullptr, rectangle),
         {"  Rectangle", "  Position2D : 1.0, 2.0", "  No shape!", "  No shape!", "  No shape!"}},
        {"point in 3D", new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition3D(1, 2, 3.25)),
         {"Position3D : 1.0, 2.0, 3.2 "}},
    };
    for (const Case& c : cases) {
        Lines lines = render(c.spatial);
        // The circle yields just query, head and MetaObjects(0), so 3 is the least. The assert
        // also keeps back() off an empty list.
        ASSERT_GE(lines.size(), 3u) << c.name;
        EXPECT_EQ(lines.back(), "    MetaObjects(0)") << c.name;
        // The items below the spatial's head, relative to its children's level.
        Lines body;
        // Skips query and head and stops before MetaObjects(0). Dropping 4 characters removes the
        // third level's indentation; blanks that remain come from the text or a deeper level.
        for (size_t i = 2; i + 1 < lines.size(); ++i)
            body.push_back(lines[i].substr(4));
        EXPECT_EQ(body, c.body) << c.name;
    }
}

TEST(FeatureParser, PathsHangTheirMetaAndReferenceItemsUnderTheLastDirection)
{
    auto* path = new ZdiPath(nullptr, new ZdiCoordinateReferenceSystem(23));
    auto* first = segment(nullptr);
    // render gives the path ID 1, so the segments take 2 and 3 to stay distinct in the dump.
    first->setPersistentID(2);
    auto* second = segment(nullptr);
    second->setPersistentID(3);
    path->appendCurve(new ZdiCurveDirection(true, first));
    path->appendCurve(new ZdiCurveDirection(false, second));
    // The last two items sit one level deeper than the directions, as children of the second one.
    // The true direction's text ends in a blank, the false one's does not.
    const Lines expected = {
        "Query (1)",
        "  " + head("Path", 1),
        "    Direction: IsSigned = true ",
        "      " + head("CurveSegment", 2, " {1}"),
        "         no shape! ",
        "        MetaObjects(0)",
        "    Direction: IsSigned = false",
        "      " + head("CurveSegment", 3, " {1}"),
        "         no shape! ",
        "        MetaObjects(0)",
        "      MetaObjects(0)",
        "      CoordinateReferenceSystem ref:1, coordsys:23 ",
    };
    EXPECT_EQ(render(path), expected);
}

TEST(FeatureParser, PositionAttributesIn3DAnd2D)
{
    // In 3D a value is a child of its name item, but the message for W, whose type is unknown,
    // stands beside the name. Struct members come out in reverse of the order added, Inner before
    // I, and a struct within a struct gives an error item.
    auto* p3 = new ZdiPosition3DWAttributes(1, 2, 3, new ZdiKP(91));
    p3->addAttribute(new ZdiBoolAttribute("B", nullptr, true));
    p3->addAttribute(new ZdiRealAttribute("R", nullptr, 1.5));
    auto* nested = new ZdiStructAttribute("S", nullptr);
    nested->addAttribute(new ZdiIntegerAttribute("I", nullptr, 4));
    nested->addAttribute(new ZdiStructAttribute("Inner", nullptr));
    p3->addAttribute(nested);
    p3->addAttribute(new ZdiWStringAttribute("W", nullptr, "w"));
    const Lines three = {
        "Query (1)",
        "  " + head("SinglePoint", 1),
        "    Position3DWAttributes : 1.0, 2.0, 3.0 ",
        "      KP= 91",
        "      Attribute name = B",
        "        , Value = true",
        "      Attribute name = R",
        "        Value = 1.500",
        "      Attribute name = S",
        "        StructAttribute",
        "          Attribute name = Inner",
        "            Error : Nested struct !!! ",
        "          Attribute name = I",
        "            , Value = 4",
        "      Attribute name = W",
        "      Unknown attribute type",
        "    MetaObjects(0)",
    };
    EXPECT_EQ(render(new ZdiSinglePoint(nullptr, nullptr, p3)), three);

    auto* p2 = new ZdiPosition2DWAttributes(1, 2, nullptr);
    p2->addAttribute(new ZdiIntegerAttribute("I", nullptr, 4));
    auto* members = new ZdiStructAttribute("S", nullptr);
    members->addAttribute(new ZdiIntegerAttribute("A", nullptr, 1));
    members->addAttribute(new ZdiStringAttribute("B", nullptr, "b"));
    p2->addAttribute(members);
    const Lines two = {
        "Query (1)",
        "  " + head("SinglePoint", 1),
        "    Position2DWAttributes :  1.0, 2.0 - Attributes :2",
        "      Attribute name = I",
        "      Value = 4",
        "      Attribute name = S",
        "    Attribute name = S",
        "      Attribute name = B",
        "        Value = b",
        "      Attribute name = A",
        "        Value = 1",
        "    MetaObjects(0)",
    };
    EXPECT_EQ(render(new ZdiSinglePoint(nullptr, nullptr, p2)), two);
}
