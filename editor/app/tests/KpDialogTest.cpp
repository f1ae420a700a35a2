// The consistency-check dialog: report on and marking off whatever was
// stored, the part switches enable their fields, Start writes the values
// back and a field without a number keeps the dialog open.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <cstdlib>

#include "KovlaTestHjelp.h"
#include "dlgKpBuetangentSjekk.h"
#include "dlgKpKonsistens.h"
#include "dlgKpNettverk.h"
#include "dlgKpNodeSjekk.h"
#include "dlgKpSmaapol.h"

namespace {

// Goes by the caption, not by an id. The whole text must match, and the first match among the
// dialog's descendants wins; null when there is none.
QPushButton* kdKnapp(QWidget& d, const char* tekst)
{
    for (QPushButton* k : d.findChildren<QPushButton*>())
        if (k->text() == QString::fromUtf8(tekst))
            return k;
    return nullptr;
}

// Keeps the order in which the boxes came. Comparing the result with a one-element vector
// therefore checks both the wording and that exactly one box appeared.
std::vector<std::u16string> kdTekster(BoksOpptak& opptak)
{
    std::vector<std::u16string> ut;
    for (const Boks& b : opptak.Bokser())
        ut.push_back(b.tekst);
    return ut;
}

// Does nothing unless the environment variable names a folder, so an ordinary run writes no
// pictures.
void kdSkjermbilde(QWidget& d, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromUtf8(navn));
}

TEST(KpDialog, Konsistens)
{
    KpKonsistensVerdier v;
    v.LagRapport = 0;
    v.MerkData = 1;
    v.AntallLovlig = 4;
    v.Toleranse = 0.25;
    // The dialog is given the address of v and writes to it on Start, so v is declared first and
    // outlives it.
    dlgKpKonsistens d(&v, nullptr);
    d.show();
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s5i47-kp-konsistens.png"));
    QWidget* merk = d.item(13046);
    QWidget* hoyde = d.item(1596);
    // Stops the test here if either id is unknown, before the pointers are used below.
    ASSERT_TRUE(merk && hoyde);
    EXPECT_FALSE(merk->isEnabled());
    EXPECT_TRUE(static_cast<QCheckBox*>(d.item(13045))->isChecked());
    EXPECT_EQ(static_cast<QLineEdit*>(d.item(12583))->text(), QStringLiteral("0.250"));

    // The part is on when the dialog opens: the first click switches it off and disables its
    // fields, the second switches it on again.
    static_cast<QCheckBox*>(d.item(14301))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(hoyde->isEnabled());
    EXPECT_FALSE(d.item(12585)->isEnabled());
    static_cast<QCheckBox*>(d.item(14301))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hoyde->isEnabled());
    // Clicked just once, so this part stays off and its field 12584 stays disabled for the rest of
    // the test.
    static_cast<QCheckBox*>(d.item(13863))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.item(12584)->isEnabled());

    // No number: the framework's message, stays open, nothing written.
    {
        BoksOpptak bokser;
        // setText also works on a disabled field. The message that follows shows that Start reads
        // 12584 even while its part is off.
        static_cast<QLineEdit*>(d.item(12584))->setText(QStringLiteral("x"));
        kdKnapp(d, "Start")->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(v.AntallLovlig, 4);
        EXPECT_EQ(kdTekster(bokser), std::vector<std::u16string>{u"Skriv inn et heltall."});
    }

    static_cast<QLineEdit*>(d.item(12584))->setText(QStringLiteral("3"));
    // A decimal comma is accepted on input: "0,5" is stored as 0.5, although the dialog itself
    // shows 0.25 as "0.250" with a point.
    static_cast<QLineEdit*>(d.item(12583))->setText(QStringLiteral("0,5"));
    kdKnapp(d, "Start")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.AntallLovlig, 3);
    EXPECT_DOUBLE_EQ(v.Toleranse, 0.5);
    // The test never touched these two switches. Stored as 0 and 1, they come back as 1 and 0,
    // which is the state the dialog opened with.
    EXPECT_EQ(v.LagRapport, 1);
    EXPECT_EQ(v.MerkData, 0);
    EXPECT_EQ(v.MaxAntallLinjer, 0);
    EXPECT_EQ(v.Konsistenssjekk, 1);
}

