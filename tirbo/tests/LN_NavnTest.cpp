// The name table of a data file and the quality values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// Each test starts from a table holding just the standard names, which SetUp puts in. The recorder
// gathers the messages and log text the tests check, and nr and ant take what the last packing or
// lookup gave.
class Navn : public ::testing::Test {
protected:
    void SetUp() override { t.LN_InitNavn(&tab); }
    CTirboTjenesterOpptak opptak;
    // Members are made in this order and destroyed in reverse, so the recorder is installed before
    // t exists and stays until t is gone.
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_NAVNETABELL tab;
    int16_t nr = -1;
    uint8_t ant = 0;
};

TEST_F(Navn, Standardnavn)
{
    // The standard names take numbers 0 to 42, so the first name a test adds gets 43.
    EXPECT_EQ(tab.sAntNavn, 43);
    EXPECT_EQ(std::u16string(t.LN_GetNavn(&tab, 12)), u".FLATE");
    EXPECT_EQ(tab.Navn[12].ucNiva, 1);
    EXPECT_EQ(tab.Navn[12].ucBrukt, 0);
    // An entry without a name gives an empty text; a number outside the table, above or below,
    // gives null.
    EXPECT_EQ(std::u16string(t.LN_GetNavn(&tab, 27)), u"");
    EXPECT_EQ(t.LN_GetNavn(&tab, 43), nullptr);
    EXPECT_EQ(t.LN_GetNavn(&tab, -1), nullptr);
    EXPECT_EQ(std::u16string(t.LN_NavnTekst(&tab, 22)), u"22            .HODE");
    EXPECT_EQ(std::u16string(t.LN_NavnTekst(&tab, 43)), u"");
}

TEST_F(Navn, PakkNavn)
{
    // The result is the level, the number of leading dots. A name already in the table keeps its
    // number and is marked as used.
    EXPECT_EQ(t.LN_PakkNavn(&tab, u"..OBJTYPE", &nr, &ant), 2);
    EXPECT_EQ(nr, 41);
    EXPECT_EQ(ant, 1);
    EXPECT_EQ(tab.Navn[41].ucBrukt, 1);
    EXPECT_EQ(t.LN_PakkNavn(&tab, u"..IDENT", &nr, &ant), 2);
    EXPECT_EQ(nr, 43);
    EXPECT_EQ(ant, 255);
    EXPECT_EQ(tab.sAntNavn, 44);
    // Case counts.
    EXPECT_EQ(t.LN_PakkNavn(&tab, u"..objtype", &nr, &ant), 2);
    EXPECT_EQ(nr, 44);
    // An unknown property name is added without a message, unlike the unknown group name in the
    // next test.
    EXPECT_TRUE(opptak.Meldinger().empty());
}

TEST_F(Navn, UkjentGruppenavn)
{
    EXPECT_EQ(t.LN_PakkNavn(&tab, u".VEG", &nr, &ant), -1);
    ASSERT_EQ(opptak.Meldinger().size(), 1u);
    EXPECT_EQ(opptak.Meldinger()[0].nr, 1022);
    EXPECT_EQ(opptak.Meldinger()[0].etikett, u"(LN_PakkNavn)");
    EXPECT_EQ(opptak.Meldinger()[0].tekst, u" \".VEG\"");
    // The first call entered the name although it returned -1, so the second finds it, gives level
    // 1 and reports nothing more.
    EXPECT_EQ(t.LN_PakkNavn(&tab, u".VEG", &nr, &ant), 1);
    EXPECT_EQ(opptak.Meldinger().size(), 1u);
}

TEST_F(Navn, LangtNavnFyllerIkkeTabellen)
{
    const std::u16string lang = u".." + std::u16string(60, u'X');
    t.LN_PakkNavn(&tab, lang, &nr, &ant);
    const int16_t forste = nr;
    // The name has 62 characters and the table keeps 49. Were the full text compared with the cut
    // one, each call would add an entry and the 500 places would run out before the 600 rounds
    // end.
    for (int i = 0; i < 600; ++i)
        t.LN_PakkNavn(&tab, lang, &nr, &ant);
    EXPECT_EQ(nr, forste);
    EXPECT_EQ(tab.sAntNavn, 44);
    EXPECT_EQ(std::u16string(t.LN_GetNavn(&tab, nr)).size(), 49u);
}

