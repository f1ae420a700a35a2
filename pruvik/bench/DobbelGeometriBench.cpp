// Control 5.4 (double geometry) alone on generated files of two sizes,
// against a plain read of the same bytes in the same run. Long curves make
// the segment search show: the ratio should stay about the same from the
// small file to the large one. Then lines meeting at one node, 1,500 and
// 3,000 of them, where every pair's boxes meet: the time of twice the lines
// against the time of the first (2 is linear, 4 is every pair compared).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Folders.h"
#include "Pruvik.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace {

double sekunder(const std::chrono::steady_clock::time_point& fra) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - fra).count();
}

double lesRaatt(const fs::path& p) {
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(p.c_str(), "rb");
    std::vector<char> buf(1 << 16);
    size_t sum = 0;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), f))
        sum += n;
    std::fclose(f);
    const double s = sekunder(t0);
    return sum ? s : 0;
}

} // namespace

int main() {
    const fs::path mappe = plat::makeTempFolder("pvbench54");
    pvgen::skrivProdukt(mappe.string());
    std::printf("%-8s %10s %8s %10s %10s %10s %10s\n", "pkt/kurve", "byte", "kurver", "les (s)", "uten (s)",
                "5.4 (s)", "5.4/les");
    for (int32_t punkter : {200, 2000}) {
        pvgen::Valg v;
        v.kurver = 400;
        v.punktPrKurve = punkter;
        v.flater = 0;
        const fs::path fil = mappe / ("dobbel" + std::to_string(punkter) + ".sos");
        std::ofstream(fil, std::ios::binary) << pvgen::latin1(pvgen::fil(v));
        DQC_setProduktKatalog(plat::fromUtf8(mappe.string()).c_str());
        double les = 0;
        for (int i = 0; i < 20; ++i)
            les += lesRaatt(fil);
        les /= 20;
        // The run without controls (reading, indexing, report) and with 5.4.
        auto kjor = [&](bool k54) {
            DQC_resetKontroll(0);
            if (k54)
                DQC_setKontrollbyKode(25);
            const auto t0 = std::chrono::steady_clock::now();
            const int16_t r = DQC_Kontroll(plat::fromUtf8(fil.string()).c_str());
            const double s = sekunder(t0);
            if (r != 0)
                std::printf("kjøringen feilet\n");
            return s;
        };
        const double grunn = kjor(false);
        const double med = kjor(true);
        const double k54 = std::max(med - grunn, 0.0);
        std::printf("%-8d %10ju %8d %10.4f %10.4f %10.4f %10.1f\n", punkter,
                    static_cast<uintmax_t>(fs::file_size(fil)), v.kurver, les, grunn, k54,
                    les > 0 ? k54 / les : 0.0);
    }
    // Lines from one node in every direction, a tenth of them lying on
    // another.
    std::printf("\n%-8s %10s %10s %10s %12s\n", "linjer", "byte", "uten (s)", "5.4 (s)", "5.4/linje (ms)");
    double forrige = 0;
    for (int antall : {1500, 3000}) {
        std::string g;
        for (int i = 0; i < antall; ++i) {
            const int retning = i % 10 == 9 ? i - 9 : i;
            const double v = retning * 2 * M_PI / antall;
            g += pvgen::gruppe(".LINJE", i + 1, {},
                               {{6600000, 500000},
                                {6600000 + 40 * std::sin(v), 500000 + 40 * std::cos(v)},
                                {6600000 + 90 * std::sin(v), 500000 + 90 * std::cos(v)}});
        }
        const fs::path fil = mappe / ("stjerne" + std::to_string(antall) + ".sos");
        std::ofstream(fil, std::ios::binary) << pvgen::latin1(pvgen::hode() + g + ".SLUTT\n");
        auto kjor = [&](bool k54) {
            DQC_resetKontroll(0);
            if (k54)
                DQC_setKontrollbyKode(25);
            const auto t0 = std::chrono::steady_clock::now();
            if (DQC_Kontroll(plat::fromUtf8(fil.string()).c_str()) != 0)
                std::printf("kjøringen feilet\n");
            return sekunder(t0);
        };
        const double grunn = kjor(false);
        const double k54 = std::max(kjor(true) - grunn, 0.0);
        std::printf("%-8d %10ju %10.4f %10.4f %12.4f\n", antall, static_cast<uintmax_t>(fs::file_size(fil)), grunn,
                    k54, 1000.0 * k54 / antall);
        if (forrige > 0)
            std::printf("twice the lines: %.2f x the time (goal: near 2, linear)\n", k54 / forrige);
        forrige = k54;
    }
    fs::remove_all(mappe);
    return 0;
}
