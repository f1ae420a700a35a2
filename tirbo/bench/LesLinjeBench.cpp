// Reading the lines of a large generated ZOZO file with the file base's
// readers, against a plain fgets loop over the same file in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "UT_Fil.h"
#include "UT_Sti.h"

namespace {

std::filesystem::path g_fil;

void lagFil(const std::filesystem::path& sti)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    std::fputs(".HODE\r\n..TEGNSETT ISO8859-10\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ENHET 0.01\r\n", f);
    for (int g = 1; g <= 40000; ++g) {
        // Here the Norwegian letters are single bytes, as the character set in the header says. No
        // split literal is needed, since neither escape is followed by a hex digit.
        std::fprintf(f, ".KURVE %d:\r\n..OBJTYPE Veglenke\r\n..NAVN \"S\xF8rkedalsveien %d\"\r\n..N\xD8\r\n", g, g);
        for (int p = 0; p < 12; ++p)
            std::fprintf(f, "%d %d\r\n", 664980000 + g * 10 + p, 59700000 + p * 7);
        // One comment line after every hundredth group, 400 in all, so that the readers also meet
        // lines outside the groups.
        if (g % 100 == 0)
            std::fputs("! kommentar\r\n", f);
    }
    std::fputs(".SLUTT\r\n", f);
    std::fclose(f);
}

void Fgets(benchmark::State& state)
{
    char buf[2048];
    for (auto _ : state) {
        std::FILE* f = std::fopen(g_fil.c_str(), "rb");
        size_t n = 0;
        // Every line fits in the buffer, so n counts lines: 5 of header, 640,000 in groups, 400
        // comments and the last, 640,406.
        while (std::fgets(buf, sizeof buf, f))
            ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}

void LesLinje(benchmark::State& state)
{
    char16_t buf[2048];
    for (auto _ : state) {
        std::FILE* f = std::fopen(g_fil.c_str(), "rb");
        size_t n = 0;
        // Zero means a line was read; any other value ends the loop. The 2048 is the buffer's
        // length in char16_t, not in bytes.
        while (UT_LesLinje(f, 2048, buf) == 0)
            ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}

void LesLinjePause(benchmark::State& state)
{
    char16_t buf[2048];
    for (auto _ : state) {
        std::FILE* f = std::fopen(g_fil.c_str(), "rb");
        size_t n = 0;
        // Same loop and buffer as LesLinje, so a difference in time comes from the reader alone.
        while (UT_LesLinjePause(f, 2048, buf) == 0)
            ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}

class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates are left out. With repetitions, each run replaces the one before, so the last
        // one stays.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                tider[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tider;
};

} // namespace

int main(int argc, char** argv)
{
    g_fil = std::filesystem::temp_directory_path() / ("lesling-" + std::to_string(::getpid()) + ".sos");
    lagFil(g_fil);
    benchmark::Initialize(&argc, argv);
    // Fgets is the base of the ratios; the others are measured against it.
    benchmark::RegisterBenchmark("Fgets", Fgets)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LesLinje", LesLinje)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LesLinjePause", LesLinjePause)->Unit(benchmark::kMillisecond);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    const double grunn = rapport.tider["Fgets"];
    // If a filter left Fgets out, the lookup gives 0 and no ratios are printed. Otherwise 30 ms
    // against 20 ms prints as 1.50.
    if (grunn > 0)
        for (const auto& [navn, tid] : rapport.tider)
            if (navn != "Fgets")
                std::printf("%s / Fgets: %.2f\n", navn.c_str(), tid / grunn);
    std::filesystem::remove(g_fil);
    return 0;
}
