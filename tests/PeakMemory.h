#pragma once
// What a piece of work makes the process hold at most, for tests that bound
// the memory a reader takes for what it is given.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace zs_test {

// Runs f and gives how far the process's resident memory rose above what it
// held before at its highest while f ran, in bytes; -1 where the kernel does
// not tell, and under AddressSanitizer, which keeps what is freed aside (the
// peak then tells what was allocated, not what was held).
inline std::int64_t peakGrowth(const std::function<void()>& f)
{
#if defined(__SANITIZE_ADDRESS__)
    f();
    return -1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    f();
    return -1;
#endif
#endif
    const auto kb = [](const char* field) -> std::int64_t {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(field, 0) == 0)
                return std::stoll(line.substr(std::strlen(field)));
        return -1;
    };
    bool reset = false;
    {
        // The high-water mark starts again from what is held now.
        std::ofstream c("/proc/self/clear_refs");
        reset = static_cast<bool>(c << "5" << std::flush);
    }
    const std::int64_t before = kb("VmRSS:");
    f();
    const std::int64_t peak = kb("VmHWM:");
    if (!reset || before < 0 || peak < 0)
        return -1;
    return (peak - before) * 1024;
}

} // namespace zs_test
