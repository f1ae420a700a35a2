// Geodata sets and geometry objects through the national library, against PROJ.
#include <memory>
#include <vector>

#include "TransformFixture.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiShape.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

namespace {

// Positions made for a test with where they started, to check them afterwards.
class Positions {
public:
    // A position of kind P at latitude and longitude (degrees), held in radians; one
    // that moves is expected where PROJ puts it, one that is fixed where it was.
    template <class P = ZdiPosition2D>
    P* at(double lat, double lon, double z = 0.0, bool moves = true)
    {
        // The constructors differ by kind, so the branch is picked at compile time. X is the
        // longitude and y the latitude: at(60.1, 10.7) gives x = 10.7 * kDeg and y = 60.1 * kDeg.
        // A height passed for a 2D kind does not reach the position.
        P* p = nullptr;
        if constexpr (std::is_same_v<P, ZdiPosition2D>)
            p = new P(lon * kDeg, lat * kDeg);
        else if constexpr (std::is_same_v<P, ZdiPosition2DWAttributes>)
            p = new P(lon * kDeg, lat * kDeg, nullptr);
        else if constexpr (std::is_same_v<P, ZdiPosition3DWAttributes>)
            p = new P(lon * kDeg, lat * kDeg, z, nullptr);
        else
            p = new P(lon * kDeg, lat * kDeg, z);
        (moves ? moving : still).push_back({p, lat, lon, z, p->getX(), p->getY()});
        // The start values were read back from the position itself, so a later comparison can be
        // exact. The entry keeps a plain pointer, so the object holding the position must still be
        // alive when the entries are checked.
        return p;
    }
    template <class P = ZdiPosition2D>
    P* fixed(double lat, double lon, double z = 0.0)
    {
        return at<P>(lat, lon, z, false);
    }

    // Latitude and longitude are degrees, as PROJ takes them; x and y are the radians the position
    // started with. The position is not owned here.
    struct Entry {
        ZdiPosition* position;
        double lat, lon, z, x, y;
    };
    std::vector<Entry> moving;
    std::vector<Entry> still;
};

double heightOf(const ZdiPosition* p)
{
    // A 2D position gives 0, which equals the default z of an entry, so the height check holds for
    // it as well. The 3D kind with attributes has to pass this cast too, or the -12.5 in the multi
    // point would be compared with 0.
    const auto* p3 = dynamic_cast<const ZdiPosition3D*>(p);
    return p3 ? p3->getZ() : 0.0;
}

// Each pair becomes a position object of its own, entered as one that moves. A ring that repeats
// its first point at the end therefore has two separate objects there, and both have to be
// transformed.
ZdiPolyline* line(Positions& at, std::initializer_list<std::pair<double, double>> points)
{
    auto* polyline = new ZdiPolyline();
    for (auto [lat, lon] : points)
        polyline->appendPosition(at.at(lat, lon));
    return polyline;
}

// A null spatial gives a feature that holds none, which the walk over the set has to cope with.
ZdiFeature* feature(ZdiGeodataSet& set, ZdiSpatialPropertyObject* spatial)
{
    auto* f = new ZdiFeature();
    if (spatial)
        f->addSpatial(spatial);
    set.addComposite(f);
    return f;
}

// The folder and its files are made once for the suite, while the PROJ reference is a member and
// so is built anew for each test.
class GeoTransform : public GeoTransformFolder {
protected:
    // Every position that moves is where PROJ puts it (1 mm), with its height; every
    // other one is where it was.
    void expectInUtm32(const Positions& at)
    {
        // Usable after a transformation into system 22 only, since the reference is fixed to zone
        // 32. The expected point is computed from the degrees in the entry, because the position
        // no longer holds its start values.
        for (const auto& e : at.moving) {
            const auto [east, north] = proj.utm(e.lat, e.lon);
            EXPECT_NEAR(e.position->getX(), east, 0.001) << e.lat << " " << e.lon;
            EXPECT_NEAR(e.position->getY(), north, 0.001) << e.lat << " " << e.lon;
            EXPECT_EQ(heightOf(e.position), e.z);
        }
        // Compared exactly, without a tolerance: a position that was transformed there and back
        // would not be sure to pass. The height of these entries is not looked at.
        for (const auto& e : at.still) {
            EXPECT_EQ(e.position->getX(), e.x);
            EXPECT_EQ(e.position->getY(), e.y);
        }
    }

