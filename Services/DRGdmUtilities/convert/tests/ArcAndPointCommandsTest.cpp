// The arc, position, combination and plan commands: arc heights against closed forms,
// the thinning of lines against GEOS, the cutting of long lines, and the checks with the
// files the tests write.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CheckModel.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmTypeRegistryExports.h"
#include "Number.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiTypeRegistry.h"
#include "hgArc2D.h"

using checktest::Finding;
using checktest::Map;
using checktest::Points;
using checktest::at;
using checktest::nowhere;

namespace {

// A folder of files written by a test, removed with it.
class ArcTestFiles {
public:
    // The process number keeps test programs that run side by side apart, and the counter does the
    // same for several objects within one process.
    ArcTestFiles()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("drgdm-commands-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~ArcTestFiles() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps line ends as given, which matters for the test that writes a carriage
        // return. The stream is a temporary, so it is closed at the end of the statement and the
        // file is complete before its path is returned.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }
    // The folder exists but no test writes this name, so reading it fails on the file and not on
    // the folder.
    std::string missing() const { return (path_ / "finnes-ikke.txt").string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// A polyline of two positions whose second ends an arc of the radius.
ZdiCurveSegment* arcTestLine(double x0, double y0, double x1, double y1, double radius, bool large = false)
{
    // The radius sits on the position that ends the arc, so a test that asks whether the arc is
    // still there looks at the last position.
    auto* shape = new ZdiPolyline();
    shape->appendPosition(new ZdiPosition2D(x0, y0));
    shape->appendPosition(checktest::arcEnd(x1, y1, radius, large));
    return checktest::curve(shape);
}

// The chord of an arc of radius r and height s.
double arcTestChord(double r, double s)
{
    // Half the chord and r - s are the legs of a right triangle whose hypotenuse is r. For r = 1
    // and s = 0.1 that is 2 * sqrt(1 - 0.81), about 0.872.
    return 2.0 * std::sqrt(r * r - (r - s) * (r - s));
}

Points featurePoints(ZdiFeature* f)
{
    // The casts are unchecked: the first spatial must be a curve segment whose shape is a
    // polyline. A feature built from a ZdiArc may be passed in only after a command has replaced
    // that shape.
    auto* shape = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(f->getSpatial(0))->getShape());
    Points out;
    for (int i = 0; i < shape->numPositions(); ++i)
        out.push_back({shape->getPosition(i)->getX(), shape->getPosition(i)->getY()});
    return out;
}

// The coordinates of a line string.
Points lineStringPoints(const checktest::Geos& geos, const GEOSGeometry* g)
{
    // The sequence belongs to the geometry, so it is not destroyed here and g must live until the
    // loop is done.
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos.context(), g);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(geos.context(), seq, &n);
    Points out(n);
    for (unsigned i = 0; i < n; ++i) {
        GEOSCoordSeq_getX_r(geos.context(), seq, i, &out[i].first);
        GEOSCoordSeq_getY_r(geos.context(), seq, i, &out[i].second);
    }
    return out;
}

std::vector<int> pieceSizes(const std::vector<std::pair<int, int>>& pieces)
{
    // A piece names its first and last position, both included, hence the + 1. Neighbouring pieces
    // share a position, so the sizes add up to the number of positions plus the number of cuts.
    std::vector<int> out;
    for (const auto& [first, last] : pieces)
        out.push_back(last - first + 1);
    return out;
}

} // namespace

TEST(MaxPositions, PieceSizes)
{
    struct Case {
        int m;
        int n;
        std::vector<int> pieceSizes;
    };
    // 1000 positions at a limit of 100 give ten pieces of 92 and one of 90. Their sum is 1010,
    // since the ten cut positions are counted twice.
    std::vector<int> thousand(10, 92);
    thousand.push_back(90);
    const Case cases[] = {
        {100, 1000, thousand},
        {100, 100, {}},
        {10, 12, {8, 5}},
        {4, 5, {4, 2}},
        // Where the rule gives pieces above m or of one position.
        {4, 9, {4, 4, 3}},
        {3, 5, {3, 3}},
        {2, 5, {2, 2, 2, 2}},
        {1, 4, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        // The function takes the number of positions first and the limit second, the reverse of
        // the order in Case.
        const auto pieces = drgdm::maxPositionPieces(c.n, c.m);
        EXPECT_EQ(pieceSizes(pieces), c.pieceSizes) << c.m << " " << c.n;
        // A piece must start at the position where the one before it ends, otherwise the cut line
        // would have a hole.
        for (std::size_t k = 1; k < pieces.size(); ++k)
            EXPECT_EQ(pieces[k].first, pieces[k - 1].second) << c.m << " " << c.n;
        // No pieces means that the line is not cut, as with 100 positions at a limit of 100. When
        // there are pieces, the last must reach the final position, index n - 1.
        if (!pieces.empty()) {
            EXPECT_EQ(pieces.back().second, c.n - 1);
        }
    }
}

TEST(MaxPositions, ThroughTheEngine)
{
    Map m;
    Points points;
    for (int i = 0; i < 9; ++i)
        points.push_back({double(i), double(i % 2)});
    // Nine positions at a limit of 4 are cut into pieces of 4, 4 and 3. The feature itself keeps
    // the first piece, and two further features are added to the set for the rest.
    ZdiFeature* line = m.line(5, points);
    const auto ids = m.run({"MAKS-ANTALL-PUNKTER 4"});
    ASSERT_EQ(m.set.numComposites(), 3);
    EXPECT_EQ(featurePoints(line).size(), 4u);
    // The last feature added must end where the uncut line ended, which shows that the tail is not
    // lost.
    EXPECT_EQ(featurePoints(static_cast<ZdiFeature*>(m.set.getComposite(2))).back(), points.back());
    EXPECT_TRUE(ids.count(5));
    EXPECT_EQ(m.conflicts.numConflicts(), 0);
}

TEST(ArcCommands, ArcHeightsAgainstClosedForms)
{
    // Arcs of radius 1 and heights 0.09 and 0.12 on lines; 2 x 0.05 is the limit.
    Map m;
    // The chord is computed from the wanted height, so the height is known beforehand. Feature 2
    // has a negative radius and a height of 0.12, above the limit, and is not reported.
    m.add(1, {arcTestLine(0, 0, arcTestChord(1, 0.09), 0, 1)});
    m.add(2, {arcTestLine(0, 0, arcTestChord(1, 0.12), 0, -1)});
    // The middle position lies straight above the middle of the chord, so its y is the height of
    // the arc. Here it equals the limit of 0.1 and is expected to pass; the 0.09 of the next
    // feature is reported.
    m.add(3, {checktest::curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 0.1), new ZdiPosition2D(2, 0)))});
    m.add(4, {checktest::curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 0.09), new ZdiPosition2D(2, 0)))});
    // The command only checks, so no feature identifier comes back as changed.
    EXPECT_TRUE(m.run({"SJEKK-BUER 0.05"}).empty());
    // An arc in a polyline is reported at its end position, a three-position arc at its middle
    // one.
    EXPECT_EQ(checktest::findings(m.conflicts),
              (std::vector<Finding>{at("For liten pilh\xF8yde i bue.", 1, 1, arcTestChord(1, 0.09), 0),
                                    at("For liten pilh\xF8yde i bue.", 1, 4, 1, 0.09)}));
    // The heights the command measures.
    for (const double s : {0.01, 0.3, 0.99}) {
        // With the same chord and radius the small and the large arc together make the full
        // circle, so their heights add up to the diameter, 4. For s = 0.3 the large arc is 3.7
        // high.
        hgArc2D arc(0, 0, arcTestChord(2, s), 0, 2, false, false);
        EXPECT_NEAR(drgdm::arcCommandHeight(arc), s, 1e-9);
        hgArc2D large(0, 0, arcTestChord(2, s), 0, 2, false, true);
        EXPECT_NEAR(drgdm::arcCommandHeight(large), 4 - s, 1e-9);
    }
    // Without a number only the shape checks run.
    m.conflicts.clearConflicts();
    m.run({"SJEKK-BUER"});
    EXPECT_EQ(m.conflicts.numConflicts(), 0);
}

