// Paths, folders and files, and the file-system helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTirboTjenesterOpptak.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// Tests the path functions on strings alone and on real files in a temporary folder made anew for
// each test. Tests on the fixture name files relative to that folder: skriv writes one, sti gives
// its full path in UTF-16, and std::filesystem is the independent view of what happened on disk.
// The fixture also installs a recorder of the log, so that a test can check both the text of an
// error and that a success writes nothing. The recorder gathers text through the whole test, so a
// check of one call alone has to clear it or remember its length first.
class StiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("tirbo-sti-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mappe);
        fs::create_directories(mappe);
    }
    void TearDown() override { fs::remove_all(mappe); }
    // Only puts the name together; the file need not exist.
    std::u16string sti(const std::string& navn) const { return UT_FraPath(mappe / navn); }
    void skriv(const std::string& navn, const std::string& innhold) const
    {
        std::ofstream(mappe / navn, std::ios::binary) << innhold;
    }

    fs::path mappe;
    CTirboTjenesterOpptak opptak;
    // Declared after opptak, which it refers to, and so destroyed before it.
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST(UT_SplittSti, Deler)
{
    char16_t d[3], k[256], n[256], e[256];
    // The last dot starts the extension, which keeps its dot: a.b.sos becomes a.b and .sos. The
    // folder keeps its closing separator, so the parts put together give the path again.
    EXPECT_EQ(UT_SplittSti(u"/data/kart/a.b.sos", d, k, n, e), 0);
    EXPECT_EQ(std::u16string(d), u"");
    EXPECT_EQ(std::u16string(k), u"/data/kart/");
    EXPECT_EQ(std::u16string(n), u"a.b");
    EXPECT_EQ(std::u16string(e), u".sos");
    // A backslash separates as well, a null buffer leaves that part out, and a name with no dot
    // gives an empty extension.
    EXPECT_EQ(UT_SplittSti(u"data\\a", nullptr, k, n, e), 0);
    EXPECT_EQ(std::u16string(k), u"data\\");
    EXPECT_EQ(std::u16string(n), u"a");
    EXPECT_EQ(std::u16string(e), u"");
    EXPECT_TRUE(UT_HarFilnavn(u"/a/b.sos"));
    EXPECT_FALSE(UT_HarFilnavn(u"/a/b/"));

    char16_t full[64];
    // The drive C leaves no trace in the result. A separator and a dot are put in where the parts
    // lack them, and the next call shows that they are not doubled where present.
    UT_LagFullSti(full, 64, u"C", u"/data", u"a", u"sos");
    EXPECT_EQ(std::u16string(full), u"/data/a.sos");
    UT_LagFullSti(full, 64, nullptr, u"/data/", u"a", u".sos");
    EXPECT_EQ(std::u16string(full), u"/data/a.sos");
    // A path that does not fit is refused, never cut into another name.
    EXPECT_EQ(UT_LagFullSti(full, 8, nullptr, u"/data/", u"a", u".sos"), ENAMETOOLONG);
    EXPECT_EQ(std::u16string(full), u"");
}

// Parts of any length, whole; the buffers of the fixed form take up to 255
// characters of a part and refuse a longer one with all parts empty.
TEST(UT_SplittSti, LangeDeler)
{
    struct Tilfelle {
        size_t mappe, navn;
        int fast;  // the fixed form's result
    };
    // The rows stand on both sides of the limit: 255 characters fit a buffer of 256 with the
    // terminator, 256 do not. One part too long is enough to refuse the whole path, whichever part
    // it is.
    for (const Tilfelle t : {Tilfelle{254, 10, 0}, Tilfelle{255, 255, 0}, Tilfelle{256, 10, ENAMETOOLONG},
                             Tilfelle{10, 256, ENAMETOOLONG}, Tilfelle{4000, 200, ENAMETOOLONG}}) {
        SCOPED_TRACE(std::to_string(t.mappe) + " + " + std::to_string(t.navn));
        // Makes a folder of exactly t.mappe characters, the closing slash included, with a slash
        // after every 50 letters so that it looks like nested folders.
        std::u16string mappe(t.mappe - 1, u'm');
        for (size_t i = 50; i < mappe.size(); i += 51)
            mappe[i] = u'/';
        mappe += u'/';
        const std::u16string navn(t.navn, u'n');
        const std::u16string sti = mappe + navn + u".sos";
        const UT_STIDELER d = UT_SplittSti(sti);
        EXPECT_EQ(d.katalog, mappe);
        EXPECT_EQ(d.navn, navn);
        EXPECT_EQ(d.endelse, u".sos");
        // The buffers start with text in them, so an empty part after a refusal was cleared by the
        // call and not merely left alone.
        char16_t k[256] = u"x", n[256] = u"x", e[256] = u"x";
        EXPECT_EQ(UT_SplittSti(sti.c_str(), nullptr, k, n, e), t.fast);
        EXPECT_EQ(std::u16string(k), t.fast ? u"" : mappe);
        EXPECT_EQ(std::u16string(n), t.fast ? u"" : navn);
        EXPECT_EQ(std::u16string(e), t.fast ? u"" : u".sos");
    }
    const UT_STIDELER d = UT_SplittSti(u"data\\a");
    EXPECT_EQ(d.katalog, u"data\\");
    EXPECT_EQ(d.navn, u"a");
    EXPECT_EQ(d.endelse, u"");
}

