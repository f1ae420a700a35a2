// The options sheet, its server-list pages and the list control.
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

#include <memory>

#include "UiTestSupport.h"
#include "ZdcNameObject.h"
#include "ZsClientUI.h"
#include "ZsMyListCtrl.h"
#include "ZsOptionsSheet.h"
#include "ZsResourceLibrary.h"

using namespace zsuitest;
using zsui::ZsMyListCtrl;
using zsui::ZsServerListPage;

namespace {

// Entry i carries the name S<i>, the third bar-separated field u<i>, port 6000+i and an address
// ending in i+1, so the tests can tell by index which entry survived. The tests depend on these u
// values being distinct, because import matches entries on them.
const std::vector<ListEntry> fiveServers = {
    {"Kartverk~Nord~S0|PORTAL|u0|ns|1", "10.0.0.1", 6000}, {"Kartverk~Nord~S1|ARCHIVE|u1|ns|1", "10.0.0.2", 6001},
    {"Kartverk~Nord~S2|PORTAL|u2|ns|1", "10.0.0.3", 6002}, {"Kartverk~Nord~S3|CATALOG|u3|ns|1", "10.0.0.4", 6003},
    {"Kartverk~Nord~S4|PORTAL|u4|ns|1", "10.0.0.5", 6004},
};

// The row must exist, since topLevelItem gives null past the end; the calling test asserts the row
// count first.
QStringList rowTexts(const ZsMyListCtrl* list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    return texts;
}

// Returns the command ids in menu order, read from the data of each action. An action without data
// would count as 0.
std::vector<int> menuIds(const QMenu& menu)
{
    std::vector<int> ids;
    for (QAction* action : menu.actions())
        ids.push_back(action->data().toInt());
    return ids;
}

// A page of a client (mode 1) or manager (mode 2) on a list file.
struct PageFixture {
    // The mode, flags and path have to be in place before OnInitDialog, which fills the list from
    // them. The list is looked up only afterwards, and stays null if the page has no control with
    // that id.
    PageFixture(int mode, const fs::path& file, int menuFlags = 0x3F)
    {
        texts.loadLanguage("ZsClientRC_", "eng");
        page = std::make_unique<zsui::ZsCommonPropPage>();
        page->m_nMode = mode;
        page->m_nButtonFlags = 3;
        page->m_nMenuFlags = menuFlags;
        page->m_strClientPath = file.string();
        page->OnInitDialog();
        list = child<ZsMyListCtrl>(page.get(), ZsServerListPage::listId);
    }
    // Declared before page, so that it is destroyed after it and the texts outlast the widgets.
    ZsResourceLibrary texts;
    std::unique_ptr<zsui::ZsCommonPropPage> page;
    // Owned by the page as one of its child widgets; valid only as long as page lives.
    ZsMyListCtrl* list = nullptr;
};

// Picks path in the file dialog that comes up next.
std::function<void(QWidget*)> pickFile(const fs::path& path)
{
    // The path is captured by value because the step runs long after pickFile has returned. A
    // failed ASSERT in here leaves only the lambda, not the test, so the tests also check what the
    // command did.
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        later([dialog, path] {
            // The name typed into the dialog's file-name field.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path.string()));
            // QFileDialog::accept is protected, while QDialog::accept is public. The cast makes
            // the call possible, and as the method is virtual the file dialog's own version still
            // runs.
            static_cast<QDialog*>(dialog)->accept();
        });
    };
}

} // namespace

// Rows 1 and 3 are removed together, leaving S0, S2 and S4 in both the set and the list. Removing
// row 1 first moves the old row 3 up to 2, so the wrong entry would go if the indexes were used
// naively.
TEST(ServerListPage, RowsShowTheSetAndRemovalKeepsThemTogether)
{
    TempFolder folder;
    writeList(folder.path / "list.xml", fiveServers);
    PageFixture f(1, folder.path / "list.xml");
    ASSERT_EQ(f.list->topLevelItemCount(), 5);
    EXPECT_EQ(rowTexts(f.list, 1), (QStringList{"Kartverk", "Nord", "S1", "ARCHIVE", "10.0.0.2", "6001"}));
    EXPECT_EQ(child<QLineEdit>(f.page.get(), ZsServerListPage::pathId)->text().toStdString(),
              (folder.path / "list.xml").string());

    f.list->topLevelItem(1)->setSelected(true);
    f.list->topLevelItem(3)->setSelected(true);
    f.page->onCommand(zsui::cmd::Remove);
    EXPECT_EQ(serverNames(f.page->serverSet()),
              (std::vector<std::string>{fiveServers[0].serverName, fiveServers[2].serverName,
                                        fiveServers[4].serverName}));
    ASSERT_EQ(f.list->topLevelItemCount(), 3);
    // Column 2 holds the third part of the name; S2 has moved up from row 2 to row 1.
    EXPECT_EQ(f.list->topLevelItem(1)->text(2), "S2");
    // A client's page writes nothing.
    f.page->saveServerList();
    std::unique_ptr<ZdcNameObjectSet> file(zsui::readServerList((folder.path / "list.xml").string()));
    EXPECT_EQ(file->numNameObjects(), 5);
}

