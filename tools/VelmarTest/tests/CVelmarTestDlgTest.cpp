// The dialog on Qt's offscreen platform: fields filled, buttons pressed, the
// status text and the message boxes checked.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <vector>

#include "CVelmarTestDlg.h"
#include "Notify.h"
#include "UiThread.h"
#include "SvarDlg.h"
#include "VelmarTestHjelp.h"

namespace {

using velmartest::gridFil;
using velmartest::velmarSti;

using Dlg = velmartest::SvarDlg;

// Gives each test a fresh dialog and catches its message boxes in bokser, so that none waits for a
// user. File choices are answered from the svar list of the dialog.
class VelmarTestDialog : public ::testing::Test {
protected:
    VelmarTestDialog()
    {
        // The hook holds this, so it may not outlive the fixture; the one it replaces is kept in
        // forrige_ for the destructor to put back.
        forrige_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            bokser.push_back({QString::fromStdU16String(std::u16string(r.title)),
                              QString::fromStdU16String(std::u16string(r.text))});
            return plat::NotifyAnswer::Ok;
        });
    }
    ~VelmarTestDialog() override { plat::setNotifyHook(forrige_); }

    void trykk(int id)
    {
        auto* b = qobject_cast<QPushButton*>(dlg.item(id));
        // A failed ASSERT leaves trykk only; the calling test runs on.
        ASSERT_TRUE(b) << id;
        // click does nothing on a disabled button, just as for a user.
        b->click();
    }

    struct Boks {
        QString tittel, tekst;
    };
    // Grows through the whole test, so the sizes checked are running totals.
    std::vector<Boks> bokser;
    Dlg dlg;

private:
    plat::NotifyHook forrige_;
};

TEST_F(VelmarTestDialog, FindsTheHeightOfTheFieldsPosition)
{
    // The answers are used up in order, the library first and then the grid. A third Browse finds
    // the list empty and gets an empty text, which the dialog takes as cancelled.
    dlg.svar = {QString::fromStdString(velmarSti()), QString::fromStdString(gridFil())};
    trykk(CVelmarTestDlg::IDC_BLA_DLL);
    trykk(CVelmarTestDlg::IDC_BLA_HOYDEFIL);
    EXPECT_EQ(dlg.tekst(CVelmarTestDlg::IDC_DLL), QString::fromStdString(velmarSti()));
    EXPECT_EQ(dlg.tekst(CVelmarTestDlg::IDC_HOYDEFIL), QString::fromStdString(gridFil()));
    ASSERT_EQ(dlg.filtre.size(), 2u);
    EXPECT_TRUE(dlg.filtre[0].contains(QStringLiteral("*.so")));
    EXPECT_TRUE(dlg.filtre[1].contains(QStringLiteral("*.bin")));
    // The paths are chosen, not typed.
    EXPECT_FALSE(dlg.item(CVelmarTestDlg::IDC_DLL)->isEnabled());
    EXPECT_FALSE(dlg.item(CVelmarTestDlg::IDC_STATUS)->isEnabled());

    dlg.settTekst(CVelmarTestDlg::IDC_SYSTEM, QStringLiteral("6"));
    dlg.settTekst(CVelmarTestDlg::IDC_SONE, QStringLiteral("0"));
    dlg.settTekst(CVelmarTestDlg::IDC_XFRA, QStringLiteral("62"));
    dlg.settTekst(CVelmarTestDlg::IDC_YFRA, QStringLiteral("9"));
    trykk(CVelmarTestDlg::IDC_FINN_HOYDE);
    // Compared as exact text, so this also pins the six decimals and the decimal point.
    EXPECT_EQ(dlg.tekst(CVelmarTestDlg::IDC_STATUS),
              QString::fromUtf8("Lasting status:0. Initier status:0. Trans status:0. Høyde:32.500000"));
    EXPECT_TRUE(bokser.empty());

    // A cancelled choice leaves the field alone.
    trykk(CVelmarTestDlg::IDC_BLA_DLL);
    EXPECT_EQ(dlg.tekst(CVelmarTestDlg::IDC_DLL), QString::fromStdString(velmarSti()));

    // Saves a picture of the filled dialog only when the variable names a file; the test's outcome
    // does not depend on it.
    if (const char* png = std::getenv("ZS_VELMARTEST_PNG"))
        dlg.grab().save(QString::fromLocal8Bit(png));
}

TEST_F(VelmarTestDialog, ShowsEveryFailureTwice)
{
    // Nothing is filled in yet, so the run stops at its first check, with the same text in the
    // field and in the box.
    trykk(CVelmarTestDlg::IDC_FINN_HOYDE);
    const QString mangler = QString::fromUtf8("Dll, høydefil, frasys, sone, x, y må være valgt");
    EXPECT_EQ(dlg.tekst(CVelmarTestDlg::IDC_STATUS), mangler);
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_EQ(bokser[0].tittel, QStringLiteral("VelmarTest"));
    EXPECT_EQ(bokser[0].tekst, mangler);

    dlg.settTekst(CVelmarTestDlg::IDC_DLL, QStringLiteral("/finnes/ikke/libVelmar.so"));
    dlg.settTekst(CVelmarTestDlg::IDC_HOYDEFIL, QString::fromStdString(gridFil()));
    // "1" reads both as a 16-bit whole number and as a decimal, so the run passes the number
    // checks and fails at the loading.
    for (int id : {CVelmarTestDlg::IDC_SYSTEM, CVelmarTestDlg::IDC_SONE, CVelmarTestDlg::IDC_XFRA,
                   CVelmarTestDlg::IDC_YFRA})
        dlg.settTekst(id, QStringLiteral("1"));
    trykk(CVelmarTestDlg::IDC_FINN_HOYDE);
    EXPECT_TRUE(dlg.tekst(CVelmarTestDlg::IDC_STATUS)
                    .startsWith(QStringLiteral("Feil ved lasting av dll:/finnes/ikke/libVelmar.so, ")));
    ASSERT_EQ(bokser.size(), 2u);
    // Here the two texts differ: the status names the path and the cause, the box only the kind of
    // failure.
    EXPECT_EQ(bokser[1].tekst, QStringLiteral("Feil under lasting av dll"));
}

TEST_F(VelmarTestDialog, EnterOutsideTheButtonsAndAvsluttEndTheDialog)
{
    dlg.show();
    QWidget* system = dlg.item(CVelmarTestDlg::IDC_SYSTEM);
    system->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The line edit does not accept Return, so the event climbs to the dialog's keyPressEvent,
    // which finds no button in focus and calls accept.
    QApplication::sendEvent(system, &enter);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), plat::qt::dialog::Ok);

    // Enter on a button presses it.
    dlg.show();
    QWidget* finn = dlg.item(CVelmarTestDlg::IDC_FINN_HOYDE);
    finn->setFocus();
    QApplication::sendEvent(finn, &enter);
    EXPECT_TRUE(dlg.isVisible());
    // The one box is the complaint about empty fields. It proves that Enter pressed the button,
    // which a dialog that merely stayed open would not.
    EXPECT_EQ(bokser.size(), 1u);

    trykk(plat::qt::dialog::Cancel);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), plat::qt::dialog::Cancel);
}

} // namespace
