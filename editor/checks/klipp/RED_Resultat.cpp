/*
 * Marks with bit 8 the groups of a scratch file that belong to a result polygon. Boundary curves
 * (bit 17) are chosen by use: one counts when some group refers to it. Other groups are turned
 * into OGR geometries, arcs and circles as dense rows of points, and compared with the polygon and
 * with a region outside it. The functions share the base's group buffer, so a group must be read
 * before it is converted.
 */
#include "RED_Resultat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"

namespace {

constexpr int16_t resBitResultat = 8;
constexpr int16_t resBitKantkurve = 17;

} // namespace

// Works on the base's current group. Only names from L_BUE to L_SIRKELP with a computable arc are
// made into points here; everything else, and an arc that gives fewer than 3 points, goes through
// the ordinary mapping.
std::unique_ptr<OGRGeometry> RED_GruppeTilOgr(CTirbo& t, CTirboOgrMapping& map, double opplosning)
{
    LC_GR_PARA para;
    LC_BGR bgr;
    t.LC_GetCurBgr(&bgr);
    double cx, cy, r, start, sveip;
    int16_t feil = 0;
    if (!t.LC_RxGrRec(&bgr, LC_LES_RB, &para) || para.sGrNavn < L_BUE || para.sGrNavn > L_SIRKELP ||
        !t.LC_BeregnBue(0, &cx, &cy, &r, &start, &sveip, &feil) || r <= 0.0)
        return map.MapTilOgr(true);
    // A chord of this angle strays at most a tenth of the resolution.
    const double opp = opplosning > 0.0 ? opplosning : 0.01;
    // A chord strays about r x angle squared / 8, which here gives 0.1 x the resolution. With
    // radius 100 and resolution 0.01 the angle is 0.0089 and the stray 0.001; below radius 80 the
    // limit of 0.01 takes over.
    const double steg = std::min(0.01, std::sqrt(0.8 * opp / r));
    constexpr int32_t maks = 20000;
    std::vector<double> ost(maks + 1), nord(maks + 1);
    const int32_t n = GM_BueTilPunkter(cx, cy, r, start, sveip, steg, maks, ost.data(), nord.data());
    if (n < 3)
        return map.MapTilOgr(true);
    auto linje = std::make_unique<OGRLineString>();
    for (int32_t i = 0; i < n; ++i)
        linje->addPoint(ost[i], nord[i]);
    // The ends exactly on the group's own end points, so that a part ending
    // on the ring touches it.
    if (para.sGrNavn == L_BUE || para.sGrNavn == L_BUEP) {
        double x, y;
        t.LC_GetTK(1, &x, &y);
        linje->setPoint(0, x, y);
        t.LC_GetTK(t.LC_AntPkt(), &x, &y);
        linje->setPoint(n - 1, x, y);
    }
    return linje;
}

std::vector<LC_BGR> RED_FlaterSomBruker(CTirbo& t, LC_FILADM* fil, int32_t snr, double x, double y)
{
    LC_GEOSOK sok;
    t.LC_SokOmrHeltall(&sok, x - 0.1, y - 0.1, x + 0.1, y + 0.1);
    std::vector<LC_BGR> grupper;
    LC_BGR g;
    for (int16_t ok = t.LC_SokFoersteFil(&sok, fil, &g); ok; ok = t.LC_SokNesteFil(&sok, fil, &g))
        grupper.push_back(g);
    t.LC_AvsluttSok(&sok);
    std::vector<LC_BGR> flater;
    for (const LC_BGR& f : grupper) {
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&f, LC_LES_RB, &para) || !(para.usInfo & GI_REF))
            continue;
        const int32_t ant = t.LC_AntallRef();
        std::vector<int32_t> ref(static_cast<size_t>(std::max(ant, 1)));
        int16_t linje = 1, pos = 0;
        const int32_t lest = t.LC_GetRef(ref.data(), ant, &linje, &pos);
        // A reference may be negative, hence the absolute value. The break keeps a group that
        // refers to the curve several times from being listed twice.
        for (int32_t k = 0; k < lest; ++k)
            if (ref[k] != LC_REF_START && ref[k] != LC_REF_SLUTT && std::abs(ref[k]) == snr) {
                flater.push_back(f);
                break;
            }
    }
    return flater;
}

