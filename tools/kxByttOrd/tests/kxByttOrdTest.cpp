// Runs the built program on files made here and checks the target's bytes,
// the report on standard output and the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Folders.h"
#include "Process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kBanner = "\nkxByttOrd  v. G1.7 : Kopierer fil og bytter inn ord i teksten.";
const std::string kBruk = "\nFeil antall parametre gitt i kallet"
                          "\nBruk: kxByttOrd <fra_fil> <til_fil> <fra_ord> <til_ord>\n";

// A file that can't be opened reads as an empty text, just like an empty file; filer() tells the
// two apart.
std::string les(const fs::path& p)
{
    std::ifstream inn(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>()};
}

void skriv(const fs::path& p, const std::string& tekst)
{
    std::ofstream(p, std::ios::binary) << tekst;
}

// The system's text for an error in the language the program is run under:
// the test runs under the locale of its environment, as the program does.
std::string systemtekst(int feil)
{
    return std::strerror(feil);
}

std::string tall9(int64_t n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%9lld", static_cast<long long>(n));
    return buf;
}

// What a complete run reports.
std::string fullRapport(const std::string& inn, const std::string& ut, const std::string& fra,
                        const std::string& til, int64_t linjer, int64_t byttet)
{
    std::string s = kBanner + "\nLeser fra  : " + inn + "\nSkriver til: " + ut + "\nBytter ut \"" +
                    fra + "\" med \"" + til + "\"\n        0 linjer lest";
    // The count is expected at each full thousand and once more at the end: 2500 lines give 1000,
    // 2000, 2500, and exactly 2000 lines give 1000, 2000, 2000.
    for (int64_t n = 1000; n <= linjer; n += 1000)
        s += "\r" + tall9(n);
    return s + "\r" + tall9(linjer) + "\n" + tall9(byttet) + " ord byttet\n";
}

// The outcome of one run. The code stays -1 when the program couldn't be started or wait() gave no
// exit code; a run ended by a signal shows up as 128 plus the signal's number.
struct Kjoring {
    int kode = -1;
    std::string ut;
    std::string feil;
};

// Gives each test a work folder of its own and a second folder for the program's output, so that
// filer() isn't disturbed by the captured reports. kjor() runs a copy to its end by way of start()
// and hent(); tests that must act while the copy runs call those two themselves.
class KxByttOrd : public ::testing::Test {
protected:
    ~KxByttOrd() override
    {
        std::error_code ec;
        fs::remove_all(mappe, ec);
        fs::remove_all(logg, ec);
    }

    std::optional<plat::Process> start(std::vector<std::string> argv, plat::SpawnOptions opt = {})
    {
        // Every run writes to the same two files, so hent() has to read them before the next
        // start(); with two copies alive at once only the exit code can be relied on.
        opt.stdoutFile = logg / "stdout";
        opt.stderrFile = logg / "stderr";
        std::string feil;
        auto p = plat::Process::spawn(argv, opt, &feil);
        EXPECT_TRUE(p) << feil;
        return p;
    }

    Kjoring hent(std::optional<plat::Process>& p)
    {
        Kjoring k;
        if (!p)
            return k;
        k.kode = p->wait().value_or(-1);
        k.ut = les(logg / "stdout");
        k.feil = les(logg / "stderr");
        return k;
    }

    Kjoring kjor(const std::vector<std::string>& args, plat::SpawnOptions opt = {})
    {
        std::vector<std::string> argv{ZS_KXBYTTORD};
        argv.insert(argv.end(), args.begin(), args.end());
        auto p = start(argv, opt);
        return hent(p);
    }

    // Files of the work folder, temporary files included.
    std::vector<std::string> filer() const
    {
        std::vector<std::string> navn;
        for (const auto& e : fs::directory_iterator(mappe))
            navn.push_back(e.path().filename().string());
        std::sort(navn.begin(), navn.end());
        return navn;
    }

    // The folders are declared before inn and ut, which are built from mappe: members are
    // initialised in the order they are declared.
    fs::path mappe = plat::makeTempFolder("kxbyttord-");
    fs::path logg = plat::makeTempFolder("kxbyttord-logg-");
    std::string inn = (mappe / "inn.txt").string();
    std::string ut = (mappe / "ut.txt").string();
};