TEST(KpDialog, NodeSjekk)
{
    KpNodeSjekkVerdier v;
    v.Radius = 1.25;
    v.NullstillArbeidsliste = 0;
    dlgKpNodeSjekk d(&v, nullptr);
    d.show();
    kdSkjermbilde(d, "s6i47-kp-nodesjekk.png");
    // The radius is shown without padding zeros, unlike the three decimals of the tolerance in the
    // consistency dialog.
    EXPECT_EQ(static_cast<QLineEdit*>(d.item(14333))->text(), QStringLiteral("1.25"));
    EXPECT_FALSE(static_cast<QCheckBox*>(d.item(14331))->isChecked());
    {
        BoksOpptak bokser;
        static_cast<QLineEdit*>(d.item(14333))->setText(QStringLiteral("y"));
        kdKnapp(d, "OK")->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        // The radius is a decimal number, so the message asks for "et tall"; the whole-number
        // field in the test above gets "et heltall".
        EXPECT_EQ(kdTekster(bokser), std::vector<std::u16string>{u"Skriv inn et tall."});
    }
    static_cast<QLineEdit*>(d.item(14333))->setText(QStringLiteral("0,5"));
    static_cast<QCheckBox*>(d.item(14332))->setChecked(false);
    kdKnapp(d, "OK")->click();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(v.Radius, 0.5);
    EXPECT_EQ(v.SkrivArbeidsliste, 0);
}

TEST(KpDialog, Nettverk)
{
    KpNettverkVerdier v;
    v.Egenskap = u"  ..VNR ";
    // The second argument is the folder that a file name typed without a path ends up in, as the
    // last check of this test shows.
    dlgKpNettverk d(&v, u"/tmp", nullptr);
    d.show();
    kdSkjermbilde(d, "s6i47-kp-nettverk.png");
    // The work-list choice: only the clear switch is enabled.
    EXPECT_TRUE(d.item(14068)->isEnabled());
    EXPECT_FALSE(d.item(13988)->isEnabled());
    EXPECT_FALSE(d.item(13984)->isEnabled());
    // Nothing is checked and the name is kept as it stands.
    kdKnapp(d, "OK")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.Type, 0);
    EXPECT_EQ(v.Egenskap, u"  ..VNR ");

    // Opens on the same v, which the first dialog left with Type 0, so the work-list choice is the
    // starting point again.
    dlgKpNettverk d2(&v, u"/tmp", nullptr);
    d2.show();
    static_cast<QRadioButton*>(d2.item(13879))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d2.item(14068)->isEnabled());
    EXPECT_TRUE(d2.item(13988)->isEnabled());
    // Counting with neither a name nor a file: stays open without a word.
    static_cast<QLineEdit*>(d2.item(13988))->setText(QStringLiteral("  "));
    kdKnapp(d2, "OK")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d2.isVisible());
    EXPECT_EQ(v.Type, 0);
    // A file without extension gets ".csv"; the empty name is let through.
    static_cast<QLineEdit*>(d2.item(13985))->setText(QStringLiteral(" s6i47-nettverk-ut "));
    kdKnapp(d2, "OK")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.Type, 1);
    EXPECT_EQ(v.Egenskap, u"");
    // The blanks around the typed name are cut, the folder goes in front and the extension behind:
    // " s6i47-nettverk-ut " becomes "/tmp/s6i47-nettverk-ut.csv".
    EXPECT_EQ(v.Filnavn, u"/tmp/s6i47-nettverk-ut.csv");
}

