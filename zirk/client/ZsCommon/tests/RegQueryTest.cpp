#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "Folders.h"
#include "RegStore.h"
#include "ZqPasswordGenerator.h"
#include "ZqPaths.h"
#include "ZqRegQuery.h"
#include "ZqStringConvert.h"

namespace {

namespace fs = std::filesystem;
using plat::RegRoot;
using plat::RegStore;
using plat::RegValue;

const std::string product = "SOFTWARE\\Ovrind as\\ZIRK";

struct Setting {
    std::string key;   // below the product key
    std::string name;
    RegValue value;
};

RegValue text(const std::string& narrow)
{
    return RegValue::string(convert_string(narrow));
}

// Every test runs on a store of its own in a temporary folder.
class RegQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("ZS_REGISTRY_DIR");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        folder_ = plat::makeTempFolder("zscommon-reg-");
        fs::create_directories(folder_ / "store");
        use(folder_ / "store");
    }

    void TearDown() override
    {
        if (saved_)
            setenv("ZS_REGISTRY_DIR", saved_->c_str(), 1);
        else
            unsetenv("ZS_REGISTRY_DIR");
        RegStore::instance().reload();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static void use(const fs::path& dir)
    {
        setenv("ZS_REGISTRY_DIR", dir.c_str(), 1);
        RegStore::instance().reload();
    }

    static std::u16string keyPath(const std::string& key)
    {
        return convert_string(product + "\\" + key);
    }

    static void setUser(const std::vector<Setting>& settings)
    {
        for (const auto& s : settings)
            ASSERT_TRUE(RegStore::instance().setValue(RegRoot::CurrentUser, keyPath(s.key),
                                                      convert_string(s.name), s.value));
    }

    static std::optional<RegValue> user(const std::string& key, const std::string& name)
    {
        return RegStore::instance().getValue(RegRoot::CurrentUser, keyPath(key), convert_string(name));
    }

    // The machine's store is read-only; it is made as a user store elsewhere
    // and put in place as the machine's file.
    void setMachine(const std::vector<Setting>& settings)
    {
        const fs::path scratch = folder_ / "machine-scratch";
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        use(scratch);
        setUser(settings);
        fs::copy_file(scratch / "user.reg", folder_ / "store" / "machine.reg",
                      fs::copy_options::overwrite_existing);
        use(folder_ / "store");
    }

    fs::path folder_;
    std::optional<std::string> saved_;
};

struct KeyRow {
    ZqRegQuery::MolvinRegKeyId id;
    const char* section;
    const char* name;
    bool isPath;
    bool isList;
    bool userOnly;
};

