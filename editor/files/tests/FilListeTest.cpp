// File lists: the line format as a table, FilOpen on a list with every kind
// of line, and a list written from open layers read back, also after the
// folder has moved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "FilListe.h"
#include "KovlaTestHjelp.h"
#include "LC_Typer.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// The header declares UTF-8 because keys such as ..NØ and ..OMRÅDE hold letters outside ASCII. Its
// area, 0 to 200 both ways, encloses the point at 100 100 that flSos adds.
const std::string kFlHode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                            "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 200 200\r\n";

// Makes the parent folder first, so callers can pass "sub/b.sos" or a long path directly. The
// unnamed stream is closed at the end of its statement, so the file is complete on disk when the
// function returns.
void flSos(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << kFlHode
                                       << ".PUNKT 1:\r\n..OBJTYPE Fastmerke\r\n..NØ\r\n100 100\r\n.SLUTT\r\n";
}

class FilListeTest : public testing::Test {
protected:
    // Each test gets a fresh tree: rot holds everything, and the data folder lies one level below
    // it. That leaves room for a file outside the list's folder and lets the data folder be
    // renamed, while TearDown still finds it all under rot.
    void SetUp() override
    {
        const fs::path t = fs::temp_directory_path() / ("filliste-" + std::to_string(::getpid()));
        fs::remove_all(t);
        fs::create_directories(t / "data");
        // canonical() fails on a path that does not exist, so the folders are made first. It
        // resolves symbolic links in the temp path, which matters because the tests compare paths
        // as text.
        mappe = fs::canonical(t) / "data";
        rot = mappe.parent_path();
        for (const char* n : {"a.sos", "c.sos", "med blank.sos", "sub/b.sos", "x.gml"})
            flSos(mappe / n);
        std::ofstream(mappe / "regel.KOM") << "!\n";
        admin.LagStandardlag();
    }
    void TearDown() override { fs::remove_all(rot); }

    std::u16string u(const fs::path& p) const { return UT_FraPath(p); }

    fs::path rot, mappe;
    CLagAdmin admin;
};

} // namespace

TEST_F(FilListeTest, LinjerSomTabell)
{
    // An empty sti says the parser returns no value. feil then tells the two reasons apart: a name
    // that could not be found, or a line with nothing in it.
    struct Tilfelle {
        std::u16string linje;
        fs::path sti; // empty: no line taken
        std::u16string merke;
        bool kom = false;
        bool feil = false;
    };
    // The mark ends at the next separator unless it is quoted: sub/b Nytt lag gives "Nytt", while
    // the quoted form gives "Nytt lag". A name without extension finds its .sos file, so "a"
    // becomes a.sos. The absolute path comes back as written, with no extension added, whereas the
    // relative finnes-ikke is an error. Blanks or separators alone give neither a line nor an
    // error.
    const Tilfelle tabell[] = {
        {u"a F", mappe / "a.sos", u"F"},
        {u"\"a.sos\" \"w\"", mappe / "a.sos", u"w"},
        {u"  a,B  ", mappe / "a.sos", u"B"},
        {u"a;r", mappe / "a.sos", u"r"},
        {u"sub/b Nytt lag", mappe / "sub/b.sos", u"Nytt"},
        {u"sub/../c \"Nytt lag\"", mappe / "c.sos", u"Nytt lag"},
        {u"\"med blank\" \"Gavlo-område:1\"", mappe / "med blank.sos", u"Gavlo-område:1"},
        {u"\"med blank.sos\",\"a, b; c\"", mappe / "med blank.sos", u"a, b; c"},
        {u"x.gml", mappe / "x.gml", u""},
        {u"/et/annet/sted/fil F", "/et/annet/sted/fil", u"F"},
        {u"regel.KOM F", mappe / "regel.KOM", u"F", true},
        {u"finnes-ikke F", {}, u"", false, true},
        {u"   ", {}, u""},
        {u",,;", {}, u""},
    };
    for (const Tilfelle& t : tabell) {
        // Starts non-empty on purpose: rows without an error pass only if the parser clears the
        // string itself.
        std::u16string feilSti = u"x";
        const auto l = TolkFillisteLinje(t.linje, mappe, &feilSti);
        SCOPED_TRACE(UT_TilPath(t.linje).string());
        EXPECT_EQ(!feilSti.empty(), t.feil);
        // Stops the test on a mismatch, since the checks below read through l.
        ASSERT_EQ(l.has_value(), !t.sti.empty());
        if (!l)
            continue;
        EXPECT_EQ(l->sti, u(t.sti));
        EXPECT_EQ(l->merke, t.merke);
        EXPECT_EQ(l->kommandofil, t.kom);
    }
}

