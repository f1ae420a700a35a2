// The mapping of the ring-buffer file: the bytes as the file holds them,
// mapped anew when the file has grown, none past its end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LC_RbKart.h"

namespace fs = std::filesystem;

namespace {

struct Fil {
    fs::path sti;
    int fd = -1;
    explicit Fil(const std::string& navn)
        : sti(fs::temp_directory_path() / (navn + std::to_string(::getpid())))
    {
        fd = ::open(sti.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    }
    ~Fil()
    {
        ::close(fd);
        fs::remove(sti);
    }
    void skriv(uint64_t pos, const std::vector<uint8_t>& b) const
    {
        ASSERT_EQ(::pwrite(fd, b.data(), b.size(), static_cast<off_t>(pos)), static_cast<ssize_t>(b.size()));
    }
};

std::vector<uint8_t> bytes(size_t n, uint8_t start)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(start + i * 7);
    return b;
}

} // namespace

TEST(RbKart, BytesSomFilenHarDemOgNyKartleggingNaarDenVokser)
{
    Fil f("rbkart");
    ASSERT_GE(f.fd, 0);
    LC_RbKart kart;
    // An empty file has nothing to map.
    EXPECT_EQ(kart.Hent(f.fd, 0, 1), nullptr);
    const std::vector<uint8_t> a = bytes(10000, 1);
    f.skriv(0, a);
    const uint8_t* p = kart.Hent(f.fd, 100, 200);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 200), std::vector<uint8_t>(a.begin() + 100, a.begin() + 300));
    // Past the end: nothing, and what lies inside still comes.
    EXPECT_EQ(kart.Hent(f.fd, 9990, 11), nullptr);
    EXPECT_NE(kart.Hent(f.fd, 9990, 10), nullptr);
    // Written over where it is mapped: the new bytes; written past the
    // end: mapped anew when read.
    const std::vector<uint8_t> over = bytes(50, 200), mer = bytes(70000, 3);
    f.skriv(500, over);
    f.skriv(10000, mer);
    p = kart.Hent(f.fd, 500, 50);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 50), over);
    p = kart.Hent(f.fd, 9000, 70000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 1000), std::vector<uint8_t>(a.begin() + 9000, a.end()));
    EXPECT_EQ(std::vector<uint8_t>(p + 1000, p + 70000), std::vector<uint8_t>(mer.begin(), mer.begin() + 69000));
    // Another file: its own bytes; after the mapping is let go, again.
    Fil g("rbkart2");
    const std::vector<uint8_t> b = bytes(300, 9);
    g.skriv(0, b);
    p = kart.Hent(g.fd, 0, 300);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 300), b);
    kart.Slipp();
    p = kart.Hent(f.fd, 0, 10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 10), std::vector<uint8_t>(a.begin(), a.begin() + 10));
    // No file: nothing.
    EXPECT_EQ(kart.Hent(-1, 0, 1), nullptr);
}
