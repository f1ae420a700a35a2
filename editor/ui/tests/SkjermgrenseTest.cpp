// Windows shown partly off the screen come inside its work area; larger
// ones are made to fit; one inside stays where it was put.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include "QtTestMiljo.h"
#include "Skjermgrense.h"

KOVLA_QT_TESTMILJO;

TEST(Skjermgrense, VinduerFlyttesInnPaaSkjermen)
{
    InstallerSkjermgrense();
    // Installing a second time must not change how the windows below are placed.
    InstallerSkjermgrense();
    const QRect omr = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_FALSE(omr.isEmpty());
    struct Tilfelle {
        const char* navn;
        QRect plass;
    };
    // The first window would end 249 pixels past the right edge (300 - 51) and 159 below the
    // bottom (200 - 41).
    const Tilfelle tabell[] = {
        {"under og til hoyre", QRect(omr.right() - 50, omr.bottom() - 40, 300, 200)},
        {"over og til venstre", QRect(omr.left() - 120, omr.top() - 90, 300, 200)},
        {"storre enn skjermen", QRect(omr.left() + 10, omr.top() + 10, omr.width() + 400, omr.height() + 300)},
        {"innenfor", QRect(omr.left() + 20, omr.top() + 30, 200, 100)},
    };
    for (const Tilfelle& t : tabell) {
        QDialog d;
        d.setGeometry(t.plass);
        d.show();
        // Lets events posted by show() be handled before the frame is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(omr.contains(d.frameGeometry())) << t.navn;
        // Decided by the real screen and not by the row, since a small work area might not hold
        // even the last window.
        if (omr.contains(t.plass)) {
            EXPECT_EQ(d.geometry(), t.plass) << t.navn << ": a window inside stays where it is";
        }
        d.hide();
    }
}
