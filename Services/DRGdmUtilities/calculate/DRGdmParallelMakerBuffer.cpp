// Line and polygon buffers: the parallel of a closed outline, accepted when it comes out
// as exactly one closed polyarc.
#include "DRGdmParallelMaker.h"

#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "ZdiConflict.h"

// Up to four outlines are tried, stopping at the first that gives one closed polyarc: the line
// with d and with -d, then the reversed line with d and with -d. The attempts are only compared
// with 1, so an illegal distance or join also ends as -5.
std::int32_t DRGdmParallelMaker::LineBuffer(double d, int outerJoin, hgPolyarc2D* line,
                                            std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts)
{
    if (line == nullptr || line->numArcs() == 0) {
        drgdm::addPlainConflict(conflicts, "DRGdmParallelMaker::LineBuffer - Illegal input object", 20, 0);
        return -2;
    }
    // A closed line has no ends to go round, so its ring is offset instead. PolygonBuffer grows
    // for a positive distance, hence d = 2 arrives there as -2 and draws the outline 2 inward.
    if (line->isClosed())
        return PolygonBuffer(-d, outerJoin, line, out, conflicts);
    // The crossing check belongs here because the attempts call Parallel with selfCrossingMode 3,
    // which makes none.
    if (DRGdmParallelMaker().checkSelfIntersections(1, *line, conflicts) < 0)
        return -3;
    if (lineBufferAttempt(d, outerJoin, *line, out, conflicts) == 1 ||
        lineBufferAttempt(-d, outerJoin, *line, out, conflicts) == 1)
        return 1;
    const hgPolyarc2D reversed = line->reversed();
    if (reversed.numArcs() == 0) {
        drgdm::addPlainConflict(conflicts, "DRGdmParallelMaker::LineBuffer - Could not create reversed object", 20, 0);
        return -4;
    }
    if (lineBufferAttempt(d, outerJoin, reversed, out, conflicts) == 1 ||
        lineBufferAttempt(-d, outerJoin, reversed, out, conflicts) == 1)
        return 1;
    drgdm::addPlainConflict(conflicts, "DRGdmParallelMaker::LineBuffer - Could not create line buffer", 20, 0);
    return -5;
}

std::int32_t DRGdmParallelMaker::lineBufferAttempt(double d, int outerJoin, const hgPolyarc2D& line,
                                                   std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts)
{
    const hgPolyarc2D outline = bufferOutline(line, d < 0.0);
    // Inner joins are cut at the first intersection, both ends trimmed and loops cut out, so that
    // a single outline can remain. Several polyarcs, or one open polyarc, count as 0.
    const std::int32_t r = DRGdmParallelMaker().Parallel(d, 3, outerJoin, 1, 2, 2, &outline, out, conflicts);
    if (r <= 0)
        return r;
    return r == 1 && out->front().isClosed() ? 1 : 0;
}

hgPolyarc2D DRGdmParallelMaker::bufferOutline(const hgPolyarc2D& line, bool negative)
{
    // A closed loop of almost no width around the line: out along it, a side step at the
    // far end, back along the other side, a side step near the start.
    const double s = negative ? 0.000001 : -0.000001;
    // Positions count from 1: inserting at n + 1 appends the far-end step, while inserting at n
    // puts the other step before the last point of back, so the outline still ends where the line
    // begins.
    const int n = line.numPoints();
    const hgPolyarc2D back = line.reversed();
    const hgArc2D last = line.lastArc();
    const hgPoint2D e = last.pointAtOffset(last.length(), s);
    const hgPolyarc2D out = line.insertPoint(n + 1, hgPointInPolyarc2D(e, 0.0, true, false));
    const hgArc2D backLast = back.lastArc();
    // Reversing the direction swaps the sides, so -s here lands on the same side of the line as s
    // did at the far end.
    const hgPoint2D step = backLast.pointAtOffset(backLast.length(), -s);
    const hgPolyarc2D returning = back.insertPoint(
        n, hgPointInPolyarc2D(step, backLast.radius(), backLast.isCounterClockwise(),
                              backLast.isValid() && backLast.isLarge()));
    return out.joined(returning);
}

// The inside of a counterclockwise ring is on its left, where positive offsets go, so growing it
// by 5 takes -5; a clockwise ring takes 5 as it is.
std::int32_t DRGdmParallelMaker::PolygonBuffer(double d, int outerJoin, hgPolyarc2D* ring,
                                               std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts)
{
    if (ring == nullptr || ring->numArcs() == 0) {
        drgdm::addPlainConflict(conflicts, "DRGdmParallelMaker::PolygonBuffer - Illegal input object", 20, 0);
        return -2;
    }
    // The caller's own ring is replaced by its closed form and stays so whatever is returned.
    if (!ring->isClosed())
        *ring = ring->closed();
    if (DRGdmParallelMaker().checkSelfIntersections(1, *ring, conflicts) < 0)
        return -3;
    // A positive distance always grows the polygon, whichever way the ring runs.
    const double offset = ring->isCounterClockwise() ? -d : d;
    const std::int32_t r = DRGdmParallelMaker().Parallel(offset, 3, outerJoin, 1, 2, 2, ring, out, conflicts);
    if (r <= 0)
        return r;
    if (r == 1 && out->front().isClosed())
        return 1;
    if (conflicts != nullptr) {
        const hgPoint2D first = ring->arc(1).start();
        conflicts->addConflict(new ZdiConflict("DRGdmParallelMaker::PolygonBuffer - Could not create polygon buffer",
                                               20, 0, 0, DRGDM::getCoordinateAttribute(first.x, first.y, -90000.0)));
    }
    return 0;
}