const KeyRow keyRows[] = {
    {ZqRegQuery::KeyMolvinHome, "Shared", "MOLVIN_HOME", true, false, false},
    {ZqRegQuery::KeyMolvinData, "Shared", "MOLVIN_DATA", true, false, false},
    {ZqRegQuery::KeyMolvinLang, "Shared", "MOLVIN_LANG", false, false, false},
    {ZqRegQuery::KeySystemConflictLogDir, "Manager", "SystemConflictLogDir", true, false, false},
    {ZqRegQuery::KeyServerStatusLog, "Manager", "ServerStatusLog", false, false, false},
    {ZqRegQuery::KeyMolvinLog, "Shared", "MOLVIN_LOG", true, false, false},
    {ZqRegQuery::KeyClientCommonServerList, "Client", "COMMON_SERVERLIST", false, true, false},
    {ZqRegQuery::KeyClientPersonalServerList, "Client", "PERSONAL_SERVERLIST", false, true, false},
    {ZqRegQuery::KeyManagerCommonServerList, "Manager", "COMMON_SERVERLIST", false, true, false},
    {ZqRegQuery::KeyManagerPersonalServerList, "Manager", "PERSONAL_SERVERLIST", false, true, false},
    {ZqRegQuery::KeyLastUser, "Client", "LAST_USER", false, false, true},
    {ZqRegQuery::KeyLastPortal, "Client", "LAST_PORTAL", false, false, true},
    {ZqRegQuery::KeyMolvinHomeTest, "Shared", "MOLVIN_HOME_TEST", true, false, false},
    {ZqRegQuery::KeyNtService, "Shared", "NT_SERVICE", false, false, false},
    {ZqRegQuery::KeyManagerIsService, "Shared", "Manager_IsService", false, false, false},
    {ZqRegQuery::KeyManagerServicePortNumber, "Shared", "ManagerService_PortNumber", false, false, false},
    {ZqRegQuery::KeyManagerServiceUrl, "Shared", "ManagerService_URL", false, false, false},
    {ZqRegQuery::KeyManagerServiceEndpoint, "Shared", "ManagerService_Endpoint", false, false, false},
    {ZqRegQuery::KeyManagerServiceSwitchOffPolling, "Shared", "ManagerService_SwitchOffPolling", false, false, false},
    {ZqRegQuery::KeyMolvinProgramData, "Shared", "MOLVIN_PROGRAMDATA", true, false, false},
    {ZqRegQuery::KeyMolvinScriptPath, "Shared", "MOLVIN_SCRIPT_PATH", true, false, false},
    {ZqRegQuery::KeyMolvinTemp, "Shared", "MOLVIN_TEMP", false, false, false},
    {ZqRegQuery::KeySkipConfirmArchiveNameOnEmpty, "Manager", "SkipConfirmArchiveNameOnEmpty", false, false, false},
    {ZqRegQuery::KeyReadPasswordPrefix, "Shared", "READ_PASSWORD_PREFIX", false, false, false},
    {ZqRegQuery::KeyReadPasswordSuffix, "Shared", "READ_PASSWORD_SUFFIX", false, false, false},
    {ZqRegQuery::KeyNameServiceIdentity, "Client", "NAMESERVICE_IDENTITY", false, false, false},
    {ZqRegQuery::KeyAccessIdentity, "Client", "ACCESS_IDENTITY", false, false, false},
    {ZqRegQuery::KeyNoLogonUser, "Client", "NO_LOGON_USER", false, false, false},
    {ZqRegQuery::KeyNameServerRouteUser, "Client", "NAMESERVER_ROUTE_USER", false, false, false},
};

std::string normalised(const KeyRow& row, const std::string& stored)
{
    if (row.isPath)
        return stored + "/";
    if (row.isList)
        return stored + "/ZsServerList.xml";
    return stored;
}

TEST_F(RegQueryTest, KeyTableReadsUserThenMachine)
{
    std::vector<Setting> users, machines;
    for (const auto& row : keyRows) {
        users.push_back({row.section, row.name, text(std::string("/u/") + row.name)});
        machines.push_back({row.section, row.name, text(std::string("/m/") + row.name)});
    }
    setMachine(machines);
    setUser(users);

    ZqRegQuery query;
    for (const auto& row : keyRows) {
        SCOPED_TRACE(row.name);
        const std::string u = normalised(row, std::string("/u/") + row.name);
        const std::string m = normalised(row, std::string("/m/") + row.name);
        std::string value;
        ASSERT_TRUE(query.GetKey(row.id, value, true));
        EXPECT_EQ(value, u);
        ASSERT_TRUE(query.GetKey(row.id, value, false));
        EXPECT_EQ(value, row.userOnly ? u : m);
    }

    // Without the user's values, the machine's serve where the key allows it.
    for (const auto& row : keyRows)
        ASSERT_TRUE(query.DeleteKey(row.id, RegRoot::CurrentUser));
    for (const auto& row : keyRows) {
        SCOPED_TRACE(row.name);
        std::string value = "unchanged";
        EXPECT_EQ(query.GetKey(row.id, value, true), !row.userOnly);
        EXPECT_EQ(value, row.userOnly ? "unchanged" : normalised(row, std::string("/m/") + row.name));
    }
}

