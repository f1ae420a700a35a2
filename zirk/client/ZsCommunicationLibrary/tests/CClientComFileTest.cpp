// Files over the link in both directions: sizes around the 64 KiB block,
// several megabytes, refused sizes, caps, free disk space and cut transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "LinkTestSupport.h"

using namespace linktest;
using zstest::fileRecord;
using zstest::pattern;
using zstest::TestPeer;

namespace {

const std::string kReceive = "Error 956: CClientComImpl::ReceiveFile: ";
const std::string kSend = "Error 955: CClientComImpl::SendFile: overf\xF8ring feilet. ";

class Connected {
public:
    Connected(const std::string& script, const CClientComSettings& s = {}) : peer("handshake\n" + script)
    {
        link.SetSettings(s);
        std::string error;
        ok = link.Connect("127.0.0.1", peer.port(), kIdentity, error);
        EXPECT_TRUE(ok) << error;
    }
    std::vector<std::string> finish()
    {
        link.Disconnect();
        auto saw = peer.finish();
        EXPECT_FALSE(saw.empty());
        if (!saw.empty() && saw.front() == "identity 616263")
            saw.erase(saw.begin());
        return saw;
    }
    TestPeer peer;
    CClientCom link;
    bool ok = false;
};

// ---------------------------------------------------------------- receiving

struct ReceiveCase {
    std::string name;
    int size;
    std::string mode;  // how the peer writes: whole or coalesce (size token with the body)
};

void PrintTo(const ReceiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReceiveSizes : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveSizes, ArriveWhole)
{
    const ReceiveCase& c = GetParam();
    TempDir dir;
    // The token after the body shows that no byte beyond the size was taken.
    Connected con("mode " + c.mode + "\nsend file-body " + std::to_string(c.size) + " 7\nsend int 77\nread-all");
    ASSERT_TRUE(con.ok);
    std::string error = "before";
    ASSERT_TRUE(con.link.ReceiveFile(dir.file("in.bin"), error)) << error;
    EXPECT_EQ(error, "before");
    EXPECT_TRUE(zstest::readFile(dir.file("in.bin")) == pattern(static_cast<size_t>(c.size), 7));
    int v = 0;
    EXPECT_TRUE(con.link.StreamRead(&v, error)) << error;
    EXPECT_EQ(v, 77);
    EXPECT_EQ(con.finish(), lines({"goodbye", "eof"}));
}

INSTANTIATE_TEST_SUITE_P(Link, ReceiveSizes,
                         ::testing::Values(ReceiveCase{"Empty", 0, "whole"}, ReceiveCase{"OneByte", 1, "coalesce"},
                                           ReceiveCase{"Block_less_1", 65535, "coalesce"},
                                           ReceiveCase{"Block", 65536, "whole"},
                                           ReceiveCase{"Block_plus_1", 65537, "coalesce"},
                                           ReceiveCase{"SeveralMegabytes", 5 * 1024 * 1024 + 3, "whole"}),
                         [](const auto& info) { return info.param.name; });

struct ReceiveFault {
    std::string name;
    std::string script;  // after the handshake
    CClientComSettings settings;
    std::string error;        // appended to "before: "
    std::string fileAfter;    // what the target holds afterwards
    std::string nextRead;     // the StreamRead after it: "int V" or "fail..." text
};

CClientComSettings withLimits(int64_t maxFile, int64_t keepFree)
{
    CClientComSettings s;
    s.maxFileBytes = maxFile;
    s.minFreeDiskBytes = keepFree;
    s.ioTimeoutMs = 2000;
    return s;
}

void PrintTo(const ReceiveFault& c, std::ostream* os)
{
    *os << c.name;
}

class ReceiveFaults : public ::testing::TestWithParam<ReceiveFault> {};

TEST_P(ReceiveFaults, AreReported)
{
    const ReceiveFault& c = GetParam();
    TempDir dir;
    Connected con(c.script, c.settings);
    ASSERT_TRUE(con.ok);
    std::string error = "before: ";
    EXPECT_FALSE(con.link.ReceiveFile(dir.file("in.bin"), error));
    EXPECT_PRED2(textMatches, "before: " + c.error, error);
    EXPECT_TRUE(zstest::readFile(dir.file("in.bin")) == c.fileAfter);
    int v = 0;
    std::string readError;
    std::string next = con.link.StreamRead(&v, readError) ? "int " + std::to_string(v) : readError;
    EXPECT_PRED2(textMatches, c.nextRead, next);
    con.finish();
}

const std::string kReadFail = "Error 982: Exception in CClientComImpl::StreamRead: ";
const int64_t kHuge = int64_t(1) << 62;

INSTANTIATE_TEST_SUITE_P(
    Link, ReceiveFaults,
    ::testing::Values(
        ReceiveFault{"NegativeSize", "send int -5 77\nread-all", withLimits(INT32_MAX, 0),
                     kReceive + "file: negative size -5", "", kReadFail + "file: negative size -5"},
        ReceiveFault{"SizeNotANumber", "send int 12x\nread-all", withLimits(INT32_MAX, 0),
                     kReadFail + "token: not a number: \"12x\"", "", kReadFail + "token: not a number: \"12x\""},
        // Refused bodies are read past, so the reply goes on.
        ReceiveFault{"OverTheCap", "send file-body 5000\nsend int 77\nread-all", withLimits(1000, 0),
                     kReceive + "file: 5000 bytes is more than the limit of 1000 bytes", "", "int 77"},
        ReceiveFault{"NoRoomOnDisk", "send file-body 10\nsend int 77\nread-all", withLimits(INT32_MAX, kHuge),
                     kReceive + "file: 10 bytes do not fit: ...", "", "int 77"},
        ReceiveFault{"CloseInTheBody", "send int 100000\nsend pattern 500\nclose", withLimits(INT32_MAX, 0),
                     kReceive + "read: End of file", pattern(500), kReadFail + "read: End of file"},
        ReceiveFault{"StallInTheBody", "send int 100000\nsend pattern 500\nread-all",
                     [] {
                         auto s = withLimits(INT32_MAX, 0);
                         s.ioTimeoutMs = 100;
                         return s;
                     }(),
                     kReceive + "read: Connection timed out", pattern(500), kReadFail + "read: Connection timed out"}),
    [](const auto& info) { return info.param.name; });

TEST(Link, ReceiveIntoAFolderThatIsMissing)
{
    TempDir dir;
    Connected con("send file-body 3\nread-all");
    ASSERT_TRUE(con.ok);
    std::string error = "x";
    EXPECT_FALSE(con.link.ReceiveFile(dir.file("no/such/in.bin"), error));
    EXPECT_EQ(error, "xError 953: CClientComImpl::ReceiveFile: Kunne ikke \xE5pne fil for skriving");
    // Nothing was read: the body is still there for another try.
    EXPECT_TRUE(con.link.ReceiveFile(dir.file("in.bin"), error));
    EXPECT_EQ(zstest::readFile(dir.file("in.bin")), pattern(3));
    con.finish();
}

TEST(Link, ReceiveWriteFailureIsReported)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CClientComSettings s;
    s.minFreeDiskBytes = 0;
    Connected con("send file-body 70000\nsend int 77\nread-all", s);
    ASSERT_TRUE(con.ok);
    std::string error;
    EXPECT_FALSE(con.link.ReceiveFile("/dev/full", error));
    EXPECT_EQ(error, kReceive + "write: No space left on device");
    int v = 0;
    EXPECT_TRUE(con.link.StreamRead(&v, error)) << error;  // the body was read past
    EXPECT_EQ(v, 77);
    con.finish();
}

