// The message layer against the peer: replies of every kind, split and
// coalesced, cut and malformed replies, files both ways, connecting,
// the goodbye, hooks that throw and abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "CClientCom.h"
#include "CZsClientCommunication.h"
#include "TestPeer.h"

using zstest::hex;
using zstest::pattern;
using zstest::TestPeer;

namespace {

const std::string kIdentity = "abc";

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

// Records what the reply loop hands to the hooks. With a folder, files are
// received into it (and answered with SendInt when answer is set); without,
// the default hook drops them.
class Recorder : public CZsClientCommunication {
public:
    using CZsClientCommunication::CZsClientCommunication;
    using CZsClientCommunication::onReceive;

    std::vector<std::string> hooks;
    std::vector<std::string> files;
    std::string folder;
    bool answerFiles = false;
    bool throwOnInt = false;

protected:
    void onReceive(std::string& text) override { hooks.push_back("text " + hex(text)); }
    void onReceive(int value) override
    {
        if (throwOnInt)
            throw std::runtime_error("hook failed");
        hooks.push_back("int " + std::to_string(value));
    }
    bool onReceiveFile() override
    {
        if (folder.empty()) {
            hooks.push_back("file");
            return CZsClientCommunication::onReceiveFile();
        }
        std::string path = folder + "/reply" + std::to_string(files.size());
        bool ok = ReceiveFile(path);
        files.push_back(zstest::readFile(path));
        hooks.push_back(ok ? "file " + std::to_string(files.back().size()) : "file-failed");
        if (answerFiles)
            SendInt(0);
        return ok;
    }
};

class TempDir {
public:
    TempDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "zsmsg-XXXXXX").string();
        path_ = ::mkdtemp(templ.data()) ? templ : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_; }

private:
    std::string path_;
};

CClientComSettings settingsWith(int32_t ioTimeoutMs, int64_t maxTextBytes = 16 * 1024 * 1024)
{
    CClientComSettings s;
    s.handshakeTimeoutMs = 2000;
    s.ioTimeoutMs = ioTimeoutMs;
    s.maxTextBytes = maxTextBytes;
    return s;
}

// A recorder connected to a peer whose script starts with the handshake.
class Session {
public:
    explicit Session(const std::string& script, const CClientComSettings& s = settingsWith(5000))
        : peer("handshake\n" + script)
    {
        CClientCom::SetDefaultSettings(s);
        int result = 1;
        client = std::make_unique<Recorder>(peer.port(), result, "127.0.0.1", kIdentity.c_str());
        CClientCom::SetDefaultSettings(CClientComSettings());
        EXPECT_EQ(result, 0) << client->GetLastError();
    }
    // Ends the client (its destructor says goodbye) and returns what the peer
    // saw after the identity.
    std::vector<std::string> finish()
    {
        client.reset();
        auto saw = peer.finish();
        EXPECT_FALSE(saw.empty());
        if (!saw.empty() && saw.front() == "identity " + hex(kIdentity))
            saw.erase(saw.begin());
        return saw;
    }
    TestPeer peer;
    std::unique_ptr<Recorder> client;
};

// ---------------------------------------------------------------- replies

struct ReplyCase {
    std::string name;
    std::string reply;  // the peer's answer to the request "send 42"
    int result;
    std::vector<std::string> hooks;
    std::vector<std::string> peerSaw;  // after the request
    CClientComSettings settings = settingsWith(2000);
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, ReachTheHooks)
{
    const ReplyCase& c = GetParam();
    Session s("read-msg\n" + c.reply + "\nread-all", c.settings);
    EXPECT_EQ(s.client->send(42), c.result) << s.client->GetLastError();
    EXPECT_EQ(s.client->hooks, c.hooks) << joined(s.client->hooks);
    std::vector<std::string> expected = {"msg-int 42"};
    expected.insert(expected.end(), c.peerSaw.begin(), c.peerSaw.end());
    auto saw = s.finish();
    EXPECT_EQ(saw, expected) << joined(saw);
}

const std::string kMixed = "send msg-int 7\nsend msg-text abc\nsend msg-int -1\nsend msg-text a b\nsend end";
const auto kMixedHooks = lines({"int 7", "text 616263", "int -1", "text 612062"});
const auto kBye = lines({"goodbye", "eof"});

