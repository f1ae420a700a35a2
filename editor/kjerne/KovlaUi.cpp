/*
 * Holds the installed cKovlaUi, the two window handles and a per-thread posting flag. The pointer
 * and the handles are atomics, so one thread may read them while another sets them; HentKovlaUi
 * falls back to StilleUi while the pointer is null.
 */
#include "KovlaUi.h"

#include <atomic>

cKovlaUi::~cKovlaUi() = default;

namespace {

class StilleUi final : public cKovlaUi {
public:
    bool PostMelding(VinduId, uint32_t, uintptr_t, intptr_t) override { return false; }
    std::optional<intptr_t> SendMelding(VinduId, uint32_t, uintptr_t, intptr_t, uint32_t) override
    {
        return std::nullopt;
    }
    void VisNotis(VinduId, std::u16string_view) override {}
    void Pip(PipType) override {}
    bool AapneDokument(std::u16string_view) override { return false; }
};

std::atomic<cKovlaUi*> g_ui{nullptr};
std::atomic<VinduId> g_hovedvindu{kIngenVindu};
std::atomic<VinduId> g_kartvindu{kIngenVindu};
thread_local bool t_postTilUi = false;

cKovlaUi& stille()
{
    // Never destroyed: threads may still report while the process ends.
    static auto* ui = new StilleUi();
    return *ui;
}

} // namespace

cKovlaUi* SettKovlaUi(cKovlaUi* ui)
{
    return g_ui.exchange(ui);
}

cKovlaUi& HentKovlaUi()
{
    // One load serves both the test and the return, so an uninstall in between cannot lead to a
    // null dereference.
    cKovlaUi* ui = g_ui.load();
    return ui ? *ui : stille();
}

void SettHovedvinduHandle(VinduId vindu)
{
    g_hovedvindu.store(vindu);
}

VinduId HentHovedvinduHandle()
{
    return g_hovedvindu.load();
}

void SettKartvinduHandle(VinduId vindu)
{
    g_kartvindu.store(vindu);
}

VinduId HentKartvinduHandle()
{
    return g_kartvindu.load();
}

// Saving the old flag lets these objects nest: when an inner one ends, the thread goes on posting
// while the outer one lives.
cPostTilUi::cPostTilUi() : forrige_(t_postTilUi)
{
    t_postTilUi = true;
}

cPostTilUi::~cPostTilUi()
{
    t_postTilUi = forrige_;
}

bool PosterTilUi()
{
    return t_postTilUi;
}
