// The name-service client against the peer's name service: every command
// with good, empty, large, malformed, cut and stalled answers; connecting
// through server objects; the identity and the settings it is read from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <sstream>
#include <thread>

#include "CZsClientCommunication.h"
#include "CZsNameServiceAPI.h"
#include "Folders.h"
#include "RegStore.h"
#include "TestPeer.h"
#include "ZdaServer.h"
#include "ZqCryptString.h"
#include "ZqStringConvert.h"

using plat::RegRoot;
using plat::RegStore;
using plat::RegValue;
using zstest::hex;
using zstest::TestPeer;
namespace fs = std::filesystem;

namespace {

// The tests write their settings below this key. It has to equal the product key that the library
// asks for, otherwise the values would never be found.
const std::string kProduct = "SOFTWARE\\Ovrind as\\ZIRK";
// The identity expected from the client when no identity setting is present; Session::finish()
// compares against it.
const std::string kDefaultIdentity = "ZIRK NameService Client 3f9c2e71a0b4";
// A composite server name has five parts divided by '|'. The third, uuid-a, is the UUID, the only
// part that an address request sends.
const std::string kArchive = "Firma~Avd~Arkiv|ARCHIVE|uuid-a|127.0.0.1|9000";

std::vector<std::string> lines(std::initializer_list<std::string> l)
{
    return std::vector<std::string>(l);
}

std::string joined(const std::vector<std::string>& v)
{
    std::ostringstream out;
    for (const auto& s : v)
        out << "  [" << s << "]\n";
    return out.str();
}

// Turns two hex digits into one byte, so "4a" gives 'J'. A single digit left over at the end is
// dropped.
std::string unhex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

// The brackets keep the names apart and make blanks and empty names visible in a failure message.
// An empty list gives an empty text.
std::string describe(const std::list<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += "[" + n + "]";
    return out;
}

// Every test runs on a registry of its own.
class NameService : public ::testing::Test {
protected:
    // The old value of the variable is copied before use() overwrites it, because the pointer from
    // getenv() may not outlive the setenv() call. The store is a subfolder, which leaves room
    // beside it for the scratch folder of setMachine().
    void SetUp() override
    {
        const char* old = std::getenv("ZS_REGISTRY_DIR");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        folder_ = plat::makeTempFolder("zsns-reg-");
        fs::create_directories(folder_ / "store");
        use(folder_ / "store");
    }

    void TearDown() override
    {
        if (saved_)
            setenv("ZS_REGISTRY_DIR", saved_->c_str(), 1);
        else
            unsetenv("ZS_REGISTRY_DIR");
        // The reload has to follow the change of the variable. The store is one object for the
        // whole process and would otherwise still hold the values of this test when the next one
        // starts.
        RegStore::instance().reload();
        std::error_code ec;
        // With an error code given, a folder that cannot be removed does not throw out of the
        // teardown.
        fs::remove_all(folder_, ec);
    }

    // Both steps belong together: the variable names the folder, and the reload makes the
    // process-wide store read it.
    static void use(const fs::path& dir)
    {
        setenv("ZS_REGISTRY_DIR", dir.c_str(), 1);
        RegStore::instance().reload();
    }

    static void setUser(const std::string& key, const std::string& name, const RegValue& value)
    {
        // A fatal assertion in a helper ends the helper only; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(RegStore::instance().setValue(RegRoot::CurrentUser, convert_string(key),
                                                  convert_string(name), value));
    }

    static void setClient(const std::string& name, const RegValue& value)
    {
        setUser(kProduct + "\\Client", name, value);
    }

    // The machine's store is read-only: it is written as a user store
    // elsewhere and put in place.
    void setMachine(const std::string& key, const std::string& name, const RegValue& value)
    {
        const fs::path scratch = folder_ / "machine-scratch";
        // The folder may exist from an earlier call in the same test, which create_directories()
        // accepts. For the same reason the copy below may overwrite the machine's file.
        fs::create_directories(scratch);
        use(scratch);
        setUser(key, name, value);
        fs::copy_file(scratch / "user.reg", folder_ / "store" / "machine.reg",
                      fs::copy_options::overwrite_existing);
        // Goes back to the store of the test, and the reload in use() takes in the machine file
        // just copied. Without it the library would read the scratch folder, where the value is a
        // user value.
        use(folder_ / "store");
    }

    // Lets a stalled answer fail after 200 ms instead of the default 30000. The limit is part of
    // the connection's link settings, so this is called before the Session is made.
    static void shortLimit() { setClient("NAMESERVICE_TIMEOUT_MS", RegValue::string(u"200")); }

    fs::path folder_;
    std::optional<std::string> saved_;
};