TEST_F(RegQueryTest, SetKeyWritesTheKeysPlace)
{
    ZqRegQuery query;
    for (const auto& row : keyRows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(query.SetKey(row.id, "value", true));
        const auto stored = user(row.section, row.name);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, text("value"));
        // The machine's store is read-only, so only user-only keys can be set
        // with currentUser false.
        EXPECT_EQ(query.SetKey(row.id, "other", false), row.userOnly);
    }
    ASSERT_TRUE(query.SetKey(ZqRegQuery::KeyMolvinSystemLog, "log", true));
    EXPECT_EQ(*user("Shared", "MOLVIN_SYSTEMLOG"), text("log"));
}

TEST_F(RegQueryTest, SystemLogIsReadFromDiagnostics)
{
    ZqRegQuery query;
    setUser({{"Shared", "MOLVIN_SYSTEMLOG", text("shared")}});
    std::string value = "old";
    EXPECT_FALSE(query.GetKey(ZqRegQuery::KeyMolvinSystemLog, value, true));
    EXPECT_EQ(value, "");
    setUser({{"Diagnostics", "Systemlog", text("diag")}});
    EXPECT_TRUE(query.GetKey(ZqRegQuery::KeyMolvinSystemLog, value, true));
    EXPECT_EQ(value, "diag");
}

TEST_F(RegQueryTest, UnknownIdsFailWithoutTouchingAnything)
{
    ZqRegQuery query;
    for (int id : {-1, 30, 99, 100}) {
        SCOPED_TRACE(id);
        std::string value = "kept";
        EXPECT_FALSE(query.GetKey(static_cast<ZqRegQuery::MolvinRegKeyId>(id), value, true));
        EXPECT_FALSE(query.SetKey(static_cast<ZqRegQuery::MolvinRegKeyId>(id), "x", true));
        EXPECT_EQ(value, "kept");
    }
    std::string value = "kept";
    EXPECT_FALSE(query.GetKey(static_cast<ZqRegQuery::MolvinMgrDynKeyId>(104), value,
                              ZqManagerType::MgrArchive, ZqServerType::SrvArchive));
    EXPECT_FALSE(query.SetKey(static_cast<ZqRegQuery::MolvinMgrDynKeyId>(99), "x",
                              ZqManagerType::MgrArchive, ZqServerType::SrvArchive));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(RegStore::instance().subKeys(RegRoot::CurrentUser, convert_string(product)).empty());
}

TEST_F(RegQueryTest, ReadsNeverCreateKeys)
{
    ZqRegQuery query;
    std::string value;
    std::vector<std::string> list;
    EXPECT_FALSE(query.GetKey(ZqRegQuery::KeyMolvinData, value, true));
    EXPECT_FALSE(query.GetMolvinDiagnostics("UseThreads", value, false));
    EXPECT_FALSE(query.GetRecentFileList("Tool", list));
    EXPECT_FALSE(query.GetKey(ZqRegQuery::DynLast, value, ZqManagerType::MgrArchive, ZqServerType::SrvNone));
    EXPECT_FALSE(RegStore::instance().keyExists(RegRoot::CurrentUser, u"SOFTWARE"));
}

TEST_F(RegQueryTest, FolderValuesEndAsTheFlagSays)
{
    struct Case {
        const char* stored;
        const char* withEnd;
        const char* withoutEnd;
    };
    const Case cases[] = {
        {"/data", "/data/", "/data"},
        {"/data/", "/data/", "/data"},
        {"C:\\Data", "C:/Data/", "C:/Data"},
        {"\\\\host\\share", "//host/share/", "//host/share"},
        {"/", "/", "/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setUser({{"Shared", "MOLVIN_DATA", text(c.stored)}});
        std::string value;
        ASSERT_TRUE(ZqRegQuery().GetMolvinData(value));
        EXPECT_EQ(value, c.withEnd);
        ZqRegQuery bare(false);
        ASSERT_TRUE(bare.GetMolvinData(value));
        EXPECT_EQ(value, c.withoutEnd);
        bare.SetPathEndSeparator(true);
        ASSERT_TRUE(bare.GetMolvinData(value));
        EXPECT_EQ(value, c.withEnd);
    }
}

TEST_F(RegQueryTest, ServerListValuesNameAFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/lists/", "/lists/ZsServerList.xml"},
        {"/lists", "/lists/ZsServerList.xml"},
        {"C:\\Lists\\", "C:/Lists/ZsServerList.xml"},
        {"/lists/mine.xml", "/lists/mine.xml"},
        {"/lists/MINE.XML", "/lists/MINE.XML"},
        {"/lists/mine.Xml", "/lists/mine.Xml"},
        {"/lists/mine.xml/", "/lists/mine.xml"},
        {"/lists/xml.d", "/lists/xml.d/ZsServerList.xml"},
        {"Default", "Default"},
        {"", ""},
    };
    ZqRegQuery query;
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        setUser({{"Client", "COMMON_SERVERLIST", text(stored)}});
        std::string value;
        ASSERT_TRUE(query.GetKey(ZqRegQuery::KeyClientCommonServerList, value, true));
        EXPECT_EQ(value, expected);
        std::string path = stored;
        query.CheckServerListPath(path);
        EXPECT_EQ(path, expected);
    }
}