    const ProjUtm proj{32};
};

TEST_F(GeoTransform, EveryKindOfGeometryOfASetFollowsProj)
{
    Positions at;
    ZdiGeodataSet set;
    // Points: 3D, multi point of every position kind, a single point shared by two
    // features (transformed once).
    feature(set, new ZdiSinglePoint(nullptr, nullptr, at.at<ZdiPosition3D>(60.1, 10.7, 123.25)));
    // The three members differ in position kind, so each kind is reached through the same point
    // operation. The heights must come back unchanged, the negative one included.
    auto* multi = new ZdiMultiPoint();
    multi->addPoint(new ZdiSinglePoint(nullptr, nullptr, at.at<ZdiPosition2DWAttributes>(61.0, 9.0)));
    multi->addPoint(new ZdiSinglePoint(nullptr, nullptr, at.at<ZdiPosition3DWAttributes>(61.1, 9.1, -12.5)));
    multi->addPoint(new ZdiSinglePoint(nullptr, nullptr, at.at(61.2, 9.2)));
    feature(set, multi);
    // The point is entered once but reached twice. A second pass would read the metres of the
    // first as radians, so the comparison with PROJ shows whether it was skipped.
    auto* shared = new ZdiSinglePoint(nullptr, nullptr, at.at(59.9, 10.75));
    feature(set, shared);
    feature(set, shared);

    // Curves: a polyline, an arc, a spline (left alone), a path of a polyline and an
    // arc, and one curve segment held by two features (transformed once).
    feature(set, new ZdiCurveSegment(nullptr, nullptr, line(at, {{60.0, 10.0}, {60.01, 10.02}, {60.03, 10.01}})));
    // An arc's three positions move like all others (its radius follows from them).
    feature(set, new ZdiCurveSegment(nullptr, nullptr,
                                     new ZdiArc(at.at(62.0, 7.0), at.at(62.001, 7.002), at.at(62.0, 7.004))));
    feature(set, new ZdiCurveSegment(nullptr, nullptr, new ZdiSpline()));
    // The polyline ends where the arc begins, at 59.1, 6.1, but with two position objects, so
    // neither is skipped as already handled. The two parts also differ in their direction flag,
    // and their positions have to move either way.
    auto* path = new ZdiPath();
    path->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, line(at, {{59.0, 6.0}, {59.1, 6.1}}))));
    path->appendCurve(new ZdiCurveDirection(
        true, new ZdiCurveSegment(nullptr, nullptr, new ZdiArc(at.at(59.1, 6.1), at.at(59.12, 6.15), at.at(59.1, 6.2)))));
    feature(set, path);
    auto* sharedCurve = new ZdiCurveSegment(nullptr, nullptr, line(at, {{63.0, 11.0}, {63.1, 11.1}}));
    feature(set, sharedCurve);
    feature(set, sharedCurve);

    // Surfaces: polygon, rectangle, circle, and a complex surface whose exterior is a
    // boundary and whose hole a polygon.
    auto* polygon = new ZdiPolygon(line(at, {{60.5, 8.0}, {60.5, 8.1}, {60.6, 8.1}, {60.5, 8.0}}));
    feature(set, new ZdiGeometrySurface(nullptr, nullptr, polygon));
    feature(set, new ZdiGeometrySurface(nullptr, nullptr,
                                        new ZdiRectangle(at.at(58.5, 8.5), at.at(58.5, 8.6), at.at(58.6, 8.6),
                                                         at.at(58.6, 8.5))));
    // Just the centre is a position. The radius is a plain number that the transformation must
    // leave at 25, which is checked after the call.
    auto* circle = new ZdiCircle(25.0, at.at(64.0, 11.5));
    feature(set, new ZdiGeometrySurface(nullptr, nullptr, circle));
    auto* exterior = new ZdiBoundary();
    exterior->appendCurve(new ZdiCurveDirection(
        false, new ZdiCurveSegment(nullptr, nullptr, line(at, {{60.8, 5.5}, {60.8, 5.9}, {61.0, 5.9}, {60.8, 5.5}}))));
    // The exterior is reached by way of a boundary with curve segments and the hole by way of a
    // geometry surface with a polygon, so one object covers both forms of a simple surface.
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, exterior);
    complex->addInterior(new ZdiGeometrySurface(
        nullptr, nullptr, new ZdiPolygon(line(at, {{60.85, 5.6}, {60.85, 5.7}, {60.9, 5.7}, {60.85, 5.6}}))));
    feature(set, complex);

    // A feature without spatials, and a composite that is not a feature (left alone).
    feature(set, nullptr);
    // This point is added to the set directly and not inside a feature. It is entered as fixed, so
    // a walk that took every composite for a spatial object would fail the exact comparison.
    set.addComposite(new ZdiSinglePoint(nullptr, nullptr, at.fixed(60.0, 9.0)));

    // Meta objects: a text attribute "OracleArea" keeps the object as it is; an integer
    // one of that name, or a text one whose name differs in case, does not.
    auto* area = new ZdiSinglePoint(nullptr, nullptr, at.fixed(59.5, 10.5));
    area->addAttribute(new ZdiStringAttribute("OracleArea", nullptr, "x"));
    set.addMetaObject(area);
    // Attribute name and type both have to match before an object is kept back. This one has the
    // right name with the wrong type, the next the right type with a different first letter; both
    // must move.
    auto* counted = new ZdiSinglePoint(nullptr, nullptr, at.at(59.6, 10.6));
    counted->addAttribute(new ZdiIntegerAttribute("OracleArea", nullptr, 1));
    set.addMetaObject(counted);
    auto* otherCase = new ZdiSinglePoint(nullptr, nullptr, at.at(59.7, 10.7));
    otherCase->addAttribute(new ZdiStringAttribute("oracleArea", nullptr, "x"));
    set.addMetaObject(otherCase);
    // A feature among the meta objects is opened like one among the composites, so its point moves
    // as well.
    auto* metaFeature = new ZdiFeature();
    metaFeature->addSpatial(new ZdiSinglePoint(nullptr, nullptr, at.at(59.8, 10.8)));
    set.addMetaObject(metaFeature);

    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    // The source system comes first and the target second: 84 is geographic in radians, 22 is UTM
    // zone 32 in metres. A failure ends the test here, since the comparisons below would then
    // measure radians against metres.
    ASSERT_TRUE(s.Transform(84, 22, &set, &conflicts));
    expectInUtm32(at);
    EXPECT_EQ(circle->getRadius(), 25.0);

    // A successful run over a set still leaves one conflict, an information of level 0 about the
    // library and its point file. Callers therefore cannot take an empty conflict set as the sign
    // of success; the return value tells.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Transformation dll: " + folder() + "/libRVT2LAN1_64.so Version : 1.459 PointFile : points.bin "
              "PointFileVersion : 20081014");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    // Asked after the transformation, because these values come from the run just made. The date
    // is the text at the start of the fixture's points.bin.
    double version = 0;
    std::string text = "x", date;
    s.GetVersionInfo(&version, &text, &date);
    EXPECT_EQ(version, 1.459);
    EXPECT_EQ(text, "");
    EXPECT_EQ(date, "20081014");
}

