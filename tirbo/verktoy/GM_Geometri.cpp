/*
 * Computes plane geometry on east and north coordinates: distances, directions, lines, segments,
 * arcs, windows and line simplification. The functions share no state and return their results
 * through pointers, most of which may be null because sett skips those. Two kinds of angle are
 * used: radians counted counterclockwise from east, for arcs, and gon counted clockwise from
 * north, for directions between points. An arc is a centre, a radius, a start angle and a sweep
 * whose sign gives the way round, positive being counterclockwise. Line work builds on the
 * normalised equation from GM_LinjeLikning, and arc work on the sector test in GM_PunktIBueSektor,
 * which candidate points must pass.
 */
#include "GM_Geometri.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TirboFelles.h"
#include "UT_Tall.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pi = 2.0 * kPi;
constexpr double kVinkelToleranse = 1e-12;

// Compares each axis by itself, so the tolerance is a square around the point and not a circle.
bool likePunkt(double e1, double n1, double e2, double n2)
{
    return std::fabs(e1 - e2) < LC_LIKE_PUNKT && std::fabs(n1 - n2) < LC_LIKE_PUNKT;
}

// Brought into -2 pi..0.
double negativVinkel(double v)
{
    // The range is half-open: 0 stays 0 and -2 pi becomes 0. It mirrors GM_NormaliserVinkel for
    // arcs that run clockwise.
    while (v > 0.0)
        v -= k2Pi;
    while (v <= -k2Pi)
        v += k2Pi;
    return v;
}

void sett(double* p, double v)
{
    if (p)
        *p = v;
}

bool iRektangel(double e, double n, double minE, double minN, double maxE, double maxN, double tol)
{
    return e >= minE - tol && e <= maxE + tol && n >= minN - tol && n <= maxN + tol;
}

} // namespace

double GM_Avstand(double e1, double n1, double e2, double n2)
{
    return std::hypot(e2 - e1, n2 - n1);
}

// Saves the square root where distances are only compared; the limit must then be squared too.
// (0,0) to (3,4) gives 25.
double GM_AvstandKvadrat(double e1, double n1, double e2, double n2)
{
    const double de = e2 - e1, dn = n2 - n1;
    return de * de + dn * dn;
}

// Counterclockwise from east in 0 to 2 pi, so due north is pi/2. Coinciding points have no
// direction and give 0, which cannot be told from due east.
double GM_RetningRad(double e1, double n1, double e2, double n2)
{
    if (likePunkt(e1, n1, e2, n2))
        return 0.0;
    return GM_NormaliserVinkel(std::atan2(n2 - n1, e2 - e1));
}

double GM_RetningGon(double e1, double n1, double e2, double n2)
{
    if (likePunkt(e1, n1, e2, n2))
        return 0.0;
    // The east difference comes first in atan2, which makes the angle run clockwise from north.
    // Due east gives 100; due west gives -100 and then 300.
    double g = std::atan2(e2 - e1, n2 - n1) * 200.0 / kPi;
    if (g < 0.0)
        g += 400.0;
    // A tiny negative angle can round to exactly 400 when 400 is added; this brings it back to 0.
    if (g >= 400.0)
        g -= 400.0;
    return g;
}

void GM_RetningOgAvstand(double e1, double n1, double e2, double n2, double* retningGon,
                         double* avstand)
{
    sett(retningGon, GM_RetningGon(e1, n1, e2, n2));
    sett(avstand, GM_Avstand(e1, n1, e2, n2));
}

// Moves the point in place, so ost and nord must not be null. The angle follows GM_RetningGon: 100
// gon and a distance of 10 add 10 to the east. The new east is also the return value.
double GM_PolarPunkt(double* ost, double* nord, double retningGon, double avstand)
{
    const double v = retningGon / 200.0 * kPi;
    *nord += std::cos(v) * avstand;
    *ost += std::sin(v) * avstand;
    return *ost;
}

double GM_NormaliserVinkel(double v)
{
    // Infinity would never leave the loops below, so values that are not finite go back unchanged.
    if (!std::isfinite(v))
        return v;
    while (v < 0.0)
        v += k2Pi;
    // Also catches a tiny negative value that the first loop rounds up to exactly 2 pi, so the
    // result stays below 2 pi.
    while (v >= k2Pi)
        v -= k2Pi;
    return v;
}

// The counterclockwise turn from v1 to v2, never negative for finite angles: from 3 pi/2 to pi/2
// the difference is -pi, which becomes pi.
double GM_VinkelDiff(double v1, double v2)
{
    return GM_NormaliserVinkel(v2 - v1);
}

// Converts two independent values, such as a coordinate pair, and also returns the first. 7200
// seconds give 2 degrees.
double GM_SekTilGrader(double a, double b, double* utA, double* utB)
{
    sett(utA, a / 3600.0);
    sett(utB, b / 3600.0);
    return a / 3600.0;
}

double GM_GraderTilSek(double a, double b, double* utA, double* utB)
{
    sett(utA, a * 3600.0);
    sett(utB, b * 3600.0);
    return a * 3600.0;
}

namespace {

// Splits arc seconds into degrees, minutes and seconds. Truncation goes towards zero, so all parts
// carry the sign of v: -3661.5 gives -1, -1 and -1.5.
void gms(double v, int16_t* g, int16_t* m, double* s)
{
    const double grad = std::trunc(v / 3600.0);
    const double min = std::trunc((v - grad * 3600.0) / 60.0);
    if (g)
        *g = static_cast<int16_t>(std::clamp(grad, -32768.0, 32767.0));
    if (m)
        *m = static_cast<int16_t>(min);
    sett(s, v - grad * 3600.0 - min * 60.0);
}

} // namespace

