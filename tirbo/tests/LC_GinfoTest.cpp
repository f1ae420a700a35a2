// GINFO lines of the buffer group and value look-ups with modifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"

using namespace tirbotest;

namespace {

class Ginfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = t.LC_NyFilAdm(t.LC_GetBase());
        f->Navn = u16(tmp / "g.sos");
        t.LN_InitNavn(&f->Navnetabell);
        t.LI_InitIdx(f);
        t.LI_AppGrt(f, 0);
        t.LI_AppGrt(f, 1);
        // The two index rows are group 0 and group 1; the buffer is then set to group 1.
        f->lAntGr = 2;
        t.LC_SettBufferGruppe(f, 1);
        t.LC_AppGiL();
        t.LC_PutGi(1, u".KURVE");
        t.LC_PutSn(12);
        for (const char16_t* l : {u"..OBJTYPE Veg", u"..høyde 12.5", u"..NAVN \"Store Vei\"",
                                  u"..TEKST en \"to tre\" fire", u"..ORD Sjulettr", u"..TALL 12.34"})
            t.LC_PutGi(t.LC_AppGiL(), l);
    }
    void TearDown() override { t.LC_TomBuffer(); }
    std::u16string gp(std::u16string_view navn)
    {
        int16_t l = 2;
        const char16_t* v = t.LC_GetGP(navn, &l, t.LC_AntGi());
        return v ? std::u16string(v) : u"<null>";
    }

    // Members are destroyed in reverse order, so the base goes before the message recorder and the
    // folder it was set up with.
    TempKatalog tmp;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_FILADM* f = nullptr;
};

TEST_F(Ginfo, Linjer)
{
    EXPECT_EQ(t.LC_GetGi(1), u".KURVE 12:");
    EXPECT_EQ(t.LC_GetSn(), 12);
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_KURVE);
    EXPECT_EQ(std::u16string(t.LC_GetCurGrt()->szObjtype), u"Veg");
    t.LC_PutGi(1, u".LINJE");
    EXPECT_EQ(t.LC_GetGi(1), u".LINJE 12:");
    EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_LINJE);
    // A name with two dots is refused as the first line, and the old line stays.
    t.LC_PutGi(1, u"..NAVN");
    EXPECT_EQ(opptak.Meldinger().back().nr, 1054);
    EXPECT_EQ(t.LC_GetGi(1), u".LINJE 12:");

    EXPECT_EQ(t.LC_InsGiL(2, 2), 9);
    EXPECT_EQ(t.LC_GetGi(2), u"");
    EXPECT_EQ(t.LC_GetGi(4), u"..OBJTYPE Veg");
    EXPECT_EQ(t.LC_DelGiL(2, 2), 7);
    EXPECT_EQ(t.LC_GetGi(2), u"..OBJTYPE Veg");
    const auto antMeldinger = opptak.Meldinger().size();
    EXPECT_EQ(t.LC_DelGiL(1, 1), 7);
    EXPECT_EQ(t.LC_DelGiL(6, 3), 7);
    ASSERT_EQ(opptak.Meldinger().size(), antMeldinger + 2);
    EXPECT_EQ(opptak.Meldinger().back().tekst,
              u"\nGruppen har 7 egenskapslinjer. Sletter 3 linjer fra og med linje 6.");
    EXPECT_EQ(t.LC_DelGiL(6, 2), 5);
    EXPECT_EQ(t.LC_GetGi(5), u"..TEKST en \"to tre\" fire");
    t.LC_PutGi(3, u"..REF :1 (:2)");
    // The flags follow the text just put: the plain reference and the one in parentheses each set
    // their own bit.
    EXPECT_EQ(t.LC_GetCurGrt()->usInfo & (GI_REF | GI_OY_REF), GI_REF | GI_OY_REF);
    // A line grows in the middle: the lines after it move.
    t.LC_PutGi(2, u"..OBJTYPE VegMedLangtNavn");
    EXPECT_EQ(t.LC_GetGi(3), u"..REF :1 (:2)");
    EXPECT_EQ(t.LC_GetGi(5), u"..TEKST en \"to tre\" fire");
    // The count includes one character more than the text for each line, so ".LINJE 12:" counts as
    // 11. It must hold after lines are deleted, replaced and made longer.
    EXPECT_EQ(t.LC_GetCurGrt()->ulAntTegnGi, [&] {
        uint32_t n = 0;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            n += static_cast<uint32_t>(t.LC_GetGi(l).size() + 1);
        return n;
    }());
}

// The first line takes the serial number after the name, of any length;
// a name too long for the usual line is whole in the fault it gives.
TEST_F(Ginfo, ForsteLinjeMedSerienummer)
{
    for (const int32_t snr : {1, 99999, 2147483647}) {
        t.LC_PutSn(snr);
        // Just the name is taken from this text; the blanks, the word after it and the number 3
        // give way to the number set by LC_PutSn.
        t.LC_PutGi(1, u"  .PUNKT  gammel 3:");
        EXPECT_EQ(t.LC_GetGi(1), u".PUNKT " + u16(std::to_string(snr)) + u":");
        EXPECT_EQ(t.LC_GetCurGrt()->sGrNavn, L_PUNKT);
    }
    t.LC_PutSn(12);
    for (const size_t lengde : {50u, 51u, 52u, 300u}) {
        const std::u16string navn = u"." + std::u16string(lengde - 1, u'Q');
        t.LC_PutGi(1, navn);
        ASSERT_FALSE(opptak.Meldinger().empty());
        EXPECT_EQ(opptak.Meldinger().back().nr, 1054);
        EXPECT_NE(opptak.Meldinger().back().tekst.find(navn + u" 12:"), std::u16string::npos) << lengde;
        EXPECT_EQ(t.LC_GetGi(1), u".PUNKT 12:");
    }
}