// The imported S1ny has a different name, address and port from S1 but the same u1, and that alone
// makes it a replacement. S1 goes, and both imported entries follow the old ones: 5 - 1 + 2 = 6
// rows, with S1ny in row 4.
TEST(ServerListPage, ImportReplacesEntriesOfTheSameIdentifierAtTheEnd)
{
    TempFolder folder;
    writeList(folder.path / "list.xml", fiveServers);
    writeList(folder.path / "import.xml", {{"Ny~Avd~S1ny|ARCHIVE|u1|ns|1", "10.9.9.9", 7000},
                                           {"Ny~Avd~S9|PORTAL|u9|ns|1", "10.9.9.8", 7001}});
    PageFixture f(1, folder.path / "list.xml");
    // Must exist before the command is sent: onCommand does not return until the file dialog has
    // closed, and the step runs from a timer inside the dialog's event loop.
    ModalSteps steps({pickFile(folder.path / "import.xml")});
    f.page->onCommand(zsui::cmd::Import);
    EXPECT_EQ(steps.done(), 1u);
    EXPECT_EQ(serverNames(f.page->serverSet()),
              (std::vector<std::string>{fiveServers[0].serverName, fiveServers[2].serverName,
                                        fiveServers[3].serverName, fiveServers[4].serverName,
                                        "Ny~Avd~S1ny|ARCHIVE|u1|ns|1", "Ny~Avd~S9|PORTAL|u9|ns|1"}));
    ASSERT_EQ(f.list->topLevelItemCount(), 6);
    EXPECT_EQ(f.list->topLevelItem(4)->text(2), "S1ny");
}

TEST(ServerListPage, ExportWritesTheSelectedRows)
{
    TempFolder folder;
    writeList(folder.path / "list.xml", fiveServers);
    PageFixture f(1, folder.path / "list.xml");
    // Row 4 is selected before row 0 to show that the file follows the order of the list and not
    // the order of selection.
    f.list->topLevelItem(4)->setSelected(true);
    f.list->topLevelItem(0)->setSelected(true);
    ModalSteps steps({pickFile(folder.path / "out.xml")});
    f.page->onCommand(zsui::cmd::Export);
    std::unique_ptr<ZdcNameObjectSet> out(zsui::readServerList((folder.path / "out.xml").string()));
    ASSERT_TRUE(out);
    EXPECT_EQ(serverNames(out.get()),
              (std::vector<std::string>{fiveServers[0].serverName, fiveServers[4].serverName}));
}

TEST(ServerListPage, ManagerPagesWriteOnOkAndRestoreThePathOnCancel)
{
    TempFolder folder;
    writeList(folder.path / "list.xml", fiveServers);
    // Written before the page is built, so that there is an earlier path for restoreServerListPath
    // to put back.
    setUserValue(u"Manager", u"COMMON_SERVERLIST", (folder.path / "list.xml").string());
    PageFixture f(2, folder.path / "list.xml");
    EXPECT_EQ(f.list->topLevelItemCount(), 5);
    // Choosing another file writes the setting at once; cancel puts it back.
    f.page->setServerListPath((folder.path / "other.xml").string());
    EXPECT_EQ(userValue(u"Manager", u"COMMON_SERVERLIST"), (folder.path / "other.xml").string());
    f.page->restoreServerListPath();
    EXPECT_EQ(userValue(u"Manager", u"COMMON_SERVERLIST"), (folder.path / "list.xml").string());

    f.list->topLevelItem(0)->setSelected(true);
    f.page->onCommand(zsui::cmd::Remove);
    f.page->saveServerList();
    // Read back from disk, since the page's own set would show the removal even if nothing had
    // been saved. Here 5 - 1 = 4 entries are expected, where the client page above left all 5.
    std::unique_ptr<ZdcNameObjectSet> file(zsui::readServerList((folder.path / "list.xml").string()));
    EXPECT_EQ(file->numNameObjects(), 4);
    // The personal list never set: "Default".
    EXPECT_EQ(userValue(u"Manager", u"PERSONAL_SERVERLIST"), "Default");
}

