#pragma once
// DRGdmRelationIndexed: one reference surface prepared for many tests. Its rings are cut
// into elements (straight segments and circular arcs) that are sorted into vertical
// strips, so that a point test walks one strip and a curve test a few, not the whole
// outline. Strips are numbered from the right; two spare strips lie left of the data.
//
// Two kinds of question: is a point inside the surface (holes excluded), and does a
// point, curve or surface lie inside the reference, outside it, or cross its outline
// (the mode tests). The object does not own the reference and must not outlive it.
// One thread at a time: every test writes the crossing slots and may change the mode.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "hgArc2D.h"
#include "hgRelPoint3D.h"

class ZdiArc;
class ZdiCircle;
class ZdiFeature;
class ZdiGeodataSet;
class ZdiPolygon;
class ZdiPolyline;
class ZdiPosition;
class ZdiRectangle;
class ZdiShape;
class ZdiSpatialObject;

namespace DRGDM {
class DRGdmUtilityCallbackInterface;
}

class DRGdmRelationIndexed {
public:
    // Element key: (ring, element number), ring first.
    using Key = std::pair<std::int32_t, std::int32_t>;
    using Strip = std::map<Key, hgArc2D>;

    DRGdmRelationIndexed(ZdiSpatialObject* spatial, DRGDM::DRGdmUtilityCallbackInterface* callback);
    // The feature's first complex surface, geometry surface or boundary is the reference
    // (none when it has no such spatial: test getReference before use).
    DRGdmRelationIndexed(ZdiFeature* feature, DRGDM::DRGdmUtilityCallbackInterface* callback);
    DRGdmRelationIndexed(const DRGdmRelationIndexed&) = delete;
    DRGdmRelationIndexed& operator=(const DRGdmRelationIndexed&) = delete;
    virtual ~DRGdmRelationIndexed();

    void setReference(ZdiSpatialObject* spatial, DRGDM::DRGdmUtilityCallbackInterface* callback);
    ZdiSpatialObject* getReference() const { return reference; }

    // Point in area; false off the strips and for an undefined position.
    bool isInside(const ZdiPosition* position);
    bool isInside(double x, double y);

    // The mode test under the current outside mode: with it off, whether the object is
    // inside the reference or crosses its outline; with it on, whether it is outside or
    // crosses the outline.
    bool getRelation(ZdiSpatialObject* spatial);
    bool getRelation(ZdiPolyline* polyline);
    bool getRelation(ZdiArc* arc);
    bool getRelation(ZdiPolygon* polygon);
    bool getRelation(ZdiRectangle* rectangle);
    bool getRelation(ZdiCircle* circle);

    // The four queries set the mode, which keeps its new value afterwards.
    bool isInsideOrIntersects(ZdiSpatialObject* spatial);
    bool isWithin(ZdiSpatialObject* spatial);
    bool isOutside(ZdiSpatialObject* spatial);
    bool isOutsideOrIntersects(ZdiSpatialObject* spatial);

    // Tells the callback that a hole starts outside the surface (at the position, when
    // one is given).
    void reportHoleOutside(DRGDM::DRGdmUtilityCallbackInterface* callback, const ZdiPosition* position);

    // Diagnostics, each a new set that the caller owns: the strip borders and the
    // elements per strip; random short curves marked by their relation.
    ZdiGeodataSet* showStrips() const;
    ZdiGeodataSet* randomTest(int count);

    // The bounds of the reference's positions; false when it has none.
    bool getBounds(double& minX, double& minY, double& maxX, double& maxY) const;
    int numStrips() const { return static_cast<int>(strips.size()); }
    double getStripWidth() const { return stripWidth; }
    // The strip of an x value; the smallest 32-bit integer when it is out of range.
    std::int32_t stripOf(double x) const;

private:
    void addRing(ZdiSpatialObject* spatial, std::int32_t& counter, std::int32_t ring,
                 DRGDM::DRGdmUtilityCallbackInterface* callback);
    void addShape(ZdiShape* shape, std::int32_t& counter, bool reversed, std::int32_t ring,
                  DRGDM::DRGdmUtilityCallbackInterface* callback);
    void addElement(const hgArc2D& element, std::int32_t ring, std::int32_t number);
    void noteRingStart(ZdiPosition* start, std::int32_t ring, bool holeTest,
                       DRGDM::DRGdmUtilityCallbackInterface* callback);
    bool stripRange(double minX, double maxX, std::int32_t& first, std::int32_t& last) const;
    bool positionCounts(const ZdiPosition* position);
    bool crossesStored(const hgArc2D& element, std::int32_t first, std::int32_t last);
    bool enclosesReference(ZdiSpatialObject* ring);

    ZdiSpatialObject* reference = nullptr;
    ZdiPosition* exteriorStart = nullptr;
    std::map<std::int32_t, ZdiPosition*> ringStarts;
    std::vector<Strip> strips;
    bool hasBounds = false;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double stripWidth = 0.0;
    bool outsideMode = false;
    std::int32_t currentRing = 0;
    hgRelPoint3D crossing1;
    hgRelPoint3D crossing2;
};
