// The node point from the node structure: position and accuracy as a
// weighted mean of the end points and crossings, its height, the snap to
// sheet-edge groups and the fastening to passive or background lines.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"

namespace {

constexpr double kUtkpIngenHoyde = -99999.0;

bool utkpStarterIEnde(const GP_LINJE& l)
{
    return l.forstePnr == 1 || l.forstePnr == l.antPkt;
}

// The stretch index of a point number of the line's group.
int32_t utkpIndeks(const GP_LINJE& l, int32_t pnr)
{
    // The reverse of the numbering used by GP_NaermestePaaLinje: point 4 on a backward stretch
    // from 5 has index 1.
    const bool bakover = l.forstePnr == l.antPkt && l.antPkt > 1;
    return bakover ? l.forstePnr - pnr : pnr - l.forstePnr;
}

} // namespace

// Sorts the lines into ends and through lines, takes one mean of the end points and one of the
// crossings, and joins the two. Returns 0 when the lines cannot be used together or give no
// position. A line used as an end must have at least one point, since its first is read directly.
int16_t GP_UtKp(double* ost, double* nord, int32_t* noyaktighet)
{
    const auto& linjer = GP_Linjer();
    const GP_OPPSETT& o = GP_Oppsett();
    if (linjer.empty())
        return 0;
    for (const GP_LINJE& l : linjer) {
        // Units are floating-point values and are compared within 1e-9. One line that differs from
        // the first stops the calculation.
        if (std::fabs(l.enhet - linjer[0].enhet) > 1e-9 || std::fabs(l.enhetH - linjer[0].enhetH) > 1e-9 ||
            std::fabs(l.enhetD - linjer[0].enhetD) > 1e-9) {
            GP_Feil(42, u"GP_UtKp", u"", u"\nGP_UtKp: Kan ikke behandle grupper med ulik enhet");
            return 0;
        }
    }
    std::vector<int16_t> ende, gjennom;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const GP_LINJE& l = linjer[i];
        if (!l.medvirker || (o.beregningsModus == 2 && l.kantHjelpepunkt))
            continue;
        if (l.gjennom) {
            // GP_SkjaerLinjer crosses straight segments between points, so an arc cannot be used
            // as a through line.
            if (l.type == L_BUE || l.type == L_BUEP) {
                GP_Feil(37, u"GP_UtKp", u"", u"");
                return 0;
            }
            gjennom.push_back(static_cast<int16_t>(i));
        } else {
            ende.push_back(static_cast<int16_t>(i));
        }
    }
    // Brings in the sheet edges. With alleAndre all of them are used: as an end when art is 2 and
    // the stretch starts at an end of its group, otherwise as a through line. Without it only
    // those that start at an end are used, as ends.
    auto kantlinjer = [&](bool alleAndre) {
        for (size_t i = 0; i < linjer.size(); ++i) {
            const GP_LINJE& l = linjer[i];
            if (l.medvirker)
                continue;
            if ((alleAndre ? l.art == 2 : true) && utkpStarterIEnde(l))
                ende.push_back(static_cast<int16_t>(i));
            else if (alleAndre)
                gjennom.push_back(static_cast<int16_t>(i));
        }
    };
    // One through line alone has nothing to cross, so the edges supply the rest. With no ends or
    // through lines at all, the node is worked out from the edges that start at an end.
    if (gjennom.size() == 1 && ende.empty()) {
        kantlinjer(true);
    } else if (gjennom.empty() && ende.empty()) {
        HL_Logg(u"\nGP_UtKp: Bare kantgrupper, regner ut KP likevel");
        kantlinjer(false);
    }
    // In mode 2 only the checks above are made, and the three results are left untouched.
    if (o.beregningsModus == 2)
        return 1;

    // The end points.
    GP_MIDDEL endeMiddel;
    GP_MiddelInit(&endeMiddel);
    for (int16_t i : ende) {
        const GP_PUNKT& p = linjer[static_cast<size_t>(i)].punkt.front();
        // With weighting on, an accuracy below 1 is refused. The mean can then stay empty although
        // there are ends, which is why harEnde is tested below and not ende.empty().
        GP_MiddelLeggTil(p.ost, p.nord, p.noyaktighet, &endeMiddel);
    }
    double endeOst = 0.0, endeNord = 0.0;
    int32_t endeNoy = GP_NOYAKTIGHET_UKJENT;
    const bool harEnde = GP_MiddelResultat(&endeMiddel, &endeOst, &endeNord, &endeNoy) != 0;

    // The crossings of the through lines.
    GP_MIDDEL gjMiddel;
    GP_MiddelInit(&gjMiddel);
    if (gjennom.size() >= 2) {
        for (size_t a = 0; a < gjennom.size(); ++a) {
            // Each pair is crossed once, so three lines give three crossings. A single pair that
            // does not cross stops the calculation.
            for (size_t b = a + 1; b < gjennom.size(); ++b) {
                double e = 0.0, n = 0.0;
                int32_t noy = 0;
                if (!GP_SkjaerLinjer(gjennom[a], gjennom[b], &e, &n, &noy)) {
                    GP_Feil(44, u"GP_UtKp", u"", u"");
                    return 0;
                }
                GP_MiddelLeggTil(e, n, noy, &gjMiddel);
            }
        }
    }
    double gjOst = 0.0, gjNord = 0.0;
    int32_t gjNoy = GP_NOYAKTIGHET_UKJENT;
    const bool harGjennom = GP_MiddelResultat(&gjMiddel, &gjOst, &gjNord, &gjNoy) != 0;

    // The two means weighted by their combined accuracies.
    auto kombiner = [&](double e1, double n1, int32_t kombinert1, int32_t min1, double e2, double n2,
                        int32_t kombinert2, int32_t min2) {
        // With weighting on, accuracies 100 and 200 weigh 10000 against 2500, so means at 0 and 10
        // join at 2. The accuracy handed out is the best single one that went in, not the one
        // calculated for the joined mean.
        GP_MIDDEL m;
        GP_MiddelInit(&m);
        GP_MiddelLeggTil(e1, n1, kombinert1, &m);
        GP_MiddelLeggTil(e2, n2, kombinert2, &m);
        int32_t noy = 0;
        GP_MiddelResultat(&m, ost, nord, &noy);
        *noyaktighet = std::min(min1, min2);
    };

    if (harGjennom && !harEnde) {
        *ost = gjOst;
        *nord = gjNord;
        *noyaktighet = gjMiddel.minNoyaktighet;
    } else if (harGjennom && harEnde) {
        kombiner(endeOst, endeNord, endeNoy, endeMiddel.minNoyaktighet, gjOst, gjNord, gjNoy,
                 gjMiddel.minNoyaktighet);
    } else if (gjennom.size() == 1 && harEnde) {
        int32_t segPnr = 0, pnr = 0, noy = 0;
        double e = 0.0, n = 0.0;
        // A single through line contributes the place on it that is nearest to the mean of the
        // ends.
        if (!GP_NaermestePaaLinje(gjennom[0], endeOst, endeNord, &segPnr, &pnr, &e, &n, &noy))
            return 0;
        kombiner(endeOst, endeNord, endeNoy, endeMiddel.minNoyaktighet, e, n, noy, noy);
    } else if (harEnde) {
        *ost = endeOst;
        *nord = endeNord;
        *noyaktighet = endeMiddel.minNoyaktighet;
    } else {
        GP_Feil(22, u"GP_UtKp", u"", u"");
        return 0;
    }
    return 1;
}

