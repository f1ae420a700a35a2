/*
 * Builds the line that runs beside a polyarc at a signed distance. Parallel drives the steps, and
 * each hands its outcome to the next in a field: the cleaned input in work, the joined offset arcs
 * in raw, the parts that keep their distance in trimmed, and the final lines in result. The
 * trimming measures against work, so work must stay unchanged once the raw parallel is built.
 * Vertices are numbered from 1, and a vertex carries the radius and direction of the arc that ends
 * at it.
 */
#include "DRGdmParallelMaker.h"

#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "ZdiConflict.h"
#include "hgCircle2D.h"
#include "hgLine2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

bool hasArcs(const hgPolyarc2D& p)
{
    return p.numArcs() > 0;
}

} // namespace

DRGdmParallelMaker::DRGdmParallelMaker()
{
    reset();
}

DRGdmParallelMaker::~DRGdmParallelMaker() = default;

void DRGdmParallelMaker::reset()
{
    distance = 0.0;
    closed = false;
    input = hgPolyarc2D();
    work = hgPolyarc2D();
    raw.clear();
    trimmed.clear();
    result.clear();
}

// Answers the number of lines put in out, which may be 0 when the trimming leaves nothing. The
// failures are -1 for parameters, -2 for an input that is null or has no arcs, and -3 when the
// self-crossing check ends the run; out is not written for these.
std::int32_t DRGdmParallelMaker::Parallel(double d, int selfCrossingMode, int outerJoin, int innerJoin,
                                          int trimMode, int loopMode, const hgPolyarc2D* in,
                                          std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts)
{
    // Done before the parameters are judged, so a rejected call does not leave the lines of an
    // earlier run in the fields.
    reset();
    const double size = std::fabs(d);
    // The range is tested in negated form so that a NaN distance is turned away too. The sign is
    // free, because it picks the side of the line.
    if (!(size >= 0.001 && size <= 1000000.0) || selfCrossingMode < 1 || selfCrossingMode > 3 ||
        outerJoin < 1 || outerJoin > 3 || innerJoin < 1 || innerJoin > 2 || trimMode < 1 ||
        trimMode > 3 || loopMode < 1 || loopMode > 2 || out == nullptr) {
        drgdm::addPlainConflict(conflicts, "DRGdmParallelMaker::Parallel - Illegal parameters", 20, 0);
        return -1;
    }
    if (in == nullptr || !hasArcs(*in)) {
        drgdm::addPlainConflict(conflicts, "DRGdmParallelMaker::Parallel - Illegal input object", 20, 0);
        return -2;
    }
    input = *in;
    distance = d;
    work = *in;
    closeNearlyClosed(work);
    // Read after the closing step: a line whose ends were just made to meet must count as closed,
    // or joinVertex would not make a corner at its first and last vertex.
    closed = work.isClosed();
    // Mode 1 reports crossings and gives up, mode 2 cuts the loops out of work, and mode 3 skips
    // the check and takes the line as it is.
    const int n = selfCrossingMode == 3 ? work.numPoints()
                                        : checkSelfIntersections(selfCrossingMode, work, conflicts);
    if (n <= 0)
        return -3;
    buildRawParallel(outerJoin, innerJoin);
    trimParallels(trimMode);
    finishParallels(loopMode);
    *out = result;
    return static_cast<std::int32_t>(out->size());
}

int DRGdmParallelMaker::closeNearlyClosed(hgPolyarc2D& p) const
{
    if (!hasArcs(p))
        return 0;
    if (!p.isClosed()) {
        const hgPoint2D a = p.arc(1).start();
        const hgPoint2D b = p.lastArc().end();
        if (a.isDefined() && b.isDefined() && a.distance(b) > 0.005)
            return p.numPoints();
        std::vector<hgPointInPolyarc2D> v = p.points();
        v.back().x = a.x;
        v.back().y = a.y;
        p.setPoints(v);
    }
    return p.numPoints();
}

