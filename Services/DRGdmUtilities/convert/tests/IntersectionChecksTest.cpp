// SJEKK-EGENKRYSNING and SJEKK-DOBLE-VEKTORER on small surfaces and lines, with GEOS
// judging each case first: what it calls not simple, invalid or overlapping is what the
// check must report, and where.
#include <cmath>
#include <random>

#include <tbb/global_control.h>

#include "CheckModel.h"
#include "DRGdmMessages.h"

using namespace checktest;

namespace {

const std::string crosses = drgdm::messageText(140);
const std::string overlaps = drgdm::messageText(144);
const std::string lineCrosses = drgdm::messageText(145);
const std::string twice = drgdm::messageText(164);

// Closed rings as GEOS and the model both take them.
const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const Points bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
// Two triangles that meet in one corner: the ring touches itself at (2, 2).
const Points touching{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}, {0, 0}};

struct SurfaceCase {
    const char* name;
    Points ring;
    const char* options;
    bool reported;
};

TEST(IntersectionCheck, SurfacesAgainstGeos)
{
    Geos geos;
    const SurfaceCase cases[] = {
        {"square", square, "FLATE", false},
        {"square, loops reported", square, "FLATE RAPPORTER-L\xD8KKE", false},
        {"bow tie", bowTie, "FLATE", true},
        {"bow tie, loops reported", bowTie, "FLATE RAPPORTER-L\xD8KKE", true},
        {"self-touching loop", touching, "FLATE", false},
        {"self-touching loop, loops reported", touching, "FLATE RAPPORTER-L\xD8KKE", true},
        {"self-touching loop, lower case option", touching, "flate,rapporter-l\xF8kke", true},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        XY where{};
        const bool valid = isValid(geos, geos.polygon(c.ring).get(), &reason, &where);
        Map m;
        m.surface(7, ring({curve(c.ring)}));
        EXPECT_TRUE(m.run({std::string("SJEKK-EGENKRYSNING ") + c.options}).empty());
        if (!c.reported) {
            EXPECT_TRUE(findings(m.conflicts).empty());
            // Without RAPPORTER-LØKKE a ring that only touches itself passes.
            if (!valid) {
                EXPECT_EQ(reason.rfind("Ring Self-intersection", 0), 0u) << reason;
            }
            continue;
        }
        EXPECT_FALSE(valid);
        EXPECT_EQ(findings(m.conflicts), std::vector<Finding>{at(crosses, 2, 7, where.first, where.second)}) << reason;
    }
}

TEST(IntersectionCheck, CurveUsedTwiceInABoundary)
{
    Geos geos;
    Map m;
    ZdiCurveSegment* south = curve({{0, 0}, {10, 0}, {10, 10}});
    ZdiCurveSegment* north = curve({{10, 10}, {0, 10}, {0, 0}});
    // The ring runs south, north and south again: GEOS finds it invalid.
    EXPECT_FALSE(geos.isValid(geos.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 0}}).get()));
    m.surface(3, ring({south, north, south}), {}, {5, 5});
    // Reported whatever the options, even with surfaces off, at the reference point.
    m.run({"SJEKK-EGENKRYSNING KURVE"});
    EXPECT_EQ(findings(m.conflicts), std::vector<Finding>{at(twice, 2, 3, 5, 5)});
}

TEST(IntersectionCheck, CurvesSeenPerRing)
{
    Map m;
    ZdiCurveSegment* outer = curve({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    ZdiCurveSegment* hole = curve({{5, 5}, {6, 5}, {6, 6}, {5, 6}, {5, 5}});
    // The same curve in two holes, or in a hole and the exterior, is no finding.
    m.surface(1, ring({outer}), {ring({hole}), ring({hole}), ring({outer})});
    m.run({"SJEKK-EGENKRYSNING KURVE"});
    EXPECT_TRUE(findings(m.conflicts).empty());
    // In the exteriors of two surfaces of one feature it is.
    m.add(2, {new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1)),
                        new ZdiComplexSurface(nullptr, nullptr, ring({outer})),
                        new ZdiComplexSurface(nullptr, nullptr, ring({outer}))});
    m.run({"SJEKK-EGENKRYSNING KURVE"});
    EXPECT_EQ(findings(m.conflicts), std::vector<Finding>{at(twice, 2, 2, 1, 1)});
}

struct LineCase {
    const char* name;
    Points line;
    // What each keyword reports: the text (empty for none) and where.
    std::string selfCheck;
    XY selfAt;
    std::string doubleCheck;
    XY doubleAt;
};

