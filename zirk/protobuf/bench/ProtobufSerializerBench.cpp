// The features of a large geodata set written by the serializer (on a thread pool, as
// feature blocks) against a baseline in the same run: the same feature records written
// one after the other on the calling thread; and the same for reading them back with the
// deserializer. The report ends with the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "ProtobufDeserializer.h"
#include "ProtobufReader.h"
#include "ProtobufSerializer.h"
#include "ProtobufWriter.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialReferenceSystem.h"

namespace {

constexpr int featureCount = 20000;
constexpr int positionsPerCurve = 40;

// A set of features with a few attributes and a curve each, in one reference system.
std::unique_ptr<ZdiGeodataSet> makeSet()
{
    auto set = std::make_unique<ZdiGeodataSet>();
    auto* crs = new ZdiCoordinateReferenceSystem(25832);
    crs->setPersistentID(9);
    set->setSpatialReferenceSystem(crs);
    for (int i = 0; i < featureCount; ++i) {
        auto* feature = new ZdiFeature();
        feature->setPersistentID(1000 + i);
        feature->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, "Veglenke"));
        feature->addAttribute(new ZdiIntegerAttribute("NR", nullptr, i));
        feature->addAttribute(new ZdiRealAttribute("H\xD8YDE", nullptr, 12.5 + i));
        auto* line = new ZdiPolyline();
        for (int p = 0; p < positionsPerCurve; ++p)
            line->appendPosition(new ZdiPosition3D(600000.0 + i + p, 6600000.0 + p, 10.0 * p));
        auto* curve = new ZdiCurveSegment(nullptr, crs, line);
        curve->setPersistentID(100000 + i);
        feature->addSpatial(curve);
        set->addComposite(feature);
    }
    return set;
}

ZdiGeodataSet& theSet()
{
    static std::unique_ptr<ZdiGeodataSet> set = makeSet();
    return *set;
}

constexpr int outputSize = 256 << 20;

void BM_FeaturesOneAfterTheOther(benchmark::State& state)
{
    ZdiGeodataSet& set = theSet();
    ProtobufMemoryWriter output;
    output.createBuffer(outputSize);
    for (auto _ : state) {
        output.empty();
        ProtobufSerializer serializer;
        for (int i = 0; i < set.numComposites(); ++i)
            serializer.to_buffer(set.getComposite(static_cast<std::uint32_t>(i)), &output);
        benchmark::DoNotOptimize(output.getOffset());
    }
    state.SetBytesProcessed(state.iterations() * output.getOffset());
}

void BM_GeodataSetInParallel(benchmark::State& state)
{
    ZdiGeodataSet& set = theSet();
    ProtobufMemoryWriter output;
    output.createBuffer(outputSize);
    for (auto _ : state) {
        output.empty();
        ProtobufSerializer serializer;
        serializer.to_buffer(&set, &output);
        benchmark::DoNotOptimize(output.getOffset());
    }
    state.SetBytesProcessed(state.iterations() * output.getOffset());
}

// The features as separate roots, and the set with its feature blocks.
const std::string& featureStream()
{
    static const std::string bytes = [] {
        ProtobufMemoryWriter output;
        output.createBuffer(outputSize);
        // Each root complete, as the interface writes roots: a root read later never
        // refers to an object of an earlier one, which is freed in between.
        ProtobufSerializer serializer;
        for (int i = 0; i < theSet().numComposites(); ++i) {
            const auto* feature = static_cast<const ZdiFeature*>(
                theSet().getComposite(static_cast<std::uint32_t>(i)));
            serializer.serialize(feature, &output);
        }
        return output.toString();
    }();
    return bytes;
}

const std::string& setStream()
{
    static const std::string bytes = [] {
        ProtobufMemoryWriter output;
        output.createBuffer(outputSize);
        ProtobufSerializer serializer;
        serializer.to_buffer(&theSet(), &output);
        return output.toString();
    }();
    return bytes;
}

void BM_ReadFeaturesOneAfterTheOther(benchmark::State& state)
{
    const std::string& bytes = featureStream();
    for (auto _ : state) {
        ProtobufMemoryReader input;
        input.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
        ProtobufDeserializer deserializer;
        for (int i = 0; i < featureCount; ++i)
            benchmark::DoNotOptimize(deserializer.deserialize<ZdiFeature>(&input));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadGeodataSetInParallel(benchmark::State& state)
{
    const std::string& bytes = setStream();
    for (auto _ : state) {
        ProtobufMemoryReader input;
        input.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
        ProtobufDeserializer deserializer;
        benchmark::DoNotOptimize(deserializer.deserialize<ZdiGeodataSet>(&input));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_FeaturesOneAfterTheOther)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GeodataSetInParallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFeaturesOneAfterTheOther)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadGeodataSetInParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs and, at the end, the parallel set's speed against the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto base = times_.find("BM_FeaturesOneAfterTheOther/real_time");
        const auto parallel = times_.find("BM_GeodataSetInParallel/real_time");
        if (base != times_.end() && parallel != times_.end() && parallel->second > 0)
            std::printf("parallel geodata set: %.2f x the speed of one thread (%d features)\n",
                        base->second / parallel->second, featureCount);
        const auto readBase = times_.find("BM_ReadFeaturesOneAfterTheOther/real_time");
        const auto readParallel = times_.find("BM_ReadGeodataSetInParallel/real_time");
        if (readBase != times_.end() && readParallel != times_.end() && readParallel->second > 0)
            std::printf("reading in parallel: %.2f x the speed of one thread (%d features)\n",
                        readBase->second / readParallel->second, featureCount);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
