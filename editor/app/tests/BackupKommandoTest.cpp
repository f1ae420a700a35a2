// The backup commands in the program: "Ta backup..." from the file menu
// takes a copy of the open file and starts the timed backup when the method
// is automatic; "Hent backup..." lists the run and brings the copy back over
// a changed file, keeping the replaced one.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <filesystem>
#include <fstream>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "KovlaKommandoer.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "cBackup.h"
#include "dlgFilBackup.h"
#include "dlgFilBackupHent.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

class BackupKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("backupkommando");
        oslo = KopierEksempel(mappe, "Oslo.sos");
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({u"/W", UT_FraPath(oslo)}));
        ASSERT_TRUE(SpinnTil([&] {
            return app->Dokument()->AntallFiler() == 1 && LJ_Ledig();
        }));
    }
    void TearDown() override
    {
        Backup_StoppTimer();
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        pq::cancelShutdown();
    }
    template <class D>
    bool kommando(uint32_t id, const std::function<void(D&)>& svar)
    {
        return KjorKommandoMedDialog<D>(*app, id, svar);
    }
    static QPushButton* knapp(QWidget& d, const QString& tekst) { return FinnKnapp(d, tekst); }
    std::vector<fs::path> kopier() const
    {
        std::vector<fs::path> ut;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(mappe / "Backup", ec))
            ut.push_back(e.path());
        std::sort(ut.begin(), ut.end());
        return ut;
    }

    fs::path mappe, oslo;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

TEST_F(BackupKommandoTest, TaOgHentBackupFraFilmenyen)
{
    // The file menu reaches both commands.
    QStringList tekster;
    for (QMenu* m : app->Hovedvindu()->menuBar()->findChildren<QMenu*>())
        if (m->title() == QStringLiteral("&Backup"))
            for (QAction* a : m->actions())
                tekster << a->text();
    EXPECT_EQ(tekster, (QStringList{QStringLiteral("&Ta backup..."), QStringLiteral("&Hent backup...")}));

    ASSERT_TRUE(kommando<dlgFilBackup>(33461, [](dlgFilBackup& d) { knapp(d, QStringLiteral("Start"))->click(); }));
    ASSERT_EQ(kopier().size(), 1u);
    const std::string fraBackup = LesFil(kopier()[0]);
    EXPECT_TRUE(fraBackup == LesFil(oslo));
    EXPECT_FALSE(Backup_TimerGaar());

    // "Automatisk" and "Lukk": no copy, the timer runs.
    ASSERT_TRUE(kommando<dlgFilBackup>(33461, [](dlgFilBackup& d) {
        d.Automatisk()->click();
        knapp(d, QStringLiteral("Lukk"))->click();
    }));
    EXPECT_TRUE(Backup_TimerGaar());
    EXPECT_EQ(kopier().size(), 1u);

    // The data file changes outside; the copy comes back over it.
    {
        std::ofstream ut(oslo, std::ios::app | std::ios::binary);
        ut << "! endret\r\n";
    }
    const std::string endret = LesFil(oslo);
    ASSERT_TRUE(kommando<dlgFilBackupHent>(33462, [](dlgFilBackupHent& d) {
        EXPECT_EQ(d.Liste()->rowCount(), 1);
        d.Liste()->selectAll();
        knapp(d, QStringLiteral("OK"))->click();
    }));
    EXPECT_TRUE(LesFil(oslo) == fraBackup) << "not restored";
    EXPECT_EQ(app->Dokument()->AntallFiler(), 1);
    const auto etter = kopier();
    ASSERT_EQ(etter.size(), 2u);
    EXPECT_TRUE(LesFil(etter[1]) == endret) << "replaced file not kept";

    // The two buttons' ids open the same backup dialog.
    for (const uint32_t id : {33611u, 33612u})
        EXPECT_TRUE(kommando<dlgFilBackup>(id, [](dlgFilBackup& d) { knapp(d, QStringLiteral("Lukk"))->click(); }))
            << id;
}
