// Another program's copy over a file while the editor's job writes its
// changes back, in the program on Qt's offscreen platform, driven by a macro
// as a producer's batch drives it: the representation points of 40,000
// surfaces put right (Flate > 6Feil with ..RettRepPkt 1), whose changes land
// in one batch of a write for each surface. cp (which empties the file and
// writes it) and dd conv=notrunc put another text of the same size over the
// file at moments through the batch, placed by the write hook at the look
// the base takes just before each of its writes. Every time the job stops
// with 1092, which says that another program changed the file, the exit
// code is not 0, the file holds the other program's text byte for byte, and
// a base that reopens it reads what a fresh read of the text gives. And the
// file base's test program run by the macro on the file the job wrote, which
// takes the index the program holds: the program ends as it should.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CKovlaApp.h"
#include "CTirbo.h"
#include "KovlaProsess.h"
#include "KovlaTestHjelp.h"
#include "UT_Journal.h"
#include "UT_Sti.h"
#include "Ubetjent.h"
#include "Utf.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// Another program run to its end: its exit code.
int kjor(const std::vector<std::string>& argv)
{
    std::vector<char*> a;
    for (const std::string& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    const pid_t p = ::fork();
    if (p == 0) {
        ::execvp(a[0], a.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(p, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class JobbSkrivingBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("jobbskriving");
        fil = mappe / "kart.sos";
        // As the program started on Qt's offscreen platform knows: no one
        // sees its windows, so the stop of its macro is told in the log.
        SettUtenSkjerm(true);
    }
    void TearDown() override
    {
        UT_SettSkrivefeil({});
        AvsluttProgram(app);
        SettUtenSkjerm(false);
    }

    // The job on a fresh copy of the text: the program started, the macro
    // played, the program ended. Its exit code; underveis (when set) runs at
    // the look just before the n-th write of the file's bytes.
    int jobb(const std::string& tekst, int32_t n, const std::function<void()>& underveis)
    {
        std::error_code ec;
        fs::remove_all(mappe / "_idx_kart_sos", ec);
        fs::remove(fil.string() + ".journal", ec);
        SkrivFil(fil, tekst);
        loggStart = ProgramLogg().size();
        if (!StartProgram(app, {}, 0))
            return -1;
        UT_SettSkrivekrok(n, UT_STEG_BLIKK, underveis);
        const bool ferdig = SpillMakro(mappe / "jobb.MKO", ".Fil/Datafil\r\n..Datafil " + fil.string() +
                                                               "\r\n..Steng 0\r\n..NyIndeks 0\r\n.Flate/6Feil\r\n"
                                                               "..RettRepPkt 1\r\n");
        blikk = UT_AntValgteSteg();
        UT_SettSkrivefeil({});
        EXPECT_TRUE(ferdig);
        // The exit code the program ends with (a second exit only returns it).
        const int kode = app->ExitInstance();
        AvsluttProgram(app);
        logg = ProgramLogg(loggStart);
        return kode;
    }

    std::unique_ptr<CKovlaApp> app;
    fs::path mappe, fil;
    size_t loggStart = 0;
    std::string logg;
    int32_t blikk = 0;
};

TEST_F(JobbSkrivingBrukerveg, AnnenKopiUnderJobbensSkrivingAvvises)
{
    const std::string tekst = FlaterMedReppunktUtenfor(40000);
    // Another text of the same size: every surface of another kind.
    std::string annen = tekst;
    for (size_t p = 0; (p = annen.find("..OBJTYPE Omr\r\n", p)) != std::string::npos; p += 10)
        annen.replace(p, 13, "..OBJTYPE Rom");
    ASSERT_EQ(annen.size(), tekst.size());
    const fs::path kilde = mappe / "annen" / "kart.sos";
    fs::create_directories(kilde.parent_path());
    SkrivFil(kilde, annen);

    // With no other program: the job writes every surface, and counts the
    // looks of its writes.
    ASSERT_EQ(jobb(tekst, INT32_MAX, {}), 0) << logg;
    const int32_t n = blikk;
    ASSERT_GE(n, 40000) << "a write for each surface";
    const std::string rettet = LesFil(fil);
    ASSERT_NE(rettet, tekst);
    EXPECT_EQ(logg.find("1092"), std::string::npos) << logg;

    const struct {
        const char* navn;
        std::vector<std::string> argv;
    } andre[] = {
        {"cp", {"cp", kilde.string(), fil.string()}},
        {"dd conv=notrunc", {"dd", "if=" + kilde.string(), "of=" + fil.string(), "bs=65536", "conv=notrunc",
                             "status=none"}},
    };
    for (const auto& a : andre) {
        for (const int32_t ved : {1, n / 3, 2 * n / 3, n}) {
            const std::string hvor = std::string(a.navn) + " at look " + std::to_string(ved) + " of " +
                                     std::to_string(n);
            SCOPED_TRACE(hvor);
            bool kjort = false;
            // On a file system that times a change only by its clock's tick,
            // the copy comes in a tick of its own, not in the instant of the
            // base's last write.
            const int kode = jobb(tekst, ved, [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                kjort = kjor(a.argv) == 0;
            });
            EXPECT_TRUE(kjort);
            EXPECT_NE(kode, 0) << logg;
            EXPECT_NE(logg.find("er endret av et annet program etter at den ble lest"), std::string::npos) << logg;
            EXPECT_TRUE(LesFil(fil) == annen) << "the other program's text kept";
            EXPECT_FALSE(fs::exists(fil.string() + ".journal"));
            // A base reopening the file reads what a fresh read of its text
            // gives.
            const fs::path kopi = mappe / "lest" / "kart.sos";
            fs::create_directories(kopi.parent_path());
            fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
            const std::vector<std::string> lest = GrupperIBasen(kopi, LC_IDX_BYGG);
            ASSERT_EQ(lest.size(), 80001u);
            EXPECT_TRUE(GrupperIBasen(fil, LC_IDX_GJENBRUK) == lest);
            if (HasFailure())
                return;
        }
    }
}

// The program puts the representation points of a file's surfaces right,
// and its macro then runs the file base's own test program on the same file
// (SYSTEM tirbovis), as a user looks at a file the program holds: tirbovis
// finds the index open, builds it anew in the same folder and removes it at
// its end. The job run again reads every surface as the program has it,
// and the program's exit then saves no index over what stands there,
// says so in the log, and ends with exit code 0, never stopped by the
// index's write error (1112, "Programmet avbrytes!"). The file holds the
// job's changes, and a fresh opening reads what its text holds.
TEST(AnnenAapningBrukerveg, TirbovisPaaAapenFilStopperIkkeProgrammet)
{
    const fs::path mappe = NyKjoremappe("annen-aapning");
    const fs::path fil = mappe / "kart.sos";
    const std::string tekst = FlaterMedReppunktUtenfor(2000);
    SkrivFil(fil, tekst);
    const fs::path tirbovis = fs::path(KOVLA_PROGRAM).parent_path() / "tirbovis";
    ASSERT_TRUE(fs::exists(tirbovis));
    Kovla kovla(mappe, SkrivMakro(mappe, ".Fil/Datafil\r\n..Datafil " + fil.string() +
                                             "\r\n..Steng 0\r\n..NyIndeks 0\r\n.Flate/6Feil\r\n..RettRepPkt 1\r\n"
                                             "SYSTEM " + tirbovis.string() + " " + fil.string() +
                                             "\r\n.Flate/6Feil\r\n..RettRepPkt 1\r\n.Fil/Avslutt\r\n"));
    ASSERT_TRUE(kovla.startet());
    const auto kode = kovla.slutt(120000);
    ASSERT_TRUE(kode) << "still running after two minutes";
    const std::string logg = kovla.logg();
    EXPECT_EQ(*kode, 0) << logg;
    EXPECT_EQ(logg.find("Feil ved forsøk på å utføre SYSTEM-kommando"), std::string::npos) << "tirbovis ran: " << logg;
    EXPECT_EQ(logg.find("Programmet avbrytes"), std::string::npos) << logg;
    EXPECT_NE(logg.find("er fjernet eller bygd på nytt av et annet program mens filen var åpen"), std::string::npos)
        << logg;
    const std::string etter = LesFil(fil);
    EXPECT_NE(etter, tekst) << "the job's changes in the file";
    EXPECT_FALSE(fs::exists(fil.string() + ".journal"));
    const fs::path kopi = mappe / "lest" / "kart.sos";
    fs::create_directories(kopi.parent_path());
    fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
    const std::vector<std::string> lest = GrupperIBasen(kopi, LC_IDX_BYGG);
    ASSERT_EQ(lest.size(), 4001u);
    EXPECT_TRUE(GrupperIBasen(fil, LC_IDX_GJENBRUK) == lest);
    EXPECT_TRUE(GrupperIBasen(fil, LC_IDX_GJENBRUK) == lest) << "from the index the opening before saved";
}

} // namespace
