// Area building on a generated grid of about 100 000 cells whose sides are
// two-point lines: every cell's surface built at its centre, against a plain
// read of the points of its four boundary groups, in the same run.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "KP_Nettverk.h"
#include "POL_Flate.h"
#include "UT_Sti.h"

namespace {

// Runs f exactly once and returns the elapsed wall time in seconds. The steady clock never runs
// backwards, so a change of the system time cannot distort a result.
template <class F>
double fbSekunder(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr long kCelle = 1000;  // 10 m in units of 0.01

// Takes east before north but writes north first, the order that ..NØ calls for. The text ends
// with a line feed, so groups can be written one after another.
std::string fbLinje(long snr, long e1, long n1, long e2, long n2)
{
    return ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE Grense\r\n..NØ\r\n" + std::to_string(n1) + " " +
           std::to_string(e1) + "\r\n" + std::to_string(n2) + " " + std::to_string(e2) + "\r\n";
}

} // namespace

// Exits with 0 only when every cell gave a surface, so a run also checks the result. The argument
// counts nodes per direction, one more than the cells.
int main(int argc, char** argv)
{
    const long side = argc > 1 ? std::atol(argv[1]) : 317;  // 316 x 316 cells by default
    std::string mal = (std::filesystem::temp_directory_path() / "flatebenchXXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why mal is a writable string and is read
    // only afterwards.
    if (!mkdtemp(mal.data()))
        return 1;
    const std::filesystem::path katalog = mal;
    const std::filesystem::path fil = katalog / "rutenett.sos";
    // Group numbers of the horizontal and vertical sides, by node.
    std::vector<long> hor(static_cast<size_t>(side * side), -1), ver(static_cast<size_t>(side * side), -1);
    {
        // The inner block closes the stream, and so flushes the file, before LC_OpenSos reads it.
        // Binary mode keeps each \r\n as written.
        std::ofstream f(fil, std::ios::binary);
        // Whole metres: 316 * 1000 / 100 = 3160 for the default grid.
        const long maks = (side - 1) * kCelle / 100;
        f << "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
             "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ "
          << maks << " " << maks << "\r\n";
        long snr = 1;
        for (long i = 0; i < side; ++i)
            for (long j = 0; j < side; ++j) {
                // i runs east and j north. Nodes on the east edge have no horizontal side and
                // those on the north edge no vertical one; their entries stay -1, and the cell
                // loops below stop short of them.
                if (i + 1 < side) {
                    hor[static_cast<size_t>(i * side + j)] = snr;
                    f << fbLinje(snr++, i * kCelle, j * kCelle, (i + 1) * kCelle, j * kCelle);
                }
                if (j + 1 < side) {
                    ver[static_cast<size_t>(i * side + j)] = snr;
                    f << fbLinje(snr++, i * kCelle, j * kCelle, i * kCelle, (j + 1) * kCelle);
                }
            }
        f << ".SLUTT\r\n";
    }
    CTirbo t;
    t.LC_OpenBase();
    LC_FILADM* pFil = nullptr;
    int16_t status = 0;
    if (!t.LC_OpenSos(UT_FraPath(fil), LC_IDX_BYGG, 0, &pFil, &status))
        return 1;
    // Slot 0 is a filler, so that grupper[s] is the group with serial number s. This rests on the
    // serials running from 1 without gaps, in the order the groups are delivered.
    std::vector<LC_BGR> grupper(1);  // by serial number
    {
        LC_BGR b;
        t.LC_InitNextBgr(&b);
        while (t.LC_NextBgr(&b, false))
            if (b.lNr != 0)
                grupper.push_back(b);
    }
    // Built outside the timed parts, so the cost of the network is not in the ratio.
    KP_NETTVERK nett(t);
    nett.Bygg(0, true);
    const long celler = (side - 1) * (side - 1);

    double sum = 0.0;
    const double lest = fbSekunder([&] {
        for (long i = 0; i + 1 < side; ++i)
            for (long j = 0; j + 1 < side; ++j) {
                // South, east, north and west side of cell (i, j). A side between two cells is
                // read once for each of them.
                const long sider[4] = {hor[static_cast<size_t>(i * side + j)],
                                       ver[static_cast<size_t>((i + 1) * side + j)],
                                       hor[static_cast<size_t>(i * side + j + 1)],
                                       ver[static_cast<size_t>(i * side + j)]};
                for (long s : sider) {
                    int32_t antPkt = 0;
                    t.LC_RxGr(&grupper[static_cast<size_t>(s)], LC_LES_RB, nullptr, &antPkt, nullptr);
                    for (int32_t p = 1; p <= antPkt; ++p) {
                        double e = 0.0, n = 0.0;
                        t.LC_GetTK(p, &e, &n);
                        // The sum is printed at the end as 1 or 0, which keeps the compiler from
                        // dropping the reads.
                        sum += e + n;
                    }
                }
            }
    });
    long bygd = 0;
    double areal = 0.0;
    const POL_KONTEKST k;
    const double bygging = fbSekunder([&] {
        for (long i = 0; i + 1 < side; ++i)
            for (long j = 0; j + 1 < side; ++j) {
                CTirboGeometriFlate flate(&t);
                // The centre in metres, well away from the sides: cell 0 gives 0.5 * 1000 / 100 =
                // 5.0.
                const double e = (i + 0.5) * kCelle / 100.0, n = (j + 0.5) * kCelle / 100.0;
                if (POL_BeregnFlate(t, nett, e, n, pFil, flate, k, true, false) == POL_OK) {
                    ++bygd;
                    // Each cell is 10 m by 10 m, so a full default run should total 316 * 316 *
                    // 100 = 9985600 m2.
                    areal += flate.Areal();
                }
            }
    });
    std::printf("%ld cells, %ld surfaces built (area %.0f m2); plain read of the boundary points %.1f ms, "
                "area building %.1f ms, ratio %.1f (%g)\n",
                celler, bygd, areal, lest * 1e3, bygging * 1e3, bygging / lest, sum > 0 ? 1.0 : 0.0);
    t.LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
    std::error_code ec;
    // The error_code overload does not throw, and a failed removal leaves the exit code unchanged.
    std::filesystem::remove_all(katalog, ec);
    return bygd == celler ? 0 : 1;
}
