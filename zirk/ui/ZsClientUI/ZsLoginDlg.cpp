/*
 * Runs the log-on dialog for clients (mode 1) and manager tools (mode 2). An entry loads the
 * language file and calls runLogin, which fills the dialog's fields, calls OnInitDialog to build
 * the server list, runs the dialog and copies the results out before the items are freed. The list
 * comes from the server-list files themselves or from the name services they mention. The combo
 * box holds plain pointers to objects owned by m_items, so the two must be released together.
 * updateData moves values between fields and controls, and must run before one side relies on the
 * other.
 */
#include "ZsLoginDlg.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include "CZsNameServiceAPI.h"
#include "UiThread.h"
#include "ZdaServer.h"
#include "ZdcNameObject.h"
#include "ZqRegQuery.h"
#include "ZqServerName.h"
#include "ZscClientManager.h"
#include "ZsClientState.h"
#include "ZsClientUI.h"
#include "ZsUiText.h"

namespace zsui {

namespace {

// One entry of a server list, taken apart.
struct Entry {
    // The full, undivided name. It is kept because the list items are built from it and their UUID
    // is taken from it again later.
    std::string serverName;
    std::string type;
    std::string uuid;
    std::string host;
    int32_t port = 0;
    // The last part of the logical name, used as the label in the server list.
    std::string shortName;
};

// Splits in two steps: the server name gives the logical name, type, UUID, host and port, then the
// logical name gives the short name. Company and department are dropped, so two servers can end up
// with the same label.
Entry entryOf(const std::string& serverName)
{
    Entry e;
    e.serverName = serverName;
    std::string logical, company, department;
    ZqServerName::Decompose(serverName, logical, e.type, e.uuid, e.host, e.port);
    ZqLogicalName::Decompose(logical, company, department, e.shortName);
    return e;
}

// Changes only A to Z, so bytes of non-ASCII characters stay as they are and such letters still
// compare by case.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Reverses the cast made in addItem. An index without data gives null, so callers test the result.
ZdcNameObject* itemData(const QComboBox& combo, int index)
{
    return reinterpret_cast<ZdcNameObject*>(combo.itemData(index).value<quintptr>());
}

// The id serves as object name and as command number, so a click arrives in onCommand under the
// same id. The dialog is the Qt parent and deletes the button.
QPushButton* button(plat::qt::Dialog& dialog, const QString& text, int id)
{
    auto* b = new QPushButton(text, &dialog);
    b->setObjectName(QString::number(id));
    dialog.bindCommand(b, id);
    return b;
}

QCheckBox* check(plat::qt::Dialog& dialog, const QString& text, int id)
{
    auto* c = new QCheckBox(text, &dialog);
    c->setObjectName(QString::number(id));
    dialog.bindCommand(c, id);
    return c;
}

constexpr const char* autoLogonMessage = "Autologin in progress - hit cancel to break";

} // namespace

// Builds the controls only; values and list entries come later in OnInitDialog. The labels are
// numbered texts, so the language file must be loaded before the dialog is constructed.
ZsLoginDlg::ZsLoginDlg(QWidget* parent) : plat::qt::Dialog(parent)
{
    setWindowTitle(qText(1101));
    auto* grid = new QGridLayout(this);
    m_cbServers = new QComboBox(this);
    m_cbServers->setObjectName(QString::number(serversId));
    setItemId(m_cbServers, serversId);
    user_ = new QLineEdit(this);
    user_->setObjectName(QString::number(userId));
    setItemId(user_, userId);
    password_ = new QLineEdit(this);
    password_->setObjectName(QString::number(passwordId));
    password_->setEchoMode(QLineEdit::Password);
    setItemId(password_, passwordId);
    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QString::number(messageId));
    message_->setReadOnly(true);
    setItemId(message_, messageId);
    autoLogon_ = check(*this, qText(1107), autoLogonId);
    autoUpdate_ = check(*this, qText(1108), autoUpdateId);
    ok_ = button(*this, QStringLiteral("OK"), plat::qt::dialog::Ok);
    ok_->setDefault(true);
    cancel_ = button(*this, QStringLiteral("Cancel"), plat::qt::dialog::Cancel);
    options_ = button(*this, qText(1105), optionsId);
    help_ = button(*this, qText(1106), helpId);