// Both inputs are in arc seconds, not degrees.
void GM_GraderTilGMS(double a, double b, int16_t* gradA, int16_t* minA, double* sekA,
                     int16_t* gradB, int16_t* minB, double* sekB)
{
    gms(a, gradA, minA, sekA);
    gms(b, gradB, minB, sekB);
}

// The tolerance is a tenth of the unit: with 0.01 the axes may differ by less than 0.001. The
// comparison is strict, so a unit of 0 makes no points equal.
bool GM_LikePunkt(double e1, double n1, double e2, double n2, double enhet)
{
    return std::fabs(e1 - e2) < enhet / 10.0 && std::fabs(n1 - n2) < enhet / 10.0;
}

// Compares the points after moving them to the grid of the resolution, so two close values on
// either side of a rounding limit count as different. The tenth of a step absorbs the noise of
// multiplying back. Without a positive resolution the comparison is exact, which also avoids
// dividing by zero.
bool GM_LikeKoordinater(double e1, double n1, double e2, double n2, double opplosning)
{
    if (opplosning <= 0.0)
        return e1 == e2 && n1 == n2;
    auto rund = [opplosning](double v) { return UT_Round(v / opplosning) * opplosning; };
    return std::fabs(rund(e1) - rund(e2)) < opplosning / 10.0 &&
           std::fabs(rund(n1) - rund(n2)) < opplosning / 10.0;
}

// Swaps the limits in place so that the minimum comes first, and does so even when the answer is
// false. True means that the window has an extent above 1e-6 both ways. The pointers must not be
// null.
bool GM_NormaliserVindu(double* minE, double* minN, double* maxE, double* maxN)
{
    if (*minE > *maxE)
        std::swap(*minE, *maxE);
    if (*minN > *maxN)
        std::swap(*minN, *maxN);
    return *maxE - *minE > 1e-6 && *maxN - *minN > 1e-6;
}

double GM_PolygonAreal(const double* x, const double* y, int32_t antall)
{
    if (!x || !y || antall < 3)
        return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < antall; ++i) {
        // The last point is joined to the first, so the ring need not be closed; a repeated first
        // point adds nothing. The square (0,0), (1,0), (1,1), (0,1) sums to -2 and gives the area
        // 1, whichever way it runs.
        const int32_t j = i + 1 < antall ? i + 1 : 0;
        sum += (x[j] - x[i]) * (y[j] + y[i]);
    }
    return std::fabs(sum) / 2.0;
}

// Gives a x + b y + c = 0 with a and b divided by the length, so inserting a point yields its
// signed distance from the line, positive to the left of the direction 1 to 2. From (0,2) to
// (10,2) the coefficients are 0, 1 and -2. GM_ForenkleLinje relies on this scaling.
bool GM_LinjeLikning(double e1, double n1, double e2, double n2, double* a, double* b, double* c)
{
    const double l = GM_Avstand(e1, n1, e2, n2);
    if (likePunkt(e1, n1, e2, n2) || l == 0.0) {
        sett(a, 0.0);
        sett(b, 0.0);
        sett(c, 0.0);
        return false;
    }
    sett(a, -(n2 - n1) / l);
    sett(b, (e2 - e1) / l);
    sett(c, (e1 * n2 - n1 * e2) / l);
    return true;
}

bool GM_SkjaeringLinjer(double a1, double b1, double c1, double a2, double b2, double c2,
                        double* x, double* y)
{
    // With normalised equations this is the sine of the angle between the lines, so the limit
    // below rejects lines closer to parallel than about 1e-6 radians. Coefficients of another
    // scale would change what the limit means.
    const double det = a1 * b2 - b1 * a2;
    if (std::fabs(det) < 1e-6) {
        sett(x, 0.0);
        sett(y, 0.0);
        return false;
    }
    sett(x, (b1 * c2 - b2 * c1) / det);
    sett(y, (c1 * a2 - c2 * a1) / det);
    return true;
}

// Works on the unlimited lines through the points, so the intersection may lie outside both
// segments. Failure sets the outputs to 0.
bool GM_LinjeSkjaering(double e1, double n1, double e2, double n2, double e3, double n3, double e4,
                       double n4, double* x, double* y)
{
    double a1, b1, c1, a2, b2, c2;
    if (!GM_LinjeLikning(e1, n1, e2, n2, &a1, &b1, &c1) ||
        !GM_LinjeLikning(e3, n3, e4, n4, &a2, &b2, &c2)) {
        sett(x, 0.0);
        sett(y, 0.0);
        return false;
    }
    return GM_SkjaeringLinjer(a1, b1, c1, a2, b2, c2, x, y);
}

bool GM_SkjaeringSegmenter(double e1, double n1, double e2, double n2, double e3, double n3,
                           double e4, double n4, double* x, double* y)
{
    const double minE1 = std::min(e1, e2), maxE1 = std::max(e1, e2);
    const double minN1 = std::min(n1, n2), maxN1 = std::max(n1, n2);
    const double minE2 = std::min(e3, e4), maxE2 = std::max(e3, e4);
    const double minN2 = std::min(n3, n4), maxN2 = std::max(n3, n4);
    // Segments whose rectangles are apart cannot meet, so the equations are skipped.
    if (maxE1 < minE2 || maxE2 < minE1 || maxN1 < minN2 || maxN2 < minN1)
        return false;
    double sx, sy;
    if (!GM_LinjeSkjaering(e1, n1, e2, n2, e3, n3, e4, n4, &sx, &sy))
        return false;
    constexpr double tol = 1e-6;
    // The point is already on both lines, so being inside a segment's rectangle is the same as
    // being on that segment. The tolerance keeps vertical and horizontal segments, whose
    // rectangles have no width or height, from losing points to rounding. On failure x and y are
    // left untouched.
    if (!iRektangel(sx, sy, minE1, minN1, maxE1, maxN1, tol) ||
        !iRektangel(sx, sy, minE2, minN2, maxE2, maxN2, tol))
        return false;
    sett(x, sx);
    sett(y, sy);
    return true;
}

