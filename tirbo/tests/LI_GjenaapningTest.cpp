// Reopening a file from its index against the base that built it: the same
// table entries, bit words, groups, serial numbers and search hits, and the
// same index files written back. The large file has its tables read by
// several threads and a group table of several blocks; the small one is
// read by one thread.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_Lagring.h"
#include "LI_Aktuell.h"
#include "LI_IdxMerke.h"
#include "Number.h"
#include "LI_Samtidig.h"
#include "TirboTestHjelp.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// What a base shows of an open file.
struct Bilde {
    std::vector<std::string> grupper;  // per group: stored entry, bit word, text
    std::vector<int32_t> snr;          // the group of each serial number 0..highest
    std::vector<std::vector<int32_t>> treff;  // the hits of a few windows, in order
    int32_t antGr = 0;
};

// The windows searched: small ones in the generated area and the whole area.
const double VINDUER[][4] = {{500000, 6600000, 510000, 6610000},
                             {540000, 6640000, 541000, 6641000},
                             {589000, 6689000, 600000, 6700000},
                             {0, 0, 1e7, 1e7}};

// The base's view of the file; somReapnet gives what a reopen is to give
// back of it: priorities and user bits cleared.
Bilde bilde(CTirbo& t, LC_FILADM* f, bool somReapnet)
{
    Bilde b;
    b.antGr = f->lAntGr;
    for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
        LC_GRTAB_LINJE g = *t.LI_GetGrt(f, nr);
        uint32_t bt = t.LI_GetBt(f, nr);
        if (somReapnet) {
            std::fill(std::begin(g.ulPrior), std::end(g.ulPrior), 0u);
            bt &= 0xF8000001u;
        }
        std::string post(LC_GRTAB_STORRELSE, '\0');
        LC_SkrivGrt(g, reinterpret_cast<uint8_t*>(post.data()));
        b.grupper.push_back(post + std::to_string(bt) + "|" + gruppeTekst(t, f, nr));
    }
    for (int32_t s = 0; s <= f->lMaxSnr; ++s)
        b.snr.push_back(t.LI_GetSnr(f, s));
    for (const auto& v : VINDUER)
        b.treff.push_back(sokTreff(t, v));
    return b;
}

// The data file fil and its index (in the same folder) kept beside them as
// kopi.sos and kopi_idx, and put back from there; the data file keeps its
// time, and the index is made to name it as it is put back.
fs::path indeksKatalog(const fs::path& fil)
{
    return fil.parent_path() / ("_idx_" + fil.stem().string() + "_sos");
}
// The index in the folder idx made to name the data file as it is now: its
// record of the files, and each mark of its tables that names the text the
// record named, get the text's identity, as a save over the text would give
// them (a mark of another text stays). For tests that put a data file back
// from a copy (which moves its status change time, so that the index saved
// before is not the text's) to run a case again from the same index.
void indeksTilTeksten(const fs::path& data, const fs::path& idx)
{
    UT_FILSTAT tekst;
    ASSERT_TRUE(UT_LesFilstat(u16(data).c_str(), &tekst)) << data;
    const std::u16string katalog = u16(idx) + u"/";
    LI_AKTUELL akt;
    ASSERT_TRUE(LI_LesAktuell(katalog, &akt)) << idx;
    const UT_FILSTAT var = akt.zozo;
    akt.zozo = tekst;
    ASSERT_TRUE(LI_SkrivAktuell(katalog, akt)) << idx;
    for (const auto& [navn, tabell] : LI_MERKEDE_FILER) {
        std::string innhold = lesFil(idx / navn);
        if (LI_FlyttIdxMerke(innhold, tabell, var, tekst))
            skrivFil(idx / navn, innhold);
    }
}

void taKopi(const fs::path& fil)
{
    const fs::path tmp = fil.parent_path();
    fs::copy(indeksKatalog(fil), tmp / "kopi_idx");
    fs::copy_file(fil, tmp / "kopi.sos");
    fs::last_write_time(tmp / "kopi.sos", fs::last_write_time(fil));
}
void leggTilbake(const fs::path& fil)
{
    const fs::path tmp = fil.parent_path();
    fs::remove_all(indeksKatalog(fil));
    fs::copy(tmp / "kopi_idx", indeksKatalog(fil));
    fs::copy_file(tmp / "kopi.sos", fil, fs::copy_options::overwrite_existing);
    fs::last_write_time(fil, fs::last_write_time(tmp / "kopi.sos"));
    indeksTilTeksten(fil, indeksKatalog(fil));
}

std::vector<std::vector<int32_t>> sortert(std::vector<std::vector<int32_t>> treff)
{
    for (auto& t : treff)
        std::sort(t.begin(), t.end());
    return treff;
}

class Gjenaapning : public ::testing::TestWithParam<int64_t> {
protected:
    // The index files, the time of the data file in Adm.Idx left out (a
    // close may write the level the groups need into the head).
    std::map<std::string, std::string> indeksfiler() const
    {
        std::map<std::string, std::string> filer;
        for (const auto& e : fs::directory_iterator(tmp / "_idx_Data_sos"))
            filer[e.path().filename().string()] = lesFil(e.path());
        if (auto a = filer.find("Adm.Idx"); a != filer.end() && a->second.size() >= LC_ADM::SOS_TID + 12)
            a->second.replace(LC_ADM::SOS_TID, 12, 12, '\0');
        // The record of the files holds their nanosecond times and inodes,
        // the record of the file's links its inode, and so do the marks of
        // the tables.
        filer.erase("Akt.Idx");
        filer.erase("Lenker.Idx");
        for (const char* n : {"Rb.Idx", "Geo.Idx", "Grt.Idx", "Bt.Idx", "Adm.Idx"})
            if (auto r = filer.find(n); r != filer.end())
                r->second = utenIdxMerke(r->second);
        return filer;
    }

