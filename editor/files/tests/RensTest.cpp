// Cleaning a closed ZOZO file, and the base statistics that count selected
// groups, on a real base.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CTirbo.h"
#include "KovlaTestHjelp.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "ZozoRens.h"
#include "dlgOmKovla.h"

namespace fs = std::filesystem;

namespace {

void rtSkriv(const fs::path& p, const std::string& tekst)
{
    std::ofstream(p, std::ios::binary) << tekst;
}

std::string rtPunkt(int snr, int n, int a)
{
    return ".PUNKT " + std::to_string(snr) + ":\r\n..OBJTYPE Fastmerke\r\n..NØ\r\n" + std::to_string(n) + " " +
           std::to_string(a) + "\r\n";
}

const std::string kHode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                          "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 200 200\r\n";

class RensTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("rens-" + std::to_string(::getpid()));
        fs::create_directories(mappe);
    }
    void TearDown() override
    {
        fs::permissions(mappe, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(mappe);
    }
    fs::path mappe;
};

// A group deleted in the base leaves blanked text behind; cleaning takes it
// out, and the file reopens with the same groups.
TEST_F(RensTest, SlettetGruppeRensesBortOgFilaLeses)
{
    const fs::path sos = mappe / "data.SOS";
    rtSkriv(sos, kHode + rtPunkt(1, 10, 10) + rtPunkt(2, 20, 20) + rtPunkt(3, 30, 30) + ".SLUTT\r\n");
    {
        CTirbo t;
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(sos), LC_IDX_BYGG, 0, &fil, &status));
        // Group 1 selected, group 2 deleted.
        const LC_BGR en{fil, 1}, to{fil, 2};
        t.LC_SetBt(&en, 1);
        ASSERT_GE(t.LC_RxGr(&to, LC_LES_ZOZO, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(t.LC_DelGr());

        cLagStatistikk forgrunn;
        forgrunn.forgrunn = true;
        TellBasestatistikk(t, forgrunn);
        EXPECT_EQ(forgrunn.filer, 1);
        EXPECT_EQ(forgrunn.grupper, 2);
        EXPECT_EQ(forgrunn.punkt, 2);
        EXPECT_EQ(forgrunn.valgteGrupper, 1);
        EXPECT_EQ(forgrunn.valgtePunkt, 1);
        EXPECT_EQ(forgrunn.filerMedValgte, 1);
        EXPECT_EQ(forgrunn.slettet, 0); // not in central-database mode
        // The background counts no selection.
        cLagStatistikk bakgrunn;
        TellBasestatistikk(t, bakgrunn);
        EXPECT_EQ(bakgrunn.grupper, 2);
        EXPECT_EQ(bakgrunn.valgteGrupper, 0);
        EXPECT_EQ(bakgrunn.filerMedValgte, 0);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
    const std::string for_ = LesFil(sos);
    ASSERT_NE(for_.find("!!!!!!!!"), std::string::npos);

    std::u16string feil;
    EXPECT_EQ(RensZozoFil(sos, &feil), RensUtfall::Renset) << plat::toUtf8(feil);
    const std::string etter = LesFil(sos);
    EXPECT_EQ(etter, kHode + rtPunkt(1, 10, 10) + rtPunkt(3, 30, 30) + ".SLUTT\r\n");
    // Nothing more to clean: the file is not written again.
    EXPECT_EQ(RensZozoFil(sos), RensUtfall::Urort);

    CTirbo t;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(sos), LC_IDX_BYGG, 0, &fil, &status));
    cLagStatistikk l;
    TellBasestatistikk(t, l);
    EXPECT_EQ(l.grupper, 2);
    EXPECT_EQ(l.punkt, 2);
}

TEST_F(RensTest, BareFyllinjerFjernesOgRettigheterBeholdes)
{
    const fs::path sos = mappe / "fyll.sos";
    // Filler of both forms, between LF-ended lines; a comment with text and
    // an empty line stay.
    const std::string inn = ".HODE\n!!!!!!\n!!!! \n! merknad\n   \n\n.SLUTT\n!!";
    rtSkriv(sos, inn);
    fs::permissions(sos, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(RensZozoFil(sos), RensUtfall::Renset);
    EXPECT_EQ(LesFil(sos), ".HODE\n! merknad\n\n.SLUTT\n");
    EXPECT_EQ(fs::status(sos).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only ZOZO files are touched; nothing is left beside them.
    const fs::path txt = mappe / "fyll.txt";
    rtSkriv(txt, inn);
    EXPECT_EQ(RensZozoFil(txt), RensUtfall::Urort);
    EXPECT_EQ(LesFil(txt), inn);
    size_t antall = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(mappe))
        ++antall;
    EXPECT_EQ(antall, 2u);
}

TEST_F(RensTest, FilSomIkkeKanErstattesStaarUrort)
{
    const fs::path sos = mappe / "laast.sos";
    const std::string inn = ".HODE\r\n!!!!\r\n.SLUTT\r\n";
    rtSkriv(sos, inn);
    std::u16string feil;
    EXPECT_EQ(RensZozoFil(mappe / "mangler.sos", &feil), RensUtfall::Feil);
    EXPECT_FALSE(feil.empty());
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    fs::permissions(mappe, fs::perms::owner_read | fs::perms::owner_exec);
    feil.clear();
    EXPECT_EQ(RensZozoFil(sos, &feil), RensUtfall::Feil);
    EXPECT_FALSE(feil.empty());
    EXPECT_EQ(LesFil(sos), inn);
}

} // namespace