// Projects the point on the line; t is 0 at the first end and 1 at the second. The result is 2
// when the foot is on the segment and 1 when it is beyond an end. For (0,0) to (10,0) and the
// point (12,5), t is 1.2, the foot (12,0) and the result 1.
int GM_Fotpunkt(double e1, double n1, double e2, double n2, double pe, double pn, double* fe,
                double* fn)
{
    const double de = e2 - e1, dn = n2 - n1;
    const double l2 = de * de + dn * dn;
    if (l2 == 0.0) {
        sett(fe, e1);
        sett(fn, n1);
        return 2;
    }
    const double t = ((pe - e1) * de + (pn - n1) * dn) / l2;
    sett(fe, e1 + t * de);
    sett(fn, n1 + t * dn);
    return t >= 0.0 && t <= 1.0 ? 2 : 1;
}

// Gives the same codes as GM_Fotpunkt, but allows LC_LIKE_PUNKT beyond the ends and treats ends
// that close together as one point.
int GM_Normalpunkt(double e1, double n1, double e2, double n2, double pe, double pn, double* fe,
                   double* fn)
{
    double a, b, c;
    if (!GM_LinjeLikning(e1, n1, e2, n2, &a, &b, &c)) {
        sett(fe, e1);
        sett(fn, n1);
        return 2;
    }
    // The perpendicular through the point: b x - a y + (a pn - b pe) = 0.
    double x, y;
    // The result need not be checked: the two normals are perpendicular, which makes the
    // determinant -1.
    GM_SkjaeringLinjer(a, b, c, b, -a, a * pn - b * pe, &x, &y);
    sett(fe, x);
    sett(fn, y);
    return iRektangel(x, y, std::min(e1, e2), std::min(n1, n2), std::max(e1, e2), std::max(n1, n2),
                      LC_LIKE_PUNKT)
               ? 2
               : 1;
}

// Returns 3 for segments with the same rectangle, 1 for a shared end, 2 for parallel segments
// where an end of one lies on the other, and 0 otherwise. The order decides: (0,0) to (10,0) and
// (0,0) to (5,0) overlap, but share an end and give 1.
int GM_SegmentOverlapp(double e1, double n1, double e2, double n2, double e3, double n3, double e4,
                       double n4)
{
    const double minE1 = std::min(e1, e2), maxE1 = std::max(e1, e2);
    const double minN1 = std::min(n1, n2), maxN1 = std::max(n1, n2);
    const double minE2 = std::min(e3, e4), maxE2 = std::max(e3, e4);
    const double minN2 = std::min(n3, n4), maxN2 = std::max(n3, n4);
    if (maxE1 < minE2 || maxE2 < minE1 || maxN1 < minN2 || maxN2 < minN1)
        return 0;
    constexpr double t = 1e-12;
    auto lik = [](double a, double b) { return std::fabs(a - b) < t; };
    if (lik(minE1, minE2) && lik(maxE1, maxE2) && lik(minN1, minN2) && lik(maxN1, maxN2))
        return 3;
    auto likP = [&](double a, double b, double c, double d) { return lik(a, c) && lik(b, d); };
    if (likP(e1, n1, e3, n3) || likP(e1, n1, e4, n4) || likP(e2, n2, e3, n3) || likP(e2, n2, e4, n4))
        return 1;
    const double de1 = e2 - e1, dn1 = n2 - n1, de2 = e4 - e3, dn2 = n4 - n3;
    // The cross product is not divided by the lengths, so long segments must be closer to parallel
    // than short ones to pass.
    if (std::fabs(dn1 * de2 - de1 * dn2) >= 1e-6)
        return 0;
    // A point is on a segment when its foot is within the segment and coincides with the point
    // itself.
    auto paa = [&](double pe, double pn, double ae, double an, double be, double bn) {
        double fe, fn;
        return GM_Normalpunkt(ae, an, be, bn, pe, pn, &fe, &fn) == 2 && likP(fe, fn, pe, pn);
    };
    // All four ends are tried, since when one segment lies inside the other just the inner one's
    // ends are found.
    if (paa(e1, n1, e3, n3, e4, n4) || paa(e2, n2, e3, n3, e4, n4) || paa(e3, n3, e1, n1, e2, n2) ||
        paa(e4, n4, e1, n1, e2, n2))
        return 2;
    return 0;
}

int GM_LinjerKrysser(double e1, double n1, double e2, double n2, double e3, double n3, double e4,
                     double n4)
{
    // Orientation tests: each segment's ends strictly on both sides of the
    // other's line is a proper crossing, whatever the rectangles.
    auto side = [](double ae, double an, double be, double bn, double pe, double pn) {
        // Twice the signed area of the triangle: positive when the point is to the left of the
        // line. An end exactly on the line gives 0, so the products below are not negative and the
        // overlap test decides.
        const double v = (be - ae) * (pn - an) - (bn - an) * (pe - ae);
        return v > 0.0 ? 1 : v < 0.0 ? -1 : 0;
    };
    const int s1 = side(e1, n1, e2, n2, e3, n3), s2 = side(e1, n1, e2, n2, e4, n4);
    const int s3 = side(e3, n3, e4, n4, e1, n1), s4 = side(e3, n3, e4, n4, e2, n2);
    // Must come before the overlap test: the two diagonals of a square have the same rectangle and
    // would come back from it as 3.
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return 0;
    return GM_SegmentOverlapp(e1, n1, e2, n2, e3, n3, e4, n4);
}