TEST_F(GeoTransform, UtmBackToGeographic)
{
    // System 23 is UTM zone 33, so this test needs a reference of its own beside the fixture's
    // zone 32.
    const ProjUtm zone33(33);
    ZdiGeodataSet set;
    std::vector<std::pair<double, double>> degrees;
    auto* polyline = new ZdiPolyline();
    // The step of 1.5 is exact in binary, so 70.0 is reached and the line has nine points. The
    // longitude runs from 12 to 18 degrees, the full width of zone 33: at latitude 61 it is 12 + 3
    // / 2 = 13.5.
    for (double lat = 58.0; lat <= 70.0; lat += 1.5) {
        const double lon = 12.0 + (lat - 58.0) / 2.0;
        degrees.emplace_back(lat, lon);
        const auto [east, north] = zone33.utm(lat, lon);
        polyline->appendPosition(new ZdiPosition3D(east, north, 250.0));
    }
    feature(set, new ZdiCurveSegment(nullptr, nullptr, polyline));
    ZsGeodataTransformationServices s = services();
    // A null conflict set is allowed; the result is then the one sign of a failure.
    ASSERT_TRUE(s.Transform(23, 84, &set, nullptr));
    for (int i = 0; i < polyline->numPositions(); ++i) {
        const auto* p = static_cast<ZdiPosition3D*>(polyline->getPosition(static_cast<std::uint32_t>(i)));
        const auto [lat, lon] = degrees[static_cast<std::size_t>(i)];
        // On an earth radius of about 6.4 million metres, 2e-10 radians are 1.3 mm. Longitude gets
        // twice that because circles of latitude shrink northward: at 70 degrees 4e-10 radians are
        // about 0.9 mm.
        EXPECT_NEAR(p->getY(), lat * kDeg, 2e-10) << lat; // about 1 mm
        EXPECT_NEAR(p->getX(), lon * kDeg, 4e-10) << lat;
        EXPECT_EQ(p->getZ(), 250.0);
    }
}

