// A typed text taken as GINFO lines only when each is one: a table of texts
// with the lines taken or the line refused and why, and the lines taken
// written into a file and read back as they were typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_GinfoTekst.h"
#include "TirboTestHjelp.h"
#include "UT_Tegnsett.h"

using namespace tirbotest;

namespace {

// One row of the table. Whether grunn is empty decides which half counts: an empty grunn means the
// text is expected to be taken as linjer, anything else means it is expected to be refused with
// linje, linjetekst and grunn. A refused row must therefore always give a reason.
struct Rad {
    const char* navn;
    std::u16string tekst;
    // True when the text is to be judged as a file head, which begins with .HODE, and false when
    // it is the information of one group, which begins with a name line such as .KURVE 12:.
    bool hode;
    // Taken: the lines; refused: the line, its text and a part of why.
    std::vector<std::u16string> linjer;
    // Counted from 1 over the text as typed, blank lines included: in "\n\n.PUNKT 1:\n\n  EIER x"
    // the refused line is 5, though only two lines have content. An island left open is reported
    // at the line that opens it, not at the line where the reference ends. Taken rows leave it 0.
    size_t linje = 0;
    // The refused line without the blanks around it: "  EIER x" is expected as "EIER x".
    std::u16string linjetekst;
    // Looked for as a substring, so a row may give only the part of the message that matters to
    // it.
    std::u16string grunn;
    // The character set of the file the lines go into.
    int16_t tegnsett = TS_UTF8;
};

// Both tests walk this table. A new row that is taken, is no head and has no reference is thus
// also written to a file and read back by the last test.
std::vector<Rad> rader()
{
    // The longest line that is taken: 7 bytes for "..NAVN " and 2031 for the letters make 2038. A
    // refused row further down adds one y and gets 2039.
    const std::u16string lang(2031, u'x');     // "..NAVN " and it: 2038 bytes
    // Shows that the limit counts bytes and not characters: 7 + 2 * 1015 = 2037 bytes in only 1022
    // characters. One more æ takes two bytes, so the length goes from 2037 straight to 2039 and
    // the line is refused.
    const std::u16string langAE(1015, u'æ');   // 2037 bytes
    // The values stand in the order of the fields of Rad. Rows that end before tegnsett get
    // TS_UTF8. The last rows set another character set to show that a sign is refused only when
    // that set lacks it.
    return {
        {"properties, a comment, blank lines and blanks around", u"  .KURVE 3:\r\n..OBJTYPE Veg\r\n\r\n  ..NAVN \"A b\"  \r\n!merknad\r\n", false,
         {u".KURVE 3:", u"..OBJTYPE Veg", u"..NAVN \"A b\"", u"!merknad"}, 0, {}, {}},
        {"deeper levels", u".PUNKT 1:\n..IDENT\n...LOKALID \"a-1\"\n...NAVNEROM \"x\"", false,
         {u".PUNKT 1:", u"..IDENT", u"...LOKALID \"a-1\"", u"...NAVNEROM \"x\""}, 0, {}, {}},
        {"a reference block over lines, with islands and comments",
         u".FLATE 2:\n..OBJTYPE Skog\n..REF :1 :-2\n(:3 :4)\n!merknad\n:5 !slutt\n..NAVN N", false,
         {u".FLATE 2:", u"..OBJTYPE Skog", u"..REF :1 :-2", u"(:3 :4)", u"!merknad", u":5 !slutt", u"..NAVN N"}, 0, {}, {}},
        {"an island through the next reference line", u".FLATE 2:\n..REF :1 (:2\n..REF :3)", false,
         {u".FLATE 2:", u"..REF :1 (:2", u"..REF :3)"}, 0, {}, {}},
        {"the old reference form", u".FLATE 2:\n.. :1 :2\n:3", false, {u".FLATE 2:", u".. :1 :2", u":3"}, 0, {}, {}},
        {"the longest line a file gives back", u".PUNKT 1:\n..NAVN " + lang, false,
         {u".PUNKT 1:", u"..NAVN " + lang}, 0, {}, {}},
        {"the longest line of letters of two bytes", u".PUNKT 1:\n..NAVN " + langAE, false,
         {u".PUNKT 1:", u"..NAVN " + langAE}, 0, {}, {}},
        {"a head, a comma in its unit kept", u".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...ENHET 0,01\n!merknad", true,
         {u".HODE", u"..TEGNSETT UTF-8", u"..TRANSPAR", u"...ENHET 0,01", u"!merknad"}, 0, {}, {}},

        {"a line without dots", u".PUNKT 1:\n..OBJTYPE P\nEIER x", false, {}, 3, u"EIER x",
         u"begynner ikke med punktum og er ingen GINFO-linje"},
        {"a line without dots after a reference", u".FLATE 2:\n..OBJTYPE Skog\n..REF :1\nEIER x", false, {}, 4,
         u"EIER x", u"begynner ikke med punktum og hører dermed til referansen i linje 3, men er ingen referanse"},
        {"lines are counted as typed, empty ones too", u"\n\n.PUNKT 1:\n\n  EIER x", false, {}, 5, u"EIER x",
         u"begynner ikke med punktum"},
        {"coordinates", u".KURVE 1:\n..OBJTYPE V\n..NØ\n100 200\n300 400", false, {}, 3, u"..NØ",
         u"er koordinater (..NØ), som hører til punktene og ikke kan skrives i gruppeinformasjonen"},
        {"coordinates with heights, in small letters", u".KURVE 1:\n..nøh\n100 200 3", false, {}, 2, u"..nøh",
         u"er koordinater (..NØH)"},
        {"coordinates with depths", u".KURVE 1:\n..NØD 1 2 3", false, {}, 2, u"..NØD 1 2 3", u"er koordinater (..NØD)"},
        {"a second name line", u".KURVE 1:\n..OBJTYPE V\n.KURVE 2:", false, {}, 3, u".KURVE 2:",
         u"har ett punktum og ville begynne en ny gruppe"},
        {".SLUTT among the lines", u".KURVE 1:\n.SLUTT", false, {}, 2, u".SLUTT", u"har ett punktum"},
        {"no name line", u"..OBJTYPE V\n..NAVN N", false, {}, 1, u"..OBJTYPE V",
         u"er ikke gruppens navnelinje (som .KURVE 12:)"},
        {"a head as a group's name line", u".HODE\n..OBJTYPE V", false, {}, 1, u".HODE", u"er ikke gruppens navnelinje"},
        {"a comment as the name line", u"!merknad\n.KURVE 1:", false, {}, 1, u"!merknad", u"er ikke gruppens navnelinje"},
        {"nothing", u" \r\n\r\n", false, {}, 1, u"", u"mangler: gruppeinformasjonen begynner med gruppens navnelinje"},
        {"dots without a name", u".KURVE 1:\n... x", false, {}, 2, u"... x", u"har ikke noe navn etter punktumene"},
        {"a reference with a word in it", u".FLATE 2:\n..REF :1 EIER", false, {}, 2, u"..REF :1 EIER",
         u"er ingen referanse (bare :serienummer, :-serienummer og parenteser rundt øyer)"},
        {"a reference without a number", u".FLATE 2:\n..REF :1 : 2", false, {}, 2, u"..REF :1 : 2",
         u"har en referanse uten serienummer"},
        {"an island in an island", u".FLATE 2:\n..REF :1 (:2\n(:3))", false, {}, 3, u"(:3))",
         u"hører dermed til referansen i linje 2, men har en øy inne i en øy"},
        {"an empty island", u".FLATE 2:\n..REF :1 ()", false, {}, 2, u"..REF :1 ()", u"har en tom øy"},
        {"an island closed that was not opened", u".FLATE 2:\n..REF :1 :2)", false, {}, 2, u"..REF :1 :2)",
         u"lukker en øy som ikke er åpnet"},
        {"an island not closed before a property", u".FLATE 2:\n..REF :1\n(:2 :3\n..OBJTYPE X", false, {}, 3,
         u"(:2 :3", u"åpner en øy som ikke lukkes i referansen"},
        {"an island not closed at the end", u".FLATE 2:\n..REF :1 (:2", false, {}, 2, u"..REF :1 (:2",
         u"åpner en øy som ikke lukkes"},
        {"a line a file would cut", u".PUNKT 1:\n..NAVN " + lang + u"y", false, {}, 2, u"..NAVN " + lang + u"y",
         u"er lengre enn en linje i filen kan være (2039 byte i UTF-8, høyst 2038)"},
        {"letters of two bytes a file would cut", u".PUNKT 1:\n..NAVN " + langAE + u"æ", false, {}, 2,
         u"..NAVN " + langAE + u"æ", u"er lengre enn en linje i filen kan være (2039 byte i UTF-8"},
        {"a head that does not begin with .HODE", u"..TEGNSETT UTF-8", true, {}, 1, u"..TEGNSETT UTF-8",
         u"er ikke .HODE, som hodet begynner med"},
        {"a head line without dots", u".HODE\n..TRANSPAR\nEIER x", true, {}, 3, u"EIER x", u"begynner ikke med punktum"},
        {"a reference in a head", u".HODE\n..REF :1\n:2", true, {}, 2, u"..REF :1",
         u"er en referanse, og hodet har ingen referanser"},
        {"coordinates in a head", u".HODE\n..NØ\n1 2", true, {}, 2, u"..NØ", u"ikke kan skrives i hodet"},
        {"a group in a head", u".HODE\n.PUNKT 1:", true, {}, 2, u".PUNKT 1:", u"har ett punktum"},
        {"an empty head", u"", true, {}, 1, u"", u"mangler: hodet begynner med .HODE"},

        {"letters of every set in UTF-8", u".PUNKT 1:\n..NAVN \"€ 中 😀 æøå\"", false,
         {u".PUNKT 1:", u"..NAVN \"€ 中 😀 æøå\""}, 0, {}, {}},
        {"Norwegian and Sami letters in the 8-bit set", u".PUNKT 1:\n..NAVN \"Æøå Čđŋšŧž\"", false,
         {u".PUNKT 1:", u"..NAVN \"Æøå Čđŋšŧž\""}, 0, {}, {}, TS_ISO8859},
        {"a sign the 8-bit set lacks", u".PUNKT 1:\n..OBJTYPE P\n..NAVN \"Pris 5 €\"", false, {}, 3,
         u"..NAVN \"Pris 5 €\"", u"har tegnet «€», som filens tegnsett ikke har: det ville bli skrevet som et annet tegn",
         TS_ISO8859},
        {"a letter beyond the plane the 8-bit set lacks", u".PUNKT 1:\n..NAVN \"😀\"", false, {}, 2,
         u"..NAVN \"😀\"", u"har tegnet «😀», som filens tegnsett ikke har", TS_ISO8859},
        {"a bracket the 7-bit set reads as a letter", u".PUNKT 1:\n..NAVN \"a{b}\"", false, {}, 2,
         u"..NAVN \"a{b}\"", u"har tegnet «{», som filens tegnsett ikke har", TS_ND7},
        {"a Chinese letter in the DOS set", u".PUNKT 1:\n!中", false, {}, 2, u"!中",
         u"har tegnet «中», som filens tegnsett ikke har", TS_DOSN8},
        {"a sign a head's 8-bit set lacks", u".HODE\n..TRANSPAR\n..INFO \"€\"", true, {}, 3, u"..INFO \"€\"",
         u"har tegnet «€», som filens tegnsett ikke har", TS_ISO8859},
        {"half a surrogate pair", u".PUNKT 1:\n..NAVN \"a" + std::u16string(1, char16_t(0xD83D)) + u"\"", false, {}, 2,
         u"..NAVN \"a" + std::u16string(1, char16_t(0xD83D)) + u"\"", u"som filens tegnsett ikke har"},
    };
}

TEST(GinfoTekst, LinjerSomTasEllerAvvises)
{
    for (const Rad& r : rader()) {
        // Starts with a line already in it, to show that the call replaces what the vector held: a
        // taken text leaves just its own lines, a refused one leaves the vector empty.
        std::vector<std::u16string> linjer{u"fra før"};
        LC_GINFO_AVVIST a;
        const bool ok = LC_ErGinfoTekst(r.tekst, r.hode, linjer, &a, r.tegnsett);
        EXPECT_EQ(ok, r.grunn.empty()) << r.navn << ": " << u8(a.grunn);
        if (r.grunn.empty()) {
            EXPECT_EQ(linjer, r.linjer) << r.navn;
            continue;
        }
        EXPECT_TRUE(linjer.empty()) << r.navn;
        EXPECT_EQ(a.linje, r.linje) << r.navn << ": " << u8(a.grunn);
        EXPECT_EQ(a.tekst, r.linjetekst) << r.navn;
        EXPECT_NE(a.grunn.find(r.grunn), std::u16string::npos) << r.navn << ": " << u8(a.grunn);
        // Without a place for the reason the answer is the same.
        EXPECT_FALSE(LC_ErGinfoTekst(r.tekst, r.hode, linjer, nullptr, r.tegnsett)) << r.navn;
    }
}

// As many lines and characters as the buffer group holds, and one more.
TEST(GinfoTekst, SaaMangeLinjerOgTegnSomGruppenRommer)
{
    std::u16string tekst = u".PUNKT 1:";
    for (int i = 2; i <= LC_MAX_GINFO_LINJER; ++i)
        tekst += u"\n..L";
    std::vector<std::u16string> linjer;
    EXPECT_TRUE(LC_ErGinfoTekst(tekst, false, linjer));
    EXPECT_EQ(linjer.size(), static_cast<size_t>(LC_MAX_GINFO_LINJER));
    LC_GINFO_AVVIST a;
    // One line more is refused, and it is the added line that is reported, not the text as a
    // whole.
    EXPECT_FALSE(LC_ErGinfoTekst(tekst + u"\n..M", false, linjer, &a));
    EXPECT_EQ(a.linje, static_cast<size_t>(LC_MAX_GINFO_LINJER) + 1);
    EXPECT_EQ(a.tekst, u"..M");
    EXPECT_NE(a.grunn.find(u"høyst 6000 linjer"), std::u16string::npos) << u8(a.grunn);

    // Lines of 1999 characters and their ends: the 126th passes the limit.
    const std::u16string linje = u"..T " + std::u16string(1995, u'y');
    // Each long line is 4 + 1995 = 1999 characters, below the limit of 2038 bytes for a single
    // line, so only the total can refuse the text. The 130 lines must together pass
    // LC_MAX_GINFO_TEGN; a higher limit may need more of them.
    tekst = u".PUNKT 1:";
    for (int i = 0; i < 130; ++i)
        tekst += u"\n" + linje;
    EXPECT_FALSE(LC_ErGinfoTekst(tekst, false, linjer, &a));
    const size_t tatt = (static_cast<size_t>(LC_MAX_GINFO_TEGN) - 10) / 2000;
    EXPECT_EQ(a.linje, tatt + 2);
    EXPECT_NE(a.grunn.find(u"gjør gruppeinformasjonen lengre enn den kan være"), std::u16string::npos)
        << u8(a.grunn);
}

// The lines a text is taken as, written into a group of a UTF-8 file and
// read back by a new base: every line as typed, none cut. A line refused as
// too long would not have been: the file cuts it.
TEST(GinfoTekst, TatteLinjerLesesTilbakeSomDeBleSkrevet)
{
    TempKatalog tmp;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    const auto fil = tmp / "g.sos";
    // Written once, before the loop. Each round changes the group as the round before left it, so
    // the number of old lines varies from round to round.
    skrivFil(fil, zozo({".PUNKT 1:", "..OBJTYPE P", "..NØ", "50 50"}));
    int runde = 0;
    for (const Rad& r : rader()) {
        // Rows refused for length are known by the wording of their grunn, so this phrase and the
        // one in rader() must change together.
        const bool forLang = r.grunn.find(u"er lengre enn") != std::u16string::npos;
        // References name groups the file does not have.
        if ((!r.grunn.empty() && !forLang) || r.hode || r.tekst.find(u"REF") != std::u16string::npos ||
            r.tekst.find(u"\n.. ") != std::u16string::npos)
            continue;
        ++runde;
        std::vector<std::u16string> linjer;
        // The row's own character set is not passed, as the lines go into a UTF-8 file here.
        // ASSERT stops the test on a wrong answer, since linjer[0] below needs at least one line.
        ASSERT_EQ(LC_ErGinfoTekst(r.tekst, false, linjer), !forLang) << r.navn;
        // The refusal left linjer empty, so the lines are put together by hand and written in
        // spite of it, to see what the file does with them.
        if (forLang)
            linjer = {u".PUNKT 1:", r.linjetekst};
        // Messages are compared per round: without this, the 1134 from a line that was too long
        // would still be there when a later row expects none.
        opptak.Tom();
        // The group keeps its kind and serial number; the rest as typed.
        linjer[0] = u".PUNKT 1:";
        {
            // This base lives only in the inner block and is gone before the next one opens the
            // file, so what is read back comes from the file and not from its buffers.
            CTirbo t;
            LC_FILADM* f = inkluder(t, fil);
            les(t, f, 1);
            // Taken before the loop, because LC_AppGiL raises the number that LC_AntGi gives.
            const int16_t gamle = t.LC_AntGi();
            for (size_t i = 0; i < linjer.size(); ++i) {
                const auto l = static_cast<int16_t>(i + 1);
                // Lines are counted from 1. Old lines are overwritten and new ones appended only
                // past the end: with 2 old and 4 new lines, 1 and 2 are replaced and 3 and 4
                // added.
                if (l > t.LC_AntGi())
                    t.LC_AppGiL();
                t.LC_PutGi(l, linjer[i]);
            }
            if (static_cast<int16_t>(linjer.size()) < gamle)
                t.LC_DelGiL(static_cast<int16_t>(linjer.size() + 1),
                            static_cast<int16_t>(gamle - static_cast<int16_t>(linjer.size())));
            // Until now only the group in the buffer was changed; it has to be written before the
            // file is closed.
            t.LC_WxGr(LC_SKRIV_NAA);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
        CTirbo b;
        LC_FILADM* g = inkluder(b, fil);
        les(b, g, 1);
        std::vector<std::u16string> lest;
        for (int16_t l = 1; l <= b.LC_AntGi(); ++l)
            lest.push_back(b.LC_GetGi(l));
        b.LC_CloseDatafil(g, LC_IDX_SLETT, 1);
        if (forLang) {
            // The reason for the limit: a line one byte too long comes back different, and message
            // 1134 is given.
            EXPECT_NE(lest, linjer) << r.navn;
            EXPECT_NE(meldinger(opptak).find("1134:"), std::string::npos) << r.navn << meldinger(opptak);
            continue;
        }
        EXPECT_EQ(lest, linjer) << r.navn;
        // A taken text must also be written and read without any message, not just come back
        // equal.
        EXPECT_EQ(meldinger(opptak), "") << r.navn;
    }
    // Guards against the conditions above skipping so many rows that the test passes without
    // having tried anything.
    EXPECT_GE(runde, 6);
}

} // namespace