// A facade connected to the peer's name service with the given table.
class Session {
public:
    // The result starts at 1, so that a 0 afterwards was surely written by the facade. The server
    // object ends with this constructor while the facade lives on; a facade that kept the pointer
    // would be left with a dangling one.
    explicit Session(const std::string& table) : peer(table, "nameservice")
    {
        int result = 1;
        ZdaServer server;
        server.setType("NAME_SERVER");
        server.addDcfConnection(new ZdaDcfConnection(false, false, "127.0.0.1", peer.port()));
        api = std::make_unique<CZsNameServiceAPI>(&server, result);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(api->isConnected());
    }
    // Ends the facade (it says goodbye) and returns what the peer saw after
    // the identity, which must be the name-service identity.
    std::vector<std::string> finish(const std::string& identity = kDefaultIdentity)
    {
        // The facade goes first, since its destructor sends the goodbye. Only then does the peer's
        // record hold the entries that close a session.
        api.reset();
        auto saw = peer.finish();
        EXPECT_FALSE(saw.empty());
        if (saw.empty())
            return saw;
        // The first entry is the word identity and the hex digits of the bytes received. They are
        // decoded and unscrambled here, and the entry is removed, so that the expected lists of
        // the tests can begin with the first request.
        const std::string prefix = "identity ";
        EXPECT_EQ(saw.front().rfind(prefix, 0), 0u) << saw.front();
        const std::string scrambled = unhex(saw.front().substr(prefix.size()));
        EXPECT_EQ(ZqCryptString(scrambled).GetReadableString(), identity);
        EXPECT_EQ(scrambled.find(identity), std::string::npos);  // never in the clear
        saw.erase(saw.begin());
        return saw;
    }
    // Declared before the facade: members are destroyed in reverse order, so the facade still has
    // its peer when it says goodbye, even in a test that never calls finish().
    TestPeer peer;
    std::unique_ptr<CZsNameServiceAPI> api;
};

// What the peer records when a client leaves in good order: the goodbye and then the end of the
// connection.
const auto kBye = lines({"goodbye", "eof"});

ZdaDcfConnection* connection(int port, bool deleted = false)
{
    return new ZdaDcfConnection(false, deleted, "127.0.0.1", port);
}


// ---------------------------------------------------------------- scenario table

struct Scenario {
    // Also used as the name of the test case, so it may hold only letters, digits and underscores
    // and must be unique within its suite.
    std::string name;
    std::string table;  // the peer's settings
    // Runs the requests and describes their results.
    std::function<std::string(CZsNameServiceAPI&)> call;
    // The text that call returns, the return code first and then the outputs, as in "0 arkiv1
    // 4711".
    std::string expected;
    std::vector<std::string> peerSaw;  // after the identity
    // Set where the peer stalls; the request would otherwise wait for the default limit.
    bool shortLimit = false;
};

// Googletest finds this function through the type and prints the name; without it a failure would
// show the bytes of the object.
void PrintTo(const Scenario& c, std::ostream* os)
{
    *os << c.name;
}

// Host and port start with values that no answer contains. The result "999  0" therefore proves
// that both were reset: the empty host lies between the two blanks. An untouched pair would read
// "999 stale 77".
std::function<std::string(CZsNameServiceAPI&)> address(const std::string& name)
{
    return [name](CZsNameServiceAPI& api) {
        std::string host = "stale";
        int port = 77;
        int rc = api.getAddressOfServer(name, host, port);
        return std::to_string(rc) + " " + host + " " + std::to_string(port);
    };
}

