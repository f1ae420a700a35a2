// The quad-tree index of a geodata set against a linear scan over the same features:
// rectangle queries (candidates filtered to the features whose box meets the
// rectangle, as the scan answers), nearest-feature queries, and building the index
// against one scan. Sets of 1,000 to 100,000 points and short lines over a square of
// 10 km. The report ends with the time per call and the scan's time over the index's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DRGdmCalculate.h"
#include "DRGdmGeoIndex.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"

namespace {

struct Box {
    double x0, y0, x1, y1;
};

// One benchmark set with all that its runs share. The entries of boxes follow the order of the
// composites, so a position in one is valid in the other. The index is declared last and is
// therefore destroyed before the set it was built over.
struct Data {
    std::unique_ptr<ZdiGeodataSet> set = std::make_unique<ZdiGeodataSet>();
    std::vector<Box> boxes;
    std::vector<Box> queries;
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index;
};

Box boxOf(ZdiGeoObject* object)
{
    ZdiPosition3D lower;
    ZdiPosition3D upper;
    DRGDM::computeBoundingBox(object, lower, upper);
    return {lower.getX(), lower.getY(), upper.getX(), upper.getY()};
}

// Closed boxes: two that share only an edge or a corner still meet.
bool meets(const Box& a, const Box& b)
{
    return a.x1 >= b.x0 && a.x0 <= b.x1 && a.y1 >= b.y0 && a.y0 <= b.y1;
}

// Builds the set for n on the first call and returns the same one afterwards, so the index and the
// scan are timed on identical features and queries. The benchmarks call it before their timing
// loop, which keeps the setup out of the measured time.
Data& data(int n)
{
    // References into a std::map stay valid when other sizes are added later.
    static std::map<int, Data> cache;
    auto found = cache.find(n);
    if (found != cache.end())
        return found->second;
    Data& d = cache[n];
    // Seeding with n makes the set of a given size the same in every run.
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> place(0.0, 10000.0);
    std::uniform_real_distribution<double> step(-20.0, 20.0);
    for (int i = 0; i < n; ++i) {
        const double x = place(random);
        const double y = place(random);
        auto* f = new ZdiFeature();
        // Even numbers become points and odd ones lines of four positions, each at most 20 from
        // the one before in x and in y.
        if (i % 2 == 0) {
            f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y)));
        } else {
            auto* line = new ZdiPolyline();
            double px = x;
            double py = y;
            for (int k = 0; k < 4; ++k) {
                line->appendPosition(new ZdiPosition2D(px, py));
                px += step(random);
                py += step(random);
            }
            f->addSpatial(new ZdiCurveSegment(nullptr, nullptr, line));
        }
        d.set->addComposite(f);
        d.boxes.push_back(boxOf(f));
    }
    // The queries are squares of 100 by 100, and their lower-left corners also serve as the places
    // of the near queries.
    for (int q = 0; q < 256; ++q) {
        const double x = place(random);
        const double y = place(random);
        d.queries.push_back({x, y, x + 100.0, y + 100.0});
    }
    // The index is built last, when the set has all its composites.
    d.index.reset(DRGDM::newIndex(d.set.get(), nullptr));
    return d;
}