    // Opens the file, building its index or reusing it, and saves the index;
    // the number of groups, -1 when the open fails.
    static int32_t aapneOgLagre(const fs::path& fil, int16_t modus)
    {
        int16_t status = 0;
        LC_FILADM* f = nullptr;
        CTirbo t;
        if (!t.LC_OpenSos(u16(fil), modus, 0, &f, &status))
            return -1;
        const int32_t ant = f->lAntGr;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        return ant;
    }

    // A file of 40,000 generated groups, its index built and saved, and
    // the contents of one of the index files.
    struct Bygd {
        fs::path fil, idxFil;
        int32_t antGr = 0;
        std::string innhold;
    };
    Bygd byggMedIndeks(const char* idxFil) const
    {
        Bygd b;
        b.fil = tmp / "Data.sos";
        b.idxFil = tmp / "_idx_Data_sos" / idxFil;
        lagZozoFil(b.fil, 40000);
        b.antGr = aapneOgLagre(b.fil, LC_IDX_BYGG);
        b.innhold = lesFil(b.idxFil);
        return b;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
};

TEST_P(Gjenaapning, SomDenSomBygdeIndeksen)
{
    const fs::path fil = tmp / "Data.sos";
    lagZozoFil(fil, GetParam());
    int16_t status = 0;
    LC_FILADM* f = nullptr;

    Bilde bygd;
    {
        CTirbo t;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status));
        // Kept bits and priorities, and user bits that a reopen clears.
        for (int32_t nr = 0; nr < f->lAntGr; nr += 7) {
            t.LI_SetBtNr(f, nr, 29);
            t.LI_SetBtNr(f, nr, 3);
            t.LI_GetGrt(f, nr)->ulPrior[nr % 4] = 1u << (nr % 32);
        }
        bygd = bilde(t, f, true);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    ASSERT_GT(bygd.antGr, GetParam());
    const auto filer = indeksfiler();
    ASSERT_EQ(filer.size(), 6u);

    {
        CTirbo t;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        // Reused, not built again: the ring buffer is as it was (a base
        // that maps the tables lets go of their files' names at once).
        EXPECT_EQ(indeksfiler().at("Rb.Idx"), filer.at("Rb.Idx"));
        const Bilde gjen = bilde(t, f, false);
        EXPECT_EQ(gjen.antGr, bygd.antGr);
        ASSERT_EQ(gjen.grupper.size(), bygd.grupper.size());
        for (size_t i = 0; i < gjen.grupper.size(); ++i)
            ASSERT_EQ(gjen.grupper[i], bygd.grupper[i]) << "group " << i;
        EXPECT_EQ(gjen.snr, bygd.snr);
        // The same hits; their order follows the tree, which a reopened base
        // builds from the rectangles in group order, while the surfaces of
        // the first reading got theirs after the other groups.
        EXPECT_EQ(sortert(gjen.treff), sortert(bygd.treff));
        EXPECT_FALSE(gjen.treff[0].empty());
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);

        // In group order as a simple index puts them into the tree one by one.
        CTirbo enkel;
        enkel.LI_SetEnkelIndeks(true);
        ASSERT_TRUE(enkel.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        EXPECT_EQ(bilde(enkel, f, false).treff, gjen.treff);
        enkel.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    const auto etter = indeksfiler();
    for (const auto& [navn, innhold] : filer) {
        if (navn == "Grt.Idx" || navn == "Bt.Idx")
            continue;  // the priorities and user bits went
        EXPECT_EQ(etter.at(navn), innhold) << navn;
    }
    // What a second reopen saves again is what the first saved.
    {
        CTirbo t;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    EXPECT_EQ(indeksfiler(), etter);
    EXPECT_TRUE(opptak.Meldinger().empty());
}

// 300 groups are read back by one thread; 70,000 by several, over a group
// table of three blocks.
INSTANTIATE_TEST_SUITE_P(Storrelser, Gjenaapning, ::testing::Values(300, 70000));

// The group table, serial numbers, bit words and rectangles mapped from
// their files
// against the tables read into memory of their own: a base with deleted
// groups, user bits, priorities and surfaces gives the same groups, serial
// numbers and hits, before and after it is changed (entries written, groups
// deleted and added beyond the records, into a new block of the table for
// the small file), and the close writes the same index files over those the
// mappings came from.
TEST_P(Gjenaapning, KartlagtSomLest)
{
    const fs::path fil = tmp / "Data.sos";
    lagZozoFil(fil, GetParam());
    {
        CTirbo t;
        int16_t status = 0;
        LC_FILADM* f = nullptr;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status));
        for (int32_t nr = 0; nr < f->lAntGr; nr += 7) {
            t.LI_SetBtNr(f, nr, 29);
            t.LI_SetBtNr(f, nr, 3);
            t.LI_GetGrt(f, nr)->ulPrior[nr % 4] = 1u << (nr % 32);
        }
        int32_t slettet = 0;
        // Some in every block of the table.
        const int32_t steg = std::max<int32_t>(11, f->lAntGr / 60);
        for (int32_t nr = 5; nr < f->lAntGr; nr += steg) {
            const LC_BGR b{f, nr};
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) && t.LC_DelGr())
                ++slettet;
        }
        ASSERT_GT(slettet, 10);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    // The close writes the changes into the data file: both are put back.
    taKopi(fil);
    const int32_t nye = GetParam() < 1000 ? 400 : 40;

    struct Utfall {
        Bilde foer, etter;
        std::map<std::string, std::string> filer;
    };
    auto kjor = [&](bool kartlagt) {
        leggTilbake(fil);
        Utfall u;
        {
            CTirbo t;
            t.LI_SetIdxKartlagt(kartlagt);
            int16_t status = 0;
            LC_FILADM* f = nullptr;
            EXPECT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
            if (!f)
                return u;
            // The way asked for is the one taken, for each of the tables
            // (a mapped one kept under a name of its own while open).
            const std::string kart = lesFil("/proc/self/maps");
            for (const char* navn : {"GrtKart.Idx", "SnrKart.Idx", "BtKart.Idx", "GeoKart.Idx"})
                EXPECT_EQ(kart.find(navn) != std::string::npos, kartlagt) << navn;
            u.foer = bilde(t, f, false);
            for (int32_t nr = 3; nr < f->lAntGr; nr += 13) {
                t.LI_SetBtNr(f, nr, 28);
                t.LI_GetGrt(f, nr)->ulPrior[1] = 5;
            }
            for (int32_t nr = 2; nr < f->lAntGr; nr += std::max<int32_t>(17, f->lAntGr / 50)) {
                const LC_BGR b{f, nr};
                if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr))
                    t.LC_DelGr();
            }
            for (int32_t k = 0; k < nye; ++k) {
                EXPECT_TRUE(nyttPunkt(t, f, 550000.0 + k, 6650000.0 + k));
            }
            u.etter = bilde(t, f, false);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        u.filer = indeksfiler();
        return u;
    };
    const Utfall kart = kjor(true);
    const Utfall lest = kjor(false);
    for (Bilde Utfall::*par : {&Utfall::foer, &Utfall::etter}) {
        const Bilde& a = kart.*par;
        const Bilde& b = lest.*par;
        EXPECT_EQ(a.antGr, b.antGr);
        ASSERT_EQ(a.grupper.size(), b.grupper.size());
        for (size_t i = 0; i < a.grupper.size(); ++i)
            ASSERT_EQ(a.grupper[i], b.grupper[i]) << "group " << i;
        EXPECT_EQ(a.snr, b.snr);
        EXPECT_EQ(a.treff, b.treff);
        EXPECT_FALSE(a.treff.back().empty());
    }
    EXPECT_EQ(kart.etter.antGr, kart.foer.antGr + nye);
    EXPECT_EQ(kart.filer, lest.filer);
    EXPECT_TRUE(opptak.Meldinger().empty());
}

