// The files of the schema folder: the link file, the URLs tried in vain, the
// DescribeFeatureType link file and the start-up check.
#include <gtest/gtest.h>

#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "CTirboTjenesterOpptak.h"
#include "XmlTestHjelp.h"

using namespace xmltest;

namespace {

// Gives each test a temporary data folder with empty schema and code list folders, and a handler
// pointed at both. The order of the members matters: data comes before the paths built from it,
// and the recorder is installed before the handler is made.
class SkjemaFiler : public ::testing::Test {
protected:
    SkjemaFiler()
    {
        fs::create_directories(skjema);
        fs::create_directories(kodeliste);
        handler.SetSkjemaKatalog(u16(skjema));
        handler.SetKodelisteKatalog(u16(kodeliste));
    }

    // An empty del gives the schema folder with a separator at the end, so file names can be added
    // to the text directly.
    std::u16string i(const std::string& del) const { return u16(skjema / del); }

    CTirboTjenesterOpptak tjenester;
    CTirboTjenesterOpptak::Installert installert{tjenester};
    TempKatalog data;
    fs::path skjema = data / "Skjema";
    fs::path kodeliste = data / "Kodeliste";
    CTbSkjemaHandler handler{nullptr};
};

} // namespace

TEST_F(SkjemaFiler, KoblingsfilFoersteLinjeVinnerOgBareCachen)
{
    // Of the seven lines written below, three links are kept. The first "a" wins over the second,
    // "b" has no semicolon, "u" is split at its first semicolon only, and "k" lies in the code
    // list folder, which is accepted too. "ute" points outside both folders, and "opp" climbs out
    // through "..".
    const std::string s = u8(i(""));
    skriv(skjema / "KoblingsFil.txt",
          "a;" + s + "x.xsd\r\n"
          "a;" + s + "y.xsd\r\n"
          "b\r\n"
          "u;" + s + "s;t.xsd\r\n"
          "k;" + u8(u16(kodeliste)) + "/kl.xml\r\n"
          "ute;/etc/passwd\r\n"
          "opp;" + s + "../annet.xsd\r\n");
    // With false the call succeeds but stores no links; the same file read with true fills the
    // table.
    EXPECT_TRUE(handler.LesKoblingsfil(u16(skjema), false));
    EXPECT_TRUE(handler.Koblinger().empty());
    EXPECT_TRUE(handler.LesKoblingsfil(u16(skjema), true));
    const auto& k = handler.Koblinger();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k.at(u"a")->lokalFil, i("x.xsd"));
    EXPECT_EQ(k.at(u"a")->url, u"a");
    EXPECT_FALSE(k.at(u"a")->merke);
    EXPECT_EQ(k.at(u"u")->lokalFil, i("s;t.xsd"));
    EXPECT_EQ(k.count(u"k"), 1u);
    EXPECT_EQ(handler.FinnKobling(u"ute"), nullptr);

    EXPECT_FALSE(handler.LesKoblingsfil(u"", true));
    EXPECT_FALSE(handler.LesKoblingsfil(u16(data / "finnes-ikke"), true));
}

TEST_F(SkjemaFiler, SkrivKoblingLeggerTilUtenBom)
{
    EXPECT_TRUE(handler.SkrivKobling(i(""), u"http://v/a.xsd", i("v/a.xsd")));
    EXPECT_TRUE(handler.SkrivKobling(i(""), u"http://v/b.xsd", i("v/b.xsd")));
    // The second call adds to the file and keeps the first line. There is no byte order mark here,
    // unlike in the two other list files tested below.
    EXPECT_EQ(les(skjema / "KoblingsFil.txt"),
              "http://v/a.xsd;" + u8(i("v/a.xsd")) + "\r\nhttp://v/b.xsd;" + u8(i("v/b.xsd")) + "\r\n");
}

