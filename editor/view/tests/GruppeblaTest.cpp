// Browsing groups and points of the current group: wrap-around across files
// with its message, the selection filter, the point steps, the GINFO jump
// and its selection lines (whole values, refused when they cannot be
// written), and a group by serial number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "GruppeFilter.h"
#include "Gruppebla.h"
#include "HL_Status.h"
#include "KovlaUi.h"
#include "VisVariabler.h"
#include "cAktGruppe.h"

namespace {

// Keeps the notices and counts the warning beeps; the other calls are answered without doing
// anything.
class NotisUi : public cKovlaUi {
public:
    bool PostMelding(VinduId, uint32_t, uintptr_t, intptr_t) override { return true; }
    std::optional<intptr_t> SendMelding(VinduId, uint32_t, uintptr_t, intptr_t, uint32_t) override { return 0; }
    void VisNotis(VinduId, std::u16string_view t) override { notiser.emplace_back(t); }
    void Pip(PipType t) override
    {
        if (t == PipType::Advarsel)
            ++advarsler;
    }
    bool AapneDokument(std::u16string_view) override { return false; }
    std::vector<std::u16string> notiser;
    int advarsler = 0;
};

// Browsing works on global state: the interface, the current group, the selection filter and the
// highlight settings. SetUp gives each test the same start, with zoom and filter off.
class GruppeblaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forrigeUi = SettKovlaUi(&ui);
        HL_SettStatuslinjeKlar(true);
        UthevingVariabler().Endre([](cUthevingVariabler& u) { u.Zoom = 0; });
        SettUtvalgAktivt(0);
    }
    void TearDown() override
    {
        // The old interface comes back, and the current group lets go of its base, before ui and
        // the layer administration are destroyed with the fixture.
        SettKovlaUi(forrigeUi);
        HL_SettStatuslinjeKlar(false);
        SettUtvalgAktivt(0);
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    // Reads the group's record first, because LC_GetSn() takes no group and answers for the one
    // the base has read. Gives -1 when no group is current.
    int32_t aktSnr()
    {
        CTirbo* b = nullptr;
        LC_BGR g;
        if (!AktGruppe().Hent(&b, &g))
            return -1;
        LC_GR_PARA p;
        b->LC_RxGrRec(&g, LC_LES_RB, &p);
        return b->LC_GetSn();
    }
    // Serial number, object type and place all follow n: 2 gives .PUNKT 2 of type P2 at "200 200".
    std::string punkter(std::initializer_list<int> snr)
    {
        std::string s;
        for (int n : snr)
            s += ".PUNKT " + std::to_string(n) + ":\n..OBJTYPE P" + std::to_string(n) + "\n..NØ\n" + AktNo(n, n);
        return s;
    }
    NotisUi ui;
    cKovlaUi* forrigeUi = nullptr;
    AktTestAdmin a;
};

TEST_F(GruppeblaTest, NextWrapsAcrossFilesWithItsMessage)
{
    LC_FILADM* f1 = a.Aapne("b1.sos", punkter({1, 2}));
    LC_FILADM* f2 = a.Aapne("b2.sos", punkter({5}));
    ASSERT_TRUE(f1 && f2);
    LC_BGR g = a.Gruppe(f1, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    // Three groups in two files give the round 1, 2, 5, 1, 2. Only the step from 5 back to 1
    // passes the end, so one notice is expected; going from b1.sos to b2.sos gives none.
    const std::vector<int32_t> venta{2, 5, 1, 2};
    std::vector<int32_t> fikk;
    for (size_t i = 0; i < venta.size(); ++i) {
        VisNesteForrigeGruppe(VI_GR_NESTE);
        fikk.push_back(aktSnr());
    }
    EXPECT_EQ(fikk, venta);
    ASSERT_EQ(ui.notiser.size(), 1u);
    EXPECT_EQ(ui.notiser[0], kViSistePassert);
    // Backwards from the first group of the first file: the last of the last.
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    VisNesteForrigeGruppe(VI_GR_FORRIGE);
    EXPECT_EQ(aktSnr(), 5);
    EXPECT_EQ(ui.notiser.back(), kViForstePassert);
    // First and last stay in the group's file.
    VisNesteForrigeGruppe(VI_GR_FORSTE);
    EXPECT_EQ(aktSnr(), 5);
}

TEST_F(GruppeblaTest, SingleGroupIsShownAgainAndNoGroupGivesTheMessage)
{
    LC_FILADM* f = a.Aapne("en.sos", punkter({3}));
    ASSERT_TRUE(f);
    VisNesteForrigeGruppe(VI_GR_NESTE);
    ASSERT_EQ(ui.notiser.size(), 1u);
    EXPECT_EQ(ui.notiser[0], kViIngenAktiv);
    LC_BGR g = a.Gruppe(f, 3);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    VisNesteForrigeGruppe(VI_GR_NESTE);
    EXPECT_EQ(aktSnr(), 3);
}

TEST_F(GruppeblaTest, SelectionFilterKeepsToTheGroupsSelectionState)
{
    LC_FILADM* f = a.Aapne("utv.sos", punkter({1, 2, 3, 4, 5}));
    ASSERT_TRUE(f);
    CTirbo& b = a.Fg();
    for (int sn : {2, 4}) {
        LC_BGR s = a.Gruppe(f, sn);
        // Bit 1 marks the group as selected.
        b.LC_SetBt(&s, 1);
    }
    SettUtvalgAktivt(1);
    LC_BGR g1 = a.Gruppe(f, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&b, &g1, 1));
    // From the unselected 1 the step skips 2, and from the selected 2 below it skips 3.
    VisNesteForrigeGruppe(VI_GR_NESTE);
    EXPECT_EQ(aktSnr(), 3); // the unselected ones
    LC_BGR g2 = a.Gruppe(f, 2);
    ASSERT_TRUE(AktGruppe().SettGruppe(&b, &g2, 1));
    VisNesteForrigeGruppe(VI_GR_NESTE);
    EXPECT_EQ(aktSnr(), 4); // the selected ones
}

