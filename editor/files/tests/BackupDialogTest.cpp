// "Hent tilbake backup" and "Backup" offscreen, over real backup runs.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "CLagAdmin.h"
#include "DatafilTestHjelp.h"
#include "Datafilaapning.h"
#include "Notify.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "BackupTestHjelp.h"
#include "cBackup.h"
#include "cDatalag.h"
#include "dlgFilBackup.h"
#include "dlgFilBackupHent.h"

namespace fs = std::filesystem;

namespace {

// Grabs a picture of the dialog only when ZS_BACKUP_SKJERMBILDER names a folder. The result of
// save() is dropped, so a picture that cannot be written does not fail a test.
void bdBilde(QWidget& d, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_BACKUP_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromLatin1(navn));
}

// Goes through all buttons below the dialog and returns the first whose text is exactly the given
// one, or null. The callers use the pointer at once, so a label changed in the dialog must be
// changed here too.
QPushButton* bdKnapp(QWidget& d, const QString& tekst)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == tekst)
            return b;
    return nullptr;
}

// Gives a test its own folder, a layer administrator registered for the whole program, a clock the
// test sets and a record of the boxes shown. The clock and the notify hook capture this, so
// TearDown has to take both away before the fixture is gone.
class BackupDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("backupdialog-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        // The clock reads sekund at the call, so assigning to it moves the time: 0 gives 14:30:12
        // and 5 gives 14:30:17.
        cBackup::SettKlokke([this] { return BackupTestTid(sekund); });
        // Records the text, then answers: Cancel to an OK/Cancel question while avbryt is set, Yes
        // to a yes/no question, and otherwise the default answer of the request. Nothing waits for
        // a user.
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            bokser.emplace_back(r.text);
            if (r.buttons == plat::NotifyButtons::OkCancel && avbryt)
                return plat::NotifyAnswer::Cancel;
            return r.buttons == plat::NotifyButtons::YesNo ? plat::NotifyAnswer::Yes : r.defaultAnswer;
        });
    }
    void TearDown() override
    {
        // The hook goes back first, so a message raised while the files close does not land in
        // bokser. The files are closed while the administrator is still registered and the folder
        // still exists.
        plat::setNotifyHook(forrige);
        cBackup::SettKlokke({});
        StengAlleFiler(admin, 1);
        SettLagAdmin(nullptr);
        fs::remove_all(mappe);
    }
    std::u16string logger() const { return UT_FraPath(mappe / "logger"); }

    fs::path mappe;
    CLagAdmin admin;
    int sekund = 0;
    bool avbryt = false;  // OK/Avbryt questions answered Avbryt
    std::vector<std::u16string> bokser;
    plat::NotifyHook forrige;
};

} // namespace

