// What the portions of a job's writes save: the write-back preparation of an
// extract file whose surfaces are all digitised the wrong way round turns
// every ring (LC_SnuFlateRinger, one group written per surface), once with
// the job's writes in portions (as the editor runs it) and once group by
// group (a portion of one byte: every surface its own journaled write with
// three flushes to disk, as before the portions), on fresh copies of the
// same generated file in the same run. The ratio is of the best round each;
// the two files must come out byte for byte the same.
//
//   RingsnuBench [--flater=N] [--runder=N] [--katalog=DIR]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "FeatureMapper.h"

namespace fs = std::filesystem;

namespace {

std::string rbLes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Squares on a grid, each ring one closed curve run clockwise, each surface
// fetched unchanged (flag V) from the archive.
void rbLagFil(const fs::path& fil, long antall)
{
    std::ofstream f(fil, std::ios::binary | std::ios::trunc);
    f << "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
         "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ -1000 -1000\r\n...MAX-NØ 100000000 100000000\r\n"
         "..ZOZO-VERSJON 3.2\r\n..GAVLO-LAG \"Arkiv\"\r\n..GAVLO-PORSJON 2000\r\n";
    const long side = 500;
    for (long i = 0; i < antall; ++i) {
        const long n = (i / side) * 2000, e = (i % side) * 2000, k = 2 * i + 1;
        const auto p = [](long nn, long ee) { return std::to_string(nn) + " " + std::to_string(ee); };
        f << ".KURVE " << k << ":\r\n..OBJTYPE Grense\r\n..GAVLO-FLAGG V \"Arkiv\" F" << k << "\r\n..NØ\r\n"
          << p(n, e) << " ...KP 1\r\n..NØ\r\n"
          << p(n + 1000, e) << "\r\n"
          << p(n + 1000, e + 1000) << "\r\n"
          << p(n, e + 1000) << "\r\n..NØ\r\n"
          << p(n, e) << " ...KP 1\r\n";
        f << ".FLATE " << k + 1 << ":\r\n..OBJTYPE Omr\r\n..GAVLO-FLAGG V \"Arkiv\" F" << k + 1 << "\r\n..REF :" << k
          << "\r\n..NØ\r\n"
          << p(n + 500, e + 500) << "\r\n";
    }
    f << ".SLUTT\r\n";
}

// Seconds the preparation took on a fresh copy (its index built before),
// and the file it left.
double rbMaal(const fs::path& original, const fs::path& kopi, int64_t porsjon, std::string* etter)
{
    std::error_code ec;
    fs::copy_file(original, kopi, fs::copy_options::overwrite_existing, ec);
    fs::remove_all(kopi.parent_path() / ("_idx_" + kopi.stem().string() + "_sos"), ec);
    double tid = 0.0;
    {
        CTirbo t;
        if (porsjon > 0)
            t.LC_SetJobbPorsjon(porsjon);
        FeatureMapper m(t);
        m.setFileName(kopi.u16string());
        if (!m.openDataFile(nullptr)) {
            std::fprintf(stderr, "cannot open %s\n", kopi.c_str());
            std::exit(1);
        }
        const auto start = std::chrono::steady_clock::now();
        m.prepareWriteBack(u"Kontroll", true);
        tid = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.closeDataFile(true);
    }
    *etter = rbLes(kopi);
    return tid;
}

} // namespace

int main(int argc, char** argv)
{
    long flater = 20000;
    int runder = 2;
    fs::path katalog = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--flater=", 0) == 0)
            flater = std::max(1L, std::atol(a.c_str() + 9));
        else if (a.rfind("--runder=", 0) == 0)
            runder = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--katalog=", 0) == 0)
            katalog = a.substr(10);
    }
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    std::string mal = (katalog / "ringsnubenchXXXXXX").string();
    if (!mkdtemp(mal.data()))
        return 1;
    const fs::path mappe = mal;
    const fs::path original = mappe / "Original.sos";
    rbLagFil(original, flater);
    const std::string foer = rbLes(original);

    double samlet = 1e9, enOgEn = 1e9;
    std::string a, b;
    for (int r = 0; r < runder; ++r) {
        // Taken in turns, so that a disturbed moment falls on either alike.
        enOgEn = std::min(enOgEn, rbMaal(original, mappe / "EnOgEn.sos", 1, &a));
        samlet = std::min(samlet, rbMaal(original, mappe / "Samlet.sos", 0, &b));
    }
    std::printf("%ld surfaces turned in %s, best of %d\n", flater, mappe.c_str(), runder);
    std::printf("  in portions:      %8.3f s (%.3f ms a surface)\n", samlet, samlet * 1e3 / static_cast<double>(flater));
    std::printf("  group by group:   %8.3f s (%.3f ms a surface)\n", enOgEn, enOgEn * 1e3 / static_cast<double>(flater));
    std::printf("  group by group / in portions: %.1f x\n", enOgEn / samlet);
    std::printf("  files alike: %s, rings turned: %s\n", a == b ? "yes" : "NO", a != foer ? "yes" : "NO");
    std::error_code ec;
    fs::remove_all(mappe, ec);
    return a == b && a != foer ? 0 : 2;
}
