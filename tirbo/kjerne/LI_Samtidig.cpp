#include "LI_Samtidig.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

int32_t LI_AntKjerner()
{
    cpu_set_t sett;
    CPU_ZERO(&sett);
    if (::sched_getaffinity(0, sizeof sett, &sett) == 0)
        return std::max(1, CPU_COUNT(&sett));
    return std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
}

bool LI_KjorSammen(const std::vector<std::function<bool()>>& oppgaver, int32_t maks)
{
    std::atomic<size_t> neste{0};
    std::atomic<bool> ok{true};
    std::mutex laas;
    std::exception_ptr feil;
    auto arbeid = [&] {
        for (size_t i; ok && (i = neste++) < oppgaver.size();) {
            try {
                if (!oppgaver[i]())
                    ok = false;
            } catch (...) {
                std::lock_guard vakt(laas);
                if (!feil)
                    feil = std::current_exception();
                ok = false;
            }
        }
    };
    const size_t flere = std::min<size_t>(static_cast<size_t>(std::clamp(std::min(maks, LI_AntKjerner()), 1, 64)) - 1,
                                          oppgaver.size() > 0 ? oppgaver.size() - 1 : 0);
    std::vector<std::thread> traader;
    traader.reserve(flere);
    for (size_t i = 0; i < flere; ++i) {
        try {
            traader.emplace_back(arbeid);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer do the work
        }
    }
    arbeid();
    for (std::thread& t : traader)
        t.join();
    if (feil)
        std::rethrow_exception(feil);
    return ok;
}

size_t LI_LesPaaPlass(int fd, uint64_t pos, void* mal, size_t n)
{
    auto* m = static_cast<char*>(mal);
    size_t lest = 0;
    while (lest < n) {
        const ssize_t r = ::pread(fd, m + lest, n - lest, static_cast<off_t>(pos + lest));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        lest += static_cast<size_t>(r);
    }
    return lest;
}

bool LI_SkrivPaaPlass(int fd, uint64_t pos, const void* data, size_t n)
{
    const auto* d = static_cast<const char*>(data);
    size_t skrevet = 0;
    while (skrevet < n) {
        const ssize_t r = ::pwrite(fd, d + skrevet, n - skrevet, static_cast<off_t>(pos + skrevet));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        skrevet += static_cast<size_t>(r);
    }
    return true;
}
