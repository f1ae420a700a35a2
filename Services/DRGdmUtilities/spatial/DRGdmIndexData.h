#pragma once
// The curve network of a geodata set: nodes where curve ends meet within a tolerance,
// each holding the curve ends that meet there in the order of the direction in which
// they leave it. Two walks run over it: tracing the boundary of a surface (turning to
// the next curve at every node until the ring closes) and walking a route along the
// road-reference metres. A network is built on the stack for one operation of its
// caller and used by one thread.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZdiBoundary;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeodataSet;
class ZdiPath;
class ZdiPosition;
class ZdiSpatialObject;
class DRGdmCurve;
class DRGdmIndexData;

namespace DRGDM {
class DRGdmGeoIndexInterface;
}

// Planar points (x, y) that the curves taken by a trace must follow; empty for none.
using DRGdmReferenceLine = std::vector<std::pair<double, double>>;

// Result codes of the boundary tracing.
enum DRGdmTraceResult : int {
    traceClosed = 0, // the ring closed, or nothing further to try
    traceTaken = 1,  // the curve is taken in this direction by another object
    traceLooseEnd = 3,
};

class DRGdmNode {
public:
    // Direction angle (radians from the positive y axis towards x) to the curve leaving
    // in that direction; equal angles keep their insertion order.
    using Entries = std::multimap<double, DRGdmCurve*>;

    // Appends itself to the network's nodes, which own it.
    explicit DRGdmNode(DRGdmIndexData* indexData);
    virtual ~DRGdmNode();
    DRGdmNode(const DRGdmNode&) = delete;
    DRGdmNode& operator=(const DRGdmNode&) = delete;

    unsigned numCurves() const { return static_cast<unsigned>(curves.size()); }
    Entries& getCurves() { return curves; }
    DRGdmIndexData* getIndexData() const { return indexData; }
    void addCurve(double angle, DRGdmCurve* curve) { curves.emplace(angle, curve); }

    // Moves the iterator to the next entry (wrapping) that the network's filters accept;
    // when none does, it comes back to where it stood. Always true.
    bool nextCurve(Entries::iterator& iterator, const DRGdmReferenceLine& referenceLine,
                   ZdiConflictSet* conflicts);
    // Continues a trace that arrived here along incoming.
    int walkBoundary(DRGdmCurve* incoming, ZdiBoundary* boundary, const DRGdmReferenceLine& referenceLine,
                     ZdiConflictSet* conflicts);
    // Continues a route that arrived here along incoming, or starts one (incoming null).
    int makePath(DRGdmCurve* incoming, ZdiPath* path, ZdiConflictSet* conflicts);
    // Adds the curves reachable through via (via included) to ids, stopping once more
    // than 10 are collected.
    void collectReachable(std::set<const DRGdmCurve*>& ids, DRGdmCurve* via, ZdiConflictSet* conflicts);

private:
    Entries::iterator entryOf(const DRGdmCurve* curve);
    void addLooseEnd(DRGdmCurve* incoming, ZdiConflictSet* conflicts);

    Entries curves;
    DRGdmIndexData* indexData;
};

class DRGdmCurve {
public:
    using Users = std::vector<ZdiSpatialObject*>;

    DRGdmCurve(ZdiFeature* feature, DRGdmIndexData* indexData);
    virtual ~DRGdmCurve();
    DRGdmCurve(const DRGdmCurve&) = delete;
    DRGdmCurve& operator=(const DRGdmCurve&) = delete;

    // Creates a node at the position and attaches every curve end near it.
    void makeNode(ZdiPosition* position);
    // The first and last position of a feature whose first spatial is a curve segment
    // with a polyline or arc; false otherwise.
    static bool getEndPositions(ZdiFeature* feature, ZdiPosition*& first, ZdiPosition*& last);
    // The direction in which the feature's curve leaves the position (at its start, or
    // at its end); -90000 without a reference position, 0 for other shapes.
    static double getDirection(ZdiPosition* position, ZdiFeature* feature, bool fromStart);
    // An integer or the leading integer of a text attribute of the curve's feature; -1
    // without curve, feature or such attribute.
    static std::int32_t getIntegerAttribute(const DRGdmCurve* curve, const char* name);