TEST(ArcCommands, ChangeArcs)
{
    struct Case {
        const char* line;
        double radius;
        double chord;
        std::size_t positions;
        std::vector<std::string> reports;
    };
    // The heights follow from radius and chord. Radius 0.005 with chord 0.008 leaves 0.003 from
    // centre to chord, so the arc is 0.002 high; with chord 0.01 it is a half circle, 0.005 high.
    // Both are below 0.01. The last two cases use one arc of height 0.1 against 0.2 and 0.05, and
    // only the first of them changes it.
    const Case cases[] = {
        {"ENDRE-BUE BUE-TIL-KURVE", 1, 1, 2, {"Missing parameter:  BUE-TIL-KURVE"}},
        {"ENDRE-BUE RETT 0.1", 1, 1, 2, {"Illegal parameter:  RETT 0.1"}},
        // An arc lower than the value is straightened in either mode.
        {"ENDRE-BUE BUE-TIL-KURVE 0.01", 0.005, 0.008, 2, {"Antall buer som er endret: 1"}},
        {"ENDRE-BUE bue-til-kurve,0.01", 0.005, 0.01, 2, {"Antall buer som er endret: 1"}},
        // Flat arcs go, high ones stay.
        {"ENDRE-BUE FJERN-BUER-MED-LITEN-PILH\xD8YDE 0.2", 1, arcTestChord(1, 0.1), 2, {"Antall buer som er endret: 1"}},
        {"ENDRE-BUE fjern-buer-med-liten-pilh\xF8yde 0.05", 1, arcTestChord(1, 0.1), 2, {}},
    };
    for (const auto& c : cases) {
        Map m;
        ZdiFeature* f = m.add(3, {arcTestLine(0, 0, c.chord, 0, c.radius)});
        const auto ids = m.run({c.line});
        EXPECT_EQ(featurePoints(f).size(), c.positions) << c.line;
        EXPECT_EQ(t::texts(m.conflicts), c.reports) << c.line;
        double radius = 0;
        bool large = false;
        auto* shape = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(f->getSpatial(0))->getShape());
        // The return value tells whether the last position still carries a radius. The number of
        // positions cannot tell, as it is 2 both before and after an arc is straightened.
        const bool arcLeft = DRGDM::getRadius(shape->getPosition(shape->numPositions() - 1), radius, large);
        // A report that starts with "Antall" is the count of changed arcs, while the parameter
        // reports start otherwise. The arc itself and the returned identifiers must both agree
        // with it.
        const bool changed = c.reports.size() == 1 && c.reports[0].rfind("Antall", 0) == 0;
        EXPECT_EQ(arcLeft, !changed) << c.line;
        EXPECT_EQ(ids.count(3), changed ? 1u : 0u) << c.line;
    }
}

