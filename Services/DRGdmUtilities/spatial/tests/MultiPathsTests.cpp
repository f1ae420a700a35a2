// Paths of lines and arcs flattened into integer vertex lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <stdexcept>

#include "ClipperMultiPaths.h"

namespace MultiPathsTests {

using namespace ClipperMultiPathsLib;

namespace {

// Runs f and hands back the message of the std::runtime_error it throws. An f that throws nothing
// gives an empty string, so a missing error fails the comparison with the expected text;
// exceptions of other types pass through to the test framework.
std::string failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

} // namespace

// A second line that starts away from the first's end is bridged from it; the shared
// vertex carries the joint flag and appears once.
TEST(MultiPaths, LinesJoin)
{
    MultiPaths paths(5);
    MultiPath* path = paths.addPath(1, false);
    path->appendSegment(Line, nullptr, {{0, 0, 7}, {100, 0, 8}});
    path->appendSegment(Line, nullptr, {{100, 100, 9}, {0, 100, 10}});
    // Two points were given, but the bridge adds the first line's end (100, 0) in front of them.
    ASSERT_EQ(path->segment(1)->numPoints(), 3u);
    EXPECT_EQ(path->segment(1)->point(0).X, 100);
    EXPECT_EQ(path->segment(1)->point(0).Y, 0);
    const Path flat = path->flatten();
    // Two vertices from the first line and three from the second, less the shared one, make four.
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[1].X, 100);
    EXPECT_EQ(flat[1].Z, 8 | jointFlag);
    EXPECT_EQ(flat[3].Z, 10);
    MultiPath* second = paths.addPath(2, true);
    ASSERT_EQ(paths.numPaths(), 2u);
    EXPECT_EQ(second, paths.path(1));
    EXPECT_EQ(paths.addPath(3, true), second); // an empty last path is reused
    EXPECT_EQ(second->tag, 3);
}

// Arcs of radius 1000 at precision 5 get 33 vertices whatever their sweep or turn, all
// on the circle, passing the given middle point.
TEST(MultiPaths, ArcsFlatten)
{
    // The order of the angles gives the turn: a middle angle below the start angle makes the arc
    // run the other way round.
    struct Case {
        double a0, a1, a2; // angles of start, middle and end on the circle
    };
    const std::vector<Case> cases{
        {0, 0.25 * M_PI, 0.5 * M_PI}, {0, 0.5 * M_PI, M_PI}, {0, 0.75 * M_PI, 1.5 * M_PI},
        {0, -0.25 * M_PI, -0.5 * M_PI}, {M_PI, 0.5 * M_PI, 0}, {0.3, 2.0, 4.5},
    };
    for (const Case& c : cases) {
        // Control points are rounded to whole units, so they can lie slightly off the circle of
        // radius 1000 about (5000, 7000). The 1.5 allowed on the radius below covers this and the
        // rounding of the flattened vertices.
        auto at = [](double a) {
            return IntPoint{roundHalfAway(5000 + 1000 * std::cos(a)), roundHalfAway(7000 + 1000 * std::sin(a)), 0};
        };
        MultiPaths paths(5);
        MultiPath* path = paths.addPath(0, false);
        path->appendSegment(Arc, nullptr, {at(c.a0), at(c.a1), at(c.a2)});
        const Path flat = path->flatten();
        ASSERT_EQ(flat.size(), 33u) << c.a1;
        // Catches an arc that takes the wrong side. For the first case a wrong-way arc would come
        // no closer to the middle than its own ends, about 765 away, while the limit is about 196.
        double nearestMiddle = 1e9;
        for (const IntPoint& p : flat) {
            EXPECT_NEAR(std::hypot(p.X - 5000.0, p.Y - 7000.0), 1000.0, 1.5);
            nearestMiddle = std::min(nearestMiddle, distance(p, at(c.a1)));
        }
        // The chain runs through the middle point's side: some vertex lies within a step.
        EXPECT_LT(nearestMiddle, 2.0 * M_PI * 1000.0 / 32);
        EXPECT_EQ(flat.front().X, at(c.a0).X);
        EXPECT_EQ(flat.back().X, at(c.a2).X);
        EXPECT_EQ(flat.back().Y, at(c.a2).Y);
    }
}

