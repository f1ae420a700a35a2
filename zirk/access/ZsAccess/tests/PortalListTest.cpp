// The portal list against the loopback model server's name service: the
// portals of every name server listed in server-list files, each name server
// asked once under one name, a failed one asked again, and each portal listed
// once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "TestPeer.h"
#include "ZdcNameObject.h"
#include "ZdiResult.h"

using accesstest::joined;
using accesstest::ListEntry;
using accesstest::messageOf;
using accesstest::ModelServer;
using accesstest::recordsOf;
using accesstest::serverName;
using accesstest::textOf;

namespace fs = std::filesystem;

namespace {

// Two portals and an archive run; the name service also lists a repeat of the
// first portal and entries that are not portals.
const std::string kListServers =
    "server portal PORTAL uuid-p\n"
    "server portal2 PORTAL uuid-q\n"
    "server arkiv ARCHIVE uuid-a\n"
    "listed Firma~Avd~portal|PORTAL|uuid-p|127.0.0.1|{ns}\n"
    "listed Firma~Avd~nesten|PORTALX|uuid-x|127.0.0.1|1\n"
    "listed Firma~Avd~liten|portal|uuid-y|127.0.0.1|1\n"
    "listed Firma~Avd~navn|NAME_SERVER|uuid-n|127.0.0.1|1\n";

std::string nameServerEntry(const std::string& uuid, int port)
{
    return "Firma~Avd~navn|NAME_SERVER|" + uuid + "|127.0.0.1|" + std::to_string(port);
}

struct Portal {
    std::string serverName, address;
    int port = 0;
    std::string description;
    bool operator==(const Portal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Portal& p)
{
    return out << "{" << p.serverName << ", " << p.address << ", " << p.port << ", '" << p.description << "'}";
}

// The portal list as getPortal hands it out.
std::vector<Portal> portals(CZsAccess& access)
{
    int count = -1;
    EXPECT_EQ(access.getNumPortals(&count), nullptr);
    std::vector<Portal> out;
    for (int i = 0; i < count; ++i) {
        ZdcNameObject* copy = nullptr;
        EXPECT_EQ(access.getPortal(i, &copy), nullptr);
        std::unique_ptr<ZdcNameObject> owned(copy);
        if (owned)
            out.push_back({owned->getServerName(), owned->getIPaddress(), owned->getPort(), owned->getDescription()});
    }
    return out;
}

class PortalList : public ::testing::Test {
protected:
    std::string list(const std::string& name, const std::vector<ListEntry>& entries)
    {
        const fs::path file = folder_ / name;
        accesstest::writeServerList(file, entries);
        return file.string();
    }
    accesstest::TempFolder temp_;
    const fs::path& folder_ = temp_.path;
};

TEST_F(PortalList, EachNameServerOnceAndEachPortalOnce)
{
    ModelServer peer(kListServers);
    const int ns = peer.port();
    const std::vector<Portal> expected = {
        {serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns, ""},
        {serverName("portal2", "PORTAL", "uuid-q", ns), "127.0.0.1", ns, ""},
    };
    // The portal entry and the archive entry of a file are not asked.
    const std::string first = list("first.xml", {{serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns},
                                                 {nameServerEntry("ns1", ns), "10.0.0.1", 1},
                                                 {serverName("arkiv", "ARCHIVE", "uuid-a", ns), "127.0.0.1", ns}});
    const std::string second = list("second.xml", {{nameServerEntry("ns1", ns), "127.0.0.1", ns}});
    // Another name server (another uuid) at the same place: asked, but it
    // only repeats the portals.
    const std::string third = list("third.xml", {{nameServerEntry("ns2", ns), "127.0.0.1", ns}});
    const std::string none = list("none.xml", {{serverName("portal", "PORTAL", "uuid-p", ns), "127.0.0.1", ns}});

    accesstest::Access access = accesstest::newAccess();
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(first, true)), "null");
    EXPECT_EQ(portals(*access), expected);
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(second, false)), "null");
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(first, false)), "null");
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(third, false)), "null");
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(none, false)), "null");
    EXPECT_EQ(portals(*access), expected);
    // A folder holds no list; clearing empties what was gathered.
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(folder_.string(), true)), "null");
    EXPECT_EQ(portals(*access), std::vector<Portal>{});
    EXPECT_EQ(textOf(access->readPortalsFromNameservers((folder_ / "missing.xml").string(), false)),
              "Serverlist do not exist");
    // Cleared, the same file asks again and gives the same list.
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(second, true)), "null");
    EXPECT_EQ(portals(*access), expected);
    // Out of range: no copy.
    ZdcNameObject* copy = nullptr;
    EXPECT_EQ(access->getPortal(2, &copy), nullptr);
    EXPECT_EQ(copy, nullptr);
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(records, (std::vector<std::string>{"ns-list", "ns-list", "ns-list"})) << joined(records);
}

TEST_F(PortalList, ANameServerThatFailedIsAskedAgain)
{
    const int port = zstest::unusedPort();
    const std::string file = list("ZsServerList.xml", {{nameServerEntry("ns1", port), "127.0.0.1", port}});
    accesstest::Access access = accesstest::newAccess();
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(file, true)), "null");
    EXPECT_EQ(portals(*access), std::vector<Portal>{});

    // Now it runs, at the same place under the same name.
    ModelServer peer(kListServers, {"--port=" + std::to_string(port)});
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(file, false)), "null");
    EXPECT_EQ(portals(*access).size(), 2u);
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(file, false)), "null");
    EXPECT_EQ(portals(*access).size(), 2u);
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(records, (std::vector<std::string>{"ns-list"})) << joined(records);
}

TEST_F(PortalList, ANameServiceOfAnotherVersionStopsTheListWithWhatCameBefore)
{
    ModelServer good(kListServers);
    ModelServer old("nameservice version=4\n");
    // In uuid order: the good one first.
    const std::string file = list("ZsServerList.xml", {{nameServerEntry("ns2", old.port()), "127.0.0.1", 1},
                                                       {nameServerEntry("ns1", good.port()), "127.0.0.1", 1}});
    accesstest::Access access = accesstest::newAccess();
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(file, true)), messageOf(74));
    EXPECT_EQ(portals(*access).size(), 2u);
    // The one that failed is asked again; the good one is not.
    EXPECT_EQ(textOf(access->readPortalsFromNameservers(file, false)), messageOf(74));
    EXPECT_EQ(portals(*access).size(), 2u);
    access.reset();
    EXPECT_EQ(recordsOf(good.finish(), "ns-list").size(), 1u);
    old.finish();
}

}  // namespace
