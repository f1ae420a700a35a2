#include "FuzzHjelp.h"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Inputs go through files: on a memory file system those cost no disk.
fs::path rot()
{
    if (const char* valgt = std::getenv("ZS_FUZZ_TMP"); valgt && *valgt)
        return valgt;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// A process that crashed (as a fuzzing campaign's do) leaves its folder: such
// folders of processes gone are removed by the next one.
void fjernForlatte(const fs::path& r)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(r, ec)) {
        const std::string navn = e.path().filename().string();
        if (navn.rfind("zsfuzz.", 0) != 0)
            continue;
        const auto prikk = navn.find('.', 7);
        if (prikk == std::string::npos)
            continue;
        const long pid = std::strtol(navn.c_str() + 7, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(e.path(), ec);
    }
}

struct Mappe {
    Mappe()
    {
        // The readers allocate their block tables (megabytes) for every file: kept in the
        // heap once freed, the next input reuses them instead of mapping fresh pages.
        ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
        const fs::path r = rot();
        fjernForlatte(r);
        std::string mal = (r / ("zsfuzz." + std::to_string(::getpid()) + ".XXXXXX")).string();
        if (::mkdtemp(mal.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        sti = mal;
    }
    ~Mappe()
    {
        std::error_code ec;
        fs::remove_all(sti, ec);
    }
    fs::path sti;
};

} // namespace

const std::filesystem::path& mappe()
{
    static Mappe m;
    return m.sti;
}

void skriv(const std::filesystem::path& fil, const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(fil.c_str(), "wb"), &std::fclose);
    if (!f || (size > 0 && std::fwrite(data, 1, size, f.get()) != size))
        throw std::runtime_error("cannot write " + fil.string());
}

void skriv(const std::filesystem::path& fil, std::string_view tekst)
{
    skriv(fil, reinterpret_cast<const std::uint8_t*>(tekst.data()), tekst.size());
}

void tom(const std::filesystem::path& m)
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(m, ec))
        std::filesystem::remove_all(e.path(), ec);
}

} // namespace fuzz