TEST_F(RegQueryTest, TextsAreBoundedAndCutAtZero)
{
    ZqRegQuery query;
    std::string value;
    setUser({{"Shared", "MOLVIN_LANG", text(std::string(1022, 'x'))}});
    ASSERT_TRUE(query.GetKey(ZqRegQuery::KeyMolvinLang, value, true));
    EXPECT_EQ(value.size(), 1022u);
    setUser({{"Shared", "MOLVIN_LANG", text(std::string(1023, 'y'))}});
    EXPECT_FALSE(query.GetKey(ZqRegQuery::KeyMolvinLang, value, true));
    EXPECT_EQ(value.size(), 1022u);

    setUser({{"Shared", "MOLVIN_LANG", RegValue::bytes(std::string("nor\0eng", 7))}});
    ASSERT_TRUE(query.GetKey(ZqRegQuery::KeyMolvinLang, value, true));
    EXPECT_EQ(value, "nor");
    setUser({{"Shared", "MOLVIN_LANG", text("\xe6\xf8\xe5")}});
    ASSERT_TRUE(query.GetKey(ZqRegQuery::KeyMolvinLang, value, true));
    EXPECT_EQ(value, "\xe6\xf8\xe5");
    ASSERT_TRUE(query.SetKey(ZqRegQuery::KeyMolvinLang, "\xc5se", true));
    EXPECT_EQ(*user("Shared", "MOLVIN_LANG"), RegValue::string(u"\u00C5se"));
}

TEST_F(RegQueryTest, PerManagerValueNames)
{
    struct Case {
        ZqRegQuery::MolvinMgrDynKeyId id;
        ZqManagerType::ZqManagerTypeId manager;
        ZqServerType::ZqServerTypeId server;
        const char* name;
    };
    const Case cases[] = {
        {ZqRegQuery::DynLast, ZqManagerType::MgrArchive, ZqServerType::SrvArchive, "LAST_ARCHIVEMANAGER"},
        {ZqRegQuery::DynAutoLogon, ZqManagerType::MgrArchive, ZqServerType::SrvArchive, "LAST_ARCHIVEMANAGER_AUTOLOGON"},
        {ZqRegQuery::DynAutoUpdate, ZqManagerType::MgrPortal, ZqServerType::SrvNone, "LAST_PORTALMANAGER_AUTOUPDATE"},
        {ZqRegQuery::DynLastByServerType, ZqManagerType::MgrArchive, ZqServerType::SrvArchive, "LAST_ARCHIVEMANAGER_ARCHIVE"},
        {ZqRegQuery::DynLastByServerType, ZqManagerType::MgrName, ZqServerType::SrvNone, "LAST_NAMEMANAGER_"},
        {ZqRegQuery::DynAutoLogon, ZqManagerType::MgrNone, ZqServerType::SrvPortal, "LAST__AUTOLOGON"},
        {ZqRegQuery::DynLast, static_cast<ZqManagerType::ZqManagerTypeId>(9), ZqServerType::SrvPortal, "LAST_"},
    };
    ZqRegQuery query;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(query.SetKey(c.id, c.name + std::string("!"), c.manager, c.server));
        EXPECT_EQ(*user("Manager", c.name), text(c.name + std::string("!")));
        std::string value;
        ASSERT_TRUE(query.GetKey(c.id, value, c.manager, c.server));
        EXPECT_EQ(value, c.name + std::string("!"));
    }
    // Per-manager values are the user's only.
    setMachine({{"Manager", "LAST_SERVICEMANAGER", text("machine")}});
    std::string value;
    EXPECT_FALSE(query.GetKey(ZqRegQuery::DynLast, value, ZqManagerType::MgrService, ZqServerType::SrvNone));
}

