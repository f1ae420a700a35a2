// Connecting: the version handshake against the peer, failures of resolving
// and connecting, socket options, the local host, reconnecting and abort.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "LinkTestSupport.h"

using namespace linktest;
using zstest::hex;
using zstest::TestPeer;

namespace {

const std::string kWrongVersion = "CC_WRONG_COMMUNICATION_VERSION";

CClientComSettings quickHandshake()
{
    CClientComSettings s;
    s.handshakeTimeoutMs = 100;
    return s;
}

struct HandshakeCase {
    std::string name;
    std::string script;  // the peer's side
    std::string identity;
    bool result;
    std::string error;
    bool connectedAfter;                 // IsConnected right after Connect
    std::vector<std::string> peerSaw;    // after Disconnect
};

void PrintTo(const HandshakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Handshake : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(Handshake, AgainstPeer)
{
    const HandshakeCase& c = GetParam();
    TestPeer peer(c.script);
    CClientCom link;
    link.SetSettings(quickHandshake());
    std::string error = "old text";
    EXPECT_EQ(link.Connect("127.0.0.1", peer.port(), c.identity, error), c.result);
    if (c.result)
        EXPECT_EQ(error, "old text");  // untouched on success
    else
        EXPECT_PRED2(textMatches, c.error, error);
    EXPECT_EQ(link.IsConnected(), c.connectedAfter);
    link.Disconnect();
    link.Disconnect();  // the second does nothing: one goodbye at most
    EXPECT_FALSE(link.IsConnected());
    auto saw = peer.finish();
    EXPECT_PRED2(linesMatch, c.peerSaw, saw) << joined(saw);
}

const std::string kOpaque("\x01\x00\xff\x9f a\n", 7);

INSTANTIATE_TEST_SUITE_P(
    Link, Handshake,
    ::testing::Values(
        HandshakeCase{"Version5", "handshake\nread-all", kIdentity, true, "", true,
                      lines({"identity 616263", "goodbye", "eof"})},
        HandshakeCase{"Version5ByteByByte", "mode split\nhandshake\nread-all", kIdentity, true, "", true,
                      lines({"identity 616263", "goodbye", "eof"})},
        HandshakeCase{"Version5AfterWhiteSpace", "send raw 0a09\nhandshake\nread-all", kIdentity, true, "", true,
                      lines({"identity 616263", "goodbye", "eof"})},
        HandshakeCase{"EmptyIdentity", "handshake\nread-all", "", true, "", true,
                      lines({"identity ", "goodbye", "eof"})},
        HandshakeCase{"OpaqueIdentityBytes", "handshake\nread-all", kOpaque, true, "", true,
                      lines({"identity " + hex(kOpaque), "goodbye", "eof"})},
        HandshakeCase{"Version4", "send int 4\nread-all", kIdentity, false, kWrongVersion, true,
                      lines({"goodbye", "eof"})},
        HandshakeCase{"Version6", "send int 6\nread-all", kIdentity, false, kWrongVersion, true,
                      lines({"goodbye", "eof"})},
        HandshakeCase{"VersionNegative", "send int -5\nread-all", kIdentity, false, kWrongVersion, true,
                      lines({"goodbye", "eof"})},
        // 4294967301 is 5 in 32 bits: a range check, not a wrap.
        HandshakeCase{"VersionOutOfRange", "send int 4294967301\nread-all", kIdentity, false, kWrongVersion,
                      true, lines({"goodbye", "eof"})},
        HandshakeCase{"VersionNotANumber", "send int 5a\nread-all", kIdentity, false, kWrongVersion, true,
                      lines({"goodbye", "eof"})},
        HandshakeCase{"VersionOverlong", "send int 000000000005\nread-all", kIdentity, false, kWrongVersion,
                      true, lines({"goodbye", "eof"})},
        // Silence: the time limit closes the socket, so there is no goodbye.
        HandshakeCase{"SilentServer", "read-all", kIdentity, false, kWrongVersion, false, lines({"eof"})},
        HandshakeCase{"DigitWithoutSpace", "send raw 35\nread-all", kIdentity, false, kWrongVersion, false,
                      lines({"eof"})},
        HandshakeCase{"ClosedBeforeVersion", "close", kIdentity, false, kWrongVersion, true, lines({})}),
    [](const auto& info) { return info.param.name; });

TEST(Link, ConnectRefused)
{
    CClientCom link;
    std::string error;
    EXPECT_FALSE(link.Connect("127.0.0.1", zstest::unusedPort(), kIdentity, error));
    EXPECT_EQ(error, "Error 949: Exception i CClientComImpl::Connect: connect: Connection refused");
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.NativeHandle(), -1);
}

TEST(Link, ConnectPortOutOfRange)
{
    for (int port : {-1, 65536, 70000}) {
        CClientCom link;
        std::string error;
        EXPECT_FALSE(link.Connect("127.0.0.1", port, kIdentity, error));
        EXPECT_EQ(error, "Error 949: Exception i CClientComImpl::Connect: resolve: port " + std::to_string(port) +
                             " is out of range");
    }
}

TEST(Link, SocketOptionsFollowTheSettings)
{
    TestPeer peer("handshake\nread-all");
    CClientCom link;
    CClientComSettings s;
    s.keepAliveIdleS = 45;
    s.keepAliveIntervalS = 7;
    s.keepAliveProbes = 3;
    link.SetSettings(s);
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), kIdentity, error)) << error;
    auto get = [&](int level, int name) {
        int v = -1;
        socklen_t len = sizeof v;
        EXPECT_EQ(::getsockopt(link.NativeHandle(), level, name, &v, &len), 0);
        return v;
    };
    EXPECT_EQ(get(IPPROTO_TCP, TCP_NODELAY), 1);
    EXPECT_EQ(get(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(get(IPPROTO_TCP, TCP_KEEPIDLE), 45);
    EXPECT_EQ(get(IPPROTO_TCP, TCP_KEEPINTVL), 7);
    EXPECT_EQ(get(IPPROTO_TCP, TCP_KEEPCNT), 3);
}

TEST(Link, NewLinksTakeTheDefaultSettings)
{
    CClientComSettings before = CClientCom::DefaultSettings();
    EXPECT_EQ(before.handshakeTimeoutMs, 10000);
    EXPECT_EQ(before.ioTimeoutMs, 0);
    CClientComSettings s = before;
    s.maxTextBytes = 1234;
    CClientCom::SetDefaultSettings(s);
    EXPECT_EQ(CClientCom().GetSettings().maxTextBytes, 1234);
    CClientCom::SetDefaultSettings(before);
    EXPECT_EQ(CClientCom().GetSettings().maxTextBytes, before.maxTextBytes);
}

TEST(Link, SecondConnectSaysGoodbyeFirst)
{
    TestPeer peer("handshake\nread-all\naccept\nhandshake\nread-all");
    CClientCom link;
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), "a", error)) << error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), "b", error)) << error;
    link.Disconnect();
    auto saw = peer.finish();
    EXPECT_EQ(saw, lines({"identity 61", "goodbye", "eof", "identity 62", "goodbye", "eof"}));
}

