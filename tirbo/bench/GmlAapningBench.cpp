// Opening GML documents on a disk that other programs write to: the real
// program (tirbovis, which builds the document's work file and index and
// shows what it read) against GDAL's ogr2ogr writing the same document anew,
// each a fresh process, while a writer process loads the same disk (it
// writes a large file and flushes it, round after round). A flush the
// opening asked would wait for the writer's data as well. Without the load
// the same pair is timed again, and the ratio of each pair printed: the
// median of the rounds, the two programs taking turns.
//
// The documents: the suite's sample and documents GDAL wrote (the sample's
// vector data, and a generated one of some thousand features, of the size of
// real documents of other producers). The folder must be on a disk, not in
// memory (tmpfs), where no flush waits.
//
//   TirboGmlAapningBench [--mappe=DIR] [--runder=N] [--objekter=N]
#include <fcntl.h>
#include <signal.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TirboTestHjelp.h"

namespace fs = std::filesystem;

namespace {

constexpr long TMPFS = 0x01021994;

double naa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The program run to its end (its output in the folder's ut.txt); its wall
// time, or a negative number when it failed.
double kjor(const std::vector<std::string>& argv, const fs::path& mappe)
{
    const double start = naa();
    const int r = tirbotest::kjor(argv, mappe / "ut.txt");
    const double tid = naa() - start;
    return r == 0 ? tid : -1;
}

// A process that writes a file of 512 MB in the folder, a MB at a time,
// flushing it after every 64 MB, round after round until it is killed: the
// disk always has its data waiting.
pid_t startSkriver(const fs::path& mappe)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const fs::path fil = mappe / "last.bin";
    const int fd = ::open(fil.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        ::_exit(1);
    std::vector<char> blokk(1 << 20);
    for (size_t i = 0; i < blokk.size(); ++i)
        blokk[i] = static_cast<char>(i * 131);
    for (off_t pos = 0;; pos = (pos + static_cast<off_t>(blokk.size())) % (off_t{512} << 20)) {
        blokk[0] = static_cast<char>(blokk[0] + 1);
        if (::pwrite(fd, blokk.data(), blokk.size(), pos) < 0)
            ::_exit(1);
        if ((pos / static_cast<off_t>(blokk.size())) % 64 == 63 && ::fdatasync(fd) != 0)
            ::_exit(1);
    }
}

void stoppSkriver(pid_t pid, const fs::path& mappe)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::error_code ec;
    fs::remove(mappe / "last.bin", ec);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// A GeoJSON of n features (lines of 20 vertices and polygons with names and
// numbers), for GDAL to write as a GML document.
void lagGeojson(const fs::path& sti, int n)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    std::fputs("{\"type\":\"FeatureCollection\",\"features\":[\n", f);
    for (int i = 0; i < n; ++i) {
        const double e = 262000.0 + (i % 100) * 40.0, no = 6650000.0 + (i / 100) * 40.0;
        std::fprintf(f, "%s{\"type\":\"Feature\",\"properties\":{\"navn\":\"Objekt %d\",\"nr\":%d,\"hoyde\":%.2f},",
                     i ? "," : "", i, i, 100.0 + i * 0.01);
        if (i % 2 == 0) {
            std::fputs("\"geometry\":{\"type\":\"LineString\",\"coordinates\":[", f);
            for (int p = 0; p < 20; ++p)
                std::fprintf(f, "%s[%.3f,%.3f]", p ? "," : "", e + p * 1.7, no + p * 0.9);
            std::fputs("]}}\n", f);
        } else {
            std::fprintf(f,
                         "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[%.3f,%.3f],[%.3f,%.3f],[%.3f,%.3f],"
                         "[%.3f,%.3f],[%.3f,%.3f]]]}}\n",
                         e, no, e + 30.5, no, e + 30.5, no + 30.25, e, no + 30.25, e, no);
        }
    }
    std::fputs("]}\n", f);
    std::fclose(f);
}

struct Dokument {
    std::string navn;
    fs::path sti;
};

} // namespace

