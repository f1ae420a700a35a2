// The viewer dialog and its diagnostics switch: driven on the offscreen
// platform, the dialog found as the active modal window.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "Folders.h"
#include "RegStore.h"
#include "TreeDump.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZsTreeViewer.h"

namespace fs = std::filesystem;
using ztvtest::dump;
using ztvtest::Lines;

namespace {

// The tests rely on ShowInDialog looking up its switch under this key. The value name is
// ShowDataInDialog_ followed by the third argument, so "Test" gives ShowDataInDialog_Test.
const std::u16string diagnostics = u"SOFTWARE\\Ovrind as\\ZIRK\\Diagnostics";

// An empty optional deletes the value, which tests a missing switch as a case apart from one
// holding FALSE. TearDown does not restore the switch, so a test that depends on it must set it
// first.
void setSwitch(const std::u16string& name, const std::optional<std::u16string>& value)
{
    auto& store = plat::RegStore::instance();
    if (value)
        store.setValue(plat::RegRoot::CurrentUser, diagnostics, name, plat::RegValue::string(*value));
    else
        store.deleteValue(plat::RegRoot::CurrentUser, diagnostics, name);
}

// What a dialog showed before the watcher closed it.
struct Seen {
    // Stays false if no visible modal dialog was met; the other fields then keep their empty
    // defaults.
    bool opened = false;
    std::string title;
    std::string label;
    Lines tree;
    QSize size;
};

// Watches for the viewer's dialog, records it, lets act change it, closes it.
class Watcher {
public:
    // Must exist before ShowInDialog is called: the call blocks while the dialog is open, and the
    // timer then ticks from the dialog's own event loop.
    explicit Watcher(std::function<void(QDialog&)> act = {}) : act_(std::move(act))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null both when nothing is modal and when the modal widget is not a
            // dialog; the next tick then tries again.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            // Everything is recorded before act_ runs, so seen.size is the size the dialog opened
            // with, not one that act_ gave it.
            seen.opened = true;
            seen.title = dialog->windowTitle().toStdString();
            // Looked up by object name. A label that is not found leaves the string empty, and the
            // comparison in the test fails.
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("label")))
                seen.label = label->text().toStdString();
            if (auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("tree")))
                seen.tree = dump(*tree);
            seen.size = dialog->size();
            if (act_)
                act_(*dialog);
            // Ends the modal loop so that the blocked ShowInDialog call can return.
            dialog->reject();
        });
        timer_.start();
    }

    Seen seen;

private:
    std::function<void(QDialog&)> act_;
    // Declared last and so destroyed first: no tick can reach act_ or seen after they are gone.
    QTimer timer_;
};

// A file that cannot be opened gives an empty string, so a search in the result fails without a
// separate check for existence.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShowInDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = plat::makeTempFolder("ztv-dump-");
        // An empty set, which adds the bare "ConflictSet" line to the tree with nothing below it.
        result.setConflictSet(new ZdiConflictSet());
    }
    void TearDown() override
    {
        // The overload with an error code does not throw on a failed removal, so cleaning up
        // cannot fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    ZdiErrorResult result{nullptr, "Feil"};
};

} // namespace