TEST_F(GruppeblaTest, PointStepsAndSerialNumber)
{
    LC_FILADM* f = a.Aapne("pkt.sos", ".KURVE 8:\n..OBJTYPE V\n..NØ\n" + AktNo(0, 0) + AktNo(1, 0) + AktNo(2, 0) +
                                          punkter({9}));
    ASSERT_TRUE(f);
    LC_BGR g = a.Gruppe(f, 8);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    const auto pnr = [] {
        int32_t p = -1;
        AktGruppe().HentPunktNr(&p);
        return p;
    };
    // Stepping back goes as far as 0, before the first point, while stepping on stops at the last:
    // the numbers run 0, 1, 3, 3, 1.
    VisPunkt(VI_PKT_FORRIGE);
    EXPECT_EQ(pnr(), 0);
    VisPunkt(VI_PKT_NESTE);
    EXPECT_EQ(pnr(), 1);
    VisPunkt(VI_PKT_SISTE);
    EXPECT_EQ(pnr(), 3);
    VisPunkt(VI_PKT_NESTE);
    EXPECT_EQ(pnr(), 3);
    VisPunkt(VI_PKT_FORSTE);
    EXPECT_EQ(pnr(), 1);

    VisGruppeValg(VI_GR_SNR, 9);
    EXPECT_EQ(aktSnr(), 9);
    VisGruppeValg(VI_GR_SNR, 77);
    EXPECT_EQ(aktSnr(), 9);
    EXPECT_EQ(ui.advarsler, 1);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Fant ikke gruppen!");
    VisGruppeValg(VI_GR_NESTE, 0);
    EXPECT_EQ(aktSnr(), 8);
    EXPECT_EQ(ui.notiser.back(), kViSistePassert);
}

// Plays the drawing window: 10 by 10, with the corners as x, y pairs clockwise from the upper
// left. It keeps the last window asked for and how many times that happened.
class VinduVert : public cAktGruppeVert {
public:
    bool HentVindu(std::array<double, 8>& h, double& mstk, double& rot) override
    {
        h = {0, 10, 10, 10, 10, 0, 0, 0};
        mstk = 100;
        rot = 0;
        return true;
    }
    void ZoomTilVindu(const std::array<double, 4>& x, const std::array<double, 4>& y) override
    {
        nyX = x, nyY = y;
        ++antall;
    }
    std::array<double, 4> nyX{}, nyY{};
    int antall = 0;
};

