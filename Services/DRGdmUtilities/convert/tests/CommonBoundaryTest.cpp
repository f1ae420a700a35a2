// SJEKK-PLANGRENSER: the boundary lines of a plan (type Grense) followed by road and
// railway lines (Veg, Bane), one row per case.
#include <functional>

#include "CheckModel.h"
#include "DRGdmMessages.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"

using namespace checktest;

namespace {

// Small maps are built in memory, one SJEKK-PLANGRENSER row is run on each, and the findings left
// in the conflict set are compared with an exact, ordered list. The table test runs the row over a
// whole map, while the last test narrows it with a query. A boundary that nothing follows is
// reported on the boundary itself, a follower of the wrong shape on the follower.
const std::string notFollowed = "Grense f\xF8lger ikke Veg.";

// The feature types belong to one Map, so a Types must be built from the same Map that the
// features go into.
struct Types {
    explicit Types(Map& m)
        : plan(m.featureType("Plan")), grense(m.featureType("Grense")), veg(m.featureType("Veg")),
          bane(m.featureType("Bane"))
    {
    }
    ZdiFeatureType* plan;
    ZdiFeatureType* grense;
    ZdiFeatureType* veg;
    ZdiFeatureType* bane;
};

ZdiFeature* plan(Map& m, const Types& t, std::int64_t id, const char* name, XY at)
{
    // The position takes the pair as x, y, and a finding about the plan is expected at this point.
    ZdiFeature* f = m.add(id, {new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(at.first, at.second))}, t.plan);
    // A null name leaves the attribute out altogether, which is how a case gets an unnamed plan.
    if (name != nullptr)
        f->addAttribute(new ZdiStringAttribute("PLANNAVN", nullptr, name));
    return f;
}

// Start, a point on the arc, end. The middle point decides the bulge, so the cases move only that
// one to get a known deviation.
ZdiArc* arc(XY a, XY m, XY b)
{
    return new ZdiArc(new ZdiPosition2D(a.first, a.second), new ZdiPosition2D(m.first, m.second),
                      new ZdiPosition2D(b.first, b.second));
}

struct Case {
    const char* name;
    // Fills an empty map. The numbers it gives the features are the ones the expected findings
    // refer to.
    std::function<void(Map&, const Types&)> build;
    std::vector<Finding> expected;
};

