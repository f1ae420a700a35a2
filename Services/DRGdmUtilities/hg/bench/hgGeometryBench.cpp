// Leaf operations of the geometry values against GEOS and Boost.Geometry on
// the same inputs. Each benchmark runs over one batch of seeded inputs; the
// report ends with the time per operation and the ratio to ours.
#include "hgArc2D.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgGeos.h"
#include "hgRelPoint3D.h"
#include "hgTestGen.h"

#include <benchmark/benchmark.h>
#include <boost/geometry/algorithms/densify.hpp>
#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/strategies/strategies.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace hgtest;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;
using BLine = bg::model::linestring<BPoint>;

// Inputs per batch, and also the divisor that turns a batch time into a time per operation. Even,
// so that the segment pairs split into equal halves.
constexpr int kBatch = 1024;
// Curves become line strings for the libraries without true arcs: points
// at most this fraction of the radius from the curve.
constexpr double kDeviation = 1e-4;

// One context for the inputs and the timed calls, created when first asked for.
Geos& geos()
{
    static Geos g;
    return g;
}

BSegment toBoost(const hgFixedVector2D& s)
{
    return {{s.x1, s.y1}, {s.x2, s.y2}};
}

BLine toBoost(const std::vector<hgPoint2D>& pts)
{
    BLine l;
    for (const hgPoint2D& p : pts)
        l.emplace_back(p.x, p.y);
    return l;
}

// The tolerance grows with the radius, so the number of points depends on the sweep alone: a full
// circle of whatever size gets 224 points (2*pi / 0.02828 = 222.1, rounded up, plus one). An
// invalid arc gives an empty list.
std::vector<hgPoint2D> linearized(const hgArc2D& a)
{
    std::vector<hgPoint2D> pts;
    a.densify(pts, hgDensifyByDeviation, kDeviation * a.radius());
    return pts;
}

// Segment pairs: half near each other at projected coordinates, half on the grid.
struct SegmentPairs {
    // Parallel lists: index i is the same segment in a, ga and ba, and its partner in b, gb and
    // bb. An input has to be added to all six or the libraries no longer work on the same pairs.
    std::vector<hgFixedVector2D> a, b;
    std::vector<Geos::Geom> ga, gb;
    std::vector<BSegment> ba, bb;
    SegmentPairs()
    {
        // The three input sets have fixed seeds of their own, so a change to one leaves the others
        // as they are.
        Gen gen(41);
        const hgPoint2D o(kEast, kNorth);
        for (int i = 0; i < kBatch; ++i) {
            const bool grid = i % 2 == 0;
            a.push_back(grid ? gen.gridSegment() : gen.realSegment(50.0, o));
            // The grid partner is derived from the segment just added, so a has to be filled
            // before b.
            b.push_back(grid ? gen.gridPartner(a.back()) : gen.realSegment(50.0, o));
            ga.push_back(geos().segment(a.back()));
            gb.push_back(geos().segment(b.back()));
            ba.push_back(toBoost(a.back()));
            bb.push_back(toBoost(b.back()));
        }
    }
};

// Built when a benchmark first asks for it, ahead of that benchmark's timed loop, and shared by
// all segment pair benchmarks.
const SegmentPairs& segmentPairs()
{
    static SegmentPairs p;
    return p;
}

// Segments with one query point each, matched by index across the three representations.
struct PointSegments {
    std::vector<hgFixedVector2D> s;
    std::vector<hgPoint2D> p;
    std::vector<Geos::Geom> gs, gp;
    std::vector<BSegment> bs;
    std::vector<BPoint> bp;
    PointSegments()
    {
        Gen gen(42);
        const hgPoint2D o(kEast, kNorth);
        for (int i = 0; i < kBatch; ++i) {
            s.push_back(gen.realSegment(50.0, o));
            // Drawn with a wider range than the segments, around the same origin.
            p.push_back(gen.realPoint(60.0, o));
            gs.push_back(geos().segment(s.back()));
            gp.push_back(geos().point(p.back()));
            bs.push_back(toBoost(s.back()));
            bp.emplace_back(p.back().x, p.back().y);
        }
    }
};

const PointSegments& pointSegments()
{
    static PointSegments p;
    return p;
}

