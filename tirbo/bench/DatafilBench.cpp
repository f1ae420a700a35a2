// Opening data files into the file base, measured against baselines of the
// same run:
//   - the first open and index of a generated ZOZO file (about a million
//     groups of every kind) against a plain read and line split of its bytes;
//   - reopening with a current index against the first open;
//   - random LC_RxGr against plain reads of the same records;
//   - K group edits with the pending interval 0, inside a CTirboMasseEndring
//     and with interval 100;
//   - a LAS import against a plain read of the file.
// The first open is also measured on a quarter of the file, so that a step
// that grows faster than the file shows as a lower rate.
//
//   TirboDatafilBench [--grupper=N] [--punkter=N] [--endringer=K] [benchmark options]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LasTestSkriver.h"
#include "UT_Sti.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;

namespace {

int64_t g_grupper = 1000000;
int64_t g_punkter = 4000000;
int32_t g_endringer = 20000;
fs::path g_katalog;
fs::path g_stor, g_liten, g_las;

// The best time of each measurement, in seconds.
std::map<std::string, double> g_tid;

// Keeps the lowest time seen under a name, so a run disturbed by other work does not count once a
// better one exists. rapport looks the times up by these same names.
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

void lagLas(const fs::path& sti, int64_t antall)
{
    tirbotest::TLas l;
    l.minor = 2;
    l.formatByte = 3;
    l.punkter.reserve(static_cast<size_t>(antall));
    for (int64_t i = 0; i < antall; ++i) {
        LasPunkt p = tirbotest::lagPunkt(static_cast<uint64_t>(i), 3, l);
        // Keep the points inside a few kilometres.
        p.xRaa = static_cast<int32_t>(i % 200000);
        p.yRaa = static_cast<int32_t>(i / 200000 * 10);
        // The scaled coordinates are worked out again, because the raw ones were just replaced and
        // the two must agree.
        p.x = p.xRaa * l.skala[0] + l.offset[0];
        p.y = p.yRaa * l.skala[1] + l.offset[1];
        l.punkter.push_back(p);
    }
    const auto b = tirbotest::lagLas(l);
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Removes the index folder beside the data file, for Stor.sos the folder _idx_Stor_sos. The error
// code keeps a missing folder from throwing. The file name must have an extension, since substr(1)
// throws on an empty string.
void slettIndeks(const fs::path& data)
{
    std::error_code ec;
    fs::remove_all(data.parent_path() / ("_idx_" + data.stem().string() + "_" + data.extension().string().substr(1)),
                   ec);
}

// ---------------------------------------------------------------------------

// The baseline: the bytes read in large blocks and cut into lines.
void LesOgSplitt(benchmark::State& state, const fs::path& fil, const char* navn)
{
    // Read once untimed, so that the baseline meets the file in the page
    // cache like the opens after it.
    tirbotest::lesOgTellLinjer(fil);
    for (auto _ : state) {
        const double t0 = naa();
        size_t linjer = tirbotest::lesOgTellLinjer(fil);
        // Makes the line count count as used, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(linjer);
        noter(navn, naa() - t0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(fil)));
}

// Times an open that has to build the index. The old index is removed while the benchmark clock is
// paused, as an index left by the round before would turn this into a reopen.
void ForsteAapning(benchmark::State& state, const fs::path& fil, const char* navn)
{
    for (auto _ : state) {
        state.PauseTiming();
        slettIndeks(fil);
        state.ResumeTiming();
        const double t0 = naa();
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        if (!t.LC_OpenSos(UT_FraPath(fil), LC_IDX_BYGG, 0, &f, &status)) {
            state.SkipWithError("open failed");
            return;
        }
        // Noted before the close, so the report's figure leaves out the saving of the index. The
        // benchmark library's own figure also includes the destructor of t, which runs after the
        // clock has been resumed.
        noter(navn, naa() - t0);
        state.PauseTiming();
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(fil)));
}

void Gjenaapning(benchmark::State& state)
{
    {
        // One open and close before the loop, so that whatever only the first reopen has to pay
        // for stays out of the measured rounds.
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        t.LC_OpenSos(UT_FraPath(g_stor), LC_IDX_GJENBRUK, 0, &f, &status);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    for (auto _ : state) {
        const double t0 = naa();
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        t.LC_OpenSos(UT_FraPath(g_stor), LC_IDX_GJENBRUK, 0, &f, &status);
        // Only the open, with the construction of its CTirbo, goes into the reported time; the
        // close comes after.
        noter("gjenaapning", naa() - t0);
        state.PauseTiming();
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        state.ResumeTiming();
    }
}

// Random groups read into the buffer, and the same records read plainly.
void TilfeldigRxGr(benchmark::State& state)
{
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    t.LC_OpenSos(UT_FraPath(g_stor), LC_IDX_GJENBRUK, 0, &f, &status);
    std::mt19937 tilf(11);
    std::vector<int32_t> nr(100000);
    // Draws numbers from 1 to lAntGr - 1, so group 0 is never picked: with lAntGr 1000 the range
    // is 1 to 999. The file must hold at least two groups, or the remainder would be taken by
    // zero.
    for (auto& n : nr)
        n = 1 + static_cast<int32_t>(tilf() % static_cast<uint32_t>(f->lAntGr - 1));
    // Position and size of each record are looked up before the timing starts, so the plain reads
    // do not pay for the table lookups. The order is that of nr, which makes both halves jump
    // about in the file in the same way.
    std::vector<std::pair<int64_t, size_t>> poster;
    for (int32_t n : nr) {
        const LC_GRTAB_LINJE* g = t.LI_GetGrt(f, n);
        poster.emplace_back(g->n64RbPos, CTirbo::LI_RbStorrelse(g->ulAntTegnGi, g->lAntPkt, g->lAntTegnPi));
    }
    // The folder name follows the same pattern as in slettIndeks, with the extension written out
    // because g_stor is named Stor.sos.
    const fs::path rb = g_katalog / ("_idx_" + g_stor.stem().string() + "_sos") / "Rb.Idx";
    for (auto _ : state) {
        double t0 = naa();
        int64_t sum = 0;
        for (int32_t n : nr) {
            const LC_BGR b{f, n};
            sum += t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
        noter("rxgr", naa() - t0);
        // The clock starts again for the baseline, which includes opening the file and allocating
        // the buffer. A record larger than the buffer of 1 MiB is read only up to that size.
        t0 = naa();
        std::FILE* r = std::fopen(rb.c_str(), "rb");
        std::vector<char> buf(1 << 20);
        for (const auto& [pos, st] : poster) {
            fseeko(r, pos, SEEK_SET);
            sum += static_cast<int64_t>(std::fread(buf.data(), 1, std::min(st, buf.size()), r));
        }
        std::fclose(r);
        benchmark::DoNotOptimize(sum);
        noter("rxgr_grunnlinje", naa() - t0);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(nr.size()));
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
}

// K edits of random groups: the object type changed and the group written.
void Endringer(benchmark::State& state)
{
    // The argument picks the way of writing: 0 is interval 0, 1 the same interval inside a
    // CTirboMasseEndring, and 2 interval 100. The name chosen here must match the one rapport asks
    // for.
    const int modus = static_cast<int>(state.range(0));
    const char* navn = modus == 0 ? "endringer_intervall0" : modus == 1 ? "endringer_masse" : "endringer_intervall100";
    const fs::path kopi = g_katalog / "Endres.sos";
    for (auto _ : state) {
        state.PauseTiming();
        // The edits go to a fresh copy, so g_liten stays as generated and each mode starts from
        // the same content. The index of the previous copy is removed because it describes a file
        // that has been edited.
        fs::copy_file(g_liten, kopi, fs::copy_options::overwrite_existing);
        slettIndeks(kopi);
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        t.LC_OpenSos(UT_FraPath(kopi), LC_IDX_BYGG, 0, &f, &status);
        // Seeded anew in each round, so all three modes draw the same random numbers and edit
        // groups in the same order.
        std::mt19937 tilf(5);
        t.LC_SetIdxLagreIntervall(modus == 2 ? 100 : 0);
        state.ResumeTiming();
        const double t0 = naa();
        {
            // Lives only in the inner block, so its destructor runs before LC_SkrivEndrede and
            // inside the measured time. It stays empty in the other two modes.
            std::unique_ptr<CTirboMasseEndring> serie;
            if (modus == 1)
                serie = std::make_unique<CTirboMasseEndring>(t);
            for (int32_t k = 0; k < g_endringer; ++k) {
                // Reads the group, changes the field in the buffer and writes it back, in that
                // order, since the change and the write name no group themselves. The two texts
                // differ in length, 6 and 12 characters, so the edits are not all of one size.
                const LC_BGR b{f, 1 + static_cast<int32_t>(tilf() % static_cast<uint32_t>(f->lAntGr - 1))};
                t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                t.LC_PutGP(u"..OBJTYPE", k % 2 ? u"Endret" : u"Endret igjen", nullptr);
                t.LC_WxGr(LC_SKRIV_VENT);
            }
        }
        // Called before the time is noted, so that writes put off by a mode are part of its cost;
        // otherwise the longer interval would look cheaper than it is.
        t.LC_SkrivEndrede();
        noter(navn, naa() - t0);
        state.PauseTiming();
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * g_endringer);
}

void LasGrunnlinje(benchmark::State& state)
{
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        const double t0 = naa();
        std::FILE* f = std::fopen(g_las.c_str(), "rb");
        size_t sum = 0, n;
        // The loop ends when fread returns 0, and the sum is used only to keep the reads from
        // being optimised away.
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            sum += n;
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
        noter("las_grunnlinje", naa() - t0);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * g_punkter);
}

// Times the import from the LAS file itself: the index is removed before each round with the clock
// paused, and the close is left out of the reported time.
void LasImport(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        slettIndeks(g_las);
        state.ResumeTiming();
        const double t0 = naa();
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        if (!t.LC_OpenLas(UT_FraPath(g_las), LC_IDX_BYGG, 0, &f, &status, 0)) {
            state.SkipWithError("open failed");
            return;
        }
        noter("las", naa() - t0);
        state.PauseTiming();
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * g_punkter);
}

void rapport()
{
    // A benchmark that was filtered out on the command line has no entry and counts as 0.0.
    // Figures divided by it are then printed as inf or nan, while the other lines remain valid.
    auto t = [](const char* n) { return g_tid.count(n) ? g_tid[n] : 0.0; };
    const double mb = static_cast<double>(fs::file_size(g_stor)) / 1e6;
    const double mbLiten = static_cast<double>(fs::file_size(g_liten)) / 1e6;
    std::printf("\nFil: %lld grupper, %.1f MB; kvart fil %.1f MB; LAS %lld punkter\n",
                static_cast<long long>(g_grupper), mb, mbLiten, static_cast<long long>(g_punkter));
    std::printf("Lesing og linjedeling:        %8.1f MB/s\n", mb / t("splitt"));
    // The rate is file size over best time, and the ratio is opening time over baseline time: 8 s
    // against 2 s gives 4.00. If the quarter file below shows a clearly higher rate, the cost
    // grows faster than the file.
    std::printf("Første åpning og indeks:      %8.1f MB/s   forhold %.2f (mål: innen 4)\n", mb / t("forste"),
                t("forste") / t("splitt"));
    std::printf("  på en fjerdedel av filen:   %8.1f MB/s   forhold %.2f\n", mbLiten / t("forste_liten"),
                t("forste_liten") / t("splitt_liten"));
    std::printf("Gjenåpning med indeks:        %8.3f s      %.1f %% av første åpning (mål: under 5 %%)\n",
                t("gjenaapning"), 100.0 * t("gjenaapning") / t("forste"));
    // The 100000 is the number of groups drawn in TilfeldigRxGr and must change with it. A round
    // of 0.5 s gives 5 us per group.
    std::printf("Tilfeldig LC_RxGr:            %8.2f us/gr  forhold %.2f mot rå lesing av postene\n",
                1e6 * t("rxgr") / 100000, t("rxgr") / t("rxgr_grunnlinje"));
    std::printf("%d endringer, intervall 0:    %8.2f us/endring\n", g_endringer,
                1e6 * t("endringer_intervall0") / g_endringer);
    std::printf("  i CTirboMasseEndring:       %8.2f us/endring  forhold %.3f mot intervall 0\n",
                1e6 * t("endringer_masse") / g_endringer, t("endringer_masse") / t("endringer_intervall0"));
    std::printf("  intervall 100:              %8.2f us/endring  forhold %.3f mot intervall 0\n",
                1e6 * t("endringer_intervall100") / g_endringer,
                t("endringer_intervall100") / t("endringer_intervall0"));
    std::printf("LAS-import:                   %8.2f Mpunkter/s  forhold %.2f mot rå lesing\n",
                static_cast<double>(g_punkter) / t("las") / 1e6, t("las") / t("las_grunnlinje"));
}

} // namespace

