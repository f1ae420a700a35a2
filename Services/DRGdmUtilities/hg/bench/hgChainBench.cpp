// Chains against GEOS and Boost.Geometry on the same seeded inputs, for
// 64 to 65,536 segments (random walks and combs to 1,048,576):
// self-intersections (random walks, zig-zags, combs whose teeth share one x
// or y range, dense random segments), the meeting points of two walks, and
// point location in
// star-shaped rings. Each benchmark reports the complexity that Google
// Benchmark fits; the report ends with the time per call and the ratio of
// each other implementation's time to ours at every size.
#include "hgGeos.h"
#include "hgPairSearch.h"
#include "hgPolyline2D.h"
#include "hgTestGen.h"

#include <benchmark/benchmark.h>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/strategies/strategies.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace hgtest;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BPolygonCcw = bg::model::polygon<BPoint, false, true>;

// One timed call of a point location benchmark works through all of these points, so its reported
// time is for 256 queries.
constexpr int kQueries = 256;
// The plain loop over all pairs is quadratic: it stops here.
constexpr int64_t kMaxAllPairs = 4096;
// Walks and combs go on to a million segments.
constexpr int64_t kMaxLong = 1 << 20;
// Dense random segments cross each other about n * n / 10 times.
constexpr int64_t kMaxDense = 4096;

Geos& geos()
{
    // Built on first use; the geometries and the timed GEOS calls share this one context.
    static Geos g;
    return g;
}

BLine toBoost(const std::vector<hgPoint2D>& pts)
{
    BLine l;
    for (const hgPoint2D& p : pts)
        l.emplace_back(p.x, p.y);
    return l;
}

// A chain with its GEOS and Boost forms.
struct Chain {
    hgPolyline2D line;
    Geos::Geom g;
    BLine b;
    explicit Chain(const std::vector<hgPoint2D>& pts) : line(pts), g(geos().line(pts)), b(toBoost(pts)) {}
};

// The numeric value is part of the cache key in chain().
enum class Kind { Walk, ZigZag, Comb, Dense };

// Random walks of unit steps at projected coordinates; a zig-zag that runs
// up across a band ten units wide; segments between random points of a
// square, chained.
std::vector<hgPoint2D> pointsOf(Kind kind, int n, uint64_t seed)
{
    // A new generator for each call: the points depend on the arguments alone, not on which
    // benchmarks ran before.
    Gen gen(seed);
    const hgPoint2D o(kEast, kNorth);
    std::vector<hgPoint2D> pts;
    switch (kind) {
    case Kind::Walk:
        return gen.randomWalk(n, 1.0, o);
    case Kind::ZigZag:
        // n segments need n + 1 points. Each step climbs by 1 with a jitter of at most 0.2 at both
        // ends, so by 0.6 or more: the chain keeps rising and cannot cross itself.
        for (int i = 0; i <= n; ++i)
            pts.emplace_back(o.x + (i % 2 ? 10.0 : 0.0) + gen.real(-0.2, 0.2), o.y + i + gen.real(-0.2, 0.2));
        return pts;
    case Kind::Comb:
        return gen.comb(n, o);
    case Kind::Dense:
        for (int i = 0; i <= n; ++i)
            pts.push_back(gen.realPoint(100.0, o));
        return pts;
    }
    // Reached only for a value outside the enumeration; the result is then empty.
    return pts;
}

// Builds a chain on first request and keeps it. The library may enter a benchmark body several
// times while it settles the iteration count, and the implementations have to see the same input.
// The returned reference stays valid while more chains are added, because the map holds pointers;
// the two-walk benchmarks rely on this when they fetch two chains in a row.
const Chain& chain(Kind kind, int n, uint64_t seed = 1)
{
    static std::map<std::tuple<int, int, uint64_t>, std::unique_ptr<Chain>> cache;
    auto& slot = cache[{int(kind), n, seed}];
    if (!slot)
        slot = std::make_unique<Chain>(pointsOf(kind, n, seed));
    return *slot;
}

// A star-shaped ring with its prepared GEOS polygon, its Boost polygon and
// query points in its box.
struct Ring {
    hgPolyline2D line;
    Geos::Geom polygon;
    // Refers to the polygon above, which GEOS requires to outlive it. Members are destroyed in
    // reverse order, so keep this one declared after the polygon.
    Geos::Prepared prepared;
    BPolygonCcw boost;
    std::vector<hgPoint2D> queries;
    std::vector<Geos::Geom> geosQueries;
    explicit Ring(int n)
    {
        // The size is part of the seed (n = 64 gives 71). The ring is drawn first and the queries
        // from the same generator afterwards, so another draw in between would change the queries.
        Gen gen(uint64_t(n) + 7);
        const hgPoint2D o(kEast, kNorth);
        const std::vector<hgPoint2D> pts = gen.starRing(n, o, 500.0, 1000.0);
        line.setPoints(pts, false);
        polygon = geos().polygon(pts);
        prepared = geos().prepare(polygon.get());
        // The Boost type is declared counter-clockwise and closed; the points go in exactly as
        // generated, with no correction step.
        for (const hgPoint2D& p : pts)
            bg::append(boost.outer(), BPoint(p.x, p.y));
        for (int i = 0; i < kQueries; ++i) {
            queries.push_back(gen.realPoint(1000.0, o));
            // The GEOS points are made here so that their allocation stays out of the timed loop.
            // Both lists run in step: the same index is the same point.
            geosQueries.push_back(geos().point(queries.back()));
        }
        // The results are dropped on purpose: whatever work these first calls cause is done here
        // and not in the timed loop.
        line.length();
        line.area();
        line.minX();
    }
};

