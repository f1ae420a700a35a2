#include "KovlaWebKommandoer.h"

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "KovlaFilKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTegnKommandoer.h"
#include "LagJobber.h"
#include "LangJobb.h"
#include "LC_Typer.h"
#include "RegionVerktoy.h"
#include "UiThread.h"
#include "WebJobber.h"
#include "WfsLag.h"
#include "cAktGruppe.h"
#include "cRegion.h"

namespace {

// The filter region's colour on the map (224, 192, 224).
constexpr uint32_t kWebRegionFarge = 14729440;

CLagAdmin& webLagAdmin()
{
    return KovlaApp().Dokument()->LagAdmin();
}

// The dialog's questions about the current group, answered by the program.
cWfsDialogMapper webWfsMapper()
{
    cWfsDialogMapper m = StandardWfsMapper();
    m.aktGruppenavn = []() -> int16_t {
        int16_t navn = -1;
        const cAktGruppe& a = AktGruppe();
        return a.ErGyldig() && a.HentNavneNr(&navn) ? navn : int16_t{-1};
    };
    m.lesRegion = [](cRegion& r) { return LesRegionFraAktuellGruppe(r, true); };
    m.tegnRegion = [](const cRegion* r) {
        if (r)
            const_cast<cRegion*>(r)->Tegn(true, kWebRegionFarge, false);
    };
    return m;
}

void webForberedWfs()
{
    // An old answer that holds the current group lets it go first.
    cWfsLag::SettLukkeVarsel([](LC_FILADM* fil) {
        cAktGruppe& a = AktGruppe();
        LC_BGR bgr;
        if (a.HentFil() == fil || (a.HentBgr(&bgr) && bgr.pFil == fil)) {
            a.Nullstill();
            a.Sett(nullptr, nullptr);
        }
    });
}

// "Fil/WFS" ("Åpne WFS"): with no data file open, the overview map.
void filWfs()
{
    webForberedWfs();
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(
        u"Åpne WFS", LJ_TEGNING, HentKartvinduHandle(),
        [] {
            KjorAapneWfs(webLagAdmin(), KovlaApp().Hovedvindu(), LagKjorModalt, webWfsMapper(), &AapneOversiktskart);
        },
        MakroJobbFlagg());
}

// The target of the place search; its scale stays between searches.
cSokMaal& webSokMaal()
{
    static cSokMaal m;
    return m;
}

// "Tegn/Søk": the dialog on the UI thread, then the zoom job.
void tegnSok()
{
    cSokMaal& m = webSokMaal();
    if (KjorTegnSok(m, KovlaApp().Hovedvindu(), LagKjorModalt) != plat::qt::dialog::Ok)
        return;
    const cSokMaal valgt = m;
    StartLangJobb(u"Zoomer til valgt koordinat", LJ_TEGNING, HentKartvinduHandle(),
                  [valgt] { ZoomTilKoordinatJobb(valgt.nord, valgt.ost, valgt.maalestokk); }, MakroJobbFlagg());
}

} // namespace

KommandoFunk WebHandlerFor(uint32_t id)
{
    switch (id) {
    case 33601: return &filWfs;
    case 32845: return &tegnSok;
    default: return nullptr;
    }
}

bool KjorWfsEgenskaperKommando(const std::u16string& lagId)
{
    const LagPeker lag = webLagAdmin().FinnLagMedNavn(lagId);
    if (!lag || lag->Type() != LT_WFS)
        return false;
    webForberedWfs();
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(
        u"WFS-egenskaper", LJ_TEGNING, HentKartvinduHandle(),
        [lagId] { KjorWfsEgenskaper(webLagAdmin(), KovlaApp().Hovedvindu(), lagId, LagKjorModalt, webWfsMapper()); },
        MakroJobbFlagg());
    return true;
}