// A group table that does not fit its ring buffer is refused, and the
// index is built anew, wherever in the table the fault lies.
TEST_F(Gjenaapning, FeilIGruppetabellenGirNyIndeks)
{
    const Bygd b = byggMedIndeks("Grt.Idx");
    ASSERT_GT(b.antGr, 40000);
    const fs::path& fil = b.fil;
    const fs::path& grt = b.idxFil;
    const std::string& riktig = b.innhold;
    const int32_t antGr = b.antGr;
    for (const size_t nr : {size_t{0}, size_t{35000}, static_cast<size_t>(antGr - 1)}) {
        std::string feil = riktig;
        // A ring-buffer place far beyond the end of Rb.Idx.
        LC_PutI64(reinterpret_cast<uint8_t*>(feil.data()) + nr * LC_GRTAB_STORRELSE + LC_GRT::RB_POS,
                  int64_t{1} << 40);
        // Saved so by the base itself: the mark fits the records.
        ASSERT_TRUE(LI_MerkIgjen(feil, LI_MERKET_TABELL::Grt));
        skrivFil(grt, feil);
        EXPECT_EQ(aapneOgLagre(fil, LC_IDX_GJENBRUK), antGr);
        // Built anew: the entry taken over would have been written back.
        EXPECT_EQ(lesFil(grt), riktig) << "fault in group " << nr;
    }
}

