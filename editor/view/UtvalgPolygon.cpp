/*
 * Marks the groups that stand in chosen relations to a search polygon. UtvalgPolygon gets the
 * region from a file, a map sheet or the screen, draws it, applies the buffer and asks for
 * confirmation; only then does the region mark groups with the search bit, which UtvalgAvslutt
 * takes further. The map-sheet lookup is the only shared state here, a replaceable function behind
 * a mutex.
 */
#include "UtvalgPolygon.h"

#include <cmath>
#include <memory>
#include <mutex>

#include <ogr_geometry.h>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "Hjelpekoordinater.h"
#include "MakroTilstand.h"
#include "RegionVerktoy.h"
#include "Utvalg.h"
#include "cRegion.h"

namespace {

std::mutex g_upKartbladLaas;
UtvalgKartbladFunk g_upKartblad;

void upAvbrutt() { HL_StatusFeil(u"Polygonutvalg avbrutt!", false); }

} // namespace

int32_t UtvalgRelasjonsmaske(const int32_t (&geom)[8])
{
    // Switch i sets bit i for any value but zero: with switches 0 and 3 on, the mask is 0x01 +
    // 0x08 = 0x09.
    int32_t m = 0;
    for (int i = 0; i < 8; ++i)
        if (geom[i])
            m |= 1 << i;
    return m;
}

void UtvalgSettKartbladFunk(UtvalgKartbladFunk f)
{
    std::lock_guard lock(g_upKartbladLaas);
    g_upKartblad = std::move(f);
}

bool UtvalgBufferRegion(cRegion& region, double avstand)
{
    if (std::fabs(avstand) <= 1e-6 || !region.HentGeometri())
        return false;
    // The buffer is computed before Tom empties the region, since it is made from the region's own
    // geometry; if it fails, the region is left as it was. A negative distance shrinks the region.
    std::unique_ptr<OGRGeometry> b(region.HentGeometri()->Buffer(avstand, 10));
    if (!b)
        return false;
    const int16_t koordsys = region.koordsys;
    region.Tom();
    region.koordsys = koordsys;
    region.LeggTilGeometri(b.get());
    return true;
}

int32_t UtvalgPolygon(const UtvalgPolygonPost& p, const std::function<bool(const std::u16string&)>& bekreft)
{
    const UtvalgValg v = UtvalgHentValg();
    cRegion region;
    CLagAdmin* admin = HentLagAdmin();
    const int16_t koordsys = admin ? admin->HentKoordsys() : -9999;
    bool fikk = false;
    if (p.kilde == 1) {
        double enhet = 0.0;
        fikk = LesRegionFraFil(region, p.filnavn, p.egenskap, p.verdi, koordsys, &enhet, true);
    } else if (p.kilde == 2) {
        UtvalgKartbladFunk f;
        {
            // The function is copied under the lock and called after its release, so it may itself
            // call UtvalgSettKartbladFunk without a deadlock.
            std::lock_guard lock(g_upKartbladLaas);
            f = g_upKartblad;
        }
        double a[4] = {}, n[4] = {};
        const std::u16string id = p.kartblad.substr(0, 49);
        if (!f)
            f = [koordsys](const std::u16string& blad, double* ost, double* nord) {
                // The call works on a copy of koordsys, and the sheet is refused if the copy then
                // differs. With koordsys at 0 or below there is nothing to compare with.
                int16_t system = koordsys;
                return ViHjelpekoordinater(blad, system, nullptr, std::span<double, 4>(ost, 4),
                                           std::span<double, 4>(nord, 4)) &&
                       (koordsys <= 0 || system == koordsys);
            };
        if (!f(id, a, n)) {
            UtvalgLeggTilMeldinger();
            HL_Melding(13, u"(ViKartid)", u"");
            upAvbrutt();
            return -1;
        }
        // The corners come row by row, so the order 0, 2, 3, 1 walks round the sheet; 0, 1, 2, 3
        // would make the sides cross. The first corner is repeated to close the ring.
        const double ra[5] = {a[0], a[2], a[3], a[1], a[0]};
        const double rn[5] = {n[0], n[2], n[3], n[1], n[0]};
        region.SettPolygon(5, ra, rn, koordsys);
        fikk = true;
    } else if (MakroKjorer()) {
        // The map gives no tool the mouse while a macro runs: the polygon
        // would be waited for in vain. The macro stops, as at a failed
        // command.
        HL_StatusFeil(u"Polygonutvalg avbrutt! Søkepolygonet kan ikke pekes ut på skjermen i en makro.", true);
        HL_HevHoyesteNivaa(3);
        return -1;
    } else {
        fikk = DigitaliserRegion(region, u"Velg søkepolygon.", region.toleranse) && !region.ErTom();
    }
    if (!fikk) {
        upAvbrutt();
        return -1;
    }
    region.Tegn(false, 0xE0E0C0, false);
    const bool medBuffer = UtvalgBufferRegion(region, p.buffer);
    region.Tegn(false, 0xE0C0E0, false);
    if (bekreft) {
        std::u16string sporsmal = u"OK utvalg-polygon?";
        if (medBuffer)
            sporsmal += u"  (med buffer)";
        if (!bekreft(sporsmal)) {
            upAvbrutt();
            return -1;
        }
    }
    HL_StatusNormal(u"Utfører polygonutvalg, vent...");
    HL_StatusInfo(u"Velger grupper, vent . . .");
    const int32_t antall = region.VelgGrupper(kUtvalgSokBit, v.velgRef, v.velgNabo, p.relasjoner, v.flatePunkt);
    CTirbo* b = GF_Framgrunnsbase();
    // An aborted search still returns its count, but UtvalgAvslutt is skipped and the marks go no
    // further.
    if (UtvalgAvbrutt()) {
        HL_StatusFeil(u"Polygonutvalg avbrutt.", false);
        return antall;
    }
    if (b)
        UtvalgAvslutt(*b, kUtvalgSokBit, v, false);
    return antall;
}
