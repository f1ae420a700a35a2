// Opening files with sharing, reading lines in the ZOZO character sets and
// pause blocks, and writing UTF-8.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "CTirbo.h"
#include "InterruptedWrite.h"
#include "CTirboTjenesterOpptak.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and a recording of the messages logged. The helpers skriv and les
// go past the functions under test, so that an error there cannot hide itself.
class FilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test's name keep test programs that run at the same time out
        // of each other's folders.
        mappe = fs::temp_directory_path() / ("tirbo-fil-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind, and process numbers come round again.
        fs::remove_all(mappe);
        fs::create_directories(mappe);
    }
    void TearDown() override { fs::remove_all(mappe); }

    std::u16string sti(const std::string& navn) const { return UT_FraPath(mappe / navn); }
    void skriv(const std::string& navn, const std::string& innhold) const
    {
        // The temporary stream is closed at the end of the statement, so the content is on file
        // before a test opens it.
        std::ofstream(mappe / navn, std::ios::binary) << innhold;
    }
    std::string les(const std::string& navn) const
    {
        std::ifstream inn(mappe / navn, std::ios::binary);
        std::stringstream ss;
        ss << inn.rdbuf();
        return ss.str();
    }
    // Opens with plain fopen, so the line readers are tested apart from UT_OpenFile. The caller
    // closes the stream.
    std::FILE* aapne(const std::string& navn, const std::string& innhold) const
    {
        skriv(navn, innhold);
        return std::fopen((mappe / navn).c_str(), "rb");
    }

    fs::path mappe;
    CTirboTjenesterOpptak opptak;
    // Takes opptak by reference and so must be declared after it.
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST_F(FilTest, AapningstabellOgFeilnummer)
{
    // The first number is the access: 0 reads, 1 writes from empty, 2 updates. The second is the
    // demand on the file: 0 takes it either way and makes it when missing, 1 wants it there, 2
    // wants it not there. A missing file gives 2 (ENOENT); one that should not exist gives 17
    // (EEXIST) when reading but -1 when writing or updating. A 3 in either place is out of range,
    // gives -1 and leaves the file alone.
    struct T {
        int16_t tilgang, eksistens;
        bool finnes;
        bool aapnes;
        int16_t feil;
        const char* innholdEtter; // null: the file must not exist afterwards
    } tilfeller[] = {
        {0, 0, true, true, 0, "gammel"},  {0, 0, false, true, 0, ""},
        {0, 1, true, true, 0, "gammel"},  {0, 1, false, false, 2, nullptr},
        {0, 2, true, false, 17, "gammel"}, {0, 2, false, true, 0, ""},
        {1, 0, true, true, 0, ""},        {1, 0, false, true, 0, ""},
        {1, 1, true, true, 0, ""},        {1, 1, false, false, 2, nullptr},
        {1, 2, true, false, -1, "gammel"}, {1, 2, false, true, 0, ""},
        {2, 0, true, true, 0, "gammel"},  {2, 0, false, true, 0, ""},
        {2, 1, true, true, 0, "gammel"},  {2, 1, false, false, 2, nullptr},
        {2, 2, true, false, -1, "gammel"}, {2, 2, false, true, 0, ""},
        {3, 0, true, false, -1, "gammel"}, {0, 3, true, false, -1, "gammel"},
    };
    int i = 0;
    for (const auto& t : tilfeller) {
        // A new name for each row, so no row meets a file that an earlier one left.
        const std::string navn = "f" + std::to_string(i++) + ".dat";
        if (t.finnes)
            skriv(navn, "gammel");
        // 99 is in no row, so a success must itself set the number to 0.
        int16_t feil = 99;
        std::FILE* f = UT_OpenFile(sti(navn).c_str(), u"", t.tilgang, t.eksistens, &feil);
        EXPECT_EQ(f != nullptr, t.aapnes) << navn;
        EXPECT_EQ(feil, t.feil) << navn;
        if (f)
            std::fclose(f);
        if (t.innholdEtter)
            EXPECT_EQ(les(navn), t.innholdEtter) << navn;
        else
            EXPECT_FALSE(fs::exists(mappe / navn)) << navn;
    }
    EXPECT_TRUE(opptak.LoggTekst().empty());
}

