#pragma once
// A small disk of a test's own: a tmpfs mounted in its folder where the
// test may mount one, unmounted whatever happens; else none (ok false).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tirbotest {

class LitenDisk {
public:
    LitenDisk(const std::filesystem::path& sti, size_t kb) : m_Sti(sti)
    {
        std::filesystem::create_directories(sti);
        const std::string valg = "size=" + std::to_string(kb) + "k";
        m_Ok = ::mount("tmpfs", sti.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, valg.c_str()) == 0;
    }
    ~LitenDisk()
    {
        if (m_Ok)
            ::umount2(m_Sti.c_str(), MNT_DETACH);
    }
    LitenDisk(const LitenDisk&) = delete;
    LitenDisk& operator=(const LitenDisk&) = delete;
    bool ok() const { return m_Ok; }
    // Fills the disk until kb are left.
    void fyll(size_t kb)
    {
        struct statvfs v {};
        ASSERT_EQ(::statvfs(m_Sti.c_str(), &v), 0);
        const uint64_t ledig = static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
        ASSERT_GT(ledig, kb * 1024);
        std::ofstream f(m_Sti / "fyll", std::ios::binary);
        const std::string blokk(1 << 12, 'x');
        for (uint64_t n = 0; n + blokk.size() <= ledig - kb * 1024; n += blokk.size())
            f.write(blokk.data(), static_cast<std::streamsize>(blokk.size()));
    }
    void tom() { std::filesystem::remove(m_Sti / "fyll"); }

private:
    std::filesystem::path m_Sti;
    bool m_Ok = false;
};

} // namespace tirbotest
