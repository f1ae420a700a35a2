#include "MakroTilstand.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_kjorer{false};
std::atomic<bool> g_medDialoger{false};
std::atomic<bool> g_innspilling{false};
std::atomic<bool> g_stopp{false};
std::atomic<uint32_t> g_kommandoId{0};
std::atomic<uint32_t> g_tillattId{0};

std::mutex& linjeLaas()
{
    static std::mutex m;
    return m;
}

std::vector<std::u16string>& linjer()
{
    static std::vector<std::u16string> l;
    return l;
}

} // namespace

bool MakroKjorer() { return g_kjorer.load(); }
void SettMakroKjorer(bool paa) { g_kjorer.store(paa); }
bool MakroMedDialoger() { return g_medDialoger.load(); }
void SettMakroMedDialoger(bool paa) { g_medDialoger.store(paa); }
bool MakroInnspillingPaa() { return g_innspilling.load(); }
void SettMakroInnspilling(bool paa) { g_innspilling.store(paa); }
bool MakroStoppet() { return g_stopp.load(); }
void SettMakroStopp(bool paa) { g_stopp.store(paa); }
uint32_t HentMakroKommandoId() { return g_kommandoId.load(); }
void SettMakroKommandoId(uint32_t id) { g_kommandoId.store(id); }
uint32_t HentTillattMakroKommandoId() { return g_tillattId.load(); }
void SettTillattMakroKommandoId(uint32_t id) { g_tillattId.store(id); }

void LeggTilMakroLinje(std::u16string_view linje)
{
    std::lock_guard lock(linjeLaas());
    linjer().emplace_back(linje);
}

std::vector<std::u16string> HentMakroLinjer()
{
    std::lock_guard lock(linjeLaas());
    return linjer();
}

void TomMakroLinjer()
{
    std::lock_guard lock(linjeLaas());
    linjer().clear();
}
