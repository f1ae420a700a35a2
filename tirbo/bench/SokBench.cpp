// Geographical search measured against a brute-force scan of the group
// rectangles in the same run: windows of several sizes (a share of the
// base's extent in both directions) are searched with LC_SokOmr,
// LC_SokFoerste and LC_SokNeste, and the same windows are answered by
// testing every group's rectangle. Windows narrower than a tenth of the
// extent go through the R-tree; wider ones are scans themselves.
//
//   TirboSokBench [--grupper=N] [benchmark options]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

int64_t g_grupper = 200000;
constexpr double OMFANG = 100000.0;  // metres each way
// The pair 0.09 and 0.11 brackets the tenth where the search changes method, so the report shows
// the step: windows 9,000 m and 11,000 m wide.
const std::array<double, 6> ANDELER = {0.001, 0.01, 0.05, 0.09, 0.11, 0.5};
constexpr int VINDUER = 100;

// Both point at what main opens in its inner block, so the benchmarks may only run while that
// block's base is alive.
CTirbo* g_t = nullptr;
LC_FILADM* g_fil = nullptr;
// Shortest time of a pass, in seconds. The key is the kind plus std::to_string of the share, such
// as "sok0.001000"; rapport must build it the same way.
std::map<std::string, double> g_tid;
std::map<double, int64_t> g_treff;

// Keeps the smallest time seen under a name; the first is stored whatever it is.
void noter(const std::string& navn, double sek)
{
    auto it = g_tid.find(navn);
    if (it == g_tid.end() || sek < it->second)
        g_tid[navn] = sek;
}

double naa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Points, short curves and lines spread over the extent (unit 0.01).
void lagZozo(const fs::path& sti, int64_t antall)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    // The literal is split before "DE" because a hex escape takes every hex digit that follows, so
    // D and E would otherwise join \x85.
    std::fprintf(f, "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                    "...ORIGO-N\xC3\x98 0 0\r\n...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n"
                    "...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 %.0f %.0f\r\n",
                 OMFANG, OMFANG);
    // The fixed seed gives the same file for the same number of groups, which keeps runs
    // comparable.
    std::mt19937 tilf(3);
    // Coordinates are in hundredths of a metre: 100,000 m becomes 10,000,000.
    const long maks = static_cast<long>(OMFANG * 100);
    for (int64_t g = 1; g <= antall; ++g) {
        const long n0 = static_cast<long>(tilf() % static_cast<unsigned long>(maks));
        const long e0 = static_cast<long>(tilf() % static_cast<unsigned long>(maks));
        if (g % 3 == 0) {
            std::fprintf(f, ".PUNKT %lld:\r\n..OBJTYPE Punkt\r\n..N\xC3\x98\r\n%ld %ld\r\n", static_cast<long long>(g),
                         n0, e0);
        } else {
            std::fprintf(f, ".KURVE %lld:\r\n..OBJTYPE Kurve\r\n..N\xC3\x98\r\n", static_cast<long long>(g));
            // Steps of 700 and 400 units make a curve span 28 m by 16 m over its five points;
            // points past the extent are clamped to its edge.
            for (int p = 0; p < 5; ++p)
                std::fprintf(f, "%ld %ld\r\n", std::min(maks, n0 + p * 700), std::min(maks, e0 + p * 400));
        }
    }
    std::fputs(".SLUTT\r\n", f);
    std::fclose(f);
}

std::vector<std::array<double, 4>> vinduer(double andel)
{
    // Seeded from the share alone, so Sok and Skann get identical windows; their hit counts could
    // not be compared otherwise.
    std::mt19937 tilf(static_cast<unsigned>(andel * 1e6));
    const double b = OMFANG * andel;
    // The low corner stops one window width short of the edge, so windows stay inside: at share
    // 0.5 it is drawn from 0 to 50,000.
    std::uniform_real_distribution<double> pos(0, OMFANG - b);
    std::vector<std::array<double, 4>> v;
    for (int i = 0; i < VINDUER; ++i) {
        const double a = pos(tilf), n = pos(tilf);
        v.push_back({a, n, a + b, n + b});
    }
    return v;
}

