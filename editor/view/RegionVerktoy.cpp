/*
 * Fills a cRegion either from the current surface group or from a polygon the user clicks on the
 * map. For digitising, the job publishes the region and tolerance in statics guarded by
 * regionDigLaas, selects tool 58 and then blocks on its event. The tool's start operation fetches
 * the region pointer, its mouse operation edits the ring in place, and a closing press, an abort
 * or leaving the tool signals the event. The statics must therefore be set before the tool is
 * selected.
 */
#include "RegionVerktoy.h"

#include <ogr_geometry.h>

#include <cmath>
#include <mutex>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "LangJobb.h"
#include "Naermeste.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "cAktGruppe.h"
#include "cRegion.h"

namespace {

struct RegionVerktoydata : ViVerktoydata {
    // Not owned: it points at the region of DigitaliserRegion's caller, which stays blocked while
    // the tool works on it.
    cRegion* region = nullptr;
};

std::mutex& regionDigLaas()
{
    static std::mutex m;
    return m;
}
cRegion* g_regionDig = nullptr;
bool g_regionOk = false;
double g_regionToleranse = 0;

OGRLinearRing* regionRing(cRegion& r)
{
    OGRMultiPolygon* mp = r.HentGeometri();
    if (!mp || mp->getNumGeometries() == 0)
        return nullptr;
    return mp->getGeometryRef(0)->getExteriorRing();
}

void regionHjelpetekst(int32_t antall)
{
    const bool autoSnapp = PekeInnstillinger().Hent().AutoSnapp;
    HL_StatusNormal(UT_Fmt(autoSnapp ? u"Gi neste punkt. (%hd)  ([Shift]+[V-mus]=lukk, [Ctrl]=snapp bakgrunn, "
                                       u"[Shift]+[Ctrl]=ikke snapp)"
                                     : u"Gi neste punkt. (%hd)  ([Shift]+[V-mus]=lukk, [Ctrl]=snapp bakgrunn, "
                                       u"[Shift]+[Ctrl]=snapp framgrunn)",
                           static_cast<int16_t>(antall)));
}

int regionMeldinger()
{
    static std::once_flag gjort;
    static constexpr HL_Tekst kTekster[] = {{17, u"3,Feil i åpning av polygonfil :"}};
    std::call_once(gjort, [] { HL_LeggTilTekster(kTekster); });
    return 0;
}

} // namespace

bool GruppeTrefferRegion(CTirboOgrMapping& mapping, const cRegion& region)
{
    const OGRMultiPolygon* r = region.HentGeometri();
    if (!r)
        return false;
    std::unique_ptr<OGRGeometry> g = mapping.MapTilOgr(true);
    return g && r->Intersects(g.get());
}

bool LesRegionFraAktuellGruppe(cRegion& region, bool rapport)
{
    regionMeldinger();
    region.Tom();
    CTirbo* base = nullptr;
    LC_BGR bgr;
    LC_GR_PARA para;
    if (!AktGruppe().Hent(&base, &bgr, &para) || (para.sGrNavn != L_FLATE && para.sGrNavn != L_MULTIFLATE)) {
        HL_ModulMelding(u"KOVLA", 17, u"LesRegionFraAktuellGruppe", u"");
        return false;
    }
    const LC_BASEBLOKK* bb = base->LC_GetBase();
    region.koordsys = (bb && bb->ucFellesSys) ? bb->sFellesKoordsys : bgr.pFil->TransPar.Koordsys;
    int16_t hvor = 0;
    double e = 0, eh = 0, ed = 0;
    base->LC_GetCurEnhet(bgr.pFil, &hvor, &e, &eh, &ed);
    region.toleranse = e;
    if (!AktGruppe().LesGruppe())
        return false;
    CTirboOgrMapping mapping(base);
    std::unique_ptr<OGRGeometry> g = mapping.MapTilOgr(false);
    // A group that maps to no geometry still counts as success and leaves the region empty.
    if (!g)
        return true;
    OGRGeometryCollection samling;
    int deler = 0;
    if (const OGRwkbGeometryType t = wkbFlatten(g->getGeometryType()); t == wkbMultiPolygon)
        deler = g->toMultiPolygon()->getNumGeometries();
    else
        deler = 1;
    samling.addGeometryDirectly(g.release());
    region.LeggTilForent(samling, deler, rapport ? u"LesRegionFraAktuellGruppe" : u"");
    return true;
}

double ViRundTilToleranse(double v, double toleranse)
{
    // Zero means no rounding and would otherwise divide by zero. With tolerance 0.25, 12.37
    // becomes floor(49.98) * 0.25 = 12.25, and with tolerance 1, -2.5 goes up to -2.
    if (toleranse == 0)
        return v;
    return std::floor(v / toleranse + 0.5) * toleranse;
}

