/*
 * Runs the consistency check: a dialog filled from the parameter document and from switches
 * remembered in memory, then a long job over the foreground base. On OK the values go back to both
 * places before the job starts, and the job gets a separate option set with the integer switches
 * turned into bools. Its callbacks for group filter, cancelling and progress are added inside the
 * job.
 */
#include "KovlaKpKommandoer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GP_Knutepunkt.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KP_Konsistens.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "UiThread.h"
#include "cParamDoc.h"
#include "dlgKpKonsistens.h"

namespace pq = plat::qt;

namespace {

// The part switches live as long as the program, not in the stored settings.
KpKonsistensVerdier& kpDeler()
{
    // One instance shared by all runs of the command; it starts from the type's defaults at the
    // first call.
    static KpKonsistensVerdier v;
    return v;
}

// The view window's extent; everything when there is no view.
KPX_VINDU kpVindu()
{
    KPX_VINDU v{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    if (CKovlaView* view = KovlaApp().View()) {
        const auto h = view->HentVisning().HentVindu();
        // The first corner seeds the extent, and the loop widens it to a box around the corners,
        // also when the window is turned.
        v = {h[0].x, h[0].y, h[0].x, h[0].y};
        for (const auto& p : h) {
            v.minOst = std::min(v.minOst, p.x);
            v.maxOst = std::max(v.maxOst, p.x);
            v.minNord = std::min(v.minNord, p.y);
            v.maxNord = std::max(v.maxNord, p.y);
        }
    }
    return v;
}

void kpKons()
{
    // Stays Cancel when there is no parameter document, so the command then ends without a dialog
    // or a job.
    int svar = pq::dialog::Cancel;
    // A working copy: after Cancel the remembered switches are as they were.
    KpKonsistensVerdier verdier = kpDeler();
    pq::runModal([&] {
        if (cParamDoc* d = HentParamDoc()) {
            verdier.AntallLovlig = d->Konsistens.AntallLovlig;
            verdier.Toleranse = d->Konsistens.Toleranse;
            verdier.FeilmeldKpInniGruppe = d->Konsistens.FeilmeldKpInniGruppe;
            verdier.Hoydefeil = d->Konsistens.Hoydefeil;
            dlgKpKonsistens dlg(&verdier, KovlaApp().Hovedvindu());
            svar = dlg.exec();
            if (svar == pq::dialog::Ok) {
                d->Konsistens.AntallLovlig = verdier.AntallLovlig;
                d->Konsistens.Toleranse = verdier.Toleranse;
                d->Konsistens.FeilmeldKpInniGruppe = verdier.FeilmeldKpInniGruppe;
                d->Konsistens.Hoydefeil = verdier.Hoydefeil;
                // These two are stored but not read back above; the dialog is handed the
                // remembered values instead.
                d->Konsistens.LagRapport = verdier.LagRapport;
                d->Konsistens.MerkData = verdier.MerkData;
                d->AktiverKonsistens();
                kpDeler() = verdier;
            }
        }
        return svar;
    });
    // Stands before the test of the answer, so it is reached after Cancel as well.
    SignalerMakro();
    if (svar != pq::dialog::Ok)
        return;

    KP_KONS_VALG valg;
    valg.antallLovlig = verdier.AntallLovlig;
    valg.toleranse = verdier.Toleranse;
    valg.feilmeldKpInniGruppe = verdier.FeilmeldKpInniGruppe != 0;
    valg.hoydefeil = verdier.Hoydefeil != 0;
    valg.lagRapport = verdier.LagRapport != 0;
    valg.merkData = verdier.MerkData != 0;
    valg.konsistenssjekk = verdier.Konsistenssjekk != 0;
    valg.nabokontroll = verdier.Nabokontroll != 0;
    valg.maxAntallLinjer = verdier.MaxAntallLinjer != 0;
    // The extent is taken before the job starts, so moving the map during the check does not
    // change what is tested.
    valg.vindu = kpVindu();
    StartLangJobb(
        u"Konsistenssjekk", LJ_VANLIG, kIngenVindu,
        [valg]() mutable {
            // The base is fetched when the job runs, not when the dialog closes; without one the
            // job ends quietly.
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            valg.knuteMotPunkt = GP_Oppsett().knuteMotPunkt;
            valg.gruppeErMed = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
            valg.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
            valg.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 1); };
            HL_StatusNormal(u"Konsistenssjekk,  [Esc]=avbryt, Testet:");
            const std::u16string sum = KP_Konsistenssjekk(*base, valg, nullptr);
            HL_StatusFeil(sum, true);
        },
        MakroJobbFlagg());
}

} // namespace

KommandoFunk KpHandlerFor(uint32_t id)
{
    switch (id) {
    case 32939: return &kpKons;
    default: return nullptr;
    }
}