struct Tilfelle {
    const char* navn;
    std::string inn;
    std::string fra;
    std::string til;
    std::string ut;
    int64_t linjer;
    int64_t byttet;
};

const std::string x1023(1023, 'x');

// Byte strings are broken where a hex digit follows an escape: "\xE5" "b" is two bytes, while
// \xE5b would be read as one escape too large for a char. The expected targets end each line with
// CR LF, also a last line that came without an end, so "a\nx ord" gives "a\r\nx Y\r\n".
const Tilfelle kTilfeller[] = {
    {"empty input", "", "ord", "X", "", 0, 0},
    {"one empty line", "\n", "ord", "X", "\r\n", 1, 0},
    {"twice in one line", "en to en\n", "en", "ETT", "ETT to ETT\r\n", 1, 2},
    {"no overlap", "aaa\n", "aa", "b", "ba\r\n", 1, 1},
    {"line start and end", "ord midt ord\nord\nord ord\n", "ord", "W",
     "W midt W\r\nW\r\nW W\r\n", 3, 5},
    {"bare line feeds", "a\nb\n", "a", "c", "c\r\nb\r\n", 2, 1},
    {"CR LF kept as one line end", "a ord\r\nb\r\n", "ord", "X", "a X\r\nb\r\n", 2, 1},
    {"last line without line end", "a\nx ord", "ord", "Y", "a\r\nx Y\r\n", 2, 1},
    {"lone CR is text", "a\rb ord\n", "ord", "X", "a\rb X\r\n", 1, 1},
    {"8-bit bytes", "bl\xE5" "b\xE6r \xF8l\n\xF8l\xF8l\n", "\xF8l", "\xD8L",
     "bl\xE5" "b\xE6r \xD8L\r\n\xD8L\xD8L\r\n", 2, 3},
    {"UTF-8 bytes and byte-order mark kept", "\xEF\xBB\xBF" "bl\xC3\xA5 ord\n", "bl\xC3\xA5", "gr\xC3\xB8nn",
     "\xEF\xBB\xBF" "gr\xC3\xB8nn ord\r\n", 1, 1},
    {"Ctrl-Z as the last byte ends the file", "ord\n\x1A", "ord", "X", "X\r\n", 1, 1},
    {"Ctrl-Z inside a line is text", "a\x1A ord\n", "ord", "X", "a\x1A X\r\n", 1, 1},
    {"replacement removes the word", "a ord b\n", "ord", "", "a  b\r\n", 1, 1},
    {"replacement holds the word", "ord ord\n", "ord", "ordord", "ordord ordord\r\n", 1, 2},
    {"line of 300 bytes", std::string(300, 'x') + "\n", "ord", "X", std::string(300, 'x') + "\r\n",
     1, 0},
    // Long lines stay whole, and a word past byte 1023 is replaced too.
    {"line of 1500 bytes", std::string(1500, 'x') + "\n", "ord", "X", std::string(1500, 'x') + "\r\n", 1, 0},
    {"line of 1023 bytes", x1023 + "\n", "ord", "X", x1023 + "\r\n", 1, 0},
    {"line of 1023 bytes with CR LF", x1023 + "\r\nb\r\n", "ord", "X", x1023 + "\r\nb\r\n", 2, 0},
    {"line of 1024 bytes", x1023 + "y\n", "y", "Z", x1023 + "Z\r\n", 1, 1},
    {"line of 2046 bytes", x1023 + x1023 + "\n", "ord", "X", x1023 + x1023 + "\r\n", 1, 0},
    {"word across byte 1023", std::string(1022, 'x') + "ord\n", "ord", "X", std::string(1022, 'x') + "X\r\n", 1,
     1},
    {"words in a line of 100000 bytes", [] {
         std::string s;
         for (int i = 0; i < 20000; ++i)
             s += "ab ord";
         // The cut falls inside a word: 100000 bytes are 16666 groups of six and the four bytes
         // "ab o", which leaves 16666 whole words to replace.
         return s.substr(0, 100000) + "\n";
     }(),
     "ord", "W",
     [] {
         std::string s;
         for (int i = 0; i < 20000; ++i)
             s += "ab ord";
         s = s.substr(0, 100000);
         std::string u;
         for (size_t i = 0; i < s.size();)
             if (s.compare(i, 3, "ord") == 0) {
                 u += "W";
                 i += 3;
             } else {
                 u += s[i++];
             }
         return u + "\r\n";
     }(),
     1, 16666},
    {"long last line without line end", std::string(3000, 'x') + " ord", "ord", "X", std::string(3000, 'x') + " X\r\n",
     1, 1},
    {"line grows past the old buffer", [] {
         // 1000 bytes in, 2000 out: each of the 500 pairs "ab" becomes "xyzb".
         std::string s;
         for (int i = 0; i < 500; ++i)
             s += "ab";
         return s + "\n";
     }(),
     "a", "xyz",
     [] {
         std::string s;
         for (int i = 0; i < 500; ++i)
             s += "xyzb";
         return s + "\r\n";
     }(),
     1, 500},
};