// The first run copies Felt1 and Veg at 14:30:12, the second copies only Felt1 at 14:30:17. With
// the Veg copy removed from disk, two rows are left, both of Felt1.
TEST_F(BackupDialogTest, HentListerToKjoringerOgSletter)
{
    const std::u16string felt = UT_FraPath(SkrivTestZozo(mappe / "Felt1.sos", 3));
    const std::u16string veg = UT_FraPath(SkrivTestZozo(mappe / "Veg.sos", 2));
    ASSERT_TRUE(OpenDatafil(felt, admin.Framgrunn(), false));
    ASSERT_TRUE(OpenDatafil(veg, admin.Framgrunn(), false));
    cBackupOppsett o;
    o.Kommentar = u"Første";
    {
        cBackup b(&o, logger());
        ASSERT_TRUE(b.TaBackupAvBasen());
    }
    sekund = 5;
    // A file counts as changed by its modification time. Only Felt1 is moved forward, so Veg gets
    // no copy in the second run.
    fs::last_write_time(UT_TilPath(felt), fs::last_write_time(UT_TilPath(felt)) + std::chrono::seconds(30));
    o.Kommentar = u"Andre";
    // The engine keeps a pointer to o, so a change here applies to the next run. Zero days is the
    // copy without an expiry date, shown as "-" in column 3.
    o.DagerLagre = 0;
    {
        cBackup b(&o, logger());
        ASSERT_TRUE(b.TaBackupAvBasen());
    }
    // A log naming a copy that is gone loses that entry.
    fs::remove(mappe / "Backup" / "bkp.20240315-143012-Veg.sos");

    cBackup motor(&o, logger());
    dlgFilBackupHent d(motor, admin, nullptr);
    d.show();
    // Lets the show and what it has queued take effect before the table is read.
    QCoreApplication::processEvents();
    QTableWidget* l = d.Liste();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Hent tilbake backup"));
    ASSERT_EQ(l->rowCount(), 2);
    EXPECT_EQ(l->horizontalHeaderItem(3)->text(), QStringLiteral("Utgår"));
    // Sorted by "I base", then name, then newest first.
    EXPECT_EQ(l->item(0, 2)->text(), QStringLiteral("2024-03-15 14:30:17"));
    EXPECT_EQ(l->item(0, 3)->text(), QStringLiteral("-"));
    EXPECT_EQ(l->item(1, 2)->text(), QStringLiteral("2024-03-15 14:30:12"));
    // The first run used the default of 30 days: 15 March plus 30 days is 14 April, at the same
    // time of day.
    EXPECT_EQ(l->item(1, 3)->text(), QStringLiteral("2024-04-14 14:30:12"));
    EXPECT_EQ(l->item(1, 6)->text(), QStringLiteral("Første"));
    EXPECT_EQ(l->item(0, 1)->text(), QStringLiteral("Ja"));
    // With no row selected there is nothing to fetch, so OK is off until the selection below.
    EXPECT_FALSE(bdKnapp(d, QStringLiteral("OK"))->isEnabled());
    // The log on disk is read again to show that the missing Veg copy was taken out of the file
    // itself and not only left out of the table.
    cBackupLogg forste;
    ASSERT_TRUE(cBackup::LesLogg(logger() + u"/20240315-143012-" + UT_Fmt(u"%d", ::getpid()) + u".par", forste));
    EXPECT_EQ(forste.filer, std::vector<std::u16string>{felt});
    // Column 2 starts descending.
    d.Sorter(2);
    EXPECT_EQ(l->item(0, 2)->text(), QStringLiteral("2024-03-15 14:30:17"));
    // A second call on the same column turns the order round, so the 14:30:12 copy comes first.
    d.Sorter(2);
    EXPECT_EQ(l->item(0, 2)->text(), QStringLiteral("2024-03-15 14:30:12"));
    l->selectAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bdKnapp(d, QStringLiteral("OK"))->isEnabled());
    bdBilde(d, "h41-hent-backup.png");
    // Both runs of one file chosen: asked once, and the later copy is the one.
    bdKnapp(d, QStringLiteral("OK"))->click();
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_NE(bokser[0].find(u"Flere versjoner av samme fil er valgt."), std::u16string::npos);
    // The plan is built from what the dialog still holds after it closed. The two chosen rows of
    // Felt1 become one entry, with the 14:30:17 copy.
    const cGjenopprettPlan plan = LagGjenopprettPlan(d.Valgt());
    ASSERT_EQ(plan.poster.size(), 1u);
    EXPECT_EQ(plan.poster[0].kopi, UT_FraPath(mappe / "Backup" / "bkp.20240315-143017-Felt1.sos"));
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Deleting the older copy removes its row, the copy and its log.
    dlgFilBackupHent d2(motor, admin, nullptr);
    d2.show();
    QCoreApplication::processEvents();
    // Accepting the first dialog only made a choice; both copies are still on disk and are listed
    // again.
    ASSERT_EQ(d2.Liste()->rowCount(), 2);
    // Row 1 is the older copy, because the list starts with the newest first within a file.
    d2.Liste()->selectRow(1);
    bdKnapp(d2, QStringLiteral("Slett backup"))->click();
    EXPECT_EQ(d2.Liste()->rowCount(), 1);
    EXPECT_FALSE(fs::exists(mappe / "Backup" / "bkp.20240315-143012-Felt1.sos"));
    EXPECT_TRUE(fs::exists(mappe / "Backup" / "bkp.20240315-143017-Felt1.sos"));
    std::vector<std::u16string> igjen;
    // The first run's log held only Felt1 once Veg was dropped. Deleting that copy empties the
    // log, which goes too, and the second run's log is the one left.
    ASSERT_TRUE(motor.FinnLogger(igjen));
    EXPECT_EQ(igjen.size(), 1u);
    d2.reject();
}

