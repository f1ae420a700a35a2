// Opening a large ZOZO file, each figure against its baseline of the same
// run, for a file of 200,000 and one of 1,000,000 generated groups:
//   - the first open and index against a plain read and line split of the
//     same bytes (the file is read once before timing);
//   - reopening with a current index in a fresh process (what a user gets)
//     and in the same process, against the first open, and the first search
//     of the whole area after the fresh reopen ("search s", which pays for
//     whatever the reopen left to the first need), and the close after the
//     reopen in the same process, nothing changed;
//   - the peak memory of a fresh process that opens the file and closes it
//     (saving the index), against the size of the file, and the part of it
//     that the program and its libraries held before the open.
// Each figure is the best of as many runs as its baseline's, five unless
// more are asked (fewer, for profiling, leave the baseline at five): on a
// shared machine the best of fewer would favour the baseline, whose short
// runs are the less often disturbed.
// The fresh processes are this program started again with --barn.
//
// The first open is measured with the threads the machine offers and with
// one thread, and in fresh processes held to one core and to two (the
// threads as such a machine offers), the one against the other in the
// median of their turns.
//
//   TirboAapningBench [--grupper=N[,N...]] [--runder=N]
//   TirboAapningBench --lag FIL N      (only writes the file, for profiling)
//   TirboAapningBench --barn=forste|gjen FIL UT [TRAADER [KJERNER]]  (one open, times to UT)
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LO_Parallell.h"
#include "Number.h"
#include "UT_Sti.h"
#include "ZozoTestSkriver.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

double aapningNaa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void aapningSlettIndeks(const fs::path& data)
{
    std::error_code ec;
    fs::remove_all(data.parent_path() / ("_idx_" + data.stem().string() + "_" + data.extension().string().substr(1)),
                   ec);
}

// The baseline: the bytes read in large blocks and cut into lines.
double lesOgSplitt(const fs::path& fil)
{
    const double t0 = aapningNaa();
    if (tirbotest::lesOgTellLinjer(fil) == 0)
        std::fprintf(stderr, "%s has no lines\n", fil.c_str());
    return aapningNaa() - t0;
}

struct AapningTid {
    double aapne = 0.0;
    double lukk = 0.0;
    double sok = 0.0;  // the first search of the whole area
};

// The threads of the first reading (0: as many as the machine offers).
void settTraader(int32_t traader)
{
    LO_Parallellleser::Sett(traader, 0, int64_t{4} << 20);
}

// Opens the file (building the index when bygg) and closes it, saving the
// index; a reopen searches the whole area before the close.
AapningTid aapneOgLukk(const fs::path& fil, bool bygg)
{
    if (bygg)
        aapningSlettIndeks(fil);
    AapningTid tid;
    const double t0 = aapningNaa();
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (!t.LC_OpenSos(UT_FraPath(fil), bygg ? LC_IDX_BYGG : LC_IDX_GJENBRUK, 0, &f, &status)) {
        std::fprintf(stderr, "open of %s failed\n", fil.c_str());
        std::exit(1);
    }
    const double t1 = aapningNaa();
    if (!bygg) {
        LC_GEOSOK sok;
        t.LC_SokOmr(&sok, -1e12, -1e12, 1e12, 1e12);
        LC_BGR b;
        int64_t treff = 0;
        for (int16_t r = t.LC_SokFoerste(&sok, &b); r; r = t.LC_SokNeste(&sok, &b))
            ++treff;
        t.LC_AvsluttSok(&sok);
        if (treff == 0)
            std::fprintf(stderr, "the search of %s found nothing\n", fil.c_str());
    }
    const double t2 = aapningNaa();
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    tid.aapne = t1 - t0;
    tid.sok = t2 - t1;
    tid.lukk = aapningNaa() - t2;
    return tid;
}

// The peak (VmHWM) or present (VmRSS) resident memory of this process in
// MB. Read from the process's own record: the usage counters of a started
// process begin with its parent's.
double minneMb(const char* felt = "VmHWM:")
{
    std::ifstream inn("/proc/self/status");
    std::string linje;
    const size_t n = std::strlen(felt);
    while (std::getline(inn, linje))
        if (linje.rfind(felt, 0) == 0)
            return plat::leadingDouble(std::string_view(linje).substr(n)) * 1024.0 / 1e6;
    return 0.0;
}

struct Barn {
    AapningTid tid;
    double maksMb = 0.0;   // peak resident memory
    double startMb = 0.0;  // resident before the open: the program and its libraries
};

