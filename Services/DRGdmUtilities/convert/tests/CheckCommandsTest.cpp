// FLYTT-RETNINGSPUNKT, SJEKK-OVERLAPPENDE-VEKTORER, the arc part of SJEKK-GEOMETRITYPE
// and SJEKK-PUNKTEGENSKAPER, one row per case.
#include <cmath>

#include "CheckModel.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmMessages.h"
#include "ZdiSelectionSet.h"

using namespace checktest;

namespace {

// Runs the check commands over small hand-built features and compares the outcome with expected
// values. The table tests walk their rows: a row gets a new Map, curves are added under known ids,
// the command line is run, and the test reads either the edited polyline or the findings left in
// the map's conflict set. Overlap rows are also put to GEOS where it can judge the same line as
// the command. The arc check skips the command lines and is driven through its own class by
// spatialTypeCheck. SCOPED_TRACE puts the row's name on a failure.
struct DirectionCase {
    const char* name;
    const char* line;
    const char* kind;
    Points positions;
    Points expected;
};

TEST(DirectionPoint, Cases)
{
    // The third position is set at the wanted distance from the second, on the same bearing, and
    // the first (9, 9) stays. From (1, 1) to (2, 3) is (1, 2), of length sqrt(5), so distance 5
    // scales it by sqrt(5). A distance of 0.05, or none, gives 20. A third position about 0.00009
    // from the second is removed, and a feature with four positions or of type KURVE is left as it
    // is.
    const DirectionCase cases[] = {
        {"north", "FLYTT-RETNINGSPUNKT 5", "SYMBOL", {{9, 9}, {0, 0}, {0, 2}}, {{9, 9}, {0, 0}, {0, 5}}},
        {"south", "FLYTT-RETNINGSPUNKT 5", "SYMBOL", {{9, 9}, {0, 0}, {0, -2}}, {{9, 9}, {0, 0}, {0, -5}}},
        {"west", "FLYTT-RETNINGSPUNKT 5", "TEKST", {{9, 9}, {0, 0}, {-1, 0}}, {{9, 9}, {0, 0}, {-5, 0}}},
        {"along its bearing", "FLYTT-RETNINGSPUNKT 5", "SYMBOL", {{9, 9}, {1, 1}, {2, 3}},
         {{9, 9}, {1, 1}, {1 + std::sqrt(5.0), 1 + 2 * std::sqrt(5.0)}}},
        {"already there", "FLYTT-RETNINGSPUNKT 5", "SYMBOL", {{9, 9}, {0, 0}, {3, 4}}, {{9, 9}, {0, 0}, {3, 4}}},
        {"coinciding", "FLYTT-RETNINGSPUNKT 5", "SYMBOL", {{9, 9}, {0, 0}, {0.00005, 0.00008}}, {{9, 9}, {0, 0}}},
        {"too short a distance", "FLYTT-RETNINGSPUNKT 0.05", "SYMBOL", {{9, 9}, {0, 0}, {0, 2}},
         {{9, 9}, {0, 0}, {0, 20}}},
        {"no distance", "FLYTT-RETNINGSPUNKT", "SYMBOL", {{9, 9}, {0, 0}, {3, 0}}, {{9, 9}, {0, 0}, {20, 0}}},
        {"four positions", "FLYTT-RETNINGSPUNKT 5", "TEKST", {{9, 9}, {0, 0}, {0, 2}, {0, 3}},
         {{9, 9}, {0, 0}, {0, 2}, {0, 3}}},
        {"a line", "FLYTT-RETNINGSPUNKT 5", "KURVE", {{9, 9}, {0, 0}, {0, 2}}, {{9, 9}, {0, 0}, {0, 2}}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Map m;
        // The test reads this same pointer after the run, so the command has to edit the polyline
        // in place, and the map has to outlive the checks.
        auto* line = polyline(c.positions);
        m.add(11, {curve(line, m.spatialType(c.kind))});
        const auto changed = m.run({c.line});
        // An assertion, because the loop below would otherwise ask for positions that may not
        // exist. It ends the whole test, so later rows are not run after a failure here.
        ASSERT_EQ(line->numPositions(), static_cast<int>(c.expected.size()));
        bool moved = false;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
            EXPECT_NEAR(p->getX(), c.expected[i].first, 1e-9) << i;
            EXPECT_NEAR(p->getY(), c.expected[i].second, 1e-9) << i;
            // Worked out from the row's input and expected points, not from the result. The index
            // fits both lists since no row expects more positions than it starts with.
            moved = moved || std::hypot(c.positions[i].first - c.expected[i].first,
                                        c.positions[i].second - c.expected[i].second) > 1e-9;
        }
        // In the coinciding row the two remaining positions are equal to the input, so the drop
        // from three positions to two is the only sign of a change.
        moved = moved || c.expected.size() != c.positions.size();
        // A caller that writes back the changed features gets every moved one.
        EXPECT_EQ(changed, moved ? std::set<std::int64_t>{11} : std::set<std::int64_t>{});
        // A missing or too short distance is replaced without a finding.
        EXPECT_EQ(m.conflicts.numConflicts(), 0);
    }
}

struct OverlapCase {
    const char* name;
    const char* line;
    const char* kind;
    Points positions;
    // Ends of the segments that run back over an earlier one, in the order of the findings; empty
    // when nothing is to be reported.
    std::vector<XY> reported;
    // GEOS sees the same overlaps (no segment is shorter than the tolerance).
    bool geos;
};

TEST(OverlappingVectors, Cases)
{
    Geos geos;
    // A finding stands at the end of the later segment: (5, 0) to (8, 0) lies on the first segment
    // and gives (8, 0), though the two are not neighbours. A fold of 0.005 passes by default and
    // is found with 0.001 on the command line. For a text the first position is left out, so three
    // positions leave one segment and nothing to overlap. GEOS gets the whole line, place
    // included, and so is not asked about texts.
    const OverlapCase cases[] = {
        {"out and back", "SJEKK-OVERLAPPENDE-VEKTORER", "KURVE", {{0, 0}, {10, 0}, {0, 0}}, {{0, 0}}, true},
        {"back to the middle", "SJEKK-OVERLAPPENDE-VEKTORER", "KURVE", {{0, 0}, {10, 0}, {5, 0}}, {{5, 0}}, true},
        {"straight, many points", "SJEKK-OVERLAPPENDE-VEKTORER", "KURVE",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {}, true},
        {"a square", "SJEKK-OVERLAPPENDE-VEKTORER", "KURVE", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {}, true},
        {"folded within the tolerance", "SJEKK-OVERLAPPENDE-VEKTORER", "KURVE", {{0, 0}, {0.005, 0}, {0, 0}}, {},
         false},
        {"folded beyond a finer tolerance", "SJEKK-OVERLAPPENDE-VEKTORER 0.001", "KURVE", {{0, 0}, {0.005, 0}, {0, 0}},
         {{0, 0}}, true},
        {"back along an earlier segment", "SJEKK-OVERLAPPENDE-VEKTORER", "KURVE",
         {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 0}, {8, 0}}, {{8, 0}}, true},
        {"a text: only after its place", "SJEKK-OVERLAPPENDE-VEKTORER", "TEKST", {{10, 0}, {0, 0}, {10, 0}, {10, 10}},
         {}, false},
        {"a text folding back", "SJEKK-OVERLAPPENDE-VEKTORER", "TEKST", {{50, 50}, {0, 0}, {10, 0}, {0, 0}}, {{0, 0}},
         false},
        {"a text of three positions", "SJEKK-OVERLAPPENDE-VEKTORER", "TEKST", {{0, 0}, {10, 0}, {0, 0}}, {}, false},
        {"a symbol", "SJEKK-OVERLAPPENDE-VEKTORER", "SYMBOL", {{0, 0}, {10, 0}, {0, 0}}, {}, false},
    };
    const std::string text = drgdm::messageText(144);
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.geos) {
            // Out and back is 20 long and 10 after noding, so it overlaps; the square keeps its
            // 40.
            EXPECT_EQ(overlapsItself(geos, geos.line(c.positions).get()), !c.reported.empty());
        }
        Map m;
        // KURVE rows get no spatial type at all, so the check has to take an untyped curve as a
        // line.
        m.add(21, {curve(polyline(c.positions), std::string(c.kind) == "KURVE" ? nullptr : m.spatialType(c.kind))});
        // The command only reports, so no feature may come back as changed.
        EXPECT_TRUE(m.run({c.line}).empty());
        std::vector<Finding> expected;
        for (const XY& p : c.reported)
            expected.push_back(at(text, 2, 21, p.first, p.second));
        EXPECT_EQ(findings(m.conflicts), expected);
    }
}

