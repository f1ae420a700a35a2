// The log-on to a portal against the loopback model server: found by name in
// a server-list file (as file or folder, directly or through its name
// servers), taken from the portal list, or chosen in the logon dialog (here a
// stand-in that records what it is given). A refused log-on leaves the object
// logged off; the special user names come from settings and are logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "CZsAccessImpl.h"
#include "RegStore.h"
#include "ZdaServer.h"
#include "ZdcNameObject.h"
#include "ZdiResult.h"
#include "ZqStringConvert.h"

using accesstest::DialogStep;
using accesstest::joined;
using accesstest::ListEntry;
using accesstest::messageOf;
using accesstest::ModelServer;
using accesstest::serverName;
using accesstest::textOf;

namespace fs = std::filesystem;

namespace {

const std::string kPortalScript =
    "user kari passord\n"
    "user Dummy hemmelig\n"
    "server portal PORTAL uuid-p\n"
    "server arkiv ARCHIVE uuid-a\n";

const std::string kKariLogOn = "logon portal accepted nor;PortalAccessTicket;1;kari;12;secret-ok";

std::vector<std::string> portalLogOnSteps(const std::vector<std::string>& records)
{
    return accesstest::withoutGoodbyes(records);
}

void setClientSetting(const std::string& name, const std::string& value)
{
    ASSERT_TRUE(plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser, u"SOFTWARE\\Ovrind as\\ZIRK\\Client",
                                                    convert_string(name),
                                                    plat::RegValue::string(convert_string(value))));
}

using Folder = accesstest::TempFolder;

// Logged on: logOff answers null once; logged off: 33, and the portal's
// operations answer 39.
void expectLoggedOn(CZsAccess& access, bool loggedOn)
{
    if (loggedOn) {
        EXPECT_EQ(textOf(access.logOff()), "null");
    } else {
        ZdpTaskSet* tasks = nullptr;
        EXPECT_EQ(textOf(access.taskSetQuery(&tasks)), messageOf(39));
        EXPECT_EQ(tasks, nullptr);
    }
    EXPECT_EQ(textOf(access.logOff()), messageOf(33));
}

enum class PathForm { Folder, FolderWithSlash, File, Missing };

struct ByNameCase {
    const char* name;
    std::string extraScript;
    std::string fileName;  // of the list in the folder
    PathForm form;
    std::string portal, user, password;
    // The entries, from the name service's port.
    std::vector<ListEntry> (*entries)(int ns);
    std::string result;  // "null", or "#n" for message n
    std::vector<std::string> records;
};

std::vector<ListEntry> portalAndArchive(int ns)
{
    return {{serverName("arkiv", "ARCHIVE", "uuid-a", ns), "127.0.0.1", ns},
            {serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns}};
}

// Two entries whose uuids differ from the portal name in case only; the first
// is no portal.
std::vector<ListEntry> caseVariants(int ns)
{
    return {{serverName("annen", "ARCHIVE", "Uuid-P", ns), "127.0.0.1", ns},
            {serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns}};
}

