#include "FuzzHjelp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

struct Mappe {
    Mappe()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string mal = std::string(tmp && *tmp ? tmp : "/tmp") + "/zsfuzz.XXXXXX";
        if (::mkdtemp(mal.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        sti = mal;
    }
    ~Mappe()
    {
        std::error_code ec;
        std::filesystem::remove_all(sti, ec);
    }
    std::filesystem::path sti;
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