// Short, long, missing or faulty index files of each kind, and a ring buffer
// or rectangles without the mark of their text or with another, are refused
// at the reopen and the index built anew, with the tables mapped or read,
// and with the same messages either way. A rectangle moved in Geo.Idx (its
// mark kept) beside each fault tells a rebuilt index from a reused one,
// which would keep it.
TEST_F(Gjenaapning, FeilIndeksfilerAvHvertSlagGirNyIndeks)
{
    const fs::path fil = tmp / "Data.sos";
    const fs::path idx = tmp / "_idx_Data_sos";
    lagZozoFil(fil, 20000);
    const int32_t antGr = aapneOgLagre(fil, LC_IDX_BYGG);
    ASSERT_GT(antGr, 20000);
    const auto riktige = indeksfiler();
    taKopi(fil);

    using Endring = std::function<void(std::string&)>;
    auto kort = [](size_t n) { return Endring([n](std::string& b) { b.resize(b.size() - n); }); };
    // The mark past the records of the text they belong to left out, or
    // that of another text (a byte of the text's inode).
    const Endring utenMerke = [](std::string& b) { b = utenIdxMerke(b); };
    const Endring annetMerke = [](std::string& b) {
        char& c = b[b.size() - LI_IDX_MERKE_STORRELSE + 40];
        c = static_cast<char>(c ^ 1);
    };
    // A record that does not fit the files, its table's mark made to fit
    // it: an index saved so by the base itself.
    auto grtFelt = [](int32_t nr, size_t felt, int32_t v, bool kort) {
        return Endring([=](std::string& b) {
            auto* p = reinterpret_cast<uint8_t*>(b.data()) + static_cast<size_t>(nr) * LC_GRTAB_STORRELSE + felt;
            if (kort)
                LC_PutI16(p, static_cast<int16_t>(v));
            else
                LC_PutI32(p, v);
            ASSERT_TRUE(LI_MerkIgjen(b, LI_MERKET_TABELL::Grt));
        });
    };
    const struct {
        const char* hva;
        const char* navn;  // the index file changed
        Endring endre;     // none: the file removed
        bool nyIndeks;
    } tilfeller[] = {
        {"nothing changed", "Bt.Idx", [](std::string&) {}, false},
        {"Adm.Idx a byte short", "Adm.Idx", kort(1), true},
        {"Adm.Idx empty", "Adm.Idx", [](std::string& b) { b.clear(); }, true},
        {"Grt.Idx a byte short", "Grt.Idx", kort(1), true},
        {"Grt.Idx a record more", "Grt.Idx", [](std::string& b) { b += b.substr(0, LC_GRTAB_STORRELSE); }, true},
        {"Grt.Idx removed", "Grt.Idx", nullptr, true},
        {"a group's count below zero", "Grt.Idx", grtFelt(antGr / 2, LC_GRT::ANT_GI, -1, true), true},
        {"a chain beyond the table", "Grt.Idx", grtFelt(antGr - 1, LC_GRT::NESTE, antGr, false), true},
        {"Snr.Idx a byte short", "Snr.Idx", kort(1), true},
        {"Snr.Idx removed", "Snr.Idx", nullptr, true},
        {"Bt.Idx a byte short", "Bt.Idx", kort(1), true},
        {"Bt.Idx a word more", "Bt.Idx", [](std::string& b) { b += std::string(4, '\0'); }, true},
        {"Bt.Idx removed", "Bt.Idx", nullptr, true},
        {"Geo.Idx a record short",
         "Geo.Idx",
         [](std::string& b) { b.erase(b.size() - LI_IDX_MERKE_STORRELSE - LI_GEO_STORRELSE, LI_GEO_STORRELSE); },
         true},
        {"Geo.Idx a byte short", "Geo.Idx", kort(1), true},
        {"Geo.Idx without its mark", "Geo.Idx", utenMerke, true},
        {"Geo.Idx with another text's mark", "Geo.Idx", annetMerke, true},
        {"Rb.Idx cut short", "Rb.Idx", [](std::string& b) { b.resize(b.size() / 2); }, true},
        {"Rb.Idx without its mark", "Rb.Idx", utenMerke, true},
        {"Rb.Idx with another text's mark", "Rb.Idx", annetMerke, true},
        {"Rb.Idx removed", "Rb.Idx", nullptr, true},
    };
    for (const auto& c : tilfeller) {
        std::string meldinger[2];
        for (const bool kartlagt : {true, false}) {
            leggTilbake(fil);
            std::string geo = lesFil(idx / "Geo.Idx");
            for (int j = 0; j < 4; ++j)
                LC_PutF64(reinterpret_cast<uint8_t*>(geo.data()) + 21 * LI_GEO_STORRELSE + 8 * j, 510000.0 + j);
            ASSERT_TRUE(LI_MerkIgjen(geo, LI_MERKET_TABELL::Geo));
            skrivFil(idx / "Geo.Idx", geo);
            if (c.endre) {
                std::string innhold = lesFil(idx / c.navn);
                c.endre(innhold);
                skrivFil(idx / c.navn, innhold);
            } else {
                fs::remove(idx / c.navn);
            }
            opptak.Tom();
            {
                CTirbo t;
                t.LI_SetIdxKartlagt(kartlagt);
                int16_t status = 0;
                LC_FILADM* f = nullptr;
                ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status)) << c.hva;
                EXPECT_EQ(f->lAntGr, antGr) << c.hva;
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
            for (const auto& m : opptak.Meldinger())
                meldinger[kartlagt] += std::to_string(m.nr) + " ";
            const auto filer = indeksfiler();
            if (c.nyIndeks) {
                EXPECT_EQ(filer, riktige) << c.hva << " " << kartlagt;
            } else {
                EXPECT_NE(filer.at("Geo.Idx"), riktige.at("Geo.Idx")) << c.hva << " " << kartlagt;
                EXPECT_EQ(filer.at("Grt.Idx"), riktige.at("Grt.Idx")) << c.hva << " " << kartlagt;
            }
        }
        EXPECT_EQ(meldinger[0], meldinger[1]) << c.hva;
    }
}

