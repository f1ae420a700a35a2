// Formatted texts: brackets, pieces of at most 79 characters, tags, and
// drawings of "..F-STRENG" texts: line breaks, bold, bad brackets.
#include <gtest/gtest.h>

#include "FStreng.h"
#include "HL_Melding.h"
#include "LesTegneregler.h"
#include "TegneTestBilde.h"

namespace {

TEST(FStreng, Klammer)
{
    struct Tilfelle {
        const char16_t* tekst;
        bool ok, likt;
    };
    const Tilfelle tabell[] = {
        {u"A<SUP>2</SUP>", true, true}, {u"x<y", true, false},  {u"a>b<c", false, true}, {u"<<a>", false, false},
        {u"<B>Fet</B>", true, true},    {u"ingen", true, true}, {u"<a>>", false, false},
    };
    for (const auto& c : tabell) {
        bool likt = !c.likt;
        EXPECT_EQ(TR_FStrengKlammer(c.tekst, &likt), c.ok) << std::string(c.tekst, c.tekst + 3);
        EXPECT_EQ(likt, c.likt);
    }
}

TEST(FStreng, StykkerOgRenTekst)
{
    auto s = TR_FStrengStykker(u"H<SUB>2</SUB>O<FOO>");
    ASSERT_EQ(s.size(), 6u);
    EXPECT_FALSE(s[0].tagg);
    EXPECT_EQ(s[0].tekst, u"H");
    EXPECT_TRUE(s[1].tagg);
    EXPECT_EQ(s[1].tekst, u"SUB");
    EXPECT_EQ(s[3].tekst, u"/SUB");
    EXPECT_EQ(s[4].tekst, u"O");
    EXPECT_EQ(s[5].tekst, u"FOO");
    EXPECT_EQ(TR_FStrengRen(u"H<SUB>2</SUB>O<FOO>"), u"H2O");
    EXPECT_EQ(TR_FStrengRen(u"x<y"), u"x");
    // A run of 200 characters: pieces of at most 79, nothing lost.
    const std::u16string lang(200, u'a');
    s = TR_FStrengStykker(lang + u"<B>" + lang);
    size_t sum = 0;
    for (const auto& p : s) {
        EXPECT_LE(p.tekst.size(), 79u);
        if (!p.tagg)
            sum += p.tekst.size();
    }
    EXPECT_EQ(sum, 400u);
    EXPECT_EQ(TR_FStrengRen(lang), lang);
}

TEST(FStreng, Tagger)
{
    FStrengTilstand s;
    s.hoyde = s.naaHoyde = 300;
    s.normalVekt = 400;
    TR_FStrengTagg(s, u"sup");
    EXPECT_EQ(s.naaHoyde, 198);
    EXPECT_EQ(s.tagg, 2);
    TR_FStrengTagg(s, u"/SUP");
    EXPECT_EQ(s.naaHoyde, 300);
    TR_FStrengTagg(s, u"B");
    EXPECT_EQ(s.vekt, 700);
    TR_FStrengTagg(s, u"/b");
    EXPECT_EQ(s.vekt, 400);
    TR_FStrengTagg(s, u"BR");
    EXPECT_EQ(s.linje, 0); // only in a .TEKST of fewer than 4 points
    s.linjeskiftTillatt = true;
    TR_FStrengTagg(s, u"BR");
    EXPECT_EQ(s.linje, 1);
    EXPECT_EQ(s.tagg, 5);
}

struct FStrengFonter {
    FStrengFonter()
    {
        TR_SettFontSjekk([](std::u16string_view) { return true; });
    }
    ~FStrengFonter() { TR_SettFontSjekk({}); }
};

const std::string kFRegel = ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..BRUK-REGEL Navn\n"
                            ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..F-STRENG\n...DIMENSJON 4\n";

std::string ftekst(const std::string& verdi, int punkter = 1)
{
    std::string p;
    for (int i = 0; i < punkter; ++i)
        p += nø(20 + 40 * i, 120);
    return ".TEKST 1:\n..OBJTYPE Navn\n..F-STRENG \"" + verdi + "\"\n..NØ\n" + p;
}

// The rows (north) that hold dark pixels.
std::vector<int> morkeRader(const Tegning& d)
{
    std::vector<int> rader;
    for (int n = 1; n < 200; ++n) {
        bool mork = false;
        for (int a = 0; a < 200 && !mork; ++a) {
            const uint32_t c = d.Farge(a, n);
            mork = (c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128;
        }
        if (mork)
            rader.push_back(n);
    }
    return rader;
}

TEST(FStreng, LinjeskiftGirToLinjer)
{
    Tegning d(ftekst("HHH<BR>HHH"), kFRegel);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    const auto rader = morkeRader(d);
    ASSERT_FALSE(rader.empty());
    // Two bands of rows with a gap between, the second below the first.
    int baand = 1;
    for (size_t i = 1; i < rader.size(); ++i)
        baand += rader[i] != rader[i - 1] + 1;
    EXPECT_EQ(baand, 2);
    EXPECT_LT(rader.front(), 120 - 3);

    // With four points the break is ignored: one band.
    Tegning e(ftekst("HHH<BR>HHH", 4), kFRegel, 3780.0, "_fire");
    e.TegnAlle();
    const auto r4 = morkeRader(e);
    ASSERT_FALSE(r4.empty());
    int b4 = 1;
    for (size_t i = 1; i < r4.size(); ++i)
        b4 += r4[i] != r4[i - 1] + 1;
    EXPECT_EQ(b4, 1);
}

TEST(FStreng, FetSkriftOgUkjenteTagger)
{
    Tegning vanlig(ftekst("HHHH"), kFRegel, 3780.0, "_vanlig");
    vanlig.TegnAlle();
    Tegning fet(ftekst("<B>HHHH</B><FOO>"), kFRegel, 3780.0, "_fet");
    fet.TegnAlle();
    const int v = vanlig.TellIkkeHvit(0, 1, 199, 199), f = fet.TellIkkeHvit(0, 1, 199, 199);
    EXPECT_GT(v, 20);
    EXPECT_GT(f, v); // heavier strokes
}

TEST(FStreng, FeilKlammerTegnerIngenting)
{
    Tegning d(ftekst("a>b<c"), kFRegel);
    d.TegnAlle();
    EXPECT_EQ(d.TellIkkeHvit(0, 1, 199, 199), 0);
    // An unclosed tag: the text before it only.
    Tegning x(ftekst("HH<y"), kFRegel, 3780.0, "_aapen");
    x.TegnAlle();
    Tegning h(ftekst("HH"), kFRegel, 3780.0, "_hh");
    h.TegnAlle();
    EXPECT_GT(x.TellIkkeHvit(0, 1, 199, 199), 10);
    EXPECT_EQ(x.TellIkkeHvit(0, 1, 199, 199), h.TellIkkeHvit(0, 1, 199, 199));
}

} // namespace

namespace {

TEST(FStreng, OmrissRundtFormatertTekst)
{
    // The outline is stroked round every piece, the tagged ones included,
    // and the letters are drawn over it.
    const std::string regel = kFRegel + "...OMRISS-RGB 255 0 0\n...OMRISS-BREDDE 0.8\n";
    Tegning d(ftekst("H<B>H</B><SUP>2</SUP>"), regel);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();
    Tegning uten(ftekst("H<B>H</B><SUP>2</SUP>"), kFRegel, 3780.0, "_uten");
    uten.TegnAlle();
    EXPECT_EQ(uten.Tell(kRod, 0, 1, 199, 199), 0);
    const int rod = d.Tell(kRod, 0, 1, 199, 199);
    EXPECT_GT(rod, 40);
    // Dark letters remain inside the outline.
    EXPECT_GT(static_cast<int>(morkeRader(d).size()), 5);
    // The superscript's outline stands above the letters' tops.
    int hoyesteRod = 0, hoyesteMork = 0;
    for (int n = 1; n < 200; ++n)
        for (int a = 0; a < 200; ++a) {
            if (d.Farge(a, n) == kRod)
                hoyesteRod = n;
            if (uten.Farge(a, n) != kHvit)
                hoyesteMork = std::max(hoyesteMork, n);
        }
    EXPECT_GE(hoyesteRod, hoyesteMork);
}

} // namespace

namespace {

TEST(FStreng, TaggfonterLangsLinje)
{
    // Along a line (a .TEKST of four points) the letters take the fonts of
    // their tags: bold strokes are heavier, superscript letters smaller.
    Tegning vanlig(ftekst("HHHH", 4), kFRegel, 3780.0, "_vanlig");
    vanlig.TegnAlle();
    Tegning fet(ftekst("<B>HHHH</B>", 4), kFRegel, 3780.0, "_fet");
    fet.TegnAlle();
    Tegning hevet(ftekst("<SUP>HHHH</SUP>", 4), kFRegel, 3780.0, "_hevet");
    hevet.TegnAlle();
    const int v = vanlig.TellIkkeHvit(0, 1, 199, 199);
    EXPECT_GT(v, 20);
    EXPECT_GT(fet.TellIkkeHvit(0, 1, 199, 199), v);
    EXPECT_LT(hevet.TellIkkeHvit(0, 1, 199, 199), v);
    EXPECT_LT(morkeRader(hevet).size(), morkeRader(vanlig).size());
}

TEST(FStreng, HevetOgSenketLangsLinje)
{
    // Along a line the superscript stands a third of the ascent above the
    // line's letters and the subscript as far below; a closed tag brings the
    // letters back. A bad bracket draws nothing there either.
    Tegning vanlig(ftekst("HHHH", 4), kFRegel, 3780.0, "_vanlig");
    vanlig.TegnAlle();
    const auto v = morkeRader(vanlig);
    ASSERT_FALSE(v.empty());
    struct Tilfelle {
        const char* tekst;
        int retning; // the lowest dark row: 1 above the plain text's, -1 below, 0 the same
    };
    for (const Tilfelle t : {Tilfelle{"<SUP>HHHH</SUP>", 1}, Tilfelle{"<SUB>HHHH</SUB>", -1},
                             Tilfelle{"<SUP>H</SUP>HHH", 0}, Tilfelle{"<B>HHHH</B>", 0}}) {
        Tegning d(ftekst(t.tekst, 4), kFRegel, 3780.0, "_tilfelle");
        d.TegnAlle();
        const auto r = morkeRader(d);
        ASSERT_FALSE(r.empty()) << t.tekst;
        if (t.retning > 0)
            EXPECT_GT(r.front(), v.front() + 1) << t.tekst;
        else if (t.retning < 0)
            EXPECT_LT(r.front(), v.front() - 1) << t.tekst;
        else
            EXPECT_NEAR(r.front(), v.front(), 1) << t.tekst;
    }
    Tegning feil(ftekst("a>b<c", 4), kFRegel, 3780.0, "_feil");
    feil.TegnAlle();
    EXPECT_EQ(feil.TellIkkeHvit(0, 1, 199, 199), 0);
}

TEST(FStreng, KlammefeilErMelding97EnGangPerTekst)
{
    // The bracket check runs once a text and reports through the numbered
    // messages: message 97 with the group's first line, logged at the
    // table's level, both for an open tag and for a broken alternation.
    for (const char* tekst : {"HH<y", "a>b<c"}) {
        SCOPED_TRACE(tekst);
        Tegning d(ftekst(tekst), kFRegel, 3780.0, "_logg");
        ASSERT_EQ(d.lest, 1);
        BoksOpptak bokser;
        HL_NullstillHoyesteNivaa();
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        d.TegnAlle();
        const std::string logg = ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
        size_t antall = 0;
        for (size_t p = logg.find("Feil i klammene"); p != std::string::npos; p = logg.find("Feil i klammene", p + 1))
            ++antall;
        EXPECT_EQ(antall, 1u) << logg;
        EXPECT_NE(logg.find("(TegnFStreng_SjekkKlammer)"), std::string::npos) << logg;
        EXPECT_NE(logg.find(".TEKST 1:"), std::string::npos) << logg;
        EXPECT_EQ(HL_HoyesteNivaa(), 2);
        EXPECT_TRUE(bokser.bokser.empty());
        EXPECT_NE(HL_HentMeldingstekst(97, u"x").find(u"Feil i klammene (< >) i ..F-STRENG: x"), std::u16string::npos);
    }
}

TEST(FStreng, HevingEtterTagger)
{
    const std::pair<const char16_t*, std::vector<int16_t>> tilfeller[] = {
        {u"a<SUP>b</SUP>c", {0, 1, 0}},
        {u"a<SUB>b</SUB>c", {0, -1, 0}},
        {u"<SUP>a<B>b</B></SUP>c", {1, 1, 0}},
        {u"a<BR>b<FOO>c", {0, 0, 0}},
    };
    for (const auto& [tekst, heving] : tilfeller) {
        const auto f = TR_FStrengTegnfonter(tekst, 300, 400, 0);
        ASSERT_EQ(f.size(), heving.size());
        for (size_t i = 0; i < f.size(); ++i)
            EXPECT_EQ(f[i].heving, heving[i]) << i;
    }
}

TEST(FStreng, TegnfonterEtterTagger)
{
    const auto f = TR_FStrengTegnfonter(u"a<B>b<SUP>c</SUP></B><I>d<U>e", 300, 400, 0);
    ASSERT_EQ(f.size(), TR_FStrengRen(u"a<B>b<SUP>c</SUP></B><I>d<U>e").size());
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].vekt, 400);
    EXPECT_EQ(f[1].vekt, 700);
    EXPECT_EQ(f[2].hoyde, 198);
    EXPECT_EQ(f[2].vekt, 700);
    EXPECT_EQ(f[3].hoyde, 300);
    EXPECT_EQ(f[3].vekt, 400);
    EXPECT_EQ(f[3].kursiv, 1);
    EXPECT_EQ(f[4].understrek, 1);
}

} // namespace
