// Text files with byte-order marks and code pages (checked against iconv),
// the small file routines and the application utilities.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include "AppVerktoy.h"
#include "CStdioFileEx.h"
#include "FilVerktoy.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "InterruptedWrite.h"
#include "KovlaTestHjelp.h"
#include "Kommandoregister.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, named after the test, so files with the same name in two
// tests do not meet. The recorders for message boxes and desktop calls are members and therefore
// start afresh with each test.
class FilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mappe = TestMappe() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(mappe);
    }
    void TearDown() override
    {
        // With the error_code a failed clean-up is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }
    // The routines under test take UTF-16 paths, while the helpers SkrivFil and LesFil are given
    // mappe / name directly.
    std::u16string sti(const char* navn) const { return (mappe / navn).u16string(); }

    fs::path mappe;
    BoksOpptak bokser;
    OpptakUi ui;
};

TEST_F(FilTest, Utf8MedBomSkrivesOgLesesUtenBom)
{
    {
        // The inner block destroys the writer, which closes the file before its bytes are
        // compared.
        CStdioFileEx f;
        f.SettKodeside(CStdioFileEx::kUtf8);
        ASSERT_TRUE(f.Open(sti("u8.txt"), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::typeText));
        EXPECT_TRUE(f.WriteString(u"første linje\r\n"));
        EXPECT_TRUE(f.WriteString(u"ÆØÅ €\n"));
    }
    // The mark stands once, before the first line, and both line ends are kept as written. The
    // literal is split because the "f" of "første" is a hex digit and would otherwise become part
    // of the \xBF escape.
    EXPECT_EQ(LesFil(mappe / "u8.txt"), "\xEF\xBB\xBF" "første linje\r\nÆØÅ €\n");
    CStdioFileEx f;
    f.SettKodeside(CStdioFileEx::kUtf8);
    ASSERT_TRUE(f.Open(sti("u8.txt"), CStdioFileEx::modeRead));
    EXPECT_FALSE(f.ErUtf16());
    std::u16string l;
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"første linje");
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"ÆØÅ €");
    // Reading past the last line returns false and also empties the text, so the previous line
    // does not linger in it.
    EXPECT_FALSE(f.ReadString(l));
    EXPECT_TRUE(l.empty());
    // After a seek to the start the mark is passed over again.
    ASSERT_TRUE(f.Seek(0, CStdioFileEx::begin));
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"første linje");
}

TEST_F(FilTest, Utf8UtenBomMisterIkkeTegn)
{
    // A reader that swallowed three bytes while looking for the mark would return "def" here
    // instead of "abcdef".
    SkrivFil(mappe / "uten.txt", "abcdef\n");
    CStdioFileEx f;
    f.SettKodeside(CStdioFileEx::kUtf8);
    ASSERT_TRUE(f.Open(sti("uten.txt"), CStdioFileEx::modeRead));
    std::u16string l;
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"abcdef");
}

TEST_F(FilTest, Utf16MedOgUtenBom)
{
    {
        CStdioFileEx f;
        ASSERT_TRUE(f.Open(sti("u16.txt"), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::modeUtf16));
        EXPECT_TRUE(f.WriteString(u"Å\r\nz"));
    }
    // Two bytes of mark and four units of two bytes make 10. The length must be given because the
    // text holds zero bytes, and a plain literal would end at the first of them.
    EXPECT_EQ(LesFil(mappe / "u16.txt"), std::string("\xFF\xFE\xC5\x00\r\x00\n\x00z\x00", 10));
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(sti("u16.txt"), CStdioFileEx::modeRead));
    // Neither modeUtf16 nor a code page was given to this reader: the mark alone decides.
    EXPECT_TRUE(f.ErUtf16());
    std::u16string l;
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"Å");
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"z");
    EXPECT_FALSE(f.ReadString(l));

    // UTF-16 without the mark is read as an 8-bit file.
    SkrivFil(mappe / "uten.txt", std::string("a\x00\n\x00", 4));
    CStdioFileEx g;
    ASSERT_TRUE(g.Open(sti("uten.txt"), CStdioFileEx::modeRead));
    EXPECT_FALSE(g.ErUtf16());
    ASSERT_TRUE(g.ReadString(l));
    // The four bytes are 'a', 0, '\n', 0. Read as 8-bit text the line ends at '\n', leaving two
    // characters, the second of them zero, so the expected text also needs an explicit length.
    EXPECT_EQ(l, std::u16string(u"a\0", 2));
}