TEST_F(FilTest, OppdateringSkriverPaaSlutten)
{
    skriv("a.sos", "linje1\r\n");
    int16_t feil;
    std::FILE* f = UT_OpenFile(sti("a.sos").c_str(), u"", 2, 0, &feil);
    ASSERT_TRUE(f);
    int64_t pos = -1;
    EXPECT_EQ(UT_FilPos64(f, &pos), 0);
    // The six letters and CR LF make 8: a file opened for update stands at its end from the start,
    // before anything is written.
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(UT_SkrivLinje(f, u"linje2"), 0);
    std::fclose(f);
    EXPECT_EQ(les("a.sos"), "linje1\r\nlinje2\r\n");
}

TEST_F(FilTest, StandardEndelseOgRelativSti)
{
    fs::create_directories(mappe / "data");
    // The working folder belongs to the whole process, so it is noted here and put back before the
    // checks.
    const fs::path her = fs::current_path();
    fs::current_path(mappe);
    int16_t feil;
    // A backslash separates folders too, and the default ending is added to a name that has none;
    // b.txt below keeps its own.
    std::FILE* f = UT_OpenFile(u"data\\a", u"sos", 1, 0, &feil);
    ASSERT_TRUE(f);
    std::fclose(f);
    f = UT_OpenFile(u"data/b.txt", u"sos", 1, 0, &feil);
    ASSERT_TRUE(f);
    std::fclose(f);
    fs::current_path(her);
    EXPECT_TRUE(fs::exists(mappe / "data" / "a.sos"));
    EXPECT_TRUE(fs::exists(mappe / "data" / "b.txt"));
    EXPECT_FALSE(fs::exists(mappe / "data" / "b.txt.sos"));
}

TEST_F(FilTest, MappeKanIkkeAapnes)
{
    int16_t feil = 0;
    EXPECT_EQ(UT_OpenFile(UT_FraPath(mappe).c_str(), u"", 0, 0, &feil), nullptr);
    // A folder is refused at the opening, not at the first read from it.
    EXPECT_EQ(feil, EISDIR);
}

