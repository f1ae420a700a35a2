// Integer tokens and chunks after the handshake: split and coalesced packets,
// bounded and range-checked tokens, limits, time limits and abort.
#include <gtest/gtest.h>

#include <thread>

#include "LinkTestSupport.h"

using namespace linktest;
using zstest::TestPeer;

namespace {

const std::string kRead = "Error 982: Exception in CClientComImpl::StreamRead: ";
const std::string kChunk = "Error 957: CClientComImpl::StreamReadChunk: ";

// Client steps, separated by blanks: R (StreamRead), C<n> (StreamReadChunk),
// W<v> (StreamWrite), X<text> (StreamWriteChunk). Each gives one line:
// "int V", "chunk HEX", "ok" or "fail: <error text>".
std::vector<std::string> play(CClientCom& link, const std::string& steps)
{
    std::vector<std::string> out;
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
        std::string error;
        char op = step[0];
        std::string arg = step.substr(1);
        if (op == 'R') {
            int v = 0;
            out.push_back(link.StreamRead(&v, error) ? "int " + std::to_string(v) : "fail: " + error);
        } else if (op == 'C') {
            std::string data = "stale";
            bool ok = link.StreamReadChunk(std::stoi(arg), &data, error);
            out.push_back(ok ? "chunk " + zstest::hex(data) : "fail: " + error);
            if (!ok) {
                EXPECT_TRUE(data.empty());
            }
        } else if (op == 'W') {
            out.push_back(link.StreamWrite(std::stoi(arg), error) ? "ok" : "fail: " + error);
        } else if (op == 'X') {
            out.push_back(link.StreamWriteChunk(arg, -1, error) ? "ok" : "fail: " + error);
        }
    }
    return out;
}

struct StreamCase {
    std::string name;
    std::string script;  // the peer's side after the handshake
    std::string steps;   // the client's side
    std::vector<std::string> results;
    std::vector<std::string> peerSaw;  // after Disconnect
    int32_t ioTimeoutMs = 0;
    int64_t maxTextBytes = 16 * 1024 * 1024;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class Stream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(Stream, AgainstPeer)
{
    const StreamCase& c = GetParam();
    TestPeer peer("handshake\n" + c.script);
    CClientCom link;
    CClientComSettings s;
    s.ioTimeoutMs = c.ioTimeoutMs;
    s.maxTextBytes = c.maxTextBytes;
    link.SetSettings(s);
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), kIdentity, error)) << error;
    auto results = play(link, c.steps);
    EXPECT_PRED2(linesMatch, c.results, results) << joined(results);
    link.Disconnect();
    auto saw = peer.finish();
    std::vector<std::string> expected = {"identity 616263"};
    expected.insert(expected.end(), c.peerSaw.begin(), c.peerSaw.end());
    EXPECT_PRED2(linesMatch, expected, saw) << joined(saw);
}

const auto kBye = lines({"goodbye", "eof"});

INSTANTIATE_TEST_SUITE_P(
    Link, Stream,
    ::testing::Values(
        StreamCase{"TwoTokensInOnePacket", "mode coalesce\nsend int 12 34\nread-all", "R R",
                   lines({"int 12", "int 34"}), kBye},
        StreamCase{"TokensByteByByte", "mode split\nsend int 12 -34 0\nread-all", "R R R",
                   lines({"int 12", "int -34", "int 0"}), kBye},
        StreamCase{"Extremes", "send int -2147483648 2147483647\nread-all", "R R",
                   lines({"int -2147483648", "int 2147483647"}), kBye},
        StreamCase{"OtherDelimiters", "send raw 370a382009390020\nread-all", "R R R",
                   lines({"int 7", "int 8", "int 9"}), kBye},
        StreamCase{"TokenAndChunkInOnePacket",
                   "mode coalesce\nsend int 3\nsend raw 616263\nsend int 9\nread-all", "R C3 R",
                   lines({"int 3", "chunk 616263", "int 9"}), kBye},
        StreamCase{"ChunkByteByByte", "mode split\nsend raw 68656c6c6f\nsend int 1\nread-all", "C5 R",
                   lines({"chunk 68656c6c6f", "int 1"}), kBye},
        StreamCase{"ChunkOfNothing", "send int 4\nread-all", "C0 R", lines({"chunk ", "int 4"}), kBye},
        // A token may not outgrow the longest number; the link stays unusable
        // for reading, but the goodbye still goes out.
        StreamCase{"OverlongToken", "send int 123456789012\nread-all", "R R",
                   lines({"fail: " + kRead + "token: longer than 11 characters",
                          "fail: " + kRead + "token: longer than 11 characters"}),
                   kBye},
        StreamCase{"DigitsWithoutEnd", "send fill 31 5000\nread-all", "R",
                   lines({"fail: " + kRead + "token: longer than 11 characters"}), kBye},
        StreamCase{"NotANumber", "send int abc\nread-all", "R",
                   lines({"fail: " + kRead + "token: not a number: \"abc\""}), kBye},
        StreamCase{"PlusSign", "send int +5\nread-all", "R",
                   lines({"fail: " + kRead + "token: not a number: \"+5\""}), kBye},
        StreamCase{"BinaryToken", "send raw 3101ff20\nread-all", "R",
                   lines({"fail: " + kRead + "token: not a number: \"1\\x01\\xFF\""}), kBye},
        StreamCase{"EmptyToken", "send raw 00\nread-all", "R", lines({"fail: " + kRead + "token: empty"}), kBye},
        StreamCase{"OutOfRange", "send int 2147483648\nread-all", "R",
                   lines({"fail: " + kRead + "token: out of range: \"2147483648\""}), kBye},
        StreamCase{"ServerClosed", "close", "R R",
                   lines({"fail: " + kRead + "read_until: End of file", "fail: " + kRead + "read_until: End of file"}),
                   lines({})},
        StreamCase{"ServerStalls", "read-all", "R", lines({"fail: " + kRead + "read_until: Connection timed out"}),
                   kBye, 100},
        StreamCase{"ServerStallsInAChunk", "send raw 6869\nread-all", "C5",
                   lines({"fail: " + kChunk + "read: Connection timed out"}), kBye, 100},
        StreamCase{"ChunkCutByClose", "send raw 6869\nclose", "C5", lines({"fail: " + kChunk + "read: End of file"}),
                   lines({})},
        StreamCase{"ChunkNegative", "send int 1\nread-all", "C-1 R",
                   lines({"fail: " + kChunk + "chunk: negative length -1",
                          "fail: " + kRead + "chunk: negative length -1"}),
                   kBye},
        // Over the limit the chunk is read past, so the stream stays in step.
        StreamCase{"ChunkOverLimit", "send raw 68656c6c6f\nsend int 9\nread-all", "C5 R",
                   lines({"fail: " + kChunk + "chunk: 5 bytes is more than the limit of 4 bytes", "int 9"}), kBye,
                   0, 4},
        StreamCase{"Writes", "read-all", "W7 W-905 W5 Xhello W-901 W-2147483648",
                   lines({"ok", "ok", "ok", "ok", "ok", "ok"}),
                   lines({"int 7", "msg-text 68656c6c6f", "msg-int -2147483648", "goodbye", "eof"})}),
    [](const auto& info) { return info.param.name; });