TEST_F(FilTest, LangLinjeLesesHel)
{
    // The line is meant to outgrow a fixed read buffer: it must come back as one line of 5000
    // characters, not in pieces. The last line has no line end and must still be returned.
    const std::string lang(5000, 'x');
    SkrivFil(mappe / "lang.txt", lang + "\r\nkort");
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(sti("lang.txt"), CStdioFileEx::modeRead));
    std::u16string l;
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l.size(), 5000u);
    ASSERT_TRUE(f.ReadString(l));
    EXPECT_EQ(l, u"kort");
}

// CStdioFileEx writes the text, iconv decodes the file independently, and CStdioFileEx reads it
// back. Both readings must agree and must match the expected text, so an error made alike in
// writing and reading is still caught.
TEST_F(FilTest, KodesideSammenlignetMedIconv)
{
    const std::u16string tekst = u"Blåbærsyltetøy € – Ærlig\n";
    struct Kodeside {
        int32_t nr;
        const char* navn;
        // What the code page keeps of the text: the replacement character
        // stands for each character it has not.
        const char16_t* ventet;
    };
    // Code page -1 must behave as 1252. ISO-8859-15 has the euro sign but not the dash, and CP865
    // has neither, so '#' takes their places.
    const Kodeside kodesider[] = {
        {-1, "CP1252", u"Blåbærsyltetøy € – Ærlig\n"},
        {1252, "CP1252", u"Blåbærsyltetøy € – Ærlig\n"},
        {28605, "ISO-8859-15", u"Blåbærsyltetøy € # Ærlig\n"},
        {865, "CP865", u"Blåbærsyltetøy # # Ærlig\n"},
    };
    for (const auto& [kodeside, navn, ventet] : kodesider) {
        const std::u16string fil = sti("kodeside.txt");
        {
            CStdioFileEx f;
            f.SettKodeside(kodeside);
            ASSERT_TRUE(f.Open(fil, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
            ASSERT_TRUE(f.WriteString(tekst));
        }
        const fs::path ut = mappe / "iconv.txt";
        ASSERT_EQ(UT_KjorProgram({u"iconv", u"-f", UT_FraPath(fs::path(navn)), u"-t", u"UTF-16LE", fil}, 1, 0, ut), 1)
            << navn;
        const std::string u16 = LesFil(ut);
        std::u16string fraIconv;
        // Joins two bytes, low byte first: E5 00 becomes 0x00E5, "å". Without the casts to
        // unsigned char, a byte such as E5 could be sign-extended and spoil the upper half.
        for (size_t i = 0; i + 1 < u16.size(); i += 2)
            fraIconv.push_back(static_cast<char16_t>(static_cast<unsigned char>(u16[i]) |
                                                     (static_cast<unsigned char>(u16[i + 1]) << 8)));
        CStdioFileEx f;
        f.SettKodeside(kodeside);
        ASSERT_TRUE(f.Open(fil, CStdioFileEx::modeRead));
        std::u16string l;
        ASSERT_TRUE(f.ReadString(l));
        // ReadString drops the line end that iconv keeps, so it is put back before comparing.
        EXPECT_EQ(l + u"\n", fraIconv) << navn;
        EXPECT_EQ(fraIconv, ventet) << navn;
    }
}

TEST_F(FilTest, SkriverLaaserFilen)
{
    CStdioFileEx a, b;
    ASSERT_TRUE(a.Open(sti("laas.txt"), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
    a.WriteString(u"innhold");
    int feil = 0;
    // The second open also asks for modeCreate, so the lock must be refused before the file is
    // emptied. The first writer is still open at this point.
    EXPECT_FALSE(b.Open(sti("laas.txt"), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite, &feil));
    EXPECT_NE(feil, 0);
    a.Close();
    // The second writer did not empty the file.
    EXPECT_EQ(LesFil(mappe / "laas.txt"), "innhold");
    // The same object can try another file after a failed open, and the error is then the system's
    // own code for a missing file.
    EXPECT_FALSE(b.Open(sti("finnes-ikke.txt"), CStdioFileEx::modeRead, &feil));
    EXPECT_EQ(feil, ENOENT);
    EXPECT_THROW(b.SetFilePath(nullptr), std::invalid_argument);
}

// Output written bit by bit, and a whole text at once, pass every cut of the shared
// table; one whose write failed replaces nothing.
TEST_F(FilTest, ErstattFilTaalerAvbrudd)
{
    std::string tekst;
    // Grows to at least 204800 bytes, so writing in pieces of 1000 takes more than 200 calls to
    // Skriv.
    for (int i = 0; tekst.size() < (200u << 10); ++i)
        tekst += "Linje " + std::to_string(i) + " av en rapport\r\n";
    zs_test::DurableWriter bitForBit;
    bitForBit.write = [&](const std::string& s) {
        cErstattFil f{fs::path(s)};
        for (std::size_t i = 0; i < tekst.size(); i += 1000)
            f.Skriv(std::string_view(tekst).substr(i, 1000));
        return f.Fullfor();
    };
    // The abandoned case: 1000 bytes are written, then the object is destroyed without a call to
    // Fullfor.
    bitForBit.refuse = [&](const std::string& s) {
        cErstattFil f{fs::path(s)};
        f.Skriv(tekst.substr(0, 1000));
        return false;
    };
    zs_test::checkDurableWriter(bitForBit, mappe / "bit");
    zs_test::DurableWriter hel;
    hel.write = [&](const std::string& s) { return ErstattFilInnhold(s, tekst); };
    zs_test::checkDurableWriter(hel, mappe / "hel");
    zs_test::checkFullDisk(hel, mappe / "hel");
}

TEST_F(FilTest, DelTekstILinjer)
{
    std::vector<std::u16string> liste{u"gammel"};
    // The old content of the list is replaced, blanks around each line are trimmed and empty lines
    // are dropped. With true, lines that start with '!' after trimming are dropped too, which
    // leaves "a" and "b"; with false "!ord" stays.
    DelTekstILinjer(u"a\n\n !ord\r\n!ord\n\t b \r\n", liste, true);
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"a", u"b"}));
    DelTekstILinjer(u"a\n !ord", liste, false);
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"a", u"!ord"}));
    DelTekstILinjer(u"", liste, false);
    EXPECT_TRUE(liste.empty());
}