void Sok(benchmark::State& state, double andel)
{
    const auto v = vinduer(andel);
    int64_t treff = 0;
    for (auto _ : state) {
        const double t0 = naa();
        // Reset for each pass, so the count left at the end is that of one pass over the windows,
        // not the sum of three.
        treff = 0;
        for (const auto& w : v) {
            LC_GEOSOK sok;
            g_t->LC_SokOmr(&sok, w[0], w[1], w[2], w[3]);
            LC_BGR b;
            for (int16_t r = g_t->LC_SokFoerste(&sok, &b); r; r = g_t->LC_SokNeste(&sok, &b))
                ++treff;
        }
        noter("sok" + std::to_string(andel), naa() - t0);
    }
    // Skann compares its own count with this one, so the search must run first for each share.
    g_treff[andel] = treff;
    benchmark::DoNotOptimize(treff);
    state.counters["treff"] = static_cast<double>(treff);
}

// The baseline: every group's rectangle tested against every window.
void Skann(benchmark::State& state, double andel)
{
    const auto v = vinduer(andel);
    int64_t treff = 0;
    for (auto _ : state) {
        const double t0 = naa();
        treff = 0;
        // Group 0 is the file head, so counting starts at 1.
        for (const auto& w : v)
            for (int32_t nr = 1; nr < g_fil->lAntGr; ++nr) {
                const LI_GEO_ELEMENT* el = g_t->LI_GetGeo(g_fil, nr);
                // Edges count as overlap: a rectangle starting at exactly 100 is hit by a window
                // ending at 100.
                if (el && el->dOmr[2] >= w[0] && el->dOmr[3] >= w[1] && w[2] >= el->dOmr[0] && w[3] >= el->dOmr[1])
                    ++treff;
            }
        noter("skann" + std::to_string(andel), naa() - t0);
    }
    // Without a recorded search, as when a filter leaves it out, there is nothing to compare and
    // the check is passed over.
    if (g_treff.count(andel) && g_treff[andel] != treff)
        state.SkipWithError("the search and the scan disagree");
    benchmark::DoNotOptimize(treff);
}

void rapport()
{
    std::printf("\nGeografisk søk, %d vinduer per størrelse, %lld grupper:\n", VINDUER,
                static_cast<long long>(g_grupper));
    for (double a : ANDELER) {
        // A benchmark that did not run reads as 0 here, hence the guard on the division below.
        const double s = g_tid["sok" + std::to_string(a)], k = g_tid["skann" + std::to_string(a)];
        std::printf("  vindu %5.1f %% av omfanget: %9.3f ms  skann av rektanglene %9.3f ms  forhold %.4f  (%lld treff)\n",
                    a * 100, s * 1000, k * 1000, k > 0 ? s / k : 0.0, static_cast<long long>(g_treff[a]));
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    // Starts at 0 to keep the program name, which the benchmark library expects first; --grupper
    // is held back from it.
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--grupper=", 0) == 0)
            g_grupper = std::stoll(a.substr(10));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);

    std::string mal = (fs::temp_directory_path() / "tirbosokbenchXXXXXX").string();
    // mkdtemp writes the final name over the X characters in mal itself.
    if (!mkdtemp(mal.data()))
        return 1;
    const fs::path katalog = mal;
    const fs::path fil = katalog / "Sok.sos";
    lagZozo(fil, g_grupper);
    int rc = 0;
    {
        // This block destroys the base before the folder with its files is removed.
        CTirbo t;
        g_t = &t;
        int16_t status = 0;
        if (!t.LC_OpenSos(UT_FraPath(fil), LC_IDX_BYGG, 0, &g_fil, &status)) {
            std::fprintf(stderr, "kan ikke åpne %s\n", fil.c_str());
            rc = 1;
        } else {
            for (double a : ANDELER) {
                benchmark::RegisterBenchmark(("Sok/" + std::to_string(a)).c_str(), Sok, a)
                    ->Unit(benchmark::kMillisecond)->Iterations(3);
                benchmark::RegisterBenchmark(("Skann/" + std::to_string(a)).c_str(), Skann, a)
                    ->Unit(benchmark::kMillisecond)->Iterations(3);
            }
            benchmark::Initialize(&n, args.data());
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            rapport();
        }
        g_t = nullptr;
    }
    fs::remove_all(katalog);
    return rc;
}