TEST(MultiPaths, DegenerateArcs)
{
    MultiPaths paths(0); // behaves as 0.5
    EXPECT_EQ(paths.precision, 0.5);
    MultiPath* collinear = paths.addPath(0, false);
    // No circle passes through three collinear points, so the arc becomes its chord: the middle
    // point is dropped and the ends keep their Z.
    collinear->appendSegment(Arc, nullptr, {{0, 0, 11}, {50, 50, 0}, {100, 100, 12}});
    const Path chord = collinear->flatten();
    ASSERT_EQ(chord.size(), 2u);
    EXPECT_EQ(chord[0].Z, 11);
    EXPECT_EQ(chord[1].Z, 12);

    // Start and end in one point: no vertex.
    MultiPath* closedArc = paths.addPath(1, false);
    closedArc->appendSegment(Arc, nullptr, {{0, 0, 0}, {50, 50, 0}, {0, 0, 0}});
    EXPECT_TRUE(closedArc->lastSegmentValid());
    EXPECT_TRUE(closedArc->flatten().empty());

    // A repeated point leaves the arc with two control points: not valid, nothing may
    // follow it, and as the last segment it adds nothing.
    MultiPath* shortArc = paths.addPath(2, false);
    shortArc->appendSegment(Arc, nullptr, {{0, 0, 0}, {0, 0, 0}, {50, 50, 0}});
    EXPECT_FALSE(shortArc->lastSegmentValid());
    EXPECT_TRUE(shortArc->flatten().empty());
    EXPECT_EQ(failure([&] { shortArc->appendSegment(Line, nullptr, {{1, 1, 0}}); }),
              "MultiPath Error: Appending to an invalid MultiPath.");
}

// A closed path gets a closing chord in its flat path only.
TEST(MultiPaths, ClosedPaths)
{
    MultiPaths paths(0.5);
    MultiPath* ring = paths.addPath(0, true);
    ring->appendSegment(Line, nullptr, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // Flattening must leave the stored path as it was: still one segment, although the flat path
    // has a fourth vertex back at (0, 0).
    const Path first = ring->flatten();
    EXPECT_EQ(ring->numSegments(), 1u);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.back().X, 0);
    EXPECT_EQ(first.back().Y, 0);
    // A second call must give the same list, which would fail if the closing chord were kept in
    // the path.
    const Path second = ring->flatten();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].X == second[i].X && first[i].Y == second[i].Y && first[i].Z == second[i].Z);
}

TEST(MultiPaths, FillZ)
{
    IntPoint pt{25, 0, 0};
    // The point lies a quarter of the way along the edge: 1000 + 0.25 * 2000 = 1500.
    fillZ({0, 0, 1000}, {100, 0, 3000}, {}, {}, pt);
    EXPECT_EQ(pt.Z, 1500);
    IntPoint top{25, 0, 0};
    // With a Z of 0 at one end nothing is interpolated, which would give 750; the other end's Z is
    // taken whole.
    fillZ({0, 0, 0}, {100, 0, 3000}, {}, {}, top);
    EXPECT_EQ(top.Z, 3000);
    IntPoint same{0, 0, 0};
    // An edge without length has no ratio to interpolate by, so the Z of its first end is used.
    fillZ({0, 0, 700}, {0, 0, 900}, {}, {}, same);
    EXPECT_EQ(same.Z, 700);
}