int main(int argc, char** argv)
{
    fs::path mappe = fs::current_path() / "gml_aapning_bench";
    int runder = 7;
    int objekter = 3000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--mappe=", 8) == 0)
            mappe = argv[i] + 8;
        else if (std::strncmp(argv[i], "--runder=", 9) == 0)
            runder = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--objekter=", 11) == 0)
            objekter = std::max(1, std::atoi(argv[i] + 11));
    }
    std::error_code ec;
    fs::remove_all(mappe, ec);
    fs::create_directories(mappe);
    struct statfs sf {};
    if (::statfs(mappe.c_str(), &sf) == 0 && static_cast<long>(sf.f_type) == TMPFS) {
        std::fprintf(stderr, "%s is in memory (tmpfs): no flush waits there; give --mappe on a disk\n",
                     mappe.c_str());
        return 1;
    }
    const fs::path meg = fs::read_symlink("/proc/self/exe", ec);
    const fs::path tirbovis = meg.parent_path() / "tirbovis";
    const fs::path eksempel = fs::path(ZS_EKSEMPEL);
    if (!fs::exists(tirbovis) || kjor({"ogr2ogr", "--version"}, mappe) < 0) {
        std::fprintf(stderr, "needs %s and ogr2ogr\n", tirbovis.c_str());
        return 1;
    }

    std::vector<Dokument> dok;
    fs::copy_file(eksempel / "Hytter.gml", mappe / "Hytter.gml");
    dok.push_back({"Hytter.gml (the sample)", mappe / "Hytter.gml"});
    for (const char* format : {"GML3.2", "GML2"}) {
        const fs::path ut = mappe / (std::string("Turkart_") + format + ".gml");
        kjor({"ogr2ogr", "-f", "GML", ut.string(), (eksempel / "Turkart.geojson").string(), "-dsco",
              std::string("FORMAT=") + format, "-dsco", "XSISCHEMA=OFF"},
             mappe);
        dok.push_back({"Turkart, GDAL " + std::string(format), ut});
    }
    lagGeojson(mappe / "mange.geojson", objekter);
    const fs::path mange = mappe / "mange.gml";
    kjor({"ogr2ogr", "-f", "GML", mange.string(), (mappe / "mange.geojson").string(), "-a_srs", "EPSG:25832", "-dsco",
          "FORMAT=GML3.2", "-dsco", "XSISCHEMA=OFF"},
         mappe);
    dok.push_back({std::to_string(objekter) + " features, GDAL GML3.2", mange});

    const auto vaar = [&](const Dokument& d) {
        fs::remove_all(d.sti.parent_path() / ("_idx_" + d.sti.stem().string() + "_gml"), ec);
        return kjor({tirbovis.string(), d.sti.string()}, mappe);
    };
    const auto gdal = [&](const Dokument& d) {
        const fs::path ut = mappe / "gdal.gml";
        fs::remove(ut, ec);
        // GDAL reads a geometry it cannot parse (a boundary given by
        // reference in the sample) as none and goes on.
        return kjor({"ogr2ogr", "--config", "GML_SKIP_CORRUPTED_FEATURES", "YES", "-f", "GML", ut.string(),
                     d.sti.string(), "-dsco", "XSISCHEMA=OFF"},
                    mappe);
    };
    std::printf("GML documents opened by tirbovis against ogr2ogr (to GML), fresh processes, median of %d "
                "rounds, in %s\n",
                runder, mappe.c_str());
    std::printf("%-34s %9s %9s %8s   %9s %9s %8s\n", "", "ours s", "GDAL s", "ratio", "loaded", "GDAL", "ratio");
    for (const Dokument& d : dok) {
        const double kb = static_cast<double>(fs::file_size(d.sti)) / 1024.0;
        double v[2] = {}, g[2] = {};
        for (int last = 0; last < 2; ++last) {
            const pid_t skriver = last ? startSkriver(mappe) : -1;
            if (last)
                ::usleep(200000);
            std::vector<double> a, b;
            for (int r = 0; r < runder; ++r) {
                a.push_back(vaar(d));
                b.push_back(gdal(d));
            }
            if (last)
                stoppSkriver(skriver, mappe);
            if (*std::min_element(a.begin(), a.end()) < 0 || *std::min_element(b.begin(), b.end()) < 0) {
                std::fprintf(stderr, "%s: a run failed\n", d.sti.c_str());
                return 1;
            }
            v[last] = median(a);
            g[last] = median(b);
        }
        std::printf("%-26s %5.0f KB %9.3f %9.3f %8.2f   %9.3f %9.3f %8.2f\n", d.navn.c_str(), kb, v[0], g[0],
                    v[0] / g[0], v[1], g[1], v[1] / g[1]);
    }
    std::printf("(the loaded columns: while a writer writes on the same disk, flushing every 64 MB)\n");
    fs::remove_all(mappe, ec);
    return 0;
}
