// Dialog 10280 in its two modes on Qt's offscreen platform: the lines of a
// conflict set or of a message list, and OK or Esc ending it with 0.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <cstdlib>

#include "GavloRapport.h"
#include "UiThread.h"
#include "ZdiConflict.h"
#include "dlgGavloKonflikter.h"

namespace {

// Collects the rows from top to bottom, so comparing the vector with an expected one checks the
// number, order and text of the lines at once.
std::vector<QString> Linjer(const dlgGavloKonflikter& d)
{
    std::vector<QString> v;
    for (int i = 0; i < d.Liste()->count(); ++i)
        v.push_back(d.Liste()->item(i)->text());
    return v;
}

} // namespace

TEST(dlgGavloKonflikter, KonfliktsettOgMeldingsliste)
{
    ZdiConflictSet sett;
    // This conflict has level 0 and is missing from the lines expected below, while those with
    // levels 2 and 20 are listed.
    sett.addConflict(new ZdiConflict("info", 0, 5, 0, nullptr));
    sett.addConflict(new ZdiConflict("Objektet er laast av en annen bruker", 2, 32, 101, nullptr));
    sett.addConflict(new ZdiConflict("Rullet tilbake", 20, 40, 0, nullptr));
    {
        dlgGavloKonflikter d(Gavlo_KonfliktDialogLinjer(&sett));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Gavlo - konflikter"));
        EXPECT_EQ(d.item(dlgGavloKonflikter::IDC_LISTE), d.Liste());
        // The numbers given to the constructor come out in the same order: 2, 32, 101 becomes
        // Level=2, ECode=32, Id=101.
        EXPECT_EQ(Linjer(d), (std::vector<QString>{
                                 QStringLiteral("Objektet er laast av en annen bruker  :  Level=2 ,  ECode=32 ,  Id=101"),
                                 QStringLiteral("Rullet tilbake  :  Level=20 ,  ECode=40 ,  Id=0")}));
        // The label is found by its text among all the children; one match is enough, wherever the
        // layout puts it.
        bool tekst = false;
        for (const QLabel* l : d.findChildren<QLabel*>())
            tekst = tekst || l->text() == QStringLiteral("Meldingene er også skrevet til arbeidsliste: Gavlo - Konflikter.");
        EXPECT_TRUE(tekst);
        // A screenshot of the dialog when asked for (ZS_GAVLO_SKJERMBILDE).
        if (const char* bilde = std::getenv("ZS_GAVLO_SKJERMBILDE")) {
            d.show();
            QApplication::processEvents();
            d.grab().save(QString::fromLocal8Bit(bilde));
        }
        QPushButton* ok = d.findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        // The click is queued before execDialog because that call blocks in its own event loop;
        // queued afterwards it would never run. The answer is Cancel although OK was clicked.
        QTimer::singleShot(0, ok, &QPushButton::click);
        EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Cancel);
    }
    {
        // A null set gives one explanatory line, not an empty list.
        dlgGavloKonflikter d(Gavlo_KonfliktDialogLinjer(nullptr));
        EXPECT_EQ(Linjer(d), (std::vector<QString>{QStringLiteral("Har ikke mottatt noe konfliktsett!")}));
    }
    {
        GavloMeldingsliste liste{u"Første melding", u"Andre melding"};
        dlgGavloKonflikter d(Gavlo_MeldingDialogLinjer(&liste));
        EXPECT_EQ(Linjer(d), (std::vector<QString>{QStringLiteral("Første melding"), QStringLiteral("Andre melding")}));
        // Qt turns Esc into reject(), so the call stands in for the key press.
        QTimer::singleShot(0, &d, [&] { d.reject(); });
        EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Cancel);
    }
    {
        dlgGavloKonflikter d(Gavlo_MeldingDialogLinjer(nullptr));
        EXPECT_EQ(Linjer(d), (std::vector<QString>{QStringLiteral("Ingen meldinger!")}));
    }
}

// The core shows the dialog through the function installed: the lines of
// the set reach the dialog on the UI thread.
TEST(dlgGavloKonflikter, KjernenViserDialogen)
{
    InstallerGavloKonfliktVisning();
    ZdiConflictSet sett;
    sett.addConflict(new ZdiConflict("Feil", 2, 1, 7, nullptr));
    std::vector<QString> sett_linjer;
    // The dialog is created inside Gavlo_VisKonflikter, so the test has no pointer to it and looks
    // through the top-level widgets instead. The lines are copied before reject(), while the
    // dialog surely exists. If none is found, the vector stays empty and the last comparison
    // fails.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<dlgGavloKonflikter*>(w)) {
                sett_linjer = Linjer(*d);
                d->reject();
            }
    });
    Gavlo_VisKonflikter(&sett);
    // An empty function takes the display out again, so that it does not stay installed for later
    // tests in the same process.
    Gavlo_SettKonfliktVisning({});
    EXPECT_EQ(sett_linjer, (std::vector<QString>{QStringLiteral("Feil  :  Level=2 ,  ECode=1 ,  Id=7")}));
}