TEST(UT_UtvidSti, MiljovariablerOgAbsolutt)
{
    ::setenv("TIRBOTEST_MAPPE", "/tmp/kart  ", 1);
    char16_t mal[260];
    // The name in parentheses is an environment variable, found here though written in small
    // letters. The two spaces at the end of its value are dropped and the backslash becomes a
    // slash.
    EXPECT_EQ(UT_UtvidSti(mal, u"(tirbotest_mappe)\\x.sos", 260), 0);
    EXPECT_EQ(std::u16string(mal), u"/tmp/kart/x.sos");
    // An unknown variable stays as it is written, parentheses and all; the path is then relative
    // and gets the current folder in front.
    EXPECT_EQ(UT_UtvidSti(mal, u"(TIRBOTEST_FINNES_IKKE)/x.sos", 260), 0);
    const std::u16string her = UT_FraPath(fs::current_path());
    EXPECT_EQ(std::u16string(mal), her + u"/(TIRBOTEST_FINNES_IKKE)/x.sos");
    EXPECT_EQ(UT_UtvidSti(mal, u"/a/b/../c/./d.sos", 260), 0);
    EXPECT_EQ(std::u16string(mal), u"/a/c/d.sos");
    char16_t liten[6];
    // The result has 12 characters and the buffer 6, so the call answers 1 and leaves an empty
    // string.
    EXPECT_EQ(UT_UtvidSti(liten, u"/a/b/c/d.sos", 6), 1);
    EXPECT_EQ(std::u16string(liten), u"");
    // Returns the buffer it was given. Spaces after the folder are dropped and its slash is not
    // doubled; a null folder, below, means the current one.
    EXPECT_EQ(UT_LagSti(mal, 260, u"/tmp/  ", u"fil.sos"), mal);
    EXPECT_EQ(std::u16string(mal), u"/tmp/fil.sos");
    UT_LagSti(mal, 260, nullptr, u"fil.sos");
    EXPECT_EQ(std::u16string(mal), her + u"/fil.sos");
}