    grid->addWidget(new QLabel(qText(1102), this), 0, 0);
    grid->addWidget(m_cbServers, 0, 1);
    grid->addWidget(new QLabel(qText(1103), this), 1, 0);
    grid->addWidget(user_, 1, 1);
    grid->addWidget(new QLabel(qText(1104), this), 2, 0);
    grid->addWidget(password_, 2, 1);
    grid->addWidget(autoLogon_, 3, 1);
    grid->addWidget(autoUpdate_, 4, 1);
    grid->addWidget(new QLabel(qText(1109), this), 5, 0);
    grid->addWidget(message_, 5, 1);
    auto* row = new QHBoxLayout();
    for (QPushButton* b : {ok_, cancel_, options_, help_})
        row->addWidget(b);
    grid->addLayout(row, 6, 0, 1, 2);
}

// runLogin has normally released the items already. The second call does no harm, because the
// first one emptied the vector and set the pointers to null.
ZsLoginDlg::~ZsLoginDlg()
{
    releaseItems();
    wipe(m_strPassword);
}

// Moves all five values at once. A call with false therefore replaces whatever was typed since the
// last call with true.
void ZsLoginDlg::updateData(bool fromControls)
{
    if (fromControls) {
        m_strUser = toSuite(user_->text());
        // The old password is overwritten first, since the assignment could otherwise give back
        // its buffer with the text still in it.
        wipe(m_strPassword);
        m_strPassword = toSuite(password_->text());
        m_strMessage = toSuite(message_->toPlainText());
        m_bAutoLogon = autoLogon_->isChecked() ? 1 : 0;
        m_bAutoUpdate = autoUpdate_->isChecked() ? 1 : 0;
    } else {
        user_->setText(fromSuite(m_strUser));
        password_->setText(fromSuite(m_strPassword));
        message_->setPlainText(fromSuite(m_strMessage));
        autoLogon_->setChecked(m_bAutoLogon != 0);
        autoUpdate_->setChecked(m_bAutoUpdate != 0);
    }
}

void ZsLoginDlg::releaseItems()
{
    // The combo box goes first, because its entries hold the addresses of the objects deleted
    // next.
    m_cbServers->clear();
    for (ZdcNameObject* item : m_items)
        delete item;
    m_items.clear();
    // The chosen server is one of the items just deleted, so a caller that wants it must copy it
    // before this call.
    m_pChosen = nullptr;
    delete m_pPersonalSet;
    m_pPersonalSet = nullptr;
    delete m_pCommonSet;
    m_pCommonSet = nullptr;
}

// The result still belongs to m_items. It is null when the list has no selection.
ZdcNameObject* ZsLoginDlg::selectedNameObject() const
{
    const int index = m_cbServers->currentIndex();
    return index < 0 ? nullptr : itemData(*m_cbServers, index);
}

// Writes to the control alone and not to m_strMessage, so a later updateData(false) replaces the
// line. The scroll and repaint show it at once, without waiting for the event loop.
void ZsLoginDlg::appendMessage(const std::string& text)
{
    message_->setPlainText(message_->toPlainText() + fromSuite(text) + QStringLiteral("\n"));
    message_->verticalScrollBar()->setValue(message_->verticalScrollBar()->maximum());
    message_->repaint();
}

void ZsLoginDlg::clearMessage()
{
    message_->clear();
    message_->repaint();
}

// The message field is left out, so its text stays readable and scrollable while the rest is
// disabled.
void ZsLoginDlg::setControlsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ok_, cancel_, options_, help_, autoLogon_, autoUpdate_,
                                                      m_cbServers, user_, password_})
        w->setEnabled(on);
    repaint();
}

void ZsLoginDlg::disableControls() { setControlsEnabled(false); }
void ZsLoginDlg::enableControls() { setControlsEnabled(true); }