TEST_F(KxByttOrd, CopiesAndReplaces)
{
    // The cases share the two files, so from the second one on the target already exists and
    // replacing it is tested along the way. The list of the folder shows that no temporary is left
    // behind.
    for (const auto& t : kTilfeller) {
        SCOPED_TRACE(t.navn);
        skriv(inn, t.inn);
        const auto k = kjor({inn, ut, t.fra, t.til});
        EXPECT_EQ(k.kode, 0) << k.ut;
        EXPECT_EQ(les(ut), t.ut);
        EXPECT_EQ(k.ut, fullRapport(inn, ut, t.fra, t.til, t.linjer, t.byttet));
        EXPECT_EQ(k.feil, "");
        EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "ut.txt"}));
    }
}

// A copy of what is no text: made, with a warning that says what became of
// it, and the exit code of a complete copy.
TEST_F(KxByttOrd, WarnsWhenTheInputIsNoText)
{
    struct Binaer {
        const char* navn;
        std::string inn;
        std::string ut;
        int64_t linjer, byttet;
        std::string advarsel;
    };
    // NUL bytes count only up to the place where the text ends: in the case "both" the one after
    // the Ctrl-Z is noticed as a remaining byte, which brings the second warning, but it isn't
    // counted, so the report says 1.
    const Binaer tilfeller[] = {
        {"NUL becomes a blank", "a\0b ord\n\0\0\n"s, "a b X\r\n  \r\n", 2, 1,
         "\nAdvarsel: " + inn + " ser ut som en binærfil: 3 NUL-tegn er skrevet som blanke"},
        {"Ctrl-Z at a line start ends the file", "ord\n\x1A" "ord\nord\n", "X\r\n", 1, 1,
         "\nAdvarsel: " + inn + " slutter ved Ctrl-Z etter linje 1; resten av filen er ikke kopiert"},
        {"both", "\0ord\n\x1A\0"s, " X\r\n", 1, 1,
         "\nAdvarsel: " + inn + " ser ut som en binærfil: 1 NUL-tegn er skrevet som blanke\nAdvarsel: " + inn +
             " slutter ved Ctrl-Z etter linje 1; resten av filen er ikke kopiert"},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        skriv(inn, t.inn);
        const auto k = kjor({inn, ut, "ord", "X"});
        EXPECT_EQ(k.kode, 0) << k.ut;
        EXPECT_EQ(les(ut), t.ut);
        std::string rapport = fullRapport(inn, ut, "ord", "X", t.linjer, t.byttet);
        // The warnings come before the line feed that ends the report, hence the place just ahead
        // of the last byte.
        rapport.insert(rapport.size() - 1, t.advarsel);
        EXPECT_EQ(k.ut, rapport);
    }
    // A real binary file: the program itself.
    const auto k = kjor({ZS_KXBYTTORD, ut, "ord", "X"});
    EXPECT_EQ(k.kode, 0) << k.ut;
    EXPECT_NE(k.ut.find("\nAdvarsel: " + std::string(ZS_KXBYTTORD) + " ser ut som en binærfil: "), std::string::npos)
        << k.ut;
}

