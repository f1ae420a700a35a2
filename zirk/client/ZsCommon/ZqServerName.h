#pragma once
// Composite names of servers, kept in server lists, settings and task files and
// sent to the name service. Both sides must follow the same rules, so they are
// fixed here and nowhere else.
//
//   logical name: company~department~short name
//   server name:  logical name|server type|server UUID|name-service IP|name-service port
//
// No field is escaped: a server-name field never holds '|'; in a logical name
// only the company part may hold '~'.
#include <cstdint>
#include <string>

#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqLogicalName {
public:
    // company + "~" + department + "~" + shortName; always true.
    static bool Compose(const std::string& company, const std::string& department,
                        const std::string& shortName, std::string& logicalName);
    // Splits at the last two '~'. False only for an empty name (outputs untouched).
    static bool Decompose(const std::string& logicalName, std::string& company,
                          std::string& department, std::string& shortName);

    static std::string GetCompany(const std::string& logicalName);
    static std::string GetDepartment(const std::string& logicalName);
    static std::string GetShortName(const std::string& logicalName);
};

class ZSCOMMON_EXPORT ZqServerName {
public:
    // False (serverName untouched) when logicalName, serverType or serverUuid is
    // empty; the port is always written, also 0 or negative.
    static bool Compose(const std::string& logicalName, const std::string& serverType,
                        const std::string& serverUuid, const std::string& nameServiceIP,
                        std::string& serverName, int32_t nameServicePort);
    // False only for an empty name. Fields that are absent come back empty and
    // leave the port as it was; a name ending in '|' before the port field gives
    // empty later fields and port 0.
    static bool Decompose(const std::string& serverName, std::string& logicalName,
                          std::string& serverType, std::string& serverUuid,
                          std::string& nameServiceIP, int32_t& nameServicePort);

    static std::string GetLogicalName(const std::string& serverName);
    static std::string GetServerType(const std::string& serverName);
    static std::string GetServerUuid(const std::string& serverName);
    static std::string GetNameServiceIP(const std::string& serverName);
    // 0 when the name has no port field.
    static int32_t GetNameServicePort(const std::string& serverName);

    static std::string GetCompany(const std::string& serverName);
    static std::string GetDepartment(const std::string& serverName);
    static std::string GetShortName(const std::string& serverName);

    // Replaces the name-service address; leaves serverName as it was when it
    // lacks a logical name, type or UUID.
    static void SetNewNameService(std::string& serverName, const std::string& nameServiceIP,
                                  int32_t nameServicePort);
};
