// The work-list reader: the split of a line into name, serial number and
// message, the serial numbers it accepts, the kind-to-extension table, and
// the lists of the data files of a base.
#include <gtest/gtest.h>

#include <fstream>

#include "Arbeidsliste.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

using namespace topotest;

TEST(Arbeidsliste, LinjeDeles)
{
    struct Tilfelle {
        std::u16string linje, navn, snr, melding;
    };
    const std::u16string lang(5000, u'x');
    const Tilfelle tabell[] = {
        {u"\"/d/Data.sos\"(12) : Gruppe 12 mangler ...LOKALID", u"/d/Data.sos", u"12", u"Gruppe 12 mangler ...LOKALID"},
        // A quoted name keeps its "(".
        {u"\"/d/a_(b).sos\"(3) : melding", u"/d/a_(b).sos", u"3", u"melding"},
        // Unquoted: split just before the first "(".
        {u"Data.sos(7) : Objtype mangler.", u"Data.sos", u"7", u"Objtype mangler."},
        {u"  Data.sos(7) : m", u"Data.sos", u"7", u"m"},
        // Separator lines have no serial number.
        {u"=======(x)=======", u"=======(x)=======", u"x", u"======="},
        {u"=====", u"=====", u"", u""},
        {u"ingen parentes", u"ingen parentes", u"", u""},
        // Long names and messages are kept whole.
        {u"\"" + lang + u".sos\"(1) : " + lang, lang + u".sos", u"1", lang},
        {u"\"D.sos\"(5)", u"D.sos", u"5", u""},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(std::string(t.linje.begin(), t.linje.begin() + std::min<size_t>(40, t.linje.size())));
        const ArbeidslisteDeler d = DelArbeidslisteLinje(t.linje);
        EXPECT_EQ(d.navn, t.navn);
        EXPECT_EQ(d.snrTekst, t.snr);
        EXPECT_EQ(d.melding, t.melding);
    }
}

TEST(Arbeidsliste, Serienummer)
{
    struct Tilfelle {
        std::u16string tekst;
        std::optional<int32_t> snr;
    };
    const Tilfelle tabell[] = {
        {u"1", 1},           {u"2147483647", 2147483647}, {u"0", std::nullopt},  {u"-1", std::nullopt},
        {u"", std::nullopt}, {u"12a", std::nullopt},      {u" 12", std::nullopt}, {u"+3", std::nullopt},
        {u"2147483648", std::nullopt},                     {u"99999999999", std::nullopt},
        {u"007", 7},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(std::string(t.tekst.begin(), t.tekst.end()));
        EXPECT_EQ(TolkArbeidslisteSnr(t.tekst), t.snr);
    }
}

TEST(Arbeidsliste, TypeTilEndelse)
{
    const std::pair<int32_t, std::u16string> tabell[] = {
        {0, u".kvu"},  {1, u".fym"},  {2, u".fmg"},  {3, u".fmp"}, {4, u".fyf"}, {5, u".fkk"},
        {6, u".fks"},  {7, u".fkb"},  {8, u".fkn"},  {9, u".fke"}, {10, u".fnl"}, {11, u".fnk"},
        {12, u".fnm"}, {13, u".fni"}, {14, u".fss"}, {15, u".fka"}, {16, u".fkl"}, {17, u".fkv"},
        {-1, u""},     {18, u""},
    };
    for (const auto& [type, endelse] : tabell) {
        EXPECT_EQ(ArbeidslisteEndelse(type), endelse) << type;
        if (!endelse.empty()) {
            EXPECT_EQ(ArbeidslisteTypeFor(endelse), type);
        }
    }
    ASSERT_EQ(ArbeidslisteTyper().size(), 14u);
    EXPECT_EQ(ArbeidslisteTyper().front().type, 0);
    EXPECT_EQ(ArbeidslisteTyper().front().navn, u"Utvalg - Arbeidsliste");
    EXPECT_EQ(ArbeidslisteTyper()[8].navn, u"Kontroll - LOKALID");
}

// Two data files; the lists are read in base order, the element's path is
// the list's folder with the data file's name, and a bad line is logged and
// left out.
TEST(Arbeidsliste, ListerAvBasen)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    ASSERT_NE(b.Aapne("A.sos", {}), nullptr);
    ASSERT_NE(b.Aapne("B.sos", {}), nullptr);
    {
        std::ofstream(b.Sti("B.fkl"), std::ios::binary) << "\xEF\xBB\xBF\"/annet/B.sos\"(2) : to\r\n\r\n"
                                                        << "=====\r\n\"/annet/B.sos\"(-1) : bort\r\n";
        std::ofstream(b.Sti("A.fkl"), std::ios::binary) << "\"/x/A.sos\"(1) : en \xC3\xA6\r\n";
    }
    const auto liste = LesArbeidslister(b.t, u".fkl");
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].filnavn, u"A");
    EXPECT_EQ(liste[0].sti, UT_FraPath(b.Sti("A.sos")));
    EXPECT_EQ(liste[0].snr, 1);
    EXPECT_EQ(liste[0].melding, u"en æ");
    EXPECT_EQ(liste[1].filnavn, u"B");
    EXPECT_EQ(liste[1].snr, 2);
    EXPECT_EQ(liste[1].melding, u"to");
    const std::string logg = opptak.LoggTekst();
    size_t n = 0;
    for (size_t p = logg.find("Ugyldig serienummer"); p != std::string::npos; p = logg.find("Ugyldig serienummer", p + 1))
        ++n;
    EXPECT_EQ(n, 2u);
    EXPECT_NE(logg.find("B.fkl"), std::string::npos);
    EXPECT_TRUE(LesArbeidslister(b.t, u"").empty());
    EXPECT_TRUE(LesArbeidslister(b.t, u".fkk").empty());
}