// The last line changes length without moving the others, and a line
// appended after it starts where it ends; blanks of any kind around a line
// go; a line too long is cut with a mark.
TEST_F(Ginfo, SisteLinjeOgLangeLinjer)
{
    const int16_t siste = t.LC_AntGi();
    t.LC_PutGi(siste, u"..TALL 1");
    t.LC_PutGi(siste, u"\u3000..TALL 123456789\u2003 ");
    EXPECT_EQ(t.LC_GetGi(siste), u"..TALL 123456789");
    const int16_t ny = t.LC_AppGiL();
    t.LC_PutGi(ny, u"..NY ja");
    // This line is no longer the last, so making it shorter must leave the line after it whole.
    t.LC_PutGi(siste, u"..TALL 2");
    EXPECT_EQ(t.LC_GetGi(siste), u"..TALL 2");
    EXPECT_EQ(t.LC_GetGi(ny), u"..NY ja");
    EXPECT_EQ(t.LC_GetGi(siste - 1), u"..ORD Sjulettr");
    EXPECT_EQ(gp(u"..NY"), u"ja");

    const auto antMeldinger = opptak.Meldinger().size();
    t.LC_PutGi(ny, u"..LANG " + std::u16string(3000, u'x'));
    const std::u16string lang = t.LC_GetGi(ny);
    // The 3007 characters become 2034: the first 2028 are kept and the six of the mark follow. The
    // total below counts the line as cut.
    ASSERT_EQ(lang.size(), 2034u);
    EXPECT_EQ(lang.substr(0, 8), u"..LANG x");
    EXPECT_EQ(lang.substr(2028), u"_?????");
    ASSERT_EQ(opptak.Meldinger().size(), antMeldinger + 1);
    EXPECT_EQ(opptak.Meldinger().back().nr, 1134);
    EXPECT_EQ(t.LC_GetCurGrt()->ulAntTegnGi, [&] {
        uint32_t n = 0;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            n += static_cast<uint32_t>(t.LC_GetGi(l).size() + 1);
        return n;
    }());
}

TEST_F(Ginfo, GetGP)
{
    struct Tilfelle {
        const char16_t* navn;
        const char16_t* verdi;
    };
    // Names match whatever their case, Ø too. A quoted text is one word, so #2 gives "to tre", and
    // #4, past the third and last word, gives an empty value. %2.1 moves the decimal point two
    // places and keeps one decimal: 12.34 becomes 1234.0. [2,4] takes characters 2 to 4; a start
    // past the eight letters gives the last one.
    const std::vector<Tilfelle> tilfeller = {
        {u"..HØYDE", u"12.5"},
        {u"..NAVN", u"Store Vei"},
        {u"..NAVN#-1", u"\"Store Vei\""},
        {u"..TEKST#2", u"to tre"},
        {u"..TEKST#4", u""},
        {u"..TEKST#0", u"en \"to tre\" fire"},
        {u"..TALL%2.1", u"1234.0"},
        {u"..TALL£0.1", u"12.3"},
        {u"..TALL%-3.0", u"0"},
        {u"..TALL%", u"12.34"},
        {u"..ORD[2,4]", u"jul"},
        {u"..ORD[9,0]", u"r"},
        {u"..TEKST^_", u"en_\"to_tre\"_fire"},
        {u"..MANGLER", u"<null>"},
        {u"NPT", u"0"},
        {u"SNR", u"12"},
    };
    for (const auto& tf : tilfeller)
        EXPECT_EQ(gp(tf.navn), tf.verdi) << std::u16string_view(tf.navn).size();
    // The line number goes in as the start of the search and comes out as the line found; for NPT,
    // which is not the name of a line, it comes out one past the last line.
    int16_t l = 2;
    t.LC_GetGP(u"..høYDE", &l, t.LC_AntGi());
    EXPECT_EQ(l, 3);
    l = 2;
    t.LC_GetGP(u"NPT", &l, t.LC_AntGi());
    EXPECT_EQ(l, t.LC_AntGi() + 1);
}

TEST_F(Ginfo, PutGP)
{
    int16_t l = 0;
    EXPECT_EQ(t.LC_PutGP(u"..OBJTYPE", u"Sti", &l), 7);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(t.LC_GetGi(2), u"..OBJTYPE Sti");
    EXPECT_EQ(t.LC_PutGP(u"..NY", u"verdi", &l), 8);
    EXPECT_EQ(l, 8);
    EXPECT_EQ(t.LC_GetGi(8), u"..NY verdi");
    t.LC_TomBuffer();
    // With no group in the buffer nothing is put: the count returned is 0, with a message.
    EXPECT_EQ(t.LC_PutGP(u"..NY", u"x", &l), 0);
    EXPECT_EQ(opptak.Meldinger().back().nr, 1049);
}

} // namespace
