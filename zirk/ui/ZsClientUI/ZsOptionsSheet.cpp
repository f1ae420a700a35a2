/*
 * Shows the options sheet, whose pages each edit one server-list file, for a client or for a
 * manager. The entry points fill in a page's mode, flags and path, add it to the sheet, run the
 * sheet and then save or restore each page. A page loads its list on its first display, and its
 * commands change an in-memory set and the matching rows together. Mode 2 keeps the path in the
 * registry settings and writes the set back on OK; other modes keep the path in a member and hand
 * it back to the caller.
 */
#include "ZsOptionsSheet.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "UiThread.h"
#include "ZdcNameObject.h"
#include "ZqServerName.h"
#include "ZsAddServerDlg.h"
#include "ZsClientState.h"
#include "ZsClientUI.h"
#include "ZsMyListCtrl.h"
#include "ZsUiText.h"

namespace zsui {

namespace {

// The server-list file the user picks; empty when cancelled.
std::string chooseFile(QWidget* parent, bool save)
{
    // Opening demands an existing file, while saving accepts a new name and adds "xml" when no
    // suffix is typed. Callers take the empty result as "do nothing".
    const QString filter = QStringLiteral("XML (*.xml)");
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setObjectName(QStringLiteral("chooseFile"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (plat::qt::execDialog(dialog) != plat::qt::dialog::Ok || dialog.selectedFiles().isEmpty())
        return {};
    return toSuite(dialog.selectedFiles().front());
}

// The UUID inside the server name is what import compares to decide that two entries are the same
// server.
std::string uuidOf(const ZdcNameObject& entry)
{
    return ZqServerName::GetServerUuid(entry.getServerName());
}

} // namespace

// Widgets are named after their control numbers. Both buttons and the list's context menu end in
// onCommand, so control numbers and menu command numbers share one switch and must not overlap.
ZsServerListPage::ZsServerListPage(int templateId, ZqRegQuery::MolvinRegKeyId managerKey, int helpContext,
                                   QWidget* parent)
    : QWidget(parent), managerKey_(managerKey), helpContext_(helpContext)
{
    setObjectName(QString::number(templateId));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(qText(1303), this));
    pathEdit_ = new QLineEdit(this);
    pathEdit_->setObjectName(QString::number(pathId));
    pathEdit_->setReadOnly(true);
    row->addWidget(pathEdit_, 1);
    browse_ = new QPushButton(qText(1304), this);
    browse_->setObjectName(QString::number(browseId));
    row->addWidget(browse_);
    layout->addLayout(row);
    m_listServers = new ZsMyListCtrl(this);
    m_listServers->setObjectName(QString::number(listId));
    layout->addWidget(m_listServers, 1);
    menuButton_ = new QPushButton(qText(1305), this);
    menuButton_->setObjectName(QString::number(menuButtonId));
    layout->addWidget(menuButton_, 0, Qt::AlignLeft);

    QObject::connect(browse_, &QPushButton::clicked, this, [this] { onCommand(browseId); });
    QObject::connect(menuButton_, &QPushButton::clicked, this, [this] { onCommand(menuButtonId); });
    m_listServers->onMenuCommand = [this](int id) { onCommand(id); };
}

ZsServerListPage::~ZsServerListPage()
{
    // The page owns the set, which stays null until a list is loaded or a command needs one.
    delete m_pServerSet;
}

// In mode 2 the path is read anew from the settings under managerKey_ at each call; otherwise it
// is the member that the entry point filled in.
std::string ZsServerListPage::serverListPath()
{
    if (m_nMode != 2)
        return m_strClientPath;
    ZqRegQuery query = makeRegQuery();
    return getServerListSetting(query, managerKey_);
}

// In mode 2 the new path reaches the settings at once, before OK is pressed, which is why
// cancelling has to call restoreServerListPath.
void ZsServerListPage::setServerListPath(const std::string& path)
{
    if (m_nMode != 2) {
        m_strClientPath = path;
        return;
    }
    ZqRegQuery query = makeRegQuery();
    setServerListSetting(query, managerKey_, path);
}

// Runs its body once per page, however often the tab is shown. Mode, flags and client path must be
// set before the first call, because they are read here and not looked at again for the buttons
// and the menu.
void ZsServerListPage::OnInitDialog()
{
    if (m_bVisited)
        return;
    m_bVisited = true;
    if (m_nMode == 2) {
        ZqRegQuery query = makeRegQuery();
        ensureServerListSettings(query, true);
    }
    // Kept for Cancel. It is read after ensureServerListSettings, so it holds the path as that
    // call left it.
    m_strInitialPath = serverListPath();
    // Button flag 1 shows the browse button and flag 2 the menu button; 3 or 255 shows both.
    browse_->setVisible((m_nButtonFlags & 1) != 0);
    menuButton_->setVisible((m_nButtonFlags & 2) != 0);
    m_listServers->setMenuFlags(m_nMenuFlags);
    m_listServers->setMode(m_nMode);
    m_strPath = serverListPath();
    pathEdit_->setText(fromSuite(m_strPath));

    // Each column has a header text number and a share of the width in percent. At the minimum
    // width of 400 the shares 12, 14, 25, 17, 20 and 10 give 48, 56, 100, 68, 80 and 40 pixels,
    // 392 in all. The order must match the cells set in appendRow.
    static const struct {
        unsigned header;
        int share;
    } columns[] = {{18, 12}, {19, 14}, {2, 25}, {3, 17}, {4, 20}, {5, 10}};
    m_listServers->setColumnCount(6);
    QStringList headers;
    for (const auto& c : columns)
        headers << qText(c.header);
    m_listServers->setHeaderLabels(headers);
    const int width = std::max(m_listServers->width(), 400);
    for (int i = 0; i < 6; ++i)
        m_listServers->setColumnWidth(i, width * columns[i].share / 100);
    loadServerList();
}

// Replaces the set and the rows with the contents of the current path. When the file does not
// exist, it returns before touching either, so a first visit leaves the set null.
void ZsServerListPage::loadServerList()
{
    const std::string path = serverListPath();
    if (!fileExists(path, nullptr))
        return;
    // The new set is read before the old one is deleted, and the rows are rebuilt last, from the
    // set now in place.
    ZdcNameObjectSet* set = readServerList(path);
    delete m_pServerSet;
    // A file that cannot be read as a server list leaves an empty list.
    m_pServerSet = set != nullptr ? set : new ZdcNameObjectSet();
    fillServerRows();
}

// The server name is split twice: first into its parts, then its logical name into company,
// department and short name. Address and port come from the entry itself, not from the host and
// port found in the name.
void ZsServerListPage::appendRow(const ZdcNameObject& entry)
{
    std::string logical, type, uuid, host, company, department, shortName;
    int32_t port = 0;
    ZqServerName::Decompose(entry.getServerName(), logical, type, uuid, host, port);
    ZqLogicalName::Decompose(logical, company, department, shortName);
    // Giving the list as parent appends the row at the end, matching addNameObject in
    // onImportServers.
    auto* row = new QTreeWidgetItem(m_listServers);
    row->setText(0, fromSuite(company));
    row->setText(1, fromSuite(department));
    row->setText(2, fromSuite(shortName));
    row->setText(3, fromSuite(type));
    row->setText(4, fromSuite(entry.getIPaddress()));
    row->setText(5, QString::number(entry.getPort()));
}

// Rows are added in set order because remove, import and export use a row number as the index into
// the set.
void ZsServerListPage::fillServerRows()
{
    m_listServers->clear();
    if (m_pServerSet == nullptr)
        return;
    for (int i = 0; i < m_pServerSet->numNameObjects(); ++i)
        if (const ZdcNameObject* entry = m_pServerSet->getNameObject(static_cast<uint32_t>(i)))
            appendRow(*entry);
}

// Lets Import and Add start a list when no file was loaded.
ZdcNameObjectSet& ZsServerListPage::ensureSet()
{
    if (m_pServerSet == nullptr)
        m_pServerSet = new ZdcNameObjectSet();
    return *m_pServerSet;
}

// Called for each page after OK. A page that was never shown has loaded nothing and is left alone.
// Outside mode 2 no file is written and the path stays in m_strClientPath for ClientOptions to
// collect. In mode 2 a null set leaves the file untouched.
void ZsServerListPage::saveServerList()
{
    if (!m_bVisited)
        return;
    if (m_nMode != 2) {
        m_strClientPath = serverListPath();
        return;
    }
    if (m_pServerSet != nullptr)
        writeServerList(serverListPath(), m_pServerSet);
}

// Before the first visit m_strInitialPath is still empty, so without the check Cancel would
// overwrite the stored path of an unseen page with an empty one.
void ZsServerListPage::restoreServerListPath()
{
    if (m_bVisited)
        setServerListPath(m_strInitialPath);
}

void ZsServerListPage::onCommand(int id)
{
    switch (id) {
    case browseId:
        onChooseFile();
        break;
    case menuButtonId:
        onMenuButton();
        break;
    case cmd::Import:
        onImportServers();
        break;
    case cmd::Add:
        onAddServer();
        break;
    case cmd::Edit:
        box(plat::NotifyKind::Warning, "Function not implemented");
        break;
    case cmd::Remove:
        onRemoveServers();
        break;
    case cmd::Export:
        onExportServers();
        break;
    case cmd::Reset:
        onResetToDefault();
        break;
    default:
        break;
    }
}

void ZsServerListPage::onChooseFile()
{
    const std::string path = chooseFile(nullptr, false);
    if (path.empty())
        return;
    // The path is stored first because loadServerList takes no argument and reads it back through
    // serverListPath.
    setServerListPath(path);
    m_strPath = path;
    pathEdit_->setText(fromSuite(m_strPath));
    loadServerList();
}

// Opens the same filtered menu as a right-button press, but leaves the selection as it is, so
// Remove is greyed when no row is selected. The menu appears at the button's lower left corner.
void ZsServerListPage::onMenuButton()
{
    std::unique_ptr<QMenu> menu = makeServerListMenu(this);
    m_listServers->filterMenu(*menu);
    if (m_listServers->selectedRows().empty())
        for (QAction* action : menu->actions())
            if (action->data().toInt() == cmd::Remove)
                action->setEnabled(false);
    QAction* chosen = menu->exec(menuButton_->mapToGlobal(menuButton_->rect().bottomLeft()));
    if (chosen != nullptr)
        onCommand(chosen->data().toInt());
}

// Merges a file into the current list. An imported entry replaces those with the same UUID and
// goes to the end: importing a new B into A, B, C gives A, C, B. A file that cannot be read
// changes nothing, and the set is not written to disk here.
void ZsServerListPage::onImportServers()
{
    const std::string path = chooseFile(nullptr, false);
    if (path.empty())
        return;
    std::unique_ptr<ZdcNameObjectSet> imported(readServerList(path));
    if (!imported)
        return;
    ZdcNameObjectSet& set = ensureSet();
    for (int i = 0; i < imported->numNameObjects(); ++i) {
        const ZdcNameObject* entry = imported->getNameObject(static_cast<uint32_t>(i));
        if (entry == nullptr)
            continue;
        const std::string uuid = uuidOf(*entry);
        // Counting down keeps the indexes still to be visited valid after a removal. Row k and
        // entry k go together, so that list and set stay in step.
        for (int k = set.numNameObjects() - 1; k >= 0; --k) {
            const ZdcNameObject* old = set.getNameObject(static_cast<uint32_t>(k));
            if (old != nullptr && uuidOf(*old) == uuid) {
                delete m_listServers->takeTopLevelItem(k);
                set.removeNameObject(static_cast<uint32_t>(k));
            }
        }
        // A copy goes in because the imported set is destroyed when this function returns.
        set.addNameObject(new ZdcNameObject(*entry));
        appendRow(*entry);
    }
}

// The dialog is given the page's own set, created first if need be, so after OK the page just
// rebuilds its rows from it.
void ZsServerListPage::onAddServer()
{
    ZdcNameObjectSet& set = ensureSet();
    ZsAddServerDlg dialog(nullptr);
    dialog.setServerSet(&set);
    dialog.setMode(m_nMode);
    dialog.OnInitDialog();
    if (plat::qt::execDialog(dialog) == plat::qt::dialog::Ok)
        fillServerRows();
}

void ZsServerListPage::onRemoveServers()
{
    const std::vector<int> rows = m_listServers->selectedRows();
    // Rows go from the highest down, since each removal shifts those after it. With rows 1 and 3
    // selected, removing 1 first would move the old row 3 to 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        delete m_listServers->takeTopLevelItem(*it);
        if (m_pServerSet != nullptr && *it < m_pServerSet->numNameObjects())
            m_pServerSet->removeNameObject(static_cast<uint32_t>(*it));
    }
}

// Writes the selected rows, not the whole list, to the picked file; the page's own path and set
// stay as they are.
void ZsServerListPage::onExportServers()
{
    const std::string path = chooseFile(nullptr, true);
    if (path.empty() || m_pServerSet == nullptr)
        return;
    ZdcNameObjectSet chosen;
    // The entries are copied into a temporary set, so the page's set keeps its own objects.
    for (int row : m_listServers->selectedRows())
        if (const ZdcNameObject* entry = m_pServerSet->getNameObject(static_cast<uint32_t>(row)))
            chosen.addNameObject(new ZdcNameObject(*entry));
    writeServerList(path, &chosen);
}

void ZsServerListPage::onResetToDefault()
{
    ZqRegQuery query = makeRegQuery();
    resetServerListSettings(query, m_nMode == 2);
}

// The arguments are the page's object name, the settings key that holds its path in mode 2, and
// the help topic the sheet opens for it.
ZsCommonPropPage::ZsCommonPropPage(QWidget* parent)
    : ZsServerListPage(105, ZqRegQuery::KeyManagerCommonServerList, 3, parent)
{
}
ZsCommonPropPage::~ZsCommonPropPage() = default;

ZsPersonalPropPage::ZsPersonalPropPage(QWidget* parent)
    : ZsServerListPage(112, ZqRegQuery::KeyManagerPersonalServerList, 4, parent)
{
}
ZsPersonalPropPage::~ZsPersonalPropPage() = default;

ZsLanguagePropPage::ZsLanguagePropPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("106"));
}
ZsLanguagePropPage::~ZsLanguagePropPage() = default;

