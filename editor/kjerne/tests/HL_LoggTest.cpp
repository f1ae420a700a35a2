// The log: names and folders, opening modes, the header, merging
// per-process logs into the main log (at start and at the end), logs that
// another editor still writes, deleting the log; and the stop clock's text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include "CKlokke.h"
#include "FileLock.h"
#include "HL_Logg.h"
#include "KovlaTestHjelp.h"
#include "Process.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// The UTF-8 byte order mark. It may stand only at the very start of a log, so the tests count it
// to show that neither reopening nor merging puts a second one in the middle.
const std::string kBom = "\xEF\xBB\xBF";

// The open log is state shared by the free HL_ functions, so TearDown closes it even when an
// ASSERT has ended the test early; otherwise the next test would begin with it open. The main log
// lies in base, the per-process logs in loggmappe.
class LoggTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        std::u16string b, l;
        ASSERT_TRUE(HL_HentBrukerKatalog(b));
        ASSERT_TRUE(HL_HentLoggMappe(l));
        base = UT_TilPath(b);
        loggmappe = UT_TilPath(l);
        std::error_code ec;
        // This takes the folder itself as well as its contents, so it has to be created again
        // below before a test can put files in it. Leftover logs would otherwise be merged into
        // the main log by the next HL_Init.
        fs::remove_all(loggmappe, ec);
        fs::remove(base / "ZozoSkimra.LOG", ec);
        fs::create_directories(loggmappe);
    }
    void TearDown() override { HL_LukkLogg(); }

    fs::path base, loggmappe;
    BoksOpptak bokser;
};

// The search resumes one byte after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t antall(const std::string& s, const std::string& del)
{
    size_t n = 0;
    for (size_t p = s.find(del); p != std::string::npos; p = s.find(del, p + 1))
        ++n;
    return n;
}

TEST_F(LoggTest, MapperOgNavn)
{
    EXPECT_EQ(base, TestMappe() / "data" / "ZozoSkimra");
    EXPECT_EQ(loggmappe, base / "Logg");
    const std::u16string prosess = UT_FraPath(loggmappe / (std::to_string(plat::currentProcessId()) + "_ZozoSkimra.LOG"));
    EXPECT_EQ(HL_TempLoggFilnavn(), UT_FraPath(fs::path(std::to_string(plat::currentProcessId()) + "_ZozoSkimra.LOG")));
    std::u16string sti;
    ASSERT_TRUE(HL_HentLoggfilnavn(sti, loggmappe.u16string(), false));
    EXPECT_EQ(sti, prosess);
    // Appending an empty path adds a trailing separator, and the folder must still be recognised
    // as the log folder. Its main log then lies one level up, in base, while for another folder,
    // as below, it lies in the folder itself.
    ASSERT_TRUE(HL_HentLoggfilnavn(sti, (loggmappe / "").u16string(), true));
    EXPECT_EQ(sti, UT_FraPath(base / "ZozoSkimra.LOG"));
    ASSERT_TRUE(HL_HentLoggfilnavn(sti, u"/et/annet/sted", true));
    EXPECT_EQ(sti, u"/et/annet/sted/ZozoSkimra.LOG");
}

TEST_F(LoggTest, NavnUtenEndelseFaarLogOgHode)
{
    const fs::path fil = TestMappe() / "egen" / "prosess";
    // Mode "a" would keep a log left by an earlier run, and the expression below has to match the
    // whole file after the mark.
    fs::remove(fil.string() + ".log");
    ASSERT_EQ(HL_Init(kIngenVindu, fil.u16string(), u"a", u"ZOZO-Skimra", u"L1.00"), 1);
    EXPECT_EQ(HL_HentAapenLogg(), (fil.u16string() + u".log"));
    HL_SkrivLoggLinje(u"linje æøå");
    HL_LukkLogg();
    const std::string s = LesFil(fil.string() + ".log");
    EXPECT_EQ(s.substr(0, 3), kBom);
    const std::regex hode("\r\n====> ZOZO-Skimra L1\\.00,  startet \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,  PID " +
                          std::to_string(plat::currentProcessId()) + "\r\nlinje æøå\r\n");
    EXPECT_TRUE(std::regex_match(s.substr(3), hode)) << s;
}

