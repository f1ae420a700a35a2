// Opening several files at once on real indexing threads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "DatafilTestHjelp.h"
#include "Datafilaapning.h"
#include "FilIndeksering.h"
#include "KovlaTestHjelp.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "cDatalag.h"

namespace fs = std::filesystem;

namespace {

// Counts what the threads report; may abort after the first finished row.
class TellendeMottaker final : public cIndekseringsMottaker {
public:
    explicit TellendeMottaker(cFilIndeksering* avbryt = nullptr) : avbryt_(avbryt) {}
    void RadStartet(int32_t rad) override
    {
        std::lock_guard l(laas);
        startet.insert(rad);
    }
    void RadFremdrift(int32_t, int32_t prosent) override
    {
        std::lock_guard l(laas);
        maks = std::max(maks, prosent);
    }
    void RadFerdig(int32_t rad) override
    {
        {
            std::lock_guard l(laas);
            ferdig.insert(rad);
        }
        if (avbryt_)
            avbryt_->Avbryt();
    }
    std::mutex laas;
    std::set<int32_t> startet, ferdig;
    int32_t maks = 0;

private:
    cFilIndeksering* avbryt_;
};

class FilIndekseringTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("filindeksering-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        lag = {admin.Framgrunn(), admin.Bakgrunn(), admin.NyttLag(LT_DATA, u"Tredje")};
        for (int i = 0; i < 7; ++i) {
            const std::u16string f = UT_FraPath(SkrivTestZozo(mappe / ("fil" + std::to_string(i) + ".sos"), 400 + 50 * i));
            liste.emplace_back(f, lag[static_cast<size_t>(i) % lag.size()]);
        }
    }
    void TearDown() override
    {
        StengAlleFiler(admin, 1);
        SettLagAdmin(nullptr);
        fs::remove_all(mappe);
    }
    // Every file of the list in its layer, once.
    void allePaaPlass(size_t antall)
    {
        size_t n = 0;
        for (const auto& [sti, l] : liste) {
            if (l->Base().LC_FinnAapenFil(sti))
                ++n;
        }
        EXPECT_EQ(n, antall);
        EXPECT_EQ(static_cast<size_t>(admin.AntallFiler()), antall);
    }

    fs::path mappe;
    CLagAdmin admin;
    std::vector<LagPeker> lag;
    cDatafilListe liste;
};

} // namespace

TEST_F(FilIndekseringTest, HverFilILagetSittOgGjeldendeIndeksGirIngenRader)
{
    {
        cFilIndeksering ix(liste, true);
        ix.SettAntallTraader(3);
        const auto rader = ix.FyllJobbliste();
        ASSERT_EQ(rader.size(), liste.size());
        EXPECT_EQ(rader[2].tekst, u"fil2  (Tredje)");
        EXPECT_EQ(rader[2].sti, liste[2].first);
        TellendeMottaker m;
        ix.Koordiner(&m);
        EXPECT_EQ(ix.StartedeTraader(), 3);
        EXPECT_EQ(ix.FilerIgjenIPrivatBase(), 0);
        EXPECT_EQ(m.startet.size(), liste.size());
        EXPECT_EQ(m.ferdig.size(), liste.size());
        EXPECT_LE(m.maks, 100);
        EXPECT_EQ(ix.Ferdige().size(), liste.size());
    }
    allePaaPlass(liste.size());
    // The groups came along with the moved files.
    for (const auto& [sti, l] : liste)
        EXPECT_GE(l->Base().LC_FiLastGr(l->Base().LC_FinnAapenFil(sti)), 400) << UT_TilPath(sti);
    // A file its layer holds is not opened a second time, not even for a
    // new index.
    {
        cFilIndeksering ix(liste, true);
        EXPECT_TRUE(ix.FyllJobbliste().empty());
    }
    allePaaPlass(liste.size());

    // Closed with their index kept: all current, no rows, no threads.
    StengAlleFiler(admin, 1);
    liste[2].second = lag[2] = admin.NyttLag(LT_DATA, u"Tredje");
    liste[5].second = lag[2];
    cFilIndeksering ix(liste, false);
    EXPECT_TRUE(ix.FyllJobbliste().empty());
    ix.Koordiner(nullptr);
    EXPECT_EQ(ix.StartedeTraader(), 0);
    allePaaPlass(liste.size());
}

TEST_F(FilIndekseringTest, AvbruttEtterForsteFilLaterIngentingIgjenIPrivatBase)
{
    cFilIndeksering ix(liste, true);
    ix.SettAntallTraader(1);
    ASSERT_EQ(ix.FyllJobbliste().size(), liste.size());
    TellendeMottaker m(&ix);
    ix.Koordiner(&m);
    EXPECT_EQ(ix.FilerIgjenIPrivatBase(), 0);
    // The file that had opened reached its layer; the rest were dropped.
    ASSERT_EQ(ix.Ferdige().size(), 1u);
    EXPECT_EQ(m.startet.size(), 1u);
    allePaaPlass(1);
    EXPECT_TRUE(lag[0]->Base().LC_FinnAapenFil(liste[0].first));
}

// The file that does not open is told once, by the reader that tried it,
// naming it; the others open.
TEST_F(FilIndekseringTest, FilSomIkkeAapnesMeldesOgResten_Gaar)
{
    BoksOpptak bokser;
    CTirboTjenesterOpptak filbasen;
    CTirboTjenesterOpptak::Installert inst{filbasen};
    std::ofstream(mappe / "tull.dat") << "ikke data";
    liste.insert(liste.begin() + 1, {UT_FraPath(mappe / "tull.dat"), lag[0]});
    cFilIndeksering ix(liste, true);
    ix.SettAntallTraader(2);
    ASSERT_EQ(ix.FyllJobbliste().size(), liste.size());
    ix.Koordiner(nullptr);
    EXPECT_EQ(ix.Ferdige().size(), liste.size() - 1);
    int meldinger = 0;
    for (const auto& m : filbasen.Meldinger())
        meldinger += m.tekst.find(u"tull.dat") != std::u16string::npos;
    for (const Boks& b : bokser.Bokser())
        meldinger += b.tekst.find(u"tull.dat") != std::u16string::npos;
    EXPECT_EQ(meldinger, 1);
}

// The files come into their layers in the list's order whichever thread is
// done first (the small files at the end of the list are), so that the
// last file of the list, and its last group, end current at every open.
TEST_F(FilIndekseringTest, FileneFerdigesIListensRekkefolge)
{
    cDatafilListe stor;
    for (int i = 0; i < 6; ++i)
        stor.emplace_back(UT_FraPath(SkrivTestZozo(mappe / ("stor" + std::to_string(i) + ".sos"), 4000 - 600 * i)),
                          lag[0]);
    std::vector<std::u16string> rekke;
    for (const auto& [sti, _] : stor)
        rekke.push_back(sti);
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        cFilIndeksering ix(stor, true);
        ix.SettAntallTraader(3);
        ASSERT_EQ(ix.FyllJobbliste().size(), stor.size());
        ix.Koordiner(nullptr);
        EXPECT_EQ(ix.Ferdige(), rekke);
        // The layer's base holds them in that order.
        std::vector<std::u16string> iBasen;
        for (LC_FILADM* f : DatalagFiler(lag[0]->Base()))
            iBasen.push_back(lag[0]->Base().LC_GetFiNa(f));
        EXPECT_EQ(iBasen, rekke);
        StengAlleFiler(admin, 1);
    }
}
