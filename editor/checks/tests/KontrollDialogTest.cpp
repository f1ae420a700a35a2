// The check dialogs: the property list of the comparison (words, the limit
// of twenty, the order, whole-word offers, "Nullstill brytere"), the map
// control's text normalisation, and the defaults of the cross-profile,
// equal-geometry and LOKALID dialogs.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "Notify.h"
#include "QtTestMiljo.h"
#include "dlgKontrollTverrprofil.h"
#include "dlgKtrlSamSFiler.h"
#include "dlgListKartkontroll.h"

// The Qt test environment is set up once, in LagAdmDialogTest.cpp.

namespace {

using Ord = std::vector<std::u16string>;

// Words are split at spaces, tabs and line breaks, and runs of these give no empty words. The sort
// ignores case: by character code "..a" would come before "..C", but here it comes last.
TEST(KontrollDialog, OrdDelesOgSorteresSynkendeUtenStoreBokstaver)
{
    EXPECT_EQ(SamOrd(u"..A ..B\r\n\t..C  \n"), (Ord{u"..A", u"..B", u"..C"}));
    EXPECT_EQ(SamTekst({u"..A", u"..B"}), u"..A\r\n..B\r\n");
    Ord l{u"..a", u"..C", u"..B"};
    SamSorterSynkende(l);
    EXPECT_EQ(l, (Ord{u"..C", u"..B", u"..a"}));
}

// A name counts as present only as a whole word: "..VEG" is offered although the text contains
// "..VEGNR", while "..VEGNR" itself is not.
TEST(KontrollDialog, NavnTilbysNaarTekstenBareHarEtLengreNavn)
{
    EXPECT_EQ(SamNyeNavn({u"..VEG", u"..VEGNR", u"..REF2"}, u"..VEGNR\r\n"), (Ord{u"..VEG", u"..REF2"}));
}

TEST(KontrollDialog, TjueOrdGodtasTjueEnNektes)
{
    for (int antall : {20, 21}) {
        cSammenligning g;
        dlgKtrlSamSFiler d(&g, {}, nullptr);
        d.show();
        QApplication::processEvents();
        QString t;
        // Counts down with two digits, so the words run from ..N20 to ..N01. The padding makes
        // text order equal number order, which puts ..N20 first and ..N01 last in the stored list.
        for (int i = antall; i > 0; --i)
            t += QStringLiteral("..N%1 ").arg(i, 2, 10, QLatin1Char('0'));
        d.Linjer()->setPlainText(t);
        d.accept();
        if (antall == 20) {
            EXPECT_EQ(d.result(), plat::qt::dialog::Ok);
            EXPECT_EQ(g.AntOverseGi, 20);
            EXPECT_EQ(g.OverseGi[0], u"..N20");
            EXPECT_EQ(g.OverseGi[19], u"..N01");
        } else {
            // One word too many: accept leaves the dialog open and the settings untouched, so
            // reject is needed to end it.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(g.AntOverseGi, 0);
            d.reject();
        }
    }
}

TEST(KontrollDialog, NullstillBehollerTreKoordOgToleranse)
{
    cSammenligning g;
    g.BrukTreKoord = 1;
    // KontrollerKp and InfoEndringer start opposite to the values expected after the reset, so a
    // reset that missed them would show.
    g.KontrollerKp = 0;
    g.InfoEndringer = 1;
    g.Toleranse = 0.25;
    g.AntOverseGi = 1;
    g.OverseGi[0] = u"..X";
    dlgKtrlSamSFiler d(&g, {}, nullptr);
    d.show();
    QApplication::processEvents();
    d.Nullstill();
    d.accept();
    EXPECT_EQ(g.BrukTreKoord, 1);
    EXPECT_EQ(g.KontrollerKp, 1);
    EXPECT_EQ(g.InfoEndringer, 0);
    EXPECT_DOUBLE_EQ(g.Toleranse, 0.25);
    EXPECT_EQ(g.AntOverseGi, 0);
}

TEST(KontrollDialog, KartkontrollNormaliserer)
{
    // Each line is trimmed, blank lines go and every line ends in CR LF; spaces within a line
    // stay.
    EXPECT_EQ(KartkontrollNormaliser(u"  VELG ..OBJTYPE = A \n\n\n   OG ..X = 1  "), u"VELG ..OBJTYPE = A\r\nOG ..X = 1\r\n");
    EXPECT_EQ(KartkontrollNormaliser(u"VELG\r\n\r\nOG\r\n"), u"VELG\r\nOG\r\n");
    // Blank text becomes a single line end, which KartkontrollStartTekst turns into "VELG " when
    // the dialog opens.
    EXPECT_EQ(KartkontrollNormaliser(u"   \n "), u"\r\n");
    EXPECT_EQ(KartkontrollStartTekst(u"\r\n"), u"VELG ");
    EXPECT_EQ(KartkontrollStartTekst(u"VELG ..A\r\n"), u"VELG ..A\r\n");

    cKartkontroll g;
    dlgListKartkontrollKurve d(&g, nullptr);
    EXPECT_EQ(d.Maalt()->toPlainText(), QStringLiteral("VELG "));
    EXPECT_EQ(d.Radius()->text(), QStringLiteral("0.0"));
    d.show();
    QApplication::processEvents();
    d.Datasett()->setPlainText(QString());
    // A radius that is not a number: the message, the dialog stays open and
    // nothing is written.
    std::vector<std::u16string> bokser;
    // Catches the message instead of showing it. The hook refers to the local bokser, so the
    // previous one is put back right after accept.
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        bokser.emplace_back(r.text);
        return r.defaultAnswer;
    });
    d.Radius()->setText(QStringLiteral("x"));
    d.accept();
    plat::setNotifyHook(forrige);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(bokser, std::vector<std::u16string>{u"Skriv inn et tall."});
    EXPECT_EQ(g.EgenskapMaalt, u"");
    // A decimal comma is read like a point, so this gives 0.5. "VELG " loses its trailing space
    // when it is stored.
    d.Radius()->setText(QStringLiteral("0,5"));
    d.accept();
    EXPECT_DOUBLE_EQ(g.Sokeradius, 0.5);
    EXPECT_EQ(g.EgenskapMaalt, u"VELG\r\n");
    EXPECT_EQ(g.EgenskapKonstruert, u"\r\n");
}

