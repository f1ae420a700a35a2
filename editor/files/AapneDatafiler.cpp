#include "AapneDatafiler.h"

#include "CTirboTjenester.h"
#include "Datafilaapning.h"
#include "FilIndeksering.h"
#include "FilListe.h"
#include "Kommandofil.h"
#include "StengDatafiler.h"
#include "dlgFilIndekserDatafiler.h"

namespace {

// The checks and the current group that end every open road.
void etterAapningsvei()
{
    KoordsysKontroll();
    VertdatumKontroll();
    if (const auto forste = HentDatafilMiljo().aktGruppeSettForsteFil)
        forste();
    OppdaterAktGruppe();
}

} // namespace

cAapningsresultat AapneValgteDatafiler(CLagAdmin& admin, const std::vector<std::u16string>& filer, bool bakgrunn,
                                       bool stengFor, bool nyIndeks)
{
    cAapningsresultat r;
    r.lag = bakgrunn ? admin.Bakgrunn() : admin.Framgrunn();
    if (stengFor)
        StengAlleFiler(admin, STENG_IDX_OPPSETT);
    const bool filerFor = admin.AntallFiler() > 0;
    cDatafilListe liste;
    for (const std::u16string& f : filer) {
        if (LJ_ErAvbrutt())
            break;
        if (HarEndelseI(f, u".kom"))
            OpenKommandofil(f, r.lag);
        else if (HarEndelseI(f, u".par"))
            FilOpen(f, r.lag, nyIndeks, admin);
        else
            liste.emplace_back(f, r.lag);
    }
    IndekserDatafiler(liste, nyIndeks);
    etterAapningsvei();
    r.avbrutt = LJ_ErAvbrutt() != 0;
    const bool data = admin.AntallFiler() > 0;
    if (!r.avbrutt && !liste.empty() && data)
        r.tegning = filerFor ? Etteraapning::TegnLag : Etteraapning::ZoomAlle;
    else if (r.avbrutt && data)
        r.tegning = filerFor ? Etteraapning::TegnKart : Etteraapning::ZoomAlle;
    return r;
}

cAapningsresultat AapneDatafilForesporsel(CLagAdmin& admin, const cDatafilForesporsel& f)
{
    cAapningsresultat r;
    if (f.stengAlle)
        StengAlleFiler(admin, STENG_IDX_OPPSETT);
    const bool filerFor = admin.AntallFiler() > 0;
    r.lag = f.lag ? f.lag : admin.NyttLag(LT_DATA, f.nyttLag);
    OpenDatafil(f.datafil, r.lag, f.nyIndeks, true);
    KoordsysKontroll();
    VertdatumKontroll();
    r.avbrutt = LJ_ErAvbrutt() != 0;
    const bool data = admin.AntallFiler() > 0;
    if (!r.avbrutt && data) {
        r.tegning = (f.stengAlle || !filerFor) ? Etteraapning::ZoomAlle : Etteraapning::TegnLag;
    } else if (r.avbrutt && !data) {
        if (filerFor)
            r.tegning = Etteraapning::TegnKart;
        admin.SettDigitaliseringsFil(nullptr);
        r.ingenGruppe = true;
    }
    OppdaterAktGruppe();
    return r;
}
