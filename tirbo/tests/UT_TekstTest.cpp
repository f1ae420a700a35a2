// Text utilities: words and fields, copying, cutting, justifying, quoting and
// the capitalisation rule.
#include <gtest/gtest.h>

#include <cerrno>
#include <locale.h>
#include <string>
#include <vector>

#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

std::u16string sTekstTest(const char16_t* t) { return t; }

// kode tells what ended the word: the separator's code, 32 for a blank or the end of the text, the
// quote's code for a quoted word, and 0 when no word was found. maks counts the terminating zero,
// so 3 gives two characters.
struct OrdTilfelle {
    const char16_t* tekst;
    int16_t start;
    int16_t maks;
    const char16_t* ord;
    int16_t kode;
    int16_t neste;
};

TEST(UT_HentOrd, Tabell)
{
    const OrdTilfelle tilfeller[] = {
        {u"  ,  ABC;DEF", 0, 60, u"ABC", 59, 9},
        {u"  ,  ABC;DEF", 9, 60, u"DEF", 32, 12},
        {u"\"A B\" C", 0, 60, u"A B", 34, 5},
        {u"'x y' z", 0, 60, u"x y", 39, 5},
        {u"\"uten slutt", 0, 60, u"uten slutt", 34, 11},
        {u"", 0, 60, u"", 0, 0},
        {u"   ", 0, 60, u"", 0, 3},
        {u"ab,cd", 0, 60, u"ab", 44, 3},
        {u"abc def", 0, 60, u"abc", 32, 3},
        {u"abcdef", 0, 3, u"ab", 32, 6},    // cut, but all consumed
        {u"kort", 99, 60, u"", 0, 4},       // start beyond the text
    };
    for (const auto& t : tilfeller) {
        // Filled with values no row expects, so the empty word and the position must be written
        // even when nothing is found.
        char16_t mal[64] = {u'x'};
        int16_t neste = -7;
        const int16_t kode = UT_HentOrd(t.tekst, t.start, &neste, t.maks, mal);
        EXPECT_EQ(sTekstTest(mal), sTekstTest(t.ord)) << UT_TilUtf8(t.tekst);
        EXPECT_EQ(kode, t.kode) << "start " << t.start;
        // A comma or semicolon after the word is stepped over but a blank is not: "ab,cd" gives 3
        // and so does "abc def". A start beyond the text is held at its length, 4 for "kort".
        EXPECT_EQ(neste, t.neste) << "start " << t.start;
    }
}

TEST(UT_HentOrdStreng, LesesSomUT_HentOrdUtenGrense)
{
    // The word is far longer than the buffers used above. The semicolon and blank in front are
    // skipped, and neste then carries the position from call to call until 0 tells that the text
    // is used up.
    const std::u16string lang = u"; " + std::u16string(500, u'a') + u" neste";
    std::u16string ord;
    int64_t neste = 0;
    EXPECT_EQ(UT_HentOrdStreng(lang, 0, &neste, ord), 32);
    EXPECT_EQ(ord.size(), 500u);
    EXPECT_EQ(UT_HentOrdStreng(lang, neste, &neste, ord), 32);
    EXPECT_EQ(ord, u"neste");
    EXPECT_EQ(UT_HentOrdStreng(lang, neste, &neste, ord), 0);
}

TEST(UT_HentFelt, SeparatorerOgKomma)
{
    // In " , 12" the comma and the blanks around it are skipped, and the field ends with the text
    // at 5. A text of blanks leaves neste at 0, where UT_HentOrd moves it to the end.
    struct T {
        const char16_t* tekst;
        const char16_t* felt;
        int16_t kode;
        int16_t neste;
    } tilfeller[] = {
        {u" 12 34", u"12", 32, 3},
        {u"12,34", u"12", 44, 3},
        {u" , 12", u"12", 32, 5},  // a leading comma is stepped over
        {u"a;b c", u"a;b", 32, 3}, // semicolon is no separator here
        {u"  ", u"", 0, 0},
    };
    for (const auto& t : tilfeller) {
        char16_t mal[32];
        int16_t neste = 0;
        EXPECT_EQ(UT_HentFelt(t.tekst, 0, &neste, 32, mal), t.kode) << UT_TilUtf8(t.tekst);
        EXPECT_EQ(sTekstTest(mal), sTekstTest(t.felt));
        EXPECT_EQ(neste, t.neste);
    }
    char16_t mal[32];
    int16_t neste = 0;
    // Here the caller gives the separators, so the semicolon that was part of the field above now
    // ends it, and its code 59 is returned.
    EXPECT_EQ(UT_HentFeltMedSkille(u"a;b c", 0, &neste, u";", 32, mal), 59);
    EXPECT_EQ(sTekstTest(mal), u"a");
    EXPECT_EQ(neste, 2);
}

