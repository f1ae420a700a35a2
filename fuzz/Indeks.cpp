// Index files: a small ZOZO file is opened once to make its index files;
// each input then replaces one of them (its first byte chooses which, the
// rest is the file) before the file is opened again from its indexes and
// every group read. An index that does not match its file must be refused
// or rebuilt, never trusted to the point of a crash or a blow-up.
//
// The data file keeps one time in every run, so that index records made in
// another run (the corpus) fit it as well as those made here; it is written
// anew for each input, as a reading that trusts an index may write back,
// and the index made to name it as it is then (its status change time
// moves with every write).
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
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FuzzHjelp.h"
#include "FuzzTirbo.h"
#include "LI_Aktuell.h"
#include "LI_IdxMerke.h"
#include "UT_Fil.h"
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

// Whether the index file navn is a table that carries a mark, and which.
bool merket(const std::string& navn, LI_MERKET_TABELL& hva)
{
    for (const auto& [n, t] : LI_MERKEDE_FILER)
        if (navn == n) {
            hva = t;
            return true;
        }
    return false;
}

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
        // The tables and records of the index, which the corpus names by
        // their order; the record of the file's links (four numbers, one
        // scan) is left out so that it keeps naming them.
        for (const auto& e : fs::recursive_directory_iterator(fuzz::mappe()))
            if (e.is_regular_file() && e.path().extension() == ".Idx" && e.path().filename() != "Lenker.Idx") {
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
    // The data file written anew has another status change time than the
    // one the index was made over: the index's record of it and its tables'
    // marks are made to name it as it is now, as a save over it would.
    UT_FILSTAT naa;
    UT_LesFilstat(UT_FraPath(ix.data).c_str(), &naa);
    std::map<std::string, std::string> filer(ix.filer.begin(), ix.filer.end());
    LI_MERKET_TABELL hva{};
    fs::create_directories(ix.mappe);
    fuzz::skriv(ix.mappe / "Akt.Idx", filer["Akt.Idx"]);
    LI_AKTUELL akt;
    const std::u16string mappe = UT_FraPath(ix.mappe) + u"/";
    if (LI_LesAktuell(mappe, &akt)) {
        for (auto& [navn, innhold] : filer)
            if (merket(navn, hva))
                LI_FlyttIdxMerke(innhold, hva, akt.zozo, naa);
        akt.zozo = naa;
        LI_SkrivAktuell(mappe, akt);
        filer["Akt.Idx"] = lesFil(ix.mappe / "Akt.Idx");
    }
    const auto& navn = ix.filer[data[0] % ix.filer.size()].first;
    const std::string laget = filer[navn];
    std::string tabell(reinterpret_cast<const char*>(data + 1), size - 1);
    // A table tried keeps this run's mark past its records (the mark holds
    // the text's identity, which changes from run to run), made to fit them:
    // what is tried is its records, not only a mark that does not fit. So
    // does one tried without a mark whose records are as long as this run's.
    // Serial numbers tried are summed into the administration record's mark.
    if (merket(navn, hva) && LI_EndesMedIdxMerke(laget, hva)) {
        const std::size_t poster = laget.size() - LI_IDX_MERKE_STORRELSE;
        if (LI_EndesMedIdxMerke(tabell, hva))
            tabell.replace(tabell.size() - LI_IDX_MERKE_STORRELSE, LI_IDX_MERKE_STORRELSE, laget, poster);
        else if (tabell.size() == poster)
            tabell += laget.substr(poster);
        LI_MerkIgjen(tabell, hva, hva == LI_MERKET_TABELL::Adm ? filer["Snr.Idx"] : std::string());
    }
    filer[navn] = tabell;
    if (navn == "Snr.Idx")
        LI_MerkIgjen(filer["Adm.Idx"], LI_MERKET_TABELL::Adm, tabell);
    for (const auto& [n, innhold] : filer)
        fuzz::skriv(ix.mappe / n, innhold);

    // The index files go with the base's close: the next input writes them all.
    fuzz::Okt okt;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (okt.t.LC_OpenSos(UT_FraPath(ix.data), LC_IDX_GJENBRUK, 0, &fil, &status) && fil != nullptr)
        fuzz::lesAlle(okt.t, fil);
    return 0;
}
