#include "RED_Resultat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "CTirboTjenester.h"

namespace {

constexpr int16_t resBitResultat = 8;
constexpr int16_t resBitKantkurve = 17;

} // namespace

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
    OGRPolygon komplement;
    {
        OGRLinearRing ramme;
        ramme.addPoint(omr.MinX - 1, omr.MinY - 1);
        ramme.addPoint(omr.MaxX + 1, omr.MinY - 1);
        ramme.addPoint(omr.MaxX + 1, omr.MaxY + 1);
        ramme.addPoint(omr.MinX - 1, omr.MaxY + 1);
        ramme.addPoint(omr.MinX - 1, omr.MinY - 1);
        komplement.addRing(&ramme);
        OGRLinearRing hull(*resultat.getExteriorRing());
        komplement.addRing(&hull);
    }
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
            const int32_t snr = t.LC_GetSn();
            merk = !RED_FlaterSomBruker(t, kladd, snr, x, y).empty();
        } else {
            const std::unique_ptr<OGRGeometry> g = map.MapTilOgr(true);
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