TEST_F(GruppeblaTest, PointOutsideTheWindowBecomesItsCentre)
{
    LC_FILADM* f = a.Aapne("pan.sos", ".KURVE 8:\n..OBJTYPE V\n..NØ\n" + AktNo(5, 5) + AktNo(105, 55));
    ASSERT_TRUE(f);
    VinduVert v;
    // The pointer is to a local, so it is taken out again at the end of the test, together with
    // the panning switch.
    AktGruppe().SettVert(&v);
    UthevingVariabler().Endre([](cUthevingVariabler& u) { u.PanorerPunkt = 1; });
    LC_BGR g = a.Gruppe(f, 8);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    VisPunkt(VI_PKT_FORSTE); // inside: the window stays
    EXPECT_EQ(v.antall, 0);
    VisPunkt(VI_PKT_NESTE);
    ASSERT_EQ(v.antall, 1);
    // The point (105, 55) is outside the window, which therefore moves to 100-110 by 50-60: the
    // same size, centred on the point. Corners 0 and 1 span the width, and 0 and 2 are diagonal.
    EXPECT_DOUBLE_EQ((v.nyX[0] + v.nyX[1]) / 2, 105);
    EXPECT_DOUBLE_EQ((v.nyY[0] + v.nyY[2]) / 2, 55);
    EXPECT_DOUBLE_EQ(v.nyX[1] - v.nyX[0], 10);
    UthevingVariabler().Endre([](cUthevingVariabler& u) { u.PanorerPunkt = 0; });
    AktGruppe().SettVert(nullptr);
}

TEST(GruppeblaHopp, SelectionLines)
{
    // Each row is a jump and the lines it should give. Several values become one VELG line
    // followed by OG lines, numbered #1 to #3. A value with a space is quoted, a long one is kept
    // whole, and one holding both kinds of quotes is refused because neither could enclose it. A
    // tag without leading dots is accepted but gives no lines.
    struct {
        ViHoppPost post;
        bool ok;
        std::vector<std::u16string> linjer;
    } tabell[] = {
        {{u"..NAVN", u"Storgata", u"", u"x"}, true, {u"VELG ..NAVN#1 = Storgata"}},
        {{u"..NAVN", u"", u"2", u"3"}, true, {u"VELG ..NAVN AL"}},
        {{u"..ADR", u"Storgata", u"12", u"B"}, true, {u"VELG ..ADR#1 = Storgata", u"OG ..ADR#2 = 12", u"OG ..ADR#3 = B"}},
        {{u"NAVN", u"x", u"", u""}, true, {}},
        {{u"..NAVN", u"Sankt Hans", u"", u""}, true, {u"VELG ..NAVN#1 = \"Sankt Hans\""}},
        {{u"..NAVN", std::u16string(80, u'y'), u"", u""}, true, {u"VELG ..NAVN#1 = " + std::u16string(80, u'y')}},
        {{u"..NAVN", u"a\"b'c", u"", u""}, false, {}},
    };
    for (const auto& r : tabell) {
        std::u16string l[3];
        // Starts at -1 so that the size check fails unless ViHoppLinjer sets the count itself,
        // also when it refuses.
        int n = -1;
        EXPECT_EQ(ViHoppLinjer(r.post, l, &n), r.ok);
        ASSERT_EQ(static_cast<size_t>(n), r.linjer.size());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(l[i], r.linjer[static_cast<size_t>(i)]);
    }
}

TEST_F(GruppeblaTest, JumpToTheNextGroupWithTheValueAndRoundAgain)
{
    LC_FILADM* f = a.Aapne("hopp.sos", ".PUNKT 1:\n..OBJTYPE P\n..NAVN \"Sankt Hans\"\n..NØ\n" + AktNo(1, 1) +
                                           ".PUNKT 2:\n..OBJTYPE P\n..NAVN Annen\n..NØ\n" + AktNo(2, 2) +
                                           ".PUNKT 3:\n..OBJTYPE P\n..NAVN \"Sankt Hans\"\n..NØ\n" + AktNo(3, 3));
    ASSERT_TRUE(f);
    LC_BGR g = a.Gruppe(f, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    // From 1 the jump passes 2, which has another name, and lands on 3; the same jump again goes
    // round the end to 1.
    HoppTilGinfo({u"..NAVN", u"Sankt Hans", u"", u""});
    EXPECT_EQ(aktSnr(), 3);
    HoppTilGinfo({u"..NAVN", u"Sankt Hans", u"", u""});
    EXPECT_EQ(aktSnr(), 1);
    // Without the leading dot nothing is sought; the group is shown again.
    HoppTilGinfo({u"NAVN", u"Annen", u"", u""});
    EXPECT_EQ(aktSnr(), 1);
    // A jump that seeks nothing is still remembered as the last one.
    EXPECT_EQ(ViSisteHopp().verdi1, u"Annen");
}

} // namespace