// An input that never ends a line (a device of zeros), and a replacement that
// makes a long line grow past what is held: a message, exit code 2, and no
// file left, within a bound of memory (the limit set here) that the whole
// line would have passed.
TEST_F(KxByttOrd, HoldsALineOnlyUpToABound)
{
    // A 10 MB line without a line end, whose every "a" becomes ten bytes.
    skriv(inn, std::string(10 << 20, 'a'));
    struct Grense {
        const char* navn;
        std::vector<std::string> argumenter;
        std::string melding;
        std::vector<std::string> filer;
    };
    // The first case fails on reading: zeros become blanks until the line holds 16777216 bytes and
    // one more arrives. The second stays under that bound with its 10485760 bytes, but the tenfold
    // result of 104857600 is over the 67108864 allowed on writing, and ByttOrd() refuses it before
    // building any of it.
    const Grense tilfeller[] = {
        {"/dev/zero", {"/dev/zero", ut, "ord", "X"},
         "\nLesefeil:  /dev/zero  linje 1 er lengre enn 16777216 byte\n", {"inn.txt"}},
        {"growing replacement", {inn, ut, "a", "aaaaaaaaaa"},
         "\nSkrivefeil:  " + ut + "  linje 1 blir lengre enn 67108864 byte med ordet byttet\n", {"inn.txt"}},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        std::vector<std::string> argv;
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory takes more address space than any limit.
        argv = {"prlimit", "--as=" + std::to_string(384 << 20), "--"};
#endif
        argv.push_back(ZS_KXBYTTORD);
        argv.insert(argv.end(), t.argumenter.begin(), t.argumenter.end());
        plat::SpawnOptions opt;
        opt.searchPath = true;
        auto p = start(argv, opt);
        const auto k = hent(p);
        EXPECT_EQ(k.kode, 2) << k.ut << k.feil;
        // The message ends the report, and its line.
        EXPECT_TRUE(k.ut.ends_with(t.melding)) << k.ut;
        // Running out of memory would also give exit code 2; this makes sure that the bound on the
        // line stopped the copy, not the memory limit.
        EXPECT_EQ(k.ut.find("Minnefeil"), std::string::npos) << k.ut;
        EXPECT_EQ(filer(), t.filer);
    }
    // Under a limit below what the bound holds, the program still ends with
    // a message and leaves no file.
#if !defined(__SANITIZE_ADDRESS__)
    plat::SpawnOptions opt;
    // With 40 MB of address space, growing the line throws bad_alloc before the 16 MB bound is
    // reached. The unwinding destroys MalFil, which removes the temporary, and main() prints the
    // message.
    opt.searchPath = true;
    auto p = start({"prlimit", "--as=" + std::to_string(40 << 20), "--", ZS_KXBYTTORD, "/dev/zero", ut, "ord", "X"},
                   opt);
    const auto k = hent(p);
    EXPECT_EQ(k.kode, 2) << k.ut << k.feil;
    EXPECT_NE(k.ut.find("\nMinnefeil: for lite minne til å kopiere filen\n"), std::string::npos) << k.ut;
    EXPECT_EQ(filer(), std::vector<std::string>{"inn.txt"});
#endif
}

// The system's texts in the messages come in the user's language.
TEST_F(KxByttOrd, SystemTextsInTheUsersLanguage)
{
    struct Sprak {
        const char* locale;
        const char* tekst;
    };
    for (const Sprak& s : {Sprak{"C.UTF-8", "No such file or directory"},
                           Sprak{"nb_NO.UTF-8", "Ingen slik fil eller filkatalog"}}) {
        SCOPED_TRACE(s.locale);
        plat::SpawnOptions opt;
        // LANGUAGE is emptied because gettext prefers it to LC_ALL: a value inherited from the
        // environment could otherwise choose the language.
        opt.extraEnv = {std::string("LANG=") + s.locale, std::string("LC_ALL=") + s.locale, "LANGUAGE="};
        const auto k = kjor({inn, ut, "ord", "X"}, opt);
        EXPECT_EQ(k.kode, 2);
        EXPECT_EQ(k.ut, kBanner + "\nFilåpningsfeil:  " + inn + "  " + s.tekst + "\n");
    }
}

