// Throughput of the checks: generated ISO 8859-1 files of two sizes (curves
// of 20 points with node numbers at their ends, surfaces that reference
// them), each control group alone and all controls together. For each it
// prints, from the best of three runs, MB/s, the ratio of its time to the
// best plain read of the same bytes in the same run, and the largest peak
// resident memory of the runs (each run in a child process of its own, so
// that one run's peak does not hide another's). Last, the figure of all
// controls on the large file against its goal.
//
//   check_throughput                  (the table)
//   check_throughput --profil N      (all controls once on a file of N curves,
//                                     in this process, for a profiler; each
//                                     status with the time it came at)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Folders.h"
#include "Pruvik.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace {

double sekunder(std::chrono::steady_clock::time_point fra) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - fra).count();
}

double lesRaatt(const fs::path& p) {
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f)
        return 0;
    std::vector<char> buf(1 << 16);
    while (std::fread(buf.data(), 1, buf.size(), f) > 0) {
    }
    std::fclose(f);
    return sekunder(t0);
}

// The statuses of a profiled run with their times, to show where it goes.
struct Tidslogg {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

void statusTid(void* data, const char16_t* tekst, int type, double) {
    if (type == 1)
        std::printf("%8.3f s  %s\n", sekunder(static_cast<Tidslogg*>(data)->start), plat::toUtf8(tekst).c_str());
}

struct Resultat {
    double sek = 0;
    long toppKb = 0;
    int kode = 0;
};

// One run in a child: its time comes back through a pipe, its peak from wait4.
Resultat kjorIBarn(const fs::path& fil, const fs::path& produkt, const char16_t* kontroll) {
    int ror[2];
    if (::pipe(ror) != 0)
        return {0, 0, -9};
    const pid_t barn = ::fork();
    if (barn == 0) {
        ::close(ror[0]);
        DQC_resetKontroll(0);
        DQC_setProduktKatalog(plat::fromUtf8(produkt.string()).c_str());
        DQC_setKontrollbyNavn(kontroll);
        const auto t0 = std::chrono::steady_clock::now();
        const int16_t r = DQC_Kontroll(plat::fromUtf8(fil.string()).c_str());
        const double s = sekunder(t0);
        [[maybe_unused]] ssize_t n = ::write(ror[1], &s, sizeof s);
        ::_exit(r < 0 && r != -2 ? 1 : 0);
    }
    ::close(ror[1]);
    Resultat res;
    [[maybe_unused]] ssize_t n = ::read(ror[0], &res.sek, sizeof res.sek);
    ::close(ror[0]);
    int status = 0;
    rusage ru{};
    ::wait4(barn, &status, 0, &ru);
    res.toppKb = ru.ru_maxrss;
    res.kode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return res;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path mappe = plat::makeTempFolder("pvfart");
    const fs::path produkt = mappe / "produkt";
    fs::create_directory(produkt);
    pvgen::skrivProdukt(produkt.string());
    if (argc == 3 && std::string(argv[1]) == "--profil") {
        pvgen::Valg v;
        v.kurver = std::stoi(argv[2]);
        v.flater = v.kurver / 4;
        const fs::path fil = mappe / "profil.sos";
        std::ofstream(fil, std::ios::binary) << pvgen::latin1(pvgen::fil(v));
        DQC_resetKontroll(0);
        DQC_setProduktKatalog(plat::fromUtf8(produkt.string()).c_str());
        DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
        Tidslogg logg;
        DQC_setFremdrift(statusTid, &logg);
        const int16_t r = DQC_Kontroll(plat::fromUtf8(fil.string()).c_str());
        std::printf("%d curves: %.3f s, result %d\n", v.kurver, sekunder(logg.start), r);
        fs::remove_all(mappe);
        return 0;
    }
    const std::pair<const char16_t*, const char*> grupper[] = {
        {u"(+) 1 FORMATSJEKK", "1 format"},       {u"(+) 2 INNHOLDSSJEKK", "2 innhold"},
        {u"(+) 3 KNUTEPUNKT", "3 knutepunkt"},    {u"(+) 4 FLATEKONTROLL", "4 flate"},
        {u"(+) 5 OBJEKTKONTROLL", "5 objekt"},    {u"(+) 6 STATISTIKK", "6 statistikk"},
        {u"ALLE KONTROLLER", "alle"},
    };
    // All controls together on the large file should reach this.
    constexpr double MAAL_MB_PR_S = 25.0;
    double alleStor = 0;
    std::printf("%-6s %-13s %9s %9s %9s %10s %10s\n", "kurver", "kontroll", "MB", "sek", "MB/s", "mot lesing",
                "topp MB");
    for (int32_t kurver : {2000, 20000}) {
        pvgen::Valg v;
        v.kurver = kurver;
        v.punktPrKurve = 20;
        v.flater = kurver / 4;
        const fs::path fil = mappe / ("fart" + std::to_string(kurver) + ".sos");
        std::ofstream(fil, std::ios::binary) << pvgen::latin1(pvgen::fil(v));
        const double mb = static_cast<double>(fs::file_size(fil)) / 1e6;
        double les = 1e30;
        for (int i = 0; i < 10; ++i)
            les = std::min(les, lesRaatt(fil));
        for (const auto& [kontroll, navn] : grupper) {
            // A shared machine can slow any one run; the largest peak.
            Resultat r = kjorIBarn(fil, produkt, kontroll);
            for (int i = 1; i < 3 && r.kode == 0; ++i) {
                const Resultat ny = kjorIBarn(fil, produkt, kontroll);
                r.toppKb = std::max(r.toppKb, ny.toppKb);
                r.kode = ny.kode;
                if (ny.sek > 0 && ny.sek < r.sek)
                    r.sek = ny.sek;
            }
            std::printf("%-6d %-13s %9.2f %9.3f %9.2f %10.0f %10.1f%s\n", kurver, navn, mb, r.sek,
                        r.sek > 0 ? mb / r.sek : 0.0, les > 0 ? r.sek / les : 0.0, r.toppKb / 1024.0,
                        r.kode == 0 ? "" : "  (feilet)");
            if (r.sek > 0 && std::string_view(navn) == "alle")
                alleStor = mb / r.sek;
        }
    }
    std::printf("\nall controls on the large file: %.2f MB/s, goal at least %.0f MB/s: %.2f x the goal (%s)\n",
                alleStor, MAAL_MB_PR_S, alleStor / MAAL_MB_PR_S, alleStor >= MAAL_MB_PR_S ? "met" : "not met");
    fs::remove_all(mappe);
    return 0;
}