TEST_F(FilTest, SammenlignMedOperator)
{
    struct T {
        const char16_t* a;
        const char16_t* op;
        const char16_t* b;
        bool ventet;
    };
    // Comparison ignores case, so "abc" and "ABC" are equal: "<=" holds and "<" does not. The pair
    // "æ" and "Æ" shows that this goes beyond ASCII letters.
    const T tilfeller[] = {
        {u"abc", u"<=", u"ABC", true}, {u"abc", u"<", u"ABC", false}, {u"abc", u"=", u"ABC", true},
        {u"abd", u">", u"ABC", true},  {u"abd", u">=", u"abe", false}, {u"b", u"<", u"a", false},
        {u"x", u"!=", u"y", true},     {u"æ", u"=", u"Æ", true},
    };
    for (const T& t : tilfeller)
        EXPECT_EQ(SammenlignMedOperator(t.a, t.op, t.b), t.ventet)
            << UT_FraPath(fs::path(t.a)).size() << " " << fs::path(t.op).string();
}

TEST(Versjonskrav, TallDelerSammenlignesSomTall)
{
    struct T {
        const char16_t* versjon;
        const char16_t* op;
        const char16_t* krav;
        bool ventet;
    };
    // Parts are compared as numbers, so 1.9 comes before 1.10, and 00 equals 0. An extra part
    // makes a version later: L1.00 is less than L1.00.1. Leading letters are compared without case
    // and rank first, as with L above K, and an empty operator sets no demand.
    const T tilfeller[] = {
        {u"L1.9", u"<", u"L1.10", true},    {u"L1.10", u">", u"L1.9", true},   {u"L1.10", u"<=", u"L1.9", false},
        {u"L1.00", u">=", u"L1.0", true},   {u"L1.00", u"=", u"l1.0", true},   {u"L1.00", u">=", u"L1.01", false},
        {u"L1.00", u"<=", u"L1.01", true},  {u"L1.00", u"<", u"L1.00.1", true}, {u"L2", u">", u"L10", false},
        {u"L1.00", u"!=", u"M9", true},     {u"L1.00", u"", u"L9", true},      {u"L1.00", u">", u"K1.00", true},
        {u"L1.00", u"=", u"L00001.00", true},
    };
    for (const T& t : tilfeller)
        EXPECT_EQ(SjekkVersjonsKrav(t.versjon, t.op, t.krav), t.ventet)
            << fs::path(t.versjon).string() << " " << fs::path(t.op).string() << " " << fs::path(t.krav).string();
}