TEST(Link, AbortEndsAWaitForTheVersion)
{
    TestPeer peer("read-all");
    CClientCom link;
    CClientComSettings s;
    s.handshakeTimeoutMs = 0;  // no limit: only the abort can end the wait
    link.SetSettings(s);
    std::string error;
    bool result = true;
    std::thread caller([&] { result = link.Connect("127.0.0.1", peer.port(), kIdentity, error); });
    link.Abort();
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_PRED2(textMatches, "Error 949: Exception i CClientComImpl::Connect: ...", error);
    EXPECT_NE(error.find("Operation canceled"), std::string::npos) << error;
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(link.IsAborted());
    link.Disconnect();
    // The abort may come before the connection is made; the peer still waits for one then.
    if (error.find("connect: ") != std::string::npos) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(peer.port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    EXPECT_EQ(peer.finish(), lines({"eof"}));
}

bool hostsFileNames(const std::string& name)
{
    std::ifstream hosts("/etc/hosts");
    std::string word;
    while (hosts >> word)
        if (word == name)
            return true;
    return false;
}

TEST(Link, LocalHostInfo)
{
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    // Only a name that the hosts file resolves: no lookup may leave the machine.
    if (!hostsFileNames(name))
        GTEST_SKIP() << "the host name is not in /etc/hosts";
    CClientCom link;
    std::string host, address;
    ASSERT_TRUE(link.GetHostInfo(host, address));
    EXPECT_FALSE(host.empty());
    in_addr a{};
    EXPECT_EQ(::inet_pton(AF_INET, address.c_str(), &a), 1) << address;
}

TEST(Link, EmptyHostIsTheLocalHost)
{
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    if (!hostsFileNames(name))
        GTEST_SKIP() << "the host name is not in /etc/hosts";
    CClientCom link;
    std::string host, address;
    ASSERT_TRUE(link.GetHostInfo(host, address));
    if (address != "127.0.0.1")
        GTEST_SKIP() << "the host name is " << address << ", not the peer's address";
    TestPeer peer("handshake\nread-all");
    std::string error;
    EXPECT_TRUE(link.Connect("", peer.port(), kIdentity, error)) << error;
    link.Disconnect();
    EXPECT_EQ(peer.finish(), lines({"identity 616263", "goodbye", "eof"}));
}

}  // namespace