// In mode 1 the -1 comes back even without a conflict set, so the caller learns of the crossings
// either way. In mode 2 the line is changed in place.
int DRGdmParallelMaker::checkSelfIntersections(int mode, hgPolyarc2D& p, ZdiConflictSet* conflicts) const
{
    std::vector<hgRelPoint3D> crossings;
    if (!hasArcs(p) || !p.selfIntersections(crossings))
        return p.numPoints();
    if (mode == 1) {
        const char* text = drgdm::messageText(78);
        for (const hgRelPoint3D& c : crossings) {
            // One conflict for each crossing, placed by its coordinates. The height -90000 stands
            // for none, so the attribute gets no height member.
            if (conflicts != nullptr)
                conflicts->addConflict(new ZdiConflict(text != nullptr ? text : "", 20, 0, 0,
                                                       DRGDM::getCoordinateAttribute(c.x, c.y, -90000.0)));
        }
        return -1;
    }
    removeLoops(p, crossings);
    return p.numPoints();
}

// A crossing holds the two lengths along the line at which it passes the same point, and the
// stretch between them is the loop. With a length of 60 and a crossing at 10 and 30, the parts 0
// to 10 and 30 to 60 are joined to a line of length 40. The list is taken by value because it is
// thinned out here.
void DRGdmParallelMaker::removeLoops(hgPolyarc2D& p, std::vector<hgRelPoint3D> crossings) const
{
    auto first = [](const hgRelPoint3D& c) { return std::min(c.along1, c.along2); };
    auto second = [](const hgRelPoint3D& c) { return std::max(c.along1, c.along2); };
    // Crossings inside a loop that is cut out anyway are dropped.
    for (std::size_t j = 0; j < crossings.size(); ++j) {
        const double lo = first(crossings[j]);
        const double hi = second(crossings[j]);
        // Runs downwards so that erasing an entry does not shift those still to be looked at. With
        // crossings (10, 30) and (20, 50), the second is dropped because 20 lies within 10 to 30.
        for (std::size_t k = crossings.size(); k-- > j + 1;) {
            const double a = crossings[k].along1;
            const double b = crossings[k].along2;
            if ((a >= lo && a <= hi) || (b >= lo && b <= hi))
                crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    // From the last to the first, so that the lengths of the earlier ones stay valid.
    for (std::size_t k = crossings.size(); k-- > 0;) {
        const double total = p.length();
        const hgPolyarc2D before = p.part(0.0, first(crossings[k]));
        const hgPolyarc2D after = p.part(second(crossings[k]), total);
        // A loop that begins at the very start leaves nothing before it, and one that reaches the
        // end nothing after it; the other part then stands alone.
        if (!hasArcs(before))
            p = after;
        else if (!hasArcs(after))
            p = before;
        else
            p = before.joined(after);
    }
}

// Adds exactly one line to raw, an empty one if no vertex gave a point; removeEmpty takes that out
// later.
void DRGdmParallelMaker::buildRawParallel(int outerJoin, int innerJoin)
{
    std::vector<hgPointInPolyarc2D> list;
    const int n = work.numPoints();
    for (int i = 1; i <= n; ++i)
        joinVertex(i, outerJoin, innerJoin, list);
    raw.push_back(list.empty() ? hgPolyarc2D() : hgPolyarc2D(list));
}

// Adds the vertices that link the offset of the arc before vertex i to the offset of the arc after
// it. An arc with no valid offset is bridged: the vertex before it ends at p, and the next vertex
// with a valid following arc starts at q by a straight piece.
void DRGdmParallelMaker::joinVertex(int i, int outerJoin, int innerJoin,
                                    std::vector<hgPointInPolyarc2D>& list) const
{
    const int n = work.numPoints();
    const hgArc2D a = work.arc(i - 1).parallel(distance);
    const hgArc2D b = work.arc(i).parallel(distance);
    const hgPoint2D p = a.end();
    const hgPoint2D q = b.start();

    enum class Corner { Straight, Outer, Inner };
    Corner corner = Corner::Straight;
    const bool isCorner = closed || (i != 1 && i != n);
    const double angle = work.vertexAngle(i);
    // Offsets that meet within 0.0001 need no join. Otherwise the side decides: at distance 5 an
    // angle of pi/2 gives an outer corner, where the offsets leave a gap, and 3pi/2 an inner one,
    // where they overlap. At distance -5 the two change places. The ends of an open line are not
    // corners.
    if (!p.isDefined() || !q.isDefined() || !(p.distance(q) > 0.0001))
        corner = Corner::Straight;
    else if ((angle > pi) == (distance < 0.0) && isCorner)
        corner = Corner::Outer;
    else if (isCorner && angle != pi)
        corner = Corner::Inner;

    // Three ways to arrive: vIn ends the offset arc at p, vStraight goes straight to q, and vRound
    // goes to q on an arc with the distance as its radius.
    const hgPointInPolyarc2D vIn(p, a.radius(), a.isCounterClockwise(), a.isValid() && a.isLarge());
    const hgPointInPolyarc2D vStraight(q, 0.0, true, false);
    const hgPointInPolyarc2D vRound(q, std::fabs(distance), distance < 0.0, false);

    if (a.isValid() || i == 1) {
        if (b.isValid() || i == n) {
            switch (corner) {
            case Corner::Outer: {
                hgPointInPolyarc2D mitre;
                const bool hasMitre = miterPoint(a, b, mitre);
                // Join 2 takes the mitre whenever there is one, and join 1 goes on to the round
                // join.
                if (outerJoin == 2 && hasMitre) {
                    list.push_back(mitre);
                    break;
                }
                hgArc2D join;
                join.setByRadius(p, q, std::fabs(distance), distance < 0.0, false);
                // Join 3 takes the mitre while the round join would bulge less than 0.02 from its
                // chord. At distance 5 a turn of 90 degrees bulges about 1.46 and stays round,
                // while a turn of 2 degrees bulges under 0.001 and gets the mitre.
                if (outerJoin == 3 && hasMitre && join.sagitta() < 0.02) {
                    list.push_back(mitre);
                    break;
                }
                if (i != 1)
                    list.push_back(vIn);
                list.push_back(vRound);
                break;
            }
            case Corner::Inner: {
                hgRelPoint3D x1;
                hgRelPoint3D x2;
                // Where the offsets really cross, the crossing replaces both p and q. Otherwise
                // both stay, with a straight piece between them.
                if (innerJoin == 1 && a.intersectArc(b, x1, x2) > 0) {
                    list.emplace_back(x1.x, x1.y, a.radius(), a.isCounterClockwise(), a.isValid() && a.isLarge());
                } else {
                    list.push_back(vIn);
                    list.push_back(vStraight);
                }
                break;
            }
            case Corner::Straight:
                list.push_back(i == 1 ? vStraight : vIn);
                break;
            }
        } else if (a.isValid()) {
            list.push_back(vIn);
        }
    } else if (b.isValid()) {
        list.push_back(vStraight);
    }
}

// Extends both offsets to full lines or circles and intersects those, so the point may lie beyond
// the arcs themselves. False when either is invalid or the extensions do not meet.
bool DRGdmParallelMaker::miterPoint(const hgArc2D& a, const hgArc2D& b, hgPointInPolyarc2D& vertex) const
{
    if (!a.isValid() || !b.isValid())
        return false;
    hgPoint2D p1;
    hgPoint2D p2;
    int found = 0;
    if (a.isStraight() && b.isStraight()) {
        hgLine2D la;
        hgLine2D lb;
        la.set(a.start(), a.end());
        lb.set(b.start(), b.end());
        found = la.intersect(lb, p1) == 1 ? 1 : 0;
    } else if (a.isStraight() || b.isStraight()) {
        const hgArc2D& line = a.isStraight() ? a : b;
        const hgArc2D& round = a.isStraight() ? b : a;
        hgLine2D l;
        l.set(line.start(), line.end());
        found = hgCircle2D(round.centre(), round.radius()).intersectLine(l, p1, p2);
    } else {
        found = hgCircle2D(a.centre(), a.radius()).intersectCircle(hgCircle2D(b.centre(), b.radius()), p1, p2);
    }
    if (found <= 0)
        return false;
    hgPoint2D m = p1;
    // With two meeting points the first is taken unless the second lies past the end of a and
    // before the start of b, which is where an outer corner has its tip.
    if (found == 2 && a.locate(p2) == hgLocBeyondEnd && b.isBeforeStart(p2))
        m = p2;
    vertex = hgPointInPolyarc2D(m, a.radius(), a.isCounterClockwise(), a.isValid() && a.isLarge());
    return true;
}

// ---------------------------------------------------------------------------------------
// Trimming

double DRGdmParallelMaker::need() const
{
    // The distance a point must keep, less a tolerance of 0.00001. At distance -5 it is 4.99999,
    // so rounding does not reject a point that lies right on the parallel.
    return std::fabs(distance) - 0.00001;
}

bool DRGdmParallelMaker::isValidPoint(const hgPoint2D& p) const
{
    const double e = work.distance(p);
    return hgIsDefined(e) && e >= need();
}

// Steps along the arc to the first point far enough from work. Moving by some length changes the
// distance to work by no more than that length, so a step as long as the shortfall cannot skip a
// valid stretch longer than the extra 0.00001. With 4.99999 needed and 4 found, the step is 1. The
// arc length is the answer when no point will do.
double DRGdmParallelMaker::firstValidLength(const hgArc2D& arc) const
{
    const double length = arc.length();
    if (!arc.isValid())
        return 0.0;
    double c = 0.0;
    while (c <= length) {
        const double e = work.distance(arc.pointAtLength(c));
        if (!hgIsDefined(e))
            return length;
        // A start that is valid at once stays exact; one found by stepping is moved 0.0001
        // further, clear of the border.
        if (need() <= e)
            return c == 0.0 ? 0.0 : c + 0.0001;
        c += need() - e + 0.00001;
    }
    return length;
}

// The same search from the end backwards, where 0 means that no point will do.
double DRGdmParallelMaker::lastValidLength(const hgArc2D& arc) const
{
    const double length = arc.length();
    if (!arc.isValid())
        return 0.0;
    double c = length;
    while (c >= 0.0) {
        const double e = work.distance(arc.pointAtLength(c));
        if (!hgIsDefined(e))
            return 0.0;
        if (need() <= e)
            return c == length ? length : c - 0.0001;
        c -= need() - e + 0.00001;
    }
    return 0.0;
}

void DRGdmParallelMaker::trimStart(hgPolyarc2D& p) const
{
    while (hasArcs(p)) {
        const hgArc2D first = p.arc(1);
        const double g = firstValidLength(first);
        // The whole first arc is too near, so it goes and the next one is tried. Each round drops
        // a vertex, which ends the loop.
        if (g >= first.length()) {
            p = p.removePoint(1);
        } else {
            if (g > 0.0)
                p = p.part(g, p.length());
            break;
        }
    }
}

void DRGdmParallelMaker::trimEnd(hgPolyarc2D& p) const
{
    while (hasArcs(p)) {
        const hgArc2D last = p.lastArc();
        const double a = lastValidLength(last);
        if (a == 0.0) {
            p = p.removePoint(p.numPoints());
            continue;
        }
        if (a < last.length())
            p = p.part(0.0, p.length() - (last.length() - a));
        break;
    }
    // Trimming may have shaved a little off the ends of a closed line, so they are brought
    // together again. This needs the start trimmed before the end.
    closeNearlyClosed(p);
}

// Splits an arc until each piece keeps its distance over its whole length. A bad start is cut off
// first, then a bad end; if both ends are good, the trouble lies between them and the arc is
// halved. The left half goes first, so the pieces come out in order along the arc, as chainArcs
// needs. Below 100 levels the remainder is dropped.
void DRGdmParallelMaker::keepValidPieces(const hgArc2D& arc, int depth, std::vector<hgArc2D>& pieces) const
{
    if (depth > 100 || !arc.isValid())
        return;
    double m = hgMaxDouble;
    for (int i = 1; i <= work.numArcs(); ++i)
        m = std::min(m, arc.distanceToArc(work.arc(i)));
    if (need() <= m) {
        pieces.push_back(arc);
        return;
    }
    const double length = arc.length();
    if (!isValidPoint(arc.start())) {
        const double h = firstValidLength(arc);
        if (h < length)
            keepValidPieces(arc.subArc(h, length), depth + 1, pieces);
    } else if (!isValidPoint(arc.end())) {
        const double h = lastValidLength(arc);
        if (h > 0.0)
            keepValidPieces(arc.subArc(0.0, h), depth + 1, pieces);
    } else {
        keepValidPieces(arc.subArc(0.0, length / 2.0), depth + 1, pieces);
        keepValidPieces(arc.subArc(length / 2.0, length), depth + 1, pieces);
    }
}

hgPolyarc2D DRGdmParallelMaker::arcToPolyarc(const hgArc2D& arc)
{
    if (!arc.isValid())
        return {};
    const std::vector<hgPointInPolyarc2D> v{
        hgPointInPolyarc2D(arc.start(), 0.0, true, false),
        hgPointInPolyarc2D(arc.end(), arc.radius(), arc.isCounterClockwise(), arc.isLarge())};
    return hgPolyarc2D(v);
}

// Links pieces whose ends lie less than 0.005 apart. It compares just neighbours in the list, so
// the order of the pieces decides the outcome, and a wider gap starts a new line.
std::vector<hgPolyarc2D> DRGdmParallelMaker::chainArcs(const std::vector<hgArc2D>& arcs)
{
    std::vector<hgPolyarc2D> out;
    hgPolyarc2D chain;
    for (const hgArc2D& arc : arcs) {
        const hgPolyarc2D piece = arcToPolyarc(arc);
        if (hasArcs(chain) && hasArcs(piece) && chain.lastArc().end().distance(piece.point(1)) < 0.005) {
            chain = chain.joined(piece);
        } else {
            if (hasArcs(chain))
                out.push_back(chain);
            chain = piece;
        }
    }
    if (hasArcs(chain))
        out.push_back(chain);
    return out;
}

void DRGdmParallelMaker::removeEmpty(std::vector<hgPolyarc2D>& list)
{
    for (std::size_t k = list.size(); k-- > 0;)
        if (!hasArcs(list[k]))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
}

// Mode 1 keeps the raw line, mode 2 shortens it at its two ends, and mode 3 tests every arc and
// can break the line into several.
void DRGdmParallelMaker::trimParallels(int trimMode)
{
    if (trimMode == 3) {
        std::vector<hgArc2D> pieces;
        for (const hgPolyarc2D& p : raw)
            for (int i = 1; i <= p.numArcs(); ++i)
                keepValidPieces(p.arc(i), 1, pieces);
        trimmed = chainArcs(pieces);
    } else {
        trimmed = raw;
        if (trimMode == 2) {
            for (hgPolyarc2D& p : trimmed) {
                trimStart(p);
                trimEnd(p);
            }
        }
    }
    removeEmpty(trimmed);
}

std::int32_t DRGdmParallelMaker::finishParallels(int loopMode)
{
    result = trimmed;
    // Joins and trimming can leave the parallel crossing itself even when work does not, so the
    // crossings are looked for anew on each finished line.
    if (loopMode == 2) {
        for (hgPolyarc2D& p : result) {
            std::vector<hgRelPoint3D> crossings;
            if (hasArcs(p) && p.selfIntersections(crossings))
                removeLoops(p, crossings);
        }
    }
    return static_cast<std::int32_t>(result.size());
}
