// Routes through the curve network from its loose ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DRGdmPath.h"
#include "SurfaceModel.h"
#include "ZdiConflict.h"

using namespace surfacetest;

namespace {

// A curve of the route by its feature id, negative when it is run backwards.
std::vector<std::int64_t> routeOf(Map& m, ZdiPath* path)
{
    std::vector<std::int64_t> out;
    // A null path skips the loop and gives an empty list.
    for (int i = 0; path != nullptr && i < path->numCurves(); ++i) {
        ZdiCurveDirection* d = path->getCurve(static_cast<std::uint32_t>(i));
        // The id is found by comparing curve pointers with the first spatial of each feature, so
        // the path must refer to the very curves held by the map. A copied curve would match
        // nothing and drop out of the list.
        for (const auto& [id, f] : m.features)
            if (f->getSpatial(0) == d->getCurve())
                out.push_back(d->isSigned() ? -id : id);
    }
    return out;
}

// A runs east to a junction at (10,0), where B1, B2, B3 go on east and C, D north.
void junction(Map& m, std::int64_t a = 1)
{
    // The loose ends are (0,0), (40,0) and (10,20). From the first a route has at most four
    // curves, while the two between the others have five: the eastern branch is three curves long
    // and the northern one two.
    m.curve(a, {{0, 0}, {10, 0}});
    m.curve(2, {{10, 0}, {20, 0}});
    m.curve(3, {{20, 0}, {30, 0}});
    m.curve(4, {{30, 0}, {40, 0}});
    m.curve(5, {{10, 0}, {10, 10}});
    m.curve(6, {{10, 10}, {10, 20}});
}

// One row of the table. An empty route sends the test down the conflict branch, where message,
// level and featureId are compared; with a route given, those three are not read.
struct PathCase {
    const char* name;
    std::function<void(Map&)> setup;
    std::string options;
    std::vector<std::int64_t> route; // empty: no route
    std::string message = "";        // the conflict when there is none
    int level = 0;
    std::int64_t featureId = 0;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class MakePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(MakePath, RouteOrConflict)
{
    const PathCase& c = GetParam();
    Map m;
    c.setup(m);
    ZdiConflictSet conflicts;
    // The returned path belongs to the caller, while the set stays with the map. The map must
    // outlive the path, since routeOf looks the curves up in it.
    std::unique_ptr<ZdiPath> path(DRGdmPath().makePath(c.options.c_str(), m.set.get(), &conflicts));
    if (!c.route.empty()) {
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(routeOf(m, path.get()), c.route);
        return;
    }
    EXPECT_EQ(path, nullptr);
    // Stops the test here when the count is wrong, because the next line reads conflict 0.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    ZdiConflict* conflict = conflicts.getConflict(0);
    EXPECT_EQ(conflict->getDescription(), c.message);
    EXPECT_EQ(conflict->getLevel(), c.level);
    EXPECT_EQ(conflict->getECode(), 0);
    EXPECT_EQ(conflict->getFeatureId(), c.featureId);
}

// Cut to 32 signed bits this would become -1294967295, so a narrowing of the id anywhere along the
// way shows up in the route or in the message.
constexpr std::int64_t big = 3000000001; // above 2^31

// The level tells the failures apart: 20 with feature id 0 when no start exists, 1 with the wanted
// id when starts exist but no route holds the required curve.
INSTANTIATE_TEST_SUITE_P(
    Table, MakePath,
    ::testing::Values(
        // Both ends of a lone curve start a route of one curve: the first start wins.
        PathCase{"single_curve", [](Map& m) { m.curve(1, {{0, 0}, {10, 0}}); }, "", {1}},
        PathCase{"equal_routes_keep_the_first", [](Map& m) {
                     // The two candidates are 1, 2 from the west and -2, -1 from the east. Both
                     // have two curves, so length cannot decide between them.
                     m.curve(1, {{0, 0}, {10, 0}});
                     m.curve(2, {{10, 0}, {20, 0}});
                 },
                 "", {1, 2}},
        // Several loose ends: the route with the most curves.
        PathCase{"most_curves_win", [](Map& m) { junction(m); }, "", {-6, -5, 2, 3, 4}},
        // Only routes through the curve of feature PersistentID count.
        PathCase{"through_a_required_curve", [](Map& m) { junction(m, big); },
                 "PersistentID=" + std::to_string(big), {-4, -3, -2, -big}},
        PathCase{"double_line",
                 [](Map& m) {
                     // The two curves share both end points, so each node joins two curves and
                     // there is no loose end to start from.
                     m.curve(1, {{0, 0}, {10, 0}});
                     m.curve(2, {{0, 0}, {5, 5}, {10, 0}});
                 },
                 "", {}, "Fant ikke start p\xE5 trase. Sjekk doble linjer.", 20},
        PathCase{"closed_ring",
                 [](Map& m) {
                     // Each of the three corners joins two curves, which again leaves no start,
                     // but no pair of curves shares both ends and the message lacks the sentence
                     // about double lines.
                     m.curve(1, {{0, 0}, {10, 0}});
                     m.curve(2, {{10, 0}, {5, 8}});
                     m.curve(3, {{5, 8}, {0, 0}});
                 },
                 "", {}, "Fant ikke start p\xE5 trase.", 20},
        PathCase{"required_feature_missing", [](Map& m) { m.curve(1, {{0, 0}, {10, 0}}); },
                 "PersistentID=" + std::to_string(big), {},
                 "Fant ikke trase. Kurve-id:" + std::to_string(big) +
                     " Antall start-KP:2 Antall knutepunkt:2 Antall kurver:1",
                 1, big}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(MakePath, RequiredCurveFilter)
{
    Map m;
    junction(m, big);
    DRGdmPath worker;
    // Without a requirement even a null path passes; once an id has been parsed, null is refused.
    EXPECT_TRUE(worker.containsRequiredCurve(nullptr, m.set.get()));
    worker.parse("PersistentID=" + std::to_string(big));
    EXPECT_FALSE(worker.containsRequiredCurve(nullptr, m.set.get()));
    ZdiPath through;
    through.appendCurve(new ZdiCurveDirection(false, m.segment(big)));
    EXPECT_TRUE(worker.containsRequiredCurve(&through, m.set.get()));
    // The option holds the id of a feature, whereas curves in a path are known by their own
    // persistent id. By now the worker has translated the one into the other.
    EXPECT_EQ(worker.requiredSpatialId, m.segment(big)->getPersistentID());
    ZdiPath past;
    past.appendCurve(new ZdiCurveDirection(false, m.segment(2)));
    EXPECT_FALSE(worker.containsRequiredCurve(&past, m.set.get()));
}

TEST(MakePath, NothingWithoutSetOrConflicts)
{
    Map m;
    m.curve(1, {{0, 0}, {10, 0}});
    ZdiConflictSet conflicts;
    // A missing set gives null without a conflict, even though there is a place to report one.
    EXPECT_EQ(DRGdmPath().makePath("", nullptr, &conflicts), nullptr);
    EXPECT_EQ(DRGdmPath().makePath("", m.set.get(), nullptr), nullptr);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

} // namespace