// Returns 1 also when the place has no height, so callers must test *hoyde for the missing value.
// 0 means that the place itself was not found.
int16_t GP_NaermesteHoyde(int16_t linje, double ost, double nord, double* hoyde, int32_t* hNoyaktighet)
{
    int32_t segPnr = 0, pnr = 0, noy = 0;
    double e = 0.0, n = 0.0;
    *hoyde = kUtkpIngenHoyde;
    *hNoyaktighet = GP_NOYAKTIGHET_UKJENT;
    if (!GP_NaermestePaaLinje(linje, ost, nord, &segPnr, &pnr, &e, &n, &noy))
        return 0;
    const GP_LINJE& l = GP_Linjer()[static_cast<size_t>(linje)];
    // segPnr is a number in the group, while punkt is indexed along the stretch.
    const int32_t j = utkpIndeks(l, segPnr);
    if (j < 0 || static_cast<size_t>(j) >= l.punkt.size())
        return 0;
    const GP_PUNKT& a = l.punkt[static_cast<size_t>(j)];
    // The place is a stored point, or no segment follows it, so there is nothing to interpolate.
    if ((a.ost == e && a.nord == n) || static_cast<size_t>(j) + 1 >= l.punkt.size()) {
        *hoyde = a.hoyde;
        *hNoyaktighet = a.hNoyaktighet;
        return 1;
    }
    const GP_PUNKT& b = l.punkt[static_cast<size_t>(j) + 1];
    const double lengde = GM_Avstand(a.ost, a.nord, b.ost, b.nord);
    const double fraA = GM_Avstand(a.ost, a.nord, e, n);
    // One end without a height leaves the result missing. Heights 10 and 14 over a length of 8, at
    // 2 from the first end, give 11.
    if (a.hoyde != kUtkpIngenHoyde && b.hoyde != kUtkpIngenHoyde)
        *hoyde = lengde > 0.0 ? a.hoyde + (b.hoyde - a.hoyde) * fraA / lengde : a.hoyde;
    *hNoyaktighet = GP_InterpolerNoyaktighet(a.hNoyaktighet, b.hNoyaktighet, fraA, lengde);
    return 1;
}