TEST(ArcCommands, ArcToCurveStaysWithinTheValue)
{
    // A half circle of radius 10 from (0, 0) to (20, 0).
    const double r = 10;
    const double k = 0.05;
    Map m;
    ZdiFeature* f = m.add(1, {arcTestLine(0, 0, 20, 0, r)});
    m.run({"ENDRE-BUE BUE-TIL-KURVE " + plat::formatFixed(k, 6)});
    const Points points = featurePoints(f);
    // A chord that strays k from the circle spans an angle of 2 * acos((r - k) / r). With r = 10
    // and k = 0.05 that is about 0.2, and the half circle divided by it gives 15.7, so 16 pieces
    // and 17 positions.
    const int n = static_cast<int>(std::ceil(M_PI * r / (2 * r * std::acos((r - k) / r)))) + 1;
    ASSERT_EQ(points.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The circle has its centre at (10, 0), so new positions must lie on the arc itself and
        // not merely near it.
        EXPECT_NEAR(std::hypot(points[i].first - 10, points[i].second), r, 1e-9) << i;
        if (i > 0) {
            const double half = std::hypot(points[i].first - points[i - 1].first,
                                           points[i].second - points[i - 1].second) / 2;
            // The greatest distance between chord and arc is worked back from half the chord.
            // Sixteen equal pieces give about 0.048, just within 0.05; rounding the number of
            // pieces down to 15 would break the limit.
            EXPECT_LE(r - std::sqrt(r * r - half * half), k) << i;
        }
    }
    // A three-position arc with K not below its radius: one point between its ends.
    Map small;
    ZdiFeature* half = small.add(
        4, {checktest::curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(0.005, 0.005), new ZdiPosition2D(0.01, 0)))});
    EXPECT_EQ(small.run({"ENDRE-BUE BUE-TIL-KURVE 0.01"}), (std::set<std::int64_t>{4}));
    // Three positions show that the arc was replaced by a polyline and not straightened to its two
    // ends. The one between must still lie on the circle around (0.005, 0).
    ASSERT_EQ(featurePoints(half).size(), 3u);
    EXPECT_NEAR(std::hypot(featurePoints(half)[1].first - 0.005, featurePoints(half)[1].second), 0.005, 1e-9);
    // A three-position arc on a straight line becomes a line of its ends in either mode.
    for (const char* mode : {"BUE-TIL-KURVE", "FJERN-BUER-MED-LITEN-PILH\xD8YDE"}) {
        // Three positions on one line define no circle, so there is no radius to measure or divide
        // by. Both modes must take this case and drop the middle position.
        Map straight;
        ZdiFeature* g = straight.add(
            2, {checktest::curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1), new ZdiPosition2D(2, 2)))});
        EXPECT_EQ(straight.run({std::string("ENDRE-BUE ") + mode + " 0.1"}), (std::set<std::int64_t>{2}));
        EXPECT_EQ(featurePoints(g), (Points{{0, 0}, {2, 2}})) << mode;
    }
}