TEST(IntersectionCheck, LinesAgainstGeos)
{
    Geos geos;
    const LineCase cases[] = {
        {"straight", {{0, 0}, {5, 0}, {10, 0}, {15, 0}}, "", {}, "", {}},
        {"bend", {{0, 0}, {10, 0}, {10, 10}}, "", {}, "", {}},
        {"out and back", {{0, 0}, {10, 0}, {0, 0}}, overlaps, {0, 0}, overlaps, {0, 0}},
        {"X", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, lineCrosses, {5, 5}, "", {}},
        {"back along its middle", {{0, 0}, {10, 0}, {10, 5}, {10, 0}, {20, 0}}, lineCrosses, {10, 0}, overlaps,
         {10, 0}},
        {"loop", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}}, lineCrosses, {5, 0}, "", {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = geos.line(c.line);
        // GEOS first: a line is reported exactly when it is not simple, and by the
        // double-vector check exactly when parts of it run over each other.
        EXPECT_EQ(!isSimple(geos, g.get()), !c.selfCheck.empty());
        EXPECT_EQ(overlapsItself(geos, g.get()), !c.doubleCheck.empty());
        for (const char* keyword : {"SJEKK-EGENKRYSNING", "SJEKK-EGENKRYSNING KURVE", "SJEKK-DOBLE-VEKTORER FLATE"}) {
            SCOPED_TRACE(keyword);
            Map m;
            m.line(4, c.line);
            m.run({keyword});
            const bool doubles = std::string(keyword).find("DOBLE") != std::string::npos;
            const std::string& text = doubles ? c.doubleCheck : c.selfCheck;
            const XY& where = doubles ? c.doubleAt : c.selfAt;
            if (text.empty())
                EXPECT_TRUE(findings(m.conflicts).empty());
            else
                EXPECT_EQ(findings(m.conflicts), std::vector<Finding>{at(text, 2, 4, where.first, where.second)});
        }
        // With FLATE alone lines are not examined.
        Map m;
        m.line(4, c.line);
        m.run({"SJEKK-EGENKRYSNING FLATE"});
        EXPECT_TRUE(findings(m.conflicts).empty());
    }
}

