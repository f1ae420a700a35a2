// Reading every point of a generated LAS 1.4 file (point format 7) with
// CLasLeser, in blocks and one by one, against a plain read of the same
// file's bytes in the same run. The number of points is the first argument
// that is a plain number (default 2,000,000).
//
// And LAZ: a cloud as a scanner gives it (half as many points) compressed by
// the tests' encoder, decoded by CLasLeser (on all threads and on one),
// against reading the same points from its LAS twin and against laz-perf
// decoding the same file in node (installed by the tests' set-up, ctest -R
// TirboLazPerfOppsett; its time is the decoding of the file in memory,
// without starting node).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <tbb/global_control.h>

#include "CLasLeser.h"
#include "LazTestSkriver.h"
#include "Number.h"
#include "UT_Sti.h"

namespace {

std::filesystem::path g_fil;
uint64_t g_antall = 2000000;
std::filesystem::path g_laz, g_lasTvilling;
uint64_t g_lazAntall = 0;

// Appends the n lowest bytes of v, lowest first, which is the byte order of LAS whatever the
// machine's own: put(b, 375, 2) adds 0x77 and 0x01.
void put(std::vector<uint8_t>& b, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// memcpy takes the bit pattern of the double without breaking the aliasing rules, and put then
// fixes the byte order.
void putD(std::vector<uint8_t>& b, double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    put(b, u, 8);
}

// The header is built by position: each resize pads with zeros up to the offset where the next
// field must start, so a field added or dropped between two of them shifts what follows.
void lagFil(const std::filesystem::path& sti, uint64_t antall)
{
    std::vector<uint8_t> h;
    h.insert(h.end(), {'L', 'A', 'S', 'F'});
    put(h, 0, 4);
    h.resize(24, 0);
    h.push_back(1);
    h.push_back(4);
    h.resize(94, 0);
    put(h, 375, 2);  // header size
    put(h, 375, 4);  // point data
    put(h, 0, 4);    // records
    h.push_back(7);  // format
    put(h, 36, 2);   // record length
    // Point formats from 6 up leave the old 32-bit count at zero; the real count goes in the
    // 64-bit field further down. The resize after it also zeroes the old counts per return.
    put(h, 0, 4);    // 32-bit count
    h.resize(131, 0);
    // Scale factors, then offsets: a stored x of 400000 means 400000 * 0.01 + 500000 = 504000.
    putD(h, 0.01), putD(h, 0.01), putD(h, 0.01);
    putD(h, 500000), putD(h, 6600000), putD(h, 0);
    // Largest before smallest for each axis. The modulos in the point loop keep the coordinates
    // inside these bounds: the largest stored x, 999999, gives 509999.99.
    putD(h, 510000), putD(h, 500000), putD(h, 6610000), putD(h, 6600000), putD(h, 1000), putD(h, 0);
    put(h, 0, 8);    // wave packets
    put(h, 0, 8);    // extended records
    put(h, 0, 4);
    put(h, antall, 8);
    h.resize(375, 0);

    std::FILE* f = std::fopen(sti.c_str(), "wb");
    std::fwrite(h.data(), 1, h.size(), f);
    std::vector<uint8_t> p;
    p.reserve(36 * 8192);
    for (uint64_t i = 0; i < antall; ++i) {
        put(p, i * 7 % 1000000, 4);
        put(p, i * 13 % 1000000, 4);
        put(p, i % 100000, 4);
        put(p, i & 0xFFFF, 2);
        // Return number in the low four bits and number of returns in the high four: 1 | 2 << 4 is
        // 33, the first of two returns.
        p.push_back(static_cast<uint8_t>(1 | 2 << 4));
        p.push_back(0);
        p.push_back(static_cast<uint8_t>(i % 20));
        p.push_back(0);
        put(p, 0, 2);
        put(p, 1, 2);
        putD(p, 1000.0 + static_cast<double>(i));
        put(p, i & 0xFFFF, 2), put(p, 0x8000, 2), put(p, 0xFFFF, 2);
        // The fields above add up to 36 bytes, so the buffer is written after exactly 8,192
        // points. clear keeps the capacity, so it is not allocated again.
        if (p.size() >= 36 * 8192) {
            std::fwrite(p.data(), 1, p.size(), f);
            p.clear();
        }
    }
    // The rest after the last full buffer: 1,152 points of 2,000,000, and nothing when the count
    // is a multiple of 8,192.
    std::fwrite(p.data(), 1, p.size(), f);
    std::fclose(f);
}

void RaaLesing(benchmark::State& state)
{
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        std::FILE* f = std::fopen(g_fil.c_str(), "rb");
        size_t n = 0, sum = 0;
        // The test for n > 0 also keeps the index n - 1 valid. One byte of each block goes into
        // the sum, so the data read is used.
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            sum += n + static_cast<unsigned char>(buf[n - 1]);
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_antall));
}

