/*
 * Holds one process-wide atomic flag, off at start, which any thread may set or read.
 */
#include "KP_Status.h"

#include <atomic>

namespace {
std::atomic<bool> kpStatusPaa{false};
} // namespace

void KP_VisStatus(bool paa)
{
    kpStatusPaa.store(paa);
}

bool KP_StatusVises()
{
    return kpStatusPaa.load();
}