TEST_F(KxByttOrd, ReportsProgressEveryThousandLines)
{
    std::string tekst;
    for (int i = 0; i < 2500; ++i)
        tekst += "linje ord\n";
    skriv(inn, tekst);
    const auto k = kjor({inn, ut, "ord", "X"});
    ASSERT_EQ(k.kode, 0);
    EXPECT_EQ(k.ut, fullRapport(inn, ut, "ord", "X", 2500, 2500));
    EXPECT_NE(k.ut.find("\r     1000\r     2000\r     2500\n     2500 ord byttet\n"),
              std::string::npos);
}

TEST_F(KxByttOrd, WrongArgumentCountTouchesNothing)
{
    skriv(inn, "ord\n");
    // None, three and five arguments, where four are needed; the count is checked before any file
    // is opened, so no target appears.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {inn, ut, "ord"}, {inn, ut, "ord", "X", "ekstra"}}) {
        SCOPED_TRACE(args.size());
        const auto k = kjor(args);
        EXPECT_EQ(k.kode, 2);
        EXPECT_EQ(k.ut, kBanner + kBruk);
        EXPECT_EQ(filer(), std::vector<std::string>{"inn.txt"});
    }
}

TEST_F(KxByttOrd, EmptyWordIsRefused)
{
    skriv(inn, "ord\n");
    skriv(ut, "gammel");
    const auto k = kjor({inn, ut, "", "X"});
    EXPECT_EQ(k.kode, 2);
    // The complaint about the empty word goes to standard error, unlike the other messages, so
    // standard output holds just the banner.
    EXPECT_EQ(k.ut, kBanner);
    EXPECT_NE(k.feil.find("kan ikke være tomt"), std::string::npos) << k.feil;
    EXPECT_EQ(les(ut), "gammel");
}

TEST_F(KxByttOrd, ExpandsPaths)
{
    fs::create_directory(mappe / "under");
    skriv(inn, "ord\n");
    const std::string env = "KXBYTTORD_MAPPE=" + mappe.string();
    struct Form {
        const char* navn;
        std::string inn;
        std::string ut;
        std::string env;
    };
    // The forms name the same two files, and the report shows the expanded paths, so one expected
    // report fits them all. Small letters work because the name is tried again in capitals when it
    // isn't set as written.
    const Form former[] = {
        {"variable", "(KXBYTTORD_MAPPE)/inn.txt", "(KXBYTTORD_MAPPE)/ut.txt", env},
        {"variable in small letters", "(kxbyttord_mappe)/inn.txt", "(Kxbyttord_Mappe)/ut.txt", env},
        {"trailing blanks of the value", "(KXBYTTORD_MAPPE)/inn.txt", "(KXBYTTORD_MAPPE)/ut.txt",
         env + "  "},
        {"backslashes", "(KXBYTTORD_MAPPE)\\inn.txt", "(KXBYTTORD_MAPPE)\\under\\..\\ut.txt", env},
        {"relative", "inn.txt", "under/../ut.txt", ""},
    };
    for (const auto& f : former) {
        SCOPED_TRACE(f.navn);
        fs::remove(ut);
        plat::SpawnOptions opt;
        opt.workingDir = mappe;
        if (!f.env.empty())
            opt.extraEnv.push_back(f.env);
        const auto k = kjor({f.inn, f.ut, "ord", "X"}, opt);
        EXPECT_EQ(k.kode, 0) << k.ut;
        EXPECT_EQ(k.ut, fullRapport(inn, ut, "ord", "X", 1, 1));
        EXPECT_EQ(les(ut), "X\r\n");
    }
}

TEST_F(KxByttOrd, LongArguments)
{
    fs::path dyp = mappe;
    // Six names of 60 letters with their slashes add 366 bytes to the path, while each single name
    // stays under the 255 bytes that file systems commonly allow.
    for (int i = 0; i < 6; ++i)
        dyp /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(dyp);
    const std::string langInn = (dyp / "inn.txt").string();
    const std::string langUt = (dyp / "ut.txt").string();
    ASSERT_GT(langInn.size(), 259u);
    const std::string fra(300, 'w');
    const std::string til(300, 'v');
    skriv(langInn, "a " + fra + " b\n");
    const auto k = kjor({langInn, langUt, fra, til});
    EXPECT_EQ(k.kode, 0) << k.ut;
    EXPECT_EQ(les(langUt), "a " + til + " b\r\n");
}