// Every point of the file in blocks: 8,192 as the file base's groups take
// them.
void lesAlle(benchmark::State& state, const std::filesystem::path& fil, uint64_t antall, size_t blokkStorrelse = 8192)
{
    // Allocated once outside the timed loop, while the reader is opened anew in each iteration and
    // its opening is part of the time.
    std::vector<LasPunkt> blokk(blokkStorrelse);
    const std::u16string sti = UT_FraPath(fil);
    for (auto _ : state) {
        CLasLeser las;
        if (!las.Aapne(sti)) {
            state.SkipWithError("open failed");
            return;
        }
        double sum = 0;
        // The last block can be short, so only the first n points are summed; the rest of the
        // vector still holds points from the block before. Zero ends the loop.
        while (size_t n = las.LesPunkter(blokk))
            for (size_t i = 0; i < n; ++i)
                sum += blokk[i].x + blokk[i].klasse;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * antall));
}

// Blocks of state.range(0) points.
void LesPunkter(benchmark::State& state)
{
    lesAlle(state, g_fil, g_antall, static_cast<size_t>(state.range(0)));
}

void LesPunkt(benchmark::State& state)
{
    const std::u16string sti = UT_FraPath(g_fil);
    for (auto _ : state) {
        CLasLeser las;
        if (!las.Aapne(sti)) {
            state.SkipWithError("open failed");
            return;
        }
        LasPunkt p;
        double sum = 0;
        while (las.LesPunkt(p))
            sum += p.x + p.klasse;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_antall));
}

void LazLesPunkter(benchmark::State& state)
{
    lesAlle(state, g_laz, g_lazAntall);
}

void LazLesPunkterEnTraad(benchmark::State& state)
{
    // The limit lasts as long as this object, so it must live through the call below; when it is
    // destroyed, later benchmarks get their threads back.
    tbb::global_control en(tbb::global_control::max_allowed_parallelism, 1);
    lesAlle(state, g_laz, g_lazAntall);
}

void LasTvillingLesPunkter(benchmark::State& state)
{
    lesAlle(state, g_lasTvilling, g_lazAntall);
}

// laz-perf's decoding time in milliseconds (the best of three runs), or a
// negative number when it cannot run.
double lazperfTid()
{
    if (!std::filesystem::exists(std::filesystem::path(LAZPERF_MAPPE) / "node_modules" / "laz-perf"))
        return -1;
    const std::filesystem::path ut = g_laz.string() + ".lazperf";
    const std::string kommando = std::string("node '") + LAZPERF_SKRIPT + "' '" + LAZPERF_MAPPE + "' '" +
                                 g_laz.string() + "' '" + ut.string() + "' --tid";
    double best = -1;
    for (int i = 0; i < 3; ++i) {
        std::FILE* p = ::popen(kommando.c_str(), "r");
        if (!p)
            return -1;
        char linje[256] = {};
        const bool lest = std::fgets(linje, sizeof linje, p) != nullptr;
        // Closed before the result is judged, so the process is waited for even when it printed
        // nothing.
        const int status = ::pclose(p);
        unsigned format = 0, lengde = 0;
        unsigned long long antall = 0;
        double ms = 0;
        // A time counts only if the command succeeded, all four fields were read and the number of
        // points is that of our file; otherwise the comparison is dropped.
        if (!lest || status != 0 || plat::scan(linje, "%u %u %llu %lf", &format, &lengde, &antall, &ms) != 4 ||
            antall != g_lazAntall)
            return -1;
        // A negative best means no time yet: runs of 12, 10 and 11 ms give 12, 10 and 10.
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::filesystem::remove(ut);
    return best;
}

// Prints as the console reporter does, but also keeps the times so that main can compute ratios
// after the runs.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Only plain runs are kept, not aggregates such as a mean. The argument is part of the
        // key, so the two block sizes stay apart as LesPunkter/8192 and LesPunkter/256.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                tider[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tider;
};

} // namespace