// The list starts with an entry of the caller's. It has to come first in the result, which shows
// that names are appended, and it has to be the only one left after a failure.
std::function<std::string(CZsNameServiceAPI&)> servers()
{
    return [](CZsNameServiceAPI& api) {
        std::list<std::string> names = {"mine"};
        int rc = api.getAllExistingServers(&names);
        return std::to_string(rc) + " " + describe(names);
    };
}

// Wraps a request without arguments, whose return code is its whole result.
std::function<std::string(CZsNameServiceAPI&)> op(int (CZsNameServiceAPI::*fn)())
{
    return [fn](CZsNameServiceAPI& api) { return std::to_string((api.*fn)()); };
}

// Adds the orderly end to the expected requests. The second argument is false where the peer
// closes the connection or stops, because no goodbye reaches it then.
std::vector<std::string> saw(std::initializer_list<std::string> requests, bool bye = true)
{
    std::vector<std::string> out(requests);
    if (bye)
        out.insert(out.end(), kBye.begin(), kBye.end());
    return out;
}

// The peer records a number in decimal and a text as the hex digits of its bytes, in the order in
// which they arrive.
const std::string k300 = "msg-int 300";
const std::string kUuidA = "msg-text " + hex("uuid-a");
const std::string kTableA = "server arkiv1 4711 " + kArchive;

// One test body for the three tables below. Each case compares the result of a request and also
// what went over the line for it.
class Scenarios : public NameService, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Scenarios, Run)
{
    const Scenario& c = GetParam();
    // Has to come before the Session, which connects with the limit found at that moment.
    if (c.shortLimit)
        shortLimit();
    Session s(c.table);
    EXPECT_EQ(c.call(*s.api), c.expected);
    // The record is taken after the request has returned, and it ends the facade. It shows values
    // sent too many, too few or in the wrong order, which the return code alone would hide.
    auto seen = s.finish();
    EXPECT_EQ(seen, c.peerSaw) << joined(seen);
}

// In the scripts, 300:0 is the reply to the command itself and 300 alone the reply that follows
// the name; 100:1 further down is the reply to the first value after the command. A flag inside
// saw() says whether a goodbye is expected, a last argument outside it asks for the short limit.
// Codes of the name service, such as 999 or 17, are passed on, while an answer without both host
// and port gives -9.
INSTANTIATE_TEST_SUITE_P(
    Address, Scenarios,
    ::testing::Values(
        Scenario{"ByCompositeName", kTableA, address(kArchive), "0 arkiv1 4711", saw({k300, kUuidA})},
        Scenario{"ByBareUuid", kTableA, address("uuid-a"), "0 arkiv1 4711", saw({k300, kUuidA})},
        Scenario{"ByteByByte", "mode split\n" + kTableA, address(kArchive), "0 arkiv1 4711",
                 saw({k300, kUuidA})},
        // A name with no UUID part goes as it stands.
        Scenario{"NameWithoutUuid", kTableA, address("Firma~Avd~Arkiv|ARCHIVE"), "999  0",
                 saw({k300, "msg-text " + hex("Firma~Avd~Arkiv|ARCHIVE")})},
        Scenario{"NotRunning", "", address("uuid-x"), "999  0", saw({k300, "msg-text " + hex("uuid-x")})},
        Scenario{"OtherCode", "unknown-code 17", address("uuid-x"), "17  0", saw({k300, "msg-text " + hex("uuid-x")})},
        Scenario{"AnswerToTheCommandItself",
                 "on 300:0 send msg-text early; send msg-int 5; send end\non 300 send end", address("uuid-a"),
                 "0 early 5", saw({k300, kUuidA})},
        Scenario{"ExtraValuesIgnored", "on 300 send msg-text h; send msg-int 1; send msg-text x; send msg-int 2; send end",
                 address("uuid-a"), "0 h 1", saw({k300, kUuidA})},
        // Answers that give no address are failures, not an empty address.
        Scenario{"CodeZeroAlone", "on 300 send msg-int 0; send end", address("uuid-a"), "-9  0", saw({k300, kUuidA})},
        Scenario{"HostWithoutPort", "on 300 send msg-text arkiv1; send end", address("uuid-a"), "-9  0",
                 saw({k300, kUuidA})},
        Scenario{"PortAsText", "on 300 send msg-text arkiv1; send msg-text 4711; send end", address("uuid-a"),
                 "-9  0", saw({k300, kUuidA})},
        Scenario{"NoAnswer", "on 300 send end", address("uuid-a"), "-9  0", saw({k300, kUuidA})},
        Scenario{"BadToken", "on 300 send int x1; send end", address("uuid-a"), "-9  0", saw({k300, kUuidA})},
        Scenario{"CloseInTheAnswer", "on 300 send msg-text arkiv1; close", address("uuid-a"), "-9  0",
                 saw({k300, kUuidA}, false)},
        // The command's reply fails: the name is not sent after it.
        Scenario{"CloseAfterTheCommand", "on 300:0 close", address("uuid-a"), "-9  0", saw({k300}, false)},
        Scenario{"Stall", "on 300 stall", address("uuid-a"), "-9  0", saw({k300, kUuidA}), true},
        Scenario{"StallInTheAnswer", "on 300 send msg-text arkiv1; stall", address("uuid-a"), "-9  0",
                 saw({k300, kUuidA}), true}),
    [](const auto& info) { return info.param.name; });

