// The quality-control front-end's cores: the file list, the control-list
// outline, the ".kov" lines, the GML preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Folders.h"
#include "GmlForhandsvisning.h"
#include "KovMeldinger.h"
#include "Pruvik.h"
#include "PruvikFilliste.h"
#include "PruvikKontrolliste.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// Turns the tables' UTF-8 literals into UTF-16, the form the tested functions take and return, so
// that names with Ø and Å compare equal.
std::u16string u(const char* s)
{
    return plat::fromUtf8(s);
}

// The library's own texts, as the dialog takes them.
PruvikKontrollKilde kkKilde()
{
    return {[](int h) -> std::optional<std::u16string> {
                const char16_t* t = DQC_getKontrollNavn(h);
                return t ? std::optional<std::u16string>(t) : std::nullopt;
            },
            [](int h, int s) -> std::optional<std::u16string> {
                const char16_t* t = DQC_getSubKontrollNavn(h, s);
                return t ? std::optional<std::u16string>(t) : std::nullopt;
            }};
}

// The match is exact, with the "(+) " or "(-) " mark and the indent of sub lines included, so the
// caller must know whether the group is open. The index holds only until a group is next opened or
// closed, and -1 means no such line.
int kkFinn(const PruvikKontrolliste& k, const char* tekst)
{
    const auto& l = k.Linjer();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == u(tekst))
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(PruvikFilliste, ParsingTable)
{
    // Blank lines give no entry, and a last line without its newline is dropped: "/d/sist.sos" is
    // missing from the result. The last row fixes the sort order: case does not count, Ø comes
    // before Å as in the Norwegian alphabet, though Å has the lower code point, and "Aas" sorts
    // under A and not as Å.
    struct Tilfelle {
        const char* tekst;
        std::vector<const char*> filer;
    } tabell[] = {
        {"", {}},
        {"\n\n\n", {}},
        {"/d/b.sos\n\n/d/a.sos\n", {"/d/a.sos", "/d/b.sos"}},
        {"/d/a.sos\n/d/sist.sos", {"/d/a.sos"}},
        {"/d/Øst.sos\n/d/berg.sos\n/d/Aas.sos\n/d/Ås.sos\n", {"/d/Aas.sos", "/d/berg.sos", "/d/Øst.sos", "/d/Ås.sos"}},
    };
    for (const auto& t : tabell) {
        std::vector<std::u16string> vent;
        for (const char* f : t.filer)
            vent.push_back(u(f));
        EXPECT_EQ(PruvikLesFilliste(u(t.tekst)), vent) << t.tekst;
    }
}

TEST(PruvikFilliste, MarkShownAndHandedOnWithout)
{
    // The display name loses folder and extension but keeps the mark, giving "Veg_(B)", while the
    // path without marks keeps its extension. Marks are taken out of folder names too, so
    // "/a_(F)/b.sos_(F)" becomes "/a/b.sos". The extension is recognised in any of the three
    // casings used here, and both slash and backslash end a folder.
    const std::u16string sti = u"/data/kart/Veg.SOS_(B)";
    EXPECT_EQ(PruvikVisningsnavn(sti), u"Veg_(B)");
    EXPECT_EQ(PruvikUtenMerker(sti), u"/data/kart/Veg.SOS");
    EXPECT_EQ(PruvikUtenMerker(u"/a_(F)/b.sos_(F)"), u"/a/b.sos");
    EXPECT_EQ(PruvikVisningsnavn(u"/a/b.Sos"), u"b");
    EXPECT_EQ(PruvikVisningsnavn(u"c:\\x\\y.sos"), u"y");
}

TEST(PruvikFilliste, StatisticsFolderKeepsCase)
{
    // The path is cut right after the letters "def", found regardless of case, and the part that
    // is kept retains its own casing. The match is on the letters and not on a whole folder name,
    // so "/data/DEFINISJON/x" ends as "/data/DEF". A path without them comes back unchanged.
    EXPECT_EQ(PruvikStatistikkKatalog(u"/opt/Kovla/ZOZO-Pruvik/Def/Zozo"), u"/opt/Kovla/ZOZO-Pruvik/Def");
    EXPECT_EQ(PruvikStatistikkKatalog(u"/opt/kovla/ZOZO-Pruvik/def"), u"/opt/kovla/ZOZO-Pruvik/def");
    EXPECT_EQ(PruvikStatistikkKatalog(u"/srv/regler"), u"/srv/regler");
    EXPECT_EQ(PruvikStatistikkKatalog(u"/data/DEFINISJON/x"), u"/data/DEF");
}