int main(int argc, char** argv)
{
    // Testing the first character for 1 to 9 passes over the benchmark library's own flags, and
    // also 0, which leaves the default.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] >= '1' && argv[i][0] <= '9')
            g_antall = std::strtoull(argv[i], nullptr, 10);
    g_fil = std::filesystem::temp_directory_path() / ("lasbench-" + std::to_string(::getpid()) + ".las");
    lagFil(g_fil, g_antall);
    // At least one point, so the division by g_lazAntall in the report holds even when g_antall is
    // 1.
    g_lazAntall = std::max<uint64_t>(1, g_antall / 2);
    g_laz = std::filesystem::temp_directory_path() / ("lasbench-" + std::to_string(::getpid()) + ".laz");
    g_lasTvilling = std::filesystem::temp_directory_path() / ("lasbench-" + std::to_string(::getpid()) + "-tvilling.las");
    uint64_t lazBytes = 0, lasBytes = 0;
    {
        // Both files come from the same cloud, which makes their times comparable. The block frees
        // the buffers before anything is measured and leaves only the sizes.
        const auto tv = tirbotest::lagTvilling(tirbotest::lagSky(7, g_lazAntall, 2024));
        std::FILE* f = std::fopen(g_laz.c_str(), "wb");
        std::fwrite(tv.laz.data(), 1, tv.laz.size(), f);
        std::fclose(f);
        f = std::fopen(g_lasTvilling.c_str(), "wb");
        std::fwrite(tv.las.data(), 1, tv.las.size(), f);
        std::fclose(f);
        lazBytes = tv.laz.size();
        lasBytes = tv.las.size();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("RaaLesing", RaaLesing)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LesPunkter", LesPunkter)->Arg(8192)->Arg(256)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LesPunkt", LesPunkt)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LazLesPunkter", LazLesPunkter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LazLesPunkterEnTraad", LazLesPunkterEnTraad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LasTvillingLesPunkter", LasTvillingLesPunkter)->Unit(benchmark::kMillisecond);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    // A benchmark left out by a filter gives 0 here, since the map inserts a zero for a missing
    // key; hence the tests for > 0 before dividing.
    const double grunn = rapport.tider["RaaLesing"];
    std::printf("%llu points of 36 bytes\n", static_cast<unsigned long long>(g_antall));
    for (const auto& [navn, tid] : rapport.tider) {
        // A prefix test: it skips the Laz and Las names, which have another number of points and
        // are reported below, and lets LesPunkt and LesPunkter through.
        if (navn.rfind("La", 0) == 0)
            continue;
        // Points per millisecond divided by 1000 is million points per second: 2,000,000 points in
        // 50 ms give 40.0.
        if (tid > 0)
            std::printf("%s: %.1f million points/s", navn.c_str(), static_cast<double>(g_antall) / tid / 1000.0);
        if (grunn > 0 && navn != "RaaLesing")
            std::printf(", time / RaaLesing: %.2f", tid / grunn);
        std::printf("\n");
    }

    // LAZ: points per second, and the ratios against the LAS twin and laz-perf.
    std::printf("LAZ: %llu points of format 7, %.1f MB compressed from %.1f MB (%.1f bytes a point), %d threads\n",
                static_cast<unsigned long long>(g_lazAntall), static_cast<double>(lazBytes) / 1e6,
                static_cast<double>(lasBytes) / 1e6, static_cast<double>(lazBytes) / static_cast<double>(g_lazAntall),
                static_cast<int>(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
    const double las = rapport.tider["LasTvillingLesPunkter"];
    // Must run before g_laz is removed at the end, as node reads that file.
    const double lp = lazperfTid();
    const auto mpts = [](double ms) { return static_cast<double>(g_lazAntall) / ms / 1000.0; };
    for (const char* navn : {"LazLesPunkter", "LazLesPunkterEnTraad", "LasTvillingLesPunkter"}) {
        const double tid = rapport.tider[navn];
        if (tid <= 0)
            continue;
        std::printf("%s: %.2f million points/s", navn, mpts(tid));
        if (las > 0 && std::string(navn) != "LasTvillingLesPunkter")
            std::printf(", time / LAS twin: %.2f", tid / las);
        // This ratio is turned the other way from the one above: over 1 means that CLasLeser is
        // the faster, while over 1 against the twin means slower.
        if (lp > 0 && std::string(navn) != "LasTvillingLesPunkter")
            std::printf(", laz-perf time / time: %.2f", lp / tid);
        std::printf("\n");
    }
    if (lp > 0)
        std::printf("laz-perf (node): %.2f million points/s\n", mpts(lp));
    else
        std::printf("laz-perf (node): not run (node or laz-perf missing: ctest -R TirboLazPerfOppsett installs it)\n");
    std::filesystem::remove(g_fil);
    std::filesystem::remove(g_laz);
    std::filesystem::remove(g_lasTvilling);
    return 0;
}
