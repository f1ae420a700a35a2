#include "ComSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zscom {

TimeLimit TimeLimit::total(int32_t ms)
{
    TimeLimit t;
    if (ms > 0) {
        t.kind_ = Kind::Total;
        t.deadline_ = Clock::now() + std::chrono::milliseconds(ms);
    }
    return t;
}

TimeLimit TimeLimit::idle(int32_t ms)
{
    TimeLimit t;
    if (ms > 0) {
        t.kind_ = Kind::Idle;
        t.idleMs_ = ms;
    }
    return t;
}

int TimeLimit::nextWaitMs() const
{
    switch (kind_) {
    case Kind::None:
        return -1;
    case Kind::Idle:
        return idleMs_;
    case Kind::Total: {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, INT32_MAX));
    }
    }
    return -1;
}

AbortSignal::AbortSignal()
{
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

AbortSignal::~AbortSignal()
{
    ::close(fd_);
}

void AbortSignal::raise() noexcept
{
    raised_.store(true, std::memory_order_release);
    uint64_t one = 1;
    // The counter never needs reading: once set, the descriptor stays readable.
    [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}

std::string systemMessage(int err)
{
    const char* text = ::strerrordesc_np(err);
    return text ? std::string(text) : "Unknown error " + std::to_string(err);
}

std::string describe(const IoResult& r)
{
    switch (r.status) {
    case IoStatus::Ok:
        return "Success";
    case IoStatus::Eof:
        return "End of file";
    case IoStatus::TimedOut:
        return systemMessage(ETIMEDOUT);
    case IoStatus::Aborted:
        return systemMessage(ECANCELED);
    case IoStatus::Failed:
        return systemMessage(r.err);
    }
    return {};
}

namespace {

IoResult failed(int err)
{
    IoResult r;
    r.status = IoStatus::Failed;
    r.err = err;
    return r;
}

IoResult status(IoStatus s)
{
    IoResult r;
    r.status = s;
    return r;
}

}  // namespace

ComSocket::~ComSocket()
{
    close();
}

void ComSocket::close() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

IoResult ComSocket::wait(short events, const TimeLimit& limit, const AbortSignal& abort)
{
    for (;;) {
        if (abort.raised())
            return status(IoStatus::Aborted);
        int ms = limit.nextWaitMs();
        if (ms == 0)
            return status(IoStatus::TimedOut);
        pollfd fds[2] = {{fd_, events, 0}, {abort.fd(), POLLIN, 0}};
        int n = ::poll(fds, 2, ms);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        if (abort.raised() || (fds[1].revents & POLLIN))
            return status(IoStatus::Aborted);
        if (n == 0) {
            // An idle allowance is used up by one quiet poll; a deadline is
            // looked at again in the next round.
            if (limit.isIdle())
                return status(IoStatus::TimedOut);
            continue;
        }
        // Errors and hang-ups are reported by the read or write that follows.
        return status(IoStatus::Ok);
    }
}

IoResult ComSocket::connect(const addrinfo* endpoints, const TimeLimit& limit, const AbortSignal& abort)
{
    close();
    IoResult last = failed(EADDRNOTAVAIL);
    for (const addrinfo* ai = endpoints; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            last = failed(errno);
            continue;
        }
        fd_ = fd;
        if (::connect(fd_, ai->ai_addr, ai->ai_addrlen) == 0)
            return status(IoStatus::Ok);
        if (errno != EINPROGRESS) {
            last = failed(errno);
            close();
            continue;
        }
        last = wait(POLLOUT, limit, abort);
        if (last.ok()) {
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) < 0)
                err = errno;
            if (err == 0)
                return status(IoStatus::Ok);
            last = failed(err);
        }
        close();
        if (last.status == IoStatus::Aborted || last.status == IoStatus::TimedOut)
            break;
    }
    return last;
}

IoResult ComSocket::receiveSome(char* buf, size_t cap, const TimeLimit& limit, const AbortSignal& abort)
{
    if (fd_ < 0)
        return failed(EBADF);
    for (;;) {
        if (abort.raised())
            return status(IoStatus::Aborted);
        ssize_t n = ::recv(fd_, buf, cap, 0);
        if (n > 0) {
            IoResult r;
            r.bytes = static_cast<size_t>(n);
            return r;
        }
        if (n == 0)
            return status(IoStatus::Eof);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return failed(errno);
        IoResult w = wait(POLLIN, limit, abort);
        if (!w.ok())
            return w;
    }
}

IoResult ComSocket::sendAll(const char* data, size_t len, const TimeLimit& limit, const AbortSignal& abort)
{
    IoResult r;
    if (fd_ < 0)
        return failed(EBADF);
    while (r.bytes < len) {
        if (abort.raised()) {
            r.status = IoStatus::Aborted;
            return r;
        }
        // MSG_NOSIGNAL: a closed connection is an error here, never SIGPIPE.
        ssize_t n = ::send(fd_, data + r.bytes, len - r.bytes, MSG_NOSIGNAL);
        if (n >= 0) {
            r.bytes += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            r.status = IoStatus::Failed;
            r.err = errno;
            return r;
        }
        IoResult w = wait(POLLOUT, limit, abort);
        if (!w.ok()) {
            w.bytes = r.bytes;
            return w;
        }
    }
    return r;
}

void ComSocket::shutdownAndDrain() noexcept
{
    if (fd_ < 0)
        return;
    ::shutdown(fd_, SHUT_WR);
    char scrap[4096];
    // Only what has already arrived; the socket is non-blocking.
    for (int i = 0; i < 256; ++i) {
        ssize_t n = ::recv(fd_, scrap, sizeof scrap, 0);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
}

}  // namespace zscom