TEST_F(RegQueryTest, DiagnosticsNumbersAndTexts)
{
    ZqRegQuery query;
    setMachine({{"Diagnostics", "UseThreads", RegValue::dword(1)},
                {"Diagnostics", "MachineOnly", RegValue::dword(7)},
                {"Diagnostics", "LogFolder", text("C:\\Logs")}});
    setUser({{"Diagnostics", "UseThreads", RegValue::dword(0)},
             {"Diagnostics", "AsText", text("5")}});

    uint32_t number = 99;
    EXPECT_TRUE(query.GetMolvinDiagnostics("UseThreads", number));
    EXPECT_EQ(number, 0u);
    EXPECT_TRUE(query.GetMolvinDiagnostics("usethreads", number));
    EXPECT_TRUE(query.GetMolvinDiagnostics("MachineOnly", number));
    EXPECT_EQ(number, 7u);
    number = 99;
    EXPECT_FALSE(query.GetMolvinDiagnostics("AsText", number));
    EXPECT_EQ(number, 99u);
    EXPECT_FALSE(query.GetMolvinDiagnostics("Missing", number));

    std::string value = "x";
    EXPECT_TRUE(query.GetMolvinDiagnostics("AsText", value, false));
    EXPECT_EQ(value, "5");
    EXPECT_TRUE(query.GetMolvinDiagnostics("LogFolder", value, true));
    EXPECT_EQ(value, "C:/Logs/");
    EXPECT_TRUE(query.GetMolvinDiagnostics("UseThreads", value, false));
    EXPECT_EQ(value, "0");
    EXPECT_FALSE(query.GetMolvinDiagnostics("Missing", value, false));
    EXPECT_EQ(value, "");
}

TEST_F(RegQueryTest, DiagnosticsSettersWriteWhereTheValueIs)
{
    ZqRegQuery query;
    setMachine({{"Diagnostics", "MachineOnly", RegValue::dword(7)}});
    setUser({{"Diagnostics", "Mine", RegValue::dword(1)}});

    EXPECT_TRUE(query.SetMolvinDiagnostics("Mine", 2u, true));
    EXPECT_EQ(*user("Diagnostics", "Mine"), RegValue::dword(2));
    EXPECT_TRUE(query.SetMolvinDiagnostics("Mine", std::string("text")));
    EXPECT_EQ(*user("Diagnostics", "Mine"), text("text"));

    // The machine's value cannot be changed here, and the user's store is
    // left alone rather than shadowing it.
    EXPECT_FALSE(query.SetMolvinDiagnostics("MachineOnly", 8u, true));
    EXPECT_FALSE(query.SetMolvinDiagnostics("MachineOnly", 8u));
    EXPECT_FALSE(user("Diagnostics", "MachineOnly"));
    // A value in neither store is not written with onlyExisting.
    EXPECT_FALSE(query.SetMolvinDiagnostics("Nowhere", std::string("x"), true));
    EXPECT_FALSE(user("Diagnostics", "Nowhere"));

    EXPECT_TRUE(query.RemoveMolvinDiagnostics("Mine"));
    EXPECT_FALSE(user("Diagnostics", "Mine"));
    EXPECT_FALSE(query.RemoveMolvinDiagnostics("Mine"));
}