TEST_F(FilListeTest, MerkerGirLag)
{
    // The fallback passed with each standard mark is the opposite layer, so a mark that was not
    // recognised would show up as the wrong layer. Case does not matter for "f" and "W", and only
    // the empty mark yields the fallback.
    const LagPeker f = admin.Framgrunn(), b = admin.Bakgrunn();
    EXPECT_EQ(FinnFillisteLag(admin, u"f", b), f);
    EXPECT_EQ(FinnFillisteLag(admin, u"W", b), f);
    EXPECT_EQ(FinnFillisteLag(admin, u"b", f), b);
    EXPECT_EQ(FinnFillisteLag(admin, u"r", f), b);
    EXPECT_EQ(FinnFillisteLag(admin, u"", b), b);
    // Counted before the unknown names are looked up. Veger is asked for twice but made once, and
    // the area layer is made once, hence two more at the end.
    const size_t for_ = admin.AntallLag();
    const LagPeker ny = FinnFillisteLag(admin, u"Veger", f);
    EXPECT_EQ(ny->Type(), LT_DATA);
    EXPECT_EQ(FinnFillisteLag(admin, u"Veger", f), ny);
    const LagPeker g = FinnFillisteLag(admin, u"GAVLO-OMRÅDE:17", f);
    EXPECT_EQ(g->Type(), LT_GAVLO_OMRAADE);
    EXPECT_EQ(g->Navn(), u"GAVLO-OMRÅDE:17");
    EXPECT_EQ(admin.AntallLag(), for_ + 2);
}

TEST_F(FilListeTest, FilOpenLeserHeleLister)
{
    // A path far longer than 259 bytes.
    const fs::path lang = mappe / std::string(150, 'k') / (std::string(150, 'n') + ".sos");
    // The path is split into a folder of 150 characters and a file name of 154, because common
    // Linux file systems allow at most 255 bytes in one name.
    flSos(lang);
    const fs::path liste = mappe / "liste.par";
    std::ofstream(liste, std::ios::binary)
        << "\xEF\xBB\xBF! en kommentar\r\n"
        << "regel.KOM Veger\r\n"
        << "a\r\n"
        << "\r\n"
        << "#START_PAUSE_LES x\r\nc F\r\n#SLUTT_PAUSE_LES x\r\n"
        << "\"sub/b\" r\r\n"
        << "finnes-ikke F\r\n"
        << "\"med blank\" Veger\r\n"
        << "c \"Gavlo-område:1\"\r\n"
        << "\"" << lang.string() << "\" w\r\n";
    // Names in the list are relative to its folder, but the working folder belongs to the whole
    // process and must be the same after the call.
    const fs::path fra = fs::current_path();
    BoksOpptak bokser;
    std::vector<std::pair<std::u16string, LagPeker>> fikk;
    std::vector<std::pair<std::u16string, LagPeker>> kom;
    cFillisteMottak m;
    m.kommandofil = [&](const std::u16string& s, const LagPeker& l) { kom.emplace_back(s, l); };
    m.indekser = [&](std::vector<std::pair<std::u16string, LagPeker>>&& f, bool nyIndeks) {
        EXPECT_TRUE(nyIndeks);
        fikk = std::move(f);
    };
    // The list is named without .par, and a.sos has no mark, so it lands in the background layer
    // passed here. The result is 1 although five files are handed over: it is not a count.
    EXPECT_EQ(FilOpen(u(mappe / "liste"), admin.Bakgrunn(), true, admin, m), 1);
    EXPECT_EQ(fs::current_path(), fra);

    const LagPeker veger = admin.FinnLagMedVisningsnavn(u"Veger");
    const LagPeker gavlo = admin.FinnLagMedVisningsnavn(u"Gavlo-område:1");
    ASSERT_TRUE(veger && gavlo);
    EXPECT_EQ(gavlo->Type(), LT_GAVLO_OMRAADE);
    ASSERT_EQ(kom.size(), 1u);
    EXPECT_EQ(kom[0].first, u(mappe / "regel.KOM"));
    EXPECT_EQ(kom[0].second, veger);
    // The order is that of the list. The c F line inside the pause block leaves no entry; c.sos
    // appears once, from the later line. Veger is the same layer the command file got, not a
    // second one by that name.
    const std::vector<std::pair<std::u16string, LagPeker>> vent = {
        {u(mappe / "a.sos"), admin.Bakgrunn()},       {u(mappe / "sub/b.sos"), admin.Bakgrunn()},
        {u(mappe / "med blank.sos"), veger},          {u(mappe / "c.sos"), gavlo},
        {u(lang), admin.Framgrunn()},
    };
    EXPECT_EQ(fikk, vent);
    // The unresolved line: a warning naming it and its list.
    const auto b = bokser.Bokser();
    // One box for the whole list: the other lines, the blank one and the paused one included,
    // raise none. The path named has .sos added to what the line said.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].tekst, FillisteFeiltekst(u(mappe / "finnes-ikke.sos"), u(liste)));
}

