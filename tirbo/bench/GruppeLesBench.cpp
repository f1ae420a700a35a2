// Reading every group of a large generated ZOZO file into the file base
// (group text decoded, ring buffer, tables and rectangles written), against a
// plain fgets loop over the same file in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CTirbo.h"
#include "TirboTestHjelp.h"

namespace {

std::filesystem::path g_fil;

void lagFil(const std::filesystem::path& sti)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    // The literal is split before "DE" because a hex escape takes every hex digit that follows, so
    // \x85 would otherwise swallow the D and the E.
    std::fputs("\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
               "...ORIGO-N\xC3\x98 0 0\r\n...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n"
               "...MIN-N\xC3\x98 6649800 597000\r\n...MAX-N\xC3\x98 6650300 598000\r\n",
               f);
    // Each group is 16 lines, 4 of text and 12 of points, so the file holds 640,000 group lines
    // plus 9 of header and the closing one.
    for (int g = 1; g <= 40000; ++g) {
        std::fprintf(f, ".KURVE %d:\r\n..OBJTYPE Veglenke\r\n..NAVN \"S\xC3\xB8rkedalsveien %d\"\r\n..N\xC3\x98\r\n", g,
                     g);
        for (int p = 0; p < 12; ++p)
            std::fprintf(f, "%d %d\r\n", 664980000 + g * 10 + p, 59700000 + p * 7);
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
        // The longest line is far shorter than the buffer, so one call takes one line and n ends
        // at 640,010.
        while (std::fgets(buf, sizeof buf, f))
            ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}

void LesGrupper(benchmark::State& state)
{
    for (auto _ : state) {
        // A new CTirbo for every iteration puts its construction and destruction inside the
        // measured time.
        CTirbo t;
        LC_FILADM* f = tirbotest::inkluder(t, g_fil);
        benchmark::DoNotOptimize(f->lAntGr);
        t.LC_LukkFil(f, LC_IDX_SLETT);
    }
}

// Registration happens before main, but g_fil is read only when the benchmarks run, after main has
// set it.
BENCHMARK(Fgets)->Unit(benchmark::kMillisecond);
BENCHMARK(LesGrupper)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char mal[] = "/tmp/tirbogruppebenchXXXXXX";
    if (!mkdtemp(mal))
        return 1;
    const std::filesystem::path katalog(mal);
    g_fil = katalog / "stor.sos";
    lagFil(g_fil);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(katalog);
    return 0;
}
