// Reopening a file from its index against the base that built it: the same
// table entries, bit words, groups, serial numbers and search hits, and the
// same index files written back. The large file has its tables read by
// several threads and a group table of several blocks; the small one is
// read by one thread.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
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
    for (const auto& v : VINDUER) {
        LC_GEOSOK sok;
        t.LC_SokOmr(&sok, v[0], v[1], v[2], v[3]);
        std::vector<int32_t> treff;
        LC_BGR bgr;
        for (int16_t r = t.LC_SokFoerste(&sok, &bgr); r; r = t.LC_SokNeste(&sok, &bgr))
            treff.push_back(bgr.lNr);
        t.LC_AvsluttSok(&sok);
        b.treff.push_back(treff);
    }
    return b;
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
        // Reused, not built again: the index files are as they were.
        EXPECT_EQ(indeksfiler().at("Grt.Idx"), filer.at("Grt.Idx"));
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
        skrivFil(grt, feil);
        EXPECT_EQ(aapneOgLagre(fil, LC_IDX_GJENBRUK), antGr);
        // Built anew: the entry taken over would have been written back.
        EXPECT_EQ(lesFil(grt), riktig) << "fault in group " << nr;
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