// Lines without heights are no error: 1 is returned and the height stays missing. 0 means that the
// heights lie too far apart to be joined.
int16_t GP_Knut(double ost, double nord, double* hoyde, int32_t* hNoyaktighet)
{
    const auto& linjer = GP_Linjer();
    *hoyde = kUtkpIngenHoyde;
    *hNoyaktighet = GP_NOYAKTIGHET_UKJENT;
    bool harHoyde = false;
    for (const GP_LINJE& l : linjer) {
        // With art 2 only the first point is looked at, otherwise the first two. If none of these
        // has a height in any line, the work ends here.
        const size_t ant = l.art == 2 ? 1 : 2;
        for (size_t j = 0; j < ant && j < l.punkt.size(); ++j)
            harHoyde = harHoyde || l.punkt[j].hoyde != kUtkpIngenHoyde;
    }
    if (!harHoyde)
        return 1;

    double sumVekt = 0.0, sum = 0.0, lav = 0.0, hoy = 0.0;
    int32_t minNoy = GP_NOYAKTIGHET_UKJENT;
    bool noen = false;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const GP_LINJE& l = linjer[i];
        double h = kUtkpIngenHoyde;
        int32_t hn = GP_NOYAKTIGHET_UKJENT;
        if (l.gjennom) {
            GP_NaermesteHoyde(static_cast<int16_t>(i), ost, nord, &h, &hn);
        } else if (!l.punkt.empty()) {
            h = l.punkt.front().hoyde;
            hn = l.punkt.front().hNoyaktighet;
        }
        if (h == kUtkpIngenHoyde)
            continue;
        double vekt = 1.0;
        // An accuracy of 0 or below weighs 1. With weighting on, height 10 at accuracy 100 and 13
        // at accuracy 200 give (10 * 10000 + 13 * 2500) / 12500 = 10.6.
        if (GP_Oppsett().vekting && hn > 0)
            vekt = 1e8 / (static_cast<double>(hn) * static_cast<double>(hn));
        sumVekt += vekt;
        sum += vekt * h;
        lav = noen ? std::min(lav, h) : h;
        hoy = noen ? std::max(hoy, h) : h;
        minNoy = std::min(minNoy, hn);
        noen = true;
    }
    if (!noen)
        return 1;
    // The whole span is held against twice the tolerance: at 0.5, heights 10 and 11 pass, 10 and
    // 11.1 do not. The results still hold the missing values when this fails.
    if (hoy - lav > 2.0 * GP_Oppsett().hoydeToleranse) {
        GP_Feil(40, u"( i GP_Knut)", u"", u"");
        return 0;
    }
    *hoyde = sum / sumVekt;
    *hNoyaktighet = minNoy;
    return 1;
}

