// The surface-error dialogs: a fresh setting opens with every kind but the
// 1-errors and both actions checked and magenta colour fields; the drawing
// switch greys the colours, the 5-error line greys its height switch but
// keeps its value; OK writes the whole group.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <cstdlib>

#include "cEditFarge.h"
#include "dlgPolFeilvisning.h"

namespace {

// Compares the whole text, mnemonic ampersand included: "&Start" is found, "Start" would not be. A
// label that matches no button gives null, and the tests click the result unchecked.
QPushButton* pfKnapp(QWidget& d, const char* tekst)
{
    for (QPushButton* k : d.findChildren<QPushButton*>())
        if (k->text() == QString::fromUtf8(tekst))
            return k;
    return nullptr;
}

// The cast is unchecked, so the id must belong to a check box of this dialog.
QCheckBox* pfBoks(plat::qt::Dialog& d, int id)
{
    return static_cast<QCheckBox*>(d.item(id));
}

TEST(PolFeilDialog, FeilvisningStartverdierReglerOgOk)
{
    cFeilvisningOppsett v;
    PolFeilTillegg t;
    // Set before the dialog is built, so that the height switch 13065 opens checked and greying it
    // can later be told apart from clearing it.
    t.InklusivHoyde = 1;
    dlgPolFeilvisning d(&v, &t, nullptr);
    d.show();
    QCoreApplication::processEvents();
    // A picture is saved only when the environment variable names a folder; an ordinary run writes
    // no file.
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s6i49-feilvisning.png"));
    // The three tables run in parallel: one index gives the check box, colour field and button of
    // the same kind. Index 4, for instance, is 13052, 13060 and 13064, and its result is read from
    // VisFeil[4].
    const int vis[7] = {13048, 13049, 13050, 13051, 13052, 13066, 13069};
    const int farge[7] = {13055, 13057, 13058, 13059, 13060, 13067, 13070};
    const int knapp[7] = {13056, 13061, 13062, 13063, 13064, 13068, 13071};
    for (int i = 0; i < 7; ++i) {
        // ASSERT ends the test here on a missing control, before the casts below would dereference
        // null.
        ASSERT_NE(d.item(vis[i]), nullptr) << i;
        EXPECT_EQ(pfBoks(d, vis[i])->isChecked(), i != 0) << i;
        EXPECT_EQ(static_cast<cEditFarge*>(d.item(farge[i]))->HentFarge(), 0xFF00FFu) << i;
        EXPECT_TRUE(d.item(farge[i])->isEnabled()) << i;
    }
    EXPECT_TRUE(pfBoks(d, 13053)->isChecked());
    EXPECT_TRUE(pfBoks(d, 13054)->isChecked());

    // The box was just seen checked, so this click turns drawing off, and TegnGrupper is expected
    // as 0 after OK.
    pfBoks(d, 13053)->click();
    QCoreApplication::processEvents();
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(d.item(farge[i])->isEnabled()) << i;
        EXPECT_FALSE(d.item(knapp[i])->isEnabled()) << i;
        EXPECT_TRUE(d.item(vis[i])->isEnabled()) << i;  // the report still has them
    }
    pfBoks(d, 13052)->click();
    QCoreApplication::processEvents();
    // Disabled and still checked are tested together, since the kept value must come out as
    // InklusivHoyde 1 below.
    EXPECT_FALSE(d.item(13065)->isEnabled());
    EXPECT_TRUE(pfBoks(d, 13065)->isChecked());

    // The colour is set while drawing is off and the field is greyed; FargeOytangent must still
    // receive it on OK.
    static_cast<cEditFarge*>(d.item(13070))->SettFarge(0x00FF00);
    pfKnapp(d, "OK")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.TegnGrupper, 0);
    EXPECT_EQ(v.VisFeil[4], 0);
    EXPECT_EQ(v.VisFeil[0], 0);
    EXPECT_EQ(v.VisFeil[1], 1);
    EXPECT_EQ(t.InklusivHoyde, 1);
    EXPECT_EQ(t.FargeOytangent, 0x00FF00u);
    EXPECT_EQ(t.OyTangent, 1);
}

TEST(PolFeilDialog, AvgrensingOgRepPunktSkriverVerdiene)
{
    // Each start value is the opposite of the expected result, so one click per box shows up:
    // hoyde goes from 0 to 1 and nullstill from 1 to 0.
    int32_t hoyde = 0, nullstill = 1, rett = 0;
    {
        dlgPolAvgrensingsfeil d(&hoyde, &nullstill, nullptr);
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Avgrensingsfeil"));
        pfBoks(d, 11290)->click();
        pfBoks(d, 14017)->click();
        pfKnapp(d, "&Start")->click();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(hoyde, 1);
    EXPECT_EQ(nullstill, 0);
    {
        dlgPolRepFeil d(&rett, nullptr);
        d.show();
        QCoreApplication::processEvents();
        pfBoks(d, 13624)->click();
        pfKnapp(d, "&Avbryt")->click();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(rett, 0);  // cancelled
}

} // namespace
