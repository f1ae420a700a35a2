// "Indekserer datafiler": rows, progress from other threads, and the whole
// road from a worker thread while the UI thread runs the dialog.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "DatafilTestHjelp.h"
#include "Datafilaapning.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "dlgFilIndekserDatafiler.h"
#include "dlgFilOpneDatafil.h"
#include "dlgFilSteng.h"

namespace fs = std::filesystem;

namespace {

// Runs the event loop of the calling thread until the condition holds. Sleeping instead would
// leave messages from other threads unhandled. It gives up after 30 seconds without reporting it,
// so callers must check the outcome themselves afterwards.
void ventTil(const std::function<bool()>& ferdig)
{
    QElapsedTimer t;
    t.start();
    while (!ferdig() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The process id keeps concurrent runs apart, and a leftover folder of the same name is emptied
// first. The caller removes the folder at the end of its test.
fs::path nyTestmappe(const std::string& navn)
{
    const fs::path mappe = fs::temp_directory_path() / (navn + "-" + std::to_string(::getpid()));
    fs::remove_all(mappe);
    fs::create_directories(mappe);
    return mappe;
}

// Finds the button by its exact text among all descendants, so a label with a mnemonic, "&OK",
// would not match. Without a match nothing is clicked, and it is the caller's next checks that
// fail.
void klikkOk(QWidget& d)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("OK"))
            b->click();
}

} // namespace