// Another process holds the file open for writing: updaters wait about half a
// second and fail with "permission denied", and do not cut the file; readers
// go ahead.
TEST_F(FilTest, LaasMellomToProsesser)
{
    skriv("delt.sos", "innhold");
    // Two pipes keep the processes in step: through signal the child says that it has the file
    // open, through ferdig the parent says that the child may end.
    int signal[2], ferdig[2];
    ASSERT_EQ(::pipe(signal), 0);
    ASSERT_EQ(::pipe(ferdig), 0);
    const std::u16string s = sti("delt.sos");
    const pid_t barn = ::fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
        int16_t feil;
        std::FILE* f = UT_OpenFile(s.c_str(), u"", 2, 1, &feil);
        const char c = f ? 'j' : 'n';
        (void)!::write(signal[1], &c, 1);
        char x;
        (void)!::read(ferdig[0], &x, 1);
        // _exit skips the test framework's and the fixture's clean-up in the copied process, which
        // would otherwise remove the folder while the parent still uses it.
        _exit(f ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child has the file; without this the parent could get there first and open
    // it unhindered.
    ASSERT_EQ(::read(signal[0], &c, 1), 1);
    ASSERT_EQ(c, 'j');

    int16_t feil = 0;
    EXPECT_EQ(UT_OpenFile(s.c_str(), u"", 2, 0, &feil), nullptr);
    EXPECT_EQ(feil, EACCES);
    EXPECT_EQ(UT_OpenFile(s.c_str(), u"", 1, 0, &feil), nullptr);
    EXPECT_EQ(les("delt.sos"), "innhold"); // a writer that failed did not empty it
    const std::string logg = opptak.LoggTekst();
    size_t linjer = 0;
    // Each hit moves the search on by one character, so the loop counts every line with this text.
    // The waits of 0.1 second, five to an open, are the half second an updater holds out.
    for (size_t p = 0; (p = logg.find("(UT_OpenFile: _wfsopen, _SH_DENYWR, \"", p)) != std::string::npos; ++p)
        ++linjer;
    EXPECT_EQ(linjer, 10u); // five waits for each of the two opens
    EXPECT_NE(logg.find("> (UT_OpenFile: _wfsopen, _SH_DENYWR, \"" + UT_TilUtf8(s) + "\") Venter 0.1 sek.\n"),
              std::string::npos);

    std::FILE* leser = UT_OpenFile(s.c_str(), u"", 0, 1, &feil);
    EXPECT_NE(leser, nullptr);
    if (leser)
        std::fclose(leser);

    (void)!::write(ferdig[1], "x", 1);
    // The child is waited for before the file is opened again, since its hold on the file ends
    // with the process.
    int status = 0;
    ::waitpid(barn, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::FILE* f = UT_OpenFile(s.c_str(), u"", 2, 0, &feil);
    EXPECT_NE(f, nullptr);
    if (f)
        std::fclose(f);
    for (int fd : {signal[0], signal[1], ferdig[0], ferdig[1]})
        ::close(fd);
}

TEST_F(FilTest, LesLinjeUtf8Og8bit)
{
    // The literal is split because a hex escape takes every hex digit after it, and the A would be
    // read as part of \xBF. The first line is UTF-8 and the second has a lone \xE6: the character
    // set is settled line by line, even in a file with a mark.
    std::FILE* f = aapne("l.sos", "\xEF\xBB\xBF" "A\xC3\xA6\r\nB\xE6\r\n");
    char16_t mal[100];
    EXPECT_EQ(UT_LesLinje(f, 100, mal), 0);
    EXPECT_EQ(std::u16string(mal), u"Aæ");
    EXPECT_EQ(UT_LesLinje(f, 100, mal), 0);
    EXPECT_EQ(std::u16string(mal), u"Bæ");
    // The end of the file gives 1 and also empties the target, so the last line cannot be taken
    // for a new one.
    EXPECT_EQ(UT_LesLinje(f, 100, mal), 1);
    EXPECT_EQ(std::u16string(mal), u"");
    std::fclose(f);

    // Any well-formed UTF-8 is decoded: an em dash and a character beyond U+FFFF.
    f = aapne("u.sos", "a\xE2\x80\x94" "b\xF0\x9F\x98\x80\n");
    EXPECT_EQ(UT_LesLinje(f, 100, mal), 0);
    // The last character lies beyond U+FFFF and takes two char16_t units.
    EXPECT_EQ(std::u16string(mal), u"a—b\U0001F600");
    std::fclose(f);
}

TEST_F(FilTest, LinjeslutterOgBiter)
{
    // CR, LF and CR LF each end a line, and CR LF counts as one ending. An empty line comes back
    // as "\n", not as an empty string, and a last line without an ending is still a line; the 1
    // comes on the call after it.
    std::FILE* f = aapne("s.sos", "\nen\rto\r\ntre\nfire");
    char16_t mal[100];
    const char16_t* ventet[] = {u"\n", u"en", u"to", u"tre", u"fire"};
    for (const char16_t* v : ventet) {
        EXPECT_EQ(UT_LesLinje(f, 100, mal), 0);
        EXPECT_EQ(std::u16string(mal), v);
    }
    EXPECT_EQ(UT_LesLinje(f, 100, mal), 1);
    std::fclose(f);

    f = aapne("b.sos", "abcdefgh\r\nx\n");
    // Room for 5 means four characters and the terminator. The rest of a long line is not lost but
    // comes with the next call.
    EXPECT_EQ(UT_LesLinje(f, 5, mal), 0);
    EXPECT_EQ(std::u16string(mal), u"abcd");
    EXPECT_EQ(UT_LesLinje(f, 5, mal), 0);
    EXPECT_EQ(std::u16string(mal), u"efgh");
    std::fclose(f);

    char b[100];
    f = aapne("8.sos", "\xEF\xBB\xBF<?xml\r\n");
    EXPECT_EQ(UT_LesLinje8bit(f, 100, b), 0);
    // The 8-bit reader hands over the bytes of the mark, where UT_LesLinje drops them.
    EXPECT_EQ(std::string(b), "\xEF\xBB\xBF<?xml");
    std::fclose(f);
}

TEST_F(FilTest, PauseblokkerOgKommentarer)
{
    // Blocks nest: "skjult 3" stays hidden after B has ended, because A is still open. The marker
    // words are matched in either case and may be indented. Comments and empty lines are passed
    // over, and blanks are cut from the end of a line but kept at its start.
    std::FILE* f = aapne("p.sos",
                         "! kommentar\r\n"
                         "\r\n"
                         ".HODE  \r\n"
                         "  #start_pause_les A\r\n"
                         "skjult 1\r\n"
                         "#START_PAUSE_LES B\r\n"
                         "skjult 2\r\n"
                         "#SLUTT_PAUSE_LES B\r\n"
                         "skjult 3\r\n"
                         "#SLUTT_PAUSE_LES A\r\n"
                         "  ..SYNLIG\t \r\n");
    char16_t mal[100];
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), 0);
    EXPECT_EQ(std::u16string(mal), u".HODE");
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), 0);
    EXPECT_EQ(std::u16string(mal), u"  ..SYNLIG");
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), 1);
    std::fclose(f);

    f = aapne("feil3.sos", "#START_PAUSE_LES A\n#START_PAUSE_LES B\n#SLUTT_PAUSE_LES A\n");
    // -3: A is ended while B, opened inside it, is still open.
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), -3);
    std::fclose(f);
    f = aapne("feil2.sos", "a\n#SLUTT_PAUSE_LES A\n");
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), 0);
    // -2: an end with no block open. The ordinary line before it is still delivered.
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), -2);
    std::fclose(f);
    f = aapne("feil4.sos", "#START_PAUSE_LES A\nx\n");
    // -4: the file ends inside a block, which is not reported as a plain end of file.
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), -4);
    std::fclose(f);
    f = aapne("sak.sos", "#SLUTT_PAUSE_LES a\n");
    EXPECT_EQ(UT_LesLinjePause(f, 100, mal), -2);
    std::fclose(f);
}

