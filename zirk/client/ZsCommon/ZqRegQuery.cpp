#include "ZqRegQuery.h"

#include <array>
#include <charconv>
#include <optional>

#include "Folders.h"
#include "ZqStringConvert.h"

namespace {

using plat::RegRoot;
using plat::RegStore;
using plat::RegType;
using plat::RegValue;

constexpr const char* productKey = "SOFTWARE\\Ovrind as\\ZIRK";
constexpr const char* diagnosticsSection = "Diagnostics";
constexpr const char* managerSection = "Manager";
constexpr const char* systemLogDiagnostic = "Systemlog";

// A text read from a setting holds at most this many bytes; with its
// terminating zero it fills the 1024-byte buffer of the former registry read.
constexpr std::size_t maxTextBytes = 1022;

// Defaults of the values shared with the servers.
constexpr const char* defaultReadPasswordPrefix = "Zq4k";
constexpr const char* defaultReadPasswordSuffix = "#";
constexpr const char* defaultNameServiceIdentity = "ZIRK NameService Client 3f9c2e71a0b4";
constexpr const char* defaultAccessIdentity = "ZIRKACCESS";
constexpr const char* defaultNoLogonUser = "INZYIXCKW_SFAABXDNZ";
constexpr const char* defaultNameServerRouteUser = "Dummy";

struct KeyEntry {
    const char* section;
    const char* valueName;
    bool isPath;
    bool isServerList;
    ZqRegQuery::QueryLocation location;
};

constexpr auto UserOrMachine = ZqRegQuery::UserOrMachine;
constexpr auto CurrentUser = ZqRegQuery::CurrentUser;

// Indexed by MolvinRegKeyId.
constexpr std::array<KeyEntry, 30> keyTable{{
    {"Shared", "MOLVIN_HOME", true, false, UserOrMachine},
    {"Shared", "MOLVIN_DATA", true, false, UserOrMachine},
    {"Shared", "MOLVIN_LANG", false, false, UserOrMachine},
    {"Shared", "MOLVIN_SYSTEMLOG", false, false, UserOrMachine},
    {"Manager", "SystemConflictLogDir", true, false, UserOrMachine},
    {"Manager", "ServerStatusLog", false, false, UserOrMachine},
    {"Shared", "MOLVIN_LOG", true, false, UserOrMachine},
    {"Client", "COMMON_SERVERLIST", false, true, UserOrMachine},
    {"Client", "PERSONAL_SERVERLIST", false, true, UserOrMachine},
    {"Manager", "COMMON_SERVERLIST", false, true, UserOrMachine},
    {"Manager", "PERSONAL_SERVERLIST", false, true, UserOrMachine},
    {"Client", "LAST_USER", false, false, CurrentUser},
    {"Client", "LAST_PORTAL", false, false, CurrentUser},
    {"Shared", "MOLVIN_HOME_TEST", true, false, UserOrMachine},
    {"Shared", "NT_SERVICE", false, false, UserOrMachine},
    {"Shared", "Manager_IsService", false, false, UserOrMachine},
    {"Shared", "ManagerService_PortNumber", false, false, UserOrMachine},
    {"Shared", "ManagerService_URL", false, false, UserOrMachine},
    {"Shared", "ManagerService_Endpoint", false, false, UserOrMachine},
    {"Shared", "ManagerService_SwitchOffPolling", false, false, UserOrMachine},
    {"Shared", "MOLVIN_PROGRAMDATA", true, false, UserOrMachine},
    {"Shared", "MOLVIN_SCRIPT_PATH", true, false, UserOrMachine},
    {"Shared", "MOLVIN_TEMP", false, false, UserOrMachine},
    {"Manager", "SkipConfirmArchiveNameOnEmpty", false, false, UserOrMachine},
    {"Shared", "READ_PASSWORD_PREFIX", false, false, UserOrMachine},
    {"Shared", "READ_PASSWORD_SUFFIX", false, false, UserOrMachine},
    {"Client", "NAMESERVICE_IDENTITY", false, false, UserOrMachine},
    {"Client", "ACCESS_IDENTITY", false, false, UserOrMachine},
    {"Client", "NO_LOGON_USER", false, false, UserOrMachine},
    {"Client", "NAMESERVER_ROUTE_USER", false, false, UserOrMachine},
}};

std::u16string wide(const std::string& text)
{
    return convert_string(text);
}

std::string decimal(uint64_t number)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    (void)ec;
    return std::string(digits, end);
}

