// Writing and reading a large generated geodata set as a model XML file, against copying
// the same bytes from file to file in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataXMLFile.h"

namespace {

std::filesystem::path g_file;
std::filesystem::path g_copy;

// 10000 road links, each with a name, a number and a curve of 10 positions.
struct Data {
    std::unique_ptr<ZdiComposedTypeRegistry> registry;
    std::unique_ptr<ZdiGeodataSet> set;

    Data()
    {
        auto* spatial = new ZdiSpatialPropertyTypeRegistry("geometri", 1, 0);
        auto* curveType = new ZdiCurveSegmentType("kurve", "", false);
        spatial->addSpatialPropertyType(curveType);
        auto* attributes = new ZdiAttributeTypeRegistry("egenskaper", 1, 0);
        auto* name = new ZdiStringAttributeType("navn", "NAVN", "", false, 0, 1, nullptr);
        auto* number = new ZdiIntegerAttributeType("nummer", "NUMMER", "", false, 0, 1, nullptr);
        attributes->addAttributeType(name);
        attributes->addAttributeType(number);
        auto* features = new ZdiFeatureTypeRegistry("objekter", 1, 0, nullptr);
        auto* road = new ZdiFeatureType("Veglenke", "", false, 1);
        road->addAttributeType(name);
        road->addAttributeType(number);
        road->addSpatialType(curveType);
        features->addFeatureType(road);
        registry = std::make_unique<ZdiComposedTypeRegistry>("katalog", 1, 0, "SOSI", "4.5",
                                                             spatial, attributes, features);
        auto* srs = new ZdiCoordinateReferenceSystem(25832);
        set = std::make_unique<ZdiGeodataSet>(registry.get(), srs);
        for (int g = 0; g < 10000; ++g) {
            auto* feature = new ZdiFeature(road);
            feature->addAttribute(
                new ZdiStringAttribute("navn", name, "S\xF8rkedalsveien " + std::to_string(g)));
            feature->addAttribute(new ZdiIntegerAttribute("nummer", number, g));
            auto* line = new ZdiPolyline;
            for (int p = 0; p < 10; ++p)
                line->appendPosition(new ZdiPosition2D(598000.25 + g, 6643000.5 + p * 7));
            feature->addSpatial(new ZdiCurveSegment(curveType, srs, line));
            set->addComposite(feature);
        }
    }
};

Data& data()
{
    static Data d;
    return d;
}

void CopyBytes(benchmark::State& state)
{
    std::vector<char> bytes(std::filesystem::file_size(g_file));
    for (auto _ : state) {
        std::FILE* in = std::fopen(g_file.c_str(), "rb");
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        std::FILE* out = std::fopen(g_copy.c_str(), "wb");
        std::fwrite(bytes.data(), 1, got, out);
        std::fclose(out);
        benchmark::DoNotOptimize(got);
    }
}

void WriteSet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeGeodataXMLFile(g_copy.string(), data().set.get()));
}

void ReadSet(benchmark::State& state)
{
    for (auto _ : state) {
        ZdvGeodataXMLDocument document = readGeodataXMLFile(g_file.string());
        if (!document.ok())
            state.SkipWithError("the file does not read back");
        benchmark::DoNotOptimize(document.top().get());
    }
}

class Report : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Iteration)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string stem = "geodataxml-" + std::to_string(::getpid());
    g_file = std::filesystem::temp_directory_path() / (stem + ".xml");
    g_copy = std::filesystem::temp_directory_path() / (stem + "-copy.xml");
    if (!writeGeodataXMLFile(g_file.string(), data().set.get()))
        return 1;
    std::printf("%s: %ju bytes\n", g_file.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(g_file)));
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("CopyBytes", CopyBytes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteSet", WriteSet)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadSet", ReadSet)->Unit(benchmark::kMillisecond);
    Report report;
    benchmark::RunSpecifiedBenchmarks(&report);
    const double base = report.times["CopyBytes"];
    if (base > 0) {
        for (const auto& [name, time] : report.times) {
            if (name != "CopyBytes")
                std::printf("%s / CopyBytes: %.2f\n", name.c_str(), time / base);
        }
    }
    std::filesystem::remove(g_file);
    std::filesystem::remove(g_copy);
    return 0;
}