TEST_F(GeoTransform, HeightsAreLeftAloneWithoutTransformZ)
{
    // The library is given no height above 9000; with heights it writes back what it
    // answers, without them the position keeps its own.
    const auto transformed = [&](bool transformZ) {
        // The point gets a clone and the services change that clone. The result is returned by
        // value, because the point and its position end with the lambda.
        ZdiPosition3D position(10.0 * kDeg, 60.0 * kDeg, 9500.0);
        ZdiSinglePoint point(nullptr, nullptr, position.clone());
        ZsGeodataTransformationServices s = services();
        s.setTransformZValue(transformZ);
        EXPECT_TRUE(s.Transform(84, 22, &point, nullptr));
        return *static_cast<ZdiPosition3D*>(point.getPosition());
    };
    const ZdiPosition3D with = transformed(true);
    const ZdiPosition3D without = transformed(false);
    const auto [east, north] = proj.utm(60.0, 10.0);
    EXPECT_NEAR(without.getX(), east, 0.001);
    EXPECT_NEAR(without.getY(), north, 0.001);
    EXPECT_EQ(without.getZ(), 9500.0);
    // East is compared exactly, so the setting must not touch the horizontal result. For the
    // height with the setting on, the test asks just that it is no longer 9500.
    EXPECT_EQ(with.getX(), without.getX());
    EXPECT_NE(with.getZ(), 9500.0);
}