ZsOptionsSheet::ZsOptionsSheet(const QString& caption, QWidget* parent) : plat::qt::Dialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(tabs_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    bindCommand(buttons->button(QDialogButtonBox::Ok), plat::qt::dialog::Ok);
    bindCommand(buttons->button(QDialogButtonBox::Cancel), plat::qt::dialog::Cancel);
    bindCommand(buttons->button(QDialogButtonBox::Help), helpId);
    layout->addWidget(buttons);
    resize(640, 420);
    // Loads a page when its tab is first shown. Adding the first tab already makes it current and
    // fires this signal, so a page must be fully set up before it is passed to addPage.
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && static_cast<size_t>(index) < pages_.size())
            pages_[static_cast<size_t>(index)]->OnInitDialog();
    });
}

ZsOptionsSheet::~ZsOptionsSheet() = default;

void ZsOptionsSheet::addPage(ZsServerListPage* page, const QString& title)
{
    // The page joins pages_ before the tab is added, because addTab can fire currentChanged at
    // once and the handler looks the page up there. Adding the tab also makes the page a child
    // widget, so it is destroyed with the sheet.
    pages_.push_back(page);
    tabs_->addTab(page, title);
}

// Makes sure the page in front is loaded before the sheet runs. If the tab signal has already done
// it, m_bVisited turns this call into a no-op.
void ZsOptionsSheet::start()
{
    if (!pages_.empty())
        pages_[static_cast<size_t>(std::max(tabs_->currentIndex(), 0))]->OnInitDialog();
}