TEST(PruvikFilliste, ProductGroupsByNameWithoutCap)
{
    const fs::path def = plat::makeTempFolder("pvgrupper");
    // Numbering from 1000 gives all names four digits, so text order equals number order from
    // g1000 to g1119. Odd folders get an upper-case extension, which must be found as well.
    for (int i = 0; i < 120; ++i) {
        const fs::path m = def / ("g" + std::to_string(1000 + i));
        fs::create_directories(m);
        std::ofstream(m / (i % 2 ? "p.INI" : "p.ini")) << "X x K1\n";
    }
    // Of these three files only skjult.ini counts: ikke.txt has the wrong extension and rot.ini
    // lies directly in the root. That gives 120 + 1 = 121 groups.
    fs::create_directories(def / ".a");
    std::ofstream(def / ".a" / "skjult.ini") << "\n";
    std::ofstream(def / ".a" / "ikke.txt") << "\n";
    std::ofstream(def / "rot.ini") << "\n";
    const auto g = PruvikFinnProduktgrupper(plat::fromUtf8(def.string()));
    ASSERT_EQ(g.size(), 121u);
    // The group takes its name from the ini file and not from its folder. Sorting goes by folder:
    // "skjult" would come after "p" by name, yet ".a" is first.
    EXPECT_EQ(g[0].navn, u"skjult");
    EXPECT_EQ(g[0].katalog, plat::fromUtf8((def / ".a").string()));
    EXPECT_EQ(g[1].katalog, plat::fromUtf8((def / "g1000").string()));
    EXPECT_EQ(g[120].katalog, plat::fromUtf8((def / "g1119").string()));
    fs::remove_all(def);
}

TEST(PruvikFilliste, VersionAndTime)
{
    // The text from "Dato:" on is cut together with the blanks before it, but the leading blank
    // stays, hence two spaces after "Versjon".
    EXPECT_EQ(PruvikVersjonstekst(u" 4.6C   Dato: 2022-02-14 "), u"Versjon  4.6C");
    EXPECT_EQ(PruvikVersjonstekst(u"5.0"), u"Versjon 5.0");
    const std::u16string t = PruvikKlokkeslett();
    // The value changes from run to run, so only the length and the fixed separators are tested:
    // two colons and a closing blank, as in "12:34:56 ".
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t[2], u':');
    EXPECT_EQ(t[5], u':');
    EXPECT_EQ(t[8], u' ');
}

TEST(PruvikKontrolliste, OpenAndCloseByDoubleClick)
{
    PruvikKontrolliste k(kkKilde());
    k.Start(false);
    // One line for all controls and seven main lines. Opening group 3 puts its three sub lines
    // right below it, 8 + 3 = 11, and moves the lines after it down by three.
    ASSERT_EQ(k.Linjer().size(), 8u);
    EXPECT_EQ(k.Linjer()[3], u"(+) 3 KNUTEPUNKT");
    k.DobbelKlikk(3, false);
    ASSERT_EQ(k.Linjer().size(), 11u);
    EXPECT_EQ(k.Linjer()[3], u"(-) 3 KNUTEPUNKT");
    EXPECT_EQ(k.Linjer()[4], u"   3.1 Knutepunkt/noder");
    EXPECT_EQ(k.Linjer()[6], u"   3.3 Knyttbare punkter");
    k.DobbelKlikk(3, false);
    EXPECT_EQ(k.Linjer().size(), 8u);
    EXPECT_EQ(k.Linjer()[3], u"(+) 3 KNUTEPUNKT");
    // Other lines do nothing.
    k.DobbelKlikk(0, false);
    k.DobbelKlikk(7, false);
    EXPECT_EQ(k.Linjer().size(), 8u);
}

