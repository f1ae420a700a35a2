#pragma once
// The library's state for the whole process and the lock that every exported
// entry holds while it runs.
#include <filesystem>
#include <mutex>

#include "Rvt2lan1_export.h"
#include "Tilstand.h"

// Defines the one-underscore alias of the two-underscore entry `__navn`.
#define RVT2LAN1_ALIAS(navn) \
    extern "C" RVT2LAN1_EXPORT decltype(__##navn) _##navn __attribute__((alias("__" #navn)));

namespace rvt {

// The process's state; its folder is the one this library was loaded from.
Rvt2lan1Tilstand& tilstand();
[[nodiscard]] std::unique_lock<std::mutex> modulLaas();

// The folder this library was loaded from (the program's RVTRANS folder).
std::filesystem::path bibliotekMappe();

// Runs an entry's work; nothing thrown inside (memory exhausted) leaves the
// library: the entry answers `feil` instead.
template <class S, class F> void vern(S* status, S feil, F&& arbeid)
{
    try {
        arbeid();
    } catch (...) {
        *status = feil;
    }
}

} // namespace rvt