TEST(Link, DataThatCameWithTheVersionIsKept)
{
    TestPeer peer("mode coalesce\nsend int 5 77\nsend raw 6869\nread-identity\nread-all");
    CClientCom link;
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), kIdentity, error)) << error;
    EXPECT_EQ(play(link, "R C2"), lines({"int 77", "chunk 6869"}));
    link.Disconnect();
    EXPECT_EQ(peer.finish(), lines({"identity 616263", "goodbye", "eof"}));
}

TEST(Link, NeverConnected)
{
    CClientCom link;
    std::string error;
    int v = 17;
    EXPECT_FALSE(link.StreamWrite(1, error));
    EXPECT_EQ(error, "Error 951: CClientComImpl::StreamWrite: Klienten er ikke koblet til noen tjener");
    EXPECT_FALSE(link.StreamRead(&v, error));
    EXPECT_EQ(error, "Error 950: CClientComImpl::StreamRead: Klienten er ikke koblet til noen tjener");
    EXPECT_EQ(v, 17);
    EXPECT_FALSE(link.StreamWriteChunk("abc", 3));
    std::string data = "x";
    EXPECT_FALSE(link.StreamReadChunk(2, &data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(link.IsConnected());
    link.Disconnect();
    link.Disconnect();
}

TEST(Link, ChunkCountsTakePartOfTheData)
{
    TestPeer peer("handshake\nread-bytes 2\nread-bytes 3\nread-all");
    CClientCom link;
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), kIdentity, error)) << error;
    EXPECT_TRUE(link.StreamWriteChunk("abcdef", 2));
    EXPECT_TRUE(link.StreamWriteChunk("xyz", 50));  // more than there is: all of it
    link.Disconnect();
    EXPECT_EQ(peer.finish(), lines({"identity 616263", "bytes 6162", "bytes 78797a", "goodbye", "eof"}));
}

TEST(Link, WriteToAClosedServerIsReported)
{
    TestPeer peer("handshake\nclose");
    CClientCom link;
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), kIdentity, error)) << error;
    int v = 0;
    EXPECT_FALSE(link.StreamRead(&v, error));  // waits for the close
    // The first write may still be taken by the kernel; the reset follows.
    bool failed = false;
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !link.StreamWrite(i, error);
    EXPECT_TRUE(failed);
    EXPECT_PRED2(textMatches, "Error 952: Exception in CClientComImpl::StreamWrite: write: ...", error);
    link.Disconnect();
    EXPECT_EQ(peer.finish(), lines({"identity 616263"}));
}

TEST(Link, AbortEndsABlockedRead)
{
    TestPeer peer("handshake\nread-all");
    CClientCom link;
    std::string error;
    ASSERT_TRUE(link.Connect("127.0.0.1", peer.port(), kIdentity, error)) << error;
    bool result = true;
    std::string readError;
    std::thread reader([&] {
        int v = 0;
        result = link.StreamRead(&v, readError);
    });
    link.Abort();
    reader.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(readError, kRead + "read_until: Operation canceled");
    // Everything after the abort fails at once, and no goodbye goes out.
    EXPECT_FALSE(link.StreamWrite(1, error));
    EXPECT_EQ(error, "Error 952: Exception in CClientComImpl::StreamWrite: write: Operation canceled");
    link.Disconnect();
    EXPECT_EQ(peer.finish(), lines({"identity 616263", "eof"}));
}

}  // namespace