TEST(OverlappingVectors, OnlyOneLineOfOneSpatial)
{
    Map m;
    // This line alone would give a finding at (0, 0), as in the first row above, so the count of
    // zero comes from the feature having two spatials.
    const Points back{{0, 0}, {10, 0}, {0, 0}};
    m.add(1, {curve(back), curve(back)});
    // The shape is a ZdiArc and not a polyline, so it has no segments to compare.
    m.add(2, {curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5), new ZdiPosition2D(10, 0)))});
    m.run({"SJEKK-OVERLAPPENDE-VEKTORER"});
    EXPECT_EQ(m.conflicts.numConflicts(), 0);
}

// The arc check of SJEKK-GEOMETRITYPE, run on its own (the keyword also asks the
// attribute checks for the geometry type).
std::vector<Finding> spatialTypeCheck(Map& m)
{
    ZdiFeatureSet selection;
    for (auto* composite : m.set.composites())
        selection.addFeature(composite);
    // The check is built on the selection and puts its findings in the map's conflict set, which
    // is not cleared here; call this once per map.
    DRGdmValidateSpatialType check(&selection);
    check.convert(&m.conflicts);
    EXPECT_TRUE(check.getChangedIds().empty());
    return findings(m.conflicts);
}

TEST(SpatialType, ArcsAgainstTheGeometryTypes)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> types;
        bool reported;
    };
    // Either of BUE and BUEP is enough, with or without KURVE. An empty list of geometry types
    // does not let arcs through.
    const Case cases[] = {
        {"BUE listed", {"KURVE", "BUE"}, false},
        {"BUEP listed", {"BUEP"}, false},
        {"only KURVE", {"KURVE"}, true},
        {"none", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map m;
        ZdiFeatureType* type = m.featureType("Vegkant", c.types);
        auto* line = new ZdiPolyline();
        line->appendPosition(new ZdiPosition2D(0, 0));
        // The chord from (0, 0) to (10, 0) is 10 long, so a radius of 6 is enough to span it; less
        // than 5 could not.
        line->appendPosition(arcEnd(10, 0, 6));
        line->appendPosition(new ZdiPosition2D(20, 0));
        line->appendPosition(arcEnd(30, 0, -6));
        line->appendPosition(new ZdiPosition2D(40, 0));
        m.add(31, {curve(line)}, type);
        // A straight line of the same type must stay without a finding even when the type lists no
        // arc.
        m.add(32, {curve({{0, 0}, {10, 10}})}, type);
        // Without a feature type there is nothing to hold the arcs against.
        auto* untyped = new ZdiPolyline();
        untyped->appendPosition(new ZdiPosition2D(0, 0));
        untyped->appendPosition(arcEnd(10, 0, 6));
        m.add(33, {curve(untyped)});
        std::vector<Finding> expected;
        // Feature 31 has two arcs but gives one finding, at (30, 0), where the second one ends.
        // The text is Latin-1, hence the escaped byte.
        if (c.reported)
            expected.push_back(at("Error 479: Geometrien p\xE5 objekt av type Vegkant har en ulovlig geometritype. "
                                  "Geometritypen er ikke definert for denne objekttypen.",
                                  2, 31, 30, 0));
        EXPECT_EQ(spatialTypeCheck(m), expected);
    }
}