int GM_ParallellLinje(double e1, double n1, double e2, double n2, double avstand, double* ue1,
                      double* un1, double* ue2, double* un2)
{
    // The outputs start as copies of the input, so they hold usable points also when the ends
    // coincide or the distance is practically 0.
    sett(ue1, e1);
    sett(un1, n1);
    sett(ue2, e2);
    sett(un2, n2);
    if (likePunkt(e1, n1, e2, n2))
        return 0;
    if (std::fabs(avstand) <= 1e-6)
        return 1;
    const double l = GM_Avstand(e1, n1, e2, n2);
    // The unit normal to the right of the direction 1 -> 2.
    const double ne = (n2 - n1) / l, nn = -(e2 - e1) / l;
    // A positive distance moves the line to the right, a negative one to the left. From (0,0) to
    // (0,10) with the distance 2 the normal is (1,0), and both ends move 2 to the east.
    sett(ue1, e1 + avstand * ne);
    sett(un1, n1 + avstand * nn);
    sett(ue2, e2 + avstand * ne);
    sett(un2, n2 + avstand * nn);
    return 1;
}

int GM_KryssLinje(double enhet, double e1, double n1, double e2, double n2, double straaleStartOst,
                  double straaleNord, double straaleSluttOst, double /*straaleSluttNord*/,
                  double* kryssOst, double* kryssNord)
{
    // Half-open: a segment counts when exactly one end lies above the ray, so
    // a vertex on the ray is counted once for the two segments that meet
    // there, or not at all when both turn away to the same side.
    if ((n1 > straaleNord) == (n2 > straaleNord))
        return 0;
    if (std::fabs(n2 - n1) <= enhet / 100.0)
        return 0;
    const double e = e1 + (e2 - e1) * (straaleNord - n1) / (n2 - n1);
    sett(kryssOst, e);
    sett(kryssNord, straaleNord);
    // The ray may run either way. The crossing has already been written, so kryssOst and kryssNord
    // are also set when it lies outside the ray and the result is 0.
    const double fra = std::min(straaleStartOst, straaleSluttOst);
    const double til = std::max(straaleStartOst, straaleSluttOst);
    return e >= fra - 1e-6 && e <= til + 1e-6 ? 1 : 0;
}

bool GM_SegmentIVindu(double enhet, double e1, double n1, double e2, double n2, double minE,
                      double minN, double maxE, double maxN)
{
    // One bit for each side the point is outside of: 1 west, 2 east, 4 south and 8 north. Zero
    // means inside or on the edge.
    auto kode = [&](double e, double n) {
        int k = 0;
        if (e < minE)
            k |= 1;
        if (e > maxE)
            k |= 2;
        if (n < minN)
            k |= 4;
        if (n > maxN)
            k |= 8;
        return k;
    };
    const int k1 = kode(e1, n1), k2 = kode(e2, n2);
    if (k1 == 0 || k2 == 0)
        return true;
    // A common bit means that both ends are beyond the same side, so the segment cannot reach the
    // window.
    if (k1 & k2)
        return false;
    const double tolN = enhet / 100.0;
    // Finds where the segment meets an edge's north value and tests whether that point is within
    // the window's width. Segments nearly parallel to the edge are skipped to avoid dividing by
    // almost nothing. In the window 0 to 10, (-5,2) to (15,8) has codes 1 and 2; ostKant finds
    // north 3.5 at east 0, so it is in.
    auto nordKant = [&](double n) {
        if (n < std::min(n1, n2) || n > std::max(n1, n2) || std::fabs(n2 - n1) <= tolN)
            return false;
        const double e = e1 + (e2 - e1) * (n - n1) / (n2 - n1);
        return e >= minE - 1e-6 && e <= maxE + 1e-6;
    };
    auto ostKant = [&](double e) {
        if (e < std::min(e1, e2) || e > std::max(e1, e2) || std::fabs(e2 - e1) <= tolN)
            return false;
        const double n = n1 + (n2 - n1) * (e - e1) / (e2 - e1);
        return n >= minN - 1e-6 && n <= maxN + 1e-6;
    };
    return nordKant(minN) || ostKant(minE) || nordKant(maxN) || ostKant(maxE);
}

// Counts the sides crossed by a ray going east from the point; an odd number means inside. The
// corners must come in order around the figure.
bool GM_PunktIFirkant(double enhet, double pe, double pn, const double ost[4], const double nord[4])
{
    const double minE = *std::min_element(ost, ost + 4), maxE = *std::max_element(ost, ost + 4);
    const double minN = *std::min_element(nord, nord + 4), maxN = *std::max_element(nord, nord + 4);
    if (pe < minE || pe > maxE || pn < minN || pn > maxN)
        return false;
    // Lifts the ray off corners and horizontal sides at exactly the point's north. A point on the
    // top edge therefore counts as outside.
    const double n = pn + 1e-6;
    int antall = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        double ke, kn;
        antall += GM_KryssLinje(enhet, ost[i], nord[i], ost[j], nord[j], pe, n, 99999999999.9, n, &ke, &kn);
    }
    return antall % 2 == 1;
}

int GM_FullSirkel(double* start, double* sveip)
{
    sett(start, 0.0);
    sett(sveip, k2Pi);
    return 1;
}