TEST(CommonBoundary, Cases)
{
    const Case cases[] = {
        {"no follower in the selection",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 0}}, t.grense);
         },
         {}},
        {"no plan",
         [](Map& m, const Types& t) {
             // The boundary has no follower here, yet nothing is expected: without a plan the row
             // stays silent.
             m.line(2, {{0, 0}, {10, 0}}, t.grense);
             m.line(3, {{50, 0}, {60, 0}}, t.veg);
         },
         {}},
        {"two plans",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "Sentrum", {1, 2});
             // The unnamed plan is missing from the list in the message, which reads (Sentrum,
             // Havna). The finding sits on the first plan at (1, 2), and the unfollowed boundary 4
             // gives no finding of its own.
             plan(m, t, 2, nullptr, {0, 0});
             plan(m, t, 3, "Havna", {0, 0});
             m.line(4, {{0, 0}, {10, 0}}, t.grense);
             m.line(5, {{50, 0}, {60, 0}}, t.veg);
         },
         {at(std::string(drgdm::messageText(170)) + "(Sentrum, Havna)", 21, 1, 1, 2)}},
        {"followed in reverse by another listed type",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 0}, {10, 10}}, t.grense);
             // Runs from (10, 10) back to (0, 0) and is a Bane with no Veg present, so neither
             // direction nor the order of the listed types matters.
             m.line(3, {{10, 10}, {10, 0}, {0, 0}}, t.bane);
         },
         {}},
        {"half a segment is not enough",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 0}, {10, 10}}, t.grense);
             // Covers the first segment whole but the second only up to (10, 5). The finding is
             // placed at the start of the failing segment, (10, 0).
             m.line(3, {{0, 0}, {10, 0}, {10, 5}}, t.veg);
         },
         {at(notFollowed, 1, 2, 10, 0)}},
        {"a collinear neighbour of an axis-parallel segment",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 0}}, t.grense);
             // Shares the end (10, 0) and lies on the same line, but covers none of the segment.
             // The box of a horizontal segment has no height, so a test on boxes or direction
             // alone could take this for a match.
             m.line(3, {{10, 0}, {20, 0}}, t.veg);
         },
         {at(notFollowed, 1, 2, 0, 0)}},
        {"nothing followed: one finding a segment, in order",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, t.grense);
             m.line(3, {{50, 0}, {60, 0}}, t.veg);
         },
         {at(notFollowed, 1, 2, 0, 0), at(notFollowed, 1, 2, 10, 0), at(notFollowed, 1, 2, 10, 10)}},
        {"the other diagonal of the box",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 10}}, t.grense);
             // Both lines fill the same box from (0, 0) to (10, 10), so only a comparison of the
             // ends tells them apart.
             m.line(3, {{0, 10}, {10, 0}}, t.veg);
         },
         {at(notFollowed, 1, 2, 0, 0)}},
        {"ends within a millimetre",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 10}}, t.grense);
             m.line(3, {{0.0006, 0}, {10, 10.0006}}, t.veg);
         },
         {}},
        {"an arc 4 mm off",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.add(2, {curve(arc({0, 0}, {5, 5}, {10, 0}))}, t.grense);
             // The ends agree and the middles differ by 5.004 - 5 = 0.004 m. The finding names the
             // follower, 3, and its middle point.
             m.add(3, {curve(arc({0, 0}, {5, 5.004}, {10, 0}))}, t.veg);
         },
         {at(std::string(drgdm::messageText(169)) + "(avvik=0.004 m)", 1, 3, 5, 5.004)}},
        {"an arc 3 mm off",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.add(2, {curve(arc({0, 0}, {5, 5}, {10, 0}))}, t.grense);
             // Together with the case above this brackets the tolerance: 3 mm passes and 4 mm does
             // not. The arc is also drawn backwards.
             m.add(3, {curve(arc({10, 0}, {5, 5.003}, {0, 0}))}, t.veg);
         },
         {}},
        {"an arc followed by a segment",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.add(2, {curve(arc({0, 0}, {5, 5}, {10, 0}))}, t.grense);
             // The ends match but the shape does not, which gives message 171 at the middle of the
             // follower, (5, 0), instead of notFollowed.
             m.line(3, {{0, 0}, {10, 0}}, t.veg);
         },
         {at(drgdm::messageText(171), 1, 3, 5, 0)}},
        {"a segment followed by an arc",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.line(2, {{0, 0}, {10, 0}}, t.grense);
             m.add(3, {curve(arc({0, 0}, {5, -5}, {10, 0}))}, t.veg);
         },
         {at(drgdm::messageText(171), 1, 3, 5, -5)}},
        {"a segment first, then the arc: the good match wins",
         [](Map& m, const Types& t) {
             plan(m, t, 1, "P", {0, 0});
             m.add(2, {curve(arc({0, 0}, {5, 5}, {10, 0}))}, t.grense);
             m.line(3, {{0, 0}, {10, 0}}, t.veg);
             m.add(4, {curve(arc({0, 0}, {5, 5}, {10, 0}))}, t.bane);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map for each case, since features and conflicts would otherwise carry over to
        // the next one.
        Map m;
        const Types types(m);
        c.build(m, types);
        // The row mixes comma, tab and blank as separators. The result must be empty in each case,
        // also where findings are expected.
        EXPECT_TRUE(m.run({"SJEKK-PLANGRENSER Plan,Grense\tVeg Bane"}).empty());
        EXPECT_EQ(findings(m.conflicts), c.expected);
    }
}

TEST(CommonBoundary, OnlyTheSelectionCounts)
{
    // A selection without the plan gives no finding even though the set has one.
    Map m;
    const Types t(m);
    plan(m, t, 1, "P", {0, 0});
    m.line(2, {{0, 0}, {10, 0}}, t.grense);
    // Far from the boundary, so a run over the whole set would report boundary 2 as not followed.
    // An empty result thus shows that the query was obeyed.
    m.line(3, {{50, 0}, {60, 0}}, t.veg);
    ZdiQuery query;
    // Selects the boundary alone and leaves out both the plan and the road.
    query.setWhere(new ZdiQueryPersistentID(2));
    drgdm::runConversion(&m.set, {{&query, {"SJEKK-PLANGRENSER Plan Grense Veg"}}}, &m.conflicts);
    EXPECT_TRUE(findings(m.conflicts).empty());
}

} // namespace