TEST_F(Navn, FullTabellFeilerUtenAaAvslutte)
{
    // One differing character makes each name new, filling the places from 43 to 499.
    for (int i = tab.sAntNavn; i < LN_MAX_NAVN; ++i)
        t.LN_PakkNavn(&tab, u"..N" + std::u16string(1, static_cast<char16_t>(0x100 + i)), &nr, &ant);
    EXPECT_EQ(tab.sAntNavn, 500);
    try {
        t.LN_PakkNavn(&tab, u"..EN_FOR_MYE", &nr, &ant);
        ADD_FAILURE() << "no fault";
    } catch (const CTirboFilFeil& e) {
        EXPECT_EQ(e.nr, 1021);
    }
    EXPECT_EQ(opptak.Meldinger().back().nr, 1021);
    EXPECT_NE(opptak.LoggTekst().find("Utskrift av navnetabellen:"), std::string::npos);
}

TEST_F(Navn, FinnNavn)
{
    // Lookup ignores case, where packing does not, and takes only the name before the blank.
    EXPECT_EQ(t.LN_FinnNavn(&tab, u"..objtype Veg", &nr), 2);
    EXPECT_EQ(nr, 41);
    EXPECT_EQ(t.LN_FinnNavn(&tab, u"..ENHET-H 0.1", &nr), 2);
    EXPECT_EQ(nr, 30);
    EXPECT_EQ(t.LN_FinnNavn(&tab, u"..UKJENT 1", &nr), 0);
    EXPECT_EQ(t.LN_TestEnhet(&tab, u"...ENHET 0.01"), 1);
    EXPECT_EQ(t.LN_TestEnhet(&tab, u"..ENHET-H 0.01"), 0);
    EXPECT_EQ(t.LN_TestEnhetH(&tab, u"..ENHET-H 0.01"), 1);
    EXPECT_EQ(t.LN_TestEnhetD(&tab, u"..ENHET-H 0.01"), 0);
    EXPECT_EQ(CTirbo::LN_TestOy(u"..REF :1 (:2)"), 1);
    EXPECT_EQ(CTirbo::LN_GetNiva(u"...KP 1"), 3);
}

// The first name of the table that the text begins with, followed by a
// blank or the end, without regard to case: as UT_SammenlignNavn says, for
// names that differ only in case, in letters beyond ASCII, and texts that
// only begin like a name.
TEST_F(Navn, FinnNavnSomSammenlignNavn)
{
    uint8_t antPar = 0;
    // The longest name there is room for, and one with a blank in it.
    const std::u16string lengst = u".." + std::u16string(LN_NAVN_LENGDE - 3, u'X');
    // Names differing only in case get entries of their own: ..navn is 43 and ..NAVN 44, so a
    // lookup of either gives 43, the first.
    for (const char16_t* n : {u"..navn", u"..NAVN", u"..æøå", u"..gate-nr", u"..ÅR", u"..A B"})
        t.LN_PakkNavn(&tab, n, &nr, &antPar);
    t.LN_PakkNavn(&tab, lengst, &nr, &antPar);
    const std::u16string forLang = lengst + u"X";
    for (const std::u16string& tekst : std::vector<std::u16string>
         {u"..NAVN \"x\"", u"..navn", u"..Navn  y", u"..navnX 1", u"..nav", u"..ÆØÅ 3", u"..æøå", u"..GATE-NR 5",
          u"..gate", u"..år 2020", u"..ÅR", u"", u" x", u".punkt 1:", u"..NØ", u"..NØH 1 2 3", u"..", u".. x",
          u"...KP 2", u"..A B 5", u"..a b", u"..A", u"..A C", lengst, lengst + u" 1", forLang, forLang + u" 1"}) {
        // The expected answer comes from a plain walk that stops at the first match; without one
        // it stays at number -1 and level 0.
        int16_t forventetNr = -1, forventet = 0;
        for (int16_t i = 0; i < tab.sAntNavn && forventetNr < 0; ++i)
            if (UT_SammenlignNavn(tekst, tab.Navn[i].szNavn)) {
                forventetNr = i;
                forventet = tab.Navn[i].ucNiva;
            }
        // Reset so that a miss can't pass with the number of the text before.
        nr = -1;
        EXPECT_EQ(t.LN_FinnNavn(&tab, tekst, &nr), forventet) << UT_TilUtf8(tekst);
        EXPECT_EQ(nr, forventetNr) << UT_TilUtf8(tekst);
        // Equal answers could both be misses; these two texts must really be found.
        if (tekst == lengst || tekst == u"..A B 5") {
            EXPECT_GE(forventetNr, 0) << UT_TilUtf8(tekst);
        }
    }
}