TEST(IntersectionCheck, WhatIsNoLine)
{
    Map m;
    const Points x{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    // Texts and symbols are never examined as lines, nor is a feature of two spatials.
    m.add(1, {curve(polyline(x), m.spatialType("TEKST"))});
    m.add(2, {curve(polyline(x), m.spatialType("SYMBOL"))});
    m.add(3, {curve(x), curve(x)});
    m.line(4, x);
    m.run({"SJEKK-EGENKRYSNING"});
    EXPECT_EQ(findings(m.conflicts), std::vector<Finding>{at(lineCrosses, 2, 4, 5, 5)});
}

TEST(IntersectionCheck, NearlyClosedOuterRing)
{
    for (const double miss : {0.0004, 0.0006}) {
        SCOPED_TRACE(miss);
        Map m;
        m.surface(1, ring({curve({{miss, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})}));
        m.run({"SJEKK-EGENKRYSNING FLATE RAPPORTER-L\xD8KKE"});
        EXPECT_TRUE(findings(m.conflicts).empty());
    }
}

// A narrow rectangle whose east side is a half circle of radius 5: bulging west it
// crosses the west side twice, bulging east it crosses nothing.
Points arcRectangle(bool west)
{
    Points out{{0, 0}, {4, 0}};
    for (int k = 1; k < 64; ++k) {
        const double a = -M_PI / 2 + (west ? -1 : 1) * M_PI * k / 64;
        out.emplace_back(4 + 5 * std::cos(a), 5 + 5 * std::sin(a));
    }
    out.insert(out.end(), {{4, 10}, {0, 10}, {0, 0}});
    return out;
}

TEST(IntersectionCheck, ArcsOfARing)
{
    Geos geos;
    for (const bool west : {true, false}) {
        SCOPED_TRACE(west ? "bulging west" : "bulging east");
        const auto polygon = geos.polygon(arcRectangle(west));
        EXPECT_EQ(geos.isValid(polygon.get()), !west);
        // A positive radius puts the arc on the left of its chord.
        auto make = [&](Map& m) {
            auto* line = new ZdiPolyline();
            line->appendPosition(new ZdiPosition2D(0, 0));
            line->appendPosition(new ZdiPosition2D(4, 0));
            line->appendPosition(arcEnd(4, 10, west ? 5 : -5));
            line->appendPosition(new ZdiPosition2D(0, 10));
            line->appendPosition(new ZdiPosition2D(0, 0));
            m.surface(9, ring({curve(line)}));
        };
        Map arcs;
        make(arcs);
        arcs.run({"SJEKK-EGENKRYSNING FLATE BRUK-BUE"});
        Map polygons;
        make(polygons);
        polygons.run({"SJEKK-EGENKRYSNING FLATE"});
        if (!west) {
            EXPECT_TRUE(findings(arcs.conflicts).empty());
            EXPECT_TRUE(findings(polygons.conflicts).empty());
            continue;
        }
        // GEOS's crossings of the west side with the arc.
        const auto west_side = geos.line({{0, 0}, {0, 10}});
        const Points rectangle = arcRectangle(true);
        const auto arc = geos.line(Points(rectangle.begin() + 1, rectangle.end() - 2));
        const auto meet = intersection(geos, west_side.get(), arc.get());
        const std::vector<XY> crossings = pointsOf(geos, meet.get());
        ASSERT_EQ(crossings.size(), 2u);
        const XY a = crossings[0];
        const XY b = crossings[1];
        // The arc-aware check finds both crossings on the true arc: (0, 2) and (0, 8).
        auto found = findings(arcs.conflicts);
        ASSERT_EQ(found.size(), 2u);
        std::sort(found.begin(), found.end(), [](const Finding& l, const Finding& r) { return l.north < r.north; });
        EXPECT_NEAR(found[0].north, 2, 0.01);
        EXPECT_NEAR(found[1].north, 8, 0.01);
        EXPECT_NEAR(found[0].north, std::min(a.second, b.second), 0.05);
        EXPECT_NEAR(found[1].north, std::max(a.second, b.second), 0.05);
        EXPECT_EQ(found[0].text, crosses);
        // The polygon check stops at the first pair of segments that meet.
        const auto one = findings(polygons.conflicts);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_NEAR(one[0].east, 0, 1e-9);
        EXPECT_TRUE(std::fabs(one[0].north - 2) < 0.05 || std::fabs(one[0].north - 8) < 0.05) << one[0];
    }
}

TEST(IntersectionCheck, ArcsMeetingAtTheirEndsAreNoFinding)
{
    // A circle of two half arcs: the arcs meet only at their shared end points.
    Map m;
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(0, 0));
    line->appendPosition(arcEnd(10, 0, 5));
    line->appendPosition(arcEnd(0, 0, 5));
    m.surface(1, ring({curve(line)}));
    m.run({"SJEKK-EGENKRYSNING FLATE BRUK-BUE"});
    EXPECT_TRUE(findings(m.conflicts).empty());
}

// A generated set: lines and surfaces, some of them crossing, touching or running back
// over themselves, some with a curve used twice.
void generate(Map& m, int count)
{
    std::mt19937 random(57);
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    std::uniform_int_distribution<int> kind(0, 5);
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        const std::int64_t id = 1000 + i;
        switch (kind(random)) {
        case 0:
            m.line(id, {{x, y}, {x + 10, y}, {x + 10, y + 10}});
            break;
        case 1:
            m.line(id, {{x, y}, {x + 10, y + 10}, {x + 10, y}, {x, y + 10}});
            break;
        case 2:
            m.line(id, {{x, y}, {x + 5, y}, {x, y}});
            break;
        case 3:
            m.surface(id, ring({curve({{x, y}, {x + 10, y + 10}, {x + 10, y}, {x, y + 10}, {x, y}})}), {}, {x, y});
            break;
        case 4: {
            ZdiCurveSegment* c = curve({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}});
            m.surface(id, ring({c, c}), {}, {x + 1, y + 1});
            break;
        }
        default:
            m.surface(id, ring({curve({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}})}), {},
                      {x + 1, y + 1});
            break;
        }
    }
}

TEST(IntersectionCheck, AllThreadsAndOneGiveTheSameFindings)
{
    Map many;
    generate(many, 10000);
    many.run({"SJEKK-EGENKRYSNING RAPPORTER-L\xD8KKE"});
    const auto parallel = findings(many.conflicts);
    std::vector<Finding> serial;
    {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        Map again;
        generate(again, 10000);
        again.run({"SJEKK-EGENKRYSNING RAPPORTER-L\xD8KKE"});
        serial = findings(again.conflicts);
    }
    ASSERT_GT(parallel.size(), 5000u);
    ASSERT_EQ(parallel.size(), serial.size());
    for (std::size_t i = 0; i < parallel.size(); ++i) {
        ASSERT_EQ(parallel[i], serial[i]) << i;
        ASSERT_EQ(parallel[i].north, serial[i].north);
        ASSERT_EQ(parallel[i].east, serial[i].east);
    }
    // In the order of the features.
    for (std::size_t i = 1; i < parallel.size(); ++i)
        ASSERT_LE(parallel[i - 1].id, parallel[i].id);
}

} // namespace