TEST(IndekserDialogTest, RadeneFolgerMeldingeneFraTraadene)
{
    const std::vector<cIndekseringsRad> rader = {
        {0, u"Veger  (Datalag-1)", u"/data/Veger.sos"},
        {1, u"Bygninger  (Datalag-1)", u"/data/Bygninger.sos"},
        {2, u"Hoyde  (Terreng)", u"/data/Hoyde.sos"},
    };
    int avbrutt = 0;
    dlgFilIndekserDatafiler d(rader, nullptr, [&] { ++avbrutt; });
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Indekserer datafiler"));
    ASSERT_EQ(d.Liste()->rowCount(), 3);
    EXPECT_EQ(d.Liste()->item(2, 0)->text(), QStringLiteral("Hoyde  (Terreng)"));
    EXPECT_EQ(d.Liste()->item(2, 0)->toolTip(), QStringLiteral("/data/Hoyde.sos"));
    // The thread gets only the window handle, never the dialog itself. It is joined before any
    // event is processed here, so posting must not wait for the UI thread, or both would stand
    // still.
    std::thread([v = d.Vindu()] {
        cIndekseringsPoster p(v);
        p.RadStartet(0);
        p.RadFremdrift(0, 100);
        p.RadFerdig(0);
        p.RadStartet(1);
        // A value above 100 is posted and then followed by 40, which is the value the row has to
        // end on.
        p.RadFremdrift(1, 250);
        p.RadFremdrift(1, 40);
    }).join();
    // This is the last message the thread posted, so once it shows, the earlier ones have been
    // handled too, given that they arrive in order.
    ventTil([&] { return d.Fremdrift(1) == 40; });
    EXPECT_EQ(d.Status(0), QStringLiteral("Ferdig"));
    // A finished row has no progress any more: it gives -1, not the 100 it last received.
    EXPECT_EQ(d.Fremdrift(0), -1);
    EXPECT_EQ(d.Status(1), QStringLiteral("Startet"));
    EXPECT_EQ(d.Fremdrift(1), 40);
    EXPECT_EQ(d.Status(2), QString());
    // The picture is saved only when the variable is set; no check depends on it.
    if (const char* bilde = std::getenv("ZS_INDEKS_SKJERMBILDE"))
        d.grab().save(QString::fromLocal8Bit(bilde));
    // "Avbryt" waits for the coordinator; its end closes the dialog.
    d.Avbryt()->click();
    EXPECT_EQ(avbrutt, 1);
    EXPECT_TRUE(d.isVisible());
    // The message the coordinator sends when it is done. Only this closes the dialog, and the
    // result is Accepted even though "Avbryt" was clicked.
    plat::qt::postMessage(d.Vindu(), IDX_MSG_FERDIG, 0, 0);
    ventTil([&] { return !d.isVisible(); });
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(IndekserDialogTest, FraArbeidstraadenMedDialogen)
{
    const fs::path mappe = nyTestmappe("indekserdialog");
    {
        CLagAdmin admin;
        admin.LagStandardlag();
        // Registers a pointer to a local object, so it must be cleared again before admin goes out
        // of scope.
        SettLagAdmin(&admin);
        cDatafilListe liste;
        for (int i = 0; i < 3; ++i)
            liste.emplace_back(UT_FraPath(SkrivTestZozo(mappe / ("f" + std::to_string(i) + ".sos"), 300)),
                               admin.Framgrunn());
        // Set by the worker and polled by the UI thread, hence atomic.
        std::atomic<bool> ferdig{false};
        std::thread arbeider([&] {
            IndekserDatafiler(liste, true);
            ferdig = true;
        });
        // The UI thread must keep handling events while the worker runs, since the dialog lives
        // here. Going straight to join() would block the very thread the worker's messages are
        // meant for.
        ventTil([&] { return ferdig.load(); });
        arbeider.join();
        EXPECT_EQ(admin.Framgrunn()->AntallFiler(), 3);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Files are closed while the admin is still registered, and both happen before it is
        // destroyed and the folder removed.
        StengAlleFiler(admin, 0);
        SettLagAdmin(nullptr);
    }
    fs::remove_all(mappe);
}

TEST(OpneDatafilDialogTest, LaglisteOgForesporsel)
{
    const fs::path mappe = nyTestmappe("opnedatafil");
    SkrivTestZozo(mappe / "Veger.sos", 2);
    CLagAdmin admin;
    admin.LagStandardlag();
    // Of these three only Terreng is a data layer. With the two standard layers that makes the
    // three entries expected in the combo box, Terreng last at index 2.
    admin.NyttLag(LT_DATA, u"Terreng");
    admin.NyttLag(LT_WMS, u"Kart");
    admin.NyttLag(LT_RUTENETT, u"Rutenett");
    cDatafilForesporsel f;
    f.datafil = u"Veger";
    {
        // The dialog works on the caller's request through the pointer, so f can be read after the
        // dialog is gone.
        dlgFilOpneDatafil d(&f, admin, UT_FraPath(mappe), nullptr);
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Åpne datafil"));
        EXPECT_EQ(d.Katalog()->text().toStdU16String(), UT_FraPath(mappe));
        // The data layers only, the foreground chosen.
        ASSERT_EQ(d.Datalag()->count(), 3);
        EXPECT_EQ(d.Datalag()->currentText(), QStringLiteral("Datalag-1 (Framgrunn)"));
        EXPECT_EQ(d.Datalag()->itemText(2), QStringLiteral("Terreng"));
        if (const char* bilde = std::getenv("ZS_AAPNE_SKJERMBILDE"))
            d.grab().save(QString::fromLocal8Bit(bilde));
        d.Datalag()->setCurrentIndex(2);
        d.NyIndeks()->setChecked(true);
        klikkOk(d);
    }
    // A relative name without extension: ".sos" and the work folder.
    EXPECT_EQ(f.datafil, UT_FraPath(mappe / "Veger.sos"));
    ASSERT_NE(f.lag, nullptr);
    EXPECT_EQ(f.lag->Navn(), u"Terreng");
    EXPECT_TRUE(f.nyIndeks);
    EXPECT_FALSE(f.stengAlle);
    {
        // Runs on the same request, which still points at Terreng. Typing a name that no layer has
        // must clear that pointer and leave the name in nyttLag instead.
        dlgFilOpneDatafil d(&f, admin, UT_FraPath(mappe), nullptr);
        d.show();
        QCoreApplication::processEvents();
        d.Datalag()->setEditText(QStringLiteral("Nytt lag"));
        klikkOk(d);
    }
    EXPECT_EQ(f.lag, nullptr);
    EXPECT_EQ(f.nyttLag, u"Nytt lag");
    fs::remove_all(mappe);
}

TEST(StengDialogTest, TreetVelgerOgStenger)
{
    const fs::path mappe = nyTestmappe("stengdialog");
    {
        CLagAdmin admin;
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        const LagPeker fg = admin.Framgrunn();
        // Comes after the two standard layers, so it is item 2 in the tree below.
        const LagPeker data = admin.NyttLag(LT_DATA, u"Terreng");
        for (const char* n : {"Veger.sos", "Bygninger.sos"})
            ASSERT_TRUE(OpenDatafil(UT_FraPath(SkrivTestZozo(mappe / n, 3)), fg, false));
        const std::u16string hoyde = UT_FraPath(SkrivTestZozo(mappe / "Hoyde.sos", 3));
        ASSERT_TRUE(OpenDatafil(hoyde, data, false));
        admin.NyttLag(LT_WMS, u"Kart");
        {
            // The layer and file given: only that file checked.
            dlgFilSteng d(admin, data, hoyde, nullptr);
            d.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Utelat"));
            QTreeWidget* t = d.Tre();
            // The map layer is listed as well, unlike in the dialog for opening files: two
            // standard layers, Terreng and Kart.
            ASSERT_EQ(t->topLevelItemCount(), 4);
            EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("Datalag-1 (Framgrunn)"));
            EXPECT_EQ(t->topLevelItem(0)->childCount(), 2);
            // The file is checked but its layer is not. The two are separate choices, and checking
            // the file alone must not take the layer with it.
            EXPECT_EQ(t->topLevelItem(2)->child(0)->checkState(0), Qt::Checked);
            EXPECT_EQ(t->topLevelItem(2)->checkState(0), Qt::Unchecked);
            // The foreground has two files here, the background none, and its button is disabled.
            EXPECT_TRUE(d.Framgrunn()->isEnabled());
            EXPECT_FALSE(d.Bakgrunn()->isEnabled());
            EXPECT_FALSE(d.Rens()->isEnabled());
            if (const char* bilde = std::getenv("ZS_UTELAT_SKJERMBILDE"))
                d.grab().save(QString::fromLocal8Bit(bilde));
            // "Framgrunn" checks the foreground layer and its files.
            d.Framgrunn()->click();
            EXPECT_EQ(t->topLevelItem(0)->checkState(0), Qt::Checked);
            EXPECT_EQ(t->topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
            // Clearing a layer clears its files.
            t->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            EXPECT_EQ(t->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
            // Now one foreground file and Hoyde.sos, checked from the start, are selected. OK
            // closes those two, so the foreground goes from 2 files to 1 and Terreng from 1 to 0.
            t->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
            klikkOk(d);
            EXPECT_TRUE(d.Endret());
        }
        EXPECT_EQ(fg->AntallFiler(), 1);
        EXPECT_EQ(data->AntallFiler(), 0);
        // The layers stay: none was checked.
        EXPECT_EQ(admin.AntallLag(), 4u);
        // One foreground file is still open and has to be closed before the admin and the folder
        // go.
        StengAlleFiler(admin, 0);
        SettLagAdmin(nullptr);
    }
    fs::remove_all(mappe);
}