// A copy that the checks refuse keeps the dialog open for another choice:
// a file of the background, and a file in no base when the question is
// answered Avbryt; answered OK, the dialog closes.
TEST_F(BackupDialogTest, NektetHentingLarDialogenStaaApen)
{
    const std::u16string felt = UT_FraPath(SkrivTestZozo(mappe / "Felt1.sos", 3));
    const std::u16string veg = UT_FraPath(SkrivTestZozo(mappe / "Veg.sos", 2));
    ASSERT_TRUE(OpenDatafil(felt, admin.Framgrunn(), false));
    ASSERT_TRUE(OpenDatafil(veg, admin.Framgrunn(), false));
    cBackupOppsett o;
    {
        cBackup b(&o, logger());
        ASSERT_TRUE(b.TaBackupAvBasen());
    }
    // Then the one in the background, the other in no base.
    StengDatafil(admin, felt, 1);
    StengDatafil(admin, veg, 1);
    ASSERT_TRUE(OpenDatafil(felt, admin.Bakgrunn(), false));
    cBackup motor(&o, logger());
    // Selects the row whose first column is the file name without its folder. One run was made, so
    // a file has one row. The events are handled afterwards so that the OK button follows the new
    // selection.
    const auto velg = [](dlgFilBackupHent& d, const std::u16string& fil) {
        d.Liste()->clearSelection();
        for (int r = 0; r < d.Liste()->rowCount(); ++r)
            if (d.Liste()->item(r, 0)->text() == QString::fromStdU16String(UT_FraPath(UT_TilPath(fil).filename())))
                d.Liste()->selectRow(r);
        QCoreApplication::processEvents();
    };
    // One choice and its outcome: avbryt is copied to the fixture's flag before the click, melding
    // must be part of the single box, and lukket tells whether the dialog ends accepted.
    struct Tilfelle {
        std::u16string fil;
        bool avbryt;
        const char16_t* melding;
        bool lukket;
    };
    // The background file is refused with a message, whatever the answer. The file in no base
    // gives the same question twice, and only the answer decides whether the dialog closes.
    const Tilfelle tilfeller[] = {
        {felt, false, u"Filen er ikke i framgrunn", false},
        {veg, true, u"Følgende fil er ikke i basen", false},
        {veg, false, u"Følgende fil er ikke i basen", true},
    };
    for (const Tilfelle& t : tilfeller) {
        dlgFilBackupHent d(motor, admin, nullptr);
        d.show();
        QCoreApplication::processEvents();
        velg(d, t.fil);
        ASSERT_TRUE(bdKnapp(d, QStringLiteral("OK"))->isEnabled()) << plat::toUtf8(t.melding);
        // Emptied after the selection, so the count of one covers only the click on OK.
        bokser.clear();
        avbryt = t.avbryt;
        bdKnapp(d, QStringLiteral("OK"))->click();
        ASSERT_EQ(bokser.size(), 1u) << plat::toUtf8(t.melding);
        EXPECT_NE(bokser[0].find(t.melding), std::u16string::npos) << plat::toUtf8(bokser[0]);
        EXPECT_EQ(d.isVisible(), !t.lukket) << plat::toUtf8(t.melding);
        EXPECT_EQ(d.result() == QDialog::Accepted, t.lukket) << plat::toUtf8(t.melding);
        d.reject();
    }
    avbryt = false;
}