TEST(PruvikKontrolliste, SubLineAndMainLineExcludeEachOther)
{
    PruvikKontrolliste k(kkKilde());
    k.Start(false);
    k.Nullstill(false);
    // Opening group 1 puts its four sub lines at indexes 2 to 5, which the indexes below rely on.
    k.DobbelKlikk(1, false);
    ASSERT_EQ(k.Linjer()[1], u"(-) 1 FORMATSJEKK");
    k.ValgEndret(1, false);
    EXPECT_TRUE(k.ErMerket(1));
    EXPECT_FALSE(k.ErMerket(0));
    ASSERT_EQ(k.Linjer()[3], u"   1.2 Multiple hoder");
    k.ValgEndret(3, false);
    EXPECT_TRUE(k.ErMerket(3));
    EXPECT_FALSE(k.ErMerket(1));
    // A second sub line is chosen first, so that choosing the main line has to clear more than
    // one.
    k.ValgEndret(2, false);
    k.ValgEndret(1, false);
    EXPECT_TRUE(k.ErMerket(1));
    for (int i = 2; i <= 5; ++i)
        EXPECT_FALSE(k.ErMerket(i)) << i;
    EXPECT_EQ(k.ValgteTekster(), std::vector<std::u16string>{u"(-) 1 FORMATSJEKK"});
    // "ALLE KONTROLLER" closes everything and stands alone.
    k.DobbelKlikk(kkFinn(k, "(+) 6 STATISTIKK"), false);
    k.ValgEndret(0, false);
    EXPECT_EQ(k.Linjer().size(), 8u);
    EXPECT_EQ(k.ValgteTekster(), std::vector<std::u16string>{u"ALLE KONTROLLER"});
    EXPECT_FALSE(k.ErApen(1));
    EXPECT_FALSE(k.ErApen(6));
}

TEST(PruvikKontrolliste, ProductDrivenSelection)
{
    struct Tilfelle {
        // Positions count in the fully opened list of 35 lines, not in the list that results. In
        // the last row 34 is "7 RAPPORTERING", which ends up at index 11 when only group 1 is
        // open, so the selection must follow its line as the groups above close.
        std::vector<int> posisjoner;
        std::vector<const char*> valgt;
        std::vector<int> apne;
    } tabell[] = {
        // 5.4 and 5.5 of the fully opened list.
        {{25, 26}, {"   5.4 Dobbel geometri", "   5.5 Flateavgrensning"}, {5}},
        // None given: nothing selected, everything closed.
        {{}, {}, {}},
        {{2, 34}, {"   1.1 Hodekontroll", "7 RAPPORTERING"}, {1}},
    };
    for (const auto& t : tabell) {
        PruvikKontrolliste k(kkKilde());
        k.Start(false);
        k.Nullstill(false);
        size_t i = 0;
        // The callback hands out one position per call. A true argument starts the sequence again
        // from the first, and -1 tells that no more are left.
        k.Produktvalg(
            true,
            [&](bool forste) {
                if (forste)
                    i = 0;
                return i < t.posisjoner.size() ? t.posisjoner[i++] : -1;
            },
            false);
        std::vector<std::u16string> vent;
        for (const char* v : t.valgt)
            vent.push_back(u(v));
        EXPECT_EQ(k.ValgteTekster(), vent);
        // Group 7 has no sub lines and so is not among those that can be open. A group stays open
        // only when one of its sub lines was chosen.
        for (int g = 1; g <= 6; ++g) {
            const bool apen = std::find(t.apne.begin(), t.apne.end(), g) != t.apne.end();
            EXPECT_EQ(k.ErApen(g), apen) << g;
        }
        if (t.apne == std::vector<int>{5}) {
            EXPECT_EQ(k.Linjer()[5], u"(-) 5 OBJEKTKONTROLL");
            EXPECT_EQ(k.Linjer()[4], u"(+) 4 FLATEKONTROLL");
            // Eight lines when all is closed, plus the five sub lines of group 5.
            EXPECT_EQ(k.Linjer().size(), 13u);
        }
    }
    // No product: line 0 shown selected, its flag clear, all left open.
    PruvikKontrolliste k(kkKilde());
    k.Start(false);
    k.Produktvalg(false, {}, false);
    // What is shown as selected and the flag are separate states, and this is the case where they
    // differ.
    EXPECT_TRUE(k.ErMerket(0));
    EXPECT_FALSE(k.Flagg(0));
    EXPECT_EQ(k.Linjer().size(), 35u);
}