// Finds the arc between two points from its radius. A positive radius gives a clockwise arc and a
// negative one a counterclockwise arc; side 0 chooses the shorter of the two possible arcs and 1
// the longer.
int GM_BueSentrum(double e1, double n1, double e2, double n2, double radius, int16_t side,
                  double* sentrumOst, double* sentrumNord, double* start, double* sveip)
{
    const double de = e2 - e1, dn = n2 - n1;
    const double l2 = de * de + dn * dn;
    if (l2 <= 1e-6)
        return 0;
    const double d = 4.0 * radius * radius * l2 - l2 * l2;
    // The radius is less than half the distance between the points, so no circle can reach both.
    if (d <= -1e-6)
        return 0;
    double ce = (e1 + e2) / 2.0, cn = (n1 + n2) / 2.0;
    if (d > 1e-6) {
        // t is the distance from the chord's midpoint to the centre, divided by the chord length.
        // From (0,0) to (6,0) with radius 5, d is 2304 and t is 2/3, which puts the centre 4 from
        // the chord: at (3,-4) for side 0 and (3,4) for side 1. When d is about 0 the arc is a
        // half circle and the midpoint is the centre.
        const double t = std::sqrt(d) * 0.5 / l2;
        const bool venstre = (radius < 0.0 && side == 0) || (radius > 0.0 && side == 1);
        if (venstre) {
            ce += t * -dn;
            cn += t * de;
        } else {
            ce -= t * -dn;
            cn -= t * de;
        }
    }
    double s = GM_RetningRad(ce, cn, e1, n1);
    double e = GM_RetningRad(ce, cn, e2, n2);
    // Kept before s may be raised by a full turn below, so the start returned stays within 0 to 2
    // pi.
    const double startUt = s;
    double sv;
    if (radius >= 0.0) {
        if (s < e)
            s += k2Pi;
        sv = e - s;
    } else {
        if (s > e)
            e += k2Pi;
        sv = e - s;
    }
    sett(sentrumOst, ce);
    sett(sentrumNord, cn);
    sett(start, startUt);
    sett(sveip, sv);
    return 1;
}

namespace {

bool senterTrePunkt(double e1, double n1, double em, double nm, double e2, double n2, double& ce,
                    double& cn)
{
    if (likePunkt(e1, n1, em, nm) || likePunkt(e1, n1, e2, n2) || likePunkt(em, nm, e2, n2))
        return false;
    // Perpendicular bisectors of first-to-end and first-to-middle.
    double a1, b1, c1, a2, b2, c2;
    const double m1e = (e1 + e2) / 2.0, m1n = (n1 + n2) / 2.0;
    const double m2e = (e1 + em) / 2.0, m2n = (n1 + nm) / 2.0;
    // The second point of each bisector is the midpoint plus the chord turned a quarter. If the
    // three points are on one line the bisectors are parallel, and GM_SkjaeringLinjer answers
    // false.
    if (!GM_LinjeLikning(m1e, m1n, m1e - (n2 - n1), m1n + (e2 - e1), &a1, &b1, &c1) ||
        !GM_LinjeLikning(m2e, m2n, m2e - (nm - n1), m2n + (em - e1), &a2, &b2, &c2))
        return false;
    return GM_SkjaeringLinjer(a1, b1, c1, a2, b2, c2, &ce, &cn);
}

} // namespace

int GM_BuepSentrum(double e1, double n1, double em, double nm, double e2, double n2,
                   double* sentrumOst, double* sentrumNord, double* radius, double* start,
                   double* sveip)
{
    double ce, cn;
    if (!senterTrePunkt(e1, n1, em, nm, e2, n2, ce, cn))
        return 0;
    const double s = GM_RetningRad(ce, cn, e1, n1);
    const double b = GM_NormaliserVinkel(GM_RetningRad(ce, cn, e2, n2) - s);
    const double a = GM_NormaliserVinkel(GM_RetningRad(ce, cn, em, nm) - s);
    sett(sentrumOst, ce);
    sett(sentrumNord, cn);
    sett(radius, GM_Avstand(ce, cn, e1, n1));
    sett(start, s);
    // a and b are the counterclockwise angles from the start to the middle point and to the end.
    // If the middle comes first, the arc runs counterclockwise; otherwise it goes the other way.
    // From (1,0) by (0,-1) to (-1,0), a is 270 degrees and b 180, so the sweep is -180.
    sett(sveip, b >= a ? b : b - k2Pi);
    return 1;
}

int GM_SirkelpSentrum(double e1, double n1, double e2, double n2, double e3, double n3,
                      double* sentrumOst, double* sentrumNord, double* radius, double* start,
                      double* sveip)
{
    double ce, cn;
    if (!senterTrePunkt(e1, n1, e2, n2, e3, n3, ce, cn))
        return 0;
    sett(sentrumOst, ce);
    sett(sentrumNord, cn);
    sett(radius, GM_Avstand(ce, cn, e1, n1));
    sett(start, GM_RetningRad(ce, cn, e1, n1));
    sett(sveip, k2Pi);
    return 1;
}

// Both arrays must have room for maksAntall points. The return value is the number written, or 0
// when an array is null or there is room for fewer than three.
int32_t GM_BueTilPunkter(double sentrumOst, double sentrumNord, double radius, double start,
                         double sveip, double maksSteg, int32_t maksAntall, double* ost,
                         double* nord)
{
    if (!ost || !nord || maksAntall < 3)
        return 0;
    const double s = sveip < 0.0 ? -std::fabs(maksSteg) : std::fabs(maksSteg);
    // A step of 0 is given a huge quotient, which leads to the branch that divides the sweep by
    // the room available.
    const double kvot = s != 0.0 ? sveip / s : 1e9;
    const int32_t n = std::isfinite(kvot) ? static_cast<int32_t>(std::clamp(std::trunc(kvot), -32768.0, 32767.0)) : 32767;
    int32_t k;
    double okning;
    // k is the number of pieces, so k + 1 points are written and must fit. A sweep of 1.0 with
    // step 0.3 has three whole steps and gives the angles 0, 0.3, 0.6, 0.9 and 1.0 from the start.
    // With room for four points it becomes three equal pieces of 1/3.
    if (n + 1 < maksAntall) {
        k = n + 1;
        okning = s;
    } else {
        k = maksAntall - 1;
        okning = sveip / (maksAntall - 1);
    }
    // An arc shorter than one step still gets a point in the middle, so it does not collapse to
    // its chord.
    if (k <= 1) {
        k = 2;
        okning = sveip / 2.0;
    }
    const double r = std::fabs(radius);
    for (int32_t i = 0; i <= k; ++i) {
        // The last point is calculated from the full sweep, so it lands on the arc's end without
        // added-up rounding.
        const double v = i == k ? start + sveip : start + i * okning;
        ost[i] = std::cos(v) * r + sentrumOst;
        nord[i] = std::sin(v) * r + sentrumNord;
    }
    return k + 1;
}