TEST_F(FilListeTest, FeiltekstenNavnerFilenSomBrukerenKjennerDen)
{
    const std::u16string liste = u(mappe / "ForrigeBase.par");
    // The first path winds through .. twice and must be shown in its short form. The last file
    // exists, so the text changes from not found to cannot open, and a reason follows the colon.
    const struct {
        fs::path sti;
        std::u16string tekst;
    } tabell[] = {
        {mappe / ".." / "data" / "sub" / ".." / "borte.sos", u"Fant ikke " + u(mappe / "borte.sos")},
        {mappe / "sub" / "borte.sos", u"Fant ikke " + u(mappe / "sub" / "borte.sos")},
        {mappe / "a.sos", u"Kan ikke åpne " + u(mappe / "a.sos") + u": "},
    };
    for (const auto& t : tabell) {
        const std::u16string tekst = FillisteFeiltekst(u(t.sti), liste);
        // rfind with position 0 tests only the start of the text, which leaves the wording of the
        // reason free.
        EXPECT_EQ(tekst.rfind(t.tekst, 0), 0u) << UT_TilUtf8(tekst);
        EXPECT_NE(tekst.find(u"\n(i fillisten " + liste + u"; de andre filene åpnes)"), std::u16string::npos)
            << UT_TilUtf8(tekst);
    }
}

TEST_F(FilListeTest, FilOpenUtenDatafilerOgFeil)
{
    BoksOpptak bokser;
    bool indeksert = false;
    // Counts across all the calls below, so the expected value grows from 1 to 2 and is not reset
    // between lists.
    int komfiler = 0;
    cFillisteMottak m;
    m.kommandofil = [&](const std::u16string&, const LagPeker&) { ++komfiler; };
    m.indekser = [&](auto&&, bool) { indeksert = true; };
    std::ofstream(mappe / "kom.par") << "regel.KOM F\n! bare kommandofil\n";
    EXPECT_EQ(FilOpen(u(mappe / "kom.par"), admin.Framgrunn(), false, admin, m), 0);
    EXPECT_EQ(komfiler, 1);
    EXPECT_FALSE(indeksert);

    // A pause block left open: a read error, nothing opened, the command
    // file before it stays installed.
    std::ofstream(mappe / "feil.par") << "regel.KOM F\na F\n#START_PAUSE_LES x\nc F\n";
    // Command files are delivered while the list is being read, but data files are held back until
    // the end. That is why regel.KOM raises the count while a.sos, also ahead of the error, is
    // never handed over.
    EXPECT_EQ(FilOpen(u(mappe / "feil.par"), admin.Framgrunn(), false, admin, m), 0);
    EXPECT_EQ(komfiler, 2);
    EXPECT_FALSE(indeksert);

    EXPECT_EQ(FilOpen(u(mappe / "mangler.par"), admin.Framgrunn(), false, admin, m), 0);
    EXPECT_FALSE(indeksert);
    EXPECT_GE(bokser.Bokser().size(), 2u);
}