TEST_F(StiTest, OpprettMappe)
{
    // Makes the folders above it as well. Asking for one that is already there is also a success,
    // and neither call logs anything.
    EXPECT_EQ(UT_CreateDir(sti("a/b/c").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(mappe / "a" / "b" / "c"));
    EXPECT_EQ(UT_CreateDir(sti("a/b").c_str()), 0);
    EXPECT_TRUE(opptak.LoggTekst().empty());
    skriv("fil", "x");
    // 17 is EEXIST on Linux: the name is taken by a file, which differs from the folder that
    // already exists above.
    EXPECT_EQ(UT_CreateDir(sti("fil").c_str()), 17);
    EXPECT_NE(opptak.LoggTekst().find("> (UT_CreateDir) Feil ved opprett directory. (" + UT_TilUtf8(sti("fil")) +
                                      " - Det finnes allerede en fil med samme navn som katalogen skal hete)\n"),
              std::string::npos);
    // Clears the record so that the next search can only find what the following call wrote.
    opptak.Tom();
    EXPECT_EQ(UT_CreateDir(sti("fil/under").c_str()), ENOTDIR);
    EXPECT_NE(opptak.LoggTekst().find(UT_TilUtf8(UT_StrError(ENOTDIR))), std::string::npos);
    EXPECT_TRUE(UT_Finnes(sti("fil").c_str()));
    EXPECT_FALSE(UT_FinnesStreng(sti("ingen")));
}

TEST_F(StiTest, KopierOgSlett)
{
    skriv("a", "A");
    skriv("b", "B");
    // True as the last argument means that an existing target is kept, and 1 means copied. So the
    // first call does nothing and returns 0, the second overwrites b, and the third copies because
    // c is not there. The A read from b below comes from the second call.
    EXPECT_EQ(UT_KopierFil(sti("a").c_str(), sti("b").c_str(), true), 0);
    EXPECT_EQ(UT_KopierFil(sti("a").c_str(), sti("b").c_str(), false), 1);
    EXPECT_EQ(UT_KopierFil(sti("a").c_str(), sti("c").c_str(), true), 1);
    std::ifstream inn(mappe / "b");
    std::string s;
    inn >> s;
    EXPECT_EQ(s, "A");
    EXPECT_EQ(UT_DeleteFile(sti("c").c_str()), 0);
    EXPECT_FALSE(fs::exists(mappe / "c"));
    // Deleting a file that is already gone counts as success; a folder, below, is refused with -1.
    EXPECT_EQ(UT_DeleteFile(sti("c").c_str()), 0);
    fs::create_directory(mappe / "d");
    EXPECT_EQ(UT_DeleteFile(sti("d").c_str()), -1);
}

TEST_F(StiTest, ErXmlFil)
{
    std::vector<std::u16string> feilsoking;
    // Gathers only the debug notices; every kind gets its default answer back.
    auto forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        if (r.kind == plat::NotifyKind::Debug)
            feilsoking.emplace_back(r.text);
        return r.defaultAnswer;
    });
    skriv("a.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a/>");
    skriv("b.xsd", "  <schema xmlns=\"http://www.w3.org/2001/XMLSchema\">\n");
    skriv("c.xml", "");
    skriv("d.txt", ".HODE\r\n");
    EXPECT_TRUE(UT_ErXmlFil(sti("a.xml").c_str()));
    EXPECT_TRUE(feilsoking.empty());
    // A schema with no declaration is still XML, even after leading spaces, but leaves one debug
    // notice. The file with a byte-order mark and a declaration left none.
    EXPECT_TRUE(UT_ErXmlFil(sti("b.xsd").c_str()));
    ASSERT_EQ(feilsoking.size(), 1u);
    EXPECT_EQ(feilsoking[0], u"UT_ErXmlFil(): Skjemafil som ikke starter med <?xml innlest\n");
    EXPECT_FALSE(UT_ErXmlFil(sti("c.xml").c_str()));
    EXPECT_FALSE(UT_ErXmlFil(sti("d.txt").c_str()));
    // The question must not create the file it asks about.
    EXPECT_FALSE(UT_ErXmlFil(sti("e.xml").c_str()));
    EXPECT_FALSE(fs::exists(mappe / "e.xml"));
    plat::setNotifyHook(forrige);
}