TEST_F(SkjemaFiler, ForsoktHentet)
{
    // An empty list still makes a file, holding just the byte order mark.
    EXPECT_TRUE(handler.SkrivForsoktHentet(i("")));
    EXPECT_EQ(les(skjema / "ForsoktHentet.txt"), "\xEF\xBB\xBF");

    handler.LeggTilForsoktHentet(u"http://v/b.xsd");
    handler.LeggTilForsoktHentet(u"http://v/a.xsd");
    EXPECT_TRUE(handler.SkrivForsoktHentet(i("")));
    // b was added before a but comes after it in the file, so the lines do not follow the order of
    // adding. The earlier content is replaced, not added to.
    EXPECT_EQ(les(skjema / "ForsoktHentet.txt"), "\xEF\xBB\xBFhttp://v/a.xsd\r\nhttp://v/b.xsd\r\n");

    CTbSkjemaHandler annen(nullptr);
    annen.LeggTilForsoktHentet(u"gammel");
    // A failed read leaves the list as it was, so "gammel" is still there. The successful read
    // below replaces the list instead of merging into it, and "gammel" is gone.
    EXPECT_FALSE(annen.LesForsoktHentet(u16(data / "finnes-ikke")));
    EXPECT_TRUE(annen.ErForsoktHentet(u"gammel"));
    EXPECT_TRUE(annen.LesForsoktHentet(u16(skjema)));
    EXPECT_FALSE(annen.ErForsoktHentet(u"gammel"));
    EXPECT_TRUE(annen.ErForsoktHentet(u"http://v/a.xsd"));
    EXPECT_TRUE(annen.ErForsoktHentet(u"http://v/b.xsd"));
}

TEST_F(SkjemaFiler, RapporterAntallFeil)
{
    // Counts of 0 and -1 come back unchanged and without a message when the flag is false. A count
    // of 3 is reported with the number as text, yet returns 0, and the flag set to true gives a
    // message of its own even with no errors.
    EXPECT_EQ(handler.RapporterAntallFeil(u"/d.gml", 0, false), 0);
    EXPECT_EQ(handler.RapporterAntallFeil(u"/d.gml", -1, false), -1);
    EXPECT_TRUE(tjenester.Meldinger().empty());
    EXPECT_EQ(handler.RapporterAntallFeil(u"/d.gml", 3, false), 0);
    EXPECT_EQ(handler.RapporterAntallFeil(u"/d.gml", 0, true), 0);
    const auto m = tjenester.Meldinger();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].nr, 1173);
    EXPECT_EQ(m[0].etikett, u"/d.gml");
    EXPECT_EQ(m[0].tekst, u"3");
    EXPECT_EQ(m[1].nr, 1175);
}

TEST_F(SkjemaFiler, StatustekstTilVinduEllerStatuslinje)
{
    VinduOpptak vindu;
    CTbSkjemaHandler medVindu(nullptr, nullptr, &vindu);
    medVindu.VisTekst(u"Henter: x");
    medVindu.VisTekst(u"");
    medVindu.MeldFerdig();
    // Three calls give only two window messages: the empty text and MeldFerdig make one between
    // them. With no window, as for the fixture's handler, the text goes to the status line
    // instead.
    const std::vector<std::pair<int64_t, std::u16string>> ventet = {{2, u"Henter: x"}, {1, u""}};
    EXPECT_EQ(vindu.meldinger, ventet);
    handler.VisTekst(u"Henter: y");
    ASSERT_EQ(tjenester.Status().size(), 1u);
    EXPECT_EQ(tjenester.Status()[0], u"info Henter: y");
}

TEST_F(SkjemaFiler, DescribeFeatureTypeKoblinger)
{
    CTbSkjemaCache cache(&handler);
    // No link file has been written yet; the lookup answers with an empty path.
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(u"http://v/wfs?TYPENAME=a:B"), u"");

    const std::u16string url = u"http://v/wfs?REQUEST=DescribeFeatureType&TYPENAME=a:B";
    EXPECT_TRUE(cache.SkrivDescribeFeatureTypeKobling(url, i("v/a_B.xsd")));
    EXPECT_TRUE(cache.SkrivDescribeFeatureTypeKobling(u"http://v/wfs?TYPENAME=c:D", i("v/c_D.xsd")));
    // Never a record without a path, nor one that would break the lines.
    EXPECT_FALSE(cache.SkrivDescribeFeatureTypeKobling(u"http://v/tom", u""));
    EXPECT_FALSE(cache.SkrivDescribeFeatureTypeKobling(u"http://v/x\r\nhttp://v/y", i("y.xsd")));
    const std::string innhold = les(skjema / "DescribeFeatureTypeKobling.txt");
    EXPECT_EQ(innhold.substr(0, 3), "\xEF\xBB\xBF");
    // The two records were written by separate calls, but the mark stands only at the start: a
    // second one would become part of a URL line and spoil its match.
    EXPECT_EQ(innhold.find("\xEF\xBB\xBF", 3), std::string::npos);

    // Whole URLs match, in any case; a longer URL is another request.
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(url), i("v/a_B.xsd"));
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(
                  u"HTTP://V/WFS?REQUEST=DESCRIBEFEATURETYPE&TYPENAME=A:B"),
              i("v/a_B.xsd"));
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(url + u"&VERSION=2.0.0"), u"");
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(u"http://v/wfs?TYPENAME=c:D"), i("v/c_D.xsd"));
}