// Bit words with user bits and pending writes at the edges of the pieces
// they are looked at in, and inside them: mapped or read, a reopen keeps the
// kept bits, clears the user bits and notes the pending writes, word by word
// as the plain rule gives.
TEST_F(Gjenaapning, BitordIKantenAvBitene)
{
    const Bygd b = byggMedIndeks("Bt.Idx");
    ASSERT_EQ(b.innhold.size(), static_cast<size_t>(b.antGr) * 4 + LI_IDX_MERKE_STORRELSE);
    std::string bt = b.innhold;
    const std::pair<size_t, uint32_t> ord[] = {
        {0, 0xFFFFFFFFu},    {1, 0x00000008u},    {1023, 0x00000001u}, {1024, 0x08000009u},
        {2047, 0x80000000u}, {2048, 0x00000002u}, {20000, 0x40000001u}, {static_cast<size_t>(b.antGr) - 1, 0x07FFFFFEu},
    };
    for (const auto& [nr, v] : ord)
        LC_PutU32(reinterpret_cast<uint8_t*>(bt.data()) + 4 * nr, v);
    std::vector<uint32_t> forventet(static_cast<size_t>(b.antGr));
    std::vector<int32_t> ventende;
    for (size_t nr = 0; nr < forventet.size(); ++nr) {
        forventet[nr] = LC_GetU32(reinterpret_cast<const uint8_t*>(bt.data()) + 4 * nr) & 0xF8000001u;
        if (forventet[nr] & 1u)
            ventende.push_back(static_cast<int32_t>(nr));
    }
    ASSERT_EQ(ventende.size(), 4u);
    // Saved so by the base: the mark fits the words.
    ASSERT_TRUE(LI_MerkIgjen(bt, LI_MERKET_TABELL::Bt));
    skrivFil(b.idxFil, bt);
    taKopi(b.fil);
    for (const bool kartlagt : {true, false}) {
        leggTilbake(b.fil);
        CTirbo t;
        t.LI_SetIdxKartlagt(kartlagt);
        int16_t status = 0;
        LC_FILADM* f = nullptr;
        ASSERT_TRUE(t.LC_OpenSos(u16(b.fil), LC_IDX_GJENBRUK, 0, &f, &status));
        // Reused: the ring buffer is the one saved.
        EXPECT_EQ(utenIdxMerke(lesFil(tmp / "_idx_Data_sos" / "Rb.Idx")),
                  utenIdxMerke(lesFil(tmp / "kopi_idx" / "Rb.Idx")));
        ASSERT_EQ(f->lAntGr, b.antGr);
        std::vector<uint32_t> lest(forventet.size());
        for (int32_t nr = 0; nr < f->lAntGr; ++nr)
            lest[static_cast<size_t>(nr)] = t.LI_GetBt(f, nr);
        EXPECT_EQ(lest, forventet) << kartlagt;
        std::vector<int32_t> noterte = f->pIdx->Ventende;
        std::sort(noterte.begin(), noterte.end());
        EXPECT_EQ(noterte, ventende) << kartlagt;
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
}

// The serial numbers of Snr.Idx taken a piece at a time against the plain
// rule, number by number: tables of lengths about the piece's, with groups,
// numbers without a group and refused numbers at the pieces' edges.
TEST(SnrTabell, LesTettSomEnOgEn)
{
    constexpr int32_t ANT_GR = 5000;
    for (const size_t n : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{4097}}) {
        for (const int32_t feil : {0, -2, ANT_GR, INT32_MIN, INT32_MAX}) {
            for (const size_t plass : {size_t{0}, size_t{1023}, size_t{1024}, n > 0 ? n - 1 : 0}) {
                std::vector<int32_t> tall(n);
                for (size_t s = 0; s < n; ++s)
                    tall[s] = s % 7 == 3 || s == 1024 ? -1 : static_cast<int32_t>((s * 13) % ANT_GR);
                if (feil != 0 && plass < n)
                    tall[plass] = feil;
                bool ok = true;
                size_t antall = 0;
                for (const int32_t v : tall) {
                    ok &= v >= -1 && v < ANT_GR;
                    antall += v != -1 ? 1 : 0;
                }
                LI_SNR_TABELL snr;
                snr.Sett(3, 1);
                const bool svar = snr.LesTett(
                    n,
                    [&](int32_t* t) {
                        for (size_t s = 0; s < n; ++s)
                            LC_PutI32(reinterpret_cast<uint8_t*>(t + s), tall[s]);
                        return true;
                    },
                    ANT_GR);
                const std::string hva = std::to_string(n) + " " + std::to_string(feil) + " " + std::to_string(plass);
                ASSERT_EQ(svar, ok) << hva;
                if (!ok) {
                    EXPECT_EQ(snr.Antall(), 0u) << hva;
                    EXPECT_EQ(snr.Finn(3), -1) << hva;
                    continue;
                }
                EXPECT_EQ(snr.Antall(), antall) << hva;
                for (size_t s = 0; s < n; ++s)
                    ASSERT_EQ(snr.Finn(static_cast<int32_t>(s)), tall[s]) << hva << " " << s;
                EXPECT_EQ(snr.Finn(static_cast<int32_t>(n)), -1) << hva;
            }
        }
    }
}

// A serial-number file that does not fit the group table is refused while
// the other tables are read beside it, and the index is built anew.
TEST_F(Gjenaapning, FeilISerienumreneGirNyIndeks)
{
    const Bygd b = byggMedIndeks("Snr.Idx");
    ASSERT_GT(b.antGr, 40000);
    const std::string& riktig = b.innhold;
    const int32_t antGr = b.antGr;
    ASSERT_GT(riktig.size(), 4u * 30000);
    auto medVerdi = [&](size_t s, int32_t v) {
        std::string b = riktig;
        LC_PutI32(reinterpret_cast<uint8_t*>(b.data()) + 4 * s, v);
        return b;
    };
    auto tabell = [](std::initializer_list<int32_t> tall) {
        std::string b(4 * tall.size(), '\0');
        size_t i = 0;
        for (const int32_t v : tall)
            LC_PutI32(reinterpret_cast<uint8_t*>(b.data()) + 4 * i++, v);
        return b;
    };
    const struct {
        const char* hva;
        std::string innhold;
    } tilfeller[] = {
        {"a group beyond the table", medVerdi(100, antGr + 5)},
        {"a group below -1", medVerdi(30000, -7)},
        {"the last number's group beyond the table", medVerdi(riktig.size() / 4 - 1, antGr)},
        {"the lowest number for a group", medVerdi(200, INT32_MIN)},
        {"a byte short", riktig.substr(0, riktig.size() - 1)},
        {"a sorted table cut in a pair", tabell({-2, 10, 3, 1}).substr(0, 12)},
        {"a sorted table's number beyond its highest", tabell({-2, 10, 11, 0})},
    };
    for (const auto& c : tilfeller) {
        skrivFil(b.idxFil, c.innhold);
        EXPECT_EQ(aapneOgLagre(b.fil, LC_IDX_GJENBRUK), antGr) << c.hva;
        EXPECT_EQ(lesFil(b.idxFil), riktig) << c.hva;
    }
}

