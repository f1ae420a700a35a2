// Report files beside the data files: created or emptied, appended with a
// byte-order mark written once, a missing file reported instead of made, and
// a report name that is the data file refused before it can be emptied.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

using namespace topotest;

namespace {

const std::vector<std::string> kEnGruppe = {".PUNKT 1:\r\n..OBJTYPE Fastmerke\r\n..NØ\r\n100 200"};

} // namespace

TEST(RapportFil, LagOgAapne)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    ASSERT_NE(b.Aapne("Data.SOS", {}), nullptr);
    const std::u16string data = UT_FraPath(b.Sti("Data.SOS"));
    EXPECT_EQ(RapportFilnavn(data, u".fkn"), UT_FraPath(b.Sti("Data.fkn")));

    // Missing: reported with message 53, nothing created.
    EXPECT_FALSE(AapneRapfil(data, u".fkn").Aapen());
    ASSERT_EQ(opptak.Meldinger().size(), 1u);
    EXPECT_EQ(opptak.Meldinger()[0].nr, 53);
    EXPECT_FALSE(std::filesystem::exists(b.Sti("Data.fkn")));

    { std::ofstream(b.Sti("Data.fkn")) << "gammelt\r\n"; }
    LagRapportFiler(b.t, u".fkn", false);
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "gammelt\r\n");
    LagRapportFiler(b.t, u".fkn", true);
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "");
    {
        CRapportFil f = AapneRapfil(data, u".fkn");
        ASSERT_TRUE(f.Aapen());
        f.Skriv(u"\"Data\"(1) : Ende for nær\r\n");
    }
    {
        CRapportFil f = AapneRapfil(data, u".fkn");
        f.Skriv(u"to\r\n");
    }
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "\xEF\xBB\xBF\"Data\"(1) : Ende for n\xC3\xA6r\r\nto\r\n");
}

// Three data files, both choices of emptying, on files that exist with
// lines, that exist empty and that are missing.
TEST(RapportFil, TreFilerNyOgGammel)
{
    struct Tilfelle {
        bool nullstill;
        const char* foer;  // null: no report file before
        const char* etter;
    };
    const Tilfelle tabell[] = {
        {false, "a\r\n", "a\r\n"}, {true, "a\r\n", ""}, {false, nullptr, ""},
        {true, nullptr, ""},       {false, "", ""},     {true, "", ""},
    };
    for (const Tilfelle& t : tabell) {
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inst(opptak);
        TestBase b;
        for (const char* navn : {"En.sos", "To.sos", "Tre.sos"}) {
            ASSERT_NE(b.Aapne(navn, kEnGruppe), nullptr);
            const auto rapport = b.Sti(std::filesystem::path(navn).replace_extension(".fkk").string());
            if (t.foer)
                std::ofstream(rapport, std::ios::binary) << t.foer;
        }
        LagRapportFiler(b.t, u".fkk", t.nullstill);
        EXPECT_TRUE(opptak.Meldinger().empty());
        for (const char* navn : {"En.fkk", "To.fkk", "Tre.fkk"}) {
            SCOPED_TRACE(std::string(navn) + (t.nullstill ? " ny" : " gammel"));
            ASSERT_TRUE(std::filesystem::exists(b.Sti(navn)));
            EXPECT_EQ(LesFil(b.Sti(navn)), t.etter);
        }
        // The mark goes into an empty file once, never into one with lines.
        for (int i = 0; i < 2; ++i) {
            CRapportFil f = AapneRapfil(UT_FraPath(b.Sti("To.sos")), u".fkk");
            ASSERT_TRUE(f.Aapen());
            f.Skriv(u"x\r\n");
        }
        const std::string merke = std::string(t.etter).empty() ? "\xEF\xBB\xBF" : "";
        EXPECT_EQ(LesFil(b.Sti("To.fkk")), t.etter + merke + "x\r\nx\r\n");
    }
}

// A data file that carries the report's extension would be emptied by
// new = 1 and written into by the appender: both refuse with message 53
// and the data file keeps its bytes.
TEST(RapportFil, DatafilMedRapportensEndelseAvvist)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    ASSERT_NE(b.Aapne("Data.fkk", kEnGruppe), nullptr);
    const std::string foer = LesFil(b.Sti("Data.fkk"));
    ASSERT_FALSE(foer.empty());
    const std::u16string data = UT_FraPath(b.Sti("Data.fkk"));

    EXPECT_FALSE(LagRapportFil(data, u".fkk", true));
    LagRapportFiler(b.t, u".fkk", true);
    EXPECT_FALSE(AapneRapfil(data, u".fkk").Aapen());
    EXPECT_FALSE(AapneRapfil(UT_FraPath(b.Sti("./Data.fkk")), u".fkk").Aapen());
    EXPECT_EQ(LesFil(b.Sti("Data.fkk")), foer);
    ASSERT_EQ(opptak.Meldinger().size(), 4u);
    for (const auto& m : opptak.Meldinger())
        EXPECT_EQ(m.nr, 53);

    // A report name that is a link to the data file is the data file too.
    std::filesystem::create_symlink(b.Sti("Data.fkk"), b.Sti("Data.fks"));
    EXPECT_FALSE(LagRapportFil(data, u".fks", true));
    EXPECT_EQ(LesFil(b.Sti("Data.fkk")), foer);
}

// An append the disk cannot take whole (the file may not grow past a limit,
// the signal ignored) is taken back: the report ends in whole lines.
TEST(RapportFil, AppendSomIkkeFaarPlassTasTilbake)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    ASSERT_NE(b.Aapne("Data.SOS", {}), nullptr);
    const std::u16string data = UT_FraPath(b.Sti("Data.SOS"));
    ASSERT_TRUE(LagRapportFil(data, u".fkn", true));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        CRapportFil f = AapneRapfil(data, u".fkn");
        f.Skriv(u"en hel linje\r\n");
        f.Skriv(std::u16string(200, u'x') + u"\r\n");
        ::_exit(f.Aapen() ? 1 : 0);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "\xEF\xBB\xBF" "en hel linje\r\n");
}