// The same scheme as chain(), keyed by the size alone: the three point location benchmarks share
// one ring per size.
const Ring& ring(int n)
{
    static std::map<int, std::unique_ptr<Ring>> cache;
    auto& slot = cache[n];
    if (!slot)
        slot = std::make_unique<Ring>(n);
    return *slot;
}

// Times f as one whole call per iteration and hands the size to the library, which needs it to fit
// the complexity. The size is the benchmark's first argument, the same number that ends its name.
template <class F>
void run(benchmark::State& state, F&& f)
{
    for (auto _ : state)
        f();
    state.SetComplexityN(state.range(0));
}

// Sizes go from 64 to hi by factors of four: 64, 256, 1024, 4096, 16384, 65536 by default.
// Complexity() without an argument leaves the choice of the curve to the library. The unit must
// agree with the "us" that RatioReporter prints, since the times are not converted there.
void sizes(benchmark::internal::Benchmark* b, int64_t hi = 65536)
{
    b->RangeMultiplier(4)->Range(64, hi)->Complexity()->Unit(benchmark::kMicrosecond);
}

// Registers four implementations under names of the form operation/implementation, to which the
// library adds /size. RatioReporter takes these names apart, so the operation must not contain a
// slash. The lambdas capture kind by value because they run long after this function has returned.
void registerSelf(const char* name, Kind kind, int64_t hi)
{
    using benchmark::DoNotOptimize;
    using benchmark::RegisterBenchmark;
    using benchmark::State;
    const std::string op = std::string("self-intersections ") + name;
    sizes(RegisterBenchmark((op + "/hg").c_str(), [kind](State& s) {
              const Chain& c = chain(kind, int(s.range(0)));
              size_t found = 0;
              // The count is kept outside the lambda so that it can be reported after the loop.
              // The input does not change between iterations, so the last count stands for them
              // all.
              run(s, [&] { found = hgSelfIntersectionsOf(c.line, hgPairSearch::Sweep).size(); });
              s.counters["points"] = double(found);
          }),
          hi);
    // Capped at 4096 segments, which is about 8.4 million pairs; the next size would have sixteen
    // times as many.
    sizes(RegisterBenchmark((op + "/hg all pairs").c_str(), [kind](State& s) {
              const Chain& c = chain(kind, int(s.range(0)));
              run(s, [&] { DoNotOptimize(hgSelfIntersectionsOf(c.line, hgPairSearch::AllPairs)); });
          }),
          std::min(hi, kMaxAllPairs));
    sizes(RegisterBenchmark((op + "/GEOS node").c_str(), [kind](State& s) {
              const Chain& c = chain(kind, int(s.range(0)));
              run(s, [&] {
                  // GEOS returns a new geometry that the caller owns. It is destroyed inside the
                  // lambda, so the time includes building and freeing the result.
                  GEOSGeometry* g = GEOSNode_r(geos().ctx(), c.g.get());
                  DoNotOptimize(g);
                  GEOSGeom_destroy_r(geos().ctx(), g);
              });
          }),
          hi);
    // Answers only yes or no, whereas the variants above produce geometry or points.
    sizes(RegisterBenchmark((op + "/GEOS isSimple").c_str(), [kind](State& s) {
              const Chain& c = chain(kind, int(s.range(0)));
              run(s, [&] { DoNotOptimize(GEOSisSimple_r(geos().ctx(), c.g.get())); });
          }),
          hi);
}