TEST_F(LoggTest, ModusWTommerOgAFortsetter)
{
    const fs::path fil = TestMappe() / "modus.log";
    ASSERT_EQ(HL_Init(kIngenVindu, fil.u16string(), u"w", u"P", u"V"), 1);
    HL_SkrivLogg("en\n");
    // The log is still open in mode "w" here. Opening it again must keep what was written, adding
    // a second header but no second mark.
    ASSERT_EQ(HL_Init(kIngenVindu, fil.u16string(), u"a", u"P", u"V"), 1);
    HL_SkrivLogg("to\n");
    HL_LukkLogg();
    std::string s = LesFil(fil);
    EXPECT_EQ(antall(s, "====> P V"), 2u);
    EXPECT_EQ(antall(s, kBom), 1u);
    EXPECT_NE(s.find("en\n"), std::string::npos);
    // A capital W empties the file just as "w" does, so only the new header is left.
    ASSERT_EQ(HL_Init(kIngenVindu, fil.u16string(), u"W", u"P", u"V"), 1);
    HL_LukkLogg();
    s = LesFil(fil);
    EXPECT_EQ(antall(s, "====> P V"), 1u);
    EXPECT_EQ(s.find("en\n"), std::string::npos);
}

TEST_F(LoggTest, EtterlatteLoggerFlettesInnVedStart)
{
    SkrivFil(loggmappe / "111_ZozoSkimra.LOG", kBom + "forste a\r\nforste b\r\n");
    // Unlike the first log, this one has a lower-case extension, no mark and no final line break.
    // Merging must add the break, or the next text would continue on the line "andre b".
    SkrivFil(loggmappe / "222_ZozoSkimra.log", "andre a\nandre b");
    SkrivFil(loggmappe / "notat.txt", "ikke en logg");
    const fs::path egen = loggmappe / "333_ZozoSkimra.LOG";
    ASSERT_EQ(HL_Init(kIngenVindu, egen.u16string(), u"a", u"P", u"V"), 1);
    HL_LukkLogg();
    EXPECT_FALSE(fs::exists(loggmappe / "111_ZozoSkimra.LOG"));
    EXPECT_FALSE(fs::exists(loggmappe / "222_ZozoSkimra.log"));
    EXPECT_TRUE(fs::exists(loggmappe / "notat.txt"));
    const std::string hoved = LesFil(base / "ZozoSkimra.LOG");
    EXPECT_EQ(hoved.substr(0, 3), kBom);
    EXPECT_EQ(antall(hoved, kBom), 1u);
    EXPECT_NE(hoved.find("forste a\nforste b\n"), std::string::npos) << hoved;
    EXPECT_NE(hoved.find("andre a\nandre b\n"), std::string::npos) << hoved;
}

