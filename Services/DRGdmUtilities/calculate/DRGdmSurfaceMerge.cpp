// Joining the holes of a surface that touch along common curves.
#include <algorithm>
#include <exception>
#include <list>
#include <map>
#include <string>

#include "DRGdmCalcKinds.h"
#include "DRGdmSurface.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiSurface.h"

using namespace drgdm::calc;

namespace {

// One curve of a ring with its direction. The pointer owns nothing, so the surface's old rings
// must stay in place until the new ones are built. A missing curve has id 0.
struct Edge {
    ZdiCurve* curve;
    bool sign;
    std::int64_t id() const { return curve != nullptr ? curve->getPersistentID() : 0; }
};

// The id is that of the original ring; a merged hole keeps the id of the one that absorbed the
// other.
struct Hole {
    std::int64_t id;
    std::list<Edge> edges;
};

// Order and signs must change together: +1 +2 -3 becomes +3 -2 -1, the same ring run the other
// way.
void reverse(Hole& hole)
{
    hole.edges.reverse();
    for (Edge& edge : hole.edges)
        edge.sign = !edge.sign;
}

// Drops curves run there and straight back, also across the ring's start.
void tidy(Hole& hole)
{
    auto& edges = hole.edges;
    for (bool again = true; again;) {
        again = false;
        // Starts over after each pair, as a removal can bring a new pair together: 5 1 2 2 1 6
        // becomes 5 1 1 6 and then 5 6.
        for (auto e = edges.begin(); e != edges.end() && std::next(e) != edges.end(); ++e) {
            if (e->id() == std::next(e)->id()) {
                // The later edge goes first, while e can still be used to reach it.
                edges.erase(std::next(e));
                edges.erase(e);
                again = true;
                break;
            }
        }
    }
    // The list is a closed ring, so its last and first edges are neighbours too: 1 2 3 1 becomes 2
    // 3.
    while (!edges.empty() && edges.back().id() == edges.front().id()) {
        edges.pop_front();
        if (!edges.empty())
            edges.pop_back();
    }
}

// Merges into p every hole that shares a curve with it.
void absorb(std::list<Hole>& holes, std::list<Hole>::iterator p, std::map<std::int64_t, std::int64_t>& firstSeen)
{
    for (auto e = p->edges.begin(); e != p->edges.end();) {
        const std::int64_t a = e->id();
        const auto seen = firstSeen.find(a);
        // The first hole to show a curve is noted for it; a later hole that finds the note has a
        // common curve with that one.
        if (seen == firstSeen.end()) {
            firstSeen[a] = p->id;
            ++e;
            continue;
        }
        const std::int64_t g = seen->second;
        auto q = std::find_if(holes.begin(), holes.end(), [g](const Hole& h) { return h.id == g; });
        if (q == holes.end() || q->id == p->id) {
            ++e;
            continue;
        }
        auto shared = [a](const Edge& edge) { return edge.id() == a; };
        auto qe = std::find_if(q->edges.begin(), q->edges.end(), shared);
        if (qe == q->edges.end()) {
            ++e;
            continue;
        }
        // The shared curve must run in opposite directions in the two rings for the detour to join
        // up. If both have the same sign, Q is turned round, and the edge must be looked up again.
        if (qe->sign == e->sign) {
            reverse(*q);
            qe = std::find_if(q->edges.begin(), q->edges.end(), shared);
        }
        // P's ring runs through Q instead of along the shared curve.
        std::list<Edge> detour(std::next(qe), q->edges.end());
        // With P as +1 +2 +3 and Q as +5 -3 +4, the detour is +4 +5 and P becomes +1 +2 +4 +5.
        detour.insert(detour.end(), q->edges.begin(), qe);
        const auto at = p->edges.erase(e);
        p->edges.splice(at, detour);
        const std::int64_t pid = p->id;
        const std::int64_t qid = q->id;
        // The notes of both holes are out of date now. P is walked again from its start and enters
        // its curves anew.
        std::erase_if(firstSeen, [&](const auto& entry) { return entry.second == pid || entry.second == qid; });
        // Erasing from a list leaves other iterators valid, so P and the caller's loop can go on.
        holes.erase(q);
        tidy(*p);
        e = p->edges.begin();
    }
}

} // namespace

// Reads the holes into edge lists, merges those, and rebuilds the interiors only if a merge took
// place. A standard exception is turned into a conflict if there is a set to take it.
void DRGdmSurface::mergeInteriors(ZdiComplexSurface* surface, ZdiConflictSet* conflicts)
{
    if (surface == nullptr || surface->numInteriors() < 2)
        return;
    try {
        std::list<Hole> holes;
        for (int i = 0; i < surface->numInteriors(); ++i) {
            auto* ring = as<ZdiBoundary>(surface->getInterior(i));
            // A hole given by its own geometry has no curves to share; rebuilding the
            // interiors would lose it.
            if (ring == nullptr)
                return;
            Hole hole{ring->getPersistentID(), {}};
            for (int k = 0; k < ring->numCurves(); ++k)
                hole.edges.push_back({ring->getCurve(k)->getCurve(), ring->getCurve(k)->isSigned()});
            holes.push_back(std::move(hole));
        }
        const std::size_t count = holes.size();
        std::map<std::int64_t, std::int64_t> firstSeen;
        for (auto p = holes.begin(); p != holes.end(); ++p)
            absorb(holes, p, firstSeen);
        // No hole was absorbed, so the surface keeps its own rings.
        if (holes.size() == count)
            return;
        std::vector<ZdiBoundary*> merged;
        for (const Hole& hole : holes) {
            // A hole whose curves all cancelled out has no ring left to add.
            if (hole.edges.empty())
                continue;
            auto* ring = new ZdiBoundary(surface->getSpatialObjectType(), surface->getSpatialReferenceSystem());
            for (const Edge& edge : hole.edges)
                ring->appendCurve(new ZdiCurveDirection(edge.sign, edge.curve));
            merged.push_back(ring);
        }
        // All new rings are ready before the old ones go, so an exception while building them
        // leaves the surface with its holes.
        surface->clearInteriors();
        for (ZdiBoundary* ring : merged)
            surface->addInterior(ring);
    } catch (const std::exception& error) {
        if (conflicts != nullptr)
            conflicts->addConflict(new ZdiConflict(
                std::string("Program error in DRGdmSurface::mergeInteriors. Error = ") + error.what(), 21, 0));
    }
}
