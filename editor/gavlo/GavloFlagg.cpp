/*
 * Two independent atomics with the default sequentially consistent loads and stores; setting one
 * never changes the other.
 */
#include "GavloFlagg.h"

#include <atomic>

namespace {
std::atomic<bool> g_avbrudd{false};
std::atomic<bool> g_feil{false};
} // namespace

bool Gavlo_AvbruddSatt()
{
    return g_avbrudd.load();
}

void Gavlo_SettAvbrudd(bool paa)
{
    g_avbrudd.store(paa);
}

bool Gavlo_FeilSatt()
{
    return g_feil.load();
}

void Gavlo_SettFeil(bool paa)
{
    g_feil.store(paa);
}