TEST(KontrollDialog, TverrprofilStandard)
{
    cTverrprofilOppsett g;
    dlgKontrollTverrprofil d(&g, nullptr);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.Felt(0)->text(), QStringLiteral("2.00"));
    EXPECT_EQ(d.Felt(1)->text(), QStringLiteral("15.00"));
    EXPECT_EQ(d.Felt(2)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(d.Midtlinje()->text(), QStringLiteral("..RPJURLINJE 1221"));
    for (int id : {13625, 13626, 13761})
        EXPECT_TRUE(d.Bryter(id)->isChecked()) << id;
    for (int id : {13760, 13762}) {
        EXPECT_FALSE(d.Bryter(id)->isChecked()) << id;
        EXPECT_FALSE(d.Bryter(id)->isEnabled()) << id;
    }
    // A refused accept leaves the dialog usable, so the same dialog then takes 2,5 as 2.5.
    d.Felt(0)->setText(QStringLiteral("x"));
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "a field without a number keeps it open";
    d.Felt(0)->setText(QStringLiteral("2,5"));
    d.accept();
    EXPECT_DOUBLE_EQ(g.Verdier[0], 2.5);
}

TEST(KontrollDialog, LikGeometriSplittAlltidAv)
{
    MredVerdier v;
    // The upper half holds 7 and the lower half 1; accept must not clear the upper half when it
    // writes the method back.
    v.Metode = static_cast<int32_t>(0x00070001);
    dlgMredLikGeometri d(&v, nullptr);
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.Splitt()->isChecked());
    EXPECT_FALSE(d.Splitt()->isEnabled());
    EXPECT_EQ(d.Toleranse()->text(), QStringLiteral("0.100"));
    d.accept();
    EXPECT_EQ(v.SplittKP, 0);
    EXPECT_DOUBLE_EQ(v.Toleranse2, 0.015);
    EXPECT_EQ(v.Metode, 0x00070001) << "the upper half is kept";
}

// Enter and Escape are stood in for by accept and reject, which must leave different result codes.
TEST(KontrollDialog, LokalIdEnterOgEscape)
{
    dlgKtrlLokalId a(nullptr);
    a.show();
    QApplication::processEvents();
    a.accept();
    EXPECT_EQ(a.result(), plat::qt::dialog::Ok);
    dlgKtrlLokalId b(nullptr);
    b.show();
    QApplication::processEvents();
    b.reject();
    EXPECT_EQ(b.result(), plat::qt::dialog::Cancel);
}

} // namespace