void GM_BueOmr(double ce, double cn, double radius, double start, double sveip, double* minE,
               double* minN, double* maxE, double* maxN)
{
    const double r = std::fabs(radius);
    // Just under 2 pi, so a full circle is recognised despite rounding.
    if (std::fabs(sveip) > 6.283184307179586) {
        sett(minE, ce - r);
        sett(minN, cn - r);
        sett(maxE, ce + r);
        sett(maxN, cn + r);
        return;
    }
    const double ae = ce + std::cos(start) * r, an = cn + std::sin(start) * r;
    const double be = ce + std::cos(start + sveip) * r, bn = cn + std::sin(start + sveip) * r;
    double x0 = std::min(ae, be), x1 = std::max(ae, be);
    double y0 = std::min(an, bn), y1 = std::max(an, bn);
    // The box of the two ends is widened to each of the circle's four outermost points that the
    // arc passes. A half circle from east to west by north has both ends at the centre's north,
    // and the north point raises maxN by the radius.
    if (GM_PunktIBueSektor(ce, cn, start, sveip, ce + r, cn))
        x1 = ce + r;
    if (GM_PunktIBueSektor(ce, cn, start, sveip, ce, cn + r))
        y1 = cn + r;
    if (GM_PunktIBueSektor(ce, cn, start, sveip, ce - r, cn))
        x0 = ce - r;
    if (GM_PunktIBueSektor(ce, cn, start, sveip, ce, cn - r))
        y0 = cn - r;
    sett(minE, x0);
    sett(minN, y0);
    sett(maxE, x1);
    sett(maxN, y1);
}

// Tests the direction from the centre, not the distance, so the caller must know that the point is
// on the circle. The angle is measured from the start in the direction of the sweep: with start 3
// pi/2 and sweep pi, a point due east is at pi/2 and is inside.
bool GM_PunktIBueSektor(double ce, double cn, double start, double sveip, double pe, double pn)
{
    const double a = GM_RetningRad(ce, cn, pe, pn) - start;
    if (sveip >= 0.0)
        return sveip >= GM_NormaliserVinkel(a) - kVinkelToleranse;
    return sveip <= negativVinkel(a) + kVinkelToleranse;
}

bool GM_VinkelIBue(double ce, double cn, double start, double sveip, double pe, double pn,
                   double* vinkel)
{
    const double a = GM_RetningRad(ce, cn, pe, pn) - start;
    // A direction a hair before the start would otherwise be normalised to almost a full turn and
    // fall outside the arc.
    if (std::fabs(a) < kVinkelToleranse) {
        sett(vinkel, 0.0);
        return true;
    }
    if (sveip >= 0.0) {
        const double v = GM_NormaliserVinkel(a);
        // The angle from the start is also returned for a point outside the arc.
        sett(vinkel, v);
        return sveip >= v - kVinkelToleranse;
    }
    const double v = negativVinkel(a);
    sett(vinkel, v);
    return sveip <= v + kVinkelToleranse;
}

bool GM_TangentVinkel(double ce, double cn, double start, double sveip, double radius, double pe,
                      double pn, double* retning)
{
    const double a = GM_RetningRad(ce, cn, pe, pn);
    // The tangent follows the direction of travel: a quarter turn ahead of the radius for a
    // counterclockwise arc, behind it for others. It is also set when the answer is false, which
    // means that the point is outside the sweep or 0.01 or more from the circle.
    sett(retning, GM_NormaliserVinkel(sveip > 0.0 ? a + kPi / 2.0 : a - kPi / 2.0));
    return GM_PunktIBueSektor(ce, cn, start, sveip, pe, pn) &&
           std::fabs(std::fabs(radius) - GM_Avstand(ce, cn, pe, pn)) < 0.01;
}