TEST(Link, ReceiveWhenNotConnectedLeavesAnEmptyFile)
{
    TempDir dir;
    CClientCom link;
    std::string error;
    EXPECT_FALSE(link.ReceiveFile(dir.file("in.bin"), error));
    EXPECT_EQ(error, "Error 950: CClientComImpl::StreamRead: Klienten er ikke koblet til noen tjener");
    EXPECT_TRUE(std::filesystem::exists(dir.file("in.bin")));
}

TEST(Link, DiscardKeepsTheStreamInStep)
{
    Connected con("send file-body 70000 3\nsend int 77\nread-all");
    ASSERT_TRUE(con.ok);
    std::string error;
    EXPECT_TRUE(con.link.DiscardFile(error)) << error;
    int v = 0;
    EXPECT_TRUE(con.link.StreamRead(&v, error)) << error;
    EXPECT_EQ(v, 77);
    con.finish();
}

// ---------------------------------------------------------------- sending

class SendSizes : public ::testing::TestWithParam<int> {};

TEST_P(SendSizes, ArriveWhole)
{
    TempDir dir;
    std::string bytes = pattern(static_cast<size_t>(GetParam()), 11);
    zstest::writeFile(dir.file("out.bin"), bytes);
    Connected con("read-msg\nread-all");
    ASSERT_TRUE(con.ok);
    std::string error;
    EXPECT_TRUE(con.link.SendFile(dir.file("out.bin"), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(con.finish(), lines({fileRecord(bytes), "goodbye", "eof"}));
}

INSTANTIATE_TEST_SUITE_P(Link, SendSizes, ::testing::Values(0, 1, 65535, 65536, 65537, 3 * 1024 * 1024 + 1));

TEST(Link, SendMissingFileAppendsItsError)
{
    Connected con("read-all");
    ASSERT_TRUE(con.ok);
    std::string error = "earlier. ";
    EXPECT_FALSE(con.link.SendFile("/no/such/file", error));
    EXPECT_EQ(error, "earlier. Error 954: CClientComImpl::SendFile: Kunne ikke \xE5pne fil for lesing");
    EXPECT_FALSE(con.link.SendFile("/tmp", error));  // a folder is no file
    EXPECT_EQ(con.finish(), lines({"goodbye", "eof"}));
}

TEST(Link, SendWhenNotConnected)
{
    TempDir dir;
    zstest::writeFile(dir.file("out.bin"), "abc");
    CClientCom link;
    std::string error;
    EXPECT_FALSE(link.SendFile(dir.file("out.bin"), error));
    EXPECT_EQ(error, "Error 951: CClientComImpl::StreamWrite: Klienten er ikke koblet til noen tjener");
}

TEST(Link, SendRefusesFilesBeyondTheSizeToken)
{
    TempDir dir;
    std::string path = dir.file("big.bin");
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(INT32_MAX) + 1), 0);  // sparse: takes no room
        ::close(fd);
    }
    Connected con("read-all");
    ASSERT_TRUE(con.ok);
    std::string error;
    EXPECT_FALSE(con.link.SendFile(path, error));
    EXPECT_EQ(error, kSend + "the file is larger than 2147483647 bytes");
    EXPECT_EQ(con.finish(), lines({"goodbye", "eof"}));  // nothing else went out
}