TEST_F(BackupDialogTest, OppsettetsValgOgLukk)
{
    // Only paths: the dialog lists the names it is given, and no data file is written or opened
    // here.
    const std::u16string felt = UT_FraPath(mappe / "Felt1.sos"), veg = UT_FraPath(mappe / "Veg.sos");
    cBackupOppsett o;
    dlgFilBackup d(o, {felt, veg}, nullptr);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Backup"));
    EXPECT_EQ(d.Filer()->selectedItems().size(), 2);
    // "Hele basen" set at the start: the list is off, Start on.
    EXPECT_FALSE(d.Filer()->isEnabled());
    EXPECT_TRUE(d.Start()->isEnabled());
    EXPECT_FALSE(d.Intervall()->isEnabled());
    // "Hele basen" goes off, which turns the list on, and "Ingen" then clears the selection. With
    // neither the whole base nor a file chosen there is nothing to copy, so Start is off.
    d.HeleBasen()->click();
    bdKnapp(d, QStringLiteral("Ingen"))->click();
    EXPECT_TRUE(d.Filer()->isEnabled());
    EXPECT_FALSE(d.Start()->isEnabled());
    d.Filer()->item(0)->setSelected(true);
    EXPECT_TRUE(d.Start()->isEnabled());
    d.AntallKopier()->setText(QStringLiteral("1"));
    // With one copy kept, the new one is also the oldest, so the choice to spare the oldest means
    // nothing until the number is 2.
    EXPECT_FALSE(d.IkkeSlettEldste()->isEnabled());
    d.AntallKopier()->setText(QStringLiteral("2"));
    EXPECT_TRUE(d.IkkeSlettEldste()->isEnabled());
    d.Automatisk()->click();
    EXPECT_TRUE(d.Intervall()->isEnabled());
    bdBilde(d, "h41-backup-oppsett.png");
    // Out of range: the dialog stays open.
    d.Intervall()->setText(QStringLiteral("0"));
    // An interval of 0 gives one box and leaves the dialog up; the same button closes it once the
    // field says 15.
    bdKnapp(d, QStringLiteral("Lukk"))->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(bokser.size(), 1u);
    d.Intervall()->setText(QStringLiteral("15"));
    d.Katalog()->setText(QString::fromStdString((mappe / "kopier").string()));
    bdKnapp(d, QStringLiteral("Lukk"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), kKommandoLukk);
    // The settings are read back from the fields: Metode 1 from the automatic choice, HeleBasen 0
    // from the click above, and only the one file selected after "Ingen".
    const cBackupOppsett& ny = d.Oppsett();
    EXPECT_EQ(ny.Metode, 1);
    EXPECT_EQ(ny.Intervall, 15);
    EXPECT_EQ(ny.AntallKopier, 2);
    EXPECT_EQ(ny.HeleBasen, 0);
    // The folder did not exist: made after the question.
    EXPECT_TRUE(fs::is_directory(mappe / "kopier"));
    ASSERT_EQ(ny.Filer.size(), 1u);
    EXPECT_EQ(ny.Filer[0], felt);
}

// A backup folder in deep folders, past 256 characters, stays whole through
// the dialog: from the settings and as typed (a folder cut short would take
// the copies somewhere else).
TEST_F(BackupDialogTest, LangKatalogBeholdes)
{
    fs::path dyp = mappe;
    // Adds folders of 60 characters until the path has at least 300. From
    // "/tmp/backupdialog-1234", 22 characters, five steps of 61 with the slash give 327. The
    // length comes from depth, since a single name that long would be refused by common file
    // systems.
    while (dyp.string().size() < 300)
        dyp /= std::string(60, 'k');
    fs::create_directories(dyp);
    cBackupOppsett o;
    o.Backupkatalog = UT_FraPath(dyp);
    // The first round leaves the field as the settings filled it. The second types a folder one
    // level deeper that does not exist yet, so closing also has to make it.
    for (const bool skrevet : {false, true}) {
        SCOPED_TRACE(skrevet ? "skrevet inn" : "fra oppsettet");
        dlgFilBackup d(o, {UT_FraPath(mappe / "Felt1.sos")}, nullptr);
        d.show();
        QCoreApplication::processEvents();
        if (skrevet)
            d.Katalog()->setText(QString::fromStdString((dyp / "ny").string()));
        EXPECT_EQ(d.Katalog()->text().toStdString(), skrevet ? (dyp / "ny").string() : dyp.string());
        bdKnapp(d, QStringLiteral("Lukk"))->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Oppsett().Backupkatalog, UT_FraPath(skrevet ? dyp / "ny" : dyp));
    }
    EXPECT_TRUE(fs::is_directory(dyp / "ny"));
}
