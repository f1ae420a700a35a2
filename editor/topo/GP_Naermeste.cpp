/*
 * Finds the place on a stretch of the shared line list that is nearest to a position, and the
 * place where two stretches cross. GP_NaermestePaaLinje tries foot points on the segments first
 * and falls back on the nearest stored point, giving the place both as coordinates and as point
 * numbers in the group. Both searches return 0 and leave their results untouched when they find
 * nothing. On a segment the accuracy is interpolated between its two ends.
 */
#include <algorithm>
#include <cmath>

#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"

namespace {

// The group's point number of stretch point j (0 first).
int32_t gruppePnr(const GP_LINJE& l, int32_t j)
{
    // Index 1 is point 4 both for a forward stretch from 3 and for a backward one from 5 in a
    // group of 5.
    const bool bakover = l.forstePnr == l.antPkt && l.antPkt > 1;
    return bakover ? l.forstePnr - j : l.forstePnr + j;
}

} // namespace

int16_t GP_NaermestePaaLinje(int16_t linje, double ost, double nord, int32_t* segmentPnr, int32_t* naermestePnr,
                             double* utOst, double* utNord, int32_t* noyaktighet)
{
    const auto& linjer = GP_Linjer();
    if (linje < 0 || static_cast<size_t>(linje) >= linjer.size() || linjer[static_cast<size_t>(linje)].punkt.empty())
        return 0;
    const GP_LINJE& l = linjer[static_cast<size_t>(linje)];
    const auto& p = l.punkt;
    const int32_t ant = static_cast<int32_t>(p.size());

    // An end stretch that takes part keeps to its existing points when the
    // node point goes on a point.
    const bool paaPunkt = l.art == 2 && l.gjennom == 0 && l.medvirker == 1 &&
                          (l.type == L_LINJE || l.type == L_KURVE) && GP_Oppsett().beregnTypeLinje == 0;
    // Foot points 10000 or more away are not taken; the nearest stored point is used then.
    double best = 10000.0;
    int32_t bestSeg = -1;
    if (!paaPunkt) {
        for (int32_t j = 0; j + 1 < ant; ++j) {
            double fe = 0.0, fn = 0.0;
            if (GM_Fotpunkt(p[j].ost, p[j].nord, p[j + 1].ost, p[j + 1].nord, ost, nord, &fe, &fn) != 2)
                continue;
            const double d = GM_Avstand(fe, fn, ost, nord);
            if (d < best) {
                best = d;
                bestSeg = j;
                *utOst = fe;
                *utNord = fn;
            }
        }
    }
    if (bestSeg >= 0) {
        const GP_PUNKT& a = p[static_cast<size_t>(bestSeg)];
        const GP_PUNKT& b = p[static_cast<size_t>(bestSeg) + 1];
        // The nearer end is judged from the foot point: 4 along a segment of length 10 gives its
        // first point, and so does 5, the middle.
        const double fraA = GM_Avstand(a.ost, a.nord, *utOst, *utNord);
        const double lengde = GM_Avstand(a.ost, a.nord, b.ost, b.nord);
        *segmentPnr = gruppePnr(l, bestSeg);
        *naermestePnr = gruppePnr(l, fraA <= lengde - fraA ? bestSeg : bestSeg + 1);
        *noyaktighet = GP_InterpolerNoyaktighet(a.noyaktighet, b.noyaktighet, fraA, lengde);
        return 1;
    }
    // Without a usable foot point both numbers name the nearest stored point. It can be the last
    // of the stretch, so callers cannot count on a segment after segmentPnr. Of equally near
    // points the first is kept.
    int32_t bestPkt = 0;
    double bestAvstand = GM_Avstand(p[0].ost, p[0].nord, ost, nord);
    for (int32_t j = 1; j < ant; ++j) {
        const double d = GM_Avstand(p[static_cast<size_t>(j)].ost, p[static_cast<size_t>(j)].nord, ost, nord);
        if (d < bestAvstand) {
            bestAvstand = d;
            bestPkt = j;
        }
    }
    *segmentPnr = gruppePnr(l, bestPkt);
    *naermestePnr = gruppePnr(l, bestPkt);
    *utOst = p[static_cast<size_t>(bestPkt)].ost;
    *utNord = p[static_cast<size_t>(bestPkt)].nord;
    *noyaktighet = p[static_cast<size_t>(bestPkt)].noyaktighet;
    return 1;
}

int16_t GP_SkjaerLinjer(int16_t linje1, int16_t linje2, double* ost, double* nord, int32_t* noyaktighet)
{
    const auto& linjer = GP_Linjer();
    auto gyldig = [&](int16_t i) { return i >= 0 && static_cast<size_t>(i) < linjer.size(); };
    if (!gyldig(linje1) || !gyldig(linje2))
        return 0;
    const auto& p = linjer[static_cast<size_t>(linje1)].punkt;
    const auto& q = linjer[static_cast<size_t>(linje2)].punkt;
    // The accuracy at the crossing, interpolated along a segment.
    auto noy = [](const GP_PUNKT& a, const GP_PUNKT& b, double e, double n) {
        return GP_InterpolerNoyaktighet(a.noyaktighet, b.noyaktighet, GM_Avstand(a.ost, a.nord, e, n),
                                        GM_Avstand(a.ost, a.nord, b.ost, b.nord));
    };
    // The first crossing in segment order is the result, even when the lines cross more than once.
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        for (size_t j = 0; j + 1 < q.size(); ++j) {
            double e = 0.0, n = 0.0;
            if (!GM_SkjaeringSegmenter(p[i].ost, p[i].nord, p[i + 1].ost, p[i + 1].nord, q[j].ost, q[j].nord,
                                       q[j + 1].ost, q[j + 1].nord, &e, &n))
                continue;
            // The larger number, the poorer accuracy, is handed out: 20 and 50 give 50. If either
            // is unknown, so is the result.
            const int32_t a = noy(p[i], p[i + 1], e, n);
            const int32_t b = noy(q[j], q[j + 1], e, n);
            *ost = e;
            *nord = n;
            *noyaktighet = a == GP_NOYAKTIGHET_UKJENT || b == GP_NOYAKTIGHET_UKJENT ? GP_NOYAKTIGHET_UKJENT
                                                                                    : std::max(a, b);
            return 1;
        }
    }
    return 0;
}