void registerAll()
{
    using benchmark::DoNotOptimize;
    using benchmark::RegisterBenchmark;
    using benchmark::State;

    registerSelf("random walk", Kind::Walk, kMaxLong);
    registerSelf("zig-zag", Kind::ZigZag, 65536);
    registerSelf("comb", Kind::Comb, kMaxLong);
    registerSelf("dense random", Kind::Dense, kMaxDense);

    const std::string two = "two walks";
    sizes(RegisterBenchmark((two + "/hg").c_str(), [](State& s) {
        const Chain& a = chain(Kind::Walk, int(s.range(0)), 1);
        // Another seed gives another walk; with equal seeds the chain would be intersected with
        // itself.
        const Chain& b = chain(Kind::Walk, int(s.range(0)), 2);
        // Lives across the iterations, and its size after the last call becomes the counter. The
        // Boost variant below makes its output anew in each pass.
        std::vector<hgRelPoint3D> out;
        run(s, [&] { DoNotOptimize(a.line.intersectPolyline(b.line, out)); });
        s.counters["points"] = double(out.size());
    }));
    sizes(RegisterBenchmark((two + "/GEOS").c_str(), [](State& s) {
        const Chain& a = chain(Kind::Walk, int(s.range(0)), 1);
        const Chain& b = chain(Kind::Walk, int(s.range(0)), 2);
        run(s, [&] {
            GEOSGeometry* g = GEOSIntersection_r(geos().ctx(), a.g.get(), b.g.get());
            DoNotOptimize(g);
            GEOSGeom_destroy_r(geos().ctx(), g);
        });
    }));
    sizes(RegisterBenchmark((two + "/Boost").c_str(), [](State& s) {
        const Chain& a = chain(Kind::Walk, int(s.range(0)), 1);
        const Chain& b = chain(Kind::Walk, int(s.range(0)), 2);
        run(s, [&] {
            bg::model::multi_point<BPoint> out;
            bg::intersection(a.b, b.b, out);
            DoNotOptimize(out.data());
        });
    }));

    // The name states the batch: a reported 25.6 us means 0.1 us per point.
    const std::string loc = "point location x256";
    sizes(RegisterBenchmark((loc + "/hg").c_str(), [](State& s) {
        const Ring& r = ring(int(s.range(0)));
        run(s, [&] {
            for (const hgPoint2D& p : r.queries)
                DoNotOptimize(r.line.locatePoint(p));
        });
    }));
    sizes(RegisterBenchmark((loc + "/GEOS prepared").c_str(), [](State& s) {
        const Ring& r = ring(int(s.range(0)));
        run(s, [&] {
            // A point on the boundary is not contained, which matches bg::within in the Boost
            // variant.
            for (const Geos::Geom& p : r.geosQueries)
                DoNotOptimize(GEOSPreparedContains_r(geos().ctx(), r.prepared.get(), p.get()));
        });
    }));
    sizes(RegisterBenchmark((loc + "/Boost").c_str(), [](State& s) {
        const Ring& r = ring(int(s.range(0)));
        run(s, [&] {
            for (const hgPoint2D& p : r.queries)
                DoNotOptimize(bg::within(BPoint(p.x, p.y), r.boost));
        });
    }));
}

// Names the curve the library settled on; kinds without a case here, such as a user-defined curve,
// print as a question mark.
std::string bigOName(benchmark::BigO o)
{
    switch (o) {
    case benchmark::o1:
        return "O(1)";
    case benchmark::oN:
        return "O(N)";
    case benchmark::oNSquared:
        return "O(N^2)";
    case benchmark::oNCubed:
        return "O(N^3)";
    case benchmark::oLogN:
        return "O(lgN)";
    case benchmark::oNLogN:
        return "O(NlgN)";
    default:
        return "?";
    }
}

// The console report, then per operation and size the time per call of
// each implementation and its ratio to ours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Collects results while the console output goes on as usual. The library adds runs for the
    // fitted curve and its error, whose names do not end in a size. They must be skipped before
    // the name is parsed, as std::stol would throw on them.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.report_big_o || r.report_rms) {
                if (r.report_big_o)
                    m_bigO[r.benchmark_name()] = bigOName(r.complexity);
                continue;
            }
            const std::string name = r.benchmark_name();
            // Takes the first and the last slash: "two walks/GEOS/4096" has them at 9 and 14,
            // which gives the operation "two walks", the implementation "GEOS" and the size 4096.
            const size_t a = name.find('/'), b = name.rfind('/');
            m_times[name.substr(0, a)][std::stol(name.substr(b + 1))].emplace_back(name.substr(a + 1, b - a - 1),
                                                                                   r.GetAdjustedRealTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTime per call (us) and ratio to hg:\n");
        for (const auto& [op, bySize] : m_times) {
            std::printf("%s\n", op.c_str());
            for (const auto& [n, impls] : bySize) {
                // Found in a pass of its own, because the ratios need it whatever the order of the
                // entries. It stays 0 when the hg variant was not run, for instance under a name
                // filter, and then only times are printed.
                double ours = 0;
                for (const auto& [impl, t] : impls)
                    if (impl == "hg")
                        ours = t;
                std::printf("  n=%-6ld", n);
                for (const auto& [impl, t] : impls) {
                    std::printf("  %s %.1f", impl.c_str(), t);
                    // Above 1 the other implementation is slower: 5.0 against our 2.0 prints
                    // x2.50. The all-pairs variant gets a ratio too, as only the exact name "hg"
                    // is left out.
                    if (impl != "hg" && ours > 0)
                        std::printf(" (x%.2f)", t / ours);
                }
                std::printf("\n");
            }
        }
        std::printf("\nFitted complexity:\n");
        for (const auto& [name, o] : m_bigO)
            std::printf("  %-48s %s\n", name.c_str(), o.c_str());
    }

private:
    // Operation, then size, then implementation with its time. The numeric key sorts 256 before
    // 1024, which text would not; implementations keep the order in which they ran.
    std::map<std::string, std::map<long, std::vector<std::pair<std::string, double>>>> m_times;
    std::map<std::string, std::string> m_bigO;
};

} // namespace

int main(int argc, char** argv)
{
    // Registration has to come before the run, and Initialize too, since it reads the library's
    // options, such as the name filter, from the command line.
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