namespace {

// Keeps the valid points first; returns their number.
int velg(const std::vector<std::pair<double, double>>& kandidater,
         const std::vector<bool>& gyldig, double* e1, double* n1, double* e2, double* n2)
{
    int antall = 0;
    for (size_t i = 0; i < kandidater.size(); ++i) {
        if (!gyldig[i])
            continue;
        // The first valid point goes to e1 and n1 even when it is the second candidate, so a
        // caller with one hit can read it there. Outputs beyond the number returned are left
        // untouched.
        if (antall == 0) {
            sett(e1, kandidater[i].first);
            sett(n1, kandidater[i].second);
        } else {
            sett(e2, kandidater[i].first);
            sett(n2, kandidater[i].second);
        }
        ++antall;
    }
    return antall;
}

// Intersections of a circle with the line through two points.
std::vector<std::pair<double, double>> sirkelOgLinje(double ce, double cn, double r, double le1,
                                                      double ln1, double le2, double ln2)
{
    std::vector<std::pair<double, double>> ut;
    const double de = le2 - le1, dn = ln2 - ln1;
    const double l2 = de * de + dn * dn;
    if (l2 < 1e-6)
        return ut;
    const double l = std::sqrt(l2);
    const double ue = de / l, un = dn / l;
    // Distance along the line to the foot of the perpendicular from the centre.
    const double t = (ce - le1) * ue + (cn - ln1) * un;
    const double fe = le1 + t * ue, fn = ln1 + t * un;
    // The square of half the chord. With centre (0,0), radius 5 and the line north = 3 it is 16,
    // so the points are (4,3) and (-4,3). About 0 means a tangent and one point, negative that the
    // line misses the circle.
    const double disk = r * r - GM_AvstandKvadrat(ce, cn, fe, fn);
    if (std::fabs(disk) <= 1e-6) {
        ut.emplace_back(fe, fn);
    } else if (disk > 0.0) {
        const double h = std::sqrt(disk);
        ut.emplace_back(fe + h * ue, fn + h * un);
        ut.emplace_back(fe - h * ue, fn - h * un);
    }
    return ut;
}

} // namespace

int GM_SkjaeringToSirkler(const GM_BUE& b1, const GM_BUE& b2, double* e1, double* n1, double* e2,
                          double* n2)
{
    const double de = b2.sentrumOst - b1.sentrumOst, dn = b2.sentrumNord - b1.sentrumNord;
    const double h = de * de + dn * dn;
    // Circles with the same centre give no points, even when they coincide.
    if (h <= 1e-6)
        return 0;
    const double r1 = std::fabs(b1.radius), r2 = std::fabs(b2.radius);
    const double m = r2 * r2 - r1 * r1;
    // Zero when the circles touch, negative when they are too far apart or one is inside the
    // other.
    const double d = 2.0 * (r1 * r1 + r2 * r2) * h - h * h - m * m;
    if (d <= -1e-6)
        return 0;
    // How far along the line between the centres the common chord crosses it. Two circles of
    // radius 5 with centres 6 apart give f = 0.5 and t = 2/3, so the points are 4 to each side of
    // the middle.
    const double f = 0.5 - 0.5 * m / h;
    const double be = b1.sentrumOst + f * de, bn = b1.sentrumNord + f * dn;
    std::vector<std::pair<double, double>> k;
    if (d < 1e-6) {
        k.emplace_back(be, bn);
    } else {
        const double t = std::sqrt(d) * 0.5 / h;
        k.emplace_back(be + t * -dn, bn + t * de);
        k.emplace_back(be - t * -dn, bn - t * de);
    }
    std::vector<bool> gyldig;
    for (const auto& p : k)
        gyldig.push_back(
            GM_PunktIBueSektor(b1.sentrumOst, b1.sentrumNord, b1.start, b1.sveip, p.first, p.second) &&
            GM_PunktIBueSektor(b2.sentrumOst, b2.sentrumNord, b2.start, b2.sveip, p.first, p.second));
    return velg(k, gyldig, e1, n1, e2, n2);
}

// The line is treated as unlimited first; points outside the segment's rectangle or the arc's
// sweep are then dropped.
int GM_SkjaeringSirkelLinje(const GM_BUE& b, double se1, double sn1, double se2, double sn2,
                            double* e1, double* n1, double* e2, double* n2)
{
    const auto k = sirkelOgLinje(b.sentrumOst, b.sentrumNord, std::fabs(b.radius), se1, sn1, se2, sn2);
    std::vector<bool> gyldig;
    for (const auto& p : k)
        gyldig.push_back(iRektangel(p.first, p.second, std::min(se1, se2), std::min(sn1, sn2),
                                    std::max(se1, se2), std::max(sn1, sn2), 1e-6) &&
                         GM_PunktIBueSektor(b.sentrumOst, b.sentrumNord, b.start, b.sveip, p.first,
                                            p.second));
    return velg(k, gyldig, e1, n1, e2, n2);
}

// Uses the whole circle and the unlimited line, so every intersection is valid.
int GM_SirkelLinje(double ce, double cn, double radius, double le1, double ln1, double le2,
                   double ln2, double* e1, double* n1, double* e2, double* n2)
{
    const auto k = sirkelOgLinje(ce, cn, std::fabs(radius), le1, ln1, le2, ln2);
    return velg(k, std::vector<bool>(k.size(), true), e1, n1, e2, n2);
}

bool GM_BueIVindu(const GM_BUE& b, double minE, double minN, double maxE, double maxN)
{
    double x0, y0, x1, y1;
    GM_BueOmr(b.sentrumOst, b.sentrumNord, b.radius, b.start, b.sveip, &x0, &y0, &x1, &y1);
    if (x0 >= minE && x1 <= maxE && y0 >= minN && y1 <= maxN)
        return true;
    if (x1 < minE || x0 > maxE || y1 < minN || y0 > maxN)
        return false;
    double e, n;
    // The rectangles overlap, but the arc may still pass round a corner, so it must actually meet
    // an edge. Only the number of hits matters, which is why both points may share the same
    // variables.
    return GM_SkjaeringSirkelLinje(b, minE, minN, maxE, minN, &e, &n, &e, &n) > 0 ||
           GM_SkjaeringSirkelLinje(b, minE, minN, minE, maxN, &e, &n, &e, &n) > 0 ||
           GM_SkjaeringSirkelLinje(b, minE, maxN, maxE, maxN, &e, &n, &e, &n) > 0 ||
           GM_SkjaeringSirkelLinje(b, maxE, minN, maxE, maxN, &e, &n, &e, &n) > 0;
}

