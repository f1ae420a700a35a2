/*
 * Turns mouse messages for the zoom and pan tools into a terrain rectangle or a pan offset. Both
 * handlers take the tool's record from the slot, put in two corners at button down, move the
 * second one while the mouse moves and finish at button up. The zoom handler then leaves its
 * rectangle in a result shared under a mutex and signals the tool, while the pan handler passes
 * its record to the host. The rubber band is drawn by inverting, so the slot's strikkTegnet flag
 * has to follow each drawing of it.
 */
#include "VinduVerktoy.h"

#include <algorithm>
#include <mutex>

namespace {

// Held by the mouse handler when it stores the rectangle and by the two functions the job uses to
// clear and fetch it.
std::mutex g_zoomResultatLaas;
std::optional<ViZoomResultat> g_zoomResultat;

cVerktoyVert* verktoyVert()
{
    return ViVerktoy().Vert();
}

} // namespace

// Upright on screen also in a rotated view.
bool Vi_VerktoyRektangel(const ViToHjorner& d, ViZoomResultat& r)
{
    cVerktoyVert* v = verktoyVert();
    if (!v || d.antall < 2)
        return false;
    double px[2] = {}, py[2] = {};
    for (int i = 0; i < 2; ++i)
        if (!v->TerrengTilPiksel(d.x[i], d.y[i], px[i], py[i]))
            return false;
    // Sorted in pixels, not in terrain, so a drag in any direction gives the same corner order:
    // from pixel (300, 50) to (100, 200) the upper-left corner becomes (100, 50) and the
    // lower-right (300, 200).
    const double x0 = std::min(px[0], px[1]), x1 = std::max(px[0], px[1]);
    const double y0 = std::min(py[0], py[1]), y1 = std::max(py[0], py[1]);
    v->PikselTilTerreng(x0, y0, r.x[0], r.y[0]);
    v->PikselTilTerreng(x1, y0, r.x[1], r.y[1]);
    v->PikselTilTerreng(x1, y1, r.x[2], r.y[2]);
    v->PikselTilTerreng(x0, y1, r.x[3], r.y[3]);
    return true;
}

void ViNullstillZoomResultat()
{
    std::lock_guard lock(g_zoomResultatLaas);
    g_zoomResultat.reset();
}

std::optional<ViZoomResultat> ViHentZoomResultat()
{
    std::lock_guard lock(g_zoomResultatLaas);
    return g_zoomResultat;
}

void Vi_TegnVindusramme(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    auto* d = dynamic_cast<ViToHjorner*>(slot->data.get());
    ViZoomResultat r;
    if (!d || !Vi_VerktoyRektangel(*d, r))
        return;
    // The first corner comes again as the fifth point, which closes the outline.
    const double x[5] = {r.x[0], r.x[1], r.x[2], r.x[3], r.x[0]};
    const double y[5] = {r.y[0], r.y[1], r.y[2], r.y[3], r.y[0]};
    verktoyVert()->TegnInvertert(vindu, x, y, 5);
    slot->strikkTegnet = slot->strikkTegnet ? 0 : 1;
}

int Vi_ZoomVinduMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViToHjorner*>(slot->data.get());
    if (!d)
        return 0;
    // Takes away the band while the record still holds the corners it was drawn with. Once a
    // corner had moved, the inversion would hit other pixels and leave the old band on the map.
    if (slot->strikkTegnet)
        Vi_TegnVindusramme(vindu, slot);
    cVerktoyVert* v = verktoyVert();
    if (v && v->JobbAvbrutt()) {
        Vi_SignalerPekeverktoy();
        return 0;
    }
    switch (melding) {
    case VI_VENSTRE_NED:
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_KlippMarkor(vindu);
        if (v)
            v->AktiverVindu(vindu);
        slot->fanget = 1;
        // The point goes in a second time so that the moves have a second corner to overwrite.
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_MUS_FLYTT:
        if (d->antall < 2)
            return 0;
        d->x[1] = x;
        d->y[1] = y;
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_VENSTRE_OPP: {
        Vi_FrigiMarkor();
        slot->fanget = 0;
        ViZoomResultat r;
        if (slot->venstreNed && Vi_VerktoyRektangel(*d, r)) {
            {
                // Stored before the signal below, since the job fetches the rectangle when its
                // wait ends.
                std::lock_guard lock(g_zoomResultatLaas);
                g_zoomResultat = r;
            }
            d->antall = 0;
            Vi_SignalerPekeverktoy();
        }
        return 1;
    }
    default:
        return 0;
    }
}

void Vi_ForhandsvisPanorering(VinduId, VI_PEKEVERKTOY* slot)
{
    auto* d = dynamic_cast<ViPekedata*>(slot->data.get());
    cVerktoyVert* v = verktoyVert();
    if (!d || !v || d->antall < 2)
        return;
    double px[2] = {}, py[2] = {};
    for (int i = 0; i < 2; ++i)
        if (!v->TerrengTilPiksel(d->x[i], d->y[i], px[i], py[i]))
            return;
    v->ForhandsvisPanorering(px[1] - px[0], py[1] - py[0]);
}

int Vi_PanorerMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViPekedata*>(slot->data.get());
    if (!d)
        return 0;
    cVerktoyVert* v = verktoyVert();
    switch (melding) {
    case VI_VENSTRE_NED:
        d->tegningAvbrutt = v && v->AvbrytTegning();
        if (v)
            v->LagSkjermkopi();
        d->antall = 0;
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_KlippMarkor(vindu);
        if (v)
            v->AktiverVindu(vindu);
        slot->fanget = 1;
        Vi_LeggTilHjorne(vindu, slot, x, y);
        return 1;
    case VI_MUS_FLYTT:
        if (d->antall > 0) {
            d->x[d->antall - 1] = x;
            d->y[d->antall - 1] = y;
        }
        if (d->antall == 2)
            Vi_ForhandsvisPanorering(vindu, slot);
        return 1;
    case VI_VENSTRE_OPP:
        Vi_FrigiMarkor();
        slot->fanget = 0;
        // Must come before antall is cleared, because the host gets the corners and their count
        // from this record.
        if (slot->venstreNed && d->antall == 2 && v)
            v->KoPlasser(*d); // the job gets its own copy
        d->antall = 0;
        return 1;
    default:
        return 0;
    }
}
