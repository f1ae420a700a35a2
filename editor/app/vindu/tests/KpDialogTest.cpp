// The consistency-check dialog: report on and marking off whatever was
// stored, the part switches enable their fields, Start writes the values
// back and a field without a number keeps the dialog open.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>

#include "dlgKpKonsistens.h"

namespace {

// Compares the whole text, so an ampersand for a shortcut would have to be part of tekst. Gives
// null when no button matches.
QPushButton* kdKnapp(QWidget& d, const char* tekst)
{
    for (QPushButton* k : d.findChildren<QPushButton*>())
        if (k->text() == QString::fromUtf8(tekst))
            return k;
    return nullptr;
}

TEST(KpDialog, Konsistens)
{
    KpKonsistensVerdier v;
    // Set to the opposite of what the dialog is expected to open with, so the checks below show
    // that these stored values are overridden.
    v.LagRapport = 0;
    v.MerkData = 1;
    v.AntallLovlig = 4;
    v.Toleranse = 0.25;
    dlgKpKonsistens d(&v, nullptr);
    d.show();
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s5i47-kp-konsistens.png"));
    QWidget* merk = d.item(13046);
    QWidget* hoyde = d.item(1596);
    ASSERT_TRUE(merk && hoyde);
    EXPECT_FALSE(merk->isEnabled());
    EXPECT_TRUE(static_cast<QCheckBox*>(d.item(13045))->isChecked());
    EXPECT_EQ(static_cast<QLineEdit*>(d.item(12583))->text(), QStringLiteral("0.250"));

    // The first click turns the part off and its fields with it; the second turns it on again,
    // which is why Konsistenssjekk ends as 1.
    static_cast<QCheckBox*>(d.item(14301))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(hoyde->isEnabled());
    EXPECT_FALSE(d.item(12585)->isEnabled());
    static_cast<QCheckBox*>(d.item(14301))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hoyde->isEnabled());
    // This switch is left off for the rest of the test, and MaxAntallLinjer is therefore 0 at the
    // end. Field 12584 is disabled from here on, yet Start still reads it: "x" stops the dialog
    // from closing, and "3" is stored.
    static_cast<QCheckBox*>(d.item(13863))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.item(12584)->isEnabled());

    // No number: stays open, nothing written.
    static_cast<QLineEdit*>(d.item(12584))->setText(QStringLiteral("x"));
    kdKnapp(d, "Start")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(v.AntallLovlig, 4);

    static_cast<QLineEdit*>(d.item(12584))->setText(QStringLiteral("3"));
    // Typed with a decimal comma, which must come back as 0.5.
    static_cast<QLineEdit*>(d.item(12583))->setText(QStringLiteral("0,5"));
    kdKnapp(d, "Start")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.AntallLovlig, 3);
    EXPECT_DOUBLE_EQ(v.Toleranse, 0.5);
    EXPECT_EQ(v.LagRapport, 1);
    EXPECT_EQ(v.MerkData, 0);
    EXPECT_EQ(v.MaxAntallLinjer, 0);
    EXPECT_EQ(v.Konsistenssjekk, 1);
}

} // namespace