TEST_F(GeoTransform, OneGeometryObjectAddsNoInformation)
{
    Positions at;
    // The overload for a single spatial object does the same transformation but writes no
    // information conflict, so the count stays 0 on success.
    ZdiCurveSegment curve(nullptr, nullptr, line(at, {{60.0, 10.0}, {60.2, 10.3}}));
    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    EXPECT_TRUE(s.Transform(84, 22, &curve, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    expectInUtm32(at);
    // Starting from -1 shows that the version is really written, as 0, after a run on one object.
    // The two null pointers show that a caller may leave out the texts.
    double version = -1;
    s.GetVersionInfo(&version, nullptr, nullptr);
    EXPECT_EQ(version, 0.0);
}

TEST_F(GeoTransform, EqualSystemsChangeNothing)
{
    Positions at;
    ZdiGeodataSet set;
    feature(set, new ZdiSinglePoint(nullptr, nullptr, at.fixed(60.0, 10.0)));
    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    // Counted as success although a conflict is added: its level 0 marks a notice. The position
    // stays in radians even though both systems are UTM, so the coordinates are not examined.
    EXPECT_TRUE(s.Transform(22, 22, &set, &conflicts));
    expectInUtm32(at);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Error 380: ZsGeodataTransformationServices::Transform - To system and From system are equal. No "
              "need to perform transformation.");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 0);
}

TEST_F(GeoTransform, MissingObjectsAreRefusedFirst)
{
    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    // The systems are equal here too, yet the conflict is 379 and not 380, so the check for the
    // object comes first. The casts are needed to pick the overload, as a bare nullptr would fit
    // both.
    EXPECT_FALSE(s.Transform(22, 22, static_cast<ZdiGeodataSet*>(nullptr), &conflicts));
    EXPECT_FALSE(s.Transform(84, 22, static_cast<ZdiSpatialPropertyObject*>(nullptr), &conflicts));
    // Without a conflict set the refusal shows in the result alone, which is why the count below
    // is 2 after three calls.
    EXPECT_FALSE(s.Transform(84, 22, static_cast<ZdiGeodataSet*>(nullptr), nullptr));
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Error 379: ZsGeodataTransformationServices::Transform - No Geodata set.");
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 5);
    EXPECT_EQ(conflicts.getConflict(1)->getDescription(),
              "Error 381: ZsGeodataTransformationServices::Transform - No Spatial Property Object");
    EXPECT_EQ(conflicts.getConflict(1)->getLevel(), 0);
}

TEST_F(GeoTransform, AnEarlierSeriousConflictMakesTheResultFalse)
{
    Positions at;
    ZdiGeodataSet set;
    feature(set, new ZdiSinglePoint(nullptr, nullptr, at.at(60.0, 10.0)));
    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    // The result is judged from the whole set handed in, not just from what this call adds. A
    // caller who reuses a set with a level 21 conflict gets false even when every position was
    // transformed.
    conflicts.addConflict(new ZdiConflict("earlier", 21, 0));
    EXPECT_FALSE(s.Transform(84, 22, &set, &conflicts));
    expectInUtm32(at);
    EXPECT_EQ(conflicts.numConflicts(), 2);
}

TEST_F(GeoTransform, FailedPositionsAreReportedUpToTwenty)
{
    Positions at;
    ZdiGeodataSet set;
    auto* polyline = new ZdiPolyline();
    // More failures than the limit: 25 positions fail and 20 are reported, which with the
    // information makes 21 conflicts. The northings differ by one metre, but all print as 2e+10
    // with six digits.
    for (int i = 0; i < 25; ++i)
        polyline->appendPosition(new ZdiPosition2D(0.1, 2e10 + i));
    // Placed after the failing ones, so it moves only if the walk goes on both after a failure and
    // after the limit of reports.
    polyline->appendPosition(at.at(60.0, 10.0));
    feature(set, new ZdiCurveSegment(nullptr, nullptr, polyline));
    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    EXPECT_FALSE(s.Transform(84, 22, &set, &conflicts));
    // The information first, then the visitor's twenty; the good position still moved.
    ASSERT_EQ(conflicts.numConflicts(), 21);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    const ZdiConflict* first = conflicts.getConflict(1);
    EXPECT_EQ(first->getDescription(),
              "Error 412: Transform position failed: North: 2e+10 East: 0.1 Height: -90000 Coordinates not on "
              "this earth...");
    EXPECT_EQ(first->getLevel(), 21);
    EXPECT_EQ(first->getECode(), 53);
    // A failed position keeps its old coordinates and nothing is rolled back. After a false result
    // a set can thus hold transformed and untransformed positions side by side.
    EXPECT_EQ(polyline->getPosition(0)->getY(), 2e10);
    expectInUtm32(at);
}