TEST_F(ShowInDialogTest, TrueInAnyCaseOpensTheDialogAndWritesNothing)
{
    for (const char16_t* value : {u"TRUE", u"true"}) {
        setSwitch(u"ShowDataInDialog_Test", std::u16string(value));
        Watcher watcher;
        // The cast selects the ZdiResult overload; the tree still names the actual class,
        // ErrorResult.
        ShowInDialog(static_cast<ZdiResult*>(&result), "Svar", "Test", false);
        EXPECT_TRUE(watcher.seen.opened);
        EXPECT_EQ(watcher.seen.title, "Svar");
        EXPECT_EQ(watcher.seen.label, "ShowDataInDialog_Test = TRUE");
        EXPECT_EQ(watcher.seen.tree, (Lines{"ZdiResult = ErrorResult", "  ErrorResult : Feil.", "    ConflictSet"}));
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ShowInDialogTest, OffOrMissingShowsNothing)
{
    for (std::optional<std::u16string> value : {std::optional<std::u16string>(u"FALSE"),
                                                std::optional<std::u16string>(u"false"), std::optional<std::u16string>()}) {
        setSwitch(u"ShowDataInDialog_Test", value);
        Watcher watcher;
        ShowInDialog(static_cast<ZdiResult*>(&result), "Svar", "Test", false);
        QApplication::processEvents();
        EXPECT_FALSE(watcher.seen.opened);
    }
}

TEST_F(ShowInDialogTest, APathValueWritesTheObjectAsXmlWithItsOwnLetters)
{
    // Mixed case on purpose: if the value were folded to one case for the comparison with TRUE and
    // then used as the path, a case-sensitive file system would have no file under this name.
    const fs::path file = folder / "Dump.Xml";
    setSwitch(u"ShowDataInDialog_Test", std::u16string(file.u16string()));
    Watcher watcher;
    ShowInDialog(static_cast<ZdiResult*>(&result), "Svar", "Test", false);
    QApplication::processEvents();
    EXPECT_FALSE(watcher.seen.opened);
    const std::string xml = readFile(file);
    EXPECT_NE(xml.find("ZdiErrorResult"), std::string::npos) << xml;

    // A complex transaction has no XML form.
    ZdiComplexTransaction transaction;
    const fs::path other = folder / "transaction.xml";
    setSwitch(u"ShowDataInDialog_Test", std::u16string(other.u16string()));
    ShowInDialog(&transaction, "T", "Test", false);
    EXPECT_FALSE(fs::exists(other));
}

TEST_F(ShowInDialogTest, EmptyNameForceAndConflictSetsOpenWithoutReading)
{
    // FALSE for the whole test, so each dialog that opens does so for another reason than the
    // switch.
    setSwitch(u"ShowDataInDialog_Test", std::u16string(u"FALSE"));
    {
        Watcher watcher;
        // A null title falls back to "GeoData", and an empty name leaves the underscore and suffix
        // out of the label.
        ShowInDialog(static_cast<ZdiResult*>(&result), nullptr, "", false);
        EXPECT_TRUE(watcher.seen.opened);
        EXPECT_EQ(watcher.seen.title, "GeoData");
        EXPECT_EQ(watcher.seen.label, "ShowDataInDialog = TRUE");
    }
    // No watcher is alive here, so a dialog would block the test; returning at all is the check.
    ShowInDialog(static_cast<ZdiResult*>(&result), "Svar", "Test", false); // reads FALSE
    {
        Watcher watcher;
        // Force opens the dialog but does not change the value in the label, which still says
        // FALSE.
        ShowInDialog(static_cast<ZdiResult*>(&result), "Svar", "Test", true);
        EXPECT_TRUE(watcher.seen.opened);
        EXPECT_EQ(watcher.seen.label, "ShowDataInDialog_Test = FALSE");
    }
    {
        ZdiConflictSet conflicts;
        conflicts.addConflict(new ZdiConflict("K", 20));
        Watcher watcher;
        ShowInDialog(&conflicts, "Konflikter", "Test", false);
        EXPECT_TRUE(watcher.seen.opened);
        EXPECT_EQ(watcher.seen.tree, (Lines{"ConflictSet", "  Conflict, K, fid:0, level:20, ecode:0"}));
    }
}

TEST_F(ShowInDialogTest, AWorkerThreadWaitsForTheDialogOnTheUiThread)
{
    setSwitch(u"ShowDataInDialog_Test", std::u16string(u"TRUE"));
    Watcher watcher;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        ShowInDialog(static_cast<ZdiResult*>(&result), "Fra arbeider", "Test", false);
        done = true;
    });
    // This thread must keep handling events: the worker waits for a dialog that runs here, and the
    // watcher's timer ticks here too. A plain join at this point would deadlock. The flag is set
    // after ShowInDialog returns, so the loop outlasts the dialog.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    EXPECT_TRUE(watcher.seen.opened);
    EXPECT_EQ(watcher.seen.title, "Fra arbeider");
}

TEST_F(ShowInDialogTest, TheDialogKeepsTheSizeTheUserGaveIt)
{
    QSize made;
    {
        Watcher watcher([&](QDialog& dialog) {
            made = dialog.size();
            // The size it is made with is also the minimum, so the test can only tell a kept size
            // from the default by growing the dialog.
            EXPECT_EQ(dialog.minimumSize(), made);
            auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("tree"));
            const QRect before = tree->geometry();
            dialog.resize(made + QSize(100, 50));
            QApplication::processEvents();
            // The tree takes all of the added 100 by 50 and its corner stays in place.
            EXPECT_EQ(tree->geometry().size(), before.size() + QSize(100, 50));
            EXPECT_EQ(tree->geometry().topLeft(), before.topLeft());
        });
        ShowInDialog(nullptr, static_cast<ZdiResult*>(&result), "A");
        // Stops here if no dialog came, since made would then still be an invalid size.
        ASSERT_TRUE(watcher.seen.opened);
    }
    // Has no act, and the first watcher is gone with its block, so the size seen is the one the
    // second dialog opens with. It is kept even though the first dialog was closed by reject.
    Watcher again;
    ShowInDialog(nullptr, static_cast<ZdiResult*>(&result), "B");
    EXPECT_EQ(again.seen.size, made + QSize(100, 50));
}