TEST(UT_KopierTekst, KutterOgMelder)
{
    char16_t mal[4];
    EXPECT_EQ(UT_KopierTekst(mal, u"abc", 4), 0);
    EXPECT_EQ(sTekstTest(mal), u"abc");
    // Too long a text is cut and still terminated; the result other than 0 is the one sign that
    // something was lost.
    EXPECT_NE(UT_KopierTekst(mal, u"abcd", 4), 0);
    EXPECT_EQ(sTekstTest(mal), u"abc");

    char16_t buf[6] = u"ab";
    // The size is that of the whole buffer, not of the room left. After "abcd" there is room for
    // one more character and the zero, so just the e of "efg" goes in.
    EXPECT_TRUE(UT_TilfoyTekst(buf, u"cd", 6));
    EXPECT_EQ(sTekstTest(buf), u"abcd");
    EXPECT_FALSE(UT_TilfoyTekst(buf, u"efg", 6));
    EXPECT_EQ(sTekstTest(buf), u"abcde");
}

TEST(UT_DelStreng, Tabell)
{
    // Both start and slutt are part of the piece, counted from 0: 1 and 3 give "bcd". -1 for both
    // takes the whole text without the blanks at its ends, and a slutt past the end is held there.
    struct T {
        const char16_t* tekst;
        int32_t start, slutt;
        size_t storrelse;
        const char16_t* ut;
    } tilfeller[] = {
        {u"  abc  ", -1, -1, 20, u"abc"},
        {u"abcdef", 1, 3, 20, u"bcd"},
        {u"abcdef", 2, 99, 20, u"cdef"},
        {u"abcdef", 6, 8, 20, u""},
        {u"abcdef", 0, 5, 4, u"abc"},
        {u"     ", -1, -1, 20, u""},
    };
    for (const auto& t : tilfeller) {
        char16_t mal[20] = u"x";
        UT_DelStreng(t.tekst, t.start, t.slutt, mal, t.storrelse);
        EXPECT_EQ(sTekstTest(mal), sTekstTest(t.ut)) << t.start << "," << t.slutt;
    }
}

TEST(UT_Juster, Modi)
{
    // < and > remove all blanks, also inner ones, and put the text to the left or right; ` and /
    // do the same but keep inner blanks. Fill characters already at the ends are stripped too, and
    // an unknown mode just cuts to seven characters.
    struct T {
        char16_t modus;
        char16_t fyll;
        const char16_t* inn;
        const char16_t* ut;
    } tilfeller[] = {
        {u'<', u'*', u" a b ", u"ab*****"},
        {u'/', u'*', u" a b ", u"****a b"},
        {u'>', u'*', u" a b ", u"*****ab"},
        {u'`', u'*', u" a b ", u"a b****"},
        {u'<', u'*', u"**x**", u"x******"},
        {u'<', u'*', u"   ", u"*******"},
        {u'?', u'*', u"abcdefghij", u"abcdefg"},
    };
    for (const auto& t : tilfeller) {
        char16_t buf[16];
        std::u16string inn(t.inn);
        std::copy(inn.begin(), inn.end(), buf);
        // std::copy took the characters without the terminating zero, so it is set here before the
        // text is changed in place.
        buf[inn.size()] = 0;
        UT_Juster(t.modus, t.fyll, 8, buf);
        EXPECT_EQ(sTekstTest(buf), sTekstTest(t.ut)) << char(t.modus);
    }
}

TEST(UT_TilFelt, KutterFraVenstreOgHoyrejusterer)
{
    char16_t mal[16];
    // The width again counts the zero. The end of the text is kept, "345", and 0 tells that it was
    // cut.
    EXPECT_EQ(UT_TilFelt(u"12345", 4, mal), 0);
    EXPECT_EQ(sTekstTest(mal), u"345");
    EXPECT_EQ(UT_TilFelt(u"12", 5, mal), 1);
    EXPECT_EQ(sTekstTest(mal), u"  12");
    EXPECT_EQ(UT_TilFelt(u"1234", 5, mal), 1);
    EXPECT_EQ(sTekstTest(mal), u"1234");
}