TEST(ServerListControl, MenuByFlagsAndMode)
{
    struct Case {
        int flags, mode;
        std::vector<int> kept;
    };
    // Bit n of the flags keeps id 40001+n: 0x0A has bits 1 and 3 set, which leaves 40002 and
    // 40004. In mode 1 the id 40006 is dropped even though 0x3F has its bit set.
    const std::vector<Case> cases = {
        {0x3F, 1, {40001, 40002, 40003, 40004, 40005}},
        {0x3F, 2, {40001, 40002, 40003, 40004, 40005, 40006}},
        {0, 2, {}},
        {0x0A, 2, {40002, 40004}},
    };
    for (const Case& c : cases) {
        ZsMyListCtrl list;
        list.setMenuFlags(c.flags);
        list.setMode(c.mode);
        auto menu = zsui::makeServerListMenu(nullptr);
        // An entry that is not one of the list's commands has to survive the filter whatever the
        // flags are, even when they are 0.
        menu->addAction(QStringLiteral("Other"))->setData(1);
        list.filterMenu(*menu);
        std::vector<int> expected = c.kept;
        expected.push_back(1);
        EXPECT_EQ(menuIds(*menu), expected) << c.flags << " " << c.mode;
    }
}

TEST(ServerListControl, RightButtonSelectsTheRowOrAllAndOpensTheMenu)
{
    TempFolder folder;
    writeList(folder.path / "list.xml", fiveServers);
    setUserValue(u"Manager", u"COMMON_SERVERLIST", (folder.path / "list.xml").string());
    PageFixture f(2, folder.path / "list.xml");
    // The page needs a size and has to be shown for the row rectangles to be laid out, and it must
    // be tall enough to leave empty space below the five rows.
    f.page->resize(600, 400);
    f.page->show();
    std::vector<std::pair<std::vector<int>, bool>> menus; // ids, 40004 enabled
    auto press = [&](QPoint at) {
        // Scheduled before the press is sent, because sendEvent returns only once the popup menu
        // has closed. Without this timer nothing would close the menu and the test would hang.
        QTimer::singleShot(20, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            bool removeEnabled = false;
            for (QAction* a : menu->actions())
                if (a->data().toInt() == zsui::cmd::Remove)
                    removeEnabled = a->isEnabled();
            menus.emplace_back(menuIds(*menu), removeEnabled);
            menu->close();
        });
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), f.list->viewport()->mapToGlobal(QPointF(at)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // Sent to the viewport, as that is the widget on which a Qt item view receives its mouse
        // events.
        QCoreApplication::sendEvent(f.list->viewport(), &event);
    };
    const QRect second = f.list->visualItemRect(f.list->topLevelItem(1));
    press(second.center());
    EXPECT_EQ(f.list->selectedRows(), (std::vector<int>{1}));
    // Five pixels above the bottom edge lies below the last row, so the press hits no item and
    // selects all the rows.
    press(QPoint(10, f.list->viewport()->height() - 5));
    EXPECT_EQ(f.list->selectedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].first, (std::vector<int>{40001, 40002, 40003, 40004, 40005, 40006}));
    EXPECT_TRUE(menus[0].second);
    EXPECT_TRUE(menus[1].second);
}

// Flag 1 gives the common page, 2 the personal page and 3 both, common first. Accepting returns 0
// and rejecting returns -2.
TEST(ClientOptions, PagesByFlagsAndPathsOfVisitedPagesOnly)
{
    TempFolder folder;
    writeList(folder.path / "common.xml", fiveServers);
    struct Case {
        int flags;
        QStringList tabs;
    };
    for (const Case& c : {Case{1, {"Common server list"}}, Case{2, {"Personal server list"}},
                          Case{3, {"Common server list", "Personal server list"}}}) {
        setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
        QStringList tabs;
        ModalSteps steps({[&](QWidget* sheet) {
            // The titles are copied while the sheet is open, since its widgets are not to be used
            // after ClientOptions has returned.
            auto* tabWidget = sheet->findChild<QTabWidget*>(QStringLiteral("tabs"));
            for (int i = 0; i < tabWidget->count(); ++i)
                tabs << tabWidget->tabText(i);
            // Accepting is put off until the step has returned, so that the sheet does not close
            // while its widgets are still being read.
            later([sheet] { static_cast<QDialog*>(sheet)->accept(); });
        }});
        std::string common = (folder.path / "common.xml").string(), personal = "/unchanged.xml";
        EXPECT_EQ(ClientOptions(plat::qt::WindowId::None, c.flags, 3, 0x3F, "", common, personal, "", ""), 0);
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(personal, "/unchanged.xml");
    }
    // Cancel leaves the caller's paths.
    ModalSteps cancel({[](QWidget* sheet) { later([sheet] { static_cast<QDialog*>(sheet)->reject(); }); }});
    std::string common = "c", personal = "p";
    EXPECT_EQ(ClientOptions(plat::qt::WindowId::None, 3, 3, 0x3F, "", common, personal, "", ""), -2);
    EXPECT_EQ(common, "c");
}