TEST_F(FilTest, HjelpesideFraInnholdsfil)
{
    // Only the .hhc file is created, while the calls name the .chm: the contents file is found by
    // the same name with another extension. The title must match without regard to case, also for
    // "Å".
    SkrivFil(mappe / "hjelp.hhc",
             "<OBJECT type=\"text/sitemap\">\r\n"
             "<param name=\"Name\" value=\"Åpne datafiler\">\r\n"
             "<param name=\"Local\" value=\"html/aapne.htm\">\r\n"
             "</OBJECT>\r\n");
    std::u16string side;
    EXPECT_TRUE(HentHjelpeside(sti("hjelp.chm"), u"åpne DATAFILER", side));
    EXPECT_EQ(side, u"html/aapne.htm");
    EXPECT_FALSE(HentHjelpeside(sti("hjelp.chm"), u"Finnes ikke", side));
    EXPECT_FALSE(HentHjelpeside(sti("mangler.chm"), u"Åpne datafiler", side));
}

TEST_F(FilTest, FilfeilmeldingerEtterKode)
{
    const auto logg = mappe / "fil.log";
    ASSERT_EQ(HL_Init(kIngenVindu, logg.u16string(), u"w", u"P", u"V"), 1);
    // The handle is only there to be non-null. With null, code -2 shows nothing; with a handle it
    // shows the box, and -7 adds none, which leaves exactly one.
    std::FILE* f = std::fopen((mappe / "fil.log").c_str(), "rb");
    VisFilFeilmelding(nullptr, -2);
    EXPECT_TRUE(bokser.Bokser().empty());
    VisFilFeilmelding(f, -2);
    VisFilFeilmelding(f, -7);
    std::fclose(f);
    // The log is closed before it is read, so that its lines are in the file.
    HL_LukkLogg();
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Logisk feil i styrefil: Funnet #SLUTT_PAUSE_LES og antall #START_PAUSE_LES er 0");
    EXPECT_NE(LesFil(logg).find("VisFilFeilmelding Logisk feil i styrefil: "), std::string::npos);
}