TEST(UT_SettAnforsel, Tabell)
{
    // A quote character as q first drops quotes at the ends, even an unmatched one, and then sets
    // q around the text. F takes quotes off, inner ones of the same kind included, but only if the
    // text begins with one. "abc" needs 3 + 2 + 1 = 6 places; with 5 it is left unchanged and -1
    // returned.
    struct T {
        const char16_t* inn;
        char16_t q;
        size_t storrelse;
        int resultat;
        const char16_t* ut;
    } tilfeller[] = {
        {u"abc", u'"', 10, 0, u"\"abc\""},
        {u"'abc'", u'"', 10, 0, u"\"abc\""},
        {u"'abc", u'"', 10, 0, u"\"abc\""},
        {u"\"", u'\'', 10, 0, u"''"},
        {u"", u'"', 10, 0, u"\"\""},
        {u"abc", u'"', 5, -1, u"abc"},
        {u"abc", u'"', 6, 0, u"\"abc\""},
        {u"\"a\"b\"", u'F', 10, 0, u"ab"},
        {u"'a'b", u'F', 10, 0, u"ab"},
        {u"a'b", u'F', 10, 0, u"a'b"},
        {u"abc", u'x', 10, 0, u"abc"},
    };
    for (const auto& t : tilfeller) {
        char16_t buf[16];
        std::u16string inn(t.inn);
        std::copy(inn.begin(), inn.end(), buf);
        buf[inn.size()] = 0;
        EXPECT_EQ(UT_SettAnforsel(buf, t.q, t.storrelse), t.resultat) << inn.size();
        EXPECT_EQ(sTekstTest(buf), sTekstTest(t.ut)) << inn.size();
    }
}

TEST(UT_StorBokstav, NorskeOgSamiskeBokstaver)
{
    EXPECT_EQ(UT_StoreBokstaverStreng(u"æøå abc čđŋšŧž áäèïñöń"), u"ÆØÅ ABC ČĐŊŠŦŽ ÁÄÈÏÑÖŃ");
    // é and ü are kept when made upper case, but É does become é the other way, so the two rules
    // are not each other's inverse.
    EXPECT_EQ(UT_StorBokstav(u'é'), u'é');
    EXPECT_EQ(UT_StorBokstav(u'ü'), u'ü');
    EXPECT_EQ(UT_SmaaBokstaverStreng(u"ÆØÅ ABC ČŊŽ É"), u"æøå abc čŋž é");
}

TEST(UT_Sammenlign, NavnOgStrenger)
{
    // The name ends at the blank, so what follows it does not count; a further letter, as in
    // OBJTYPEX, makes it another name.
    EXPECT_TRUE(UT_SammenlignNavn(u"..OBJTYPE Veg", u"..objtype"));
    EXPECT_TRUE(UT_SammenlignNavn(u"..OBJTYPE", u"..OBJTYPE"));
    EXPECT_FALSE(UT_SammenlignNavn(u"..OBJTYPEX", u"..OBJTYPE"));
    EXPECT_EQ(UT_SammenlignI(u"æble", u"ÆBLE"), 0);
    EXPECT_EQ(UT_SammenlignI(u"a", u"b"), -1);
    EXPECT_EQ(UT_SammenlignI(u"ab", u"a"), 1);
    EXPECT_EQ(UT_SammenlignI(u"Z", u"å"), -1); // by code units
    EXPECT_EQ(UT_FinnDelstreng(u"abcabc", u"ca"), 2);
    EXPECT_EQ(UT_FinnDelstreng(u"abc", u"x"), -1);
    // An empty search text is found at 0, except in an empty text, where the answer is -1.
    EXPECT_EQ(UT_FinnDelstreng(u"", u""), -1);
    EXPECT_EQ(UT_FinnDelstreng(u"abc", u""), 0);
    EXPECT_EQ(UT_FinnI(u"..Høyde", u"HØYDE"), 2);
    EXPECT_EQ(UT_FinnI(u"abc", u""), 0);
    EXPECT_EQ(UT_FinnI(u"abc", u"abcd"), -1);
}

