#pragma once
// Critical sections, events and semaphores with the Windows semantics the suite
// relies on. Timeouts are in milliseconds; kInfinite waits for ever.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform_base_export.h"

namespace plat {

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// Recursive: the owning thread may enter again.
class PLATFORM_BASE_EXPORT CriticalSection {
public:
    void enter() { m_.lock(); }
    bool tryEnter() { return m_.try_lock(); }
    void leave() { m_.unlock(); }
    // std::lock_guard and std::unique_lock work on it too.
    void lock() { m_.lock(); }
    bool try_lock() { return m_.try_lock(); }
    void unlock() { m_.unlock(); }

private:
    std::recursive_mutex m_;
};

class PLATFORM_BASE_EXPORT Event {
public:
    // A manual-reset event stays set until reset; an auto-reset event lets one
    // waiter through and clears itself.
    explicit Event(bool manualReset = true, bool initiallySet = false);
    void set();
    void reset();
    bool isSet() const;
    // True when the event was set within the timeout.
    bool wait(uint32_t timeoutMs = kInfinite);

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool manual_;
    bool set_;
};

class PLATFORM_BASE_EXPORT Semaphore {
public:
    Semaphore(int32_t initial, int32_t maximum);
    // Fails, changing nothing, when the count would pass the maximum.
    bool release(int32_t count = 1);
    bool wait(uint32_t timeoutMs = kInfinite);
    int32_t count() const;

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    int32_t count_;
    int32_t max_;
};

} // namespace plat
