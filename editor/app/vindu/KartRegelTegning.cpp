#include "KartRegelTegning.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "HL_Status.h"
#include "KartTegning.h"
#include "TegneJobb.h"
#include "Utf.h"
#include "cVisning.h"

namespace {

// A command file that failed is not read again (with its messages) on every
// redraw, only after it has changed on disk.
struct Kommandofilstatus {
    std::mutex laas;
    bool feilet = false;
    std::optional<std::filesystem::file_time_type> feiletVed;
};

std::optional<std::filesystem::file_time_type> endret(const std::u16string& sti)
{
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(std::filesystem::path(sti), ec);
    if (ec)
        return std::nullopt;
    return t;
}

} // namespace

std::u16string KommandofilFraMiljo()
{
    const char* sti = std::getenv("KOVLA_TEGNEREGLER");
    return sti ? plat::fromUtf8(sti) : std::u16string();
}

void InstallerRegelTegning(std::u16string kommandofil)
{
    if (kommandofil.empty()) {
        SettKartTegneKrok({});
        return;
    }
    auto status = std::make_shared<Kommandofilstatus>();
    SettKartTegneKrok([kommandofil = std::move(kommandofil), status](cKartTegneJobb& jobb) {
        if (!jobb.bilde || jobb.bilde->isNull() || !jobb.visning)
            return false;
        const auto tid = endret(kommandofil);
        {
            std::lock_guard lock(status->laas);
            if (status->feilet && status->feiletVed == tid)
                return false;
        }
        const auto h = jobb.visning->HentVindu();
        const TegneVinduer vinduer =
            LagTegneVindu({h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y});
        HL_StatusNormal(u"Tegner...");
        // The bottom layer first, the top layer last.
        bool tegnet = false;
        for (CTirbo* base : {jobb.bakgrunn, jobb.forgrunn}) {
            if (!base)
                continue;
            const TegneResultat r =
                TegnBaseEtterRegler(*jobb.bilde, vinduer, {base, kommandofil, base == jobb.forgrunn}, jobb.avbrutt);
            if (r == TegneResultat::Avbrutt) {
                HL_StatusFeil(u"Tegning avbrutt!", false);
                return true;
            }
            if (r == TegneResultat::Feil) {
                std::lock_guard lock(status->laas);
                status->feilet = true;
                status->feiletVed = tid;
                return tegnet;
            }
            tegnet = true;
        }
        std::lock_guard lock(status->laas);
        status->feilet = false;
        return tegnet;
    });
}