int main(int argc, char** argv)
{
    // The options of this program are taken out here, and the rest, with the program name first,
    // is left for the benchmark library. The numbers 10 and 12 are the lengths of the option
    // prefixes, so what follows is the value.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--grupper=", 0) == 0)
            g_grupper = std::stoll(a.substr(10));
        else if (a.rfind("--punkter=", 0) == 0)
            g_punkter = std::stoll(a.substr(10));
        else if (a.rfind("--endringer=", 0) == 0)
            g_endringer = std::stoi(a.substr(12));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    // Messages of the file base go to a recorder, not to the terminal.
    CTirboTjenesterOpptak opptak;
    // Declared after opptak, so it is destroyed before the recorder it refers to. Both last until
    // the end of main and so cover all the benchmarks.
    CTirboTjenesterOpptak::Installert inst(opptak);

    // mkdtemp replaces the six X characters in the string itself, so mal holds the real folder
    // name afterwards.
    std::string mal = (fs::temp_directory_path() / "tirbodatafilbenchXXXXXX").string();
    if (!mkdtemp(mal.data()))
        return 1;
    g_katalog = mal;
    g_stor = g_katalog / "Stor.sos";
    g_liten = g_katalog / "Liten.sos";
    g_las = g_katalog / "Sky.las";
    // The files are generated before anything is registered or timed. g_liten has a quarter of the
    // groups, 250,000 by default.
    tirbotest::lagZozoFil(g_stor, g_grupper);
    tirbotest::lagZozoFil(g_liten, g_grupper / 4);
    lagLas(g_las, g_punkter);

    // The order matters: ForsteAapning saves the index of g_stor that Gjenaapning and
    // TilfeldigRxGr then open. The iteration counts are fixed, so the library does not repeat the
    // slow opens until it has a steady figure.
    benchmark::RegisterBenchmark("LesOgSplitt", LesOgSplitt, g_stor, "splitt")->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("ForsteAapning", ForsteAapning, g_stor, "forste")
        ->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("LesOgSplittKvart", LesOgSplitt, g_liten, "splitt_liten")
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("ForsteAapningKvart", ForsteAapning, g_liten, "forste_liten")
        ->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("Gjenaapning", Gjenaapning)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("TilfeldigRxGr", TilfeldigRxGr)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("Endringer", Endringer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("LasGrunnlinje", LasGrunnlinje)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("LasImport", LasImport)->Unit(benchmark::kMillisecond)->Iterations(2);

    // Initialize removes the options it knows and lowers n accordingly.
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to come before the folder is removed, since it asks for the sizes of the generated
    // files.
    rapport();
    fs::remove_all(g_katalog);
    return 0;
}