TEST_F(FilTest, EgenskaperOgVerdierAvFlater)
{
    // Three surfaces and one curve. Surfaces 1 and 3 refer to the curve, and surface 4 has neither
    // a reference nor a BYGGNR, so the lists must cope with differing groups.
    const std::string grupper[] = {
        ".FLATE 1:", "..OBJTYPE Bygning", "..BYGGNR 5", "..REF :2", "..NØ", "10 10",
        ".KURVE 2:", "..OBJTYPE Veg", "..VEGNR 18", "..NØ", "10 10", "20 10", "20 20", "10 10",
        ".FLATE 3:", "..OBJTYPE Bygning", "..ADRESSE \"Storgata 1\"", "..BYGGNR 7", "..REF :2", "..NØ", "15 15",
        ".FLATE 4:", "..OBJTYPE Bygning", "..NØ", "16 16",
    };
    std::string zozo = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                       "...ORIGO-NØ 0 0\r\n...ENHET 1\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100 100\r\n";
    for (const std::string& l : grupper)
        zozo += l + "\r\n";
    zozo += ".SLUTT\r\n";
    SkrivFil(mappe / "Flater.sos", zozo);

    std::vector<std::u16string> liste{u"gammel"};
    // Starts at a value the call is not expected to give, so the 0 below shows that the status was
    // written.
    int16_t status = -9;
    ASSERT_TRUE(ListFlateEgenskaper(sti("Flater.sos"), liste, &status));
    EXPECT_EQ(status, 0);
    // The names come sorted and once each. VEGNR is absent because only the curve has it, and the
    // reference and coordinate lines are not counted as properties.
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"..ADRESSE", u"..BYGGNR", u"..OBJTYPE"}));
    ASSERT_TRUE(ListFlateVerdier(sti("Flater.sos"), u"..BYGGNR", liste, &status));
    // Surface 4 has no BYGGNR and adds nothing, not an empty text. Values, unlike names, keep
    // their duplicates: OBJTYPE gives "Bygning" three times.
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"5", u"7"}));
    ASSERT_TRUE(ListFlateVerdier(sti("Flater.sos"), u"..OBJTYPE", liste, &status));
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"Bygning", u"Bygning", u"Bygning"}));
    ASSERT_TRUE(ListFlateVerdier(sti("Flater.sos"), u"..ADRESSE", liste, &status));
    // The quotes around a value in the file are not part of the result.
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"Storgata 1"}));

    EXPECT_FALSE(ListFlateEgenskaper(sti("Mangler.sos"), liste, &status));
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(liste.empty());
    // A folder in place of a file gives the same status 2 as a missing file.
    EXPECT_FALSE(ListFlateVerdier(mappe.u16string(), u"..BYGGNR", liste, &status));
    EXPECT_EQ(status, 2);
}

TEST_F(FilTest, KatalogOgDiskplass)
{
    fs::create_directories(mappe / "tom");
    fs::create_directories(mappe / "full");
    SkrivFil(mappe / "full" / "x", "x");
    EXPECT_EQ(UT_FjernKatalog(sti("tom")), 0);
    EXPECT_FALSE(fs::exists(mappe / "tom"));
    // Only an empty folder is removed. One with content and one that does not exist both give -1.
    EXPECT_EQ(UT_FjernKatalog(sti("full")), -1);
    EXPECT_EQ(UT_FjernKatalog(sti("finnes-ikke")), -1);

    uint32_t ledig = 0;
    ASSERT_EQ(UT_DiskLedig(mappe.u16string(), &ledig), 0);
    struct statvfs s {};
    ASSERT_EQ(::statvfs(mappe.c_str(), &s), 0);
    const uint64_t bytes = static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
    // The result has 32 bits and stops at 0xFFFFFFFF, so a disk with 4 GiB or more free must give
    // exactly that. Below it, 64 MiB of slack is allowed, because other processes may use the disk
    // between the two measurements.
    if (bytes >= 0xFFFFFFFFull)
        EXPECT_EQ(ledig, 0xFFFFFFFFu);
    else
        EXPECT_NEAR(static_cast<double>(ledig), static_cast<double>(bytes), 64.0 * 1024 * 1024);
}