TEST_F(KxByttOrd, ReplacesExistingTargetKeepingItsPermissions)
{
    skriv(inn, "ord\n");
    skriv(ut, "gammel tekst som er lengre enn den nye\n");
    fs::permissions(ut, fs::perms(0640));
    const auto k = kjor({inn, ut, "ord", "X"});
    EXPECT_EQ(k.kode, 0);
    EXPECT_EQ(les(ut), "X\r\n");
    EXPECT_EQ(fs::status(ut).permissions(), fs::perms(0640));
    EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "ut.txt"}));
}

TEST_F(KxByttOrd, NewTargetFollowsTheUmask)
{
    skriv(inn, "ord\n");
    // The mask can only be read by setting it, so it's changed to 0 for a moment and put back. The
    // program inherits it: a mask of 022 gives 0666 & ~022 = 0644.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    const auto k = kjor({inn, ut, "ord", "X"});
    EXPECT_EQ(k.kode, 0);
    EXPECT_EQ(fs::status(ut).permissions(), fs::perms(0666 & ~maske));
}

TEST_F(KxByttOrd, InputCanBeItsOwnTarget)
{
    skriv(inn, "en ord\nto ord\n");
    // Works because the text goes to a temporary file: the input keeps its bytes until the whole
    // of it has been read, and the lock taken on it as target doesn't hinder reading, since flock
    // is advisory.
    const auto k = kjor({inn, inn, "ord", "X"});
    EXPECT_EQ(k.kode, 0);
    EXPECT_EQ(les(inn), "en X\r\nto X\r\n");
    EXPECT_EQ(filer(), std::vector<std::string>{"inn.txt"});
}

TEST_F(KxByttOrd, SymbolicLinkTargetStaysALink)
{
    skriv(inn, "ord\n");
    skriv(mappe / "ekte.txt", "gammel\n");
    // The link is relative and counts from its own folder, not from the folder the program runs
    // in. Replacing the path without following the link would turn it into a plain file.
    fs::create_symlink("ekte.txt", mappe / "lenke.txt");
    const auto k = kjor({inn, (mappe / "lenke.txt").string(), "ord", "X"});
    EXPECT_EQ(k.kode, 0);
    EXPECT_TRUE(fs::is_symlink(mappe / "lenke.txt"));
    EXPECT_EQ(les(mappe / "ekte.txt"), "X\r\n");
}

TEST_F(KxByttOrd, PipeTargetIsWrittenDirectly)
{
    skriv(inn, "ord\n");
    const fs::path ror = mappe / "ror";
    ASSERT_EQ(::mkfifo(ror.c_str(), 0600), 0);
    // The reading end is opened first and without blocking: an ordinary open would wait here for a
    // writer, and the program's open would wait for a reader. It stays open during the run, so the
    // bytes are still in the pipe afterwards.
    const int fd = ::open(ror.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const auto k = kjor({inn, ror.string(), "ord", "X"});
    EXPECT_EQ(k.kode, 0) << k.ut;
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "X\r\n");
    EXPECT_TRUE(fs::is_fifo(ror));
}

// Failures: the report, exit code 2, the target as it was and no leftovers.
TEST_F(KxByttOrd, MissingInput)
{
    const auto k = kjor({inn, ut, "ord", "X"});
    EXPECT_EQ(k.kode, 2);
    EXPECT_EQ(k.ut, kBanner + "\nFilåpningsfeil:  " + inn + "  " + systemtekst(ENOENT) + "\n");
    // The input is opened before the target, so a missing input leaves no empty target behind.
    EXPECT_TRUE(filer().empty());
}

TEST_F(KxByttOrd, InputIsAFolder)
{
    fs::create_directory(inn);
    // A folder can be opened for reading; the refusal comes from the fstat() in
    // LinjeLeser::aapne().
    const auto k = kjor({inn, ut, "ord", "X"});
    EXPECT_EQ(k.kode, 2);
    EXPECT_EQ(k.ut, kBanner + "\nFilåpningsfeil:  " + inn + "  " + systemtekst(EISDIR) + "\n");
    EXPECT_EQ(filer(), std::vector<std::string>{"inn.txt"});
}