TEST(PruvikKontrolliste, MacroPlaybackKeepsTheListOpen)
{
    PruvikKontrolliste k(kkKilde());
    k.Start(true);
    ASSERT_EQ(k.Linjer().size(), 35u);
    EXPECT_EQ(k.Linjer()[34], u"7 RAPPORTERING");
    EXPECT_EQ(k.Linjer()[27], u"(-) 6 STATISTIKK");
    k.DobbelKlikk(1, true);
    EXPECT_EQ(k.Linjer().size(), 35u);
    // Choosing the same line twice leaves it selected, so in playback the call does not work as a
    // toggle. With the list held at 35 lines, an index means the same line throughout.
    k.ValgEndret(9, true);
    k.ValgEndret(9, true);
    EXPECT_TRUE(k.ErMerket(9));
    k.Nullstill(true);
    EXPECT_EQ(k.Linjer().size(), 35u);
    EXPECT_TRUE(k.ErApen(3));
}

TEST(KovMeldinger, LinePieces)
{
    // The path holds a parenthesis of its own at index 7, so a plain search would take "(1)" for
    // the position. The closing quote is at 14 and the real parenthesis at 15.
    const std::u16string feil = u" \"/d/a (1).sos\"(12,3) : Feil: Ugyldig (x)";
    const std::u16string adv = u" \"/d/a.sos\"(7) : Advarsel: Mangler";
    const std::u16string fatal = u" \"/d/a.sos\"(-1) : Fatal: Stoppet";
    EXPECT_EQ(KovFinnTegnUtenforAnforsel(feil, u'('), 15);
    EXPECT_EQ(KovSluttAnforsel(feil), 14);
    // A line without quotes gives -1 even though it has a parenthesis, which keeps headings from
    // being read as messages.
    EXPECT_EQ(KovFinnTegnUtenforAnforsel(u"=== x (", u'('), -1);
    EXPECT_FALSE(KovErAdvarsel(feil));
    EXPECT_TRUE(KovErAdvarsel(adv));
    EXPECT_FALSE(KovErAdvarsel(fatal));
    EXPECT_FALSE(KovErAdvarsel(u"no quotes at all"));
    EXPECT_EQ(KovVisTekst(feil), u"(12,3) : Feil: Ugyldig (x)");
    const auto r = KovLesReferanse(feil);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sti, u"/d/a (1).sos");
    EXPECT_EQ(r->snr, 12);
    EXPECT_EQ(r->pnr, 3);
    // A reference with one number only, "(7)", leaves the second at 0.
    EXPECT_EQ(KovLesReferanse(adv)->pnr, 0);
    EXPECT_FALSE(KovLesReferanse(u"===  Feil på a  ==="));
    // Ordering looks at the message after the position: "Advarsel" comes before "Feil" although
    // both path and number are higher. Equal messages are not less than each other, as a sort
    // predicate requires, and path and number do not break the tie.
    EXPECT_TRUE(MeldingErMindre(u" \"x\"(9) : Advarsel: a", u" \"a\"(1) : Feil: b"));
    EXPECT_FALSE(MeldingErMindre(u" \"x\"(9) : b", u" \"a\"(1) : b"));
}

