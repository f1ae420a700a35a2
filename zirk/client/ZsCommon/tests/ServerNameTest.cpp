#include <gtest/gtest.h>

#include "ZqServerName.h"
#include "ZqServerType.h"

namespace {

struct LogicalCase {
    const char* name;
    const char* company;
    const char* department;
    const char* shortName;
};

TEST(ZqLogicalName, DecomposeSplitsAtTheLastTwoTildes)
{
    const LogicalCase cases[] = {
        {"Firm~Dept~Short", "Firm", "Dept", "Short"},
        {"Dept~Short", "", "Dept", "Short"},
        {"Short", "", "", "Short"},
        {"A~B~C~D", "A~B", "C", "D"},
        {"~Short", "", "", "Short"},
        {"Firm~Dept~", "Firm", "Dept", ""},
        {"~~", "", "", ""},
        {"~Dept~Short", "", "Dept", "Short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string company = "x", department = "x", shortName = "x";
        ASSERT_TRUE(ZqLogicalName::Decompose(c.name, company, department, shortName));
        EXPECT_EQ(company, c.company);
        EXPECT_EQ(department, c.department);
        EXPECT_EQ(shortName, c.shortName);
        EXPECT_EQ(ZqLogicalName::GetCompany(c.name), c.company);
        EXPECT_EQ(ZqLogicalName::GetDepartment(c.name), c.department);
        EXPECT_EQ(ZqLogicalName::GetShortName(c.name), c.shortName);
    }
}

TEST(ZqLogicalName, ComposeAndEmptyName)
{
    std::string name;
    EXPECT_TRUE(ZqLogicalName::Compose("Firm", "Dept", "Short", name));
    EXPECT_EQ(name, "Firm~Dept~Short");
    EXPECT_TRUE(ZqLogicalName::Compose("", "", "", name));
    EXPECT_EQ(name, "~~");

    std::string company = "c", department = "d", shortName = "s";
    EXPECT_FALSE(ZqLogicalName::Decompose("", company, department, shortName));
    EXPECT_EQ(company + department + shortName, "cds");
    EXPECT_EQ(ZqLogicalName::GetShortName(""), "");
}

struct ServerCase {
    const char* name;
    const char* logical;
    const char* type;
    const char* uuid;
    const char* ip;
    int32_t port;  // expected, starting from 4711
};

TEST(ZqServerName, DecomposeFollowsTheFieldRules)
{
    const ServerCase cases[] = {
        {"L|ARCHIVE|U|10.0.0.5|5000", "L", "ARCHIVE", "U", "10.0.0.5", 5000},
        {"L|ARCHIVE|U", "L", "ARCHIVE", "U", "", 4711},
        {"L|ARCHIVE|U|10.0.0.5", "L", "ARCHIVE", "U", "10.0.0.5", 4711},
        {"L|ARCHIVE|U|10.0.0.5|", "L", "ARCHIVE", "U", "10.0.0.5", 0},
        {"L|ARCHIVE|U|10.0.0.5|5000|rest", "L", "ARCHIVE", "U", "10.0.0.5", 5000},
        {"L|ARCHIVE", "L", "ARCHIVE", "", "", 4711},
        {"L|ARCHIVE|", "L", "ARCHIVE", "", "", 0},
        {"L|", "L", "", "", "", 0},
        {"Firm~Dept~Short", "Firm~Dept~Short", "", "", "", 4711},
        {"|ARCHIVE|U||0", "", "ARCHIVE", "U", "", 0},
        {"L|ARCHIVE|U||-1", "L", "ARCHIVE", "U", "", -1},
        {"L|T|U|ip| 42x", "L", "T", "U", "ip", 42},
        {"L|T|U|ip|abc", "L", "T", "U", "ip", 0},
        {"L|T|U|ip|99999999999", "L", "T", "U", "ip", 2147483647},
        {"L|T|U|ip|-99999999999", "L", "T", "U", "ip", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string logical = "x", type = "x", uuid = "x", ip = "x";
        int32_t port = 4711;
        ASSERT_TRUE(ZqServerName::Decompose(c.name, logical, type, uuid, ip, port));
        EXPECT_EQ(logical, c.logical);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(uuid, c.uuid);
        EXPECT_EQ(ip, c.ip);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(ZqServerName::GetLogicalName(c.name), c.logical);
        EXPECT_EQ(ZqServerName::GetServerType(c.name), c.type);
        EXPECT_EQ(ZqServerName::GetServerUuid(c.name), c.uuid);
        EXPECT_EQ(ZqServerName::GetNameServiceIP(c.name), c.ip);
        EXPECT_EQ(ZqServerName::GetNameServicePort(c.name), c.port == 4711 ? 0 : c.port);
    }
}

TEST(ZqServerName, DecomposeOfEmptyNameTouchesNothing)
{
    std::string logical = "l", type = "t", uuid = "u", ip = "i";
    int32_t port = 7;
    EXPECT_FALSE(ZqServerName::Decompose("", logical, type, uuid, ip, port));
    EXPECT_EQ(logical + type + uuid + ip, "ltui");
    EXPECT_EQ(port, 7);
}

TEST(ZqServerName, ComposeNeedsNameTypeAndUuid)
{
    std::string name = "before";
    EXPECT_TRUE(ZqServerName::Compose("L", "ARCHIVE", "U", "", name, 0));
    EXPECT_EQ(name, "L|ARCHIVE|U||0");
    EXPECT_TRUE(ZqServerName::Compose("L", "ARCHIVE", "U", "1.2.3.4", name, -1));
    EXPECT_EQ(name, "L|ARCHIVE|U|1.2.3.4|-1");

    name = "before";
    EXPECT_FALSE(ZqServerName::Compose("L", "ARCHIVE", "", "1.2.3.4", name, 10));
    EXPECT_FALSE(ZqServerName::Compose("", "ARCHIVE", "U", "1.2.3.4", name, 10));
    EXPECT_FALSE(ZqServerName::Compose("L", "", "U", "1.2.3.4", name, 10));
    EXPECT_EQ(name, "before");
}

TEST(ZqServerName, RoundTripAndLogicalParts)
{
    std::string logical, name;
    ZqLogicalName::Compose("Firm", "Dept", "Short", logical);
    ASSERT_TRUE(ZqServerName::Compose(logical, "PORTAL", "1b4e28ba-2fa1-11d2-883f-0016d3cca427",
                                      "10.0.0.5", name, 5000));
    EXPECT_EQ(ZqServerName::GetCompany(name), "Firm");
    EXPECT_EQ(ZqServerName::GetDepartment(name), "Dept");
    EXPECT_EQ(ZqServerName::GetShortName(name), "Short");
    EXPECT_EQ(ZqServerName::GetServerUuid(name), "1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    EXPECT_EQ(ZqServerName::GetNameServicePort(name), 5000);
    EXPECT_EQ(ZqServerName::GetCompany("|ARCHIVE|U|ip|1"), "");
}

TEST(ZqServerName, SetNewNameService)
{
    std::string name = "L|ARCHIVE|U|1.2.3.4|10";
    ZqServerName::SetNewNameService(name, "5.6.7.8", 20);
    EXPECT_EQ(name, "L|ARCHIVE|U|5.6.7.8|20");

    name = "L|ARCHIVE||1.2.3.4|10";
    ZqServerName::SetNewNameService(name, "5.6.7.8", 20);
    EXPECT_EQ(name, "L|ARCHIVE||1.2.3.4|10");

    name.clear();
    ZqServerName::SetNewNameService(name, "5.6.7.8", 20);
    EXPECT_EQ(name, "");
}

TEST(ZqTypes, TablesMapBothWays)
{
    const std::pair<ZqServerType::ZqServerTypeId, const char*> servers[] = {
        {ZqServerType::SrvNameServer, "NAME_SERVER"}, {ZqServerType::SrvPortal, "PORTAL"},
        {ZqServerType::SrvArchive, "ARCHIVE"},        {ZqServerType::SrvCatalog, "CATALOG"},
        {ZqServerType::SrvService, "SERVICE"},
    };
    for (const auto& [id, text] : servers) {
        std::string s;
        ZqServerType::ZqServerTypeId back = ZqServerType::SrvNone;
        EXPECT_TRUE(ZqServerType::TypeStr(id, s));
        EXPECT_EQ(s, text);
        EXPECT_TRUE(ZqServerType::TypeId(text, back));
        EXPECT_EQ(back, id);
    }
    const std::pair<ZqManagerType::ZqManagerTypeId, const char*> managers[] = {
        {ZqManagerType::MgrName, "NAMEMANAGER"},
        {ZqManagerType::MgrPortal, "PORTALMANAGER"},
        {ZqManagerType::MgrArchive, "ARCHIVEMANAGER"},
        {ZqManagerType::MgrTypeCatalog, "TYPECATALOGMANAGER"},
        {ZqManagerType::MgrService, "SERVICEMANAGER"},
    };
    for (const auto& [id, text] : managers) {
        std::string s;
        ZqManagerType::ZqManagerTypeId back = ZqManagerType::MgrNone;
        EXPECT_TRUE(ZqManagerType::TypeStr(id, s));
        EXPECT_EQ(s, text);
        EXPECT_TRUE(ZqManagerType::TypeId(text, back));
        EXPECT_EQ(back, id);
    }
    const std::pair<ZqAccessType::ZqAccessTypeId, const char*> kinds[] = {
        {ZqAccessType::AccRead, "Read"}, {ZqAccessType::AccWrite, "Write"}};
    for (const auto& [id, text] : kinds) {
        std::string s;
        ZqAccessType::ZqAccessTypeId back = ZqAccessType::AccNone;
        EXPECT_TRUE(ZqAccessType::TypeStr(id, s));
        EXPECT_EQ(s, text);
        EXPECT_TRUE(ZqAccessType::TypeId(text, back));
        EXPECT_EQ(back, id);
    }
}

TEST(ZqTypes, UnknownTextsAndIds)
{
    for (const char* text : {"archive", " ARCHIVE", "ARCHIVE ", "", "Archive"}) {
        SCOPED_TRACE(text);
        auto id = ZqServerType::SrvPortal;
        EXPECT_FALSE(ZqServerType::TypeId(text, id));
        EXPECT_EQ(id, ZqServerType::SrvNone);
    }
    std::string s = "x";
    EXPECT_FALSE(ZqServerType::TypeStr(ZqServerType::SrvNone, s));
    EXPECT_EQ(s, "");
    s = "x";
    EXPECT_FALSE(ZqAccessType::TypeStr(static_cast<ZqAccessType::ZqAccessTypeId>(3), s));
    EXPECT_EQ(s, "");
    s = "x";
    EXPECT_FALSE(ZqManagerType::TypeStr(static_cast<ZqManagerType::ZqManagerTypeId>(-1), s));
    EXPECT_EQ(s, "");
    auto access = ZqAccessType::AccWrite;
    EXPECT_FALSE(ZqAccessType::TypeId("READ", access));
    EXPECT_EQ(access, ZqAccessType::AccNone);
}

} // namespace