TEST_F(RegQueryTest, FolderShortcuts)
{
    ZqRegQuery query;
    std::string value;
    EXPECT_FALSE(query.GetMolvinHome(value, true));
    EXPECT_EQ(zirk::v1::getDatabaseScriptPath(), "bin/script/");
    EXPECT_EQ(zirk::v1::getOfflineHelpPath(), "Help/");
    EXPECT_EQ(zirk::v1::getProgramDataPath(), "");

    setUser({{"Shared", "MOLVIN_HOME", text("/opt/prog")},
             {"Shared", "MOLVIN_DATA", text("/srv/data")},
             {"Shared", "MOLVIN_PROGRAMDATA", text("/srv/programdata")}});
    EXPECT_TRUE(query.GetMolvinHome(value));
    EXPECT_EQ(value, "/opt/prog/");
    EXPECT_TRUE(query.GetMolvinHome(value, true));
    EXPECT_EQ(value, "/opt/prog/bin/");
    EXPECT_EQ(zirk::v1::getDatabaseScriptPath(), "/opt/prog/bin/script/");
    EXPECT_EQ(zirk::v1::getOfflineHelpPath(), "/opt/prog/Help/");
    EXPECT_EQ(zirk::v1::getProgramDataPath(), "/srv/data/");
    EXPECT_TRUE(query.GetMolvinProgramData(value));
    EXPECT_EQ(value, "/srv/programdata/");

    setUser({{"Shared", "MOLVIN_HOME_TEST", text("/opt/test")}});
    EXPECT_TRUE(query.GetMolvinHome(value, true));
    EXPECT_EQ(value, "/opt/test/");
    EXPECT_EQ(zirk::v1::getDatabaseScriptPath(), "/opt/test/script/");
    setUser({{"Shared", "MOLVIN_SCRIPT_PATH", text("/opt/scripts")}});
    EXPECT_EQ(zirk::v1::getDatabaseScriptPath(), "/opt/scripts/");

    EXPECT_TRUE(query.GetMolvinRegPath(value));
    EXPECT_EQ(value, product);
    EXPECT_TRUE(query.GetMolvinRegPathVer(value));
    EXPECT_EQ(value, product);
}

TEST_F(RegQueryTest, TempFolder)
{
    const std::string tmp = convert_string_from_UTF8(plat::tempRoot().string());
    std::string expected = tmp.back() == '/' ? tmp : tmp + "/";
    EXPECT_EQ(zirk::v1::getTempPath(), expected);
    setUser({{"Shared", "MOLVIN_TEMP", text("")}});
    EXPECT_EQ(zirk::v1::getTempPath(), expected);
    setUser({{"Shared", "MOLVIN_TEMP", text("/var/tmp/zirk")}});
    EXPECT_EQ(zirk::v1::getTempPath(), "/var/tmp/zirk/");
    EXPECT_EQ(ZqRegQuery(false).GetMolvinTemp(), "/var/tmp/zirk");
}

TEST_F(RegQueryTest, ManagerIsService)
{
    ZqRegQuery query;
    EXPECT_FALSE(query.GetManagerIsService());
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {" true", false},
        {"true ", false}, {"1", false}, {"yes", false}, {"", false},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        setUser({{"Shared", "Manager_IsService", text(stored)}});
        EXPECT_EQ(query.GetManagerIsService(), expected);
    }
}

TEST_F(RegQueryTest, RecentFilesReplaceTheOldList)
{
    ZqRegQuery query;
    ASSERT_TRUE(query.SetRecentFileList("Tool", {"/a/1", "/a/2", "/a/3", "/a/4"}));
    ASSERT_TRUE(query.SetRecentFileList("Tool", {"a", "b"}));
    const auto names = RegStore::instance().valueNames(
        RegRoot::CurrentUser, convert_string(product + "\\Tool\\Recent File List"));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"File1", u"File2"}));
    std::vector<std::string> files{"stale"};
    ASSERT_TRUE(query.GetRecentFileList("Tool", files));
    EXPECT_EQ(files, (std::vector<std::string>{"a", "b"}));

    ASSERT_TRUE(query.SetRecentFileList("Tool", {}));
    ASSERT_TRUE(query.GetRecentFileList("Tool", files));
    EXPECT_TRUE(files.empty());
}

