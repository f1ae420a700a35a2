#pragma once
// What the test's own process holds in memory, from /proc/self and the C library's
// heap (Linux), for tests that bound the memory a structure or a reading costs.
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace zs_test {

namespace detail {

inline long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

} // namespace detail

// Kilobytes resident now; 0 when not known.
inline long residentKb()
{
    return detail::statusKb("VmRSS");
}

// The most kilobytes resident since resetPeak (or the start); 0 when not known.
inline long peakResidentKb()
{
    return detail::statusKb("VmHWM");
}

// Lets the peak start again from what is resident now; false where it cannot.
inline bool resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

// Kilobytes the heap has handed out and not yet had back: unlike the resident set it
// does not hide what a structure takes in memory that earlier ones gave back.
inline long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// A sanitizer's shadow memory and quarantine make the figures of its build say little.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool memoryIsSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool memoryIsSanitized = true;
#else
inline constexpr bool memoryIsSanitized = false;
#endif
#else
inline constexpr bool memoryIsSanitized = false;
#endif

// Runs f and gives how far the resident memory rose above what was held
// before, at its highest while f ran, in bytes; -1 where the kernel does not
// tell and in a sanitized build (whose quarantine keeps what is freed).
inline std::int64_t peakGrowth(const std::function<void()>& f)
{
    if (memoryIsSanitized) {
        f();
        return -1;
    }
    const bool reset = resetPeak();
    const long before = residentKb();
    f();
    const long peak = peakResidentKb();
    if (!reset || before <= 0 || peak <= 0)
        return -1;
    return static_cast<std::int64_t>(peak - before) * 1024;
}

} // namespace zs_test
