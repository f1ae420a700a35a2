#pragma once
// DRGdmParallelMaker: the curves parallel to a planar polyline with arcs at a signed
// distance, with corner joins, trimming and loop removal, and the line and polygon
// buffers built on them. A positive distance offsets to the left of the direction of
// travel. Failures are told by negative results and by conflicts of level 20.
#include <cstdint>
#include <vector>

#include "hgPolyarc2D.h"

class ZdiConflictSet;

class DRGdmParallelMaker {
public:
    DRGdmParallelMaker();
    DRGdmParallelMaker(const DRGdmParallelMaker&) = default;
    DRGdmParallelMaker& operator=(const DRGdmParallelMaker&) = default;
    virtual ~DRGdmParallelMaker();

    void reset();

    // The parallels of in at distance (0.001 <= |distance| <= 1000000).
    //   selfCrossingMode 1 report self-crossings of the input and fail, 2 cut its loops
    //                    out, 3 no check;
    //   outerJoin        1 round, 2 mitre where one exists, 3 mitre for joins of a
    //                    sagitta below 0.02;
    //   innerJoin        1 cut at the first intersection, 2 join the ends straight;
    //   trimMode         1 none, 2 trim both ends, 3 keep the pieces far enough away;
    //   loopMode         1 keep, 2 cut the loops out of each result.
    // Answers the number of polyarcs put into out; -1 illegal parameters, -2 an input
    // without arcs, -3 no points left or self-crossings found (out then untouched).
    std::int32_t Parallel(double distance, int selfCrossingMode, int outerJoin, int innerJoin,
                          int trimMode, int loopMode, const hgPolyarc2D* in,
                          std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts);

    // The outline of the buffer of a line: 1 one closed polyarc in out; -2 no arcs; -3
    // the line crosses itself; -4 no reversed line; -5 no attempt gave one closed
    // polyarc. A closed line is buffered as a polygon with the distance turned.
    static std::int32_t LineBuffer(double distance, int outerJoin, hgPolyarc2D* line,
                                   std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts);
    // The outline of the buffer of a ring (closed here when it is not): a positive
    // distance grows it. 1 success; 0 not one closed polyarc; -1 illegal distance or
    // join; -2 no arcs; -3 the ring crosses itself.
    static std::int32_t PolygonBuffer(double distance, int outerJoin, hgPolyarc2D* ring,
                                      std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts);

    // The steps, exposed for their own tests.
    int closeNearlyClosed(hgPolyarc2D& p) const;
    int checkSelfIntersections(int mode, hgPolyarc2D& p, ZdiConflictSet* conflicts) const;
    void removeLoops(hgPolyarc2D& p, std::vector<hgRelPoint3D> crossings) const;

    double distance = 0.0;
    bool closed = false;
    hgPolyarc2D input;
    hgPolyarc2D work;
    std::vector<hgPolyarc2D> raw;
    std::vector<hgPolyarc2D> trimmed;
    std::vector<hgPolyarc2D> result;

private:
    void buildRawParallel(int outerJoin, int innerJoin);
    void joinVertex(int i, int outerJoin, int innerJoin, std::vector<hgPointInPolyarc2D>& list) const;
    bool miterPoint(const hgArc2D& a, const hgArc2D& b, hgPointInPolyarc2D& vertex) const;
    void trimParallels(int trimMode);
    void trimStart(hgPolyarc2D& p) const;
    void trimEnd(hgPolyarc2D& p) const;
    double need() const;
    bool isValidPoint(const hgPoint2D& p) const;
    double firstValidLength(const hgArc2D& arc) const;
    double lastValidLength(const hgArc2D& arc) const;
    void keepValidPieces(const hgArc2D& arc, int depth, std::vector<hgArc2D>& pieces) const;
    static hgPolyarc2D arcToPolyarc(const hgArc2D& arc);
    static std::vector<hgPolyarc2D> chainArcs(const std::vector<hgArc2D>& arcs);
    static void removeEmpty(std::vector<hgPolyarc2D>& list);
    std::int32_t finishParallels(int loopMode);

    static std::int32_t lineBufferAttempt(double distance, int outerJoin, const hgPolyarc2D& line,
                                          std::vector<hgPolyarc2D>* out, ZdiConflictSet* conflicts);
    static hgPolyarc2D bufferOutline(const hgPolyarc2D& line, bool negative);
};
