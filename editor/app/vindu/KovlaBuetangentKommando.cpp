/*
 * Runs the arc-tangent check as a long job and draws markers for its findings, and for those of
 * the arc-crossing search, straight onto the map. The dialog and the window extent are dealt with
 * first; the job then works on its own copy of the choices, gathers markers through a callback and
 * draws them in one go once the search has returned. KpBueKryssing follows the same
 * gather-then-draw pattern for callers that already hold a base.
 */
#include "KovlaBuetangentKommando.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "BT_Buetangent.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "KovlaKpKommandoer.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"

namespace {

// The view's window as an extent; everything without a view.
KPX_VINDU btVindu()
{
    KPX_VINDU v{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    if (CKovlaView* view = KovlaApp().View()) {
        const auto h = view->HentVisning().HentVindu();
        // Restarts from the first corner: min and max against the limits set above would never
        // shrink that widest extent.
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

void buetangentSjekk()
{
    BT_VALG valg;
    if (!KpBuetangentDialog(valg))
        return;
    valg.vindu = btVindu();
    // The job holds valg by value, so it does not depend on this function's locals; mutable lets
    // it set the callbacks on its copy.
    StartLangJobb(
        u"Buetangent-Sjekk", LJ_VANLIG, kIngenVindu,
        [valg]() mutable {
            CTirbo* base = GF_Framgrunnsbase();
            if (!base)
                return;
            std::vector<KpMarkor> markorer;
            valg.gruppeErMed = [base](const LC_BGR& b) { return GruppeErMed(base, &b); };
            valg.avbrutt = [] { return LJ_ErAvbrutt() != 0; };
            valg.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 0); };
            valg.marker = [&markorer](double e, double n, uint32_t farge, double tangent) {
                KpMarkor m;
                m.ost = e;
                m.nord = n;
                m.farge = farge;
                // A negative tangent means no direction: the marker then gets no strokes.
                if (tangent >= 0.0) {
                    // The tangent both ways from the arc end.
                    for (double l : {10.0, -10.0}) {
                        // GM_PolarPunkt overwrites the point it is given, so each length must
                        // start again from the arc end.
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
    // An empty list counts as success; false means there was no layer administration, surface,
    // engine or device context to draw with.
    if (markorer.empty())
        return true;
    // Straight into the map window with the window's own engine, under its
    // lock; the markers stay until the map is drawn anew.
    CLagAdmin* adm = HentLagAdmin();
    cTegneflate* flate = adm ? adm->Skjermflate() : nullptr;
    GH_Tegner* m = flate ? flate->HentTegner() : nullptr;
    if (!m)
        return false;
    {
        std::lock_guard lock(m->Laas());
        if (!flate->HentDc())
            return false;
        for (const KpMarkor& k : markorer) {
            m->GH_SettTegneparametre(kSymbolFigur, 0, u"", 50, 0, k.storrelse, k.storrelse, k.farge, 0.0, 0, 1.0);
            m->GH_TegnSymboler(1, &k.ost, &k.nord, 0);
            if (!k.strekTil.empty()) {
                m->GH_VelgPenn(k.pennBredde, k.farge, 0);
                for (const auto& [e, n] : k.strekTil)
                    m->GH_TegnStrek(k.ost, k.nord, e, n);
            }
        }
    }
    // Comes after the inner scope, when the engine's lock has been released.
    SkjermTegnet();
    return true;
}

// valg is a copy, so the callbacks set here do not reach the caller's object. A marker callback
// from the caller is replaced, while its cancel callbacks are kept. The return value is the
// search's own and does not tell whether the markers could be drawn.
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