TEST_F(SkjemaFiler, DescribeFeatureTypeHoppOverTommeOgFremmedeStier)
{
    skriv(skjema / "DescribeFeatureTypeKobling.txt",
          "\xEF\xBB\xBF"
          "\r\n"                    // an empty line matches nothing
          "http://v/a\r\n\r\n"      // a record without a path
          "http://v/a\r\n/etc/passwd\r\n"
          "http://v/a\r\n" + u8(i("a.xsd")) + "\r\n"
          "http://v/sist\r\n");
    CTbSkjemaCache cache(&handler);
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(u"http://v/a"), i("a.xsd"));
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(u"http://v/sist"), u"");
    EXPECT_EQ(cache.FinnDescribeFeatureTypeKobling(u"http://v/annen"), u"");
}

TEST_F(SkjemaFiler, SjekkSkjemaFiler)
{
    const fs::path koblinger = skjema / "KoblingsFil.txt";
    skriv(skjema / "v/a.xsd", "<?xml version=\"1.0\"?><a/>");
    fs::create_directories(skjema / "v/mappe");
    const std::string s = u8(i(""));

    struct Tilfelle {
        std::string innhold;
        bool beholdt;
    };
    // One missing target inside the cache removes the whole link file, even when its other entries
    // are good, as in the last case. A folder counts as an existing target, as v/mappe shows in
    // the first.
    const Tilfelle tilfeller[] = {
        {"http://v/a.xsd;" + s + "v/a.xsd\r\nhttp://v/m;" + s + "v/mappe\r\n", true},
        // Lines without ";" and entries outside the cache decide nothing.
        {"uten semikolon\r\nhttp://x;/finnes/ikke.xsd\r\nhttp://v/a.xsd;" + s + "v/a.xsd\r\n", true},
        {"http://v/a.xsd;" + s + "v/a.xsd\r\nhttp://v/b.xsd;" + s + "v/b.xsd\r\n", false},
    };
    for (const auto& t : tilfeller) {
        // Written anew each time, since the check may have deleted it for the case before. The
        // check returns true whether or not it deletes the file.
        skriv(koblinger, t.innhold);
        EXPECT_TRUE(SjekkSkjemaFiler(u16(data.sti())));
        EXPECT_EQ(fs::exists(koblinger), t.beholdt) << t.innhold;
    }

    const fs::path forsokt = skjema / "ForsoktHentet.txt";
    // The size limit is inclusive: 8192 bytes are kept, and one byte more gets the file deleted.
    skriv(forsokt, std::string(8192, 'x'));
    SjekkSkjemaFiler(u16(data.sti()));
    EXPECT_TRUE(fs::exists(forsokt));
    skriv(forsokt, std::string(8193, 'x'));
    SjekkSkjemaFiler(u16(data.sti()));
    EXPECT_FALSE(fs::exists(forsokt));

    // The folder is empty at this point, which is what allows the check to remove it.
    fs::create_directories(data / "SkjemaOgKodelister");
    skriv(skjema / "SisteNettstier.txt", "x");
    SjekkSkjemaFiler(u16(data.sti()));
    EXPECT_FALSE(fs::exists(data / "SkjemaOgKodelister"));
    EXPECT_FALSE(fs::exists(skjema / "SisteNettstier.txt"));
    // An old folder that is not empty stays.
    skriv(data / "SkjemaOgKodelister/x.xsd", "x");
    SjekkSkjemaFiler(u16(data.sti()));
    EXPECT_TRUE(fs::exists(data / "SkjemaOgKodelister/x.xsd"));
}