// Stores the address without taking ownership; the caller must have put the item into m_items
// first.
bool ZsLoginDlg::addItem(ZdcNameObject* item, const std::string& label)
{
    m_cbServers->addItem(fromSuite(label), QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    return true;
}

// Needs the mode, paths, types and preselection to be set already. Client mode fills the list and
// selects a server; manager mode also restores saved settings and may start the automatic log-on.
void ZsLoginDlg::OnInitDialog()
{
    updateData(false);
    ZqRegQuery query = makeRegQuery();
    // Creates missing manager settings before fillServerList reads them, so that the list paths
    // have at least "Default" to resolve.
    if (m_nMode == 2)
        ensureServerListSettings(query, true);
    ZscClientManager::instance()->setCommonServerSet(new ZdcNameObjectSet());
    ZscClientManager::instance()->setPersonalServerSet(new ZdcNameObjectSet());

    if (m_nMode != 2) {
        if (!refreshServerList())
            return;
        int index = -1;
        // The preselected server wins. Otherwise the first entry is taken, unless filling the list
        // already selected a later one.
        if (findPreselectedServer(index))
            m_cbServers->setCurrentIndex(index);
        else if (m_cbServers->currentIndex() <= 0 && m_cbServers->count() > 0)
            m_cbServers->setCurrentIndex(0);
        updateData(false);
    } else {
        // The automatic log-on needs all four of these. They are gathered along the way and tested
        // together at the end.
        bool passwordKnown = false, autoWanted = false, serverFound = false, userKnown = false;
        // The password lives only in this process, so the first manager log-on after a start never
        // finds one.
        const std::string remembered = rememberedPassword();
        if (!remembered.empty()) {
            m_strPassword = remembered;
            updateData(false);
            passwordKnown = true;
        } else {
            // Without a password the automatic log-on cannot run, so the setting is turned off
            // before it is read just below.
            query.SetKey(ZqRegQuery::DynAutoLogon, "No", m_nManagerType, ZqServerType::SrvNone);
        }
        std::string value;
        if (query.GetKey(ZqRegQuery::DynAutoLogon, value, m_nManagerType, ZqServerType::SrvNone)) {
            m_bAutoLogon = value == "Yes" ? 1 : 0;
            autoWanted = m_bAutoLogon != 0;
            updateData(false);
        }
        if (query.GetKey(ZqRegQuery::DynAutoUpdate, value, m_nManagerType, ZqServerType::SrvNone)) {
            m_bAutoUpdate = 0;
            updateData(false);
        }
        if (!refreshServerList())
            return;
        // A server given by the caller is binding: it is selected, the list is locked and the
        // automatic log-on is requested whatever the setting says. It still waits for a known user
        // and password.
        if (!m_strPreselected.empty()) {
            int index = -1;
            if (findPreselectedServer(index)) {
                m_bAutoLogon = 1;
                updateData(false);
                m_cbServers->setCurrentIndex(index);
                m_cbServers->setEnabled(false);
                autoWanted = true;
                serverFound = true;
            } else if (m_cbServers->currentIndex() <= 0 && m_cbServers->count() > 0) {
                m_cbServers->setCurrentIndex(0);
            }
        } else {
            std::string last;
            // The last server is stored per manager and server type, so a tool that logs on to
            // portals and archives remembers one of each.
            if (query.GetKey(ZqRegQuery::DynLastByServerType, last, m_nManagerType, m_nServerType) && !last.empty()) {
                m_strPreselected = last;
                // Searches from the end. Personal entries are added before common ones, so a
                // server listed in both is selected in its common entry.
                for (int i = m_cbServers->count() - 1; i >= 0; --i) {
                    const ZdcNameObject* item = itemData(*m_cbServers, i);
                    if (item != nullptr && ZqServerName::GetServerUuid(item->getServerName()) == last) {
                        m_cbServers->setCurrentIndex(i);
                        serverFound = true;
                        break;
                    }
                }
            }
            if (!serverFound && m_cbServers->currentIndex() <= 0 && m_cbServers->count() > 0)
                m_cbServers->setCurrentIndex(0);
        }
        // The user name is stored per manager only, hence SrvNone in place of the server type.
        if (query.GetKey(ZqRegQuery::DynLast, value, m_nManagerType, ZqServerType::SrvNone)) {
            m_strUser = value;
            updateData(false);
            userKnown = true;
        }
        if (serverFound && userKnown && passwordKnown && autoWanted) {
            // Must follow the last updateData(false) of this method, which would overwrite the
            // line.
            appendMessage(autoLogonMessage);
            disableControls();
            // Cancel and the automatic log-on box are enabled again so that the user can stop the
            // countdown; onAutoLogon handles the second case.
            cancel_->setEnabled(true);
            autoLogon_->setEnabled(true);
            timerRunning_ = setTimer(autoLogonTimer, autoLogonDelayMs);
        }
    }

    if (m_nMode != 2) {
        autoLogon_->hide();
        autoUpdate_->hide();
    }
    options_->setVisible(m_bShowOptions);
    // With a user name already filled in, typing starts at the password, and the selection lets it
    // replace what is there.
    QLineEdit* focus = m_strUser.empty() ? user_ : password_;
    focus->setFocus();
    focus->selectAll();
}

// Fills the list and turns the result -5 into text 74 with an empty list and OK disabled. False
// tells OnInitDialog to stop, as there is nothing to select.
bool ZsLoginDlg::refreshServerList()
{
    if (fillServerList() == -5) {
        m_strMessage = toSuite(qText(74));
        m_cbServers->clear();
        ok_->setEnabled(false);
        updateData(false);
        return false;
    }
    return true;
}

// Builds the list in one of two ways: straight from the entries of the two files, or by asking the
// name servers those files mention. Returns -5 when a name service reports that status, otherwise
// 0, even for an empty list.
int ZsLoginDlg::fillServerList()
{
    ZqRegQuery query = makeRegQuery();
    std::string local;
    // The diagnostic value counts as set only when it reads "true" in any case, so "True" works
    // and "1" does not.
    const bool localSource = query.GetMolvinDiagnostics("Use_Local_Connection", local, false) && lowerAscii(local) == "true";
    // A manager takes its paths from the settings on each call, a client from the fields that
    // ClientOptions may have changed.
    const std::string common = m_nMode == 2 ? getServerListSetting(query, ZqRegQuery::KeyManagerCommonServerList)
                                            : m_strCommonPath;
    const std::string personal = m_nMode == 2
                                     ? getServerListSetting(query, ZqRegQuery::KeyManagerPersonalServerList)
                                     : m_strPersonalPath;
    // This empties the control but frees nothing. Earlier items stay in m_items until
    // releaseItems, so pointers to them remain valid across a refill.
    m_cbServers->clear();
    // A missing personal file is reported to the user, whereas a missing common file is skipped
    // without a message.
    const bool personalExists = fileExists(personal, "Personal XML");

    const bool client = m_nMode != 2;
    // A client sees portals only; a manager sees only the type it logs on to. With SrvArchive, for
    // example, a PORTAL entry is dropped and an ARCHIVE entry kept. NAME_SERVER entries never
    // pass.
    auto wanted = [&](const std::string& type) {
        return (type == portalType && (client || m_nServerType == ZqServerType::SrvPortal)) ||
               (type == catalogType && !client && m_nServerType == ZqServerType::SrvCatalog) ||
               (type == archiveType && !client && m_nServerType == ZqServerType::SrvArchive);
    };
    // Takes the member by reference, so the old set is freed and the new one stored in its place.
    // A file that cannot be read leaves null, which the loops below test for.
    auto readInto = [](ZdcNameObjectSet*& set, const std::string& path) {
        delete set;
        set = readServerList(path);
    };

    if (localSource) {
        if (personalExists) {
            readInto(m_pPersonalSet, personal);
            for (int i = 0; m_pPersonalSet != nullptr && i < m_pPersonalSet->numNameObjects(); ++i) {
                const ZdcNameObject* object = m_pPersonalSet->getNameObject(static_cast<uint32_t>(i));
                if (object == nullptr)
                    continue;
                const Entry e = entryOf(object->getServerName());
                // For a manager's portal log-on with a preselected UUID, the personal list shrinks
                // to that server. Common entries are not filtered this way; the matching one is
                // selected instead.
                const bool preselectionAllows =
                    client || m_nServerType != ZqServerType::SrvPortal || m_strPreselected.empty() ||
                    m_strPreselected == e.uuid;
                if (!wanted(e.type) || !preselectionAllows)
                    continue;
                // The item is a separate object, not the set's own. findPreselectedServer deletes
                // and rereads the sets while the combo box still points to these items.
                auto* item = new ZdcNameObject(e.serverName, e.host, e.port, "");
                m_items.push_back(item);
                // The suffix marks a personal entry. findPreselectedServer builds the same label
                // to find it again, so both places must agree on the text.
                addItem(item, e.shortName + " (+)");
            }
        }
        if (plainFileExists(common)) {
            readInto(m_pCommonSet, common);
            for (int i = 0; m_pCommonSet != nullptr && i < m_pCommonSet->numNameObjects(); ++i) {
                const ZdcNameObject* object = m_pCommonSet->getNameObject(static_cast<uint32_t>(i));
                if (object == nullptr)
                    continue;
                const Entry e = entryOf(object->getServerName());
                if (!wanted(e.type))
                    continue;
                auto* item = new ZdcNameObject(e.serverName, e.host, e.port, "");
                m_items.push_back(item);
                addItem(item, e.shortName);
                // The new entry is the last one, so its index is the count less one: with 4
                // entries after the insert, index 3.
                if (!client && m_nServerType == ZqServerType::SrvPortal && e.uuid == m_strPreselected)
                    m_cbServers->setCurrentIndex(m_cbServers->count() - 1);
            }
        }
    } else {
        std::vector<std::string> services;
        // Collects the full names of the NAME_SERVER entries; these are asked for servers below
        // and are not listed themselves.
        auto nameServers = [&](ZdcNameObjectSet* set) {
            for (int i = 0; set != nullptr && i < set->numNameObjects(); ++i)
                if (const ZdcNameObject* object = set->getNameObject(static_cast<uint32_t>(i)))
                    if (entryOf(object->getServerName()).type == nameServerType)
                        services.push_back(object->getServerName());
        };
        if (personalExists) {
            readInto(m_pPersonalSet, personal);
            nameServers(m_pPersonalSet);
        }
        // A separator between personal and common name services. With A and B personal and C
        // common the sequence is A, B, +, C, and only servers reported by A and B get the personal
        // mark.
        services.push_back("+");
        if (plainFileExists(common)) {
            readInto(m_pCommonSet, common);
            nameServers(m_pCommonSet);
        }
        bool personalPart = true;
        for (const std::string& name : services) {
            if (name == "+") {
                personalPart = false;
                continue;
            }
            const Entry service = entryOf(name);
            ZdaServer server;
            server.setType(service.type);
            server.setUuid(service.uuid);
            server.addDcfConnection(new ZdaDcfConnection(false, false, service.host, service.port));
            int status = 0;
            std::list<std::string> servers;
            {
                CZsNameServiceAPI api(&server, status);
                // Only this status ends the fill. Entries already added from earlier services are
                // removed by refreshServerList.
                if (status == -5)
                    return -5;
                api.getAllExistingServers(&servers);
            }
            for (const std::string& s : servers) {
                const Entry e = entryOf(s);
                // Host and port are those of the name service that was asked, not the server's own
                // as in the branch above.
                auto* item = new ZdcNameObject(s, service.host, service.port, "");
                // Stored before the checks below, so that an item that is not shown is still freed
                // by releaseItems.
                m_items.push_back(item);
                // A server that several name services report is listed once.
                bool known = false;
                for (int i = 0; i < m_cbServers->count() && !known; ++i) {
                    const ZdcNameObject* shown = itemData(*m_cbServers, i);
                    // Only the start of the label is compared, because it may carry the suffix:
                    // "main (+)" begins with "main". The full name must match as well, so servers
                    // that merely share a short name are both listed.
                    known = lowerAscii(toSuite(m_cbServers->itemText(i))).rfind(lowerAscii(e.shortName), 0) == 0 &&
                            shown != nullptr && shown->getServerName() == s;
                }
                if (known || !wanted(e.type))
                    continue;
                addItem(item, personalPart ? e.shortName + " (+)" : e.shortName);
                if (e.uuid == m_strPreselected)
                    m_cbServers->setCurrentIndex(m_cbServers->count() - 1);
            }
        }
    }
    // OK follows the list. A caller that disables the controls for the countdown must do so after
    // this.
    ok_->setEnabled(m_cbServers->count() > 0);
    return 0;
}

// Looks up m_strPreselected in the files and then finds the matching combo box entry. The index is
// changed only when the result is true. The list must be filled beforehand, since a server that is
// in a file but not in the combo box is not found.
bool ZsLoginDlg::findPreselectedServer(int& index)
{
    // The counts cover the entries passed until the search ends, the match included. They are
    // totals only when nothing was found.
    portalCount_ = archiveCount_ = catalogCount_ = 0;
    ZqRegQuery query = makeRegQuery();
    const std::string common = m_nMode == 2 ? getServerListSetting(query, ZqRegQuery::KeyManagerCommonServerList)
                                            : m_strCommonPath;
    const std::string personal = m_nMode == 2
                                     ? getServerListSetting(query, ZqRegQuery::KeyManagerPersonalServerList)
                                     : m_strPersonalPath;
    const bool commonExists = plainFileExists(common);
    // Ends the search before the common list is looked at. The message appears only if fileExists
    // has not shown the same text before.
    if (!fileExists(personal, "Personal XML"))
        return false;
    if (commonExists) {
        // Both sets are read again to match the current paths. The list items are copies and are
        // not affected.
        delete m_pCommonSet;
        m_pCommonSet = readServerList(common);
    }
    delete m_pPersonalSet;
    m_pPersonalSet = readServerList(personal);

    auto search = [&](ZdcNameObjectSet* set, const char* suffix) {
        for (int i = 0; set != nullptr && i < set->numNameObjects(); ++i) {
            const ZdcNameObject* object = set->getNameObject(static_cast<uint32_t>(i));
            if (object == nullptr)
                continue;
            const Entry e = entryOf(object->getServerName());
            if (e.type == portalType)
                ++portalCount_;
            else if (e.type == archiveType)
                ++archiveCount_;
            else if (e.type == catalogType)
                ++catalogCount_;
            // The UUID decides which file entry is meant; only then is its label looked up in the
            // combo box.
            if (e.uuid != m_strPreselected)
                continue;
            // Servers of other companies may share the label: the item of this server
            // is the one, the first with the label only when none is.
            const std::string label = lowerAscii(e.shortName + suffix);
            // Remembers the first entry with the right label as a fallback. If entries 2 and 5
            // share the label and 5 has the UUID, the result is 5; if neither has it, the result
            // is 2.
            int first = -1;
            for (int k = 0; k < m_cbServers->count(); ++k) {
                if (lowerAscii(toSuite(m_cbServers->itemText(k))) != label)
                    continue;
                const ZdcNameObject* item = itemData(*m_cbServers, k);
                if (item != nullptr && ZqServerName::GetServerUuid(item->getServerName()) == e.uuid) {
                    index = k;
                    return true;
                }
                if (first < 0)
                    first = k;
            }
            if (first >= 0) {
                index = first;
                return true;
            }
        }
        return false;
    };
    // The personal list is searched first and its labels carry the suffix, so a server in both
    // lists is found in its personal entry.
    if (search(m_pPersonalSet, " (+)"))
        return true;
    return commonExists && search(m_pCommonSet, "");
}

// Records the choice before the base class ends the dialog, because runLogin reads the fields as
// soon as execDialog returns.
void ZsLoginDlg::onOk()
{
    // Enter must not log on while the list offers nothing (OK is disabled).
    if (!ok_->isEnabled() && !timerRunning_ && m_cbServers->count() == 0)
        return;
    if (m_nMode == 2)
        recordManagerChoice();
    else
        recordClientChoice();
    plat::qt::Dialog::onOk();
}

void ZsLoginDlg::recordClientChoice()
{
    ZdcNameObject* item = selectedNameObject();
    // Must come before clearMessage, so that m_strMessage still receives the text shown.
    updateData(true);
    clearMessage();
    disableControls();
    if (item == nullptr) {
        box(plat::NotifyKind::Error, "Bad ZdcNameObject pointer", "ZsLoginDlg::ClientLogin",
            plat::NotifyButtons::RetryCancel);
        return;
    }
    enableControls();
    const std::string uuid = ZqServerName::GetServerUuid(item->getServerName());
    ZqRegQuery query = makeRegQuery();
    // The UUID and the user name go to the settings; the password stays in the dialog's field,
    // from which runLogin takes it.
    query.SetKey(ZqRegQuery::KeyLastPortal, uuid, true);
    query.SetKey(ZqRegQuery::KeyLastUser, m_strUser, true);
    m_strPreselected = uuid;
    // Points into m_items and is valid until releaseItems; runLogin makes the caller's copy before
    // that.
    m_pChosen = item;
}

void ZsLoginDlg::recordManagerChoice()
{
    // Other manager types leave here, so nothing is stored and m_pChosen stays as it was.
    if (m_nManagerType != ZqManagerType::MgrPortal && m_nManagerType != ZqManagerType::MgrArchive &&
        m_nManagerType != ZqManagerType::MgrTypeCatalog)
        return;
    ZdcNameObject* item = selectedNameObject();
    updateData(true);
    clearMessage();

    // At most one of these two is set for a given pair of manager and server type. A portal
    // manager handles portals, an archive manager handles all three types, and the remaining
    // manager handles catalogues.
    const char* notImplemented = nullptr;
    bool handled = false;
    if (m_nManagerType == ZqManagerType::MgrPortal) {
        handled = m_nServerType == ZqServerType::SrvPortal;
        if (m_nServerType == ZqServerType::SrvArchive)
            notImplemented = "Error: PortalManager ArchiveServer Login not implemented!";
        else if (m_nServerType == ZqServerType::SrvCatalog)
            notImplemented = "Error: PortalManager TypeCatalogServer Login not implemented!";
    } else if (m_nManagerType == ZqManagerType::MgrArchive) {
        handled = m_nServerType == ZqServerType::SrvPortal || m_nServerType == ZqServerType::SrvArchive ||
                  m_nServerType == ZqServerType::SrvCatalog;
    } else {
        handled = m_nServerType == ZqServerType::SrvCatalog;
        if (m_nServerType == ZqServerType::SrvPortal)
            notImplemented = "Error: TypeCatalogManager PortalServer Login not implemented!";
        else if (m_nServerType == ZqServerType::SrvArchive)
            notImplemented = "Error: TypeCatalogManager ArchiveServer Login not implemented!";
    }
    if (handled) {
        disableControls();
        if (item == nullptr) {
            box(plat::NotifyKind::Error, "Bad ZdcNameObject pointer", "ZsLoginDlg::ClientLogin",
                plat::NotifyButtons::RetryCancel);
            return;
        }
        enableControls();
    } else if (notImplemented != nullptr) {
        box(plat::NotifyKind::Error, notImplemented);
    }
    if (item == nullptr)
        return;
    const std::string uuid = ZqServerName::GetServerUuid(item->getServerName());
    ZqRegQuery query = makeRegQuery();
    // The keys must match those OnInitDialog reads: the server by manager and server type, the
    // user by manager alone.
    query.SetKey(ZqRegQuery::DynLastByServerType, uuid, m_nManagerType, m_nServerType);
    query.SetKey(ZqRegQuery::DynLast, m_strUser, m_nManagerType, ZqServerType::SrvNone);
    // This is what makes an automatic log-on possible when the dialog next opens in this process.
    // A password too long to be kept is treated there as unknown.
    rememberPassword(m_strPassword);
    setLastServerLogon(uuid);
    m_pChosen = item;
}

// Commands not handled here, such as the OK posted by onTimer, go on to the base class.
void ZsLoginDlg::onCommand(int id, int notification)
{
    switch (id) {
    case optionsId:
        onOptions();
        return;
    case helpId:
        showHelp(m_nMode == 2 ? 2 : 1);
        return;
    case autoLogonId:
        onAutoLogon();
        return;
    case autoUpdateId:
        onAutoUpdate();
        return;
    default:
        plat::qt::Dialog::onCommand(id, notification);
    }
}

// Ends the countdown started in OnInitDialog and logs on with the values already in the controls.
void ZsLoginDlg::onTimer(uint32_t timerId)
{
    if (timerId != autoLogonTimer)
        return;
    // Stopped at the first tick, so the log-on is triggered once.
    killTimer(autoLogonTimer);
    timerRunning_ = false;
    // The countdown had disabled OK along with the other controls.
    ok_->setEnabled(true);
    // Sends the same command as a click on OK. It is posted, not called, so that this handler is
    // finished before the dialog closes.
    plat::qt::postMessage(id(), plat::qt::msg::Command, static_cast<uintptr_t>(plat::qt::dialog::Ok), 0);
}

// Saves the box as soon as it is clicked, whether the dialog later ends with OK or Cancel. Ticking
// it starts no timer; the setting is read when the dialog next opens.
void ZsLoginDlg::onAutoLogon()
{
    updateData(true);
    ZqRegQuery query = makeRegQuery();
    if (m_bAutoLogon != 0) {
        query.SetKey(ZqRegQuery::DynAutoLogon, "Yes", m_nManagerType, ZqServerType::SrvNone);
        return;
    }
    // Unticking during the countdown stops it and gives the controls back. Without a running timer
    // only the setting changes.
    if (timerRunning_ && killTimer(autoLogonTimer)) {
        timerRunning_ = false;
        enableControls();
        appendMessage("AutoLogin stopped");
    }
    query.SetKey(ZqRegQuery::DynAutoLogon, "No", m_nManagerType, ZqServerType::SrvNone);
}

void ZsLoginDlg::onAutoUpdate()
{
    updateData(true);
    ZqRegQuery query = makeRegQuery();
    query.SetKey(ZqRegQuery::DynAutoUpdate, m_bAutoUpdate != 0 ? "Yes" : "No", m_nManagerType,
                 ZqServerType::SrvNone);
}

// Opens the options over this dialog, then rebuilds the list from the files that may have changed
// and tries to restore the selection.
void ZsLoginDlg::onOptions()
{
    m_strMessage.clear();
    updateData(false);
    // Cleared for the refill, because fillServerList would otherwise limit a portal manager's
    // personal list to the preselected server.
    m_strPreselected.clear();
    const bool anyEntry = (m_pCommonSet != nullptr && m_pCommonSet->numNameObjects() > 0) ||
                          (m_pPersonalSet != nullptr && m_pPersonalSet->numNameObjects() > 0);
    // The UUID is saved as text, since the refill replaces the entries. If nothing is selected,
    // the value from an earlier call stays in use.
    if (anyEntry)
        if (const ZdcNameObject* item = selectedNameObject())
            m_strRememberedUuid = ZqServerName::GetServerUuid(item->getServerName());
    // A manager's paths come back through the settings, a client's through the two path fields
    // passed by reference. fillServerList reads the matching source.
    if (m_nMode == 2)
        ManagerOptions(id());
    else
        ClientOptions(id(), m_nPageFlags, m_nButtonFlags, m_nMenuFlags, "eng", m_strCommonPath, m_strPersonalPath,
                      m_strResourceFolder, m_strLanguage);
    // Runs after Cancel too. If it fails the list is empty, so the search below finds no label and
    // nothing is selected.
    refreshServerList();
    // Set only after the refill, so that it steers the search below without filtering the list.
    m_strPreselected = m_strRememberedUuid;
    int index = -1;
    // The item found by its label is the one to select, whatever the types
    // of the entries before it in the file.
    if (findPreselectedServer(index))
        m_cbServers->setCurrentIndex(index);
    else if (m_cbServers->count() > 0)
        m_cbServers->setCurrentIndex(0);
}

} // namespace zsui

