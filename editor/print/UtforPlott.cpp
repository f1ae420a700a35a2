// The print command's body.
#include <optional>

#include "Innstillinger.h"
#include "UiThread.h"
#include "Utskrift.h"
#include "cParamView.h"
#include "dlgFilUtskrift.h"

void UtforPlott(CLagAdmin& admin, QWidget* eier, const cUtskriftKart& kart, const std::function<bool()>& avbrutt)
{
    cParamView* pv = HentParamView();
    if (!pv)
        return;
    std::optional<Skriveroppsett> skriver;
    const int svar = plat::qt::runModal([&] {
        dlgFilUtskrift d(*pv, admin, kart, eier);
        const int r = plat::qt::execDialog(d);
        // The chosen setup is taken out while the dialog still exists, as it ends with this
        // lambda. The print then starts with the dialog closed, and only after Ok with a setup
        // present.
        skriver = d.Skriver();
        return r;
    });
    if (svar != plat::qt::dialog::Ok || !skriver)
        return;
    SkrivUt(admin, *skriver, avbrutt);
}
