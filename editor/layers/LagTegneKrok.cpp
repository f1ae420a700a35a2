/*
 * Passes layer redraw requests to one installed callback, telling queued from immediate by a flag,
 * and posts the data pane refresh to the main window. Without a callback a redraw request does
 * nothing.
 */
#include "LagTegneKrok.h"

#include <mutex>

#include "KovlaUi.h"

namespace {

std::mutex g_lagTegneKrokLaas;
std::function<void(cDatalag*, bool)> g_lagTegneKrok;

void lagTegn(cDatalag* lag, bool naa)
{
    // Copied under the lock but called outside it, so the callback may itself request a redraw or
    // install another.
    std::function<void(cDatalag*, bool)> krok;
    {
        std::lock_guard lock(g_lagTegneKrokLaas);
        krok = g_lagTegneKrok;
    }
    if (krok)
        krok(lag, naa);
}

} // namespace

void SettLagTegneKrok(std::function<void(cDatalag*, bool)> krok)
{
    std::lock_guard lock(g_lagTegneKrokLaas);
    g_lagTegneKrok = std::move(krok);
}

void LagTegnPaaNytt(cDatalag* lag) { lagTegn(lag, false); }

void LagTegnNaa(cDatalag* lag) { lagTegn(lag, true); }

void LagOppdaterDatapaneler()
{
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
}
