#include "Sync.h"

#include <chrono>
#include <stdexcept>

namespace plat {

namespace {
// Waits on cv until ready() holds or the timeout passes.
template <class Ready>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t timeoutMs,
             Ready ready) {
    if (timeoutMs == kInfinite) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}
} // namespace

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset), set_(initiallySet) {}

void Event::set() {
    {
        std::lock_guard lock(m_);
        set_ = true;
    }
    if (manual_)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void Event::reset() {
    std::lock_guard lock(m_);
    set_ = false;
}

bool Event::isSet() const {
    std::lock_guard lock(m_);
    return set_;
}

bool Event::wait(uint32_t timeoutMs) {
    std::unique_lock lock(m_);
    if (!waitFor(cv_, lock, timeoutMs, [this] { return set_; }))
        return false;
    if (!manual_)
        set_ = false;
    return true;
}

Semaphore::Semaphore(int32_t initial, int32_t maximum) : count_(initial), max_(maximum) {
    if (maximum <= 0 || initial < 0 || initial > maximum)
        throw std::invalid_argument("semaphore count out of range");
}

bool Semaphore::release(int32_t count) {
    {
        std::lock_guard lock(m_);
        if (count <= 0 || count > max_ - count_)
            return false;
        count_ += count;
    }
    if (count == 1)
        cv_.notify_one();
    else
        cv_.notify_all();
    return true;
}

bool Semaphore::wait(uint32_t timeoutMs) {
    std::unique_lock lock(m_);
    if (!waitFor(cv_, lock, timeoutMs, [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

int32_t Semaphore::count() const {
    std::lock_guard lock(m_);
    return count_;
}

} // namespace plat
