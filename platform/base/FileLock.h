#pragma once
// Advisory whole-file locks (flock) in place of Windows share modes: writers and
// updaters take an exclusive lock without blocking; plain readers take none.
#include <cstdint>

#include "platform_base_export.h"

namespace plat {

enum class LockKind { Shared, Exclusive };

// Tries to lock an open file descriptor, retrying `retries` times with
// `pauseMs` between tries. True when the lock is held.
PLATFORM_BASE_EXPORT bool lockFile(int fd, LockKind kind, int retries = 0, uint32_t pauseMs = 0);
PLATFORM_BASE_EXPORT void unlockFile(int fd);

} // namespace plat
