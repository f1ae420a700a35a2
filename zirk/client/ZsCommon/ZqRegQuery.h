#pragma once
// Settings of the client libraries, below the product key
// "SOFTWARE\Ovrind as\ZIRK" of the current user's and the machine's registry
// store (plat::RegStore). A fixed table turns a setting id into a section and a
// value name. Nothing is cached: every call reads or writes the store.
//
// Texts are 8-bit texts in the suite's character set; values are kept in the
// store as UTF-16 text. Folder values use '/' (backslashes read from a setting
// become '/'); with the path-end flag on they end with one '/'.
//
// The machine's store is read-only here: writes aimed at it fail, as they do
// for a user without administrator rights on the former platform.
#include <cstdint>
#include <string>
#include <vector>

#include "RegStore.h"
#include "ZqServerType.h"
#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqRegQuery {
public:
    enum MolvinRegKeyId : int {
        KeyMolvinHome = 0,
        KeyMolvinData = 1,
        KeyMolvinLang = 2,
        KeyMolvinSystemLog = 3,
        KeySystemConflictLogDir = 4,
        KeyServerStatusLog = 5,
        KeyMolvinLog = 6,
        KeyClientCommonServerList = 7,
        KeyClientPersonalServerList = 8,
        KeyManagerCommonServerList = 9,
        KeyManagerPersonalServerList = 10,
        KeyLastUser = 11,
        KeyLastPortal = 12,
        KeyMolvinHomeTest = 13,
        KeyNtService = 14,
        KeyManagerIsService = 15,
        KeyManagerServicePortNumber = 16,
        KeyManagerServiceUrl = 17,
        KeyManagerServiceEndpoint = 18,
        KeyManagerServiceSwitchOffPolling = 19,
        KeyMolvinProgramData = 20,
        KeyMolvinScriptPath = 21,
        KeyMolvinTemp = 22,
        KeySkipConfirmArchiveNameOnEmpty = 23,
        // Values shared with the servers; empty or missing means the built-in default.
        KeyReadPasswordPrefix = 24,
        KeyReadPasswordSuffix = 25,
        KeyNameServiceIdentity = 26,
        KeyAccessIdentity = 27,
        // User names the access library treats specially (built-in defaults as above).
        KeyNoLogonUser = 28,
        KeyNameServerRouteUser = 29,
    };

    enum MolvinMgrDynKeyId : int {
        DynLast = 100,
        DynAutoLogon = 101,
        DynAutoUpdate = 102,
        DynLastByServerType = 103,
    };

    enum QueryLocation : int {
        CurrentUser = 0,
        LocalMachine = 1,
        UserOrMachine = 2,
    };

    ZqRegQuery(bool pathEndSeparator = true);
    ZqRegQuery(const ZqRegQuery& other);
    ZqRegQuery& operator=(const ZqRegQuery& other);
    virtual ~ZqRegQuery();

    void SetPathEndSeparator(bool on);

    // Reads a setting of the table; value is changed only on success. With
    // currentUser true a UserOrMachine key falls back to the machine's store.
    bool GetKey(MolvinRegKeyId id, std::string& value, bool currentUser);
    bool SetKey(MolvinRegKeyId id, const std::string& value, bool currentUser);
    // Deletes the setting's value from the given store; true if it was deleted.
    bool DeleteKey(MolvinRegKeyId id, plat::RegRoot root);

    // Per-manager values ("LAST_<manager>..."), in the current user's store.
    bool GetKey(MolvinMgrDynKeyId id, std::string& value, ZqManagerType::ZqManagerTypeId manager,
                ZqServerType::ZqServerTypeId server);
    bool SetKey(MolvinMgrDynKeyId id, const std::string& value,
                ZqManagerType::ZqManagerTypeId manager, ZqServerType::ZqServerTypeId server);

    // Free-named switches of the Diagnostics section: current user first, then
    // the machine. The number form reads only 32-bit numbers.
    bool GetMolvinDiagnostics(const std::string& name, uint32_t& value);
    bool GetMolvinDiagnostics(const std::string& name, std::string& value, bool asPath);
    // Written where the value already is (current user first); a new value goes
    // to the machine's store unless onlyExisting.
    bool SetMolvinDiagnostics(const std::string& name, const std::string& value);
    bool SetMolvinDiagnostics(const std::string& name, const std::string& value, bool onlyExisting);
    bool SetMolvinDiagnostics(const std::string& name, uint32_t value);
    bool SetMolvinDiagnostics(const std::string& name, uint32_t value, bool onlyExisting);
    bool RemoveMolvinDiagnostics(const std::string& name);

    bool GetMolvinHome(std::string& value);
    // With useTestHome: MOLVIN_HOME_TEST, else MOLVIN_HOME followed by "bin/".
    bool GetMolvinHome(std::string& value, bool useTestHome);
    bool GetMolvinData(std::string& value);
    bool GetMolvinProgramData(std::string& value);
    // MOLVIN_TEMP, else the system's temporary folder.
    std::string GetMolvinTemp();
    bool GetMolvinRegPath(std::string& value);
    bool GetMolvinRegPathVer(std::string& value);
    // True for a Manager_IsService of "true" in any letter case.
    bool GetManagerIsService();

    // A server-list setting names a file: "Default" stays, a folder gets
    // "/ZsServerList.xml", a name ending in ".xml" (any case) stays.
    void CheckServerListPath(std::string& path);

    bool GetRecentFileList(const std::string& program, std::vector<std::string>& files);
    bool SetRecentFileList(const std::string& program, const std::vector<std::string>& files);
    bool GetZozoTypeList(const std::string& program, std::vector<std::string>& types);

    // The texts around the two texts of a derived read password.
    void GetReadPasswordAffixes(std::string& prefix, std::string& suffix);
    // The text by which the name-service client makes itself known.
    std::string GetNameServiceIdentity();
    // The text by which the access library makes itself known to model servers.
    std::string GetAccessIdentity();
    // The user name for which the access library makes no portal log-on at all.
    std::string GetNoLogonUser();
    // The user name for which the access library looks a portal up through the
    // name servers of a server list instead of among its portals.
    std::string GetNameServerRouteUser();

    // A stored value as an 8-bit text, up to its first zero byte, whatever its type;
    // numbers read as their decimal text.
    static std::string ValueText(const plat::RegValue& value);

private:
    bool ValidateKey(MolvinRegKeyId id, std::string& subKey, std::string& valueName, bool& isPath,
                     bool& isServerList, QueryLocation& location) const;
    bool ValidateMgrDynKey(MolvinMgrDynKeyId id, ZqManagerType::ZqManagerTypeId manager,
                           ZqServerType::ZqServerTypeId server, std::string& subKey,
                           std::string& valueName) const;
    bool GetKeyVal(plat::RegRoot root, const std::string& subKey, const std::string& valueName,
                   std::string& value) const;
    bool GetKeyVal(plat::RegRoot root, const std::string& subKey, const std::string& valueName,
                   uint32_t& value) const;
    bool SetKeyVal(plat::RegRoot root, const std::string& subKey, const std::string& valueName,
                   const std::string& value);
    bool SetKeyVal(plat::RegRoot root, const std::string& subKey, const std::string& valueName,
                   uint32_t value);
    void SetPathEnd(std::string& path) const;
    std::string SettingOrDefault(MolvinRegKeyId id, const char* fallback);

    std::string regPath;
    bool pathEndSeparator;
};