TEST_F(FilTest, LinjerAvBytesOgStrenger)
{
    // The length is given because the text holds a zero byte, where a C string would stop: 3 + 4 +
    // 6 + 4 = 17 bytes.
    std::FILE* f = aapne("b.dat", std::string("en\rto\r\ntr\0e\xFF\nfire", 17));
    std::string b;
    EXPECT_EQ(UT_LesLinjeBytes(f, b), 0);
    EXPECT_EQ(b, "en");
    EXPECT_EQ(UT_LesLinjeBytes(f, b), 0);
    EXPECT_EQ(b, "to");
    EXPECT_EQ(UT_LesLinjeBytes(f, b), 0);
    // The zero byte is delivered as a blank, while \xFF passes through as it is.
    EXPECT_EQ(b, "tr e\xFF");
    EXPECT_EQ(UT_LesLinjeBytes(f, b), 0);
    EXPECT_EQ(b, "fire");
    EXPECT_EQ(UT_LesLinjeBytes(f, b), 1);
    std::fclose(f);

    // The last line is 5000 characters with no line ending; this reader has no buffer size that
    // could split it.
    f = aapne("s.dat", "\xEF\xBB\xBF" "bl\xC3\xA5\r\nbj\xF8rn \xE6\xC5\r\n\xEF\xBB\xBFx\n" + std::string(5000, 'y'));
    std::u16string s;
    EXPECT_EQ(UT_LesLinjeStreng(f, s), 0);
    EXPECT_EQ(s, u"blå");
    // A line that is no UTF-8 is the 8-bit set, as ZOZO lines are read.
    EXPECT_EQ(UT_LesLinjeStreng(f, s), 0);
    EXPECT_EQ(s, u"bjørn æÅ");
    EXPECT_EQ(UT_LesLinjeStreng(f, s), 0);
    EXPECT_EQ(s, u"\uFEFFx"); // a mark inside the file is a character
    EXPECT_EQ(UT_LesLinjeStreng(f, s), 0);
    EXPECT_EQ(s.size(), 5000u);
    EXPECT_EQ(UT_LesLinjeStreng(f, s), 1);
    EXPECT_TRUE(s.empty());
    std::fclose(f);
}