TEST_F(FilTest, KatalogmakroerErstattes)
{
    AppKataloger k;
    // The folder ends in a slash and the texts have one after the macro, yet the result must hold
    // only one: "/opt/kovla/Bds".
    k.program = u"/opt/kovla/";
    SettAppKataloger(k);
    EXPECT_EQ(ErstattKatalogMakro(u"*PROGRAM-KATALOG*/Bds"), u"/opt/kovla/Bds");
    // Several macros in one text are all replaced, and both of these names stand for the program
    // folder. The next check shows that macro names, unlike file extensions, must match in case.
    EXPECT_EQ(ErstattKatalogMakro(u"*KOVLA-KATALOG*/a;*ZOZO-SKIMRA-KATALOG*/b"), u"/opt/kovla/a;/opt/kovla/b");
    EXPECT_EQ(ErstattKatalogMakro(u"*program-katalog*/Bds"), u"*program-katalog*/Bds");
    EXPECT_EQ(HentProgramkatalogSti(), u"/opt/kovla/");
    EXPECT_EQ(HentKontrollDefKatalog(), u"/opt/kovla/ZOZO-Pruvik/def");
}

TEST_F(FilTest, KopierFil)
{
    SkrivFil(mappe / "kilde", "ny");
    SkrivFil(mappe / "maal", "gammel");
    // With false an existing target is kept, and the call still reports success. Only true
    // replaces it.
    EXPECT_TRUE(KopierFil(sti("kilde"), sti("maal"), false));
    EXPECT_EQ(LesFil(mappe / "maal"), "gammel");
    EXPECT_TRUE(KopierFil(sti("kilde"), sti("maal"), true));
    EXPECT_EQ(LesFil(mappe / "maal"), "ny");
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_FALSE(KopierFil(sti("mangler"), sti("maal2"), true));
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tittel, u"KOVLA");
    // rfind with position 0 tests how the text begins; the rest holds paths that vary from run to
    // run.
    EXPECT_EQ(bokser.Bokser()[0].tekst.rfind(u"Feil ved kopiering av fil.\r\nKlarer ikke å kopiere \"", 0), 0u);

    // Here true means that a copy was made: an existing target gives false, unlike KopierFil, and
    // so does a missing source.
    EXPECT_TRUE(KopierFilHvisMangler(sti("kilde"), sti("ny")));
    EXPECT_FALSE(KopierFilHvisMangler(sti("kilde"), sti("ny")));
    EXPECT_FALSE(KopierFilHvisMangler(sti("mangler"), sti("ny2")));
}

TEST_F(FilTest, StierOgNavn)
{
    EXPECT_TRUE(ErKomFil(u"/a/tegn.kom"));
    // Extensions match without regard to case.
    EXPECT_TRUE(ErKomFil(u"/a/tegn.KOM"));
    EXPECT_TRUE(ErKomFil(u"/a/tegn.Kom"));
    EXPECT_FALSE(ErKomFil(u"/a/tegn.kol"));
    // "kom" without a dot is a name, not an extension.
    EXPECT_FALSE(ErKomFil(u"kom"));
    EXPECT_FALSE(ErKomFil(u""));
    EXPECT_TRUE(ErRelativSti(u"a/b"));
    EXPECT_FALSE(ErRelativSti(u"/a/b"));
    EXPECT_EQ(LagRelativSti(u"/data/prosjekt", u"/data/prosjekt/filer/a.sos"), u"filer/a.sos");
    // Two steps up from /data/prosjekt reach the root, and from there the path goes down to
    // /annet. A path that is already relative is returned unchanged, as the next check shows.
    EXPECT_EQ(LagRelativSti(u"/data/prosjekt", u"/annet/a.sos"), u"../../annet/a.sos");
    EXPECT_EQ(LagRelativSti(u"/data", u"relativ/a.sos"), u"relativ/a.sos");

    SkrivFil(mappe / "a.sos", "");
    std::u16string kanonisk;
    EXPECT_TRUE(LagKanoniskSti(mappe.u16string(), u"./a.sos", kanonisk));
    // Compared with fs::canonical because the temporary root may itself contain symbolic links.
    EXPECT_EQ(UT_TilPath(kanonisk), fs::canonical(mappe / "a.sos"));
    // The file must exist. On failure the result is emptied, so the path from the call before does
    // not remain.
    EXPECT_FALSE(LagKanoniskSti(mappe.u16string(), u"b.sos", kanonisk));
    EXPECT_TRUE(kanonisk.empty());

    EXPECT_FALSE(FinnesProffKatalog(mappe.u16string()));
    fs::create_directories(mappe / "PROFF");
    // A trailing slash and blanks after the folder name must not hide PROFF.
    EXPECT_TRUE(FinnesProffKatalog(mappe.u16string() + u"/  "));
}