// Crossing circles and arcs with segments through their middle region.
struct Curves {
    // Matched by index like the other sets: c1[i] meets c2[i], and arc[i] meets seg[i]. The line
    // strings for GEOS and Boost come from the same linearized points.
    std::vector<hgCircle2D> c1, c2;
    std::vector<hgArc2D> arc;
    std::vector<hgFixedVector2D> seg;
    std::vector<Geos::Geom> gc1, gc2, garc, gseg;
    std::vector<BLine> bc1, bc2, barc;
    std::vector<BLine> bseg;
    Curves()
    {
        Gen gen(43);
        const hgPoint2D o(kEast, kNorth);
        for (int i = 0; i < kBatch; ++i) {
            const hgPoint2D m = gen.realPoint(100.0, o);
            const double r1 = gen.real(5, 50), r2 = gen.real(5, 50);
            // Two circles cross in two points exactly when the distance of their centres lies
            // strictly between the difference and the sum of the radii. The margin of 1 keeps
            // clear of touching: radii 30 and 10 give a distance from 21 to 39. With radii of at
            // least 5 the range is never empty.
            const double d = gen.real(std::fabs(r1 - r2) + 1, r1 + r2 - 1), ang = gen.real(0, 6.28);
            c1.emplace_back(m, r1);
            c2.emplace_back(hgPoint2D(m.x + d * std::cos(ang), m.y + d * std::sin(ang)), r2);
            // The circles become line strings and not polygons, so that an intersection yields
            // crossing points and not a common area.
            gc1.push_back(geos().line(linearized(c1.back().toArc())));
            gc2.push_back(geos().line(linearized(c2.back().toArc())));
            bc1.push_back(toBoost(linearized(c1.back().toArc())));
            bc2.push_back(toBoost(linearized(c2.back().toArc())));

            const Gen::ArcCase k = gen.arc(100.0, 5.0, 50.0, o);
            arc.push_back(k.arc);
            // One end is drawn with a range of the radius around the arc's centre, the other with
            // twice that. This favours crossings but does not force them, as the arc may not cover
            // the place where the segment leaves the circle.
            seg.emplace_back(gen.realPoint(k.r, hgPoint2D(k.cx, k.cy)), gen.realPoint(2 * k.r, hgPoint2D(k.cx, k.cy)));
            garc.push_back(geos().line(linearized(arc.back())));
            gseg.push_back(geos().segment(seg.back()));
            barc.push_back(toBoost(linearized(arc.back())));
            // A line string of two points and not a BSegment, so both operands of the Boost call
            // have the same type.
            bseg.push_back(toBoost(std::vector<hgPoint2D>{seg.back().start(), seg.back().end()}));
        }
    }
};

const Curves& curves()
{
    static Curves c;
    return c;
}

// One iteration is a whole batch, so the loop overhead of the library is spread over 1024
// operations. The item count is set after the loop, when the number of iterations is final; it
// gives the rate per single operation.
template <class F>
void run(benchmark::State& state, F&& f)
{
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i)
            f(i);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The text before the slash groups the variants of one operation in the final report, and the name