TEST(SimplifyPositions, AsGeosWithAllThreadsAndWithOne)
{
    // The waves have amplitudes from 1 to 5, well above the tolerance of 0.4, while the added
    // ripple of at most 0.1 lies below it. The thinning thus has both positions to keep and
    // positions to drop.
    std::vector<Points> lines;
    for (int k = 0; k < 40; ++k) {
        Points p;
        for (int i = 0; i < 60; ++i)
            p.push_back({double(i), std::sin(i * 0.3 + k) * (1 + k % 5) + (i % 3) * 0.05});
        lines.push_back(p);
    }
    const double tolerance = 0.4;
    checktest::Geos geos;
    std::vector<Points> expected;
    // The geometries are temporaries that live to the end of the full expression, so their
    // coordinates must be copied out within it.
    for (const auto& p : lines)
        expected.push_back(lineStringPoints(geos, geos.simplify(geos.line(p).get(), tolerance).get()));

    // Identifiers start at 1 while the set counts from 0, so feature k + 1 is composite k.
    Map many;
    for (std::size_t k = 0; k < lines.size(); ++k)
        many.line(static_cast<std::int64_t>(k + 1), lines[k]);
    const auto ids = many.run({"SIL-PUNKTER 0.4"});
    EXPECT_EQ(ids.size(), lines.size());
    // The coordinates are compared exactly, without a tolerance: thinning may drop positions but
    // must not move the ones it keeps.
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(featurePoints(static_cast<ZdiFeature*>(many.set.getComposite(k))), expected[k]) << k;

    Map one;
    ZdiFeature* single = one.line(1, lines[7]);
    ZdiFeature* shortLine = one.line(2, {{0, 0}, {1, 5}});
    ZdiQuery query;
    // The query picks feature 1 alone, so the command gets a single line to work on; feature 2
    // must come out with both its positions.
    query.setWhere(new ZdiQueryPersistentID(1));
    // The pairs hold the address of the query, which therefore has to outlive the run.
    const DRGdmConvert::Pairs pairs{{&query, {"SIL-PUNKTER 0.4"}}};
    drgdm::runConversion(&one.set, pairs, &one.conflicts);
    EXPECT_EQ(featurePoints(single), expected[7]);
    EXPECT_EQ(featurePoints(shortLine).size(), 2u);
}