// Holds this process to the first n of the cores it may run on.
void holdTilKjerner(int32_t n)
{
    cpu_set_t har, ny;
    CPU_ZERO(&ny);
    if (n <= 0 || ::sched_getaffinity(0, sizeof har, &har) != 0)
        return;
    for (int c = 0; c < CPU_SETSIZE && n > 0; ++c)
        if (CPU_ISSET(c, &har)) {
            CPU_SET(c, &ny);
            --n;
        }
    if (::sched_setaffinity(0, sizeof ny, &ny) != 0)
        std::fprintf(stderr, "the process cannot be held to its cores\n");
}

// Runs this program again for one open, held to `kjerner` cores (0: all it
// may use); its times come back through a file.
Barn kjorBarn(const fs::path& fil, bool bygg, int32_t traader = 0, int32_t kjerner = 0)
{
    const fs::path ut = fil.parent_path() / "barn.txt";
    const std::string meg = fs::read_symlink("/proc/self/exe").string();
    std::string modus = bygg ? "--barn=forste" : "--barn=gjen";
    std::string filArg = fil.string(), utArg = ut.string(), traadArg = std::to_string(traader),
                kjerneArg = std::to_string(kjerner);
    char* argv[] = {const_cast<char*>(meg.c_str()), modus.data(), filArg.data(), utArg.data(), traadArg.data(),
                    kjerneArg.data(), nullptr};
    pid_t pid = 0;
    Barn b;
    if (posix_spawn(&pid, meg.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", meg.c_str());
        std::exit(1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the measuring process failed\n");
        std::exit(1);
    }
    std::ifstream inn(ut);
    inn >> b.tid.aapne >> b.tid.lukk >> b.tid.sok >> b.maksMb >> b.startMb;
    return b;
}

void maal(int64_t grupper, const fs::path& katalog, int runder)
{
    const fs::path fil = katalog / ("Aapning" + std::to_string(grupper) + ".sos");
    tirbotest::lagZozoFil(fil, grupper);
    ::sync();
    const double mb = static_cast<double>(fs::file_size(fil)) / 1e6;

    // The file is read once before the baseline is timed, so that every
    // figure below meets it in the page cache.
    lesOgSplitt(fil);
    double splitt = 1e30;
    for (int i = 0; i < std::max(5, runder); ++i)
        splitt = std::min(splitt, lesOgSplitt(fil));

    double forste = 1e30, lukk = 1e30, enTraad = 1e30;
    for (int i = 0; i < runder; ++i) {
        const AapningTid t = aapneOgLukk(fil, true);
        forste = std::min(forste, t.aapne);
        lukk = std::min(lukk, t.lukk);
        settTraader(1);
        enTraad = std::min(enTraad, aapneOgLukk(fil, true).aapne);
        settTraader(0);
    }
    double gjenSamme = 1e30, gjenLukk = 1e30;
    for (int i = 0; i < runder; ++i) {
        const AapningTid t = aapneOgLukk(fil, false);
        gjenSamme = std::min(gjenSamme, t.aapne);
        gjenLukk = std::min(gjenLukk, t.lukk);
    }

    double forsteNy = 1e30, maksMb = 0.0, startMb = 0.0;
    for (int i = 0; i < runder; ++i) {
        const Barn b = kjorBarn(fil, true);
        forsteNy = std::min(forsteNy, b.tid.aapne);
        if (b.maksMb > maksMb) {
            maksMb = b.maksMb;
            startMb = b.startMb;
        }
    }
    // A machine of one core against one of two, turn about. Their ratio is
    // taken in each turn, where both met the same state of the machine, and
    // judged in the median turn; the best of each, printed too, pairs runs
    // of different moments.
    double enKjerne = 1e30, toKjerner = 1e30;
    std::vector<double> forhold;
    for (int i = 0; i < runder; ++i) {
        const double to = kjorBarn(fil, true, 0, 2).tid.aapne;
        const double en = kjorBarn(fil, true, 0, 1).tid.aapne;
        toKjerner = std::min(toKjerner, to);
        enKjerne = std::min(enKjerne, en);
        forhold.push_back(en / to);
    }
    std::sort(forhold.begin(), forhold.end());
    const size_t midt = forhold.size() / 2;
    const double forholdMedian =
        forhold.size() % 2 != 0 ? forhold[midt] : 0.5 * (forhold[midt - 1] + forhold[midt]);
    double gjenNy = 1e30, sokNy = 1e30;
    for (int i = 0; i < runder; ++i) {
        const Barn b = kjorBarn(fil, false);
        gjenNy = std::min(gjenNy, b.tid.aapne);
        sokNy = std::min(sokNy, b.tid.sok);
    }
    aapningSlettIndeks(fil);
    fs::remove(fil);

    std::printf("\n%lld groups, %.1f MB\n", static_cast<long long>(grupper), mb);
    std::printf("  read and split:                 %8.3f s  %8.1f MB/s\n", splitt, mb / splitt);
    std::printf("  first open and index:           %8.3f s  %8.2f x read and split (goal: within 4)\n", forste,
                forste / splitt);
    std::printf("    in a fresh process:           %8.3f s  %8.2f x read and split\n", forsteNy, forsteNy / splitt);
    std::printf("    with one thread:              %8.3f s  %8.2f x read and split\n", enTraad, enTraad / splitt);
    std::printf("    fresh, two cores:             %8.3f s\n", toKjerner);
    std::printf("    fresh, one core:              %8.3f s  %8.2f x two cores, the best of each\n", enKjerne,
                enKjerne / toKjerner);
    std::printf("      in the median turn:                    %8.2f x two cores (goal: at most 1.6)\n",
                forholdMedian);
    std::printf("  close, saving the index:        %8.3f s  %8.2f x read and split\n", lukk, lukk / splitt);
    std::printf("  reopen, fresh process:          %8.3f s  %8.2f %% of the first open (goal: under 5 %%)\n", gjenNy,
                100.0 * gjenNy / forste);
    std::printf("    then the first search:        %8.3f s  %8.2f %% of the first open (search s)\n", sokNy,
                100.0 * sokNy / forste);
    std::printf("  reopen, same process:           %8.3f s  %8.2f %% of the first open (goal: under 3 %%)\n",
                gjenSamme, 100.0 * gjenSamme / forste);
    std::printf("    then the close, nothing changed: %6.3f s  %8.2f x read and split (goal: under 1 s)\n", gjenLukk,
                gjenLukk / splitt);
    std::printf("  peak memory, open then close:   %8.1f MB %8.2f x the file (goal: within 1.5)\n", maksMb,
                maksMb / mb);
    std::printf("    of it before the open:        %8.1f MB (the program and its libraries' pages)\n", startMb);
    std::printf("    the open's own:               %8.1f MB %8.2f x the file\n", maksMb - startMb,
                (maksMb - startMb) / mb);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Messages of the file base go to a recorder, not to the terminal.
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);

    if (argc >= 4 && argc <= 6 &&
        (std::strcmp(argv[1], "--barn=forste") == 0 || std::strcmp(argv[1], "--barn=gjen") == 0)) {
        const double startMb = minneMb("VmRSS:");
        if (argc == 6)
            holdTilKjerner(std::stoi(argv[5]));
        settTraader(argc >= 5 ? std::stoi(argv[4]) : 0);
        const AapningTid t = aapneOgLukk(argv[2], std::strcmp(argv[1], "--barn=forste") == 0);
        std::ofstream ut(argv[3]);
        ut.precision(9);
        ut << t.aapne << ' ' << t.lukk << ' ' << t.sok << ' ' << minneMb() << ' ' << startMb << '\n';
        return ut ? 0 : 1;
    }

    if (argc == 4 && std::strcmp(argv[1], "--lag") == 0) {
        tirbotest::lagZozoFil(argv[2], std::stoll(argv[3]));
        return 0;
    }

    std::vector<int64_t> grupper{200000, 1000000};
    int runder = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--grupper=", 0) == 0) {
            grupper.clear();
            for (size_t p = 10; p < a.size();) {
                const size_t k = std::min(a.find(',', p), a.size());
                grupper.push_back(std::stoll(a.substr(p, k - p)));
                p = k + 1;
            }
        } else if (a.rfind("--runder=", 0) == 0) {
            runder = std::max(1, std::stoi(a.substr(9)));
        } else {
            std::fprintf(stderr, "usage: %s [--grupper=N[,N...]] [--runder=N]\n", argv[0]);
            return 2;
        }
    }

    std::string mal = (fs::temp_directory_path() / "tirboaapningbenchXXXXXX").string();
    if (!mkdtemp(mal.data()))
        return 1;
    const fs::path katalog = mal;
    for (const int64_t n : grupper)
        maal(n, katalog, runder);
    fs::remove_all(katalog);
    return 0;
}