TEST_F(FilTest, Skriving)
{
    int16_t feil;
    std::FILE* f = UT_OpenFile(sti("u.sos").c_str(), u"", 1, 0, &feil);
    ASSERT_TRUE(f);
    EXPECT_EQ(UT_SkrivBom(f), 0);
    EXPECT_EQ(UT_SkrivLinje(f, u"..NAVN \"Ærlig\" \U0001F600"), 0);
    // With true the line ending is written even after an empty text, which gives the bare CR LF in
    // the expected bytes.
    EXPECT_EQ(UT_SkrivUtf8(f, u"", true), 0);
    EXPECT_EQ(UT_SkrivFormatert(f, u"%d> %s %.2f", 7, u"ø", 1.5), 0);
    // This byte is written as it is, not turned into UTF-8, so the file on purpose mixes the two
    // forms.
    EXPECT_EQ(UT_SkrivLinje8bit(f, "\xE6"), 0);
    EXPECT_EQ(UT_SkrivTekstW(f, u"w"), 0);
    std::fclose(f);
    EXPECT_EQ(les("u.sos"), "\xEF\xBB\xBF..NAVN \"\xC3\x86rlig\" \xF0\x9F\x98\x80\r\n\r\n7> \xC3\xB8 1.50\xE6\r\nw");

    int64_t s64 = 0;
    EXPECT_EQ(UT_FilStorrelse64(sti("u.sos").c_str(), &s64), 0);
    EXPECT_EQ(s64, static_cast<int64_t>(les("u.sos").size()));
    int32_t s32 = -5;
    EXPECT_EQ(UT_FilStorrelse(sti("mangler").c_str(), &s32), -1);
    // A failed call leaves the caller's variable alone.
    EXPECT_EQ(s32, -5);
    UT_FILTID tid{};
    EXPECT_EQ(UT_FilTid(sti("u.sos").c_str(), &tid), 0);
    // The year counts from 1900, so 124 is 2024.
    EXPECT_GE(tid.aar, 124);
    EXPECT_EQ(UT_FilTid(sti("mangler").c_str(), &tid), -1);
}

TEST_F(FilTest, Posisjon)
{
    std::FILE* f = aapne("p.dat", "0123456789");
    EXPECT_EQ(UT_SettFilPos(f, 4), 0);
    int32_t p = 0;
    EXPECT_EQ(UT_FilPos(f, &p), 0);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(std::fgetc(f), '4');
    // A position before the start of the file is refused.
    EXPECT_EQ(UT_SettFilPos64(f, -1), -1);
    EXPECT_EQ(UT_Flush(f), 0);
    std::fclose(f);
}

TEST(UT_malloc, AllokererOgUtvider)
{
    // A request for zero bytes must still give a pointer, which malloc itself does not promise.
    auto* p = static_cast<char*>(UT_malloc(0));
    ASSERT_NE(p, nullptr);
    p = static_cast<char*>(UT_realloc(p, 1000));
    p[999] = 'x';
    // Released with plain free, so both functions must hand out memory from the C library's own
    // heap.
    std::free(p);
}

} // namespace