// A portal entry the name-server route passes over, then the name server.
std::vector<ListEntry> nameServerOnly(int ns)
{
    return {{"Firma~Avd~fjern|PORTAL|uuid-p|10.255.255.1|1", "10.255.255.1", 1},
            {"Firma~Avd~navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(ns), "127.0.0.1", ns}};
}

TEST(PortalLogOn, ByNameFromAServerListFileOrFolder)
{
    const std::vector<std::string> loggedOn = {"ns-lookup uuid-p", kKariLogOn};
    const std::vector<std::string> throughNameServer = {
        "ns-list", "ns-lookup uuid-p", "logon portal accepted nor;PortalAccessTicket;1;Dummy;13;secret-ok"};
    const ByNameCase cases[] = {
        {"list in a folder", "", "ZsServerList.xml", PathForm::Folder, "uuid-p", "kari", "passord", portalAndArchive,
         "null", loggedOn},
        {"folder with a trailing '/'", "", "ZsServerList.xml", PathForm::FolderWithSlash, "uuid-p", "kari", "passord",
         portalAndArchive, "null", loggedOn},
        {"the list's own file", "", "andre.xml", PathForm::File, "uuid-p", "kari", "passord", portalAndArchive, "null",
         loggedOn},
        {"list named in another case", "", "zsserverlist.XML", PathForm::Folder, "uuid-p", "kari", "passord",
         portalAndArchive, "null", loggedOn},
        {"no list", "", "ZsServerList.xml", PathForm::Missing, "uuid-p", "kari", "passord", portalAndArchive, "#66",
         {}},
        {"no entry of that name", "", "ZsServerList.xml", PathForm::Folder, "uuid-x", "kari", "passord",
         portalAndArchive, "#67", {}},
        {"the entry is no portal", "", "ZsServerList.xml", PathForm::Folder, "UUID-A", "kari", "passord",
         portalAndArchive, "#68", {}},
        {"uuid in another case", "", "ZsServerList.xml", PathForm::Folder, "UUID-P", "kari", "passord",
         portalAndArchive, "null", loggedOn},
        {"the first of two case variants decides", "", "ZsServerList.xml", PathForm::Folder, "uuid-p", "kari",
         "passord", caseVariants, "#68", {}},
        {"refused", "", "ZsServerList.xml", PathForm::Folder, "uuid-p", "kari", "feil", portalAndArchive,
         "Wrong user name or password", {"ns-lookup uuid-p", "logon portal refused nor;PortalAccessTicket;1;kari;9;secret-wrong"}},
        {"through the name server", "", "ZsServerList.xml", PathForm::Folder, "uuid-p", "Dummy", "hemmelig",
         nameServerOnly, "null", throughNameServer},
        {"the name server does not know it", "", "ZsServerList.xml", PathForm::Folder, "uuid-x", "Dummy", "hemmelig",
         nameServerOnly, "#67", {"ns-list"}},
        {"the name server matches case", "", "ZsServerList.xml", PathForm::Folder, "UUID-P", "Dummy", "hemmelig",
         nameServerOnly, "#67", {"ns-list"}},
        {"a name server of version 4", "nameservice version=4\n", "ZsServerList.xml", PathForm::Folder, "uuid-p",
         "Dummy", "hemmelig", nameServerOnly, "#74", {}},
    };
    for (const ByNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelServer peer(kPortalScript + c.extraScript);
        Folder folder;
        accesstest::writeServerList(folder.path / c.fileName, c.entries(peer.port()));
        std::string path = folder.path.string();
        if (c.form == PathForm::FolderWithSlash)
            path += "/";
        else if (c.form == PathForm::File)
            path = (folder.path / c.fileName).string();
        else if (c.form == PathForm::Missing)
            path = (folder.path / "mangler").string();
        {
            accesstest::Access access = accesstest::newAccess();
            std::string text = "unchanged";
            const std::string result = textOf(access->logOnByPortalName("nor", path, c.portal, c.user, c.password, text));
            EXPECT_EQ(result, c.result[0] == '#' ? messageOf(std::stoul(c.result.substr(1))) : c.result);
            EXPECT_EQ(text, "unchanged");
            expectLoggedOn(*access, c.result == "null");
        }
        const auto records = peer.finish();
        EXPECT_EQ(portalLogOnSteps(records), c.records) << joined(records);
    }
}

TEST(PortalLogOn, CharacterFormFillsTheBufferWithTheEmptyText)
{
    ModelServer peer(kPortalScript);
    Folder folder;
    accesstest::writeServerList(folder.path / "ZsServerList.xml", portalAndArchive(peer.port()));
    accesstest::Access access = accesstest::newAccess();
    char one[1] = {'x'};
    EXPECT_EQ(textOf(access->logOnByPortalNameC("nor", folder.path.c_str(), "uuid-p", "kari", "passord", one, 1)),
              "null");
    EXPECT_EQ(one[0], '\0');
    char untouched[4] = "abc";
    EXPECT_EQ(textOf(access->logOnByPortalNameC("nor", folder.path.c_str(), "uuid-p", "kari", "passord", untouched, 0)),
              "null");
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(textOf(access->logOnByPortalNameC(nullptr, nullptr, "uuid-p", "kari", "passord", nullptr, 8)),
              messageOf(66));
    access.reset();
    EXPECT_EQ(portalLogOnSteps(peer.finish()),
              (std::vector<std::string>{"ns-lookup uuid-p", kKariLogOn, "ns-lookup uuid-p", kKariLogOn}));
}

TEST(PortalLogOn, FromThePortalListAndRefusedLeavesTheObjectLoggedOff)
{
    ModelServer peer(kPortalScript);
    const int ns = peer.port();
    // An entry of the portal list: the portal's name, the name server's address.
    ZdcNameObject portal(serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns, "");
    accesstest::Access access = accesstest::newAccess();
    EXPECT_EQ(textOf(access->logOnToPortal(&portal, "nor", "kari", "feil")), "Wrong user name or password");
    expectLoggedOn(*access, false);
    EXPECT_EQ(textOf(access->logOnToPortal(&portal, "nor", "kari", "passord")), "null");
    EXPECT_EQ(accesstest::impl(access).userName(), "kari");
    expectLoggedOn(*access, true);
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(portalLogOnSteps(records), (std::vector<std::string>{
                                  "ns-lookup uuid-p",
                                  "logon portal refused nor;PortalAccessTicket;1;kari;9;secret-wrong",
                                  "ns-lookup uuid-p",
                                  kKariLogOn,
                              }))
        << joined(records);
}

TEST(PortalLogOn, SpecialUserNamesComeFromSettingsAndAreLogged)
{
    ModelServer peer(kPortalScript + "user INZYIXCKW_SFAABXDNZ x\n");
    const int ns = peer.port();
    ZdcNameObject portal(serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns, "");
    {
        accesstest::Access access = accesstest::newAccess();
        testing::internal::CaptureStderr();
        EXPECT_EQ(textOf(access->logOnToPortal(&portal, "nor", "INZYIXCKW_SFAABXDNZ", "x")), "null");
        std::string text;
        EXPECT_EQ(textOf(access->logOnByPortalName("nor", "/nowhere", "uuid-p", "INZYIXCKW_SFAABXDNZ", "x", text)),
                  "null");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("the user name set for no log-on was given for the portal " + portal.getServerName()),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("for the portal uuid-p: no log-on is made"), std::string::npos) << log;
        EXPECT_EQ(accesstest::impl(access).userName(), "matrikkelserver");
        expectLoggedOn(*access, false);
    }
    // With other names set, the former ones are ordinary users.
    setClientSetting("NO_LOGON_USER", "ingen");
    setClientSetting("NAMESERVER_ROUTE_USER", "ruter");
    Folder folder;
    accesstest::writeServerList(folder.path / "ZsServerList.xml", portalAndArchive(ns));
    {
        accesstest::Access access = accesstest::newAccess();
        EXPECT_EQ(textOf(access->logOnToPortal(&portal, "nor", "INZYIXCKW_SFAABXDNZ", "x")), "null");
        std::string text;
        EXPECT_EQ(textOf(access->logOnByPortalName("nor", folder.path.string(), "uuid-p", "Dummy", "hemmelig", text)),
                  "null");
        // No log-on leaves the one before as it is.
        EXPECT_EQ(textOf(access->logOnToPortal(&portal, "nor", "ingen", "x")), "null");
        EXPECT_EQ(accesstest::impl(access).userName(), "Dummy");
        expectLoggedOn(*access, true);
    }
    setClientSetting("NO_LOGON_USER", "");
    setClientSetting("NAMESERVER_ROUTE_USER", "");
    const auto records = peer.finish();
    EXPECT_EQ(portalLogOnSteps(records), (std::vector<std::string>{
                                  "ns-lookup uuid-p",
                                  "logon portal accepted nor;PortalAccessTicket;1;INZYIXCKW_SFAABXDNZ;6;secret-ok",
                                  "ns-lookup uuid-p",
                                  "logon portal accepted nor;PortalAccessTicket;1;Dummy;13;secret-ok",
                              }))
        << joined(records);
}

struct FlagsCase {
    unsigned flags;
    bool showOptions;
    int pageFlags, buttonFlags, menuFlags;
};

TEST(PortalLogOnDialog, OptionWordBecomesTheDialogsFlags)
{
    const FlagsCase cases[] = {
        {0x400, false, 0, 0, 0},
        {0x3FF, true, 3, 3, 0x3F},
        {0x200, true, 0, 0, 0x20},
        {0x1B5, true, 1, 1, 0x1B},
        {0x401, true, 1, 0, 0},
    };
    accesstest::Access access = accesstest::newAccess();
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.flags);
        accesstest::ClientDialogScript dialog(std::vector<DialogStep>{-2});
        std::string portalId, user = "kari", first, second, logical, password = "p";
        EXPECT_EQ(textOf(access->logOn(plat::qt::WindowId{}, "nor", c.flags, portalId, user, first, second, "", "",
                                       logical, password)),
                  messageOf(36));
        ASSERT_EQ(dialog.calls.size(), 1u);
        EXPECT_EQ(dialog.calls[0].showOptions, c.showOptions);
        EXPECT_EQ(dialog.calls[0].pageFlags, c.pageFlags);
        EXPECT_EQ(dialog.calls[0].buttonFlags, c.buttonFlags);
        EXPECT_EQ(dialog.calls[0].menuFlags, c.menuFlags);
        EXPECT_EQ(dialog.calls[0].message, "");
    }
    // The dialog's other failures.
    const std::pair<int, std::string> failures[] = {{-1, "Resource load error"}, {5, messageOf(38)}};
    for (const auto& [answer, text] : failures) {
        accesstest::ClientDialogScript dialog(std::vector<DialogStep>{answer});
        std::string portalId, user, first, second, logical, password;
        EXPECT_EQ(textOf(access->logOn(plat::qt::WindowId{}, "nor", 0, portalId, user, first, second, "", "", logical,
                                       password)),
                  text);
    }
}

