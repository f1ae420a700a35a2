// Spatial queries and pairwise relations: selections checked against GEOS on random
// targets, and the options, attribute transfer, failures and aborts case by case.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DRGdmRelations.h"
#include "DRGdmUtilityCallback.h"
#include "SpatialGeos.h"
#include "SpatialRings.h"
#include "TestModel.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

namespace RelationsTests {

using namespace calctest;
using spatialtest::Geos;
using spatialtest::Ring;
using spatialtest::polyline;
using spatialtest::squareRing;

namespace {

// Builds a surface with an exterior and no holes. The caller supplies a closed ring and must pass
// the returned feature on to an owner.
ZdiFeature* surfaceFeature(const Ring& ring)
{
    auto* c = new ZdiComplexSurface();
    c->setExterior(boundary({{curve(polyline(ring)), false}}));
    return newFeature({c});
}

// Returns the same feature it was given, so the call can be nested directly inside addComposite.
ZdiFeature* withId(ZdiFeature* f, std::int64_t id)
{
    f->setPersistentID(id);
    return f;
}

// Which targets (by their identifiers) a query put into the result.
std::vector<std::int64_t> ids(const ZdiGeodataSet& result)
{
    // Sorting makes the comparison independent of the order of selection. A vector keeps
    // duplicates, so a target that was selected twice shows up. Every composite has to be a
    // feature, since the cast is not checked.
    std::vector<std::int64_t> out;
    for (int i = 0; i < result.numComposites(); ++i)
        out.push_back(dynamic_cast<ZdiFeature*>(result.getComposite(static_cast<std::uint32_t>(i)))->getPersistentID());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs one query on a fresh relations object and passes on its return value: the number selected,
// or -1 on failure. The default options keep the identifiers, which lets ids() match results to
// targets; a test that passes its own options has to repeat that setting if it relies on them.
int query(ZdiGeoObject* references, int op, ZdiGeoObject* targets, ZdiGeodataSet& result,
          const std::string& options = "PreservePersistentID=J", DRGDM::DRGdmUtilityCallbackInterface* callback = nullptr,
          const std::vector<std::string>& names = {})
{
    DRGdmRelations relations;
    return relations.getGeodata(options, references, op, targets, &result, callback, names);
}

} // namespace

// Tries every code from -2 to 10 against each operator, so both the listed codes and the rejected
// ones are checked, including values beyond the highest listed code. Operators 3 and 100 accept
// nothing.
TEST(Relations, MatchRelationTable)
{
    // An operator's codes are not the union of those of its bits. 37 is 32 + 4 + 1, yet it rejects
    // code 1, which 32 accepts; likewise 69 is 64 + 4 + 1 but rejects 9, which 64 accepts. Each
    // combined operator therefore needs its own row.
    const std::vector<std::pair<int, std::vector<int>>> table{
        {1, {0}},       {2, {2}},          {4, {3}},       {6, {2, 3, 7}},       {7, {0, 2, 3, 7}},
        {8, {5, 6, 7}}, {16, {3}},         {32, {1}},      {33, {6, 8}},         {37, {0, 3, 6, 8}},
        {64, {1, 8, 9}}, {69, {0, 1, 3, 6, 8}}, {3, {}},    {100, {}},
    };
    for (const auto& [op, accepted] : table)
        for (int code = -2; code <= 10; ++code)
            EXPECT_EQ(DRGdmRelations::matchRelation(code, op),
                      std::find(accepted.begin(), accepted.end(), code) != accepted.end())
                << "operator " << op << " code " << code;
}

// Random curves against a concave surface: inside (32), inside or crossing (37),
// outside (2) and outside or crossing (7) select what GEOS says.
TEST(Relations, QueriesMatchGeos)
{
    Geos geos;
    Ring star;
    // Fourteen vertices, pi/7 apart, alternate between radius 450 and 180 round (500, 500), which
    // makes a seven-pointed star. The first vertex is (950, 500) and the notches between the
    // points make the outline concave.
    for (int i = 0; i < 14; ++i) {
        const double a = M_PI * i / 7;
        const double r = i % 2 == 0 ? 450.0 : 180.0;
        star.emplace_back(500 + r * std::cos(a), 500 + r * std::sin(a));
    }
    // Closes the ring with an exact copy of the first vertex; computing it again at angle 2 pi
    // could differ by rounding.
    star.push_back(star.front());
    const auto area = geos.polygon(star);
    ZdiGeodataSet references;
    references.addComposite(surfaceFeature(star));

    ZdiGeodataSet targets;
    std::vector<Geos::Geom> shapes;
    std::mt19937 random(41);
    // The star spans at most 50 to 950, so starting points also fall well outside it.
    std::uniform_real_distribution<double> place(-50, 1050);
    std::uniform_real_distribution<double> step(-60, 60);
    for (int i = 0; i < 250; ++i) {
        // The first vertex doubles as the whole geometry for every fifth target, which gives 50
        // points and 200 curves. Target i carries identifier i + 1 and has its GEOS twin at
        // shapes[i]; both lists must grow together.
        Ring ring{{place(random), place(random)}};
        if (i % 5 == 0) {
            targets.addComposite(withId(newFeature({point(ring[0].first, ring[0].second)}), i + 1));
            shapes.push_back(geos.point(ring[0].first, ring[0].second));
            continue;
        }
        // Each vertex is a step from the previous one, so the curve wanders. It has 1 + i % 3
        // segments: i = 1 gives two, i = 3 gives one.
        for (int k = 0; k < 1 + i % 3; ++k)
            ring.emplace_back(ring.back().first + step(random), ring.back().second + step(random));
        targets.addComposite(withId(newFeature({curve(polyline(ring))}), i + 1));
        shapes.push_back(geos.line(ring));
    }
    // Pairs an operator with the GEOS predicate that should select the same targets.
    struct Case {
        int op;
        std::function<bool(const GEOSGeometry*)> expected;
    };
    // The predicates form two complementary pairs: 32 with 7, and 37 with 2. GEOS calls a curve
    // within even if it touches the outline from inside, which the query does not; random curves
    // practically never hit the outline exactly, and TouchingFromInside covers that case.
    const std::vector<Case> cases{
        {32, [&](const GEOSGeometry* g) { return geos.within(g, area.get()); }},
        {37, [&](const GEOSGeometry* g) { return geos.intersects(g, area.get()); }},
        {2, [&](const GEOSGeometry* g) { return !geos.intersects(g, area.get()); }},
        {7, [&](const GEOSGeometry* g) { return !geos.within(g, area.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ZdiGeodataSet result;
        const int n = query(&references, c.op, &targets, result);
        // Filled by ascending index, so it is already sorted, unlike the positions looked up
        // below.
        std::vector<std::int64_t> want;
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (c.expected(shapes[i].get()))
                want.push_back(static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(n, static_cast<int>(want.size()));
        // The copies of the outside queries get identifiers of their own: they are
        // known by their first position.
        std::vector<std::int64_t> got;
        for (int i = 0; i < result.numComposites(); ++i) {
            double north = 0, east = 0, height = 0;
            // Stops the test if a copy has no first position, since comparing the initial zeros
            // would mean nothing.
            ASSERT_TRUE(DRGDM::getCoordinates(0, result.getComposite(static_cast<std::uint32_t>(i)), north, east, height));
            for (int k = 0; k < targets.numComposites(); ++k) {
                double n2 = 0, e2 = 0, h2 = 0;
                DRGDM::getCoordinates(0, targets.getComposite(static_cast<std::uint32_t>(k)), n2, e2, h2);
                // Exact equality is enough because a copy carries its target's coordinates
                // unchanged. It identifies one target only as long as no two targets start at the
                // same position, which holds for these random starts.
                if (n2 == north && e2 == east)
                    got.push_back(k + 1);
            }
        }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
        // Makes sure each operator selects a fair number of targets, so that agreement is not
        // reached on nearly empty lists.
        EXPECT_GT(want.size(), 20u);
    }
}

// A curve that touches the outline from inside crosses it: not inside, but inside or
// crossing.
TEST(Relations, TouchingFromInside)
{
    ZdiGeodataSet references;
    references.addComposite(surfaceFeature(squareRing(0, 0, 100)));
    ZdiGeodataSet targets;
    // The first curve ends at x = 100, on the edge of the square; the second stops at x = 60, well
    // within it.
    targets.addComposite(withId(newFeature({curve(line({{50, 50}, {100, 50}}))}), 1));
    targets.addComposite(withId(newFeature({curve(line({{50, 50}, {60, 50}}))}), 2));
    ZdiGeodataSet inside;
    ZdiGeodataSet meets;
    query(&references, 32, &targets, inside);
    query(&references, 37, &targets, meets);
    EXPECT_EQ(ids(inside), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(ids(meets), (std::vector<std::int64_t>{1, 2}));
}

// Curve references select nothing unless "SurfaceOnly" is off; then the pairs go
// through the planar relations.
TEST(Relations, SurfaceOnly)
{
    ZdiGeodataSet references;
    references.addComposite(newFeature({curve(line({{0, 0}, {100, 100}}))}));
    ZdiGeodataSet targets;
    // The two diagonals meet at (50, 50). The other target runs parallel to the reference, 10
    // higher, and never meets it.
    targets.addComposite(withId(newFeature({curve(line({{0, 100}, {100, 0}}))}), 1)); // crosses
    targets.addComposite(withId(newFeature({curve(line({{0, 10}, {10, 20}}))}), 2));  // apart
    ZdiGeodataSet on;
    // Finding no usable reference is not a failure: the query returns 0, not -1.
    EXPECT_EQ(query(&references, 37, &targets, on), 0);
    ZdiGeodataSet off;
    EXPECT_EQ(query(&references, 37, &targets, off, "SurfaceOnly=0,PreservePersistentID=J"), 1);
    EXPECT_EQ(ids(off), (std::vector<std::int64_t>{1}));
}

// Outside keeps the targets outside every reference surface; with curve references only,
// every target.
TEST(Relations, OutsideAllReferences)
{
    // The squares cover x from 0 to 10, 20 to 30 and 40 to 50. The points at x = 5, 25 and 45 each
    // lie in one square, and those at 15, 35 and 55 in none, which leaves three. Keeping targets
    // that are outside at least one reference would give all six.
    ZdiGeodataSet references;
    references.addComposite(surfaceFeature(squareRing(0, 0, 10)));
    references.addComposite(surfaceFeature(squareRing(20, 0, 10)));
    references.addComposite(surfaceFeature(squareRing(40, 0, 10)));
    ZdiGeodataSet targets;
    for (int i = 0; i < 6; ++i)
        targets.addComposite(withId(newFeature({point(5.0 + 10.0 * i, 5)}), i + 1));
    ZdiGeodataSet result;
    EXPECT_EQ(query(&references, 2, &targets, result), 3);
    // Only the number is compared, because copies from an outside query do not keep the targets'
    // identifiers.
    EXPECT_EQ(ids(result).size(), 3u);

    ZdiGeodataSet curves;
    curves.addComposite(newFeature({curve(line({{0, 0}, {60, 10}}))}));
    ZdiGeodataSet all;
    EXPECT_EQ(query(&curves, 2, &targets, all), 6);
}

// A target selected by two references comes once, with the first one's values; stored
// targets count by their full identifier (two that share the low 32 bits both come
// back), unsaved ones each by itself.
TEST(Relations, SelectedOnceWithTheFirstReferencesValues)
{
    // The reference features point to these types, so the types are declared first and outlive the
    // set.
    ZdiFeatureType first("FIRST", "", false, 0);
    ZdiFeatureType second("SECOND", "", false, 0);
    ZdiGeodataSet references;
    // The first square has area 100 x 100 = 10000 and carries KOMM. The second is 120 x 120 =
    // 14400, has no KOMM and encloses the first, so all four targets lie inside both and the
    // attributes tell which reference supplied the values.
    ZdiFeature* a = surfaceFeature(squareRing(0, 0, 100));
    a->setSpatialObjectType(&first);
    a->addAttribute(new ZdiIntegerAttribute("KOMM", nullptr, 301));
    ZdiFeature* b = surfaceFeature(squareRing(-10, -10, 120));
    b->setSpatialObjectType(&second);
    references.addComposite(a);
    references.addComposite(b);
    ZdiGeodataSet targets;
    // Identifier 0x100000007 has 7 in its low 32 bits, so a key cut to 32 bits would merge the
    // first two targets. The last two have no identifier set and must not be taken for duplicates
    // of each other.
    targets.addComposite(withId(newFeature({point(10, 10)}), 7));
    targets.addComposite(withId(newFeature({point(20, 10)}), 0x100000007LL)); // the same low bits
    targets.addComposite(newFeature({point(30, 10)}));                       // never stored
    targets.addComposite(newFeature({point(40, 10)}));                       // never stored
    ZdiGeodataSet result;
    // The names are matched without regard to case: "areal" yields the reference's area and "komm"
    // its KOMM attribute. "NONE" matches nothing and adds nothing, hence two attributes on each
    // copy.
    EXPECT_EQ(query(&references, 32, &targets, result, "PreservePersistentID=J", nullptr, {"areal", "komm", "NONE"}),
              4);
    const std::vector<std::int64_t> selected = ids(result);
    // Counting the two known identifiers avoids any assumption about what the unsaved copies
    // carry.
    EXPECT_EQ(std::count(selected.begin(), selected.end(), 7), 1);
    EXPECT_EQ(std::count(selected.begin(), selected.end(), 0x100000007LL), 1);
    for (int i = 0; i < result.numComposites(); ++i) {
        auto* copy = dynamic_cast<ZdiFeature*>(result.getComposite(static_cast<std::uint32_t>(i)));
        ASSERT_EQ(copy->numAttributes(), 2);
        // The attributes follow the order of the requested names. The area's name ends with the
        // type name of the reference it came from, so a value taken from the second reference
        // would show in both the name and the number.
        auto* area = dynamic_cast<ZdiRealAttribute*>(copy->getAttribute(0));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getName(), "AREAL-FRA-FIRST");
        EXPECT_NEAR(area->getValue(), 10000.0, 1e-9);
        // KOMM keeps its integer type when it is transferred; the cast would give null otherwise.
        auto* code = dynamic_cast<ZdiIntegerAttribute*>(copy->getAttribute(1));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->getValue(), 301);
    }
}

// "Tolerance" grows each reference surface before the test.
TEST(Relations, ToleranceBuffersTheReference)
{
    ZdiGeodataSet references;
    references.addComposite(surfaceFeature(squareRing(0, 0, 100)));
    ZdiGeodataSet targets;
    // The points lie 3 and 8 beyond the edge at x = 100. A tolerance of 5 moves that edge to 105,
    // which takes in 103 but not 108.
    targets.addComposite(withId(newFeature({point(103, 50)}), 1));
    targets.addComposite(withId(newFeature({point(108, 50)}), 2));
    ZdiGeodataSet plain;
    EXPECT_EQ(query(&references, 32, &targets, plain), 0);
    ZdiGeodataSet grown;
    EXPECT_EQ(query(&references, 32, &targets, grown, "Tolerance=5,PreservePersistentID=J"), 1);
    EXPECT_EQ(ids(grown), (std::vector<std::int64_t>{1}));
}

TEST(Relations, PairwiseRelations)
{
    // Reads as "a op b", and the order matters for operator 32. The geometries are created
    // together with the table, before any case runs.
    struct Case {
        const char* name;
        ZdiSpatialPropertyObject* a;
        int op;
        ZdiSpatialPropertyObject* b;
        bool expected;
    };
    // The last two cases are false in spite of their positions: the curve lies well within the
    // circle of radius 10, and the point is the start of the path. Such pairs count as unrelated.
    // The circle does hold the point (3, 3), about 4.24 from its centre.
    const std::vector<Case> cases{
        // A point is inside another where they are one point (within 0.005); the
        // outside operators take two points apart as related.
        {"points 0.004 apart, inside", point(0, 0), 64, point(0.004, 0), true},
        {"points 0.006 apart, inside", point(0, 0), 64, point(0.006, 0), false},
        {"equal points, inside", point(3, 4), 32, point(3, 4), true},
        {"points 0.004 apart, inside or crossing", point(0, 0), 69, point(0, 0.004), true},
        {"points 0.004 apart, outside", point(0, 0), 2, point(0.004, 0), false},
        {"points 0.006 apart, outside", point(0, 0), 2, point(0.006, 0), true},
        {"point in a closed curve", point(5, 5), 64, curve(square(0, 0, 10)), true},
        {"point outside a closed curve", point(50, 5), 2, curve(square(0, 0, 10)), true},
        {"ring holds a point", curve(square(0, 0, 10)), 64, point(5, 5), true},
        // Operator 64 takes either nesting of two rings (codes 1, 8 and 9).
        {"small ring in a large one, inside", curve(square(2, 2, 3)), 64, curve(square(0, 0, 10)), true},
        {"large ring round a small one, inside", curve(square(0, 0, 10)), 64, curve(square(2, 2, 3)), true},
        // Operator 32 takes only the first inside the second.
        {"small ring in a large one, within", curve(square(2, 2, 3)), 32, curve(square(0, 0, 10)), true},
        {"large ring round a small one, within", curve(square(0, 0, 10)), 32, curve(square(2, 2, 3)), false},
        {"crossing curves", curve(line({{0, 0}, {10, 10}})), 69, curve(line({{0, 10}, {10, 0}})), true},
        {"apart curves", curve(line({{0, 0}, {10, 0}})), 2, curve(line({{0, 5}, {10, 5}})), true},
        {"rectangle holds a point",
         new ZdiGeometrySurface(nullptr, nullptr, new ZdiRectangle(pos(0, 0), pos(10, 0), pos(10, 10), pos(0, 10))),
         64, point(5, 5), true},
        {"circle holds a point", new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(10, pos(0, 0))), 64,
         point(3, 3), true},
        {"circle and a curve", new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(10, pos(0, 0))), 69,
         curve(line({{0, 0}, {3, 3}})), false},
        {"path", path({{curve(line({{0, 0}, {1, 1}})), false}}), 69, point(0, 0), false},
    };
    for (const Case& c : cases) {
        // The holder owns both geometries and deletes them at the end of the pass, so each
        // geometry may appear in only one case and must not be used afterwards.
        std::unique_ptr<ZdiFeature> holder(newFeature({c.a, c.b}));
        DRGdmRelations relations;
        EXPECT_EQ(relations.getRelation(c.a, c.op, c.b), c.expected) << c.name;
    }
}

namespace {

// Keeps the message texts and can ask for an abort at a chosen poll. The count starts at 1, so the
// default of -1 never matches and the query runs to its end.
struct Recorder : DRGDM::DRGdmUtilityCallbackInterface {
    std::vector<std::string> messages;
    int polls = 0;
    int stopAtPoll = -1;
    int notify(int kind) override
    {
        if (kind == Message || kind == Error)
            messages.push_back(message);
        // The counter advances on polls only, because the kind is tested first. The request is
        // made through abortRequested; the return value is 0 either way.
        if (kind == Poll && ++polls == stopAtPoll)
            abortRequested = 1;
        return 0;
    }
};

} // namespace

TEST(Relations, FailuresAndAborts)
{
    ZdiGeodataSet references;
    references.addComposite(surfaceFeature(squareRing(0, 0, 100)));
    ZdiGeodataSet empty;
    ZdiGeodataSet result;
    Recorder callback;
    DRGdmRelations relations;
    // Null references fail silently: -1 is returned and the callback gets no message.
    EXPECT_EQ(relations.getGeodata("", nullptr, 32, &empty, &result, &callback, {}), -1);
    EXPECT_TRUE(callback.messages.empty());
    // An empty target set also fails, but with a message. Only the last message is compared, so
    // earlier ones do not matter.
    EXPECT_EQ(relations.getGeodata("", &references, 32, &empty, &result, &callback, {}), -1);
    EXPECT_EQ(callback.messages.back(), "Ingen data.");
    // A bare point is neither a feature nor a set, so it is refused as a target.
    std::unique_ptr<ZdiSinglePoint> wrong(point(0, 0));
    EXPECT_EQ(relations.getGeodata("", &references, 32, wrong.get(), &result, &callback, {}), -1);
    EXPECT_EQ(callback.messages.back(), "PROGRAM ERROR, wrong datatype in DRGdmRelations::getGeodata(...)");

    // A lone feature as the target is borrowed, not taken.
    std::unique_ptr<ZdiFeature> lone(newFeature({point(5, 5)}));
    // The unique_ptr deletes the feature at the end of the test, so the query must neither delete
    // it nor strip its geometry; the next check reads it again.
    EXPECT_EQ(relations.getGeodata("", &references, 32, lone.get(), &result, nullptr, {}), 1);
    EXPECT_EQ(lone->numSpatials(), 1);

    ZdiGeodataSet targets;
    // All ten points, from x = 1 to 10, lie in the reference square, so operator 32 would return
    // 10 if it ran to the end.
    for (int i = 0; i < 10; ++i)
        targets.addComposite(newFeature({point(i + 1.0, 5)}));
    for (int op : {32, 2}) {
        Recorder stop;
        stop.stopAtPoll = 3;
        ZdiGeodataSet partial;
        // An abort gives 0, which sets it apart from the -1 of a failure.
        EXPECT_EQ(DRGdmRelations().getGeodata("", &references, op, &targets, &partial, &stop, {}), 0) << op;
    }
}

namespace {

// Every notification in order: its kind and, for messages, the text.
struct Journal : DRGDM::DRGdmUtilityCallbackInterface {
    std::vector<std::pair<int, std::string>> entries;
    int notify(int kind) override
    {
        // Conflict notices are stored with an empty text, so whatever the message field holds at
        // that moment does not reach the comparison. Other kinds, such as polls, are left out, and
        // the expected lists do not depend on how often the query polls.
        if (kind == Message || kind == Error || kind == FirstConflicts || kind == SecondConflicts)
            entries.emplace_back(kind, kind == Message || kind == Error ? message : std::string());
        return 0;
    }
};

using Entries = std::vector<std::pair<int, std::string>>;

} // namespace

// With a callback both sets are validated first: every finding is told with the set it
// came from, and an error stops the query. Without a callback nothing is validated.
TEST(Relations, ValidatedFirstWithACallback)
{
    using Kind = DRGDM::DRGdmUtilityCallbackInterface::Kind;
    ZdiGeodataSet references;
    references.addComposite(surfaceFeature(squareRing(0, 0, 100)));
    ZdiGeodataSet targets;
    targets.addComposite(withId(newFeature({point(10, 10)}), 1));
    targets.addComposite(withId(newFeature({point(20, 10)}), 2));

    Journal clean;
    ZdiGeodataSet result;
    EXPECT_EQ(DRGdmRelations().getGeodata("", &references, 32, &targets, &result, &clean, {}), 2);
    // Clean data gives exactly two messages, one before validation and one after it, and no
    // conflict notice.
    EXPECT_EQ(clean.entries, (Entries{{Kind::Message, "Validerer data..."},
                                      {Kind::Message, "Ingen feil ved validering av data."}}));

    // A warning about a reference (a feature without geometry) is told and the query runs.
    references.addComposite(withId(newFeature({}), 5));
    Journal warned;
    ZdiGeodataSet warnedResult;
    EXPECT_EQ(DRGdmRelations().getGeodata("", &references, 32, &targets, &warnedResult, &warned, {}), 2);
    // The conflict notice comes before the findings of its set, and the finding about a reference
    // ends in (1). Once there is a finding, the message that reports no errors is not sent.
    EXPECT_EQ(warned.entries, (Entries{{Kind::Message, "Validerer data..."},
                                       {Kind::FirstConflicts, ""},
                                       {Kind::Message, "Objektet har ingen geografisk referanse. ID = 5 (1)"}}));

    // An error about a target stops the query.
    targets.addComposite(withId(newFeature({point(60000000, 10)}), 0x100000009LL));
    Journal stopped;
    ZdiGeodataSet none;
    EXPECT_EQ(DRGdmRelations().getGeodata("", &references, 32, &targets, &none, &stopped, {}), -1);
    // Validation comes before any selection, so the result stays empty even though two targets
    // would qualify.
    EXPECT_EQ(none.numComposites(), 0);
    // The reference without geometry is still in the set, so its warning is repeated first. The
    // target's finding follows under SecondConflicts and ends in (2), and the closing Error entry
    // announces the stop.
    EXPECT_EQ(stopped.entries, (Entries{{Kind::Message, "Validerer data..."},
                                        {Kind::FirstConflicts, ""},
                                        {Kind::Message, "Objektet har ingen geografisk referanse. ID = 5 (1)"},
                                        {Kind::SecondConflicts, ""},
                                        {Kind::Message, "Y-koordinat har ekstrem verdi. ID = 4294967305 (2)"},
                                        {Kind::Error, "Validering av data feilet, operasjonen avbrytes."}}));

    // The same data without a callback is queried unvalidated.
    ZdiGeodataSet unchecked;
    // Still two: the extreme point lies far outside the square, and the reference without geometry
    // selects nothing.
    EXPECT_EQ(DRGdmRelations().getGeodata("", &references, 32, &targets, &unchecked, nullptr, {}), 2);
}

} // namespace RelationsTests