TEST(Link, SendCutByTheServerIsReported)
{
    TempDir dir;
    std::string path = dir.file("big.bin");
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 64 * 1024 * 1024), 0);
        ::close(fd);
    }
    Connected con("read-int\nread-int\nreset");
    ASSERT_TRUE(con.ok);
    std::string error;
    EXPECT_FALSE(con.link.SendFile(path, error));
    EXPECT_PRED2(textMatches, kSend + "write: ...", error);
    EXPECT_EQ(con.finish(), lines({"int -906", "int 67108864"}));  // no goodbye into a cut file
}

TEST(Link, AbortEndsABlockedSend)
{
    TempDir dir;
    std::string path = dir.file("big.bin");
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 256 * 1024 * 1024), 0);
        ::close(fd);
    }
    // The peer reads nothing for a while, so the send fills the buffers and waits.
    Connected con("sleep 300\nread-all");
    ASSERT_TRUE(con.ok);
    bool result = true;
    std::string error;
    std::thread sender([&] { result = con.link.SendFile(path, error); });
    con.link.Abort();
    sender.join();
    EXPECT_FALSE(result);
    EXPECT_NE(error.find("Operation canceled"), std::string::npos) << error;
    auto saw = con.finish();
    // The peer sees a cut file, or nothing when the abort came first.
    ASSERT_FALSE(saw.empty());
    EXPECT_EQ(saw.back(), "eof");
    EXPECT_EQ(std::count(saw.begin(), saw.end(), "goodbye"), 0);
}

}  // namespace
