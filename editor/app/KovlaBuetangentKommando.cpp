/*
 * Queues the arc tangent check as a long job and turns the findings of checks into marks on the
 * map. A check reports through callbacks that collect KpMarkor values in a local list, and the
 * list is handed to KpTegnMarkorer once the check has returned. That function moves the marks into
 * the shared store and switches their display on; KpBueKryssing takes the same path for arc
 * crossings.
 */
#include "KovlaBuetangentKommando.h"

#include <algorithm>
#include <limits>

#include "BT_Buetangent.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "KovlaKpKommandoer.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "Kontrollmerker.h"

namespace {

void buetangentSjekk()
{
    // The dialog comes before the queueing, so a cancel leaves no job behind. The job takes its
    // own copy of the choices and fills in the callbacks there.
    BT_VALG valg;
    if (!KpBuetangentDialog(valg))
        return;
    valg.vindu = KpVisningsvindu();
    StartLangJobb(
        u"Buetangent-Sjekk", LJ_VANLIG, kIngenVindu,
        [valg]() mutable {
            // Looked up when the job runs, as the foreground may have changed since it was queued.
            // With no base the job ends before the old marks are cleared.
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            // A run replaces the marks of the check run before.
            KM_Nullstill();
            std::vector<KpMarkor> markorer;
            valg.gruppeErMed = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
            valg.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
            valg.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 0); };
            // The callback holds a reference to the local list, which outlives the check below.
            valg.marker = [&markorer](double e, double n, uint32_t farge, double tangent) {
                KpMarkor m;
                m.ost = e;
                m.nord = n;
                m.farge = farge;
                // A negative tangent means there is no direction to show: the mark is then a
                // circle alone.
                if (tangent >= 0.0) {
                    // The tangent both ways from the arc end.
                    for (double l : {10.0, -10.0}) {
                        double te = e, tn = n;
                        GM_PolarPunkt(&te, &tn, tangent, l);
                        m.strekTil.emplace_back(te, tn);
                    }
                }
                markorer.push_back(std::move(m));
            };
            const BT_RESULTAT r = BT_SjekkBuetangentAll(*base, valg);
            KpTegnMarkorer(markorer);
            HL_StatusFeil(r.melding, true);
        },
        MakroJobbFlagg());
}

} // namespace

bool KpTegnMarkorer(const std::vector<KpMarkor>& markorer)
{
    // An empty list counts as success and leaves both the store and its display as they are.
    if (markorer.empty())
        return true;
    // Into the check marks' store, which the map window draws over its
    // picture; the tangent lines about as wide as the engine's pens had them.
    for (const KpMarkor& k : markorer) {
        const uint32_t rgb = KM_RgbFraColorRef(k.farge);
        KM_LeggTilSymbol(k.ost, k.nord, KM_SIRKEL, static_cast<int32_t>(k.storrelse), rgb);
        // One line for each end point. The default pen width of 2 becomes 54 in the store's
        // measure.
        for (const auto& [e, n] : k.strekTil)
            KM_LeggTilLinje({QPointF(k.ost, k.nord), QPointF(e, n)}, rgb, k.pennBredde * 27);
    }
    KM_Vis(true);
    return true;
}

int32_t KpBueKryssing(CTirbo& base, SP_BUE_VALG valg, std::vector<KPX_RESULTATPUNKT>* resultat)
{
    std::vector<KpMarkor> markorer;
    valg.kryss.marker = [&markorer](double e, double n) {
        KpMarkor m;
        m.ost = e;
        m.nord = n;
        m.storrelse = 400;
        markorer.push_back(m);
    };
    // Callbacks the caller has set are kept; only empty ones are tied to the running long job.
    if (!valg.kryss.avbrutt)
        valg.kryss.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
    if (!valg.kryss.avbryt)
        valg.kryss.avbryt = [] { AvbrytLangJobb(LJ_AVBRYT_AKTIV, false); };
    const int32_t ant = Sp_KryssingBue(base, valg, resultat);
    KpTegnMarkorer(markorer);
    return ant;
}

KommandoFunk BuetangentHandlerFor(uint32_t id)
{
    switch (id) {
    case 33388: return &buetangentSjekk;
    default: return nullptr;
    }
}