// With the names remembered, every line is found as the walk of the table
// finds it: repeated words, a name that differs only in case added after
// the first, a name with a blank before a name that is its first word (the
// first word alone no longer decides), and a table set anew while it is
// remembered (what was found in it before is forgotten).
TEST_F(Navn, HuskedeNavnFinnesSomIkkeHuskede)
{
    LC_NAVNETABELL ref;
    t.LN_InitNavn(&ref);
    // Only tab is remembered; ref is given the same names and walked each time, as the answer to
    // compare with.
    LN_NavneHusk husk(t, &tab);
    uint8_t antPar = 0;
    int16_t refNr = -1;
    auto finn = [&](std::u16string_view tekst) {
        nr = -1;
        refNr = -1;
        const int16_t niva = t.LN_FinnNavn(&tab, tekst, &nr);
        EXPECT_EQ(niva, t.LN_FinnNavn(&ref, tekst, &refNr)) << UT_TilUtf8(tekst);
        EXPECT_EQ(nr, refNr) << UT_TilUtf8(tekst);
        return nr;
    };
    auto pakk = [&](std::u16string_view navn) {
        t.LN_PakkNavn(&tab, navn, &nr, &antPar);
        t.LN_PakkNavn(&ref, navn, &refNr, &antPar);
    };
    const std::vector<std::u16string_view> tekster = {
        u"..navn \"x\"", u"..NAVN y", u"..navn", u"..A 1", u"..A B 2", u"..A C", u".PUNKT 1:", u"..OBJTYPE P",
        u"..objtype Q", u"", u"..UKJENT 1"};
    auto alle = [&] {
        // The second round repeats every text, so it meets what the first one left remembered.
        for (int gang = 0; gang < 2; ++gang)
            for (std::u16string_view tekst : tekster)
                finn(tekst);
    };
    // Run before the names are added, so that a remembered miss for ..navn must give way once it
    // is packed.
    alle();
    pakk(u"..ANNET");
    pakk(u"..navn");
    alle();
    // ..ANNET took 43 and ..navn 44. Adding ..NAVN as 45 changes nothing, since the first match
    // still wins.
    EXPECT_EQ(finn(u"..NAVN y"), 44);
    pakk(u"..NAVN");
    alle();
    EXPECT_EQ(finn(u"..NAVN y"), 44);
    for (int16_t i = 0; i < tab.sAntNavn; ++i)
        EXPECT_EQ(tab.Navn[i].ucBrukt, ref.Navn[i].ucBrukt) << i;

    t.LN_InitNavn(&tab);
    t.LN_InitNavn(&ref);
    pakk(u"..NAVN");
    pakk(u"..navn");
    // The order is now reversed, with ..NAVN at 43; an answer kept from before the reset would
    // give 44.
    EXPECT_EQ(finn(u"..navn"), 43);
    alle();
    pakk(u"..A B");
    pakk(u"..A");
    alle();
    // ..A B is 45 and ..A is 46: the text matches both, and the lower number wins.
    EXPECT_EQ(finn(u"..A B 2"), 45);
    EXPECT_EQ(finn(u"..A 1"), 46);
}

TEST_F(Navn, Kvalitet)
{
    char16_t m[15], s[35], hm[15];
    int32_t a = 0, ha = 0;
    // Parts left out are filled in: the third becomes 0, and the height's method and accuracy are
    // taken from the first two.
    t.LC_TolkKvalitet(u"82 300", m, &a, s, hm, &ha);
    EXPECT_EQ(std::u16string(m), u"82");
    EXPECT_EQ(a, 300);
    EXPECT_EQ(std::u16string(s), u"0");
    EXPECT_EQ(std::u16string(hm), u"82");
    EXPECT_EQ(ha, 300);
    t.LC_TolkKvalitet(u"82 * 0 83", m, &a, s, hm, &ha);
    // 999999 stands for an accuracy not given, whether written as * or absent, and the height
    // takes it over too.
    EXPECT_EQ(a, 999999);
    EXPECT_EQ(std::u16string(hm), u"83");
    EXPECT_EQ(ha, 999999);
    t.LC_TolkKvalitet(nullptr, m, &a, s, hm, &ha);
    EXPECT_EQ(std::u16string(m), u"*");
    EXPECT_EQ(a, 999999);

    std::u16string r;
    // Trailing parts that reading would fill in again are left out. A height accuracy of 200
    // differs from 300, so all five parts are written, as their place tells them apart.
    t.LC_FormaterVerdi(r, u"82", 300, u"0", u"82", 300);
    EXPECT_EQ(r, u"82 300");
    t.LC_FormaterVerdi(r, u"82", 999999, u"0", u"82", 999999);
    EXPECT_EQ(r, u"82");
    t.LC_FormaterVerdi(r, u"82", 300, u"0", u"82", 200);
    EXPECT_EQ(r, u"82 300 0 82 200");
}

} // namespace