TEST(KovMeldinger, LongLinesAndBlocks)
{
    const fs::path m = plat::makeTempFolder("kovles");
    const std::string lang(600, 'x');
    {
        std::ofstream(m / "a.sos") << ".SLUTT\n";
        // Two errors around one warning, with CRLF line ends and a first message of more than 600
        // characters. The order in the file is neither sorted nor grouped, so the reader has to
        // separate the kinds itself.
        std::ofstream(m / "a.kov") << " \"" << (m / "a.sos").string() << "\"(3) : Feil: " << lang << "\r\n"
                                   << " \"" << (m / "a.sos").string() << "\"(2,1) : Advarsel: to\r\n"
                                   << " \"" << (m / "a.sos").string() << "\"(1) : Feil: en\r\n";
        std::ofstream(m / "b.sos") << ".SLUTT\n";
        // A folder in the place of c's message file is no message file.
        std::ofstream(m / "c.sos") << ".SLUTT\n";
        fs::create_directory(m / "c.kov");
    }
    const auto r = LesKovRapport({{plat::fromUtf8((m / "a.sos").string()), u"a.sos"},
                                  {plat::fromUtf8((m / "b.sos").string()), u"b.sos"},
                                  {plat::fromUtf8((m / "c.sos").string()), u"c.sos"}});
    EXPECT_EQ(r.utenKov, (std::vector<std::u16string>{plat::fromUtf8((m / "b.sos").string()),
                                                      plat::fromUtf8((m / "c.sos").string())}));
    // Each list opens with a heading for the file: 1 + 2 errors and 1 + 1 warnings. Files b and c
    // add no heading to either.
    ASSERT_EQ(r.feil.size(), 3u);
    ASSERT_EQ(r.advarsler.size(), 2u);
    EXPECT_EQ(r.feil[0], u"===  Feil på a.sos  ========================================");
    EXPECT_EQ(r.advarsler[0], u"===  Advarsler på a.sos  ===================================");
    // Matching at the very end shows both that the long message is whole and that its carriage
    // return is gone.
    EXPECT_TRUE(plat::toUtf8(r.feil[1]).ends_with("Feil: " + lang));
    std::vector<std::u16string> v = r.feil;
    SorterPaaMelding(v);
    // Sorting works within the block: the heading stays on top, and "en" moves ahead of the long
    // row of x.
    EXPECT_EQ(v[0], r.feil[0]);
    EXPECT_TRUE(plat::toUtf8(v[1]).ends_with("Feil: en"));
    // The list is one heading and two messages, and 2 is the index of the last message. No field
    // reaches 3, the size of the list with its heading.
    const KovTeller t = KovTell(v, 2);
    EXPECT_EQ(t.p, 2);
    EXPECT_EQ(t.e, 2);
    EXPECT_EQ(t.q, 2);
    EXPECT_EQ(t.s, 2);
    fs::remove_all(m);
}

namespace {

// Binary mode keeps each line end a single byte on all platforms. The tab is there to be shown as
// a blank in the preview. The stream closes on return, so the file is fully written before the
// caller reads it.
fs::path gfSkrivLinjer(const fs::path& m, int antall)
{
    const fs::path f = m / "linjer.xml";
    std::ofstream ut(f, std::ios::binary);
    for (int i = 1; i <= antall; ++i)
        ut << "linje\t" << i << "\n";
    return f;
}

} // namespace

