// The transformation visitor itself: its walk with the generic visiting (the position
// hooks) and the conflicts of its operations. The visitor is internal to the library,
// so its source is built into this test.
#include <functional>
#include <memory>

#include "TransformFixture.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZsGeodataTransformationVisitor.h"

namespace {

// The visitor with a start of the generic walk, as a caller of the visiting writes it.
class WalkingVisitor : public ZsGeodataTransformationVisitor {
public:
    void walk(ZdiBase* object)
    {
        // Clearing lets one visitor walk the same objects again. The visitor's own records of
        // positions and shapes are private and cannot be reset here, so a position already
        // transformed is still known to it.
        visitedObjects.clear();
        topObject = object;
        // entry() and exit() enclose the walk, and the top object has to be set before either
        // runs.
        entry();
        object->accept(this);
        exit();
    }
};

class GeoTransformVisitor : public GeoTransformFolder {
protected:
    // Not googletest's SetUp: a test calls it itself, so it can also leave a visitor without
    // settings. It has to come before init(), which hands the settings to the loader. The routine
    // name is in lower case to show that this is accepted.
    void setUp(ZsGeodataTransformationVisitor& visitor)
    {
        visitor.setFromSystem(84);
        visitor.setToSystem(22);
        visitor.setDLLName("RVT2LAN1_64");
        visitor.setDLLPath(folder());
        visitor.setFunctionName("rvtrans");
        visitor.setPointFile("points.bin");
        visitor.setHRefFile("href.bin");
    }

    static std::vector<std::string> texts(ZsGeodataTransformationVisitor& visitor)
    {
        // The caller owns the set, so it is held in a unique_ptr; null means no conflicts and
        // gives an empty list. Each test calls this once, after its last operation. Level and code
        // are appended, so an entry ends in for instance "(21,5)".
        std::unique_ptr<ZdiConflictSet> set(visitor.getConflicts());
        std::vector<std::string> result;
        if (set)
            for (const ZdiConflict* c : set->conflicts())
                result.push_back(c->getDescription() + " (" + std::to_string(c->getLevel()) + "," +
                                 std::to_string(c->getECode()) + ")");
        return result;
    }

    const ProjUtm proj{32};
};

TEST_F(GeoTransformVisitor, TheGenericWalkTransformsEveryPositionOnce)
{
    WalkingVisitor visitor;
    setUp(visitor);
    ASSERT_TRUE(visitor.init());
    // One position of each kind, a tenth of a degree apart. A position with attributes sets off
    // the hook of its plain kind as well as its own, so without the record of visited positions it
    // would be transformed twice.
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(10.0 * kDeg, 60.0 * kDeg));
    line->appendPosition(new ZdiPosition3DWAttributes(10.1 * kDeg, 60.1 * kDeg, 7.5, nullptr));
    line->appendPosition(new ZdiPosition2DWAttributes(10.2 * kDeg, 60.2 * kDeg, nullptr));
    line->appendPosition(new ZdiPosition3D(10.3 * kDeg, 60.3 * kDeg, 8.5));
    ZdiFeature feature;
    feature.addSpatial(new ZdiCurveSegment(nullptr, nullptr, line));
    visitor.walk(&feature);
    EXPECT_TRUE(texts(visitor).empty());
    // The index gives the start point: position 2 began at latitude 60.2 and longitude 10.2.
    for (int i = 0; i < 4; ++i) {
        const auto [east, north] = proj.utm(60.0 + 0.1 * i, 10.0 + 0.1 * i);
        EXPECT_NEAR(line->getPosition(static_cast<std::uint32_t>(i))->getX(), east, 0.001) << i;
        EXPECT_NEAR(line->getPosition(static_cast<std::uint32_t>(i))->getY(), north, 0.001) << i;
    }
    EXPECT_EQ(static_cast<ZdiPosition3D*>(line->getPosition(1))->getZ(), 7.5);
}

TEST_F(GeoTransformVisitor, NotReadyEveryHookAndPositionSaysSo)
{
    // Neither setUp nor init is called, so the visitor has no transformation to use.
    WalkingVisitor visitor;
    ZdiFeature feature;
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition3DWAttributes(1, 2, 3, nullptr));
    line->appendPosition(new ZdiPosition2D(1, 2));
    feature.addSpatial(new ZdiCurveSegment(nullptr, nullptr, line));
    visitor.walk(&feature);
    visitor.transform_Position(line->getPosition(1));
    const std::string v = "ZsGeodataTransformationVisitor::";
    // Four conflicts come from two walked positions and one direct call. The 3D position with
    // attributes reports twice, first from the plain 3D hook and then from its own. The hooks
    // report level 21, the direct call level 0.
    EXPECT_EQ(texts(visitor),
              (std::vector<std::string>{
                  "Error 396: " + v + "action_ZdiPosition3D_exit - Transformation DLL not ready. (21,0)",
                  "Error 390: " + v + "action_ZdiPosition3DWAttributes_exit - Transformation DLL not ready. (21,0)",
                  "Error 399: " + v + "action_ZdiPosition2D_exit - Transformation DLL not ready. (21,0)",
                  "Error 411: " + v + "transform_Position - Transformation DLL not ready. (0,0)"}));
    EXPECT_EQ(line->getPosition(1)->getX(), 1.0);
}