using namespace zsui;

namespace {

// Widgets need a QApplication. The cast also gives false for a plain QCoreApplication and when no
// application object exists.
bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Runs the dialog; on OK hands out user, password and a copy of the chosen
// item. Returns 0 or -2.
int runLogin(const std::function<void(ZsLoginDlg&)>& setup, plat::qt::WindowId parent, std::string& user,
             std::string& password, ZdcNameObject*& chosen)
{
    if (!haveWidgets())
        return -2;
    // Results are collected here first, so the caller's variables stay unchanged unless the user
    // ends with OK.
    std::string newUser, newPassword;
    ZdcNameObject* copy = nullptr;
    // The lambda refers to local variables, which works because runModal returns only after the
    // dialog has ended.
    const int answer = plat::qt::runModal([&] {
        ZsLoginDlg dialog(widgetOf(parent));
        // The mode, paths and preselection must be in place before OnInitDialog, which reads them
        // to build the list.
        setup(dialog);
        dialog.OnInitDialog();
        const int result = plat::qt::execDialog(dialog);
        if (result == plat::qt::dialog::Ok) {
            newUser = dialog.m_strUser;
            newPassword = dialog.m_strPassword;
            // Copied while the item still exists, since releaseItems deletes the original. With no
            // server chosen the copy stays null.
            if (dialog.chosen() != nullptr)
                copy = new ZdcNameObject(*dialog.chosen());
        }
        dialog.releaseItems();
        return result;
    });
    if (answer != plat::qt::dialog::Ok) {
        delete copy;
        wipe(newPassword);
        return -2;
    }
    user = newUser;
    // The caller's old password is overwritten before the new one replaces it, and the local copy
    // is wiped afterwards.
    wipe(password);
    password = newPassword;
    wipe(newPassword);
    // The caller must therefore pass null or an object created with new, never an uninitialised
    // pointer.
    delete chosen;
    chosen = copy;
    return 0;
}

} // namespace