namespace {

// Runs f in a child that may not grow a file past grense bytes (the signal
// ignored, so that the write fails with EFBIG); the child's exit status.
int medFilgrense(rlim_t grense, const std::function<int()>& f)
{
    // The limit is set in a child because a hard limit, once lowered, cannot be raised again by an
    // ordinary process and would bind the tests that follow.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl{grense, grense};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(f());
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    // A child killed by signal n gives 128 + n, which cannot be mistaken for the 0 or 1 the
    // callers return.
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

} // namespace

// The file base's own durable writers, a whole file and a copy, under every cut of
// the shared table: a full disk, kills at every point, live writers beside them.
TEST_F(FilTest, VarigeSkrivereTaalerAvbrudd)
{
    std::string dokument;
    // 200u << 10 is 204800 bytes, so a write can be cut at many places inside the document.
    for (int i = 0; dokument.size() < (200u << 10); ++i)
        dokument += "..PUNKT " + std::to_string(i) + "\n";
    skriv("kilde", dokument);
    // 0604 is an unusual set of rights, so a copy does not end up with it by chance.
    fs::permissions(mappe / "kilde", fs::perms(0604));
    zs_test::DurableWriter hel;
    // The two functions report success differently, 0 for the whole file and 1 for the copy; the
    // lambdas turn both into true.
    hel.write = [&](const std::string& p) { return UT_SkrivHelFil(p, dokument) == 0; };
    zs_test::checkDurableWriter(hel, mappe / "hel");
    zs_test::checkFullDisk(hel, mappe / "hel");
    // A copy takes the source's rights and times.
    zs_test::DurableWriter kopi;
    kopi.write = [&](const std::string& p) { return UT_KopierFilTrygt(sti("kilde").c_str(), UT_FraPath(p).c_str()) == 1; };
    // The source does not exist, so this copy has nothing it could put at p.
    kopi.refuse = [&](const std::string& p) { return UT_KopierFilTrygt(sti("mangler").c_str(), UT_FraPath(p).c_str()) == 1; };
    kopi.modeOverOld = 0604;
    zs_test::checkDurableWriter(kopi, mappe / "kopi");
}

// A file written whole or not at all, and a new ZOZO head file likewise: a
// write the disk cannot take leaves the old file as it was and nothing
// beside it; one that lands keeps the old file's rights.
TEST_F(FilTest, HelFilEllerIngen)
{
    const std::string gammel(3000, 'g');
    struct Sak {
        const char* navn;
        std::function<bool(const fs::path&)> skriv;
    };
    const std::vector<Sak> saker = {
        {"UT_SkrivHelFil", [](const fs::path& p) { return UT_SkrivHelFil(p, std::string(5000, 'n')) == 0; }},
        {"HO_New",
         [](const fs::path& p) {
             CTirbo t;
             return t.HO_New(UT_FraPath(p), 22, 0, 0, 0.01, 0.01, 0.01, 0, 0, 1000, 1000) == 1;
         }},
    };
    for (const Sak& s : saker) {
        skriv("fil.sos", gammel);
        // Rights 0640, to be found again after the write that succeeds.
        fs::permissions(mappe / "fil.sos", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Room for the old file, not for a new one of more bytes.
        EXPECT_EQ(medFilgrense(100, [&] { return s.skriv(mappe / "fil.sos") ? 1 : 0; }), 0) << s.navn;
        EXPECT_EQ(les("fil.sos"), gammel) << s.navn;
        // The folder is listed in full, so a temporary file left by the failed write shows up as a
        // second name.
        std::vector<std::string> filer;
        for (const auto& e : fs::directory_iterator(mappe))
            filer.push_back(e.path().filename().string());
        EXPECT_EQ(filer, std::vector<std::string>{"fil.sos"}) << s.navn;
        // The same write without the limit must succeed, which shows that the limit was what
        // stopped it before.
        ASSERT_TRUE(s.skriv(mappe / "fil.sos")) << s.navn;
        EXPECT_NE(les("fil.sos"), gammel) << s.navn;
        EXPECT_EQ(fs::status(mappe / "fil.sos").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << s.navn;
    }
}
