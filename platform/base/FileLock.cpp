/*
 * Takes and drops flock locks without blocking in the kernel; any waiting is a sleep between
 * tries.
 */
#include "FileLock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <sys/file.h>

namespace plat {

bool lockFile(int fd, LockKind kind, int retries, uint32_t pauseMs) {
    const int op = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (int attempt = 0;; ++attempt) {
        int rc;
        do {
            rc = ::flock(fd, op);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0)
            return true;
        // Only a lock held elsewhere is tried again: retries of 2 gives three tries at most.
        if (errno != EWOULDBLOCK || attempt >= retries)
            return false;
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

void unlockFile(int fd) { ::flock(fd, LOCK_UN); }

} // namespace plat