// The rectangles of a reopen are used as Geo.Idx holds them until something
// is noted. Whatever comes first (nothing, a search, a group's rectangle, the
// base's area, a window list, an edit, a new or deleted group), the base then
// gives what it gives with them put into the waiting list at the reopen, and
// the close writes the same index files; so also for a Geo.Idx whose content
// is odd but of the right size.
class GeoVedBehov : public Gjenaapning {
protected:
    static std::string tall(double v)
    {
        return plat::format("%a ", v);
    }

    // The hits of a search of a window too wide for the index (the groups
    // scanned) and, when smal, of one it takes (a tree built first).
    static std::string sok(CTirbo& t, bool smal = false)
    {
        static const double SMAL[4] = {540000, 6640000, 541000, 6641000}, VID[4] = {500000, 6600000, 520000, 6620000};
        std::string ut;
        for (const int32_t nr : sokTreff(t, smal ? SMAL : VID))
            ut += std::to_string(nr) + " ";
        return ut;
    }

    static std::string baseOmr(CTirbo& t, LC_FILADM*)
    {
        const double* o = t.LC_GetBaseOmrHoyde();
        return o ? tall(o[0]) + tall(o[1]) + tall(o[2]) + tall(o[3]) : std::string("none");
    }

    // What gjor() gives and, when se, everything the base gives of the file
    // after it, and the index files saved at the close; the data file and
    // its index are put back first.
    std::string kjor(const std::function<std::string(CTirbo&, LC_FILADM*)>& gjor, bool vedAapning,
                     std::map<std::string, std::string>& filer, bool gjenbrukt = true, bool se = true)
    {
        leggTilbake(fil);
        std::string ut;
        {
            CTirbo t;
            t.LI_SetGeoVedAapning(vedAapning);
            t.LI_SetIdxKartlagt(kartlagt);
            int16_t status = 0;
            LC_FILADM* f = nullptr;
            if (!t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status))
                return "not opened";
            // Reused, and with the rectangles not read unless asked for.
            EXPECT_EQ(f->GeoFil.empty(), vedAapning || !gjenbrukt);
            ut = gjor(t, f) + "|";
            const Bilde b = se ? bilde(t, f, false) : Bilde{};
            for (const auto& treff : b.treff) {
                for (const int32_t nr : treff)
                    ut += std::to_string(nr) + " ";
                ut += "|";
            }
            for (const auto& g : b.grupper)
                ut += g + "|";
            for (int32_t nr = 0; se && nr < f->lAntGr; ++nr) {
                const LC_BGR bgr{f, nr};
                double o[4] = {};
                ut += std::to_string(t.LC_GetGrWin(&bgr, &o[0], &o[1], &o[2], &o[3]));
                for (const double v : o)
                    ut += tall(v);
            }
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        filer = indeksfiler();
        for (const auto& m : opptak.Meldinger())
            ut += "|" + std::to_string(m.nr);
        opptak.Tom();
        return ut;
    }

    void SetUp() override
    {
        lagZozoFil(fil, 3000);
        antGr = aapneOgLagre(fil, LC_IDX_BYGG);
        taKopi(fil);
        const std::string geo = lesFil(tmp / "kopi_idx" / "Geo.Idx");
        riktigGeo = utenIdxMerke(geo);
        geoMerke = geo.substr(riktigGeo.size());
    }

    fs::path fil = tmp / "Data.sos";
    int32_t antGr = 0;
    std::string riktigGeo;  // the records of Geo.Idx (indeksfiler() leaves the mark out)
    std::string geoMerke;   // the mark past them, of the text put back
    bool kartlagt = true;  // the tables mapped at the reopen
};

TEST_F(GeoVedBehov, SomLestVedAapningen)
{
    ASSERT_GT(antGr, 3000);
    using Gjor = std::function<std::string(CTirbo&, LC_FILADM*)>;
    const auto endre = [](CTirbo& t, LC_FILADM* f, int32_t nr) {
        const LC_BGR b{f, nr};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return std::string("not read");
        t.LC_PutTK(1, 512345.0, 6612345.0);
        return std::to_string(t.LC_WxGr(LC_SKRIV_NAA));
    };
    const struct {
        const char* hva;
        Gjor gjor;
    } tilfeller[] = {
        {"nothing", [](CTirbo&, LC_FILADM*) { return std::string(); }},
        {"a search", [](CTirbo& t, LC_FILADM*) { return sok(t); }},
        {"a search by the index", [](CTirbo& t, LC_FILADM*) { return sok(t, true); }},
        {"a group's rectangle", [](CTirbo& t, LC_FILADM* f) {
             const LC_BGR b{f, 17};
             double o[4] = {};
             return std::to_string(t.LC_GetGrWin(&b, &o[0], &o[1], &o[2], &o[3])) + tall(o[0]) + tall(o[3]);
         }},
        {"the base's area", baseOmr},
        {"a window list", [](CTirbo& t, LC_FILADM*) {
             std::vector<LC_BGR> treff;
             t.LC_SokOmrListe({{540000, 6640000, 560000, 6660000}}, treff);
             std::string ut;
             for (const LC_BGR& b : treff)
                 ut += std::to_string(b.lNr) + " ";
             return ut;
         }},
        {"a changed group", [&](CTirbo& t, LC_FILADM* f) { return endre(t, f, 25); }},
        {"a group read", [](CTirbo& t, LC_FILADM* f) {
             const LC_BGR b{f, 40};
             return std::to_string(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr));
         }},
        {"a deleted group", [](CTirbo& t, LC_FILADM* f) {
             const LC_BGR b{f, 30};
             if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                 return std::string("not read");
             return std::to_string(t.LC_DelGr());
         }},
        {"a new group left unwritten", [](CTirbo& t, LC_FILADM* f) {
             LC_BGR ny;
             int32_t snr = 0;
             return std::to_string(t.LC_NyGr(f, u".PUNKT", &ny, &snr)) + " " + std::to_string(f->lAntGr);
         }},
        {"a new group", [](CTirbo& t, LC_FILADM* f) {
             LC_BGR ny;
             int32_t snr = 0;
             std::string ut = std::to_string(t.LC_NyGr(f, u".PUNKT", &ny, &snr));
             ut += std::to_string(t.LC_InsKoL(1, 1));
             t.LC_PutTK(1, 555555.0, 6655555.0);
             return ut + std::to_string(t.LC_WxGr(LC_SKRIV_NAA));
         }},
    };
    // Each closed with nothing more done, and after a look at everything;
    // and the same with the tables read instead of mapped.
    for (const bool se : {false, true}) {
        for (const auto& c : tilfeller) {
            std::map<std::string, std::string> straks, senere, lest;
            const std::string a = kjor(c.gjor, true, straks, true, se);
            const std::string b = kjor(c.gjor, false, senere, true, se);
            kartlagt = false;
            const std::string l = kjor(c.gjor, false, lest, true, se);
            kartlagt = true;
            EXPECT_EQ(b, a) << c.hva << " " << se;
            EXPECT_EQ(l, a) << c.hva << " " << se;
            EXPECT_EQ(senere, straks) << c.hva << " " << se;
            EXPECT_EQ(lest, straks) << c.hva << " " << se;
            EXPECT_EQ(straks.size(), 6u) << c.hva << " " << se;
            EXPECT_EQ(a.find("not"), std::string::npos) << c.hva << " " << se;
        }
    }
    // Nothing done: the rectangles saved are those of the file.
    std::map<std::string, std::string> filer;
    kjor([](CTirbo&, LC_FILADM*) { return std::string(); }, false, filer);
    EXPECT_EQ(filer.at("Geo.Idx"), riktigGeo);
}

