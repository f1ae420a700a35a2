// Messages: the library's table and the routing to an installed handler or
// to the program's routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenesterOpptak.h"

namespace {

class Handler : public CTirboMsgHandler {
public:
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override
    {
        logg.push_back(u"error " + std::u16string(etikett) + std::u16string(tekst) + u" " +
                       std::u16string(1, static_cast<char16_t>(u'0' + nr % 10)));
    }
    void StartMess(std::u16string_view t) override { logg.push_back(u"start " + std::u16string(t)); }
    void ShowMess(double) override { logg.push_back(u"show"); }
    void EndMess() override { logg.push_back(u"end"); }
    int16_t Cancel() override { return svar; }
    void ShowText(std::u16string_view t) override { logg.push_back(u"text " + std::u16string(t)); }

    std::vector<std::u16string> logg;
    int16_t svar = 1;
};

class Melding : public ::testing::Test {
protected:
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
};

TEST_F(Melding, Tabellen)
{
    const char16_t* tekst = nullptr;
    EXPECT_EQ(LC_GetFeilmelding(163, &tekst), 3);
    EXPECT_EQ(std::u16string(tekst),
              u"Kan ikke lese ny gruppe. Du har ikke skriveaksess for å lagre aktuell gruppe som er endret. Fil :");
    EXPECT_EQ(LC_GetFeilmelding(11, &tekst), 3);
    EXPECT_EQ(std::u16string(tekst), u"Ukjent feilmelding. Nr.: 11");
    // A full name table refuses the file, not the program.
    EXPECT_EQ(LC_GetFeilmelding(21, &tekst), 3);
    EXPECT_EQ(LC_GetFeilmelding(10, &tekst), 2);
    EXPECT_EQ(LC_GetFeilmelding(49, &tekst), 0);
    EXPECT_EQ(LC_GetFeilmelding(22, &tekst), 3);
    EXPECT_EQ(std::u16string(tekst), u"Ulovlig gruppenavn: ");
    EXPECT_EQ(LC_GetFeilmelding(144, &tekst), 3);
    EXPECT_EQ(std::u16string(tekst), u"Logisk feil i ZOZO-fil.\nNivåfeil, egenskap mellom koordinatene:\n");
}

// Every number the file base reports itself has a text of its table, the
// XML side's among them (1166 to 1168 and 1173 to 1175 from the GML reader
// and the checks, 1167 from the OGR mapping too, 1172 and 1176).
TEST_F(Melding, BibliotekestEgneNummerHarTekst)
{
    for (int16_t nr : {166, 167, 168, 172, 173, 174, 175, 176}) {
        const char16_t* tekst = nullptr;
        LC_GetFeilmelding(nr, &tekst);
        ASSERT_NE(tekst, nullptr);
        EXPECT_EQ(std::u16string(tekst).find(u"Ukjent feilmelding"), std::u16string::npos) << nr;
    }
}

TEST_F(Melding, UtenHandlerTilProgrammet)
{
    t.LC_Error(1042, u"(LB_FyllBuffer)", u"a.sos");
    t.LC_StartMess(u"/d/a.sos");
    t.LC_ShowMess(40);
    t.LC_ShowMess(10);
    t.LC_EndMess();
    t.LC_ShowText(u"hei");
    opptak.SettAvbrutt(0x101);
    EXPECT_EQ(t.LC_Cancel(), 1);  // the low byte
    const auto m = opptak.Meldinger();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].nr, 1042);
    EXPECT_EQ(m[0].etikett, u"(LB_FyllBuffer)");
    EXPECT_EQ(m[0].tekst, u"a.sos");
    const auto s = opptak.Status();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], u"start /d/a.sos");
    EXPECT_EQ(s[3], u"nullstill");
    EXPECT_EQ(s[4], u"info hei");
}

TEST_F(Melding, BryterneStyrerHverSinArt)
{
    Handler h;
    h.m_ucError = 1;
    h.m_ucShowMess = 2;  // only 1 counts as on
    t.LC_SetMsgHandler(&h);
    t.LC_Error(1021, u"(LN_PakkNavn)", u"");
    t.LC_StartMess(u"f");
    t.LC_ShowMess(5);
    EXPECT_EQ(t.LC_Cancel(), 0);  // to the job's cancel test
    ASSERT_EQ(h.logg.size(), 1u);
    EXPECT_EQ(h.logg[0], u"error (LN_PakkNavn) 1");
    EXPECT_TRUE(opptak.Meldinger().empty());
    EXPECT_EQ(opptak.Status().size(), 2u);

    h.m_ucStartMess = h.m_ucShowMess = h.m_ucEndMess = h.m_ucCancel = h.m_ucShowText = 1;
    h.m_ucError = 0;
    t.LC_StartMess(u"f");
    t.LC_ShowMess(5);
    t.LC_EndMess();
    t.LC_ShowText(u"x");
    EXPECT_EQ(t.LC_Cancel(), 1);
    t.LC_Error(1010, u"(LO_InklSos)", u"");
    EXPECT_EQ(h.logg.size(), 5u);
    EXPECT_EQ(opptak.Meldinger().size(), 1u);

    // A handler whose cancel is the base's never cancels.
    CTirboMsgHandler standard;
    standard.m_ucCancel = 1;
    t.LC_SetMsgHandler(&standard);
    opptak.SettAvbrutt(1);
    EXPECT_EQ(t.LC_Cancel(), 0);
    t.LC_SetMsgHandler(nullptr);
    EXPECT_EQ(t.LC_Cancel(), 1);
}

} // namespace