void ZsOptionsSheet::onCommand(int id, int notification)
{
    // Help opens the topic of the page in front; each command, help included, then goes on to the
    // base dialog.
    if (id == helpId) {
        const int index = tabs_->currentIndex();
        if (index >= 0 && static_cast<size_t>(index) < pages_.size())
            showHelp(pages_[static_cast<size_t>(index)]->helpContext());
    }
    plat::qt::Dialog::onCommand(id, notification);
}

} // namespace zsui

using namespace zsui;

namespace {

// Widgets need a QApplication. With a plain QCoreApplication, or no application object at all, the
// cast gives null and the entry points return -2 without building a sheet.
bool haveWidgetsOptionsSheet()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Returns 0 after OK and -2 otherwise, be it a cancelled sheet, a failed resource library or no
// widget application. The two paths are written back on OK alone. The window and the remaining
// strings are not used, so the sheet has no parent.
int ClientOptions(plat::qt::WindowId, int pageFlags, int buttonFlags, int menuFlags, std::string,
                  std::string& commonPath, std::string& personalPath, std::string, std::string)
{
    ClientResourceScope scope;
    if (scope.library().status() != 0 || !haveWidgetsOptionsSheet())
        return -2;
    // The sheet works on copies, which leaves the caller's strings unchanged when it is cancelled.
    std::string common = commonPath;
    std::string personal = personalPath;
    const int result = plat::qt::runModal([&] {
        ZsOptionsSheet sheet(qText(1), nullptr);
        ZsCommonPropPage* commonPage = nullptr;
        ZsPersonalPropPage* personalPage = nullptr;
        // Page flag 1 adds the common page and flag 2 the personal page, so 3 gives both. The
        // fields are set before addPage, which may load the page straight away.
        if ((pageFlags & 1) != 0) {
            commonPage = new ZsCommonPropPage();
            commonPage->m_nMode = 1;
            commonPage->m_nButtonFlags = buttonFlags;
            commonPage->m_nMenuFlags = menuFlags;
            commonPage->m_strClientPath = common;
            sheet.addPage(commonPage, qText(1301));
        }
        if ((pageFlags & 2) != 0) {
            personalPage = new ZsPersonalPropPage();
            personalPage->m_nMode = 1;
            personalPage->m_nButtonFlags = buttonFlags;
            personalPage->m_nMenuFlags = menuFlags;
            personalPage->m_strClientPath = personal;
            sheet.addPage(personalPage, qText(1302));
        }
        sheet.start();
        const int answer = plat::qt::execDialog(sheet);
        // The pages must be saved and their paths collected inside this callable, since the sheet
        // and its pages are gone once it ends.
        for (ZsServerListPage* page : sheet.pages()) {
            if (answer == plat::qt::dialog::Ok)
                page->saveServerList();
            else
                page->restoreServerListPath();
        }
        if (answer == plat::qt::dialog::Ok) {
            if (commonPage != nullptr && commonPage->m_bVisited)
                common = commonPage->m_strClientPath;
            if (personalPage != nullptr && personalPage->m_bVisited)
                personal = personalPage->m_strClientPath;
        }
        return answer;
    });
    if (result != plat::qt::dialog::Ok)
        return -2;
    commonPath = common;
    personalPath = personal;
    return 0;
}

// Returns 0 after OK, -1 when the resource library failed, and -2 when there is no widget
// application or the sheet was cancelled. No paths are passed, as mode 2 pages keep them in the
// settings.
int ManagerOptions(plat::qt::WindowId parent)
{
    ClientResourceScope scope;
    if (scope.library().status() != 0)
        return -1;
    if (!haveWidgetsOptionsSheet())
        return -2;
    const int result = plat::qt::runModal([&] {
        ZsOptionsSheet sheet(qText(1), widgetOf(parent));
        auto* commonPage = new ZsCommonPropPage();
        auto* personalPage = new ZsPersonalPropPage();
        for (ZsServerListPage* page : {static_cast<ZsServerListPage*>(commonPage),
                                       static_cast<ZsServerListPage*>(personalPage)}) {
            // Mode 2 makes the pages read and write the settings. The value 255 sets both button
            // bits and the six menu bits, 63 in all, so no button or command is held back.
            page->m_nMode = 2;
            page->m_nButtonFlags = 255;
            page->m_nMenuFlags = 255;
        }
        sheet.addPage(commonPage, qText(1301));
        sheet.addPage(personalPage, qText(1302));
        sheet.start();
        const int answer = plat::qt::execDialog(sheet);
        for (ZsServerListPage* page : sheet.pages()) {
            if (answer == plat::qt::dialog::Ok)
                page->saveServerList();
            else
                page->restoreServerListPath();
        }
        return answer;
    });
    return result == plat::qt::dialog::Ok ? 0 : -2;
}
