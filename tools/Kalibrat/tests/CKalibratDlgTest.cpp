// The dialog on Qt's offscreen platform: the input filled in, "Start"
// pressed, the status, the result file and the message boxes checked.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <filesystem>
#include <vector>

#include "CKalibratDlg.h"
#include "Notify.h"
#include "TirboTestHjelp.h"
#include "UiThread.h"

namespace fs = std::filesystem;

namespace {

// The chooser is replaced, so no window waits for a user: a test puts the answer in svar
// beforehand, and starter keeps the argument of each call, which shows both how often the dialog
// asked and what it passed.
class Dlg : public CKalibratDlg {
public:
    QString svar;
    std::vector<QString> starter;

protected:
    QString velgFil(const QString& start) override
    {
        starter.push_back(start);
        return svar;
    }
};

class KalibratDialog : public ::testing::Test {
protected:
    KalibratDialog()
    {
        // Message boxes end up in bokser and are answered with Ok at once, so a run with an error
        // goes on without a user.
        forrige_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            bokser.push_back({QString::fromStdU16String(std::u16string(r.title)),
                              QString::fromStdU16String(std::u16string(r.text))});
            return plat::NotifyAnswer::Ok;
        });
    }
    // Runs before the members are destroyed, so the hook, which captures this fixture, is gone
    // while bokser still exists.
    ~KalibratDialog() override { plat::setNotifyHook(forrige_); }

    // Null when the item is missing or is no push button.
    QPushButton* knapp(int id) { return qobject_cast<QPushButton*>(dlg.item(id)); }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

    struct Boks {
        QString tittel, tekst;
    };
    std::vector<Boks> bokser;
    tirbotest::TempKatalog tmp;
    Dlg dlg;

private:
    plat::NotifyHook forrige_;
};

TEST_F(KalibratDialog, ConvertsTheChosenFileOnce)
{
    const fs::path inn = tmp / "fellesp.bin";
    tirbotest::skrivFil(inn, "2005\nP1 59.75 10.5 0 0 3\nP2 60 11\n");
    dlg.svar = q(inn);
    knapp(CKalibratDlg::IDC_BLA)->click();
    EXPECT_EQ(dlg.tekst(CKalibratDlg::IDC_INNFIL), q(inn));
    ASSERT_EQ(dlg.starter.size(), 1u);
    // The input field was still empty when the chooser was opened.
    EXPECT_TRUE(dlg.starter[0].isEmpty());

    QPushButton* start = knapp(plat::qt::dialog::Ok);
    ASSERT_TRUE(start);
    start->click();
    EXPECT_EQ(dlg.tekst(CKalibratDlg::IDC_STATUS), QStringLiteral("Beregning ferdig."));
    EXPECT_EQ(dlg.tekst(CKalibratDlg::IDC_UTFIL), q(tmp / "fellesp_2005.SOS"));
    EXPECT_EQ(dlg.fremdrift(), 100);
    EXPECT_TRUE(fs::is_regular_file(tmp / "fellesp_2005.SOS"));
    EXPECT_TRUE(bokser.empty());
    // The one run is used up, so the button is off.
    EXPECT_FALSE(start->isEnabled());

    // With the variable set, a picture of the finished dialog is saved; no check depends on it.
    if (const char* png = std::getenv("ZS_KALIBRAT_PNG"))
        dlg.grab().save(QString::fromLocal8Bit(png));

    // Once per start of the program: Enter and another Start do nothing.
    fs::remove(tmp / "fellesp_2005.SOS");
    // Called directly, since a click on a disabled button does nothing. The output was removed
    // first, so a second run would show by the file coming back. The result 0 shows that Enter did
    // not end the dialog either.
    dlg.accept();
    EXPECT_FALSE(fs::exists(tmp / "fellesp_2005.SOS"));
    EXPECT_EQ(dlg.result(), 0);
}

TEST_F(KalibratDialog, AsksForTheInputFirst)
{
    knapp(plat::qt::dialog::Ok)->click();
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_EQ(bokser[0].tittel, QStringLiteral("Kalibrat - feilmelding"));
    EXPECT_EQ(bokser[0].tekst, QString::fromUtf8("Innfil må være gitt."));
    EXPECT_TRUE(dlg.tekst(CKalibratDlg::IDC_STATUS).isEmpty());
    // No run has taken place, so the user can fill in the input and try again.
    EXPECT_TRUE(knapp(plat::qt::dialog::Ok)->isEnabled());
}

TEST_F(KalibratDialog, SaysWhyARunFailed)
{
    const fs::path inn = tmp / "mangler.bin";
    dlg.settTekst(CKalibratDlg::IDC_INNFIL, q(inn));
    knapp(plat::qt::dialog::Ok)->click();
    // The expected text stops at the colon, because the system's own text follows and depends on
    // the locale.
    const QString grunn = QString::fromUtf8("Kan ikke åpne innfilen \"") + q(inn) + QStringLiteral("\": ");
    EXPECT_TRUE(dlg.tekst(CKalibratDlg::IDC_STATUS).startsWith(QStringLiteral("Beregning feilet: ") + grunn))
        << dlg.tekst(CKalibratDlg::IDC_STATUS).toStdString();
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_EQ(bokser[0].tittel, QStringLiteral("Kalibrat - feilmelding"));
    EXPECT_TRUE(bokser[0].tekst.startsWith(grunn));
    EXPECT_TRUE(dlg.tekst(CKalibratDlg::IDC_UTFIL).isEmpty());
    // A failed run uses up the start as well, unlike a missing input.
    EXPECT_FALSE(knapp(plat::qt::dialog::Ok)->isEnabled());

    // "Avslutt" ends the dialog.
    dlg.show();
    knapp(plat::qt::dialog::Cancel)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), plat::qt::dialog::Cancel);
}

} // namespace
