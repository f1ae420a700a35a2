#include "KovlaTegnKommandoer.h"


#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CLagAdmin.h"
#include "CTirboTransformasjon.h"
#include "KovlaUi.h"
#include "ZoomPanorer.h"
#include "cDatalag.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaFilKommandoer.h"
#include "KovlaMakro.h"
#include "LagredeVinduer.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "UiThread.h"
#include "VinduVerktoy.h"
#include "Window.h"
#include "KovlaKontroller.h"
#include "dlgTegnLagreVindu.h"
#include "dlgTegnVindu.h"

namespace pq = plat::qt;

namespace {

CKovlaView* tegnView()
{
    return KovlaApp().View();
}

// Stops the earlier drawings, then queues the drawing job on the map view.
void tegnJobb(std::u16string_view navn, std::function<void()> kropp)
{
    CKovlaView* v = tegnView();
    if (!v)
        return;
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    StartLangJobb(navn, LJ_TEGNING, static_cast<VinduId>(v->Handle()), std::move(kropp), MakroJobbFlagg());
}

QWidget* tegnForelder()
{
    return KovlaApp().Hovedvindu();
}

} // namespace

void TegnZoom()
{
    tegnJobb(u"Zoom", [] {
        HL_StatusNormal(u"Zoom - Velg utsnitt.");
        ViNullstillZoomResultat();
        Vi_VelgPekeverktoy(1);
        VentPaaPekeverktoy(1);
        Vi_NullstillPekeverktoy();
        HL_StatusNormal(u"");
        // The tool's record is gone by now: the result is the job's copy.
        const auto r = ViHentZoomResultat();
        if (LJ_AktivJobbAvbrutt() || !r)
            return;
        if (CKovlaView* v = tegnView())
            v->ZoomTilRektangel(*r);
    });
}

void TegnPanorer()
{
    Vi_VelgPekeverktoy(2);
}

void TegnDebug()
{
    // Only the abort of the drawings and the end of the job take effect.
    tegnJobb(u"Tegning", [] {});
}

void VisStandardverktoy()
{
    HL_StatusKortSlett();
    Vi_NullstillPekeverktoy();
}

void TegnLagreVindu()
{
    CKovlaView* v = tegnView();
    if (!v)
        return;
    cVindusliste& liste = Vi_Vindusliste();
    std::u16string navn;
    const int svar = pq::runModal([&] {
        dlgTegnLagreVindu d(liste.NyttNavn().value_or(u""), tegnForelder());
        const int r = pq::execDialog(d);
        navn = d.Navn();
        return r;
    });
    if (svar != pq::dialog::Ok)
        return;
    // On no the old window stays and the new one is added after it.
    if (liste.Finnes(navn) && BekreftJaNei(u"Navnet finnes fra før, vil du overskrive?"))
        liste.Slett(navn);
    liste.Lagre(navn, v->Hjorner(), v->Dokument().Koordsys());
    SignalerMakro();
}

void TegnTegnVindu()
{
    CKovlaView* v = tegnView();
    if (!v)
        return;
    std::u16string valgt;
    const int svar = pq::runModal([&] {
        dlgTegnVindu d(Vi_Vindusliste(), tegnForelder());
        const int r = pq::execDialog(d);
        valgt = d.Valgt();
        return r;
    });
    if (svar != pq::dialog::Ok)
        return;
    auto vindu = Vi_Vindusliste().Finn(valgt);
    if (!vindu)
        return;
    CKovlaDoc& doc = v->Dokument();
    const int16_t arbeid = doc.Koordsys();
    if (vindu->koordsys != kViIngenKoordsys && arbeid != -9999 && vindu->koordsys != arbeid) {
        CTirboTransformasjon* trans = doc.Transformasjon();
        Vi_TransformerVindu(vindu->hjorner, vindu->koordsys, arbeid,
                            [trans](double& nord, double& ost, int32_t fra, int32_t til) {
                                if (!trans)
                                    return false;
                                int16_t tilSys = static_cast<int16_t>(til), feil = 1;
                                double n = nord, o = ost;
                                trans->TransZozo2D(static_cast<int16_t>(fra), nord, ost, &tilSys, &n, &o, &feil);
                                if (feil > 0) {
                                    HL_ModulMelding(u"RVTRANS", feil, u"(Main)", u"\n(Feil ved bruk av RVTRANS)");
                                    return false;
                                }
                                nord = n;
                                ost = o;
                                return true;
                            });
    }
    const auto hjorner = vindu->hjorner;
    tegnJobb(u"Tegne lagret vindu", [hjorner] {
        if (CKovlaView* view = tegnView())
            view->SettLagretVindu(hjorner);
    });
}

void TegnMedKommandofil()
{
    CKovlaView* v = tegnView();
    if (!v)
        return;
    const LagPeker lag = v->Dokument().LagAdmin().Framgrunn();
    if (!lag)
        return;
    cLagTegneoppsett aktive, passive;
    lag->HentTegneoppsett(aktive, passive);
    if (aktive.MedKom) {
        aktive.MedKom = false;
    } else if (!lag->Komfil().empty()) {
        aktive.MedKom = true;
    } else {
        // No command file yet: "Fil/Kommandofil" asks for one. A macro has
        // it run here, so that its dialog plays the macro and the macro
        // waits for it: posted, it came after the macro had gone on, and was
        // refused while a macro ran or waited for a user once it had ended.
        if (ErMakrotraad()) {
            FilKommandofil();
            return;
        }
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), pq::msg::Command, 32776, 0);
        SignalerMakro();
        return;
    }
    lag->SettTegneoppsettAktive(aktive);
    HentKovlaUi().SendMelding(HentHovedvinduHandle(), kmsg::KnappUtseende, 12479, aktive.MedKom ? 1 : 0, 0);
    AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
    // The data-source pane shows the new state.
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 1101, 0);
    StartLangJobb(u"Tegning", LJ_TEGNING, static_cast<VinduId>(v->Handle()), [v] { v->TegnIJobb(); }, 0);
    SignalerMakro();
}

void ZoomTilKoordinatJobb(double nord, double ost, double skala)
{
    if (CKovlaView* v = tegnView())
        v->TegnSentrum(nord, ost, skala, true);
}

void TegnMaalestokkJobb(double skala)
{
    if (CKovlaView* v = tegnView())
        v->SettMaalestokk(skala);
}

void TegnTastJobb(bool punkt, double nord, double ost, double skala, double e1, double n1, double e2, double n2)
{
    CKovlaView* v = tegnView();
    if (!v)
        return;
    if (punkt) {
        v->TegnSentrum(nord, ost, skala, true);
        return;
    }
    // Turned as the view is, while the rotation set-up is on. The window a
    // project keeps comes back as it was.
    const auto h = ViTastVindu(e1, n1, e2, n2, CKovlaView::RotasjonPaa(), v->Rotasjon());
    if (!h) {
        HL_ModulMelding(u"KOVLA", 13, u"(ViTast)", u"");
        return;
    }
    v->SettLagretVindu(*h);
}