TEST(UT_Blanke, FjernOgKomprimer)
{
    // Blanks at the ends go, and each run inside, tabs and wide spaces included, becomes one
    // space. The arrays are writable because the work is done in place.
    char16_t a[] = u"  a \t b\u2003 c \r\n";
    EXPECT_EQ(sTekstTest(UT_KomprimerBlanke(a)), u"a b c");
    char16_t b[] = u"abc \t ";
    EXPECT_EQ(sTekstTest(UT_FjernBlankeHoyre(b)), u"abc");
    char c[] = "abc\x0b \r";
    EXPECT_EQ(std::string(UT_FjernBlankeHoyre8bit(c)), "abc");
    // No-break spaces are not white space.
    EXPECT_FALSE(UT_ErBlank(u'\u00A0'));
    EXPECT_TRUE(UT_ErBlank(u'\u3000'));
}

TEST(UT_Trim, OgSplitt)
{
    std::u16string t = u"xxabcxx";
    EXPECT_EQ(UT_Trim(t, u"x"), u"abc");
    t = u"xxx";
    EXPECT_EQ(UT_TrimVenstre(t, u"x"), u"");
    t = u"--a--";
    EXPECT_EQ(UT_TrimHoyre(t, u"-"), u"--a");

    std::vector<std::u16string> liste;
    // Empty pieces are kept, also after the last separator, so three separators give four pieces
    // and an empty text gives one.
    UT_SplittStreng(liste, u"a;;b;", u";");
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"a", u"", u"b", u""}));
    liste.clear();
    UT_SplittStreng(liste, u"", u";");
    EXPECT_EQ(liste, (std::vector<std::u16string>{u""}));
    liste.clear();
    // The separator is taken as a whole. Were < and > two separators, there would be an empty
    // piece between a and b.
    UT_SplittStreng(liste, u"a<>b", u"<>");
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"a", u"b"}));
}

TEST(UT_StrTok, SomCsTokenizer)
{
    char16_t t[] = u",,a,b;;c";
    // Carries the position between the calls: the text is given the first time and a null pointer
    // after that. Unlike UT_SplittStreng, runs of separators give no empty pieces.
    char16_t* ctx = nullptr;
    std::vector<std::u16string> deler;
    for (char16_t* p = UT_StrTok(t, u",;", &ctx); p; p = UT_StrTok(nullptr, u",;", &ctx))
        deler.emplace_back(p);
    EXPECT_EQ(deler, (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

// The system's text in the language of the messages locale, as UTF-8
// whatever the locale's character set.
TEST(UT_StrError, TekstPaaBrukerensSpraak)
{
    struct Sprak {
        const char* locale;
        std::u16string enoent, enospc;
    };
    const Sprak sprak[] = {
        {"C.UTF-8", u"No such file or directory", u"No space left on device"},
        {"nb_NO.UTF-8", u"Ingen slik fil eller filkatalog", u"Ikke mer plass på enheten"},
        {"nb_NO.ISO-8859-1", u"Ingen slik fil eller filkatalog", u"Ikke mer plass på enheten"},
    };
    for (const Sprak& s : sprak) {
        SCOPED_TRACE(s.locale);
        locale_t l = newlocale(LC_ALL_MASK, s.locale, locale_t(nullptr));
        // A locale that is not installed is passed over, except nb_NO.UTF-8, whose absence fails
        // the test.
        if (!l) {
            // The Latin-1 locale is made by hand only; the others by the test set-up.
            ASSERT_NE(std::string(s.locale), "nb_NO.UTF-8") << "localedef -i nb_NO -f UTF-8 nb_NO.UTF-8";
            continue;
        }
        // Applies to this thread alone and gives back the locale that was in use, so that it can
        // be restored.
        const locale_t forrige = uselocale(l);
        char16_t mal[64];
        EXPECT_EQ(UT_StrError(mal, 64, ENOENT), 0);
        EXPECT_EQ(sTekstTest(mal), s.enoent);
        // The å in the Norwegian text is one byte in ISO-8859-1 and two in UTF-8, so this row
        // fails if the locale's own character set is not followed.
        EXPECT_EQ(UT_StrError(ENOSPC), s.enospc);
        char16_t liten[4];
        // Too small a buffer gives ERANGE, but still holds the first three characters and the
        // zero.
        EXPECT_EQ(UT_StrError(liten, 4, ENOENT), ERANGE);
        EXPECT_EQ(sTekstTest(liten), s.enoent.substr(0, 3));
        // Must come before freelocale, as a locale may not be freed while the thread uses it.
        uselocale(forrige);
        freelocale(l);
    }
}

} // namespace
