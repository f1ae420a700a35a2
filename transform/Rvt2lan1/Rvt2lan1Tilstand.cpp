/*
 * Creates the process-wide state on first use, hands out the one lock, and finds the library's
 * folder by asking the loader which file holds the address of kAnker.
 */
#include "Rvt2lan1Tilstand.h"

#include <dlfcn.h>

namespace rvt {

namespace {

// Not recursive: code already running under an entry's lock must not take it again.
std::mutex gLaas;
const char kAnker = 0;

Rvt2lan1Tilstand& lagTilstand()
{
    static Rvt2lan1Tilstand t;
    t.mappe = bibliotekMappe();
    return t;
}

} // namespace

Rvt2lan1Tilstand& tilstand()
{
    static Rvt2lan1Tilstand& t = lagTilstand();
    return t;
}

std::unique_lock<std::mutex> modulLaas() { return std::unique_lock<std::mutex>(gLaas); }

std::filesystem::path bibliotekMappe()
{
    Dl_info info{};
    if (dladdr(&kAnker, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

} // namespace rvt
