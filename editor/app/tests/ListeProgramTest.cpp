// The List menu in the running program on sample/Oslo.sos: the menu's order,
// "List/Ginfo" to the list window, the set-up dialog, XYZ to a file and the
// report to the window. With KOVLA_SKJERMBILDER set the dialogs and the list
// window are saved there as pictures.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "CKovlaApp.h"
#include "CMainFrame.h"
#include "Kommandoregister.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "ListeDialoger.h"
#include "ListeOppsett.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"
#include "Window.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

class ListeProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("listemeny");
        SettListeOppsett(ListeOppsett{});
        SettListeFilternavn({});
    }
    void TearDown() override
    {
        AvsluttProgram(app);
        SettListeOppsett(ListeOppsett{});
    }
    // Runs the command; the modal dialogs it opens are handed to svar until
    // it has closed them.
    bool kommando(uint32_t id, const std::function<void(QDialog*)>& svar)
    {
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d && d->isVisible())
                svar(d);
        });
        t.start(30);
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, id, 0);
        const bool ok = SpinnTil([] { return LJ_Ledig(); });
        t.stop();
        return ok;
    }
    static void bilde(QWidget* w, const char* navn)
    {
        if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
            w->grab().save(QString::fromStdString((fs::path(m) / navn).string()));
    }
    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

TEST_F(ListeProgramTest, ListemenyenIProgrammet)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));
    CMainFrame* f = app->Hovedvindu();

    // The menu in its order, with the report and the command file.
    QMenu* liste = nullptr;
    for (QAction* a : f->menuBar()->actions())
        if (a->text() == QStringLiteral("Li&st"))
            liste = a->menu();
    ASSERT_NE(liste, nullptr);
    QStringList tekster;
    for (QAction* a : liste->actions())
        tekster << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(tekster.first(), QStringLiteral("&Oppsett..."));
    EXPECT_EQ(tekster.indexOf(QStringLiteral("Velg &alle")) - 1, tekster.indexOf(QStringLiteral("-")));
    EXPECT_EQ(tekster.indexOf(QStringLiteral("Kommando&fil...")), tekster.indexOf(QStringLiteral("&Rapport...")) + 1);
    EXPECT_EQ(tekster.last(), QStringLiteral("Vegleng&der..."));

    // The set-up dialog: to the window (as it starts), seen and cancelled.
    bool sett = false;
    ASSERT_TRUE(kommando(32973, [&](QDialog* d) {
        if (auto* o = dynamic_cast<dlgListOppsett*>(d)) {
            sett = o->windowTitle() == QStringLiteral("List oppsett") && o->Filnavn()->text() == QStringLiteral("List.log");
            bilde(o, "s4i45-list-oppsett.png");
            o->reject();
        }
    }));
    EXPECT_TRUE(sett);

    // "List/Ginfo": the list window with counts.
    QString tekst, tittel;
    ASSERT_TRUE(kommando(32975, [&](QDialog* d) {
        if (auto* e = dynamic_cast<dlgListEditor*>(d)) {
            tittel = e->windowTitle();
            tekst = e->Felt()->toPlainText();
            e->resize(760, 520);
            bilde(e, "s4i45-list-gruppeinformasjon.png");
            e->accept();
        }
    }));
    EXPECT_EQ(tittel, QStringLiteral("List gruppeinformasjon"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("..OBJTYPE"))) << tekst.left(200).toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("!Ikke funnet noe!")));

    // XYZ to a file in the test's folder.
    const fs::path xyz = mappe / "oslo.xyz";
    ASSERT_TRUE(kommando(33317, [&](QDialog* d) {
        if (auto* x = dynamic_cast<dlgListXyz*>(d)) {
            x->Filnavn()->setText(QString::fromStdString(xyz.string()));
            bilde(x, "s4i45-list-xyz.png");
            x->Varsle(1, 0);
        }
    }));
    ASSERT_TRUE(fs::exists(xyz));
    EXPECT_GT(fs::file_size(xyz), 100u);

    // The report with no files named: the default columns in the window.
    QString rapport;
    ASSERT_TRUE(kommando(32986, [&](QDialog* d) {
        if (auto* r = dynamic_cast<dlgListRapport*>(d)) {
            bilde(r, "s4i45-formatert-utlisting.png");
            r->Varsle(1, 0);
        } else if (auto* e = dynamic_cast<dlgListEditor*>(d)) {
            rapport = e->Felt()->toPlainText();
            e->resize(760, 520);
            bilde(e, "s4i45-rapport-vindu.png");
            e->accept();
        } else if (d->isVisible()) {
            d->accept();  // the warning about the missing definition file
        }
    }));
    EXPECT_TRUE(rapport.startsWith(QStringLiteral("Filnavn ;Serienr.;Gruppe  ;Ant.pkt"))) << rapport.left(100).toStdString();
    EXPECT_TRUE(rapport.contains(QStringLiteral("OSLO;"))) << rapport.left(300).toStdString();
}
