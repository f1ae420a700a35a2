// The log-on dialog over server lists read locally or through a name service
// (the loopback test peer), driven headless.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <fstream>
#include <memory>

#include "TestPeer.h"
#include "UiTestSupport.h"
#include "ZdcNameObject.h"
#include "ZqServerName.h"
#include "ZsClientUI.h"
#include "ZsLoginDlg.h"
#include "ZsResourceLibrary.h"

using namespace zsuitest;
using zsui::ZsLoginDlg;

namespace {

QStringList labels(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// What the dialog showed when it came up.
struct Shown {
    QStringList servers;
    QString selected;
    QString message;
    bool okEnabled = false;
    bool serversEnabled = false;
    bool autoLogon = false;
    QString user;
};

Shown look(QWidget* dialog)
{
    Shown s;
    auto* combo = child<QComboBox>(dialog, ZsLoginDlg::serversId);
    s.servers = labels(combo);
    s.selected = combo->currentText();
    s.serversEnabled = combo->isEnabled();
    s.message = child<QPlainTextEdit>(dialog, ZsLoginDlg::messageId)->toPlainText();
    s.okEnabled = child<QWidget>(dialog, plat::qt::dialog::Ok)->isEnabled();
    s.autoLogon = child<QCheckBox>(dialog, ZsLoginDlg::autoLogonId)->isChecked();
    s.user = child<QLineEdit>(dialog, ZsLoginDlg::userId)->text();
    return s;
}

// Looks at the dialog, lets act change it, then ends it with OK (or Cancel).
std::function<void(QWidget*)> logOn(Shown& shown, std::function<void(QWidget*)> act = {}, bool ok = true)
{
    return [&shown, act, ok](QWidget* dialog) {
        shown = look(dialog);
        if (act)
            act(dialog);
        later([dialog, ok] {
            if (ok)
                static_cast<QDialog*>(dialog)->accept();
            else
                static_cast<QDialog*>(dialog)->reject();
        });
    };
}

std::function<void(QWidget*)> typeUser(const QString& user, const QString& password, int select = -1)
{
    return [=](QWidget* dialog) {
        child<QLineEdit>(dialog, ZsLoginDlg::userId)->setText(user);
        child<QLineEdit>(dialog, ZsLoginDlg::passwordId)->setText(password);
        if (select >= 0)
            child<QComboBox>(dialog, ZsLoginDlg::serversId)->setCurrentIndex(select);
    };
}

struct ClientCall {
    std::string preselected, user, common, personal, unused, password;
    ZdcNameObject* chosen = nullptr;
    ~ClientCall() { delete chosen; }
    int run()
    {
        // No folder and no language: "ZsClientRC_Eng.res" in the program's
        // folder, whose file is named in lower case.
        return ClientLogin(plat::qt::WindowId::None, "", true, 3, 3, 0x3F, preselected, user, common, personal, "",
                           "", unused, password, "Velkommen", chosen);
    }
};

struct ManagerCall {
    std::string user, password;
    ZdcNameObject* chosen = nullptr;
    ~ManagerCall() { delete chosen; }
    int run(ZqServerType::ZqServerTypeId server, ZqManagerType::ZqManagerTypeId manager, std::string preselected = "")
    {
        return ManagerLogin(plat::qt::WindowId::None, server, manager, preselected, user, password, "", chosen);
    }
};

// Personal and common lists of servers, read locally.
class LocalLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last log-on and its password are kept for the process.
        zsui::setLastServerLogon("");
        zsui::forgetPassword();
        setUserValue(u"Diagnostics", u"Use_Local_Connection", "TRUE");
        setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
        personal = folder.path / "personal.xml";
        common = folder.path / "common.xml";
        writeList(personal, {{"F~A~Nord|PORTAL|u1|10.1.1.1|5000", "x", 1},
                             {"F~A~Arkiv|ARCHIVE|a1|10.1.1.2|5001", "x", 1}});
        writeList(common, {{"F~A~Felles|PORTAL|u2|10.1.1.3|5002", "x", 1},
                           {"F~A~Katalog|CATALOG|c1|10.1.1.4|5003", "x", 1}});
        setUserValue(u"Manager", u"COMMON_SERVERLIST", common.string());
        setUserValue(u"Manager", u"PERSONAL_SERVERLIST", personal.string());
    }
    TempFolder folder;
    fs::path personal, common;
};

} // namespace