TEST(KpDialog, Smaapol)
{
    // A stored double-point mode 2 with a search radius shows as "Påvis";
    // with radius 0 it stays "Automatisk retting", disabled but checked.
    KpSmaapolVerdier v;
    v.ModusDoblePkt = 2;
    v.SokeradiusDoble = 0.0;
    {
        dlgKpSmaapol d(&v, nullptr);
        d.show();
        kdSkjermbilde(d, "s6i47-kp-smaapol.png");
        EXPECT_TRUE(static_cast<QRadioButton*>(d.item(12602))->isChecked());
        EXPECT_FALSE(d.item(12602)->isEnabled());
        EXPECT_FALSE(d.item(12590)->isEnabled());
        EXPECT_FALSE(d.item(12606)->isEnabled());
        EXPECT_FALSE(d.item(12594)->isEnabled());
        // A child widget reports itself as not visible until its window is shown, so this check
        // means something only after show().
        EXPECT_FALSE(d.item(13707)->isVisible());
        EXPECT_EQ(static_cast<QLineEdit*>(d.item(12597))->text(), QStringLiteral("0.0010"));
        // Typing a radius turns the removal into "Påvis".
        auto* radius = static_cast<QLineEdit*>(d.item(12607));
        radius->setText(QStringLiteral("0.3"));
        // In Qt setText does not emit textEdited, which is kept for typing by the user. The test
        // emits it itself, otherwise the dialog would not react to the new radius.
        Q_EMIT radius->textEdited(radius->text());
        QCoreApplication::processEvents();
        EXPECT_TRUE(static_cast<QRadioButton*>(d.item(12601))->isChecked());
        static_cast<QRadioButton*>(d.item(12591))->click();
        kdKnapp(d, "Start")->click();
        QCoreApplication::processEvents();
        // Mode 2 went in and 1 comes out, because the typed radius 0.3 moved the choice to
        // "Påvis", which is stored as 1.
        EXPECT_EQ(v.ModusDoblePkt, 1);
        EXPECT_EQ(v.ModusSpiker, 1);
        EXPECT_DOUBLE_EQ(v.SokeradiusDoble, 0.3);
    }
    // The Start above left mode 1 in v, so 2 is set again. With radius 0.5 the new dialog must
    // open on "Påvis" by itself, with nothing typed.
    v.ModusDoblePkt = 2;
    v.SokeradiusDoble = 0.5;
    dlgKpSmaapol d(&v, nullptr);
    d.show();
    EXPECT_TRUE(static_cast<QRadioButton*>(d.item(12601))->isChecked());
}

TEST(KpDialog, Buetangent)
{
    KpBuetangentVerdier v;
    v.MaksVinkel = 1.25;
    v.NullstillArbeidsliste = 0;
    dlgKpBuetangentSjekk d(&v, nullptr);
    d.show();
    kdSkjermbilde(d, "s6i47b-kp-buetangent.png");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Buetangent - sjekk"));
    // Six decimals; the switches as handed in, every control enabled.
    EXPECT_EQ(static_cast<QLineEdit*>(d.item(13750))->text(), QStringLiteral("1.250000"));
    EXPECT_TRUE(static_cast<QCheckBox*>(d.item(13045))->isChecked());
    EXPECT_FALSE(static_cast<QCheckBox*>(d.item(13692))->isChecked());
    EXPECT_TRUE(static_cast<QCheckBox*>(d.item(13717))->isChecked());
    // The id is streamed into the message, so a failure tells which of the controls was disabled.
    for (int id : {13750, 13045, 13692, 13717})
        EXPECT_TRUE(d.item(id)->isEnabled()) << id;

    // No number: the framework's message, stays open, nothing written.
    {
        BoksOpptak bokser;
        static_cast<QLineEdit*>(d.item(13750))->setText(QStringLiteral("z"));
        // Changed together with the bad number to show that nothing is written in part:
        // RapportZozo stays 1 although its switch is already off. The dialog stays open with the
        // switch off, which is why the later Start stores 0 without touching it again.
        static_cast<QCheckBox*>(d.item(13717))->setChecked(false);
        kdKnapp(d, "Start")->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_DOUBLE_EQ(v.MaksVinkel, 1.25);
        EXPECT_EQ(v.RapportZozo, 1);
        EXPECT_EQ(kdTekster(bokser), std::vector<std::u16string>{u"Skriv inn et tall."});
    }

    // Uses all six decimals the field shows, so rounding to fewer places on the way back would be
    // caught.
    static_cast<QLineEdit*>(d.item(13750))->setText(QStringLiteral("0,000125"));
    static_cast<QCheckBox*>(d.item(13692))->setChecked(true);
    static_cast<QCheckBox*>(d.item(13045))->setChecked(false);
    kdKnapp(d, "Start")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_DOUBLE_EQ(v.MaksVinkel, 0.000125);
    EXPECT_EQ(v.RapportArbeidsliste, 0);
    EXPECT_EQ(v.NullstillArbeidsliste, 1);
    EXPECT_EQ(v.RapportZozo, 0);

    // Avbryt leaves the values as they were.
    KpBuetangentVerdier u;
    dlgKpBuetangentSjekk d2(&u, nullptr);
    d2.show();
    static_cast<QLineEdit*>(d2.item(13750))->setText(QStringLiteral("3"));
    static_cast<QCheckBox*>(d2.item(13045))->setChecked(false);
    kdKnapp(d2, "Avbryt")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d2.isVisible());
    EXPECT_DOUBLE_EQ(u.MaksVinkel, 0.5);
    EXPECT_EQ(u.RapportArbeidsliste, 1);
}

} // namespace