TEST(NumberParameters, MissingNumbersAreReported)
{
    for (const char* keyword : {"SJEKK-GAP-I-FLATER", "SJEKK-DOBBELTPUNKT", "SIL-PUNKTER", "MAKS-ANTALL-PUNKTER"}) {
        // What follows the keyword is repeated unchanged in the report. For " x" the text becomes
        // "Missing parameter:  x" with two blanks, the first from the message and the second from
        // the line.
        for (const char* rest : {"", " x"}) {
            Map m;
            m.line(1, {{0, 0}, {1, 1}, {2, 0}});
            m.run({std::string(keyword) + rest});
            // A single report at level 21 with feature 0 is expected: the fault lies in the
            // command line, so it is not tied to the feature in the map.
            EXPECT_EQ(checktest::findings(m.conflicts),
                      (std::vector<Finding>{nowhere(std::string("Missing parameter: ") + rest, 21, 0)}))
                << keyword << rest;
        }
    }
}

TEST(GapCommand, LimitIsReached)
{
    // A gap equal to the limit is reported and one just below it is not, the opposite of the arc
    // height check, where a height equal to the limit passes.
    for (const double gap : {0.01, 0.0099}) {
        Map m;
        // The gap lies between (10, 0) and (10, gap), both exact.
        auto* first = checktest::curve({{0, 10}, {0, 0}, {10, 0}});
        // The ring closes exactly at (0, 10), so the gap at (10, 0) is the only one and at most
        // one report can come.
        auto* second = checktest::curve({{10, gap}, {10, 10}, {0, 10}});
        m.surface(1, checktest::ring({first, second}), {}, {5, 5});
        m.run({"SJEKK-GAP-I-FLATER 0.01"});
        const auto found = t::texts(m.conflicts);
        ASSERT_EQ(found.size(), gap >= 0.01 ? 1u : 0u) << gap;
        if (!found.empty()) {
            EXPECT_EQ(found[0].rfind("Error 3000: Gap i flate.", 0), 0u) << found[0];
        }
    }
}

TEST(PlanChecks, PlanIdentifiersAndLevels)
{
    Map m;
    // Builds a feature without geometry whose identifier is a record of members; a null level
    // leaves the level attribute out.
    const auto plan = [&](std::int64_t id, std::vector<ZdiAttribute*> members, const char* level) {
        auto* f = m.add(id, {});
        auto* record = new ZdiStructAttribute("NASJONALAREALPLANID", nullptr);
        for (auto* member : members)
            record->addAttribute(member);
        f->addAttribute(record);
        if (level != nullptr)
            f->addAttribute(t::str("VERTNIV", level));
    };
    plan(1, {t::str("KOMM", "0301"), t::str("PLANID", "A1")}, "2");
    plan(2, {t::str("KOMM", "0301"), t::str("PLANID", "A1")}, "2");
    plan(3, {t::str("PLANID", "B")}, "3");
    // The municipality is an integer here. The expected text shows it as missing, " ,A1", so the
    // feature is reported although its plan number equals that of the first two.
    plan(4, {t::integer("KOMM", 301), t::str("PLANID", "A1")}, nullptr);
    // A level without an identifier record is not compared, so the 9 gives no report.
    m.add(5, {})->addAttribute(t::str("VERTNIV", "9"));
    m.run({"SJEKK-NASJONALAREALPLANID", "SJEKK-VERTNIV"});
    const std::string planText = "Ulik nasjonalarealplanid. (";
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the d and e of the next word are such digits.
    const std::string levelText = "Ulike vertikalniv\xE5 innenfor planan. (b\xE5" "de ";
    // Feature 3 is reported twice, once for its identifier and once for level 3 against the 2
    // found first.
    EXPECT_EQ(checktest::findings(m.conflicts),
              (std::vector<Finding>{nowhere(planText + " ,A1 finnes innenfor 0301,A1)", 1, 4),
                                    nowhere(planText + " ,B finnes innenfor 0301,A1)", 1, 3),
                                    nowhere(levelText + "3 og 2 finnes innenfor samme plan)", 1, 3)}));
}