TEST(PortalLogOnDialog, ShownAgainWithTheServersMessageUntilTheLogOnSucceeds)
{
    ModelServer peer(kPortalScript);
    const int ns = peer.port();
    const std::string portal = serverName("portal", "PORTAL", "uuid-p", ns);
    accesstest::Access access = accesstest::newAccess();
    std::string portalId = "u0", user = "kari", first, second, logical, password = "x";
    {
        accesstest::ClientDialogScript dialog(std::vector<DialogStep>{
            {portal, "127.0.0.1", ns, "kari", "feil"},
            {portal, "127.0.0.1", ns, "kari", "passord"},
        });
        accesstest::WaitRecorder wait;
        EXPECT_EQ(textOf(access->logOn(plat::qt::WindowId{}, "nor", 0x400, portalId, user, first, second, "", "",
                                       logical, password)),
                  "null");
        ASSERT_EQ(dialog.calls.size(), 2u);
        EXPECT_EQ(dialog.calls[0].preselected, "u0");
        EXPECT_EQ(dialog.calls[0].message, "");
        EXPECT_EQ(dialog.calls[1].message, "Wrong user name or password");
        EXPECT_EQ(dialog.calls[1].preselected, "uuid-p");
        EXPECT_EQ(accesstest::WaitRecorder::calls, (std::vector<std::string>{"on", "off", "on", "off"}));
    }
    EXPECT_EQ(portalId, "uuid-p");
    EXPECT_EQ(logical, "Firma~Avd~portal");
    EXPECT_EQ(password, "passord");
    expectLoggedOn(*access, true);

    // An entry that is no portal goes as a portal of its whole name, which the
    // name service reads as the uuid in it.
    const std::string archive = serverName("arkiv", "ARCHIVE", "uuid-a", ns);
    {
        accesstest::ClientDialogScript dialog(std::vector<DialogStep>{{archive, "127.0.0.1", ns, "kari", "passord"}});
        EXPECT_EQ(textOf(access->logOn(plat::qt::WindowId{}, "nor", 0, portalId, user, first, second, "", "",
                                       logical, password)),
                  "null");
    }
    EXPECT_EQ(portalId, "uuid-a");
    EXPECT_EQ(accesstest::impl(access).portalServer()->getUuid(), archive);
    EXPECT_EQ(accesstest::impl(access).portalServer()->getType(), "PORTAL");
    expectLoggedOn(*access, true);
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(portalLogOnSteps(records), (std::vector<std::string>{
                                  "ns-lookup uuid-p",
                                  "logon portal refused nor;PortalAccessTicket;1;kari;9;secret-wrong",
                                  "ns-lookup uuid-p",
                                  kKariLogOn,
                                  "ns-lookup uuid-a",
                                  "logon arkiv accepted nor;PortalAccessTicket;1;kari;12;secret-ok",
                              }))
        << joined(records);
}

}  // namespace