TEST(GmlForhandsvisning, LinesAroundTable)
{
    const fs::path m = plat::makeTempFolder("gmlvis");
    const std::u16string f = plat::fromUtf8(gfSkrivLinjer(m, 400).string());
    struct Tilfelle {
        // The window reaches 100 lines to each side and is cut at the ends of the file: 250 gives
        // 150 to 350, 30 gives 1 to 130. The top line is six above the target but not below 1, so
        // 250 gives 244 and 1 gives 1.
        int64_t n;
        int64_t forste, siste, topp;
    } tabell[] = {{250, 150, 350, 244}, {30, 1, 130, 24}, {1, 1, 101, 1}, {400, 300, 400, 394}};
    for (const auto& t : tabell) {
        const GmlForhandsvisning v = GmlLinjerRundt(f, t.n);
        ASSERT_EQ(v.linjer.size(), static_cast<size_t>(t.siste - t.forste + 1)) << t.n;
        EXPECT_EQ(v.linjer.front(), plat::fromUtf8(std::to_string(t.forste) + ".  linje " + std::to_string(t.forste)));
        EXPECT_EQ(v.linjer.back(), plat::fromUtf8(std::to_string(t.siste) + ".  linje " + std::to_string(t.siste)));
        // The fields maal and topp are indexes into the window while the table holds line numbers
        // of the file, so they are compared through the text. For 250 they are 100 and 94.
        EXPECT_EQ(v.linjer[static_cast<size_t>(v.maal)],
                  plat::fromUtf8(std::to_string(t.n) + ".  linje " + std::to_string(t.n)));
        EXPECT_EQ(v.linjer[static_cast<size_t>(v.topp)],
                  plat::fromUtf8(std::to_string(t.topp) + ".  linje " + std::to_string(t.topp)));
    }
    // Beyond the end.
    const GmlForhandsvisning forbi = GmlLinjerRundt(f, 1000);
    ASSERT_EQ(forbi.linjer.size(), 1u);
    EXPECT_EQ(forbi.linjer[0], u"400.   [Siste linjenummer i fil]");
    const GmlForhandsvisning nesten = GmlLinjerRundt(f, 450);
    EXPECT_EQ(nesten.linjer.size(), 51u);
    EXPECT_EQ(nesten.maal, 50);
    // A file that cannot be opened gives an empty preview.
    EXPECT_TRUE(GmlLinjerRundt(u"/finnes/ikke.gml", 3).linjer.empty());
    fs::remove_all(m);
}

TEST(GmlForhandsvisning, LongLineAndEndOfFile)
{
    const fs::path m = plat::makeTempFolder("gmlvis2");
    const fs::path f = m / "lang.xml";
    // The long line is split into pieces of at most 2047 characters, 2047 + 2047 + 906 = 5000. The
    // pieces all carry number 2 and the count goes on with 3, so from here on an index no longer
    // follows from the line number; the target is the first piece.
    std::ofstream(f, std::ios::binary) << "<a>\n" << std::string(5000, 'y') << "\n</a>\n";
    const GmlForhandsvisning v = GmlLinjerRundt(plat::fromUtf8(f.string()), 2);
    ASSERT_EQ(v.linjer.size(), 5u);
    EXPECT_EQ(v.maal, 1);
    EXPECT_EQ(v.linjer[1], u"2.  " + std::u16string(2047, u'y'));
    EXPECT_EQ(v.linjer[2], u"2.  " + std::u16string(2047, u'y'));
    EXPECT_EQ(v.linjer[3], u"2.  " + std::u16string(906, u'y'));
    EXPECT_EQ(v.linjer[4], u"3.  </a>");

    // A small file whole and numbered; a large one's last 2048 bytes without.
    const fs::path liten = m / "liten.xml";
    {
        std::ofstream ut(liten, std::ios::binary);
        // Starting at 100 keeps each line at eight bytes.
        for (int i = 0; i < 100; ++i)
            ut << "rad " << 100 + i << "\n";   // 1000 bytes
    }
    const GmlForhandsvisning s = GmlSlutten(plat::fromUtf8(liten.string()));
    ASSERT_EQ(s.linjer.size(), 100u);
    EXPECT_EQ(s.linjer[0], u"1.  rad 100");
    // The target is the last line, so the preview opens at the end of the file.
    EXPECT_EQ(s.maal, 99);
    const fs::path stor = m / "stor.xml";
    {
        std::ofstream ut(stor, std::ios::binary);
        const std::string rad(99, 'z');
        for (int i = 0; i < 100000; ++i)
            ut << rad << "\n";   // 10 000 000 bytes
    }
    const GmlForhandsvisning b = GmlSlutten(plat::fromUtf8(stor.string()));
    // Putting the newlines back must give exactly the 2048 bytes read. With 100 bytes a line that
    // is 20 whole lines and a 48-byte rest of the one before, so the first line shown may begin in
    // the middle of a line.
    std::u16string alt;
    for (const auto& l : b.linjer)
        alt += l + u"\n";
    EXPECT_EQ(alt.size(), 2048u);
    EXPECT_EQ(b.linjer.back(), std::u16string(99, u'z'));
    EXPECT_EQ(b.maal, static_cast<int>(b.linjer.size()) - 1);
    fs::remove_all(m);
}