bool DigitaliserRegion(cRegion& region, std::u16string_view tekst, double toleranse)
{
    HL_StatusNormal(tekst);
    region.Tom();
    region.toleranse = toleranse;
    CLagAdmin* admin = HentLagAdmin();
    region.koordsys = admin ? admin->HentKoordsys() : static_cast<int16_t>(-9999);
    {
        std::lock_guard l(regionDigLaas());
        g_regionDig = &region;
        g_regionOk = false;
        g_regionToleranse = toleranse;
    }
    Vi_VelgPekeverktoy(58);
    VentPaaPekeverktoy(58);
    // Leaving tool 58 runs its end operation, which drops the record holding the raw region
    // pointer before this function returns.
    Vi_VelgPekeverktoy(ViVerktoy().Standard());
    bool ok = false;
    {
        std::lock_guard l(regionDigLaas());
        ok = g_regionOk && !LJ_AktivJobbAvbrutt();
        g_regionDig = nullptr;
    }
    HL_StatusNormal(u"");
    region.LagQuadTre();
    return ok;
}

void Vi_StartRegion(VI_PEKEVERKTOY* slot)
{
    auto d = std::make_unique<RegionVerktoydata>();
    {
        std::lock_guard l(regionDigLaas());
        d->region = g_regionDig;
    }
    if (d->region) {
        OGRPolygon p;
        auto* ring = new OGRLinearRing();
        // The ring starts with one placeholder point that follows the mouse, so its last point is
        // the floating one. addGeometry copies the polygon, so later edits must go through
        // regionRing.
        ring->addPoint(0.0, 0.0);
        p.addRingDirectly(ring);
        d->region->HentGeometri()->addGeometry(&p);
    }
    slot->data = std::move(d);
}

int Vi_RegionMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<RegionVerktoydata*>(slot->data.get());
    if (!d || !d->region)
        return 0;
    if (LJ_AktivJobbAvbrutt()) {
        // Without the record later mouse messages are ignored; the signal wakes the waiting job.
        slot->data.reset();
        slot->hendelse.Signaler();
        return 1;
    }
    cRegion& r = *d->region;
    OGRLinearRing* ring = regionRing(r);
    if (!ring)
        return 0;
    double tol = 0;
    {
        std::lock_guard l(regionDigLaas());
        tol = g_regionToleranse;
    }
    const auto plasser = [&](double& px, double& py) {
        // Rounding comes before snapping so that a snapped position is kept exactly, even off the
        // tolerance grid.
        px = ViRundTilToleranse(px, tol);
        py = ViRundTilToleranse(py, tol);
        bool snappet = false;
        double h = 0;
        int32_t kp = 0;
        Vi_Snapp(nullptr, 0, false, slot->control != 0, slot->shiftOgControl != 0, &px, &py, &snappet, &h, &kp);
        return snappet;
    };
    switch (melding) {
    case VI_MUS_FLYTT:
        if (ring->getNumPoints() > 0) {
            double px = x, py = y;
            const bool snappet = plasser(px, py);
            ring->setPoint(ring->getNumPoints() - 1, px, py);
            r.Tegn(false, 0xE0C0E0, false);
            Vi_TegnSnappmerke(px, py, 0, snappet);
        }
        return 1;
    case VI_VENSTRE_NED:
        if (slot->shift) {
            // The floating point stays as the last corner before the closing one. The ring is
            // turned counter-clockwise, the usual direction for an exterior ring.
            ring->closeRings();
            if (ring->isClockwise())
                ring->reverseWindingOrder();
            {
                std::lock_guard l(regionDigLaas());
                // Set before the signal, since the job reads it once awake.
                g_regionOk = true;
            }
            slot->hendelse.Signaler();
            return 1;
        }
        {
            double px = x, py = y;
            plasser(px, py);
            // The old floating point becomes fixed and a new one is added here: after the first
            // press the ring has two points and the text shows 1.
            ring->addPoint(px, py);
            regionHjelpetekst(ring->getNumPoints() - 1);
            r.Tegn(false, 0xE0C0E0, false);
        }
        return 1;
    default:
        if (ring->getNumPoints() > 0)
            r.Tegn(false, 0xE0C0E0, false);
        // Not taken, so a right button can still open the context menu.
        return 0;
    }
}

void Vi_SluttRegion(VinduId, VI_PEKEVERKTOY* slot)
{
    slot->data.reset();
    // Signalled also when the tool is left without closing, or the job would wait on; g_regionOk
    // is then still false.
    slot->hendelse.Signaler();
}
