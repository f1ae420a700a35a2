#include "KovlaUtskriftKommandoer.h"

#include <mutex>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirboTjenester.h"
#include "KovlaMakro.h"
#include "KovlaTegnDialoger.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "Tegnforklaringsfil.h"
#include "UT_Sti.h"
#include "Utskrift.h"
#include "dlgFilUtskrift.h"

namespace {

// The print area's frame, inverting on the map (drawn twice it is gone).
void utskriftVisRamme()
{
    cVerktoyVert* v = ViVerktoy().Vert();
    if (!v)
        return;
    const std::array<double, 8> k = UtskriftVariabler().Hent().PrintKlipp;
    const double a[5] = {k[0], k[2], k[4], k[6], k[0]}, n[5] = {k[1], k[3], k[5], k[7], k[1]};
    v->TegnInvertert(ViVerktoy().Vindu(), a, n, 5);
}

// Without a legend file of its own, a print shows the legend that the
// foreground's command file defines, written for it into the temporary
// folder; the print lays it out anew by its layout values.
cTegnforklaringskilde utskriftTegnforklaring(CLagAdmin& admin)
{
    const LagPeker fg = admin.Framgrunn();
    const std::u16string kom = fg ? fg->Komfil() : std::u16string();
    const std::u16string sti = UT_FraPath(UT_TilPath(HentTempKatalog()) / "Tegnforklaring_utskrift.sos");
    std::array<double, 9> oppsett{};
    if (!LagTegnforklaringsfil(kom, sti, &oppsett))
        return {};
    return {sti, oppsett};
}

void utskriftKlargjor()
{
    static std::once_flag en;
    std::call_once(en, [] {
        RegistrerUtskriftsmeldinger();
        SettEtterUtskriftsomraade(&utskriftVisRamme);
        SettTegnforklaringskilde(&utskriftTegnforklaring);
    });
}

cUtskriftKart utskriftKart()
{
    cUtskriftKart k;
    k.bilde = [] {
        cSkjermbilde b;
        CKovlaView* v = KovlaApp().View();
        if (!v)
            return b;
        // The composed picture is copied under the layer administration's
        // lock, as the drawing composes under it.
        std::lock_guard lock(KovlaApp().Dokument()->LagAdmin().Laas());
        b.bilde = v->HentBilde();
        b.hjorner = v->Hjorner();
        return b;
    };
    k.maalestokk = [] {
        CKovlaView* v = KovlaApp().View();
        return v ? v->Maalestokk() : 0.0;
    };
    if (const CKovlaView* v = KovlaApp().View())
        k.rotasjon = v->Rotasjon();
    k.visOmraade = [](bool) { utskriftVisRamme(); };
    k.kartblad = &VelgKartidVindu;
    k.koordsys = KovlaApp().Dokument()->LagAdmin().HentKoordsys();
    return k;
}

} // namespace

void FilSkriv()
{
    utskriftKlargjor();
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(u"Plotting", LJ_PLOTT, HentHovedvinduHandle(), [] {
        UtforPlott(KovlaApp().Dokument()->LagAdmin(), KovlaApp().Hovedvindu(), utskriftKart(),
                   [] { return LJ_AktivJobbAvbrutt(); });
    }, MakroJobbFlagg());
}

void FilSkrivZoom()
{
    utskriftKlargjor();
    {
        std::lock_guard lock(ViVerktoy().Laas());
        if (VI_PEKEVERKTOY* s = ViVerktoy().Slot(33))
            s->mus = &RED_PekWinLJ;
    }
    Vi_VelgPekeverktoy(33);
}