INSTANTIATE_TEST_SUITE_P(
    Message, Replies,
    ::testing::Values(
        ReplyCase{"OnlyTheEnd", "send end", 0, {}, kBye},
        ReplyCase{"IntAndText", "send msg-int 7\nsend msg-text abc\nsend end", 0, lines({"int 7", "text 616263"}),
                  kBye},
        ReplyCase{"MixedWhole", kMixed, 0, kMixedHooks, kBye},
        ReplyCase{"MixedByteByByte", "mode split\n" + kMixed, 0, kMixedHooks, kBye},
        ReplyCase{"MixedInOnePacket", "mode coalesce\n" + kMixed, 0, kMixedHooks, kBye},
        ReplyCase{"EmptyText", "send msg-text\nsend end", 0, lines({"text "}), kBye},
        ReplyCase{"TextOfAnyBytes", "send msg-text-hex 00ff2d3930302000\nsend end", 0,
                  lines({"text 00ff2d3930302000"}), kBye},
        ReplyCase{"UnknownKindSkipped", "send int -902\nsend msg-int 1\nsend end", 0, lines({"int 1"}), kBye},
        // The default file hook reads the body away: its bytes are not messages.
        ReplyCase{"FileDroppedByDefault", "send msg-file 70000\nsend msg-int 7\nsend end", 0,
                  lines({"file", "int 7"}), kBye},
        ReplyCase{"EmptyFileDroppedByDefault", "mode coalesce\nsend msg-file 0\nsend msg-int 7\nsend end", 0,
                  lines({"file", "int 7"}), kBye},
        ReplyCase{"CloseAfterAValue", "send msg-int 7\nclose", -9, lines({"int 7"}), {}},
        ReplyCase{"CloseInAText", "send int -905 10\nsend raw 6162\nclose", -9, {}, {}},
        ReplyCase{"CloseInAFile", "send msg-int 1\nsend int -906 100000\nsend pattern 10\nclose", -9,
                  lines({"int 1", "file"}), {}},
        ReplyCase{"CloseBeforeTheValue", "send int -901\nclose", -9, {}, {}},
        ReplyCase{"NegativeTextLength", "send int -905 -3\nsend end", -9, {}, kBye},
        ReplyCase{"NegativeFileSize", "send int -906 -3\nsend end", -9, lines({"file"}), kBye},
        ReplyCase{"TextOverTheCap", "send msg-text hello\nsend end", -9, {}, kBye, settingsWith(2000, 4)},
        ReplyCase{"KindNotANumber", "send int x1\nsend end", -9, {}, kBye},
        ReplyCase{"KindOverlong", "send int -9000000000000\nsend end", -9, {}, kBye},
        ReplyCase{"ValueOutOfRange", "send int -901 99999999999\nsend end", -9, {}, kBye},
        ReplyCase{"StallAfterTheRequest", "", -9, {}, kBye, settingsWith(100)},
        ReplyCase{"StallInAReply", "send msg-int 3", -9, lines({"int 3"}), kBye, settingsWith(100)}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- files

class ReplyFiles : public ::testing::TestWithParam<int> {};

TEST_P(ReplyFiles, AreReceivedWhole)
{
    const int size = GetParam();
    TempDir dir;
    Session s("read-msg\nsend msg-int 8822\nsend msg-file " + std::to_string(size) +
              " 5\nsend msg-int 3\nsend end\nread-all");
    s.client->folder = dir.path();
    EXPECT_EQ(s.client->send(8822), 0) << s.client->GetLastError();
    EXPECT_EQ(s.client->hooks, lines({"int 8822", "file " + std::to_string(size), "int 3"}));
    ASSERT_EQ(s.client->files.size(), 1u);
    EXPECT_TRUE(s.client->files[0] == pattern(static_cast<size_t>(size), 5));
    EXPECT_EQ(s.finish(), lines({"msg-int 8822", "goodbye", "eof"}));
}

INSTANTIATE_TEST_SUITE_P(Message, ReplyFiles, ::testing::Values(0, 65535, 65536, 65537, 4 * 1024 * 1024 + 7));

TEST(Message, RequestWithAFile)
{
    TempDir dir;
    std::string request = pattern(100000, 9);
    zstest::writeFile(dir.path() + "/request", request);
    Session s("read-msg\nsend end\nread-msg\nsend msg-int 8822\nsend msg-file 300 1\nsend end\nread-all");
    s.client->folder = dir.path();
    EXPECT_EQ(s.client->send(8822), 0);
    EXPECT_TRUE(s.client->SendFile(dir.path() + "/request"));
    EXPECT_EQ(s.client->getResult(), 0) << s.client->GetLastError();
    EXPECT_EQ(s.client->hooks, lines({"int 8822", "file 300"}));
    EXPECT_TRUE(s.client->files.at(0) == pattern(300, 1));
    EXPECT_EQ(s.finish(), lines({"msg-int 8822", zstest::fileRecord(request), "goodbye", "eof"}));
}

TEST(Message, PortionsAreAnsweredWhileTheReplyRuns)
{
    TempDir dir;
    Session s("read-msg\nsend end\nread-msg\nsend msg-int 8922\nsend msg-file 10\nread-int\n"
              "send msg-file 20 1\nread-int\nsend end\nread-all");
    s.client->folder = dir.path();
    s.client->answerFiles = true;
    EXPECT_EQ(s.client->send(8822), 0);
    EXPECT_TRUE(s.client->SendFile("/dev/null") == false);  // not a regular file
    EXPECT_TRUE(s.client->SendInt(-906) && s.client->SendInt(0));  // an empty file by hand
    EXPECT_EQ(s.client->getResult(), 0) << s.client->GetLastError();
    EXPECT_EQ(s.client->hooks, lines({"int 8922", "file 10", "file 20"}));
    EXPECT_EQ(s.finish(), lines({"msg-int 8822", zstest::fileRecord(""), "int 0", "int 0", "goodbye", "eof"}));
}

TEST(Message, ReceiveFileRefusalEndsTheReply)
{
    TempDir dir;
    CClientComSettings limits = settingsWith(2000);
    limits.maxFileBytes = 100;
    Session s("read-msg\nsend msg-file 1000\nsend msg-int 5\nsend end\nread-all", limits);
    s.client->folder = dir.path();
    EXPECT_EQ(s.client->send(1), -9);
    EXPECT_EQ(s.client->hooks, lines({"file-failed"}));
    EXPECT_EQ(s.client->GetLastError(),
              "Error 956: CClientComImpl::ReceiveFile: file: 1000 bytes is more than the limit of 100 bytes");
    // The body was read past: the rest of the reply is still in step.
    EXPECT_EQ(s.client->getResult(), 0);
    EXPECT_EQ(s.client->hooks, lines({"file-failed", "int 5"}));
    s.finish();
}

// ---------------------------------------------------------------- requests

TEST(Message, TextRequests)
{
    Session s("read-msg\nsend end\nread-msg\nsend end\nread-msg\nsend end\nread-msg\nsend end\nread-all");
    EXPECT_EQ(s.client->send(""), 0);
    EXPECT_EQ(s.client->send(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(s.client->send(std::string("a b\xE6")), 0);
    EXPECT_EQ(s.client->send(std::string(70000, 'x')), 0);
    EXPECT_EQ(s.finish(), lines({"msg-text ", "msg-text ", "msg-text 612062e6", "msg-text " + hex(std::string(70000, 'x')),
                                 "goodbye", "eof"}));
}

TEST(Message, RefusedRequestsWriteNothing)
{
    Session s("read-all");
    EXPECT_EQ(s.client->send(std::string("a\0b", 3)), -9);
    EXPECT_EQ(s.client->GetLastError(), "Error 960: CZsClientCommunication::send: the text holds a zero byte");
    EXPECT_EQ(s.client->send(2.5), -9);
    EXPECT_EQ(s.client->send(2.5f), -9);
    EXPECT_EQ(s.client->send(5L), -9);
    EXPECT_EQ(s.client->send(5LL), -9);
    EXPECT_EQ(s.client->send("abc", 3), -9);
    EXPECT_TRUE(s.client->isConnected());
    EXPECT_EQ(s.finish(), lines({"goodbye", "eof"}));
}

TEST(Message, ChunksAndBareInts)
{
    Session s("read-int\nread-bytes 2\nread-all");
    EXPECT_TRUE(s.client->SendInt(12));
    EXPECT_TRUE(s.client->WriteChunk("abcd", 2));
    EXPECT_EQ(s.finish(), lines({"int 12", "bytes 6162", "goodbye", "eof"}));
}

// ---------------------------------------------------------------- connecting

TEST(Message, WrongVersionDisconnectsWithOneGoodbye)
{
    for (const char* version : {"4", "6", "abc"}) {
        TestPeer peer(std::string("send int ") + version + "\nread-all");
        int result = 1;
        {
            Recorder client(peer.port(), result, "127.0.0.1", kIdentity.c_str());
            EXPECT_EQ(result, -5) << version;
            EXPECT_FALSE(client.isConnected());
            EXPECT_EQ(client.GetLastError(), "CC_WRONG_COMMUNICATION_VERSION");
        }
        EXPECT_EQ(peer.finish(), lines({"goodbye", "eof"})) << version;
    }
}

TEST(Message, ConstructorsConnect)
{
    TestPeer peer("handshake\nread-all\naccept\nhandshake\nread-all\naccept\nhandshake\nread-all\n"
                  "accept\nhandshake\nread-all");
    {
        CZsClientCommunication a("127.0.0.1", peer.port(), "a");
        EXPECT_TRUE(a.isConnected());
    }
    {
        int result = 1;
        CZsClientCommunication b("127.0.0.1", peer.port(), "b", result);
        EXPECT_EQ(result, 0);
    }
    {
        CZsClientCommunication c(peer.port(), "127.0.0.1", nullptr);  // no identity: an empty one
        EXPECT_TRUE(c.isConnected());
    }
    {
        CZsClientCommunication d;
        EXPECT_FALSE(d.isConnected());
        EXPECT_EQ(d.Connect("127.0.0.1", peer.port(), "d"), 0);
    }
    EXPECT_EQ(peer.finish(), lines({"identity 61", "goodbye", "eof", "identity 62", "goodbye", "eof", "identity ",
                                    "goodbye", "eof", "identity 64", "goodbye", "eof"}));
}

TEST(Message, ConnectFailure)
{
    int result = 1;
    CZsClientCommunication c(zstest::unusedPort(), result, "127.0.0.1", "x");
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(c.GetLastError(), "Error 949: Exception i CClientComImpl::Connect: connect: Connection refused");
}

TEST(Message, NotConnected)
{
    TempDir dir;
    CZsClientCommunication c;
    EXPECT_EQ(c.send(1), -9);
    EXPECT_EQ(c.send("x"), -9);
    EXPECT_EQ(c.getResult(), -9);
    EXPECT_FALSE(c.SendInt(1));
    EXPECT_FALSE(c.WriteChunk("x", 1));
    EXPECT_FALSE(c.SendFile(dir.path() + "/none"));
    EXPECT_FALSE(c.ReceiveFile(dir.path() + "/in"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/in"));  // made empty, as before
    EXPECT_EQ(c.Disconnect(), 0);
}

TEST(Message, ExactlyOneGoodbye)
{
    Session s("read-msg\nsend end\nread-all");
    EXPECT_EQ(s.client->send(1), 0);
    EXPECT_EQ(s.client->Disconnect(), 0);
    EXPECT_EQ(s.client->Disconnect(), 0);
    EXPECT_FALSE(s.client->isConnected());
    EXPECT_EQ(s.finish(), lines({"msg-int 1", "goodbye", "eof"}));  // the destructor adds none
}

TEST(Message, ClassAllocation)
{
    TestPeer peer("handshake\nread-all\naccept\nhandshake\nread-all");
    int result = 1;
    CZsClientCommunication* a = new CZsClientCommunication(peer.port(), result, "127.0.0.1", "a");
    EXPECT_EQ(result, 0);
    delete a;
    CZsClientCommunication* b = new (__FILE__, __LINE__) Recorder(peer.port(), result, "127.0.0.1", "b");
    EXPECT_EQ(result, 0);
    delete b;  // through the virtual destructor
    EXPECT_EQ(peer.finish(), lines({"identity 61", "goodbye", "eof", "identity 62", "goodbye", "eof"}));
}

// ---------------------------------------------------------------- failures in the caller's hooks

TEST(Message, HookExceptionInSendClosesTheLink)
{
    Session s("read-msg\nsend msg-int 7\nsend end\nread-all");
    s.client->throwOnInt = true;
    EXPECT_EQ(s.client->send(1), -9);
    EXPECT_FALSE(s.client->isConnected());
    EXPECT_EQ(s.client->GetLastError(), "Exception: hook failed");
    EXPECT_EQ(s.finish(), lines({"msg-int 1", "goodbye", "eof"}));
}

TEST(Message, HookExceptionInGetResultReachesTheCaller)
{
    Session s("read-msg\nsend end\nsend msg-int 7\nsend end\nread-all");
    EXPECT_EQ(s.client->send(1), 0);
    s.client->throwOnInt = true;
    EXPECT_THROW(s.client->getResult(), std::runtime_error);
    s.finish();
}

TEST(Message, AbortEndsAWaitingRequest)
{
    Session s("read-msg\nread-all");  // never answers
    int result = 0;
    std::thread caller([&] { result = s.client->send(8822); });
    s.client->Abort();
    caller.join();
    EXPECT_EQ(result, -9);
    EXPECT_EQ(s.client->send(1), -9);  // and every request after it
    auto saw = s.finish();
    // The request may not have gone out when the abort came first; no goodbye either way.
    EXPECT_TRUE(saw == lines({"msg-int 8822", "eof"}) || saw == lines({"eof"})) << joined(saw);
}

}  // namespace