TEST_F(KxByttOrd, TargetCannotBeOpened)
{
    skriv(inn, "ord\n");
    const std::string iMangler = (mappe / "mangler" / "ut.txt").string();
    const std::string mappeUt = (mappe / "mappe").string();
    fs::create_directory(mappeUt);
    struct Mal {
        std::string sti;
        std::string grunn;
    };
    // The two refusals come from different steps of MalFil::aapne(): a missing folder first looks
    // like a target that doesn't exist yet and fails when the new file is made, while a folder as
    // target is recognised by stat().
    for (const auto& m : {Mal{iMangler, systemtekst(ENOENT)}, Mal{mappeUt, systemtekst(EISDIR)}}) {
        SCOPED_TRACE(m.sti);
        const auto k = kjor({inn, m.sti, "ord", "X"});
        EXPECT_EQ(k.kode, 2);
        EXPECT_EQ(k.ut, kBanner + "\nFilåpningsfeil:  " + m.sti + "  " + m.grunn + "\n");
    }
    EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "mappe"}));
    EXPECT_TRUE(fs::is_empty(mappeUt));
}

TEST_F(KxByttOrd, TargetHeldByAnotherWriterIsUntouched)
{
    skriv(inn, "ord\n");
    skriv(ut, "gammel\n");
    const int fd = ::open(ut.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock belongs to the opened file, not to its name, so the lock held through this
    // descriptor stands against the program's own opening of the same file.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto k = kjor({inn, ut, "ord", "X"});
    ::close(fd);
    EXPECT_EQ(k.kode, 2);
    EXPECT_EQ(k.ut, kBanner + "\nFilåpningsfeil:  " + ut + "  " + systemtekst(EAGAIN) + "\n");
    EXPECT_EQ(les(ut), "gammel\n");
    EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "ut.txt"}));
}

TEST_F(KxByttOrd, ReadOnlyTargetIsUntouched)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    skriv(inn, "ord\n");
    skriv(ut, "gammel\n");
    fs::permissions(ut, fs::perms(0444));
    // The folder is writable, so a rename over the target would succeed; it's the opening for
    // writing in MalFil::aapne() that makes the program respect the permissions.
    const auto k = kjor({inn, ut, "ord", "X"});
    EXPECT_EQ(k.kode, 2);
    EXPECT_EQ(k.ut, kBanner + "\nFilåpningsfeil:  " + ut + "  " + systemtekst(EACCES) + "\n");
    EXPECT_EQ(les(ut), "gammel\n");
    EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "ut.txt"}));
}

TEST_F(KxByttOrd, FailedWriteLeavesTargetUntouched)
{
    // A file-size limit makes the copy fail part-way, as a full disk would.
    std::string tekst;
    // 5000 lines of 21 bytes are 105000 on output, far past the 8192 allowed below. The program
    // ignores SIGXFSZ, so the write fails with EFBIG instead of the signal ending the run.
    for (int i = 0; i < 5000; ++i)
        tekst += "en linje med et ord i\n";
    skriv(inn, tekst);
    skriv(ut, "gammel\n");
    plat::SpawnOptions opt;
    opt.searchPath = true;
    auto p = start({"prlimit", "--fsize=8192", "--", ZS_KXBYTTORD, inn, ut, "ord", "X"}, opt);
    const auto k = hent(p);
    EXPECT_EQ(k.kode, 2);
    EXPECT_TRUE(k.ut.ends_with("\nSkrivefeil:  " + ut + "  " + systemtekst(EFBIG) + "\n")) << k.ut;
    EXPECT_EQ(les(ut), "gammel\n");
    EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "ut.txt"}));
}

