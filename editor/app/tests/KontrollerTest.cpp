// The edit fields as dialogs use them, and the dialog helpers while a macro
// runs without dialogs.
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "KovlaKontroller.h"
#include "KovlaTestHjelp.h"
#include "MakroTilstand.h"
#include "VinduTestHjelp.h"

namespace {

// Drives the edit fields directly, with no dialog around them: text is set, one method called and
// the resulting text compared. The last test works on program-wide macro state and the notify
// hook.
TEST(Kontroller, Desimalfelt)
{
    cEditDesimalTall f;
    f.SettFormat(2, 1);
    f.setText(QStringLiteral("-99999"));
    f.Valider();
    EXPECT_TRUE(f.text().isEmpty());
    f.FyllTomVerdi();
    EXPECT_EQ(f.text(), QStringLiteral("-99999.0"));
    // A typed comma is read as the decimal sign; the text comes back with a point and two
    // decimals, 12,5 as 12.50.
    f.setText(QStringLiteral("12,5"));
    f.Formater();
    EXPECT_EQ(f.text(), QStringLiteral("12.50"));

    cEditDesimalTall null;
    null.SettFormat(1, 4);
    null.FyllTomVerdi();
    EXPECT_EQ(null.text(), QStringLiteral("0.0"));
}

TEST(Kontroller, HeltallOgFarge)
{
    cEditHelTall h;
    h.tomVerdi = -1;
    h.setText(QStringLiteral("  -1"));
    h.SkjulTomVerdi();
    EXPECT_TRUE(h.text().isEmpty());
    h.FyllTomVerdi();
    EXPECT_EQ(h.text(), QStringLiteral("-1"));
    h.setText(QStringLiteral("-1x"));
    h.SkjulTomVerdi(); // reading stops at the x
    EXPECT_TRUE(h.text().isEmpty());
    h.setText(QStringLiteral("12"));
    h.SkjulTomVerdi();
    EXPECT_EQ(h.text(), QStringLiteral("12"));

    cEditFarge f;
    f.SettFarge(0x0000FFu); // red in the low byte
    EXPECT_EQ(f.HentFarge(), 0x0000FFu);
    EXPECT_EQ(f.palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST(Kontroller, BekreftJaNeiIMakro)
{
    BoksOpptak bokser;
    SettMakroKjorer(true);
    SettMakroMedDialoger(false);
    EXPECT_TRUE(BekreftJaNei(u"Slette?"));
    EXPECT_TRUE(bokser.Bokser().empty());
    QWidget a, b;
    a.setGeometry(10, 10, 50, 50);
    b.setGeometry(100, 100, 300, 300);
    // Centring the 50 wide a over b would put it near (225, 225), so an unmoved (10, 10) shows the
    // call did nothing.
    SentrerVindu(&a, &b); // does nothing in a macro
    EXPECT_EQ(a.pos(), QPoint(10, 10));
    // Must come before the hook part: with the macro still running, the question is answered yes
    // without asking.
    SettMakroKjorer(false);

    const auto forrige = plat::setNotifyHook([](const plat::NotifyRequest&) { return plat::NotifyAnswer::No; });
    EXPECT_FALSE(BekreftJaNei(u"Slette?"));
    plat::setNotifyHook(forrige);
}

} // namespace