TEST(PlanChecks, TwoDimensionalTypes)
{
    ArcTestFiles files;
    const std::string longName(40, 'L');
    // The file has blanks around a name, a carriage return, an empty line and a name of 40
    // characters. "Veg" must still match, and the long name must match a type of just 33
    // characters, so the tail beyond that does not count.
    const std::string path = files.write("2d.txt", "  Veg \r\n\nBygg\n" + longName + "\n");
    Map m;
    ZdiFeatureType* veg = m.featureType("Veg");
    ZdiFeatureType* cut = m.featureType(longName.substr(0, 33));
    // Features 1 and 2 share a listed type, but only the first has heights. Feature 3 gets its
    // type name from the attribute alone, and feature 5 has heights but a name that is not in the
    // file.
    m.add(1, {checktest::curve(t::polyline3D({{0, 0, 5}, {1, 1, -90000}}))}, veg);
    m.add(2, {checktest::curve({{0, 0}, {1, 1}})}, veg);
    m.add(3, {checktest::curve(t::polyline3D({{0, 0, 5}, {1, 1, 5}}))})->addAttribute(t::str("OBJTYPE", "Bygg"));
    m.add(4, {checktest::curve(t::polyline3D({{0, 0, 5}, {1, 1, 5}}))}, cut);
    m.add(5, {checktest::curve(t::polyline3D({{0, 0, 5}, {1, 1, 5}}))})->addAttribute(t::str("OBJTYPE", "Annet"));
    // The blank after the path must not become part of the file name.
    m.run({"SJEKK-2D-TYPER " + path + " "});
    const auto text = [](const std::string& type) {
        return "Objekt med objekttype " + type + " har har ett eller flere punkter med definert h\xF8yde.";
    };
    EXPECT_EQ(checktest::findings(m.conflicts),
              (std::vector<Finding>{nowhere(text("Veg"), 1, 1), nowhere(text("Bygg"), 1, 3),
                                    nowhere(text(longName.substr(0, 33)), 1, 4)}));

    // An unreadable list gives one report for the command, and the feature with heights is not
    // judged against an empty list.
    Map none;
    none.add(1, {checktest::curve(t::polyline3D({{0, 0, 5}, {1, 1, 5}}))}, none.featureType("Veg"));
    none.run({"SJEKK-2D-TYPER " + files.missing()});
    EXPECT_EQ(checktest::findings(none.conflicts),
              (std::vector<Finding>{nowhere("Feil ved lesing av : " + files.missing(), 21, 0)}));
}

TEST(CombinationChecks, ConstraintFilesAndMissingFiles)
{
    ArcTestFiles files;
    // The first line limits the rule to objects of type Veg, the second names the attributes and
    // the third gives the one permitted combination. E with V passes, while K with V on feature 2
    // does not.
    const std::string path = files.write("plan.txt", "OBJTYPE;Veg\nVEGKATEGORI;VEGSTATUS\nE;V\n");
    Map m;
    for (const auto& [id, kategori] : {std::pair<std::int64_t, const char*>{1, "E"}, {2, "K"}}) {
        ZdiFeature* f = m.add(id, {});
        f->addAttribute(t::str("OBJTYPE", "Veg"));
        f->addAttribute(t::str("VEGKATEGORI", kategori));
        f->addAttribute(t::str("VEGSTATUS", "V"));
    }
    // Blanks and commas around the path are stripped before the file is opened.
    m.run({"SJEKK-PLAN-EGENSKAPER , " + path + " ,"});
    const auto found = checktest::findings(m.conflicts);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 2);

    // The next comparison covers the whole conflict set, so the finding for feature 2 has to go
    // first.
    m.conflicts.clearConflicts();
    m.run({"SJEKK-PLAN-EGENSKAPER " + files.missing()});
    EXPECT_EQ(checktest::findings(m.conflicts),
              (std::vector<Finding>{nowhere("Feil ved lesing av : " + files.missing(), 21, 0)}));

    // The land-resource file missing is the runner's level-22 report.
    m.conflicts.clearConflicts();
    m.run({"SJEKK-AR5-EGENSKAPER " + files.missing()});
    // This stops the test when the set is empty, before the first conflict is fetched.
    ASSERT_FALSE(m.conflicts.numConflicts() == 0);
    EXPECT_EQ(m.conflicts.getConflict(0)->getLevel(), 22);
}