TEST_F(GeoTransform, TheLibrarysOwnFailuresAreUnknownErrors)
{
    // Toward ED50 far outside the area where ED50 and EUREF89 are joined.
    ZdiSinglePoint point(nullptr, nullptr, new ZdiPosition3D(100 * kDeg, 10 * kDeg, 5.0));
    ZsGeodataTransformationServices s = services();
    ZdiConflictSet conflicts;
    // The input passes the setup and fails in the library's own calculation, whose status has no
    // text here. The numbers in the message are radians with six digits: 10 degrees north is
    // 0.174533 and 100 degrees east 1.74533.
    EXPECT_FALSE(s.Transform(84, 32, &point, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Error 412: Transform position failed: North: 0.174533 East: 1.74533 Height: 5 Unknown Error");
    EXPECT_EQ(point.getPosition()->getX(), 100 * kDeg);
}

// One row of the table below. The name becomes part of the test's name, so it must consist of
// letters and digits and be unique.
struct SetupCase {
    const char* name;
    int from, to;
    const char* routine;
    const char* library;
    const char* pointFile;
    const char* hrefFile;
    const char* expected; // "@" stands for the folder
    int code;
};

// Found by googletest through the namespace of the type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeoTransformSetup : public GeoTransformFolder, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(GeoTransformSetup, FailuresOfTheSetupLeaveTheSetAlone)
{
    const SetupCase& c = GetParam();
    Positions at;
    ZdiGeodataSet set;
    feature(set, new ZdiSinglePoint(nullptr, nullptr, at.fixed(60.0, 10.0)));
    ZsGeodataTransformationServices s = services();
    // These replace what services() has set; the folder stays, so each row needs to spoil just one
    // value.
    s.setFunctionName(c.routine);
    s.setDLLName(c.library);
    s.setPointFile(c.pointFile);
    s.setHRefFile(c.hrefFile);
    ZdiConflictSet conflicts;
    EXPECT_FALSE(s.Transform(c.from, c.to, &set, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    std::string expected = c.expected;
    // The folder does not exist yet when the table is built, so its path is filled in here. One
    // text can hold several marks, as the one for vggtran with three. Each search starts again at
    // the front, so the path itself must not contain the mark.
    for (std::size_t mark = expected.find('@'); mark != std::string::npos; mark = expected.find('@'))
        expected.replace(mark, 1, folder());
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), expected);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), c.code);
    for (const auto& e : at.still)
        EXPECT_EQ(e.position->getX(), e.x);
}