void GM_RoterRektangel(double vinkelGon, int16_t referanse, double ost[4], double nord[4],
                       double* minE, double* minN, double* maxE, double* maxN)
{
    // Corners: 0 upper left, 1 upper right, 2 lower right, 3 lower left.
    if (referanse >= 1 && referanse <= 9 && std::fabs(vinkelGon) > 1e-6) {
        auto midt = [&](int a, int b, double& e, double& n) {
            e = (ost[a] + ost[b]) / 2.0;
            n = (nord[a] + nord[b]) / 2.0;
        };
        double re = 0.0, rn = 0.0;
        // The reference numbers lie like the keys of a numeric keypad: 1 lower left, 5 the centre,
        // 9 upper right. The point is copied before the corners are changed.
        switch (referanse) {
        case 1: re = ost[3]; rn = nord[3]; break;
        case 2: midt(3, 2, re, rn); break;
        case 3: re = ost[2]; rn = nord[2]; break;
        case 4: midt(3, 0, re, rn); break;
        case 5: midt(3, 1, re, rn); break;
        case 6: midt(2, 1, re, rn); break;
        case 7: re = ost[0]; rn = nord[0]; break;
        case 8: midt(0, 1, re, rn); break;
        case 9: re = ost[1]; rn = nord[1]; break;
        }
        const double v = vinkelGon / 200.0 * kPi;
        const double c = std::cos(v), s = std::sin(v);
        for (int i = 0; i < 4; ++i) {
            const double de = ost[i] - re, dn = nord[i] - rn;
            // Positive angles turn counterclockwise, opposite to GM_RetningGon. Turning 100 gon
            // about a lower left corner at (0,0) moves (10,0) to (0,10).
            ost[i] = re + de * c - dn * s;
            nord[i] = rn + de * s + dn * c;
        }
    }
    // The box is also calculated when nothing was turned.
    sett(minE, *std::min_element(ost, ost + 4));
    sett(minN, *std::min_element(nord, nord + 4));
    sett(maxE, *std::max_element(ost, ost + 4));
    sett(maxN, *std::max_element(nord, nord + 4));
}

// Thins a line in place by stretching a chord from the last kept point, the anchor, to ever later
// points. With tolerance 0.1 and a large maksLengde, (0,0), (1,0), (2,0), (2,2) keeps the first,
// third and last point. antall is both the number in and the number out.
int32_t GM_ForenkleLinje(double maksLengde, double toleranse, int32_t* antall, double* ost,
                         double* nord)
{
    if (!antall || !ost || !nord)
        return 0;
    const int32_t n = *antall;
    if (n < 3)
        return n;
    const int32_t siste = n - 1;
    std::vector<int32_t> behold{0};
    auto leggTil = [&](int32_t i) {
        if (behold.back() != i)
            behold.push_back(i);
    };
    int32_t anker = 0;
    int32_t j = 1;
    while (j <= siste) {
        double a, b, c;
        const bool linje = GM_LinjeLikning(ost[anker], nord[anker], ost[j], nord[j], &a, &b, &c);
        double maks = 0.0;
        int32_t fjernest = -1;
        for (int32_t i = anker + 1; i < j; ++i) {
            // If the anchor and point j coincide there is no line to measure from, so the points
            // between them count as lying on it.
            const double d = linje ? std::fabs(a * ost[i] + b * nord[i] + c) : 0.0;
            if (d > maks) {
                maks = d;
                fjernest = i;
            }
        }
        // The point farthest from the chord is kept and becomes the new anchor. It lies after the
        // old one, so the loop moves forward.
        if (maks > toleranse) {
            leggTil(fjernest);
            anker = fjernest;
            j = anker + 1;
            continue;
        }
        if (GM_Avstand(ost[anker], nord[anker], ost[j], nord[j]) > maksLengde) {
            // The chord has become too long, so the point before j is kept. If j is the anchor's
            // neighbour there is none between them, and j itself is kept.
            const int32_t k = j == anker + 1 ? j : j - 1;
            leggTil(k);
            anker = k;
            if (j == siste) {
                leggTil(j);
                break;
            }
            j = anker + 1;
            continue;
        }
        if (j == siste) {
            const int32_t forrige = behold.back();
            // A final point that coincides with the last one kept replaces it, so the line ends
            // exactly at its end without a double point. The first point is not replaced.
            if (behold.size() > 1 && likePunkt(ost[forrige], nord[forrige], ost[j], nord[j]))
                behold.back() = j;
            else
                leggTil(j);
            break;
        }
        ++j;
    }
    const size_t k = behold.size();
    // A result of two points, or of three whose ends are closer than the tolerance, is not
    // accepted; the line and its number then stay as they were.
    const bool godtatt =
        k >= 4 || (k == 3 && GM_Avstand(ost[0], nord[0], ost[behold[2]], nord[behold[2]]) >= toleranse);
    if (!godtatt)
        return n;
    for (size_t i = 0; i < k; ++i) {
        // The kept indexes rise, so behold[i] is at least i and copying forwards does not
        // overwrite a point that is still needed.
        ost[i] = ost[behold[i]];
        nord[i] = nord[behold[i]];
    }
    *antall = static_cast<int32_t>(k);
    return *antall;
}

int16_t UT_AntDesimaler(double enhet)
{
    // Written as a negated comparison so that NaN is caught together with zero and negative units.
    if (!(enhet > 0.0) || !std::isfinite(enhet))
        return 1;
    // 0.01 gives 2 and 0.05 is rounded up to 2; units of 1 and above give 1. The small subtraction
    // keeps a logarithm that lands just above a whole number, say 3.0000000000000004 for 0.001,
    // from costing an extra decimal.
    const double d = std::ceil(std::fabs(std::min(std::log10(enhet), 1.0)) - 1e-9);
    return static_cast<int16_t>(std::max(d, 1.0));
}