TEST_F(GeoVedBehov, OddeOgFeilGeoFiler)
{
    ASSERT_EQ(riktigGeo.size(), static_cast<size_t>(antGr) * LI_GEO_STORRELSE);
    using Gjor = std::function<std::string(CTirbo&, LC_FILADM*)>;
    auto post = [&](std::string g, size_t nr, std::initializer_list<double> v) {
        size_t k = 0;
        for (const double d : v)
            LC_PutF64(reinterpret_cast<uint8_t*>(g.data()) + nr * LI_GEO_STORRELSE + 8 * k++, d);
        return g;
    };
    std::string ingen;
    for (int32_t nr = 0; nr < antGr; ++nr)
        ingen += post(std::string(LI_GEO_STORRELSE, '\0'), 0, {0, 0, 2147483647.0, 0});
    // The records planted with the mark of the text after them, as a save
    // writes it for them.
    const auto merket = [&](const std::string& poster) {
        std::string b = poster + geoMerke;
        EXPECT_TRUE(LI_MerkIgjen(b, LI_MERKET_TABELL::Geo));
        return b;
    };
    std::string annetMerke = merket(riktigGeo);
    char& inode = annetMerke[annetMerke.size() - LI_IDX_MERKE_STORRELSE + 40];
    inode = static_cast<char>(inode ^ 1);
    const struct {
        const char* hva;
        std::string innhold;
        bool nyIndeks;  // refused at the reopen: built anew
        bool meldt;     // with 1073
    } tilfeller[] = {
        {"a byte short", merket(riktigGeo.substr(0, riktigGeo.size() - 1)), true, false},
        {"a byte more", merket(riktigGeo + "x"), true, false},
        {"empty", "", true, false},
        {"without the mark", riktigGeo, true, false},
        {"the mark cut", merket(riktigGeo).substr(0, riktigGeo.size() + 1), true, false},
        {"the mark of another text", annetMerke, true, true},
        {"no rectangle, marked with other bytes", merket(post(riktigGeo, 20, {1, 2, 2147483647.0, 3})), false, false},
        {"a rectangle moved", merket(post(riktigGeo, 21, {510000, 6610000, 510001, 6610001})), false, false},
        {"a rectangle turned", merket(post(riktigGeo, 22, {510001, 6610001, 510000, 6610000})), false, false},
        {"a rectangle not a number", merket(post(riktigGeo, 23, {std::nan(""), 0, 1, 1})), false, false},
        {"no rectangles", merket(ingen), false, false},
    };
    for (const auto& c : tilfeller) {
        skrivFil(tmp / "kopi_idx" / "Geo.Idx", c.innhold);
        // Closed with the rectangles never asked for, and after a look at
        // everything.
        for (const bool se : {false, true}) {
            std::map<std::string, std::string> straks, senere;
            const auto gjor = se ? Gjor(baseOmr) : Gjor([](CTirbo&, LC_FILADM*) { return std::string(); });
            const std::string a = kjor(gjor, true, straks, !c.nyIndeks, se);
            const std::string b = kjor(gjor, false, senere, !c.nyIndeks, se);
            EXPECT_EQ(b, a) << c.hva << " " << se;
            EXPECT_EQ(senere, straks) << c.hva << " " << se;
            // The messages come last.
            EXPECT_EQ(a.ends_with("|1073"), c.meldt) << c.hva << " " << se;
            if (c.nyIndeks)
                EXPECT_EQ(senere.at("Geo.Idx"), riktigGeo) << c.hva;
            else
                EXPECT_NE(senere.at("Geo.Idx"), riktigGeo) << c.hva;
        }
    }
}