// Except for the vggtran row, the conflicts carry code 0. The routine name is matched without
// regard to case but with its trailing blank, so "RVTRANS " is refused at once, while "vggtran" is
// accepted and fails later because it defines no transformation.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeoTransformSetup,
    ::testing::Values(
        SetupCase{"UnknownTarget", 84, 9, "RVTRANS", "RVT2LAN1_64", "points.bin", "href.bin",
                  "Error 385: ZsGeodataTransformationVisitor::init - Not a valid ZOZO KSYS number", 0},
        SetupCase{"UnknownSource", 9, 22, "RVTRANS", "RVT2LAN1_64", "points.bin", "href.bin",
                  "Error 385: ZsGeodataTransformationVisitor::init - Not a valid ZOZO KSYS number", 0},
        SetupCase{"BadRoutine", 84, 22, "RVTRANS ", "RVT2LAN1_64", "points.bin", "href.bin",
                  "Error 386: ZsGeodataTransformationVisitor::init - Valid parameters for SetTransRutineName are "
                  "only RVTRANS or VGGTRAN",
                  0},
        SetupCase{"NoLibrary", 84, 22, "RVTRANS", "RVT2NOSUCH", "points.bin", "href.bin",
                  "Error 387: Couldn't find transformation DLL @/RVT2NOSUCH", 0},
        SetupCase{"NoPointFile", 84, 22, "RVTRANS", "RVT2LAN1_64", "nopoints.bin", "href.bin",
                  "Error 387: Couldn't find transformation pointfile @/nopoints.bin", 0},
        SetupCase{"NoHeightFile", 84, 22, "RVTRANS", "RVT2LAN1_64", "points.bin", "nohref.bin",
                  "Error 387: Couldn't find transformation height reference file @/nohref.bin", 0},
        SetupCase{"VggtranTransformsNothing", 84, 22, "vggtran", "RVT2LAN1_64", "points.bin", "href.bin",
                  "Error 388: Transformation type not defined! From system 84 to system 22. DLL: "
                  "@/RVT2LAN1_64 Href-file: @/href.bin Point-file: @/points.bin",
                  53},
        SetupCase{"SystemTheLibraryLacks", 84, 72, "RVTRANS", "RVT2LAN1_64", "points.bin", "href.bin",
                  "Error 385: ZsGeodataTransformationVisitor::init - Not a valid ZOZO KSYS number", 0}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST_F(GeoTransformFolder, TheFolderGetsOneSeparatorAndNoneWhenEmpty)
{
    ZdiSinglePoint point(nullptr, nullptr, new ZdiPosition2D(10 * kDeg, 60 * kDeg));
    ZsGeodataTransformationServices s = services();
    // services() has set the folder without a separator at its end; this sets it with one, and
    // both forms have to lead to the same files.
    s.setDLLPath(folder() + "/");
    ZdiConflictSet conflicts;
    EXPECT_TRUE(s.Transform(84, 22, &point, &conflicts));

    // Without a folder the names are handed over bare: the library is found in the
    // program's folder, the data files are not.
    s.setDLLPath("");
    // The direction is reversed because the first call has left the point in UTM metres. That call
    // added no conflict, so the one counted below comes from this call.
    EXPECT_FALSE(s.Transform(22, 84, &point, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Error 387: Couldn't find transformation pointfile points.bin");
}

TEST(GeoTransformTexts, CoordinateSystemsAndVerticalDatums)
{
    ZsGeodataTransformationServices s;
    // The old content shows that the text is replaced: appending would give 770 characters instead
    // of 767.
    std::string systems = "old", datums;
    s.GetAvailableCoordinateSystems(&systems);
    s.GetAvailableVerticalDatums(&datums);
    EXPECT_EQ(systems.size(), 767U);
    EXPECT_EQ(datums.size(), 431U);
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // escape. Accented letters are one byte each, so the first line is 38 characters, and the
    // break with " 2 " makes 42.
    EXPECT_EQ(systems.substr(0, 42), "1 - NGO-akse I (NGO1948, Gauss-Kr\xFC" "ger)\n 2 ");
    EXPECT_EQ(systems.substr(systems.size() - 11), "\n87 - ED 87");
    EXPECT_NE(systems.find("\n32 - UTM sone 32 (ED50) \n"), std::string::npos);
    EXPECT_NE(datums.find("102 - Lokalt nett, B\xE6rum \n"), std::string::npos);
    const std::string lastDatum = "\n110 - Lokalt nett, \xC5lesund";
    // Compared at the tail, so the list must end with its last entry and without a line break.
    EXPECT_EQ(datums.substr(datums.size() - lastDatum.size()), lastDatum);
    double version = -1;
    std::string text = "x", date = "y";
    s.GetVersionInfo(&version, &text, &date);
    EXPECT_EQ(version, 0.0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(date, "");
}

} // namespace