// after it must be exactly "hg" for the variant the others are compared with. No unit is set, so
// times come in nanoseconds, as the report's heading says.
void registerAll()
{
    using benchmark::DoNotOptimize;
    using benchmark::RegisterBenchmark;
    using benchmark::State;

    RegisterBenchmark("segment relation/hg", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) { DoNotOptimize(p.a[i].relationToSegment(p.b[i])); });
    });
    RegisterBenchmark("segment relation/GEOS relate", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) {
            // Relate returns the full intersection matrix as a string that GEOS allocates and the
            // caller must release with GEOSFree_r. Both are part of the measured time. The two
            // intersects variants below only answer yes or no.
            char* m = GEOSRelate_r(geos().ctx(), p.ga[i].get(), p.gb[i].get());
            DoNotOptimize(m);
            GEOSFree_r(geos().ctx(), m);
        });
    });
    RegisterBenchmark("segment relation/GEOS intersects", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) { DoNotOptimize(GEOSIntersects_r(geos().ctx(), p.ga[i].get(), p.gb[i].get())); });
    });
    RegisterBenchmark("segment relation/Boost intersects", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) { DoNotOptimize(bg::intersects(p.ba[i], p.bb[i])); });
    });

    RegisterBenchmark("segment intersection/hg", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) {
            hgRelPoint3D r;
            // The returned value and the point are both handed to DoNotOptimize, or the compiler
            // could drop the work that produces them.
            DoNotOptimize(p.a[i].intersectSegment(p.b[i], r));
            DoNotOptimize(r);
        });
    });
    RegisterBenchmark("segment intersection/GEOS", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) {
            // The result belongs to the caller and is freed in each pass; without that, memory
            // would grow with the iteration count.
            GEOSGeometry* g = GEOSIntersection_r(geos().ctx(), p.ga[i].get(), p.gb[i].get());
            DoNotOptimize(g);
            GEOSGeom_destroy_r(geos().ctx(), g);
        });
    });
    RegisterBenchmark("segment intersection/Boost", [](State& s) {
        const auto& p = segmentPairs();
        run(s, [&](int i) {
            // A new vector for each pair, so no points carry over from the pair before; its
            // allocation counts towards the time.
            std::vector<BPoint> out;
            bg::intersection(p.ba[i], p.bb[i], out);
            DoNotOptimize(out.data());
        });
    });

    RegisterBenchmark("point-segment distance/hg", [](State& s) {
        const auto& p = pointSegments();
        run(s, [&](int i) { DoNotOptimize(p.s[i].distance(p.p[i])); });
    });
    RegisterBenchmark("point-segment distance/GEOS", [](State& s) {
        const auto& p = pointSegments();
        run(s, [&](int i) {
            // GEOS writes the distance through the pointer; its return value is only a status.
            double d;
            GEOSDistance_r(geos().ctx(), p.gs[i].get(), p.gp[i].get(), &d);
            DoNotOptimize(d);
        });
    });
    RegisterBenchmark("point-segment distance/Boost", [](State& s) {
        const auto& p = pointSegments();
        run(s, [&](int i) { DoNotOptimize(bg::distance(p.bp[i], p.bs[i])); });
    });

    RegisterBenchmark("circle-circle intersection/hg", [](State& s) {
        const auto& c = curves();
        run(s, [&](int i) {
            hgPoint2D a, b;
            DoNotOptimize(c.c1[i].intersectCircle(c.c2[i], a, b));
            DoNotOptimize(a);
        });
    });
    RegisterBenchmark("circle-circle intersection/GEOS rings", [](State& s) {
        const auto& c = curves();
        run(s, [&](int i) {
            // Works on two line strings of about 224 points each, so the time is that of an
            // approximate answer, against the exact curves of the hg variant.
            GEOSGeometry* g = GEOSIntersection_r(geos().ctx(), c.gc1[i].get(), c.gc2[i].get());
            DoNotOptimize(g);
            GEOSGeom_destroy_r(geos().ctx(), g);
        });
    });
    RegisterBenchmark("circle-circle intersection/Boost rings", [](State& s) {
        const auto& c = curves();
        run(s, [&](int i) {
            std::vector<BPoint> out;
            bg::intersection(c.bc1[i], c.bc2[i], out);
            DoNotOptimize(out.data());
        });
    });

    RegisterBenchmark("arc-segment intersection/hg", [](State& s) {
        const auto& c = curves();
        run(s, [&](int i) {
            hgRelPoint3D a, b;
            DoNotOptimize(c.arc[i].intersectSegment(c.seg[i], a, b));
            DoNotOptimize(a);
        });
    });
    RegisterBenchmark("arc-segment intersection/GEOS line string", [](State& s) {
        const auto& c = curves();
        run(s, [&](int i) {
            // Here the number of points varies with the sweep of each arc, unlike for the circles.
            GEOSGeometry* g = GEOSIntersection_r(geos().ctx(), c.garc[i].get(), c.gseg[i].get());
            DoNotOptimize(g);
            GEOSGeom_destroy_r(geos().ctx(), g);
        });
    });
    RegisterBenchmark("arc-segment intersection/Boost line string", [](State& s) {
        const auto& c = curves();
        run(s, [&](int i) {
            std::vector<BPoint> out;
            bg::intersection(c.barc[i], c.bseg[i], out);
            DoNotOptimize(out.data());
        });
    });

    // Densifying an arc to 0.01 of deviation; the libraries only densify
    // straight pieces, so they get the arc's chord and the same point count.
    RegisterBenchmark("densify/hg", [](State& s) {
        const auto& c = curves();
        // Shared by all calls: densify clears it but the capacity stays, so after the longest arc
        // there are no further allocations.
        std::vector<hgPoint2D> pts;
        double count = 0;
        run(s, [&](int i) {
            c.arc[i].densify(pts, hgDensifyByDeviation, 0.01);
            DoNotOptimize(pts.data());
            count += double(pts.size());
        });
        // Averaged by hand over iterations times batch, since a plain counter is printed as it
        // stands.
        s.counters["points"] = count / double(s.iterations() * kBatch);
    });
    RegisterBenchmark("densify/GEOS chord", [](State& s) {
        const auto& c = curves();
        std::vector<Geos::Geom> chords;
        std::vector<double> steps;
        // This preparation runs before the timed loop and is not measured.
        for (const hgArc2D& a : c.arc) {
            std::vector<hgPoint2D> pts;
            a.densify(pts, hgDensifyByDeviation, 0.01);
            chords.push_back(geos().line({a.start(), a.end()}));
            // Splits the chord into as many pieces as the arc has. A quarter circle of radius 50
            // gets 41 points at a deviation of 0.01, so its chord of 70.71 is cut into 40 steps of
            // 1.77. A valid arc yields at least three points, so the divisor is never zero.
            steps.push_back(a.chord().length() / double(pts.size() - 1));
        }
        run(s, [&](int i) {
            GEOSGeometry* g = GEOSDensify_r(geos().ctx(), chords[size_t(i)].get(), steps[size_t(i)]);
            DoNotOptimize(g);
            GEOSGeom_destroy_r(geos().ctx(), g);
        });
    });
    RegisterBenchmark("densify/Boost chord", [](State& s) {
        const auto& c = curves();
        std::vector<BLine> chords;
        std::vector<double> steps;
        for (const hgArc2D& a : c.arc) {
            std::vector<hgPoint2D> pts;
            a.densify(pts, hgDensifyByDeviation, 0.01);
            chords.push_back(toBoost(std::vector<hgPoint2D>{a.start(), a.end()}));
            steps.push_back(a.chord().length() / double(pts.size() - 1));
        }
        BLine out;
        run(s, [&](int i) {
            // Empties the line but keeps its memory, which puts this variant on the same footing
            // as the reused vector of the hg one.
            out.clear();
            bg::densify(chords[size_t(i)], out, steps[size_t(i)]);
            DoNotOptimize(out.data());
        });
    });
}