TEST(PositionAttributes, Cases)
{
    struct Case {
        const char* name;
        DRGdmConvert::Lines lines;
        std::vector<std::string> reported;
    };
    const std::string unknown = std::string(" - ") + drgdm::messageText(161);
    // Allowed names are read from the lines after the keyword line, split at commas, blanks or
    // tabs, and compared with letter case.
    const Case cases[] = {
        {"no names: the arc is still allowed", {"SJEKK-PUNKTEGENSKAPER"}, {"HREF", "MERKE"}},
        {"names on the keyword line are not used", {"SJEKK-PUNKTEGENSKAPER HREF MERKE"}, {"HREF", "MERKE"}},
        {"names on a continuation line are", {"SJEKK-PUNKTEGENSKAPER", "HREF,MERKE"}, {}},
        {"one of them", {"SJEKK-PUNKTEGENSKAPER", "\tMERKE"}, {"HREF"}},
        {"letter case counts", {"SJEKK-PUNKTEGENSKAPER", "href merke"}, {"HREF", "MERKE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map m;
        auto* line = new ZdiPolyline();
        line->appendPosition(new ZdiPosition2D(0, 0));
        // This position carries its arc radius by way of setRadius and is not to be reported, even
        // with no names given.
        line->appendPosition(arcEnd(10, 0, 6));
        auto* marked = new ZdiPosition2DWAttributes(20, 5, nullptr);
        marked->addAttribute(new ZdiStringAttribute("HREF", nullptr, "x"));
        marked->addAttribute(new ZdiIntegerAttribute("MERKE", nullptr, 1));
        line->appendPosition(marked);
        m.add(41, {curve(line)});
        EXPECT_TRUE(m.run(c.lines).empty());
        std::vector<Finding> expected;
        // The findings carry feature id 0, not 41, and are told apart by name and place. They come
        // in the order the attributes were added, HREF before MERKE.
        for (const std::string& name : c.reported)
            expected.push_back(at(name + unknown, 2, 0, 20, 5));
        EXPECT_EQ(findings(m.conflicts), expected);
    }
}

} // namespace
