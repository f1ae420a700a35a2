// Writing and reading a large generated geodata set as a model XML file, against copying
// the same bytes from file to file in the same run; and reading a file whose one start tag
// has N attributes more than its class has (10,000 and 100,000), against a tenth of them
// (linear: about 10).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// main writes the generated set to this path once, before the benchmarks run. CopyBytes and
// ReadSet only read it, while WriteSet and CopyBytes write to g_copy, so the input keeps the same
// bytes in each iteration. widePath derives its names from this path too, so main sets it before
// anything else runs.
std::filesystem::path g_file;
std::filesystem::path g_copy;

// Road links (10000 by default), each with a name, a number and a curve of 10 positions.
struct Data {
    // Declared before set, so set is destroyed first, while the registry whose pointer it was
    // given still exists.
    std::unique_ptr<ZdiComposedTypeRegistry> registry;
    std::unique_ptr<ZdiGeodataSet> set;

    explicit Data(int links = 10000)
    {
        // Types come before objects: name, number and curveType each go into a registry and into
        // road as well, and the attributes and the curve segment below take the same pointers
        // again.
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
        // g drives the name, the number and the place. Link 3 has the number 3, x = 598003.25 and
        // y from 6643000.5 up to 6643063.5 (p = 9).
        for (int g = 0; g < links; ++g) {
            auto* feature = new ZdiFeature(road);
            // The hexadecimal escape ends before the r, which is no hexadecimal digit, so it gives
            // the single byte F8.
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
    // Built at the first call, which main makes when it writes g_file, so no benchmark times the
    // building.
    static Data d;
    return d;
}

void CopyBytes(benchmark::State& state)
{
    // Sized once outside the loop, so the allocation is not timed; the opens and closes inside the
    // loop are.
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
    // Writes over g_copy and leaves g_file alone, which ReadSet and CopyBytes still need whole.
    for (auto _ : state)
        benchmark::DoNotOptimize(writeGeodataXMLFile(g_copy.string(), data().set.get()));
}

void ReadSet(benchmark::State& state)
{
    for (auto _ : state) {
        // The document lives for one iteration, so its destruction is timed along with the
        // reading.
        ZdvGeodataXMLDocument document = readGeodataXMLFile(g_file.string());
        if (!document.ok())
            state.SkipWithError("the file does not read back");
        benchmark::DoNotOptimize(document.top().get());
    }
}

std::filesystem::path widePath(int n)
{
    // For a g_file named geodataxml-77.xml and n = 1000 this gives geodataxml-77-1000.xml in the
    // same directory. main calls it again to remove the files.
    return g_file.parent_path() / (g_file.stem().string() + "-" + std::to_string(n) + ".xml");
}

// A set of one road link, its start tag with n attributes more.
std::filesystem::path wideFile(int n)
{
    const std::filesystem::path path = widePath(n);
    // The library may call a benchmark function several times while it settles the number of
    // iterations; the file is made only the first time.
    if (std::filesystem::exists(path))
        return path;
    static Data one(1);
    if (!writeGeodataXMLFile(path.string(), one.set.get()))
        return path;
    std::string text;
    {
        // The block closes the input before the same path is opened for writing below.
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // For n = 2 this is a0="1" and a1="1", each after a blank. The names differ, so none counts as
    // a repeated attribute.
    std::string more;
    for (int i = 0; i < n; ++i)
        more += " a" + std::to_string(i) + "=\"1\"";
    // The blank after the name keeps the search from stopping at a longer name such as
    // ZdiFeatureType.
    const std::size_t tag = text.find("<ZdiFeature ");
    text.insert(text.find('>', tag), more);
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void ReadWideTag(benchmark::State& state)
{
    // Made before the loop, so only the reading is timed.
    const std::filesystem::path path = wideFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ZdvGeodataXMLDocument document = readGeodataXMLFile(path.string());
        // The attributes its class lacks are told.
        if (document.errors().empty())
            state.SkipWithError("the attributes are not told");
        benchmark::DoNotOptimize(document.top().get());
    }
}

// Prints as the console reporter does and also keeps the times by name, from which main works out
// the ratios.
class Report : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            // Aggregates such as a mean are passed over; a later run of the same name replaces the
            // earlier one. The times are in the unit of the benchmark, milliseconds for those
            // registered here, so they can be divided by each other.
            if (r.run_type == Run::RT_Iteration)
                times[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // The process number keeps two benchmarks running at once from sharing files.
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
    // 1000 is here as the tenth of 10000, 10000 also as the tenth of 100000.
    const int wide[] = {1000, 10000, 100000};
    for (const int n : wide)
        benchmark::RegisterBenchmark("ReadWideTag", ReadWideTag)->Arg(n)->Unit(benchmark::kMillisecond);
    Report report;
    benchmark::RunSpecifiedBenchmarks(&report);
    // Looking up a name that a filter left out gives 0, and the ratios are then skipped instead of
    // dividing by it.
    const double base = report.times["CopyBytes"];
    if (base > 0) {
        for (const char* name : {"WriteSet", "ReadSet"}) {
            if (report.times.count(name))
                std::printf("%s / CopyBytes: %.2f\n", name, report.times[name] / base);
        }
    }
    // With 5 ms for 10000 attributes and 50 ms for 100000 the second line shows 10.0; quadratic
    // reading would come to about 100.
    for (const int n : {10000, 100000}) {
        const std::string big = "ReadWideTag/" + std::to_string(n), tenth = "ReadWideTag/" + std::to_string(n / 10);
        if (report.times.count(big) && report.times[tenth] > 0)
            std::printf("%s / %s: %.1f (linear: about 10)\n", big.c_str(), tenth.c_str(),
                        report.times[big] / report.times[tenth]);
    }
    std::filesystem::remove(g_file);
    std::filesystem::remove(g_copy);
    // Removing a file that was never made, as when a filter left its width out, just returns
    // false.
    for (const int n : wide)
        std::filesystem::remove(widePath(n));
    return 0;
}
