// Index files: a small ZOZO file is opened once to make its index files;
// each input then replaces one of them (its first byte chooses which, the
// rest is the file) before the file is opened again from its indexes and
// every group read. An index that does not match its file must be refused
// or rebuilt, never trusted to the point of a crash or a blow-up.
//
// The data file keeps one time in every run, so that index records made in
// another run (the corpus) fit it as well as those made here; it is written
// anew for each input, as a reading that trusts an index may write back.
//
// With ZS_FUZZ_FROE set to a folder, the target writes there the inputs that
// give back the unchanged index files, as the seeds of a corpus.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "FuzzHjelp.h"
#include "FuzzTirbo.h"
#include "LI_IdxMerke.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

const char* const kZozo =
    ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
    "..OMRÅDE\r\n...MIN-NØ 6600000 500000\r\n...MAX-NØ 6700000 600000\r\n..ZOZO-VERSJON 4.5\r\n"
    ".PUNKT 1:\r\n..OBJTYPE Fastmerke\r\n..NØH\r\n660000000 50000000 1200\r\n"
    ".KURVE 2:\r\n..OBJTYPE Vegkant\r\n..NØ\r\n660000000 50000000\r\n660001000 50001000 ...KP 1\r\n"
    "..NØ\r\n660002000 50000500\r\n"
    ".KURVE 7:\r\n..OBJTYPE Vegkant\r\n..NØ\r\n660002000 50000500\r\n660003000 50000000\r\n"
    ".FLATE 3:\r\n..OBJTYPE Bygning\r\n..REF :2 :7\r\n..NØ\r\n660001000 50000700\r\n"
    ".TEKST 4:\r\n..OBJTYPE Navn\r\n..STRENG \"Øvre Sæter\"\r\n..NØ\r\n660000500 50000500\r\n"
    ".SLUTT\r\n";

struct Indekser {
    fs::path data;
    fs::path mappe;
    std::vector<std::pair<std::string, std::string>> filer;  // name, content
};

void skrivData(const fs::path& p)
{
    fuzz::skriv(p, kZozo);
    // 2020-01-01 00:00:00 UTC.
    const timespec tid[2] = {{1577836800, 0}, {1577836800, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), tid, 0);
}

std::string lesFil(const fs::path& p)
{
    std::ifstream inn(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>()};
}

Indekser& indekser()
{
    static Indekser ix = [] {
        Indekser i;
        i.data = fuzz::mappe() / "data.sos";
        skrivData(i.data);
        {
            fuzz::Okt okt;
            LC_FILADM* fil = nullptr;
            int16_t status = 0;
            if (okt.t.LC_OpenSos(UT_FraPath(i.data), LC_IDX_BYGG, 0, &fil, &status) && fil != nullptr)
                okt.t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        }
        for (const auto& e : fs::recursive_directory_iterator(fuzz::mappe()))
            if (e.is_regular_file() && e.path().extension() == ".Idx") {
                i.mappe = e.path().parent_path();
                i.filer.emplace_back(e.path().filename().string(), lesFil(e.path()));
            }
        std::sort(i.filer.begin(), i.filer.end());
        return i;
    }();
    return ix;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const Indekser& ix = indekser();
    if (const char* froe = std::getenv("ZS_FUZZ_FROE"); froe && *froe) {
        for (std::size_t n = 0; n < ix.filer.size(); ++n)
            fuzz::skriv(fs::path(froe) / ix.filer[n].first,
                        std::string(1, static_cast<char>(n)) + ix.filer[n].second);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Indekser& ix = indekser();
    if (size < 1 || ix.filer.empty())
        return 0;
    skrivData(ix.data);
    fs::create_directories(ix.mappe);
    for (const auto& [navn, innhold] : ix.filer)
        fuzz::skriv(ix.mappe / navn, innhold);
    const auto& [navn, laget] = ix.filer[data[0] % ix.filer.size()];
    fuzz::skriv(ix.mappe / navn, data + 1, size - 1);
    // A ring buffer or rectangles tried keep this run's mark past the
    // records (it holds the text's inode, which changes from run to run), so
    // that what is tried is their records, not only a mark that does not fit.
    const bool merket = (navn == "Rb.Idx" && LI_EndesMedIdxMerke(laget, LI_MERKET_TABELL::Rb)) ||
                        (navn == "Geo.Idx" && LI_EndesMedIdxMerke(laget, LI_MERKET_TABELL::Geo));
    if (merket) {
        const std::size_t pos = laget.size() - LI_IDX_MERKE_STORRELSE;
        std::fstream f(ix.mappe / navn, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(pos));
        f.write(laget.data() + pos, static_cast<std::streamsize>(LI_IDX_MERKE_STORRELSE));
    }

    // The index files go with the base's close: the next input writes them all.
    fuzz::Okt okt;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (okt.t.LC_OpenSos(UT_FraPath(ix.data), LC_IDX_GJENBRUK, 0, &fil, &status) && fil != nullptr)
        fuzz::lesAlle(okt.t, fil);
    return 0;
}