std::optional<RegValue> readValue(RegRoot root, const std::u16string& key, const std::u16string& name)
{
    try {
        return RegStore::instance().getValue(root, key, name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool writeValue(RegRoot root, const std::u16string& key, const std::u16string& name, const RegValue& value)
{
    try {
        return RegStore::instance().setValue(root, key, name, value);
    } catch (const std::exception&) {
        return false;
    }
}

bool removeValue(RegRoot root, const std::u16string& key, const std::u16string& name)
{
    try {
        return RegStore::instance().deleteValue(root, key, name);
    } catch (const std::exception&) {
        return false;
    }
}

bool keyExists(RegRoot root, const std::u16string& key)
{
    try {
        return RegStore::instance().keyExists(root, key);
    } catch (const std::exception&) {
        return false;
    }
}

bool createKey(RegRoot root, const std::u16string& key)
{
    try {
        return RegStore::instance().createKey(root, key);
    } catch (const std::exception&) {
        return false;
    }
}

std::u16string numberedName(const char* stem, int number)
{
    return wide(stem + decimal(static_cast<uint64_t>(number)));
}

// Reads Stem1, Stem2, ... up to the first missing value; empty values are
// skipped without ending the list.
bool readNumberedList(RegRoot root, const std::u16string& key, const char* stem,
                      std::vector<std::string>& items)
{
    items.clear();
    if (!keyExists(root, key))
        return false;
    for (int i = 1;; ++i) {
        const auto value = readValue(root, key, numberedName(stem, i));
        if (!value)
            break;
        std::string text = ZqRegQuery::ValueText(*value);
        if (!text.empty())
            items.push_back(std::move(text));
    }
    return true;
}

bool endsWithXml(const std::string& path)
{
    constexpr std::string_view ext = ".xml";
    if (path.size() < ext.size())
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = path[path.size() - ext.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
        if (c != ext[i])
            return false;
    }
    return true;
}

void toForwardSlashes(std::string& path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
}

} // namespace

ZqRegQuery::ZqRegQuery(bool pathEndSeparator) : regPath(productKey), pathEndSeparator(pathEndSeparator)
{
}

ZqRegQuery::ZqRegQuery(const ZqRegQuery& other) = default;
ZqRegQuery& ZqRegQuery::operator=(const ZqRegQuery& other) = default;
ZqRegQuery::~ZqRegQuery() = default;

void ZqRegQuery::SetPathEndSeparator(bool on)
{
    pathEndSeparator = on;
}

bool ZqRegQuery::ValidateKey(MolvinRegKeyId id, std::string& subKey, std::string& valueName,
                             bool& isPath, bool& isServerList, QueryLocation& location) const
{
    const auto index = static_cast<long long>(id);
    if (index < 0 || index >= static_cast<long long>(keyTable.size()))
        return false;
    const KeyEntry& entry = keyTable[static_cast<std::size_t>(index)];
    subKey = regPath + '\\' + entry.section;
    valueName = entry.valueName;
    isPath = entry.isPath;
    isServerList = entry.isServerList;
    location = entry.location;
    return true;
}

bool ZqRegQuery::ValidateMgrDynKey(MolvinMgrDynKeyId id, ZqManagerType::ZqManagerTypeId manager,
                                   ZqServerType::ZqServerTypeId server, std::string& subKey,
                                   std::string& valueName) const
{
    std::string managerText, serverText;
    ZqManagerType::TypeStr(manager, managerText);
    switch (id) {
    case DynLast:
        valueName = "LAST_" + managerText;
        break;
    case DynAutoLogon:
        valueName = "LAST_" + managerText + "_AUTOLOGON";
        break;
    case DynAutoUpdate:
        valueName = "LAST_" + managerText + "_AUTOUPDATE";
        break;
    case DynLastByServerType:
        ZqServerType::TypeStr(server, serverText);
        valueName = "LAST_" + managerText + "_" + serverText;
        break;
    default:
        return false;
    }
    subKey = regPath + '\\' + managerSection;
    return true;
}

bool ZqRegQuery::GetKeyVal(RegRoot root, const std::string& subKey, const std::string& valueName,
                           std::string& value) const
{
    const auto stored = readValue(root, wide(subKey), wide(valueName));
    if (!stored)
        return false;
    std::string text = ZqRegQuery::ValueText(*stored);
    if (text.size() > maxTextBytes)
        return false;
    value = std::move(text);
    return true;
}

bool ZqRegQuery::GetKeyVal(RegRoot root, const std::string& subKey, const std::string& valueName,
                           uint32_t& value) const
{
    const auto stored = readValue(root, wide(subKey), wide(valueName));
    if (!stored || stored->type() != RegType::Dword)
        return false;
    value = std::get<uint32_t>(stored->data);
    return true;
}

bool ZqRegQuery::SetKeyVal(RegRoot root, const std::string& subKey, const std::string& valueName,
                           const std::string& value)
{
    return writeValue(root, wide(subKey), wide(valueName), RegValue::string(wide(value)));
}

bool ZqRegQuery::SetKeyVal(RegRoot root, const std::string& subKey, const std::string& valueName,
                           uint32_t value)
{
    return writeValue(root, wide(subKey), wide(valueName), RegValue::dword(value));
}

void ZqRegQuery::SetPathEnd(std::string& path) const
{
    // An unset folder stays empty rather than becoming the root folder.
    if (path.empty())
        return;
    toForwardSlashes(path);
    const bool ends = path.back() == '/';
    if (pathEndSeparator && !ends)
        path += '/';
    else if (!pathEndSeparator && ends && path.size() > 1)
        path.pop_back();
}

void ZqRegQuery::CheckServerListPath(std::string& path)
{
    if (path == "Default" || path.empty())
        return;
    toForwardSlashes(path);
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (endsWithXml(path))
        return;
    if (path.back() != '/')
        path += '/';
    path += "ZsServerList.xml";
}

bool ZqRegQuery::GetKey(MolvinRegKeyId id, std::string& value, bool currentUser)
{
    // The system log is read from the Diagnostics switch, though SetKey writes
    // the Shared value: readers and writers of the former system relied on it.
    if (id == KeyMolvinSystemLog)
        return GetMolvinDiagnostics(systemLogDiagnostic, value, false);

    std::string subKey, valueName;
    bool isPath = false, isServerList = false;
    QueryLocation location = UserOrMachine;
    if (!ValidateKey(id, subKey, valueName, isPath, isServerList, location))
        return false;

    std::string text;
    bool read = false;
    switch (location) {
    case CurrentUser:
        read = GetKeyVal(RegRoot::CurrentUser, subKey, valueName, text);
        break;
    case LocalMachine:
        read = GetKeyVal(RegRoot::LocalMachine, subKey, valueName, text);
        break;
    case UserOrMachine:
        read = (currentUser && GetKeyVal(RegRoot::CurrentUser, subKey, valueName, text)) ||
               GetKeyVal(RegRoot::LocalMachine, subKey, valueName, text);
        break;
    }
    if (!read)
        return false;
    if (isPath)
        SetPathEnd(text);
    if (isServerList)
        CheckServerListPath(text);
    value = std::move(text);
    return true;
}

bool ZqRegQuery::SetKey(MolvinRegKeyId id, const std::string& value, bool currentUser)
{
    std::string subKey, valueName;
    bool isPath = false, isServerList = false;
    QueryLocation location = UserOrMachine;
    if (!ValidateKey(id, subKey, valueName, isPath, isServerList, location))
        return false;
    const bool user = location == CurrentUser || (location == UserOrMachine && currentUser);
    return SetKeyVal(user ? RegRoot::CurrentUser : RegRoot::LocalMachine, subKey, valueName, value);
}

bool ZqRegQuery::DeleteKey(MolvinRegKeyId id, RegRoot root)
{
    std::string subKey, valueName;
    bool isPath = false, isServerList = false;
    QueryLocation location = UserOrMachine;
    if (!ValidateKey(id, subKey, valueName, isPath, isServerList, location))
        return false;
    return removeValue(root, wide(subKey), wide(valueName));
}

bool ZqRegQuery::GetKey(MolvinMgrDynKeyId id, std::string& value, ZqManagerType::ZqManagerTypeId manager,
                        ZqServerType::ZqServerTypeId server)
{
    std::string subKey, valueName;
    if (!ValidateMgrDynKey(id, manager, server, subKey, valueName))
        return false;
    return GetKeyVal(RegRoot::CurrentUser, subKey, valueName, value);
}

bool ZqRegQuery::SetKey(MolvinMgrDynKeyId id, const std::string& value,
                        ZqManagerType::ZqManagerTypeId manager, ZqServerType::ZqServerTypeId server)
{
    std::string subKey, valueName;
    if (!ValidateMgrDynKey(id, manager, server, subKey, valueName))
        return false;
    return SetKeyVal(RegRoot::CurrentUser, subKey, valueName, value);
}

bool ZqRegQuery::GetMolvinDiagnostics(const std::string& name, uint32_t& value)
{
    const std::string subKey = regPath + '\\' + diagnosticsSection;
    return GetKeyVal(RegRoot::CurrentUser, subKey, name, value) ||
           GetKeyVal(RegRoot::LocalMachine, subKey, name, value);
}

bool ZqRegQuery::GetMolvinDiagnostics(const std::string& name, std::string& value, bool asPath)
{
    value.clear();
    const std::string subKey = regPath + '\\' + diagnosticsSection;
    if (!GetKeyVal(RegRoot::CurrentUser, subKey, name, value) &&
        !GetKeyVal(RegRoot::LocalMachine, subKey, name, value))
        return false;
    if (asPath)
        SetPathEnd(value);
    return true;
}

namespace {

// Where a Diagnostics setter writes: the current user's store if the value is
// there, else the machine's (only if it is there too when onlyExisting).
template <typename Reader>
std::optional<RegRoot> diagnosticsTarget(Reader canRead, bool onlyExisting)
{
    if (canRead(RegRoot::CurrentUser))
        return RegRoot::CurrentUser;
    if (!onlyExisting || canRead(RegRoot::LocalMachine))
        return RegRoot::LocalMachine;
    return std::nullopt;
}

} // namespace

bool ZqRegQuery::SetMolvinDiagnostics(const std::string& name, const std::string& value)
{
    return SetMolvinDiagnostics(name, value, false);
}

bool ZqRegQuery::SetMolvinDiagnostics(const std::string& name, const std::string& value, bool onlyExisting)
{
    const std::string subKey = regPath + '\\' + diagnosticsSection;
    const auto target = diagnosticsTarget(
        [&](RegRoot root) {
            std::string existing;
            return GetKeyVal(root, subKey, name, existing);
        },
        onlyExisting);
    return target && SetKeyVal(*target, subKey, name, value);
}

bool ZqRegQuery::SetMolvinDiagnostics(const std::string& name, uint32_t value)
{
    return SetMolvinDiagnostics(name, value, false);
}

bool ZqRegQuery::SetMolvinDiagnostics(const std::string& name, uint32_t value, bool onlyExisting)
{
    const std::string subKey = regPath + '\\' + diagnosticsSection;
    const auto target = diagnosticsTarget(
        [&](RegRoot root) {
            std::string existing;
            return GetKeyVal(root, subKey, name, existing);
        },
        onlyExisting);
    return target && SetKeyVal(*target, subKey, name, value);
}

bool ZqRegQuery::RemoveMolvinDiagnostics(const std::string& name)
{
    const std::u16string key = wide(regPath + '\\' + diagnosticsSection);
    const std::u16string valueName = wide(name);
    return removeValue(RegRoot::CurrentUser, key, valueName) ||
           removeValue(RegRoot::LocalMachine, key, valueName);
}

bool ZqRegQuery::GetMolvinHome(std::string& value)
{
    return GetMolvinHome(value, false);
}

bool ZqRegQuery::GetMolvinHome(std::string& value, bool useTestHome)
{
    if (!useTestHome)
        return GetKey(KeyMolvinHome, value, true);
    if (GetKey(KeyMolvinHomeTest, value, true))
        return true;
    if (!GetKey(KeyMolvinHome, value, true))
        return false;
    value += "bin/";
    return true;
}

bool ZqRegQuery::GetMolvinData(std::string& value)
{
    return GetKey(KeyMolvinData, value, true);
}

bool ZqRegQuery::GetMolvinProgramData(std::string& value)
{
    return GetKey(KeyMolvinProgramData, value, true);
}

std::string ZqRegQuery::GetMolvinTemp()
{
    std::string folder;
    if (!GetKey(KeyMolvinTemp, folder, true) || folder.empty())
        folder = convert_string_from_UTF8(plat::tempRoot().string());
    SetPathEnd(folder);
    return folder;
}

bool ZqRegQuery::GetMolvinRegPath(std::string& value)
{
    value = productKey;
    return true;
}

bool ZqRegQuery::GetMolvinRegPathVer(std::string& value)
{
    value = regPath;
    return true;
}

bool ZqRegQuery::GetManagerIsService()
{
    std::string text;
    if (!GetKey(KeyManagerIsService, text, true))
        return false;
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return text == "true";
}

bool ZqRegQuery::GetRecentFileList(const std::string& program, std::vector<std::string>& files)
{
    return readNumberedList(RegRoot::CurrentUser, wide(regPath + '\\' + program + "\\Recent File List"),
                            "File", files);
}

bool ZqRegQuery::GetZozoTypeList(const std::string& program, std::vector<std::string>& types)
{
    return readNumberedList(RegRoot::LocalMachine, wide(regPath + '\\' + program + "\\ZozoTypeList"),
                            "Type", types);
}

bool ZqRegQuery::SetRecentFileList(const std::string& program, const std::vector<std::string>& files)
{
    const std::u16string key = wide(regPath + '\\' + program + "\\Recent File List");
    if (!createKey(RegRoot::CurrentUser, key))
        return false;
    int number = 1;
    for (const std::string& file : files)
        writeValue(RegRoot::CurrentUser, key, numberedName("File", number++), RegValue::string(wide(file)));
    // Entries behind the new list would otherwise come back on the next read.
    while (removeValue(RegRoot::CurrentUser, key, numberedName("File", number)))
        ++number;
    return true;
}

std::string ZqRegQuery::SettingOrDefault(MolvinRegKeyId id, const char* fallback)
{
    std::string value;
    if (!GetKey(id, value, true) || value.empty())
        value = fallback;
    return value;
}

void ZqRegQuery::GetReadPasswordAffixes(std::string& prefix, std::string& suffix)
{
    prefix = SettingOrDefault(KeyReadPasswordPrefix, defaultReadPasswordPrefix);
    suffix = SettingOrDefault(KeyReadPasswordSuffix, defaultReadPasswordSuffix);
}

std::string ZqRegQuery::GetNameServiceIdentity()
{
    return SettingOrDefault(KeyNameServiceIdentity, defaultNameServiceIdentity);
}

std::string ZqRegQuery::GetAccessIdentity()
{
    return SettingOrDefault(KeyAccessIdentity, defaultAccessIdentity);
}

std::string ZqRegQuery::GetNoLogonUser()
{
    return SettingOrDefault(KeyNoLogonUser, defaultNoLogonUser);
}

std::string ZqRegQuery::GetNameServerRouteUser()
{
    return SettingOrDefault(KeyNameServerRouteUser, defaultNameServerRouteUser);
}

std::string ZqRegQuery::ValueText(const RegValue& value)
{
    std::string text;
    switch (value.type()) {
    case RegType::String:
        text = convert_string(std::get<std::u16string>(value.data));
        break;
    case RegType::Bytes:
        text = std::get<std::string>(value.data);
        break;
    case RegType::Binary: {
        const auto& bytes = std::get<std::vector<uint8_t>>(value.data);
        text.assign(bytes.begin(), bytes.end());
        break;
    }
    case RegType::Dword:
        text = decimal(std::get<uint32_t>(value.data));
        break;
    case RegType::Qword:
        text = decimal(std::get<uint64_t>(value.data));
        break;
    }
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}