// Documents as producers write them: the declaration in UTF-16 of either
// byte order, with its byte-order mark or without it, or no declaration at
// all (comments first, a prefixed schema); an HTML page, text and a comment
// that never ends are none.
TEST_F(StiTest, ErXmlFilIHverForm)
{
    // Makes two bytes of each char, the zero first for big-endian and last for little-endian. This
    // is right for ASCII text only, which all the rows passed to it are.
    const auto utf16 = [](std::string_view t, bool stor, bool bom) {
        std::string u = bom ? (stor ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : t) {
            u += stor ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return u;
    };
    const std::string dekl = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<gml:FeatureCollection/>";
    // The true rows need the check to read past a byte-order mark, comments and a processing
    // instruction to the first element; the comment of 40000 characters puts that element far into
    // the file. The HTML rows fail in either case of letters, and <1a/> fails since an XML name
    // can't start with a digit.
    const struct {
        const char* navn;
        std::string tekst;
        bool xml;
    } rader[] = {
        {"utf16le.gml", utf16(dekl, false, true), true},
        {"utf16be.gml", utf16(dekl, true, true), true},
        {"utf16le-uten-merke.gml", utf16(dekl, false, false), true},
        {"utf16be-uten-merke.gml", utf16(dekl, true, false), true},
        {"uten-deklarasjon.gml", "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs/2.0\"/>", true},
        {"kommentar-foerst.gml", "\xEF\xBB\xBF<!-- laget av x -->\n<?pi y?>\n<gml:FeatureCollection/>", true},
        {"utf16-kommentar.gml", utf16("<!-- x -->\r\n<app:T/>", false, true), true},
        {"prefiks.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>", true},
        {"lang-kommentar.gml", "<!--" + std::string(40000, 'k') + "-->\n<a/>", true},
        {"side.xml", "<!DOCTYPE html>\n<html><body/></html>", false},
        {"side2.xml", "<HTML><body/></HTML>", false},
        {"tekst.gml", "x <a/>", false},
        {"apen.gml", "<!-- aldri slutt", false},
        {"tall.gml", "<1a/>", false},
    };
    for (const auto& r : rader) {
        skriv(r.navn, r.tekst);
        EXPECT_EQ(UT_ErXmlFil(sti(r.navn).c_str()), r.xml) << r.navn;
    }
}

TEST_F(StiTest, LedigPlass)
{
    uint64_t ledig = 0;
    // Neither the file nor the folders named here exist, so the answer has to come from the file
    // system of a folder further up.
    ASSERT_EQ(UT_LedigPlass(sti("finnes/ikke/enna.sos").c_str(), &ledig), 0);
    const auto plass = fs::space(mappe);
    // The same file system; other programs may write meanwhile.
    EXPECT_NEAR(static_cast<double>(ledig), static_cast<double>(plass.available), 64.0 * 1024 * 1024);
}

TEST_F(StiTest, SammenlignSti)
{
    skriv("a.sos", "x");
    fs::create_symlink(mappe / "a.sos", mappe / "lenke.sos");
    // The link and its target are one file, so the comparison can't be of the text alone.
    EXPECT_EQ(UT_SammenlignSti(sti("a.sos").c_str(), sti("lenke.sos").c_str()), 0);
    // The folder x does not exist, so x/.. has to be taken away as text; opening the path as
    // written would fail on Linux.
    EXPECT_EQ(UT_SammenlignSti(sti("a.sos").c_str(), sti("./x/../a.sos").c_str()), 0);
    EXPECT_EQ(UT_SammenlignSti(sti("ny.sos").c_str(), sti("ny.sos").c_str()), 0);
    EXPECT_NE(UT_SammenlignSti(sti("a.sos").c_str(), sti("A.SOS").c_str()), 0);
    // Unequal paths give an order, -1 or 1, which turns round with the arguments; neither result
    // is an error, though b.sos does not exist.
    EXPECT_EQ(UT_SammenlignSti(sti("a.sos").c_str(), sti("b.sos").c_str()), -1);
    EXPECT_EQ(UT_SammenlignSti(sti("b.sos").c_str(), sti("a.sos").c_str()), 1);
}

// A name the user gives is found in any case; a name that is there as it
// stands, or has no match, is kept.
TEST_F(StiTest, FinnUansettStorrelse)
{
    skriv("Data.sos", "x");
    skriv("ÆRE.sos", "x");
    // These two names differ only in case, so the test needs a file system that tells them apart.
    // TO.SOS matches both and takes To.sos, as a capital T sorts before a small one, while to.SOS
    // is there as written and is kept.
    skriv("to.SOS", "x");
    skriv("To.sos", "x");
    const struct {
        const char* gitt;
        const char* ventet;
    } tabell[] = {
        {"Data.sos", "Data.sos"}, {"DATA.SOS", "Data.sos"}, {"data.Sos", "Data.sos"},
        {"ære.sos", "ÆRE.sos"},   {"TO.SOS", "To.sos"},     {"to.SOS", "to.SOS"},
        {"ny.sos", "ny.sos"},     {"mangler/DATA.SOS", "mangler/DATA.SOS"},
    };
    for (const auto& t : tabell)
        EXPECT_EQ(UT_FinnUansettStorrelse(sti(t.gitt)), sti(t.ventet)) << t.gitt;
    // An empty name stays empty and does not become a folder.
    EXPECT_EQ(UT_FinnUansettStorrelse(u""), u"");
}

// The folders of a path in another case too (a Windows project's paths),
// and the one line that tells which file was taken when several answer: a
// part that is there as written wins, the rest in name order.
TEST_F(StiTest, FinnUansettStorrelseIMapperOgBlantFlere)
{
    // Lag and LAG are two folders, and so are Ny and NY; the rows below tell which of them a path
    // is led into.
    fs::create_directories(mappe / "Kart" / "Eldre");
    fs::create_directories(mappe / "Lag");
    fs::create_directories(mappe / "LAG");
    fs::create_directories(mappe / "Ny");
    fs::create_directories(mappe / "NY");
    for (const char* f : {"Kart/Fjorden.sos", "Kart/Eldre/Oslo.sos", "Lag/a.sos", "LAG/b.sos", "NY/x.sos", "Tre.sos",
                          "TRE.sos", "Data.sos", "DATA.SOS"})
        skriv(f, "x");
    // Parts are settled from the left: KART/../TRE.SOS becomes Kart, the dots are kept, and then
    // TRE.sos wins over Tre.sos since a capital R sorts before a small one. When no file answers,
    // the whole path comes back as given, so KART/Mangler.sos keeps even its KART. Ny exists as
    // written, so NY/x.sos is not looked for.
    const struct {
        const char* gitt;
        const char* ventet;
        size_t flere;  // files that answered, when more than one did
    } tabell[] = {
        {"Data.sos", "Data.sos", 0},
        {"DATA.SOS", "DATA.SOS", 0},
        {"Kart/Fjorden.sos", "Kart/Fjorden.sos", 0},
        {"KART/FJORDEN.SOS", "Kart/Fjorden.sos", 0},
        {"kart\\eldre\\OSLO.SOS", "Kart/Eldre/Oslo.sos", 0},
        {"KART/", "Kart/", 0},
        {"Kart/../FJORDEN.SOS", "Kart/../FJORDEN.SOS", 0},
        {"KART/../TRE.SOS", "Kart/../TRE.sos", 2},
        {"tre.sos", "TRE.sos", 2},
        {"data.sos", "DATA.SOS", 2},
        // The folder whose spelling leads to the file.
        {"lag/A.SOS", "Lag/a.sos", 0},
        {"lag/B.SOS", "LAG/b.sos", 0},
        {"lag/c.sos", "lag/c.sos", 0},
        // A folder there as written is taken as written.
        {"Ny/X.SOS", "Ny/X.SOS", 0},
        {"KART/Mangler.sos", "KART/Mangler.sos", 0},
        {"Data.sos/X.SOS", "Data.sos/X.SOS", 0},
    };
    for (const auto& t : tabell) {
        // The log grows from row to row; its length before the call marks where this call's own
        // text begins.
        const size_t for_ = opptak.LoggTekst().size();
        EXPECT_EQ(UT_FinnUansettStorrelse(sti(t.gitt)), sti(t.ventet)) << t.gitt;
        const std::string linje = opptak.LoggTekst().substr(for_);
        // Nothing is logged for a single match, nor when nothing matched; only a choice between
        // several files is told.
        if (t.flere == 0)
            EXPECT_EQ(linje, "") << t.gitt;
        else
            EXPECT_EQ(linje, UT_TilUtf8(sti(t.gitt)) + " finnes ikke, men " + std::to_string(t.flere) +
                                 " filer har navnet med andre store og små bokstaver: " +
                                 UT_TilUtf8(sti(t.ventet)) + " er tatt.\n")
                << t.gitt;
    }
    // A relative path stays relative.
    const fs::path her = fs::current_path();
    // The current folder belongs to the whole process, so it is put back below before other tests
    // ask for it.
    fs::current_path(mappe);
    EXPECT_EQ(UT_FinnUansettStorrelse(u"kart/fjorden.SOS"), u"Kart/Fjorden.sos");
    // The leading ./ is kept as written, and only the parts after it are corrected.
    EXPECT_EQ(UT_FinnUansettStorrelse(u"./KART/Eldre/oslo.sos"), u"./Kart/Eldre/Oslo.sos");
    fs::current_path(her);
}

TEST_F(StiTest, SettStorrelse)
{
    skriv("f.sos", "0123456789");
    // Cuts the file from 10 bytes to 4; the next call makes it longer again by the same function.
    EXPECT_EQ(UT_SetPathSize_i64(sti("f.sos").c_str(), 4), 0);
    EXPECT_EQ(fs::file_size(mappe / "f.sos"), 4u);
    // 5000000000 is above 4294967295, the largest 32-bit number, so a size cut to 32 bits on the
    // way would give another length.
    EXPECT_EQ(UT_SetPathSize_i64(sti("f.sos").c_str(), 5000000000LL), 0);
    EXPECT_EQ(fs::file_size(mappe / "f.sos"), 5000000000u);
    EXPECT_TRUE(opptak.LoggTekst().empty());
    // A missing file is not created but gives ENOENT, and the log line carries the path, the
    // status and the system's error text.
    EXPECT_EQ(UT_SetPathSize_i64(sti("mangler.sos").c_str(), 4), ENOENT);
    const std::string logg = opptak.LoggTekst();
    EXPECT_NE(logg.find("(UT_SetPathSize_i64)Feil ved filåpning. (" + UT_TilUtf8(sti("mangler.sos")) +
                        ", Status:ENOENT - File or path not found., Feil:" + UT_TilUtf8(UT_StrError(ENOENT)) + ")\n"),
              std::string::npos);
}

} // namespace