TEST_F(KxByttOrd, InterruptedCopyLeavesTargetUntouched)
{
    // The input is a pipe that this test feeds, so the copy is surely running.
    const fs::path ror = mappe / "ror";
    ASSERT_EQ(::mkfifo(ror.c_str(), 0600), 0);
    skriv(ut, "gammel\n");
    auto p = start({ZS_KXBYTTORD, ror.string(), ut, "ord", "X"});
    ASSERT_TRUE(p);
    // Opening the pipe for writing waits until the program has opened it for reading. The
    // descriptor is kept open until the program is gone; closing it earlier would end the input
    // and let the copy finish.
    const int fd = ::open(ror.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "ord\n", 4), 4);

    auto midlertidig = [&] {
        for (const auto& navn : filer())
            if (navn.rfind(".ut.txt", 0) == 0)
                return true;
        return false;
    };
    // The program opens its input before it makes the temporary, so the file may not be there yet;
    // the wait is about 10 seconds at 2000 rounds of 5 ms.
    for (int i = 0; i < 2000 && !midlertidig(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(midlertidig());

    // The signal may come right after the temporary appears, before its name is guarded;
    // HoldAvbrudd keeps it blocked until vaktOm() has run.
    ASSERT_TRUE(p->kill(SIGTERM));
    const auto k = hent(p);
    ::close(fd);
    // The handler removes the temporary and raises the signal again with its default action, so
    // the program still ends by SIGTERM: 128 + 15 = 143.
    EXPECT_EQ(k.kode, 128 + SIGTERM);
    EXPECT_EQ(les(ut), "gammel\n");
    EXPECT_EQ(filer(), (std::vector<std::string>{"ror", "ut.txt"}));
}

// Copies killed (SIGKILL) in the middle, one after the other: each leaves its
// temporary, and the next copy to the same target removes them; a live copy's stays.
TEST_F(KxByttOrd, KilledCopiesLeaveNothingTheNextDoesNotRemove)
{
    const fs::path ror = mappe / "ror";
    ASSERT_EQ(::mkfifo(ror.c_str(), 0600), 0);
    skriv(ut, "gammel\n");
    auto midlertidige = [&] {
        std::vector<std::string> navn;
        for (const auto& n : filer())
            if (n.rfind(".ut.txt", 0) == 0)
                navn.push_back(n);
        return navn;
    };
    // A copy that has made a temporary of its own and waits for more of its input.
    auto underveis = [&] {
        // The names from before are kept, so that what a killed copy left isn't taken for the
        // temporary of the new one.
        const std::vector<std::string> foer = midlertidige();
        auto ny = [&] {
            for (const auto& n : midlertidige())
                if (std::find(foer.begin(), foer.end(), n) == foer.end())
                    return true;
            return false;
        };
        auto p = start({ZS_KXBYTTORD, ror.string(), ut, "ord", "X"});
        const int fd = p ? ::open(ror.c_str(), O_WRONLY) : -1;
        EXPECT_GE(fd, 0);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "ord\n", 4), 4);
        }
        for (int i = 0; i < 2000 && !ny(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(ny());
        // What an earlier copy left is gone: one temporary, this copy's.
        EXPECT_EQ(midlertidige().size(), 1u);
        return std::make_pair(std::move(p), fd);
    };
    for (int runde = 0; runde < 5; ++runde) {
        auto [p, fd] = underveis();
        ASSERT_TRUE(p);
        // SIGKILL can't be caught, so avbrutt() never runs and the temporary stays for the next
        // round to clear.
        ASSERT_TRUE(p->kill(SIGKILL));
        EXPECT_EQ(hent(p).kode, 128 + SIGKILL);
        ::close(fd);
        EXPECT_EQ(les(ut), "gammel\n");
    }
    // One live copy beside a finished one: its temporary stays until it ends.
    auto [levende, fd] = underveis();
    ASSERT_TRUE(levende);
    const std::vector<std::string> under = midlertidige();
    skriv(inn, "ord\n");
    EXPECT_NE(kjor({inn, ut, "ord", "X"}).kode, 0) << "the live copy holds the target";
    // The refused copy must not have cleared the live copy's temporary as a leftover.
    EXPECT_EQ(midlertidige(), under);
    ASSERT_TRUE(levende->kill(SIGKILL));
    hent(levende);
    ::close(fd);
    // With its holder dead the lock is gone, so this copy gets the target, and it removes what the
    // killed one left.
    EXPECT_EQ(kjor({inn, ut, "ord", "X"}).kode, 0);
    EXPECT_EQ(les(ut), "X\r\n");
    EXPECT_EQ(filer(), (std::vector<std::string>{"inn.txt", "ror", "ut.txt"}));
}

} // namespace