// Moves the position onto the nearest sheet edge and removes the edges that do not meet it there.
// This changes the shared list, so line indexes taken before the call may no longer fit. Without a
// usable edge nothing changes.
void GP_BerKant(double* ost, double* nord)
{
    auto& linjer = GP_Linjer();
    struct Naermest {
        size_t linje;
        double ost, nord, avstand;
    };
    std::vector<Naermest> kant;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const GP_LINJE& l = linjer[i];
        if (l.medvirker || l.sokeArt != 1)
            continue;
        int32_t segPnr = 0, pnr = 0, noy = 0;
        double e = 0.0, n = 0.0;
        if (GP_NaermestePaaLinje(static_cast<int16_t>(i), *ost, *nord, &segPnr, &pnr, &e, &n, &noy))
            kant.push_back({i, e, n, GM_Avstand(e, n, *ost, *nord)});
    }
    if (kant.empty())
        return;
    // Of equally near edges the first in the list is taken.
    const auto best =
        std::min_element(kant.begin(), kant.end(), [](const Naermest& a, const Naermest& b) { return a.avstand < b.avstand; });
    *ost = best->ost;
    *nord = best->nord;
    // The edge lines that do not reach the node point at their resolution go.
    std::vector<size_t> fjern;
    for (const Naermest& k : kant) {
        // Each edge is compared in its own unit: at 0.01 both 4.996 and 5.004 round to 500, and
        // the edge stays.
        const double u = linjer[k.linje].enhet > 0.0 ? linjer[k.linje].enhet : 1.0;
        if (std::llround(k.ost / u) != std::llround(*ost / u) || std::llround(k.nord / u) != std::llround(*nord / u))
            fjern.push_back(k.linje);
    }
    // fjern is in rising order, so erasing from the back keeps the indexes still to be erased
    // valid.
    for (auto it = fjern.rbegin(); it != fjern.rend(); ++it)
        linjer.erase(linjer.begin() + static_cast<std::ptrdiff_t>(*it));
    // This is only reported; the new position and the shortened list stand.
    if (kant.size() - fjern.size() > 2)
        GP_Feil(51, u"(i GP_BerKant):", u"", u"\n(i GP_BerKant): For mange kantgrupper, kontroller peiking");
}

// Moves the position to a stored point within reach, or else to the nearest place on a line.
// Returns 1 when the position changed; a new height alone gives 0.
int16_t GP_FestTilLinje(double* ost, double* nord, double* hoyde)
{
    const auto& linjer = GP_Linjer();
    const GP_OPPSETT& o = GP_Oppsett();
    auto tar = [&](const GP_LINJE& l) {
        // Only entries with sokeArt 2 or 3 can be fastened to, and single points only when
        // knuteMotPunkt is set.
        if (l.sokeArt != 2 && l.sokeArt != 3)
            return false;
        return l.type == L_LINJE || l.type == L_KURVE || l.type == L_BUE || (l.type == L_PUNKT && o.knuteMotPunkt);
    };
    // An existing point close enough wins.
    const double grense = std::sqrt(o.toleranse * o.toleranse + 1e-6);
    // The limit includes 1e-6, which leaves a reach of 0.001 when toleranse is 0. Starting from
    // the limit shuts out points farther away, and with <= the later of equally near points wins.
    double best = grense;
    const GP_PUNKT* bestPkt = nullptr;
    for (const GP_LINJE& l : linjer) {
        if (!tar(l))
            continue;
        for (const GP_PUNKT& p : l.punkt) {
            const double d = GM_Avstand(p.ost, p.nord, *ost, *nord);
            if (d <= best) {
                best = d;
                bestPkt = &p;
            }
        }
    }
    double e = *ost, n = *nord, h = *hoyde;
    if (bestPkt) {
        e = bestPkt->ost;
        n = bestPkt->nord;
        // The point's height replaces the given one even when it is the missing value.
        if (o.knuteHoyde)
            h = bestPkt->hoyde;
    } else {
        // A negative value means that no line has been found yet. Unlike the point search, this
        // one has no limit from toleranse.
        double bestAvstand = -1.0;
        for (size_t i = 0; i < linjer.size(); ++i) {
            if (!tar(linjer[i]))
                continue;
            int32_t segPnr = 0, pnr = 0, noy = 0;
            double fe = 0.0, fn = 0.0;
            if (!GP_NaermestePaaLinje(static_cast<int16_t>(i), *ost, *nord, &segPnr, &pnr, &fe, &fn, &noy))
                continue;
            const double d = GM_Avstand(fe, fn, *ost, *nord);
            if (bestAvstand < 0.0 || d < bestAvstand) {
                bestAvstand = d;
                e = fe;
                n = fn;
                if (o.knuteHoyde) {
                    int32_t hn = 0;
                    // Overwrites h for each nearer line, and leaves it missing when the segment
                    // lacks a height at either end.
                    GP_NaermesteHoyde(static_cast<int16_t>(i), *ost, *nord, &h, &hn);
                }
            }
        }
    }
    // Must be worked out while *ost and *nord still hold the old position.
    const bool flyttet = e != *ost || n != *nord;
    *ost = e;
    *nord = n;
    *hoyde = h;
    return flyttet ? 1 : 0;
}