TEST_F(GeoTransformVisitor, MissingObjectsAreReportedByTheOperationThatMetThem)
{
    ZsGeodataTransformationVisitor visitor;
    setUp(visitor);
    // The visitor must be ready, so that the texts below are about the missing objects and not
    // about the transformation.
    ASSERT_TRUE(visitor.init());
    visitor.transform_ComplexSurface(nullptr);
    visitor.transform_GeometrySurface(nullptr);
    visitor.transform_SimpleSurface(nullptr);
    visitor.transform_Boundary(nullptr);
    visitor.transform_SinglePoint(nullptr);
    visitor.transform_Path(nullptr);
    visitor.transform_CurveSegment(nullptr);
    visitor.transform_Shape(nullptr, true);
    visitor.transform_Polyline(nullptr);
    // Adds no conflict, unlike its neighbours: in the list below 410 is followed directly by 398.
    visitor.transform_Position(nullptr);
    visitor.action_ZdiPosition2D_exit(nullptr);
    // A complex surface without exterior; a geometry surface without shape; a polygon
    // without boundary; a spline (left alone).
    ZdiComplexSurface hollow;
    // The surface itself is valid, so the report comes one step further down, where
    // transform_SimpleSurface is handed the missing exterior and reports 403. In the same way the
    // surface without a shape is reported by transform_Shape as 408.
    visitor.transform_ComplexSurface(&hollow);
    ZdiGeometrySurface empty;
    visitor.transform_GeometrySurface(&empty);
    ZdiSpline spline;
    visitor.transform_Shape(&spline, true);

    const std::string v = "ZsGeodataTransformationVisitor::";
    // The conflicts stand in the order of the calls, so a new call above needs its text at the
    // same place here.
    EXPECT_EQ(texts(visitor),
              (std::vector<std::string>{
                  "Error 401: " + v + "transform_ComplexSurface - Invalid pointer (21,5)",
                  "Error 402: " + v + "transform_GeometrySurface - Invalid pointer (21,5)",
                  "Error 403: " + v + "transform_SimpleSurface - Invalid pointer (21,5)",
                  "Error 404: " + v + "transform_Boundary - Invalid pointer (21,5)",
                  "Error 405: " + v + "transform_SinglePoint - Invalid pointer (21,5)",
                  "Error 406: " + v + "transform_Path - Invalid CurveSegment pointer (21,5)",
                  "Error 407: " + v + "transform_CurveSegment - Invalid CurveSegment pointer (21,5)",
                  "Error 408: " + v + "transform_Shape - Invalid shape pointer (21,5)",
                  "Error 410: " + v + "transform_Polyline - Invalid CurveSegment pointer (21,5)",
                  "Error 398: " + v + "action_ZdiPosition2D_exit - Invalid position pointer (21,5)",
                  "Error 403: " + v + "transform_SimpleSurface - Invalid pointer (21,5)",
                  "Error 408: " + v + "transform_Shape - Invalid shape pointer (21,5)"}));
}

TEST_F(GeoTransformVisitor, LoaderStatusesHaveTheirTexts)
{
    // The texts belong to fixed statuses and need no visitor. A status without a text of its own,
    // such as -105, gives "Unknown Error".
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-140),
              "Valid parameters for SetTransRutineName are only RVTRANS or VGGTRAN");
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-130), "Couldn't find the rvt*.dll path");
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-120), "Transformation parameters not set.");
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-104), "Error while opening, or couldn't find RVTRFNOR.INI");
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-103),
              "Couldn't find correct name of geo ID file while reading RVTRFNOR.INI");
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-101), "Couldn't load the rvt*.dll");
    EXPECT_EQ(ZsGeodataTransformationVisitor::errorText(-105), "Unknown Error");
    EXPECT_EQ(formatDefault(1.459), "1.459");
    // Six significant digits are kept, so a northing of 6650123.456 appears in a conflict text
    // rounded to ten metres.
    EXPECT_EQ(formatDefault(6650123.456), "6.65012e+06");
}

} // namespace