// The console report, then one line per operation: ours and the ratio of
// each other library's time to ours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Splits "segment relation/GEOS relate" at the first slash and stores the time of a single
    // operation: a batch of 20480 ns is 20 ns each.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const size_t slash = name.find('/');
            m_times[name.substr(0, slash)].emplace_back(name.substr(slash + 1),
                                                        r.GetAdjustedRealTime() / kBatch);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTime per operation (ns) and ratio to hg:\n");
        for (const auto& [op, impls] : m_times) {
            // Stays 0 if the hg variant was filtered out; the ratios are then left away.
            double ours = 0;
            for (const auto& [impl, t] : impls)
                if (impl == "hg")
                    ours = t;
            std::printf("  %-28s", op.c_str());
            // The temporary string behind c_str() lives until the whole printf call is done, so it
            // must stay inside this expression.
            for (const auto& [impl, t] : impls)
                std::printf("  %s %.1f%s", impl.c_str(), t,
                            impl == "hg" || ours <= 0 ? "" : (" (" + ratio(t / ours) + ")").c_str());
            std::printf("\n");
        }
    }

private:
    static std::string ratio(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "x%.1f", v);
        return b;
    }
    // Operations print in alphabetical order, the variants of each in the order they ran.
    std::map<std::string, std::vector<std::pair<std::string, double>>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    // Nothing runs yet: this only fills the library's list, which RunSpecifiedBenchmarks works
    // through with the options Initialize has read.
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
