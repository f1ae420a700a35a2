#include "ZqServerName.h"

#include <charconv>
#include <limits>

namespace {

constexpr char logicalSep = '~';
constexpr char serverSep = '|';

// The port field read as the C library's atoi reads it (leading white space,
// optional sign, digits up to the first other character, 0 without digits),
// but held to the 32-bit range instead of overflowing.
int32_t portValue(const std::string& field)
{
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

struct ServerNameParts {
    std::string logicalName, serverType, serverUuid, nameServiceIP;
    int32_t port = 0;
};

ServerNameParts decompose(const std::string& serverName)
{
    ServerNameParts parts;
    ZqServerName::Decompose(serverName, parts.logicalName, parts.serverType, parts.serverUuid,
                            parts.nameServiceIP, parts.port);
    return parts;
}

} // namespace

bool ZqLogicalName::Compose(const std::string& company, const std::string& department,
                            const std::string& shortName, std::string& logicalName)
{
    logicalName = company + logicalSep + department + logicalSep + shortName;
    return true;
}

bool ZqLogicalName::Decompose(const std::string& logicalName, std::string& company,
                              std::string& department, std::string& shortName)
{
    if (logicalName.empty())
        return false;
    company.clear();
    department.clear();
    shortName.clear();

    const std::size_t last = logicalName.rfind(logicalSep);
    if (last == std::string::npos) {
        shortName = logicalName;
        return true;
    }
    shortName = logicalName.substr(last + 1);
    const std::size_t earlier = last == 0 ? std::string::npos : logicalName.rfind(logicalSep, last - 1);
    if (earlier == std::string::npos) {
        department = logicalName.substr(0, last);
    } else {
        department = logicalName.substr(earlier + 1, last - earlier - 1);
        company = logicalName.substr(0, earlier);
    }
    return true;
}

std::string ZqLogicalName::GetCompany(const std::string& logicalName)
{
    std::string company, department, shortName;
    Decompose(logicalName, company, department, shortName);
    return company;
}

std::string ZqLogicalName::GetDepartment(const std::string& logicalName)
{
    std::string company, department, shortName;
    Decompose(logicalName, company, department, shortName);
    return department;
}

std::string ZqLogicalName::GetShortName(const std::string& logicalName)
{
    std::string company, department, shortName;
    Decompose(logicalName, company, department, shortName);
    return shortName;
}

bool ZqServerName::Compose(const std::string& logicalName, const std::string& serverType,
                           const std::string& serverUuid, const std::string& nameServiceIP,
                           std::string& serverName, int32_t nameServicePort)
{
    if (logicalName.empty() || serverType.empty() || serverUuid.empty())
        return false;
    char port[16];
    const auto [end, ec] = std::to_chars(port, port + sizeof port, nameServicePort);
    (void)ec; // 16 characters always hold a 32-bit number
    serverName = logicalName + serverSep + serverType + serverSep + serverUuid + serverSep +
                 nameServiceIP + serverSep + std::string(port, end);
    return true;
}

bool ZqServerName::Decompose(const std::string& serverName, std::string& logicalName,
                             std::string& serverType, std::string& serverUuid,
                             std::string& nameServiceIP, int32_t& nameServicePort)
{
    if (serverName.empty())
        return false;
    logicalName.clear();
    serverType.clear();
    serverUuid.clear();
    nameServiceIP.clear();

    std::size_t sep = serverName.find(serverSep);
    if (sep == std::string::npos) {
        logicalName = serverName;
        return true;
    }
    logicalName = serverName.substr(0, sep);

    std::string* const texts[] = {&serverType, &serverUuid, &nameServiceIP};
    for (int field = 0; field < 4; ++field) {
        // A separator at the very end is searched from itself, so it is found
        // again at once: that field and every later one come out empty.
        const std::size_t start = sep + 1 == serverName.size() ? sep : sep + 1;
        const std::size_t next = serverName.find(serverSep, start);
        const std::string value =
            serverName.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (field < 3)
            *texts[field] = value;
        else
            nameServicePort = portValue(value);
        if (next == std::string::npos)
            return true;
        sep = next;
    }
    return true;
}

std::string ZqServerName::GetLogicalName(const std::string& serverName)
{
    return decompose(serverName).logicalName;
}

std::string ZqServerName::GetServerType(const std::string& serverName)
{
    return decompose(serverName).serverType;
}

std::string ZqServerName::GetServerUuid(const std::string& serverName)
{
    return decompose(serverName).serverUuid;
}

std::string ZqServerName::GetNameServiceIP(const std::string& serverName)
{
    return decompose(serverName).nameServiceIP;
}

int32_t ZqServerName::GetNameServicePort(const std::string& serverName)
{
    return decompose(serverName).port;
}

std::string ZqServerName::GetCompany(const std::string& serverName)
{
    return ZqLogicalName::GetCompany(GetLogicalName(serverName));
}

std::string ZqServerName::GetDepartment(const std::string& serverName)
{
    return ZqLogicalName::GetDepartment(GetLogicalName(serverName));
}

std::string ZqServerName::GetShortName(const std::string& serverName)
{
    return ZqLogicalName::GetShortName(GetLogicalName(serverName));
}

void ZqServerName::SetNewNameService(std::string& serverName, const std::string& nameServiceIP,
                                     int32_t nameServicePort)
{
    const ServerNameParts parts = decompose(serverName);
    Compose(parts.logicalName, parts.serverType, parts.serverUuid, nameServiceIP, serverName,
            nameServicePort);
}
