#include "LagTegneKrok.h"

#include <mutex>

#include "KovlaUi.h"

namespace {

std::mutex g_lagTegneKrokLaas;
std::function<void(cDatalag*)> g_lagTegneKrok;

} // namespace

void SettLagTegneKrok(std::function<void(cDatalag*)> krok)
{
    std::lock_guard lock(g_lagTegneKrokLaas);
    g_lagTegneKrok = std::move(krok);
}

void LagTegnPaaNytt(cDatalag* lag)
{
    std::function<void(cDatalag*)> krok;
    {
        std::lock_guard lock(g_lagTegneKrokLaas);
        krok = g_lagTegneKrok;
    }
    if (krok)
        krok(lag);
}

void LagOppdaterDatapaneler()
{
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
}