TEST(MultiPaths, TagsAndGeometry)
{
    const std::int64_t t = makeTag(3, 2, 1, 5);
    // The four numbers sit side by side in the tag, the last one in the lowest bits.
    EXPECT_EQ(t, (std::int64_t{3} << 48) | (std::int64_t{2} << 32) | (1 << 16) | 5);
    // Tags of the same path still count as neighbours six apart, but not seven.
    EXPECT_TRUE(adjacent(t, t + 6));
    EXPECT_FALSE(adjacent(t, t + 7));
    EXPECT_TRUE(isJoint(t | jointFlag));
    EXPECT_FALSE(isJoint(t));
    // The vertices lie in successive segments, 1 and 2; it is the joint flag on the first that
    // links them.
    EXPECT_TRUE(joinedTo(makeTag(0, 0, 1, 9) | jointFlag, makeTag(0, 0, 2, 4)));
    EXPECT_FALSE(joinedTo(makeTag(0, 0, 1, 9), makeTag(0, 0, 2, 4)));
    EXPECT_EQ(vertexOnly({1, 2, t}).Z, 5);
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);

    DoublePoint centre;
    double radius = 0;
    ASSERT_TRUE(circleFrom3Points({10, 0}, {0, 10}, {-10, 0}, centre, radius));
    EXPECT_NEAR(centre.X, 0, 1e-12);
    EXPECT_NEAR(centre.Y, 0, 1e-12);
    EXPECT_NEAR(radius, 10, 1e-12);
    // The first two points share their Y, so their perpendicular bisector is vertical and has no
    // finite slope. The centre is still found, at (5, 0).
    ASSERT_TRUE(circleFrom3Points({0, 0}, {10, 0}, {5, 5}, centre, radius)); // a horizontal chord
    EXPECT_NEAR(centre.X, 5, 1e-12);
    EXPECT_NEAR(centre.Y, 0, 1e-12);
    EXPECT_FALSE(circleFrom3Points({0, 0}, {1, 1}, {2, 2}, centre, radius));
    // The points are a full diameter apart, so the one possible centre is their midpoint.
    const DoublePoint c2 = centreFrom2Points({0, 0}, {10, 0}, 5, true);
    EXPECT_NEAR(c2.X, 5, 1e-12);
    EXPECT_NEAR(c2.Y, 0, 1e-9);
    EXPECT_NEAR(angleAbout({0, 0}, {0, -1}), 0.5 * M_PI, 1e-12); // Y turned downwards
    // The same 33 vertices as a flattened arc of this radius and precision; the last one lies at
    // angle 0.
    const auto ring = circleToPolygon({0, 0}, 1000, 5);
    EXPECT_EQ(ring.size(), 33u);
    EXPECT_NEAR(ring.back().X, 1000, 1e-9);
    EXPECT_TRUE(isLeftTurn({0, 0}, {1, 0}, {1, 1}));
    EXPECT_EQ(findCapital("abcDe", 0), 3u);
    // Without a capital the result is the length of the string.
    EXPECT_EQ(findCapital("abc", 1), 3u);
}

TEST(MultiPaths, ReconstructAndFailures)
{
    MultiPaths paths(1);
    MultiPath* open = paths.addPath(0, false);
    open->appendSegment(Line, nullptr, {{0, 0, makeTag(0, 0, 0, 0)}, {10, 0, makeTag(0, 0, 0, 1)}});
    MultiPath* ring = paths.addPath(1, true);
    ring->appendSegment(Line, nullptr, {{0, 0, makeTag(0, 1, 0, 0)}, {10, 0, makeTag(0, 1, 0, 1)}});
    EXPECT_EQ(paths.reconstruct({})->numSegments(), 0u);
    // Two vertices are enough for a segment, and the result takes over that the source path is
    // open.
    auto small = paths.reconstruct({{0, 0, makeTag(0, 0, 0, 0)}, {5, 0, makeTag(0, 0, 0, 1)}});
    ASSERT_EQ(small->numSegments(), 1u);
    EXPECT_FALSE(small->isClosed());

    // Vertices 0 to 3 name the open path and 4 to 7 the ring, through the second number of the
    // tag.
    Path mixed;
    for (int i = 0; i < 8; ++i)
        mixed.push_back({i, 0, makeTag(0, i < 4 ? 0 : 1, 0, static_cast<std::uint32_t>(i))});
    EXPECT_EQ(failure([&] { paths.reconstruct(mixed); }), "Reconstruct error: can't combine open and closed paths");
    Path stranger = mixed;
    // The list still mixes open and closed paths, but the unknown path 9 is the error reported.
    stranger.back().Z = makeTag(0, 9, 0, 0);
    EXPECT_EQ(failure([&] { paths.reconstruct(stranger); }),
              "Reconstruct error: a vertex doesn't belong to this MultiPaths object");
    Path line;
    for (int i = 0; i < 8; ++i)
        line.push_back({i, 0, makeTag(0, 0, 0, static_cast<std::uint32_t>(i))});
    auto rebuilt = paths.reconstruct(line);
    ASSERT_EQ(rebuilt->numSegments(), 1u);
    EXPECT_EQ(rebuilt->segment(0)->numPoints(), 8u);

    EXPECT_EQ(failure([&] { MultiPathSegment orphan(nullptr, nullptr); }), "MultiPathSegments must have an owner.");
    // The ring's first segment has nothing before it, and being closed does not make it look back
    // to the end.
    EXPECT_EQ(failure([&] { ring->segment(0)->previousControlPoint(); }), "Error: no previous control point found");
    EXPECT_FALSE(paths.removePath(5));
    EXPECT_TRUE(paths.removePath(0));
    EXPECT_EQ(paths.numPaths(), 1u);
}

} // namespace MultiPathsTests