// The rectangles are those of Geo.Idx at the reopen, mapped or read: the
// file changed or gone afterwards changes nothing the base gives or saves.
TEST_F(GeoVedBehov, GeoFilenEndretEtterGjenaapningen)
{
    for (const bool k : {true, false}) {
        kartlagt = k;
        using Gjor = std::function<std::string(CTirbo&, LC_FILADM*)>;
        const fs::path geo = tmp / "_idx_Data_sos" / "Geo.Idx";
        const struct {
            const char* hva;
            std::function<void()> endre;
        } endringer[] = {
            {"removed", [&] { fs::remove(geo); }},
            {"emptied", [&] { skrivFil(geo, ""); }},
            {"other rectangles", [&] { skrivFil(geo, std::string(riktigGeo.size(), '\x41')); }},
        };
        const Gjor ingenting = [](CTirbo&, LC_FILADM*) { return std::string(); };
        for (const auto& e : endringer) {
            const Gjor sokene = [](CTirbo& t, LC_FILADM*) { return sok(t) + "|" + sok(t, true); };
            for (const Gjor& gjor : {ingenting, sokene, Gjor(baseOmr)}) {
                for (const bool se : {false, true}) {
                    std::map<std::string, std::string> urort, endret;
                    const std::string a = kjor(gjor, false, urort, true, se);
                    const std::string b = kjor(
                        [&](CTirbo& t, LC_FILADM* f) {
                            e.endre();
                            return gjor(t, f);
                        },
                        false, endret, true, se);
                    EXPECT_EQ(b, a) << e.hva << " " << se;
                    EXPECT_EQ(endret, urort) << e.hva << " " << se;
                    EXPECT_EQ(endret.at("Geo.Idx"), riktigGeo) << e.hva << " " << se;
                }
            }
        }
    }
}

// Readers for other threads are made on the base's thread, which reads the
// rectangles a reopen left: threads that ask readers for the groups'
// rectangles side by side get what the base gives.
TEST_F(GeoVedBehov, LesereITraaderFaarRektanglene)
{
    std::map<std::string, std::string> filer;
    const auto vinduer = [](CTirbo& t, LC_FILADM* f) {
        std::string ut;
        for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
            const LC_BGR b{f, nr};
            double o[4] = {};
            ut += std::to_string(t.LC_GetGrWin(&b, &o[0], &o[1], &o[2], &o[3]));
            for (const double v : o)
                ut += tall(v);
        }
        return ut;
    };
    const std::string riktig = kjor(vinduer, true, filer, true, false);
    const std::string fraTraader = kjor(
        [&](CTirbo& t, LC_FILADM* f) {
            std::vector<std::unique_ptr<CTirbo>> lesere;
            for (int i = 0; i < 4; ++i)
                lesere.push_back(t.LC_LagLeser());
            EXPECT_TRUE(f->GeoFil.empty());
            std::vector<std::string> svar(lesere.size());
            std::vector<std::thread> traader;
            for (size_t i = 0; i < lesere.size(); ++i)
                traader.emplace_back([&, i] { svar[i] = lesere[i] ? vinduer(*lesere[i], f) : "no reader"; });
            for (std::thread& tr : traader)
                tr.join();
            for (const std::string& sv : svar)
                EXPECT_EQ(sv, svar.front());
            return svar.front();
        },
        false, filer, true, false);
    EXPECT_EQ(fraTraader, riktig);
}

// The group table is read straight into memory on this machine.
TEST(GruppetabellPost, LagretSomIMinnet)
{
    EXPECT_TRUE(LC_GRT_SOM_LAGRET);
}

// The cores counted are those the process is bound to.
TEST(KjorSammen, KjernerSomProsessenErBundetTil)
{
    cpu_set_t foer;
    ASSERT_EQ(::sched_getaffinity(0, sizeof foer, &foer), 0);
    EXPECT_EQ(LI_AntKjerner(), CPU_COUNT(&foer));
    // The thread's cores are given back however the test ends.
    struct Tilbake {
        const cpu_set_t& sett;
        ~Tilbake() { ::sched_setaffinity(0, sizeof sett, &sett); }
    } tilbake{foer};
    int en = 0;
    while (!CPU_ISSET(en, &foer))
        ++en;
    cpu_set_t bare;
    CPU_ZERO(&bare);
    CPU_SET(en, &bare);
    ASSERT_EQ(::sched_setaffinity(0, sizeof bare, &bare), 0);
    EXPECT_EQ(LI_AntKjerner(), 1);
    // With one core the tasks run on the calling thread alone.
    const auto kaller = std::this_thread::get_id();
    std::atomic<int> andre{0};
    std::vector<std::function<bool()>> oppgaver(8, [&] {
        andre += std::this_thread::get_id() != kaller ? 1 : 0;
        return true;
    });
    EXPECT_TRUE(LI_KjorSammen(oppgaver, 4));
    EXPECT_EQ(andre, 0);
}

TEST(KjorSammen, HverOppgaveEnGangOgFeilKommerUt)
{
    for (const int32_t maks : {1, 2, 4}) {
        std::vector<std::atomic<int>> kjort(50);
        std::vector<std::function<bool()>> oppgaver;
        for (size_t i = 0; i < kjort.size(); ++i)
            oppgaver.emplace_back([&kjort, i] { return ++kjort[i] == 1; });
        EXPECT_TRUE(LI_KjorSammen(oppgaver, maks)) << maks;
        for (size_t i = 0; i < kjort.size(); ++i)
            EXPECT_EQ(kjort[i], 1) << maks << " " << i;

        std::vector<std::function<bool()>> med(20, [] { return true; });
        med.emplace_back([] { return false; });
        EXPECT_FALSE(LI_KjorSammen(med, maks)) << maks;
        med.back() = []() -> bool { throw std::runtime_error("feil"); };
        EXPECT_THROW(LI_KjorSammen(med, maks), std::runtime_error) << maks;
    }
    EXPECT_TRUE(LI_KjorSammen({}, 4));
}

} // namespace