TEST_F(FilTest, DokumentOgUtfil)
{
    EXPECT_TRUE(AapneDokument(u"/a/rapport.html"));
    EXPECT_EQ(ui.aapnet, std::vector<std::u16string>{u"/a/rapport.html"});
    // aapneSvar is the answer the recorded desktop gives. The boxes add up through the test: one
    // here, four from the refused files and one from the log make six.
    ui.aapneSvar = false;
    EXPECT_FALSE(AapneDokument(u"/a/b.pdf"));
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst.rfind(u"Feil ved åpning av dokument: \"/a/b.pdf\".\n\n", 0), 0u);

    // Programs and desktop entries are never started: refused with the box.
    ui.aapneSvar = true;
    ui.aapnet.clear();
    SkrivFil(mappe / "skript.sh", "#!/bin/sh\n");
    fs::permissions(mappe / "skript.sh", fs::perms::owner_exec, fs::perm_options::add);
    SkrivFil(mappe / "tekst.txt", "tekst");
    // Only skript.sh exists, with its execute bit set, and it must be refused as a file address
    // too. The other two are never created, so their names alone must be enough, also with the
    // extension in capitals.
    for (const std::u16string& farlig : {sti("skript.sh"), u"file://" + sti("skript.sh"), sti("start.DESKTOP"),
                                         sti("oppsett.exe")})
        EXPECT_FALSE(AapneDokument(farlig)) << UT_TilUtf8(farlig);
    EXPECT_TRUE(ui.aapnet.empty());
    ASSERT_EQ(bokser.Bokser().size(), 5u);
    EXPECT_NE(bokser.Bokser()[4].tekst.find(u"startes ikke"), std::u16string::npos);
    EXPECT_TRUE(AapneDokument(sti("tekst.txt")));
    // A web address is passed to the desktop even though it ends in .sh: the rule concerns local
    // files.
    EXPECT_TRUE(AapneDokument(u"https://eksempel.no/skript.sh"));
    EXPECT_EQ(ui.aapnet.size(), 2u);

    // The log of this process, and the main log, through the desktop.
    ui.aapneSvar = true;
    ui.aapnet.clear();
    AppKataloger k;
    // The folders are shared state outside the fixture, and KatalogmakroerErstattes sets them as
    // well, so they are reset before the log names are compared.
    SettAppKataloger(k); // the default log folder
    VisLoggINotisblokk(false);
    VisLoggINotisblokk(true);
    std::u16string prosess, hoved;
    ASSERT_TRUE(HL_LagTempLoggnavn(prosess));
    ASSERT_TRUE(HL_HentLoggfilnavn(hoved, u"", true));
    // False opens the log of this process and true the main log, in that order.
    EXPECT_EQ(ui.aapnet, (std::vector<std::u16string>{prosess, hoved}));
    ui.aapneSvar = false;
    VisLoggINotisblokk(true);
    ASSERT_EQ(bokser.Bokser().size(), 6u);
    EXPECT_EQ(bokser.Bokser()[5].tekst,
              u"Klarte ikke å starte xdg-open.\nKontroller at programmet finnes tilgjengelig på denne maskina.");

    // Without an output file: message 4 (a notice of level 2).
    EXPECT_FALSE(SjekkUtfil());
    // The whole list is compared, so this also shows that no earlier step in the test left a
    // notice.
    EXPECT_EQ(ui.Notiser(), std::vector<std::u16string>{u"Du må velge UT-fil før denne kommandoen kan utføres!"});
}

} // namespace
