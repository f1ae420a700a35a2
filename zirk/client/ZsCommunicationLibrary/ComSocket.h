#pragma once
// The socket under a link: non-blocking, every wait bounded by a time limit
// and broken off by the link's abort signal. Internal to the library.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct addrinfo;

namespace zscom {

using Clock = std::chrono::steady_clock;

// How long a wait may last: none, a fixed deadline for the whole operation,
// or a fresh allowance for every wait (the server may take long as long as
// bytes keep moving).
class TimeLimit {
public:
    static TimeLimit none() { return TimeLimit(); }
    static TimeLimit total(int32_t ms);
    static TimeLimit idle(int32_t ms);
    // Milliseconds for the next poll: -1 for no limit, 0 when time is up.
    int nextWaitMs() const;
    bool isIdle() const { return kind_ == Kind::Idle; }

private:
    enum class Kind { None, Total, Idle };
    Kind kind_ = Kind::None;
    Clock::time_point deadline_{};
    int32_t idleMs_ = 0;
};

// Raised once from any thread; stays raised. Wakes every poll of the link.
class AbortSignal {
public:
    AbortSignal();  // throws std::system_error when no eventfd can be made
    ~AbortSignal();
    AbortSignal(const AbortSignal&) = delete;
    AbortSignal& operator=(const AbortSignal&) = delete;
    void raise() noexcept;
    bool raised() const noexcept { return raised_.load(std::memory_order_acquire); }
    int fd() const noexcept { return fd_; }

private:
    int fd_ = -1;
    std::atomic<bool> raised_{false};
};

enum class IoStatus { Ok, Eof, TimedOut, Aborted, Failed };

struct IoResult {
    IoStatus status = IoStatus::Ok;
    int err = 0;       // errno when Failed
    size_t bytes = 0;  // bytes moved
    bool ok() const { return status == IoStatus::Ok; }
};

// The system's text for an outcome, as the error texts carry it
// ("End of file", "Connection timed out", "Operation canceled" ...).
std::string describe(const IoResult& r);
// The English text of an errno value, whatever the process locale.
std::string systemMessage(int err);

class ComSocket {
public:
    ComSocket() = default;
    ~ComSocket();
    ComSocket(const ComSocket&) = delete;
    ComSocket& operator=(const ComSocket&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close() noexcept;

    // Connects to the first endpoint of the list that answers. On failure the
    // socket stays invalid and the result tells why (of the last endpoint).
    IoResult connect(const addrinfo* endpoints, const TimeLimit& limit, const AbortSignal& abort);
    // One receive of at most cap bytes (at least one on success).
    IoResult receiveSome(char* buf, size_t cap, const TimeLimit& limit, const AbortSignal& abort);
    // Sends all bytes.
    IoResult sendAll(const char* data, size_t len, const TimeLimit& limit, const AbortSignal& abort);
    // Half-closes for writing and reads away what the server has already sent,
    // so that the close does not reset the connection under the goodbye.
    void shutdownAndDrain() noexcept;

private:
    // Waits until the socket is ready for events (POLLIN or POLLOUT).
    IoResult wait(short events, const TimeLimit& limit, const AbortSignal& abort);

    int fd_ = -1;
};

}  // namespace zscom