TEST_F(LoggTest, LoggSomSkrivesAvEnAnnenRoresIkke)
{
    const fs::path annen = loggmappe / "444_ZozoSkimra.LOG";
    SkrivFil(annen, "lever ennå\n");
    const int fd = ::open(annen.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The lock is held through a descriptor of its own but in the same process. The test therefore
    // depends on locks conflicting between two openings of a file within one process, which
    // classic POSIX record locks do not do.
    ASSERT_TRUE(plat::lockFile(fd, plat::LockKind::Exclusive));
    ASSERT_EQ(HL_Init(kIngenVindu, (loggmappe / "555_ZozoSkimra.LOG").u16string(), u"a", u"P", u"V"), 1);
    ::close(fd);
    EXPECT_TRUE(fs::exists(annen));
    EXPECT_EQ(LesFil(base / "ZozoSkimra.LOG").find("lever ennå"), std::string::npos);
}

TEST_F(LoggTest, AvslutningFletterProsessloggenInnIHovedloggen)
{
    std::u16string prosess;
    ASSERT_TRUE(HL_LagTempLoggnavn(prosess));
    SkrivFil(base / "ZozoSkimra.LOG", kBom + "gammelt\n");
    ASSERT_EQ(HL_Init(kIngenVindu, prosess, u"a", u"ZOZO-Skimra", u"L1.00"), 1);
    HL_SkrivLoggLinje(u"arbeid gjort");
    // This closes the process log, moves its text to the end of the main log and deletes the
    // process file, which the checks below take in turn.
    HL_FlettTempLogg();
    EXPECT_FALSE(HL_LoggErAapen());
    EXPECT_FALSE(fs::exists(UT_TilPath(prosess)));
    const std::string hoved = LesFil(base / "ZozoSkimra.LOG");
    // With a start position of 3, rfind can only look at offsets 0 to 3. The result 3 thus means
    // that the old text still follows the three-byte mark directly, ahead of the merged lines.
    EXPECT_EQ(hoved.rfind("gammelt\n", 3), 3u);
    EXPECT_NE(hoved.find("arbeid gjort\n"), std::string::npos);
    EXPECT_EQ(hoved.find("\r\n"), std::string::npos); // every line ends in a line feed alone
    EXPECT_EQ(antall(hoved, kBom), 1u);
}

TEST_F(LoggTest, LaastHovedloggBeholderProsessloggen)
{
    const fs::path prosess = loggmappe / "666_ZozoSkimra.LOG";
    SkrivFil(prosess, "innhold\n");
    const fs::path hoved = base / "ZozoSkimra.LOG";
    SkrivFil(hoved, "");
    const int fd = ::open(hoved.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(plat::lockFile(fd, plat::LockKind::Exclusive));
    // The stream needs write access as well, because a failed transfer is reported at the end of
    // the process log itself.
    std::FILE* f = std::fopen(prosess.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(HL_TempLogToMainLog(f, false));
    // Closing flushes the stream; before that, LesFil might miss the message just written.
    std::fclose(f);
    ::close(fd);
    const std::string s = LesFil(prosess);
    EXPECT_EQ(s.rfind("innhold\n", 0), 0u);
    EXPECT_NE(s.find("(HL_TempLogToMainLog: _wfsopen, \"" + hoved.string() +
                     "\") Problemer med å overføre innhold til hovedlogg.\n"),
              std::string::npos)
        << s;
    EXPECT_EQ(LesFil(hoved), "");
}

TEST_F(LoggTest, SlettingStarterHovedloggenPaaNytt)
{
    SkrivFil(base / "ZozoSkimra.LOG", "gammelt innhold\n");
    std::u16string prosess;
    ASSERT_TRUE(HL_LagTempLoggnavn(prosess));
    ASSERT_EQ(HL_Init(kIngenVindu, prosess, u"a", u"ZOZO-Skimra", u"L1.00"), 1);
    // Only the main log starts afresh. The process log stays open, so later text still goes there.
    HL_SlettLoggfil(loggmappe.u16string(), u"L1.00");
    EXPECT_EQ(HL_HentAapenLogg(), prosess);
    HL_SkrivLogg("etterpå\n");
    HL_LukkLogg();
    const std::string hoved = LesFil(base / "ZozoSkimra.LOG");
    EXPECT_EQ(hoved.find("gammelt innhold"), std::string::npos);
    // A match at offset 0 shows that the restarted main log begins with the header's line break,
    // without a mark.
    EXPECT_EQ(hoved.rfind("\r\n====> ZOZO-Skimra L1.00,  gammel logfil slettet ", 0), 0u) << hoved;
    EXPECT_NE(LesFil(UT_TilPath(prosess)).find("etterpå\n"), std::string::npos);
}

TEST_F(LoggTest, ByttTilAnnenMappe)
{
    const fs::path annen = TestMappe() / "annen-logg";
    fs::create_directories(annen);
    // An empty folder name is refused with 0 and no log is opened.
    EXPECT_EQ(HL_AapneLoggfil(u"", u"a", u"P", u"V"), 0);
    ASSERT_EQ(HL_AapneLoggfil(annen.u16string(), u"a", u"P", u"V"), 1);
    EXPECT_EQ(HL_HentAapenLogg(), (annen / "ZozoSkimra.LOG").u16string());
    HL_LukkLogg();
    EXPECT_NE(LesFil(annen / "ZozoSkimra.LOG").find("====> P V,  byttet logfil "), std::string::npos);
}

TEST_F(LoggTest, LoggSomIkkeKanAapnesGirFeilboks)
{
    EXPECT_EQ(HL_Init(kIngenVindu, u"", u"a", u"P", u"V"), 0);
    const fs::path fil = TestMappe() / "ikke-en-mappe";
    // An ordinary file stands where the path needs a folder, so opening fails whatever rights the
    // user running the tests has.
    SkrivFil(fil, "x");
    EXPECT_EQ(HL_Init(kIngenVindu, (fil / "logg.log").u16string(), u"a", u"P", u"V"), 0);
    // The two failed calls together may raise just one box.
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].type, plat::NotifyKind::Error);
    EXPECT_EQ(bokser.Bokser()[0].tekst.rfind(u"Feil ved åpning av logg-fil!\n\nFil: \"", 0), 0u);
    EXPECT_FALSE(HL_LoggErAapen());
}

TEST(Klokke, Tekster)
{
    CKlokke k;
    EXPECT_NE(k.Tekst(u"hent").find(u"  (KOVLA: klokke ikke startet)   hent"), std::u16string::npos);
    // Starting 95 seconds in the past gives 1:35 (60 + 35) without waiting. The exact text
    // requires Tekst to be called at once, while Sekunder below is allowed five seconds of slack.
    k.Start(std::chrono::system_clock::now() - std::chrono::seconds(95));
    const std::u16string t = k.Tekst(u"hent");
    // " * hh:mm:ss" and then the minutes in six places.
    EXPECT_EQ(t.substr(11), u"     1:35  (KOVLA) hent");
    EXPECT_NEAR(k.Sekunder(), 95.0, 5.0);
    k.Pause();
    EXPECT_TRUE(k.Pauset());
    EXPECT_NE(k.Tekst(u"x").find(u"  (KOVLA: klokke i pause)   x"), std::u16string::npos);
    k.Fortsett();
    EXPECT_FALSE(k.Pauset());
    // The pause may be too short to measure, so zero is accepted.
    EXPECT_GE(k.Pausetid(), 0.0);
}

} // namespace