TEST_F(RegQueryTest, RecentFilesSkipEmptyEntriesAndStopAtAGap)
{
    ZqRegQuery query;
    setUser({{"Tool\\Recent File List", "File1", text("one")},
             {"Tool\\Recent File List", "File2", text("")},
             {"Tool\\Recent File List", "File3", text("three")},
             {"Tool\\Recent File List", "File5", text("five")}});
    std::vector<std::string> files;
    ASSERT_TRUE(query.GetRecentFileList("Tool", files));
    EXPECT_EQ(files, (std::vector<std::string>{"one", "three"}));
}

TEST_F(RegQueryTest, ZozoTypesComeFromTheMachine)
{
    ZqRegQuery query;
    std::vector<std::string> types{"stale"};
    EXPECT_FALSE(query.GetZozoTypeList("Tool", types));
    EXPECT_TRUE(types.empty());
    setMachine({{"Tool\\ZozoTypeList", "Type1", text("SOSI")},
                {"Tool\\ZozoTypeList", "Type2", text("GML")},
                {"Tool\\ZozoTypeList", "Type4", text("gap")}});
    setUser({{"Tool\\ZozoTypeList", "Type1", text("user")}});
    ASSERT_TRUE(query.GetZozoTypeList("Tool", types));
    EXPECT_EQ(types, (std::vector<std::string>{"SOSI", "GML"}));
}

TEST_F(RegQueryTest, SharedSecretsComeFromSettingsWithDefaults)
{
    ZqRegQuery query;
    std::string prefix, suffix;
    query.GetReadPasswordAffixes(prefix, suffix);
    EXPECT_EQ(prefix.size(), 4u);
    EXPECT_EQ(suffix.size(), 1u);
    EXPECT_TRUE(std::ispunct(static_cast<unsigned char>(suffix[0])));
    EXPECT_EQ(ZqPasswordGenerator::GenerateReadPassword("user", "archive"),
              ZqPasswordGenerator::GenerateReadPassword("user", "archive", prefix, suffix));
    const std::string identity = query.GetNameServiceIdentity();
    EXPECT_EQ(identity.size(), 36u);

    setMachine({{"Shared", "READ_PASSWORD_PREFIX", text("Mach")}});
    setUser({{"Shared", "READ_PASSWORD_SUFFIX", text("%")},
             {"Client", "NAMESERVICE_IDENTITY", text("another identity")}});
    EXPECT_EQ(ZqPasswordGenerator::GenerateReadPassword("user", "archive"),
              ZqPasswordGenerator::GenerateReadPassword("user", "archive", "Mach", "%"));
    EXPECT_EQ(query.GetNameServiceIdentity(), "another identity");

    setUser({{"Client", "NAMESERVICE_IDENTITY", text("")}});
    EXPECT_EQ(query.GetNameServiceIdentity(), identity);

    // The access library's identity: ten characters unless a setting says otherwise.
    EXPECT_EQ(query.GetAccessIdentity(), "ZIRKACCESS");
    setMachine({{"Client", "ACCESS_IDENTITY", text("machine id")}});
    EXPECT_EQ(query.GetAccessIdentity(), "machine id");
    setUser({{"Client", "ACCESS_IDENTITY", text("user id")}});
    EXPECT_EQ(query.GetAccessIdentity(), "user id");

    // The access library's two special user names.
    EXPECT_EQ(query.GetNoLogonUser(), "INZYIXCKW_SFAABXDNZ");
    EXPECT_EQ(query.GetNameServerRouteUser(), "Dummy");
    setMachine({{"Client", "NO_LOGON_USER", text("nobody")}, {"Client", "NAMESERVER_ROUTE_USER", text("")}});
    EXPECT_EQ(query.GetNoLogonUser(), "nobody");
    EXPECT_EQ(query.GetNameServerRouteUser(), "Dummy");
    setUser({{"Client", "NAMESERVER_ROUTE_USER", text("router")}});
    EXPECT_EQ(query.GetNameServerRouteUser(), "router");
}

} // namespace
