/*
 * Runs a list of tasks on threads that draw indexes from one shared counter, and reads or writes a
 * file at given positions. The calling thread draws tasks too, so the work goes on even when no
 * other thread can be started. Both file functions repeat their system call through liPaaPlass
 * until the count is reached, a call moves nothing or it fails.
 */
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
    // hardware_concurrency may give 0 when the number is not known.
    return std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
}

bool LI_KjorSammen(const std::vector<std::function<bool()>>& oppgaver, int32_t maks)
{
    std::atomic<size_t> neste{0};
    std::atomic<bool> ok{true};
    std::mutex laas;
    std::exception_ptr feil;
    auto arbeid = [&] {
        // The increment is atomic, so no index goes to two threads; ok is tested first, so a
        // failure stops further draws.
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
    // The caller counts as one worker: maks 8 on 4 cores with 3 tasks gives min(3, 2) = 2 more
    // threads, and maks 0 gives none.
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
    // The threads use this function's locals by reference, so all must end before it returns or
    // throws; after that feil needs no lock.
    for (std::thread& t : traader)
        t.join();
    if (feil)
        std::rethrow_exception(feil);
    return ok;
}

namespace {

// Reads or writes by io(done so far) until n bytes are done, going on after
// an interruption; the number done (short on a fault or at the end).
template <class Io>
size_t liPaaPlass(size_t n, Io&& io)
{
    size_t gjort = 0;
    while (gjort < n) {
        const ssize_t r = io(gjort);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        gjort += static_cast<size_t>(r);
    }
    return gjort;
}

} // namespace

size_t LI_LesPaaPlass(int fd, uint64_t pos, void* mal, size_t n)
{
    auto* m = static_cast<char*>(mal);
    return liPaaPlass(n, [&](size_t k) { return ::pread(fd, m + k, n - k, static_cast<off_t>(pos + k)); });
}

bool LI_SkrivPaaPlass(int fd, uint64_t pos, const void* data, size_t n)
{
    const auto* d = static_cast<const char*>(data);
    return liPaaPlass(n, [&](size_t k) { return ::pwrite(fd, d + k, n - k, static_cast<off_t>(pos + k)); }) == n;
}