const std::string k400 = "msg-int 400";

std::string manyNames(int n)
{
    std::string out = "0 [mine]";
    for (int i = 0; i < n; ++i)
        out += "[Firma~Avd~S" + std::to_string(i) + "|ARCHIVE|uuid-" + std::to_string(i) + "|127.0.0.1|1]";
    return out;
}

// The first number of an answer opens the list: a text before it is dropped, texts after it are
// names, whatever the number says. Names become visible to the caller only when the reply has
// ended properly. After a malformed or stalled answer the client still says goodbye; after a
// closed connection it cannot.
INSTANTIATE_TEST_SUITE_P(
    Servers, Scenarios,
    ::testing::Values(
        Scenario{"Empty", "", servers(), "0 [mine]", saw({k400})},
        Scenario{"TwoAppended", "server a 1 A|NAME_SERVER|u1|h|1\nserver b 2 B~x|ARCHIVE|u2|h|1", servers(),
                 "0 [mine][A|NAME_SERVER|u1|h|1][B~x|ARCHIVE|u2|h|1]", saw({k400})},
        Scenario{"NamesWithBlanks", "server a 1 Ovrind as~Kart og data~Ark 1|ARCHIVE|u1|h|1", servers(),
                 "0 [mine][Ovrind as~Kart og data~Ark 1|ARCHIVE|u1|h|1]", saw({k400})},
        Scenario{"Large", "servers 20000", servers(), manyNames(20000), saw({k400})},
        Scenario{"LargeInOnePacket", "mode coalesce\nservers 3000", servers(), manyNames(3000), saw({k400})},
        // The count is not held against the names.
        Scenario{"FewerThanCounted", "on 400 send msg-int 5; send msg-text a; send msg-text b; send end", servers(),
                 "0 [mine][a][b]", saw({k400})},
        Scenario{"NegativeCount", "on 400 send msg-int -3; send msg-text a; send end", servers(), "0 [mine][a]",
                 saw({k400})},
        Scenario{"TextBeforeTheCount", "on 400 send msg-text early; send msg-int 1; send msg-text one; send end",
                 servers(), "0 [mine][one]", saw({k400})},
        Scenario{"NoCount", "on 400 send msg-text a; send end", servers(), "0 [mine]", saw({k400})},
        // A list cut short is no list: the caller's stays as it was.
        Scenario{"CloseInTheList", "on 400 send msg-int 3; send msg-text a; send msg-text b; close", servers(),
                 "-9 [mine]", saw({k400}, false)},
        Scenario{"BadTokenInTheList", "on 400 send msg-int 2; send msg-text a; send int -905 zz; send end", servers(),
                 "-9 [mine]", saw({k400})},
        Scenario{"StallInTheList", "on 400 send msg-int 3; send msg-text a; stall", servers(), "-9 [mine]",
                 saw({k400}), true}),
    [](const auto& info) { return info.param.name; });

