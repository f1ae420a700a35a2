// Cleaning a closed ZOZO file, and the base statistics that count selected
// groups, on a real base.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CTirbo.h"
#include "InterruptedWrite.h"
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

// Every group of the file as text: its GINFO and its points.
std::vector<std::string> rtGrupper(const fs::path& sos)
{
    CTirbo t;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    std::vector<std::string> ut;
    if (!t.LC_OpenSos(UT_FraPath(sos), LC_IDX_BYGG, 0, &fil, &status))
        return ut;
    for (int32_t nr = 0; nr < fil->lAntGr; ++nr) {
        const LC_BGR b{fil, nr};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        std::string g;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            g += plat::toUtf8(t.LC_GetGi(l)) + "|";
        for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
            double e = 0, n = 0;
            t.LC_GetTK(p, &e, &n);
            g += std::to_string(e) + " " + std::to_string(n) + "|";
        }
        ut.push_back(g);
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    std::sort(ut.begin(), ut.end());
    return ut;
}

// A UTF-8 file with or without the byte-order mark, with CR LF or LF: a
// group that grew moved to the end and left filler; cleaning takes out the
// filler and nothing else (the mark and the line ends stay as they were),
// and the file holds the same groups.
TEST_F(RensTest, RensetFilHarSammeGrupperMedEllerUtenBomOgCrLf)
{
    for (const bool bom : {false, true}) {
        for (const std::string eol : {"\r\n", "\n"}) {
            const std::string hvor = std::string(bom ? "BOM " : "") + (eol == "\n" ? "LF" : "CR LF");
            std::string inn = kHode + ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10 10\r\n20 20\r\n" +
                              rtPunkt(2, 30, 30) + ".SLUTT\r\n";
            if (eol == "\n")
                inn.erase(std::remove(inn.begin(), inn.end(), '\r'), inn.end());
            if (bom)
                inn.insert(0, "\xEF\xBB\xBF");
            const fs::path sos = mappe / "vokst.sos";
            rtSkriv(sos, inn);
            {
                CTirbo t;
                LC_FILADM* fil = nullptr;
                int16_t status = 0;
                ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(sos), LC_IDX_BYGG, 0, &fil, &status)) << hvor;
                const LC_BGR kurve{fil, 1};
                ASSERT_GE(t.LC_RxGr(&kurve, LC_LES_ZOZO, nullptr, nullptr, nullptr), 0) << hvor;
                t.LC_PutGi(t.LC_AppGiL(), u"..NAVN \"Ålesundsvegen mot sjøen\"");
                ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << hvor;
                t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
            }
            const std::string for_ = LesFil(sos);
            ASSERT_NE(for_.find("!!!!"), std::string::npos) << hvor << for_;
            const std::vector<std::string> grupper = rtGrupper(sos);
            ASSERT_EQ(grupper.size(), 3u) << hvor; // the head and two groups

            std::u16string feil;
            ASSERT_EQ(RensZozoFil(sos, &feil), RensUtfall::Renset) << hvor << plat::toUtf8(feil);
            const std::string etter = LesFil(sos);
            // The text without the filler lines, byte for byte.
            std::string vent;
            for (size_t pos = 0; pos < for_.size();) {
                const size_t slutt = std::min(for_.find('\n', pos), for_.size() - 1) + 1;
                const std::string linje = for_.substr(pos, slutt - pos);
                if (linje.find_first_not_of("! \r\n") != std::string::npos)
                    vent += linje;
                pos = slutt;
            }
            EXPECT_EQ(etter, vent) << hvor;
            EXPECT_EQ(etter.rfind("\xEF\xBB\xBF", 0) == 0, bom) << hvor;
            EXPECT_EQ(etter.find('\r') == std::string::npos, eol == "\n") << hvor;
            EXPECT_EQ(rtGrupper(sos), grupper) << hvor;
        }
    }
}

// A cleaning killed at any point leaves the file as it was or cleaned, and the next
// cleaning leaves nothing beside it; one that a live cleaner beside it does not touch.
TEST_F(RensTest, AvbruttRensingEtterlaterIngenting)
{
    const fs::path sos = mappe / "stor.sos";
    std::string skitten = ".HODE\n..TEGNSETT UTF-8\n";
    for (int i = 0; skitten.size() < (300u << 10); ++i)
        skitten += ".PUNKT " + std::to_string(i) + ":\n..NØ\n" + std::to_string(i) + " 0\n!" + std::string(30, ' ') + "\n";
    skitten += ".SLUTT\n";
    std::ofstream(sos, std::ios::binary) << skitten;
    const auto navn = [&] {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(mappe))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    for (const rlim_t grense : {rlim_t{0}, rlim_t{4096}, rlim_t{50000}, rlim_t{130000}}) {
        EXPECT_EQ(zs_test::killedAfterBytes(grense, [&] { return RensZozoFil(sos) == RensUtfall::Renset; }),
                  128 + SIGKILL);
        EXPECT_TRUE(zs_test::interrupted::holds(sos, skitten));
    }
    EXPECT_EQ(navn().size(), 2u) << "the last killed cleaning left its temporary";
    {
        const zs_test::StoppedWriter levende(4096, [&] { return RensZozoFil(sos) == RensUtfall::Renset; });
        ASSERT_GT(levende.pid(), 0);
        const std::vector<std::string> under = navn();
        std::ofstream(sos, std::ios::binary) << skitten;
        EXPECT_EQ(RensZozoFil(sos), RensUtfall::Renset);
        EXPECT_EQ(navn(), under);
    }
    std::ofstream(sos, std::ios::binary) << skitten;
    EXPECT_EQ(RensZozoFil(sos), RensUtfall::Renset);
    EXPECT_EQ(navn(), std::vector<std::string>{"stor.sos"});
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