int32_t RED_VelgResultat(CTirbo& t, LC_FILADM* kladd, const OGRPolygon& resultat, double opplosning)
{
    if (!kladd || LJ_ErAvbrutt())
        return 0;
    // The outer region: the complement of the result within the extent of
    // the data and the result widened by 1, shrunk by 0.7 x the resolution.
    OGREnvelope omr;
    resultat.getEnvelope(&omr);
    double fMin[2], fMax[2];
    t.LC_GetFiOmr(kladd, &fMin[0], &fMin[1], &fMax[0], &fMax[1]);
    omr.Merge(fMin[0], fMin[1]);
    omr.Merge(fMax[0], fMax[1]);
    // The result's islands belong to the outer region too.
    OGRMultiPolygon komplement;
    {
        OGRPolygon rundt;
        OGRLinearRing ramme;
        ramme.addPoint(omr.MinX - 1, omr.MinY - 1);
        ramme.addPoint(omr.MaxX + 1, omr.MinY - 1);
        ramme.addPoint(omr.MaxX + 1, omr.MaxY + 1);
        ramme.addPoint(omr.MinX - 1, omr.MaxY + 1);
        ramme.addPoint(omr.MinX - 1, omr.MinY - 1);
        // The first ring of an OGRPolygon is the outer one and later rings are holes, so the frame
        // must be added before the hull.
        rundt.addRing(&ramme);
        OGRLinearRing hull(*resultat.getExteriorRing());
        rundt.addRing(&hull);
        komplement.addGeometry(&rundt);
        for (int i = 0; i < resultat.getNumInteriorRings(); ++i) {
            OGRPolygon oy;
            OGRLinearRing oyRing(*resultat.getInteriorRing(i));
            oy.addRing(&oyRing);
            komplement.addGeometry(&oy);
        }
    }
    // The shrinking leaves a strip along the edge, 0.007 wide at resolution 0.01, that does not
    // count as outside, so a line following the edge with tiny deviations is not taken as running
    // out.
    std::unique_ptr<OGRGeometry> ytre(komplement.Buffer(-0.7 * opplosning, 30));
    t.LC_ClrBtAlle(resBitResultat, resBitResultat);
    CTirboOgrMapping map(&t);
    int32_t antall = 0;
    for (int32_t n = 1; n <= t.LC_FiLastGr(kladd); ++n) {
        if (LJ_ErAvbrutt())
            break;
        const LC_BGR b{kladd, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0 || para.sGrNavn == L_HODE ||
            para.lAntPkt < 1)
            continue;
        double r[4];
        if (!t.LC_GetGrWin(&b, &r[0], &r[1], &r[2], &r[3]) ||
            !OGREnvelope(omr).Intersects([&] {
                OGREnvelope e;
                e.MinX = r[0];
                e.MinY = r[1];
                e.MaxX = r[2];
                e.MaxY = r[3];
                return e;
            }()))
            continue;
        bool merk = false;
        if (t.LC_GetBt(&b, resBitKantkurve)) {
            double x, y;
            t.LC_GetTK(1, &x, &y);
            // Position and serial number must be fetched before the call, since it reads other
            // groups into the buffer.
            const int32_t snr = t.LC_GetSn();
            merk = !RED_FlaterSomBruker(t, kladd, snr, x, y).empty();
        } else {
            const std::unique_ptr<OGRGeometry> g = RED_GruppeTilOgr(t, map, opplosning);
            // A line inside the polygon neither touches nor overlaps and is kept. One along the
            // edge touches but stays within the strip and is kept too; one that starts on the edge
            // and runs outwards reaches the outer region and is dropped. Without an outer region
            // every intersecting group is kept.
            if (g && g->Intersects(&resultat))
                merk = !((g->Touches(&resultat) || g->Overlaps(&resultat)) && ytre && g->Intersects(ytre.get()));
        }
        if (merk) {
            t.LC_SetBt(&b, resBitResultat);
            ++antall;
        }
    }
    return antall;
}