const std::string k700 = "msg-int 700";

// The code for a broken reply depends on the request. getProcessId() and ResendServiceMessages()
// give -9, stopping, withdrawing and announcing give -1. For getProcessId() a -1 means something
// else: the reply was complete but held no number. A successful stop is recorded by the peer as
// stopped, with no goodbye after it.
INSTANTIATE_TEST_SUITE_P(
    Other, Scenarios,
    ::testing::Values(
        Scenario{"ProcessId", "pid 4242", op(&CZsNameServiceAPI::getProcessId), "4242", saw({k700})},
        Scenario{"ProcessIdLastValue", "on 700 send msg-int 1; send msg-int 2; send end",
                 op(&CZsNameServiceAPI::getProcessId), "2", saw({k700})},
        Scenario{"ProcessIdMissing", "on 700 send msg-text 12; send end", op(&CZsNameServiceAPI::getProcessId), "-1",
                 saw({k700})},
        Scenario{"ProcessIdCut", "on 700 send int -901; close", op(&CZsNameServiceAPI::getProcessId), "-9",
                 saw({k700}, false)},
        Scenario{"ProcessIdStall", "on 700 stall", op(&CZsNameServiceAPI::getProcessId), "-9", saw({k700}), true},
        Scenario{"Resend", "", op(&CZsNameServiceAPI::ResendServiceMessages), "0", saw({"msg-int 600"})},
        Scenario{"ResendCut", "on 600 close", op(&CZsNameServiceAPI::ResendServiceMessages), "-9",
                 saw({"msg-int 600"}, false)},
        Scenario{"Stop", "", op(&CZsNameServiceAPI::stopNameService), "0", saw({"msg-int 500", "stopped"}, false)},
        Scenario{"StopCut", "on 500 reset", op(&CZsNameServiceAPI::stopNameService), "-1",
                 saw({"msg-int 500"}, false)},
        Scenario{"StopStall", "on 500 stall", op(&CZsNameServiceAPI::stopNameService), "-1", saw({"msg-int 500"}),
                 true},
        Scenario{"Withdraw",
                 "",
                 [](CZsNameServiceAPI& api) { return std::to_string(api.informServerStop(kArchive)); },
                 "0", saw({"msg-int 200", "msg-text " + hex(kArchive)})},
        // A withdrawal that fails is reported.
        Scenario{"WithdrawCut",
                 "on 200 close",
                 [](CZsNameServiceAPI& api) { return std::to_string(api.informServerStop(kArchive)); },
                 "-1", saw({"msg-int 200", "msg-text " + hex(kArchive)}, false)},
        Scenario{"AnnounceCut",
                 "on 100:1 close",
                 [](CZsNameServiceAPI& api) { return std::to_string(api.informServerExistence(kArchive, 9100)); },
                 "-1", saw({"msg-int 100", "msg-text " + hex(kArchive)}, false)}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- announcing

TEST_F(NameService, AnnouncedServerIsFoundAndWithdrawn)
{
    setMachine(kProduct, "Machinename", RegValue::string(u"maskin1"));
    Session s("");
    EXPECT_EQ(s.api->informServerExistence(kArchive, 9100), 0);
    std::string host;
    int port = 0;
    EXPECT_EQ(s.api->getAddressOfServer(kArchive, host, port), 0);
    EXPECT_EQ(host, "maskin1");
    EXPECT_EQ(port, 9100);
    std::list<std::string> names;
    EXPECT_EQ(s.api->getAllExistingServers(&names), 0);
    EXPECT_EQ(describe(names), "[" + kArchive + "]");
    EXPECT_EQ(s.api->informServerStop(kArchive), 0);
    // The same request as before now gets the name service's code for a server that is not
    // running.
    EXPECT_EQ(s.api->getAddressOfServer(kArchive, host, port), 999);
    // The record shows the difference between the requests: announcing and withdrawing send the
    // whole composite name, asking for an address sends the UUID only, and listing sends nothing
    // but its command.
    EXPECT_EQ(s.finish(), lines({"msg-int 100", "msg-text " + hex(kArchive), "msg-text " + hex("maskin1"),
                                 "msg-int 9100", k300, kUuidA, k400, "msg-int 200", "msg-text " + hex(kArchive),
                                 k300, kUuidA, "goodbye", "eof"}));
}

TEST_F(NameService, AnnouncedWithTheHostNameWhenNoMachineName)
{
    setMachine(kProduct, "Machinename", RegValue::string(u""));
    std::string local, address;
    // The expected host name is asked from the machine that runs the test, since it differs from
    // one machine to the next.
    ASSERT_TRUE(CZsClientCommunication::GetHostInfo(local, address));
    Session s("");
    EXPECT_EQ(s.api->informServerExistence("Firma~Avd~X|ARCHIVE|u|h|1", 1), 0);
    EXPECT_EQ(s.finish(), lines({"msg-int 100", "msg-text " + hex("Firma~Avd~X|ARCHIVE|u|h|1"),
                                 "msg-text " + hex(local), "msg-int 1", "goodbye", "eof"}));
}

TEST_F(NameService, MachineNameOfAnyTypeAndLength)
{
    // A number reads as its decimal text; a long text is cut at 1023 bytes.
    setMachine(kProduct, "Machinename", RegValue::dword(42));
    Session a("");
    EXPECT_EQ(a.api->informServerExistence("n", 1), 0);
    EXPECT_EQ(a.finish(), lines({"msg-int 100", "msg-text " + hex("n"), "msg-text " + hex("42"), "msg-int 1",
                                 "goodbye", "eof"}));
    // The changed value is seen by the second session in the same process, because machineName()
    // reads the registry at each call.
    setMachine(kProduct, "Machinename", RegValue::bytes(std::string(2000, 'm')));
    Session b("");
    EXPECT_EQ(b.api->informServerExistence("n", 1), 0);
    EXPECT_EQ(b.finish(), lines({"msg-int 100", "msg-text " + hex("n"), "msg-text " + hex(std::string(1023, 'm')),
                                 "msg-int 1", "goodbye", "eof"}));
}

// ---------------------------------------------------------------- connecting

TEST_F(NameService, IdentityIsASetting)
{
    // The setting holds the readable text. finish() checks that the peer can unscramble exactly
    // this text and that it was not sent as it stands.
    setClient("NAMESERVICE_IDENTITY", RegValue::string(u"another shared identity"));
    Session s("");
    EXPECT_EQ(s.finish("another shared identity"), kBye);
}

TEST_F(NameService, MalformedScrambledIdentity)
{
    // A setting that starts like a scrambled form must be one.
    setClient("NAMESERVICE_IDENTITY", RegValue::string(u"\x01" u"ab"));
    TestPeer peer("", "nameservice");
    ZdaServer server;
    server.setType("NAME_SERVER");
    server.addDcfConnection(connection(peer.port()));
    int result = 1;
    // An identity that cannot be used is reported as -1 by the constructor, and the facade stays
    // unconnected.
    CZsNameServiceAPI refused(&server, result);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(refused.isConnected());
    setClient("NAMESERVICE_IDENTITY", RegValue::string(u""));  // the default again
    // The peer serves a single connection, so this success also shows that the refused facade did
    // not use it up.
    CZsNameServiceAPI api(&server, result);
    EXPECT_EQ(result, 0);
}

TEST_F(NameService, ConnectByHostAndPort)
{
    TestPeer peer("", "nameservice");
    // This constructor gives back no result, which leaves isConnected() as the way to learn
    // whether it worked.
    CZsNameServiceAPI api("127.0.0.1", peer.port());
    EXPECT_TRUE(api.isConnected());
    EXPECT_EQ(api.ResendServiceMessages(), 0);
}

// A server description for the connecting tests. The number in a connection is a mark and no real
// port: 0 becomes the port of the peer, any other number a port where nothing listens.
struct ServerCase {
    std::string name;
    std::string type;
    // Connections: the port of each (0: the peer's), and whether it is deleted.
    std::vector<std::pair<int, bool>> connections;
};

void PrintTo(const ServerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerObjects : public NameService, public ::testing::WithParamInterface<ServerCase> {};

// The facade reaches the peer through the connection it must use; every other
// connection points where nothing listens.
TEST_P(ServerObjects, ReachTheirNameService)
{
    const ServerCase& c = GetParam();
    TestPeer peer("", "nameservice");
    // A facade that picks the wrong connection ends up at this port and fails with a result other
    // than 0.
    const int nowhere = zstest::unusedPort();
    ZdaServer server;
    server.setType(c.type);
    for (auto [port, deleted] : c.connections)
        server.addDcfConnection(connection(port == 0 ? peer.port() : nowhere, deleted));
    int result = 1;
    {
        // The inner block ends the facade before the peer's record is read; the goodbye would be
        // missing otherwise.
        CZsNameServiceAPI api(&server, result);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(api.isConnected());
    }
    auto seen = peer.finish();
    // Identity, goodbye and end of connection. The count is a fatal assertion because the next
    // line steps over the first entry.
    ASSERT_EQ(seen.size(), 3u) << joined(seen);
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 1, seen.end()), kBye);
}

// A NAME_SERVER is reached through its first connection that is not deleted. Any other type uses
// the second one not deleted, since the first is the server's own address. In
// ArchiveDeletedDoNotCount the entries are deleted, live, deleted, live, so the fourth is used.
// The type is compared with regard to case: name_server counts as another type.
INSTANTIATE_TEST_SUITE_P(
    Connect, ServerObjects,
    ::testing::Values(ServerCase{"NameServerItself", "NAME_SERVER", {{0, false}}},
                      ServerCase{"NameServerFirstDeleted", "NAME_SERVER", {{1, true}, {0, false}}},
                      ServerCase{"ArchiveSecond", "ARCHIVE", {{1, false}, {0, false}, {1, false}}},
                      ServerCase{"ArchiveDeletedDoNotCount", "ARCHIVE", {{1, true}, {1, false}, {1, true}, {0, false}}},
                      ServerCase{"UnknownTypeSecond", "name_server", {{1, false}, {0, false}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(NameService, NoUsableConnectionMeansNoAttempt)
{
    TestPeer peer("", "nameservice");
    std::vector<std::unique_ptr<ZdaServer>> unusable;
    unusable.push_back(std::make_unique<ZdaServer>());  // no connections at all
    unusable.push_back(std::make_unique<ZdaServer>());
    unusable.back()->setType("ARCHIVE");
    unusable.back()->addDcfConnection(connection(peer.port()));  // its own address only
    unusable.push_back(std::make_unique<ZdaServer>());
    unusable.back()->setType("ARCHIVE");
    unusable.back()->addDcfConnection(connection(peer.port()));
    // A deleted second connection does not count, which leaves the server's own address and
    // nothing to reach a name service by.
    unusable.back()->addDcfConnection(connection(peer.port(), true));
    unusable.push_back(std::make_unique<ZdaServer>());
    unusable.back()->setType("NAME_SERVER");
    unusable.back()->addDcfConnection(connection(peer.port(), true));
    unusable.push_back(nullptr);
    for (const auto& server : unusable) {
        int result = 1;
        CZsNameServiceAPI api(server.get(), result);
        // Having nothing to connect to is not reported as an error. A caller has to ask
        // isConnected(), because the result is 0 here as well.
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(api.isConnected());
        std::string host = "h";
        int port = 1;
        // Without a connection the request returns at once and leaves host and port alone, unlike
        // a failed reply, which empties them.
        EXPECT_EQ(api.getAddressOfServer("uuid-a", host, port), -1);
        EXPECT_EQ(host, "h");
    }
    // The peer serves one connection: had any of them connected, this one
    // would not get through.
    CZsNameServiceAPI api("127.0.0.1", peer.port());
    EXPECT_TRUE(api.isConnected());
}

TEST_F(NameService, NotReachable)
{
    int result = 1;
    ZdaServer server;
    server.setType("NAME_SERVER");
    // There is a connection to use this time, but nobody answers at its port, so the result is -1
    // and not 0.
    server.addDcfConnection(connection(zstest::unusedPort()));
    CZsNameServiceAPI api(&server, result);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(api.isConnected());
    std::list<std::string> names = {"mine"};
    std::string host;
    int port = 0;
    EXPECT_EQ(api.getAddressOfServer("uuid-a", host, port), -1);
    EXPECT_EQ(api.getAllExistingServers(&names), -1);
    EXPECT_EQ(describe(names), "[mine]");
    // An unconnected facade gives -2 here, distinct from the -1 for a reply without a number and
    // the -9 for a failed reply.
    EXPECT_EQ(api.getProcessId(), -2);
    EXPECT_EQ(api.informServerExistence("n", 1), -1);
    EXPECT_EQ(api.informServerStop("n"), -1);
    EXPECT_EQ(api.stopNameService(), -1);
    EXPECT_EQ(api.ResendServiceMessages(), -1);
}

TEST_F(NameService, WrongVersion)
{
    TestPeer peer("version 4", "nameservice");
    int result = 1;
    ZdaServer server;
    server.setType("NAME_SERVER");
    server.addDcfConnection(connection(peer.port()));
    {
        CZsNameServiceAPI api(&server, result);
        // A peer of another version has a result of its own, and the facade counts as not
        // connected.
        EXPECT_EQ(result, -5);
        EXPECT_FALSE(api.isConnected());
    }
    // The record holds no identity entry: the version is judged before the identity is sent, and
    // the client still takes its leave.
    EXPECT_EQ(peer.finish(), kBye);
}

TEST_F(NameService, NullList)
{
    Session s("server a 1 A|ARCHIVE|u|h|1");
    // Refused before anything is sent, so the connection stays usable and ends with the usual
    // goodbye.
    EXPECT_EQ(s.api->getAllExistingServers(nullptr), -1);
    EXPECT_EQ(s.finish(), kBye);  // nothing asked
}

// ---------------------------------------------------------------- limits

TEST_F(NameService, LimitAsANumber)
{
    // The limit as a number value; the other tests store it as text. Both forms have to end a
    // stalled request.
    setClient("NAMESERVICE_TIMEOUT_MS", RegValue::dword(150));
    Session s("on 300 stall");
    std::string host;
    int port = 0;
    EXPECT_EQ(s.api->getAddressOfServer("uuid-a", host, port), -9);
    EXPECT_EQ(s.finish(), lines({k300, kUuidA, "goodbye", "eof"}));
}

TEST_F(NameService, LimitFromTheMachine)
{
    // No user value exists in this test, so the search goes on to the machine's store.
    setMachine(kProduct + "\\Client", "NAMESERVICE_TIMEOUT_MS", RegValue::string(u"150"));
    Session s("on 700 stall");
    EXPECT_EQ(s.api->getProcessId(), -9);
    EXPECT_EQ(s.finish(), lines({k700, "goodbye", "eof"}));
}

TEST_F(NameService, AbortEndsARequestWithoutLimit)
{
    // A limit of 0 means waiting without end. Only the abort can end the stalled request, and
    // without it the join below would never return.
    setClient("NAMESERVICE_TIMEOUT_MS", RegValue::string(u"0"));
    Session s("on 400 stall");
    std::list<std::string> names = {"mine"};
    int rc = 0;
    std::thread caller([&] { rc = s.api->getAllExistingServers(&names); });
    // Nothing makes the abort wait for the request. It may come before, during or after the
    // sending, and the request has to fail with -9 in each case.
    s.api->Abort();
    // The return code and the list are written by the other thread and may be read only after the
    // join.
    caller.join();
    EXPECT_EQ(rc, -9);
    EXPECT_EQ(describe(names), "[mine]");
    EXPECT_FALSE(s.api->isConnected());  // for good
    std::string host;
    int port = 0;
    // An aborted facade does not connect again: a later request finds no connection and returns
    // -1.
    EXPECT_EQ(s.api->getAddressOfServer("uuid-a", host, port), -1);
    auto seen = s.finish();
    // The request may not have gone out when the abort came first; no goodbye either way.
    EXPECT_TRUE(seen == lines({k400, "eof"}) || seen == lines({"eof"})) << joined(seen);
}

}  // namespace
