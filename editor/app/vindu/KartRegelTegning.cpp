/*
 * Draws the map by the rules of one command file, through the hook that the map view asks first.
 * The hook owns a cRegelTegning for each base, made at first use and kept for later drawings. A
 * false result tells the view to draw its layers in the ordinary way.
 */
#include "KartRegelTegning.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "CTirbo.h"
#include "HL_Status.h"
#include "KartTegning.h"
#include "TegneJobb.h"
#include "Utf.h"
#include "cVisning.h"

namespace {

// The drawing of each base, with the rules it has read, kept between
// drawings. Only the drawing job uses it; the lock covers a hook replaced
// while a drawing runs.
struct RegelTegninger {
    std::mutex laas;
    std::map<CTirbo*, std::unique_ptr<cRegelTegning>> perBase;

    cRegelTegning& For(CTirbo* base, const std::u16string& kommandofil, bool forgrunn)
    {
        // The command file and forgrunn count just the first time a base is seen; later calls get
        // the existing drawing. The caller must hold laas.
        auto& t = perBase[base];
        if (!t)
            t = std::make_unique<cRegelTegning>(BaseTegning{base, kommandofil, forgrunn});
        return *t;
    }
};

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
    // Each installation starts with an empty store, so rules read for an earlier command file are
    // not reused. The hook shares ownership, which keeps the store alive while a copy of the hook
    // runs.
    auto tegninger = std::make_shared<RegelTegninger>();
    SettKartTegneKrok([kommandofil = std::move(kommandofil), tegninger](cKartTegneJobb& jobb) {
        if (!jobb.bilde || jobb.bilde->isNull() || !jobb.visning)
            return false;
        std::lock_guard lock(tegninger->laas);
        const auto h = jobb.visning->HentVindu();
        const TegneVinduer vinduer =
            LagTegneVindu({h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y});
        // The bottom layer first, the top layer last.
        bool tegnet = false;
        for (CTirbo* base : {jobb.bakgrunn, jobb.forgrunn}) {
            if (!base || base->LC_AntallFiler() == 0)
                continue;
            const TegneResultat r =
                tegninger->For(base, kommandofil, base == jobb.forgrunn).Tegn(*jobb.bilde, vinduer, jobb.avbrutt);
            if (r == TegneResultat::Avbrutt) {
                HL_StatusFeil(u"Tegning avbrutt!", false);
                // True although unfinished: false would make the caller start drawing the layers
                // for an aborted job.
                return true;
            }
            // If the background was drawn and the foreground fails, tegnet is true and the
            // background stays. If the first base fails, it is false and the view draws by itself.
            if (r == TegneResultat::Feil)
                return tegnet;
            tegnet = true;
        }
        return tegnet;
    });
}