TEST_F(LocalLists, ClientLogOnListsPortalsAndHandsBackACopyOfTheChoice)
{
    ClientCall call;
    call.common = common.string();
    call.personal = personal.string();
    call.preselected = "u2";
    Shown shown;
    ModalSteps steps({logOn(shown, typeUser("kari", "hemmelig"))});
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(shown.servers, (QStringList{"Nord (+)", "Felles"}));
    EXPECT_EQ(shown.selected, "Felles");
    EXPECT_EQ(shown.message.trimmed(), "Velkommen");
    EXPECT_EQ(call.user, "kari");
    EXPECT_EQ(call.password, "hemmelig");
    ASSERT_NE(call.chosen, nullptr);
    EXPECT_EQ(call.chosen->getServerName(), "F~A~Felles|PORTAL|u2|10.1.1.3|5002");
    EXPECT_EQ(call.chosen->getIPaddress(), "10.1.1.3");
    EXPECT_EQ(call.chosen->getPort(), 5002);
    EXPECT_EQ(userValue(u"Client", u"LAST_PORTAL"), "u2");
    EXPECT_EQ(userValue(u"Client", u"LAST_USER"), "kari");
    // The password is nowhere in the settings.
    std::ifstream store(fs::path(std::getenv("ZS_REGISTRY_DIR")) / "user.reg");
    std::string text((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("hemmelig"), std::string::npos);
    std::string last;
    EXPECT_EQ(GetLastServerLogon(last), -1);
}

TEST_F(LocalLists, CancelChangesNothing)
{
    ClientCall call;
    call.common = common.string();
    call.personal = personal.string();
    call.user = "per";
    Shown shown;
    ModalSteps steps({logOn(shown, typeUser("kari", "x"), false)});
    EXPECT_EQ(call.run(), -2);
    EXPECT_EQ(call.user, "per");
    EXPECT_EQ(call.chosen, nullptr);
}

TEST_F(LocalLists, ManagerLogOnListsTheServerTypeAndRemembersItsChoice)
{
    struct Case {
        ZqServerType::ZqServerTypeId server;
        ZqManagerType::ZqManagerTypeId manager;
        QStringList servers;
    };
    const std::vector<Case> cases = {
        {ZqServerType::SrvArchive, ZqManagerType::MgrArchive, {"Arkiv (+)"}},
        {ZqServerType::SrvCatalog, ZqManagerType::MgrTypeCatalog, {"Katalog"}},
        {ZqServerType::SrvNameServer, ZqManagerType::MgrArchive, {}},
    };
    for (const Case& c : cases) {
        ManagerCall call;
        Shown shown;
        // OK is disabled without servers: that case ends with Cancel.
        ModalSteps steps({logOn(shown, typeUser("adm", "pw"), !c.servers.isEmpty())});
        const int result = call.run(c.server, c.manager);
        EXPECT_EQ(shown.servers, c.servers);
        EXPECT_EQ(shown.okEnabled, !c.servers.isEmpty());
        if (c.servers.isEmpty())
            continue;
        EXPECT_EQ(result, 0);
        ASSERT_NE(call.chosen, nullptr);
        std::string last;
        EXPECT_EQ(GetLastServerLogon(last), 0);
        EXPECT_EQ(last, ZqServerName::GetServerUuid(call.chosen->getServerName()));
    }
    EXPECT_EQ(userValue(u"Manager", u"LAST_ARCHIVEMANAGER_ARCHIVE"), "a1");
    EXPECT_EQ(userValue(u"Manager", u"LAST_ARCHIVEMANAGER"), "adm");
}

TEST_F(LocalLists, APreselectedServerLocksTheListAndStartsTheAutoLogon)
{
    // A first log-on remembers the password (in memory only).
    {
        ManagerCall call;
        Shown shown;
        ModalSteps steps({logOn(shown, typeUser("adm", "pw"))});
        ASSERT_EQ(call.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive), 0);
    }
    setUserValue(u"Manager", u"LAST_ARCHIVEMANAGER_AUTOLOGON", "yes"); // not "Yes"
    {
        ManagerCall call;
        Shown shown;
        ModalSteps steps({logOn(shown, {}, false)});
        call.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive);
        EXPECT_FALSE(shown.autoLogon);
        EXPECT_TRUE(shown.serversEnabled);
        EXPECT_EQ(shown.user, "adm");
    }
    ManagerCall call;
    Shown shown;
    ModalSteps steps({logOn(
        shown,
        [](QWidget* dialog) {
            // Clearing the box stops the countdown.
            child<QCheckBox>(dialog, ZsLoginDlg::autoLogonId)->click();
        },
        false)});
    call.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive, "a1");
    EXPECT_TRUE(shown.autoLogon);
    EXPECT_FALSE(shown.serversEnabled);
    EXPECT_EQ(shown.message.trimmed(), "Autologin in progress - hit cancel to break");
    EXPECT_EQ(userValue(u"Manager", u"LAST_ARCHIVEMANAGER_AUTOLOGON"), "No");
}