    int addBoundaryCurves(DRGdmNode* node, ZdiFeature* identity, ZdiBoundary* boundary,
                          const DRGdmReferenceLine& referenceLine, ZdiConflictSet* conflicts);
    int appendToPath(DRGdmNode* node, ZdiPath* path, ZdiConflictSet* conflicts);
    void clearUsers();
    // Adds the "dead end" conflict for the curve's first (atStart) or last position; a
    // null curve gives one without feature and position.
    static void reportLooseEnd(const DRGdmCurve* curve, bool atStart, ZdiConflictSet* conflicts);

    ZdiFeature* getFeature() const { return feature; }
    DRGdmNode* getStartNode() const { return startNode; }
    DRGdmNode* getEndNode() const { return endNode; }
    void setStartNode(DRGdmNode* node) { startNode = node; }
    void setEndNode(DRGdmNode* node) { endNode = node; }
    Users& getBackwardUsers() { return backwardUsers; }
    Users& getForwardUsers() { return forwardUsers; }
    ZdiSpatialObject* lastBackwardUser() const;
    ZdiSpatialObject* lastForwardUser() const;
    ZdiFeature* lastBackwardFeature() const;
    ZdiFeature* lastForwardFeature() const;
    std::int64_t lastBackwardId() const;
    std::int64_t lastForwardId() const;

private:
    DRGdmNode* startNode = nullptr;
    DRGdmNode* endNode = nullptr;
    Users backwardUsers;
    Users forwardUsers;
    ZdiFeature* feature;
    DRGdmIndexData* indexData;
};

class DRGdmIndexData {
public:
    using TypeSet = std::set<std::string>;
    using BoundaryTypes = std::map<std::string, TypeSet>;

    // Neither the index, the set nor the table is owned.
    DRGdmIndexData(DRGDM::DRGdmGeoIndexInterface* geoIndex, ZdiGeodataSet* geodataSet,
                   const BoundaryTypes* boundaryTypes);
    virtual ~DRGdmIndexData();
    DRGdmIndexData(const DRGdmIndexData&) = delete;
    DRGdmIndexData& operator=(const DRGdmIndexData&) = delete;

    void build(ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    bool includeInNetwork(ZdiFeature* feature, ZdiConflictSet* conflicts);

    // The curve of a feature, made when it has none: one per persistent identifier, and
    // one per feature for features without an identifier.
    DRGdmCurve* curveOf(ZdiFeature* feature);
    // The curve registered under an identifier, or null.
    DRGdmCurve* findCurve(std::int64_t id) const;
    // Takes the curve registered under the identifier out of the network and its nodes.
    void removeCurve(std::int64_t id);
    // Every curve: identified ones in identifier order, then the others in build order.
    std::vector<DRGdmCurve*> allCurves() const;
    std::size_t numCurves() const { return curves.size() + unidentified.size(); }
    const std::map<std::int64_t, std::unique_ptr<DRGdmCurve>>& getCurves() const { return curves; }
    const std::vector<std::unique_ptr<DRGdmNode>>& getNodes() const { return nodes; }
    void adoptNode(DRGdmNode* node) { nodes.emplace_back(node); }

    DRGDM::DRGdmGeoIndexInterface* getGeoIndex() const { return geoIndex; }
    ZdiGeodataSet* getGeodataSet() const { return geodataSet; }

    // The curve types that a trace may take; null for all. The network never sets it.
    const TypeSet* activeBoundaryTypes = nullptr;
    double tolerance = 0.004;
    // False: a trace passes over curves already taken by a stored object.
    bool sharedCurves = true;

private:
    DRGDM::DRGdmGeoIndexInterface* geoIndex;
    ZdiGeodataSet* geodataSet;
    // Declared before the curves, so the curves go first.
    std::vector<std::unique_ptr<DRGdmNode>> nodes;
    std::map<std::int64_t, std::unique_ptr<DRGdmCurve>> curves;
    std::vector<std::unique_ptr<DRGdmCurve>> unidentified;
    std::map<const ZdiFeature*, DRGdmCurve*> unidentifiedByFeature;
    const BoundaryTypes* boundaryTypes;
};