// Loads exactly one language file and has no second language to fall back on, unlike ManagerLogin.
int ClientLogin(plat::qt::WindowId parent, std::string, bool showOptions, int pageFlags, int buttonFlags,
                int menuFlags, std::string& preselectedUuid, std::string& user, std::string& commonPath,
                std::string& personalPath, std::string resourceFolder, std::string language, std::string&,
                std::string& password, std::string message, ZdcNameObject*& chosen)
{
    if (language.empty())
        language = "Eng";
    // With folder "/app" and language "nor" this gives "/app/ZsClientRC_nor.res"; without a folder
    // it is just the file name.
    const std::string path = resourceFolder.empty() ? "ZsClientRC_" + language + ".res"
                                                    : resourceFolder + "/ZsClientRC_" + language + ".res";
    // Declared here so that it outlives the dialog, which takes its texts from it until runLogin
    // returns.
    ZsResourceLibrary library;
    if (!library.loadLibrary(path))
        return -1;
    return runLogin(
        [&](ZsLoginDlg& dialog) {
            // The dialog tests only for 2, so this value selects the client behaviour: paths from
            // the caller, portals only and no automatic log-on.
            dialog.m_nMode = 1;
            dialog.m_strPreselected = preselectedUuid;
            dialog.m_strUser = user;
            dialog.m_strPassword = password;
            dialog.m_strCommonPath = commonPath;
            dialog.m_strPersonalPath = personalPath;
            dialog.m_strResourceFolder = resourceFolder;
            dialog.m_strLanguage = language;
            dialog.m_nPageFlags = pageFlags;
            dialog.m_nButtonFlags = buttonFlags;
            dialog.m_nMenuFlags = menuFlags;
            dialog.m_strMessage = message;
            dialog.m_bShowOptions = showOptions;
        },
        parent, user, password, chosen);
}

// User and password are outputs only: the dialog starts with the stored user name and the password
// remembered in this process, not with the caller's values.
int ManagerLogin(plat::qt::WindowId parent, ZqServerType::ZqServerTypeId serverType,
                 ZqManagerType::ZqManagerTypeId managerType, std::string preselectedUuid, std::string& user,
                 std::string& password, std::string message, ZdcNameObject*& chosen)
{
    // Must stay alive until runLogin returns, as it holds the loaded texts. If no language loads,
    // it has already told the user.
    ClientResourceScope scope;
    if (scope.library().status() != 0)
        return -1;
    return runLogin(
        [&](ZsLoginDlg& dialog) {
            dialog.m_nMode = 2;
            dialog.m_nManagerType = managerType;
            dialog.m_nServerType = serverType;
            dialog.m_strPreselected = preselectedUuid;
            dialog.m_strMessage = message;
        },
        parent, user, password, chosen);
}