TEST_F(LocalLists, ALongPasswordIsNotRemembered)
{
    ManagerCall call;
    Shown shown;
    ModalSteps steps({logOn(shown, typeUser("adm", QString(500, QLatin1Char('p'))))});
    ASSERT_EQ(call.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive), 0);
    EXPECT_EQ(call.password.size(), 500u);
    EXPECT_EQ(zsui::rememberedPassword(), "");
    // With nothing remembered the auto-logon setting becomes "No".
    ManagerCall again;
    ModalSteps more({logOn(shown, {}, false)});
    again.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive);
    EXPECT_EQ(userValue(u"Manager", u"LAST_ARCHIVEMANAGER_AUTOLOGON"), "No");
}

// The lists name a name service, which knows the servers.
TEST(NameServiceLists, ServersOfEveryNameServiceListedOnce)
{
    setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
    setUserValue(u"Diagnostics", u"Use_Local_Connection", "false");
    const std::string nord = "server 127.0.0.1 7001 F~A~Nord|PORTAL|u1|127.0.0.1|1\n";
    const std::string nordland = "server 127.0.0.1 7002 F~A~Nordland|PORTAL|u2|127.0.0.1|1\n";
    struct Case {
        std::string table;
        QStringList servers;
    };
    // A second report of a server is known by its server name, also where an item of
    // another server with a label of the same beginning comes first.
    const std::vector<Case> cases = {
        {nord + nordland, {"Nord (+)", "Nordland (+)"}},
        {nordland + nord, {"Nordland (+)", "Nord (+)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.servers.join(", ").toStdString());
        zstest::TestPeer service(c.table + "server 127.0.0.1 7003 F~A~Arkiv|ARCHIVE|u3|127.0.0.1|1\n"
                                           "connections 2\n",
                                 "nameservice");
        TempFolder folder;
        const std::string nameService = "F~A~Navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(service.port());
        writeList(folder.path / "personal.xml", {{nameService, "127.0.0.1", 1}});
        writeList(folder.path / "common.xml", {{nameService, "127.0.0.1", 1}});
        ClientCall call;
        call.common = (folder.path / "common.xml").string();
        call.personal = (folder.path / "personal.xml").string();
        call.preselected = "u2";
        Shown shown;
        ModalSteps steps({logOn(shown)});
        ASSERT_EQ(call.run(), 0);
        EXPECT_EQ(shown.servers, c.servers);
        EXPECT_EQ(shown.selected, "Nordland (+)");
        ASSERT_NE(call.chosen, nullptr);
        EXPECT_EQ(call.chosen->getServerName(), "F~A~Nordland|PORTAL|u2|127.0.0.1|1");
        EXPECT_EQ(call.chosen->getPort(), service.port());
    }
}

// After the options dialog the server chosen before is chosen again, found by its entry
// in the personal list, whatever the entries of other types before it and the servers
// of the name service before it in the list.
TEST(NameServiceLists, TheOptionsDialogKeepsTheChosenServer)
{
    zsui::forgetPassword();
    setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
    setUserValue(u"Diagnostics", u"Use_Local_Connection", "false");
    zstest::TestPeer service("server 127.0.0.1 7001 F~A~Alfa|PORTAL|u1|127.0.0.1|1\n"
                             "server 127.0.0.1 7002 F~A~Arkiv|ARCHIVE|a1|127.0.0.1|1\n"
                             "server 127.0.0.1 7003 F~A~Beta|PORTAL|u2|127.0.0.1|1\n"
                             "connections 2\n",
                             "nameservice");
    TempFolder folder;
    const fs::path personal = folder.path / "personal.xml";
    writeList(personal, {{"F~A~Navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(service.port()), "127.0.0.1", 1},
                         {"F~A~Arkiv|ARCHIVE|a1|127.0.0.1|1", "127.0.0.1", 1},
                         {"F~A~Beta|PORTAL|u2|127.0.0.1|1", "127.0.0.1", 1}});
    setUserValue(u"Manager", u"PERSONAL_SERVERLIST", personal.string());
    setUserValue(u"Manager", u"COMMON_SERVERLIST", (folder.path / "none.xml").string());
    Shown before, after;
    bool optionsShown = false;
    ModalSteps steps({
        [&](QWidget* dialog) {
            child<QComboBox>(dialog, ZsLoginDlg::serversId)->setCurrentIndex(1);
            before = look(dialog);
            // The click returns once the options dialog has gone and the list is new.
            later([&after, dialog] {
                child<QPushButton>(dialog, ZsLoginDlg::optionsId)->click();
                after = look(dialog);
                static_cast<QDialog*>(dialog)->reject();
            });
        },
        [&](QWidget* sheet) {
            optionsShown = true;
            later([sheet] { static_cast<QDialog*>(sheet)->reject(); });
        },
    });
    ManagerCall call;
    EXPECT_EQ(call.run(ZqServerType::SrvPortal, ZqManagerType::MgrPortal), -2);
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(before.servers, (QStringList{"Alfa (+)", "Beta (+)"}));
    EXPECT_EQ(before.selected, "Beta (+)");
    EXPECT_EQ(after.servers, before.servers);
    EXPECT_EQ(after.selected, "Beta (+)");
}

TEST(NameServiceLists, ANameServiceOfAnotherVersionDropsTheList)
{
    setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
    setUserValue(u"Diagnostics", u"Use_Local_Connection", "false");
    zstest::TestPeer service("version 6\n", "nameservice");
    TempFolder folder;
    writeList(folder.path / "personal.xml",
              {{"F~A~Navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(service.port()), "127.0.0.1", 1}});
    ClientCall call;
    call.personal = (folder.path / "personal.xml").string();
    Shown shown;
    ModalSteps steps({logOn(shown, {}, false)});
    EXPECT_EQ(call.run(), -2);
    EXPECT_TRUE(shown.servers.isEmpty());
    EXPECT_FALSE(shown.okEnabled);
    EXPECT_EQ(shown.message.toStdString(),
              "The name service speaks another communication version than this program. The server list cannot be "
              "fetched.");
}

TEST_F(LocalLists, TheAutoLogonEndsTheDialogByItself)
{
    {
        ManagerCall call;
        Shown shown;
        ModalSteps steps({logOn(shown, typeUser("adm", "pw"))});
        ASSERT_EQ(call.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive), 0);
    }
    ManagerCall call;
    Shown shown;
    ModalSteps steps({[&](QWidget* dialog) { shown = look(dialog); }}); // nobody presses a button
    ASSERT_EQ(call.run(ZqServerType::SrvArchive, ZqManagerType::MgrArchive, "a1"), 0);
    EXPECT_TRUE(shown.autoLogon);
    EXPECT_EQ(call.user, "adm");
    EXPECT_EQ(call.password, "pw");
    ASSERT_NE(call.chosen, nullptr);
    EXPECT_EQ(ZqServerName::GetServerUuid(call.chosen->getServerName()), "a1");
}

TEST_F(LocalLists, OkWithoutServersDoesNothing)
{
    // The lists hold no portal: a client log-on lists nothing.
    writeList(personal, {{"F~A~Arkiv|ARCHIVE|a1|10.1.1.2|5001", "x", 1}});
    writeList(common, {{"F~A~Katalog|CATALOG|c1|10.1.1.4|5003", "x", 1}});
    ClientCall call;
    call.common = common.string();
    call.personal = personal.string();
    Boxes boxes;
    Shown shown;
    bool stillOpen = false;
    ModalSteps steps({[&](QWidget* dialog) {
        shown = look(dialog);
        auto* window = static_cast<plat::qt::Dialog*>(dialog);
        // Enter, the dialog's OK and the OK command all come to nothing.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(child<QLineEdit>(dialog, ZsLoginDlg::userId), &enter);
        window->accept();
        plat::qt::sendMessage(window->id(), plat::qt::msg::Command, static_cast<uintptr_t>(plat::qt::dialog::Ok), 0);
        later([&stillOpen, open = QPointer<QDialog>(window)] {
            stillOpen = open != nullptr && open->isVisible();
            if (open != nullptr)
                open->reject();
        });
    }});
    EXPECT_EQ(call.run(), -2);
    EXPECT_TRUE(shown.servers.isEmpty());
    EXPECT_FALSE(shown.okEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(call.chosen, nullptr);
}

TEST_F(LocalLists, APreselectedServerIsFoundAmongServersOfTheSameLabel)
{
    // Two companies' portals named Nord.
    writeList(personal, {{"F~A~Nord|PORTAL|u1|10.1.1.1|5000", "x", 1}, {"G~B~Nord|PORTAL|u3|10.1.1.5|5004", "x", 1}});
    ClientCall call;
    call.common = common.string();
    call.personal = personal.string();
    call.preselected = "u3";
    Shown shown;
    ModalSteps steps({logOn(shown)});
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(shown.servers, (QStringList{"Nord (+)", "Nord (+)", "Felles"}));
    ASSERT_NE(call.chosen, nullptr);
    EXPECT_EQ(call.chosen->getServerName(), "G~B~Nord|PORTAL|u3|10.1.1.5|5004");
}