TEST_F(FilListeTest, SkrevetListeLesesTilbakeOgKanFlyttes)
{
    // A failed ASSERT returns from this lambda only, not from the test, and it needs a function
    // returning void.
    auto aapne = [](cDatalag& lag, const fs::path& sos) {
        int16_t status = 0;
        LC_FILADM* fil = nullptr;
        ASSERT_TRUE(lag.Base().LC_OpenSos(UT_FraPath(sos), LC_IDX_BYGG, 0, &fil, &status));
    };
    const LagPeker ekstra = admin.NyttLag(LT_DATA, u"Ekstra lag");
    aapne(*admin.Framgrunn(), mappe / "a.sos");
    aapne(*admin.Framgrunn(), mappe / "med blank.sos");
    aapne(*admin.Bakgrunn(), mappe / "sub/b.sos");
    aapne(*ekstra, mappe / "c.sos");
    flSos(rot / "utenfor.sos");
    aapne(*ekstra, rot / "utenfor.sos");

    const fs::path liste = mappe / "arbeid.par";
    ASSERT_TRUE(SkrivFilliste(u(mappe / "arbeid"), true, admin));
    // Names are written relative to the list's folder, which gives ../utenfor.sos for the file
    // outside it. The standard layers become F and B, the third its display name, quoted because
    // it holds a blank.
    EXPECT_EQ(LesFil(liste), "\"a.sos\" \"F\"\r\n\"med blank.sos\" \"F\"\r\n\"sub/b.sos\" \"B\"\r\n"
                             "\"c.sos\" \"Ekstra lag\"\r\n\"../utenfor.sos\" \"Ekstra lag\"\r\n");

    // Unchanged: the file is not touched, so a read-only list stays.
    struct stat for_{};
    ASSERT_EQ(::stat(liste.c_str(), &for_), 0);
    fs::permissions(liste, fs::perms::owner_read);
    EXPECT_TRUE(SkrivFilliste(u(liste), true, admin));
    struct stat etter {};
    ASSERT_EQ(::stat(liste.c_str(), &etter), 0);
    // A file replaced by a new one would normally have another inode number.
    EXPECT_EQ(for_.st_ino, etter.st_ino);
    fs::permissions(liste, fs::perms::owner_read | fs::perms::owner_write);

    // Reads into a new admin with only the standard layers, so "Ekstra lag" can come from nowhere
    // but the list. data is the folder the names are expected to resolve against.
    auto lesInn = [](const fs::path& par, const fs::path& data) {
        CLagAdmin ny;
        ny.LagStandardlag();
        std::vector<std::pair<std::u16string, LagPeker>> fikk;
        cFillisteMottak m;
        m.indekser = [&](auto&& f, bool) { fikk = std::move(f); };
        EXPECT_EQ(FilOpen(UT_FraPath(par), ny.Framgrunn(), false, ny, m), 1);
        const LagPeker e = ny.FinnLagMedVisningsnavn(u"Ekstra lag");
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Type(), LT_DATA);
        const std::vector<std::pair<std::u16string, LagPeker>> vent = {
            {UT_FraPath(data / "a.sos"), ny.Framgrunn()},
            {UT_FraPath(data / "med blank.sos"), ny.Framgrunn()},
            {UT_FraPath(data / "sub/b.sos"), ny.Bakgrunn()},
            {UT_FraPath(data / "c.sos"), e},
            {UT_FraPath(data.parent_path() / "utenfor.sos"), e},
        };
        EXPECT_EQ(fikk, vent);
    };
    lesInn(liste, mappe);

    // The list moves with its data.
    admin.SlettAlleLag();
    // The new folder has the same parent as the old one, so ../utenfor.sos still leads to the file
    // that did not move.
    const fs::path flyttet = rot / "flyttet";
    fs::rename(mappe, flyttet);
    lesInn(flyttet / "arbeid.par", flyttet);
}

TEST(SkrivFilHvisEndret, SkriverBareVedEndring)
{
    const fs::path d = fs::temp_directory_path() / ("skrivendret-" + std::to_string(::getpid()));
    fs::create_directories(d);
    const fs::path f = d / "t.txt";
    // The result is 1 when the file was written, 0 when it already held the same bytes and -1 on
    // failure.
    EXPECT_EQ(SkrivFilHvisEndret(f, "en\r\n"), 1);
    EXPECT_EQ(SkrivFilHvisEndret(f, "en\r\n"), 0);
    EXPECT_EQ(SkrivFilHvisEndret(f, "to\r\n"), 1);
    EXPECT_EQ(LesFil(f), "to\r\n");
    EXPECT_EQ(SkrivFilHvisEndret(d / "mangler" / "t.txt", "x"), -1);
    size_t antall = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(d))
        ++antall;
    // Only t.txt may remain: no temporary file left behind, and no folder "mangler" made by the
    // failed write.
    EXPECT_EQ(antall, 1u);
    fs::remove_all(d);
}