void rectangleIndex(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    std::size_t q = 0;
    for (auto _ : state) {
        // The queries are taken in turn and start again after the 256th.
        const Box& r = d.queries[q++ % d.queries.size()];
        std::unique_ptr<ZdiFeatureSet> found(d.index->findInRectangle(d.set.get(), r.x0, r.y0, r.x1, r.y1));
        int hits = 0;
        // The index returns candidates by cell, so each one's box is computed and tested here to
        // reach the scan's answer. That work is part of the index's measured time.
        for (int i = 0; i < found->numFeatures(); ++i)
            hits += meets(boxOf(static_cast<ZdiFeature*>(found->getFeature(static_cast<std::uint32_t>(i)))), r) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}

void rectangleScan(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    std::size_t q = 0;
    for (auto _ : state) {
        const Box& r = d.queries[q++ % d.queries.size()];
        auto found = std::make_unique<ZdiFeatureSet>();
        // The scan reads the boxes stored in the data; what computing them costs is measured by
        // buildScan.
        for (std::size_t i = 0; i < d.boxes.size(); ++i)
            if (meets(d.boxes[i], r))
                found->addFeature(d.set->getComposite(static_cast<std::uint32_t>(i)));
        benchmark::DoNotOptimize(found->numFeatures());
    }
}

void nearIndex(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    std::size_t q = 0;
    for (auto _ : state) {
        const Box& r = d.queries[q++ % d.queries.size()];
        // The last argument is a full width: 100 means a radius of 50, the limit that nearScan
        // applies.
        std::unique_ptr<ZdiFeatureSet> found(d.index->findNearPoint(d.set.get(), r.x0, r.y0, 100.0));
        benchmark::DoNotOptimize(found->numFeatures());
    }
}

// Every feature's distance, the twenty nearest within the radius kept.
void nearScan(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    DRGdmCalculate calculator;
    std::size_t q = 0;
    for (auto _ : state) {
        const Box& r = d.queries[q++ % d.queries.size()];
        const ZdiPosition2D here(r.x0, r.y0);
        std::multimap<double, int> hits;
        for (int i = 0; i < d.set->numComposites(); ++i) {
            auto* f = static_cast<ZdiFeature*>(d.set->getComposite(static_cast<std::uint32_t>(i)));
            ZdiSpatialObject* s = f->getSpatial(0);
            double distance = 0.0;
            if (auto* point = dynamic_cast<ZdiSinglePoint*>(s)) {
                distance = std::hypot(point->getPosition()->getX() - r.x0, point->getPosition()->getY() - r.y0);
            } else {
                // The sets hold only single points and curve segments, so whatever is not a point
                // can be cast to a curve segment.
                int segment = 0;
                distance = calculator.getDistanceToShape(&here, static_cast<ZdiCurveSegment*>(s)->getShape(), segment);
            }
            if (distance < 50.0) {
                hits.emplace(distance, i);
                // The multimap is ordered by distance, so the last entry is the farthest; dropping
                // it as soon as there are 21 keeps the twenty nearest.
                if (hits.size() > 20)
                    hits.erase(std::prev(hits.end()));
            }
        }
        benchmark::DoNotOptimize(hits.size());
    }
}

void buildIndex(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The index is destroyed at the end of each round, so its release is timed together with
        // the build.
        std::unique_ptr<DRGDM::DRGdmGeoIndexInterface> index(DRGDM::newIndex(d.set.get(), nullptr));
        benchmark::DoNotOptimize(index.get());
    }
}

// The scan's preparation: the boxes of all features.
void buildScan(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<Box> boxes;
        boxes.reserve(static_cast<std::size_t>(d.set->numComposites()));
        for (int i = 0; i < d.set->numComposites(); ++i)
            boxes.push_back(boxOf(d.set->getComposite(static_cast<std::uint32_t>(i))));
        benchmark::DoNotOptimize(boxes.data());
    }
}

// Per operation and size: the index's time, the scan's, and the scan's over the index's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual lines, then files each time under operation, size and implementation. The
    // name is cut at its first and last slash: Rectangle/index/1000 gives Rectangle, 1000 and
    // index. Names registered in main must keep this form, since stol throws when no number
    // follows the last slash.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const std::size_t a = name.find('/');
            const std::size_t b = name.rfind('/');
            times[name.substr(0, a)][std::stol(name.substr(b + 1))][name.substr(a + 1, b - a - 1)] =
                r.GetAdjustedRealTime();
        }
    }
    // Runs after all benchmarks, when both times of a pair are known.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTime per call (us): index, linear scan, scan / index\n");
        for (const auto& [op, bySize] : times) {
            std::printf("%s\n", op.c_str());
            for (const auto& [n, impls] : bySize) {
                const auto index = impls.find("index");
                const auto scan = impls.find("scan");
                // A pair can be incomplete, for instance when a filter on the command line selects
                // only one of the two.
                if (index == impls.end() || scan == impls.end())
                    continue;
                // A ratio above 1 means the index was faster: 50 us for the scan and 5 us for the
                // index print x10.00.
                std::printf("  n=%-7ld index %10.2f  scan %10.2f  x%.2f\n", n, index->second, scan->second,
                            scan->second / index->second);
            }
        }
    }

private:
    // Operation, then number of features, then "index" or "scan"; the times are in microseconds,
    // the unit set at registration.
    std::map<std::string, std::map<long, std::map<std::string, double>>> times;
};

} // namespace

int main(int argc, char** argv)
{
    // The part of each name after the slash must be index or scan, because Finalize looks the
    // times up by these words.
    for (long n : {1000L, 10000L, 100000L}) {
        benchmark::RegisterBenchmark("Rectangle/index", rectangleIndex)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Rectangle/scan", rectangleScan)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Near/index", nearIndex)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Near/scan", nearScan)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Build/index", buildIndex)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Build/scan", buildScan)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
