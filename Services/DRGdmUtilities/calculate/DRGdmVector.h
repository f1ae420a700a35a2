#pragma once
// DRGdmVector: the geometry of a spatial or shape flattened into rings of entries, each
// of which refers to one model position and carries the arc that ends there. Ring 0 is
// the curve, the points or the exterior; each further ring one interior of a complex
// surface. Where two curves meet the shared position is listed once for each curve.
//
// The rings point into the model: they are valid only while the model is not changed,
// and nothing is owned or copied.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DRGdm_export.h"

class ZdiConflictSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;
class ZdiSpatialPropertyType;

// Exported so that tests and the sanitizer's type checks see its type information.
class DRGDM_EXPORT DRGdmPoint {
public:
    DRGdmPoint() = default;
    DRGdmPoint(std::int64_t id, ZdiPosition* position, ZdiShape* owner, double radius, bool large,
               ZdiSpatialPropertyType* spatialType)
        : id(id), position(position), owner(owner), radius(radius), large(large),
          spatialType(spatialType)
    {
    }
    DRGdmPoint(const DRGdmPoint&) = default;
    DRGdmPoint& operator=(const DRGdmPoint&) = default;
    virtual ~DRGdmPoint();

    // Persistent id of the spatial the entry came from; 0 where none was passed down.
    std::int64_t id = 0;
    ZdiPosition* position = nullptr;
    // The outermost shape that holds the position (the position itself for a lone one).
    ZdiShape* owner = nullptr;
    // Signed radius of the arc from the previous entry to this one in walking order.
    double radius = 0.0;
    bool large = false;
    ZdiSpatialPropertyType* spatialType = nullptr;
};

class DRGdmVector {
public:
    using Ring = std::vector<DRGdmPoint>;
    using Rings = std::vector<Ring>;

    // One empty ring.
    DRGdmVector();
    DRGdmVector(const DRGdmVector&) = default;
    DRGdmVector& operator=(const DRGdmVector&) = default;
    virtual ~DRGdmVector();

    // Appends an empty ring to out and fills out as addSpatial fills this object.
    void getVector(ZdiSpatialObject* spatial, Rings& out);
    void addSpatial(ZdiSpatialObject* spatial, std::int64_t id, int ring, bool reversed);
    void addShape(ZdiShape* shape, std::int64_t id, int ring, ZdiShape* owner, bool reversed,
                  ZdiSpatialPropertyType* type);
    // Null for a ring or index out of range.
    ZdiPosition* getPosition(int ring, int index) const;
    // Appends empty rings until the ring exists, then an entry without owner or arc.
    void addPosition(int ring, ZdiPosition* position, std::int64_t id);
    void setRings(const Rings& rings);

    // Signed area of a ring (positive when it turns clockwise in the x/y frame), arcs
    // included; 0 for fewer than three entries or a ring out of range.
    double getArea(int ring) const;
    double getAbsoluteArea(int ring) const;
    bool isClockwise(int ring) const;
    // |ring 0| minus the sum of |ring i| over the others.
    double getNetArea() const;
    // Distance from a position to ring 0 and the index of its nearest segment.
    double getDistance(const ZdiPosition* position, unsigned& segment) const;

    // Writes the outer ring of a curve segment, boundary or complex surface into out.
    void getPolygon(ZdiSpatialPropertyObject* spatial, ZdiPolyline* out, bool densify);
    // Appends new positions for the ring's entries to out.
    void ringToPolyline(int ring, ZdiPolyline* out, bool densify) const;

    int numRings() const { return static_cast<int>(rings.size()); }

    // New heights for the positions of a spatial (one ring, or every ring for -1) or of a
    // shape: one position (index) or all (-1). The list, when given, holds the heights to
    // set in position order (the single height serves where it runs out) and on return
    // the heights the handled positions had (-90000 for none). A height below -89000
    // removes the height; a polyline's position then changes kind in place.
    void setHeightOfSpatial(ZdiSpatialObject* spatial, double& height, int index, int ring,
                            std::vector<double>* heights, ZdiConflictSet* conflicts);
    void setHeightOfShape(ZdiShape* shape, double& height, int index, std::vector<double>* heights,
                          ZdiConflictSet* conflicts);
    // One ring. Returns the index after the last entry handled.
    int setHeight(double& height, int index, int ring, std::vector<double>* heights, ZdiConflictSet* conflicts);
    // The new position in place of the old one when the owner is a polyline (which frees
    // the old one); otherwise nothing.
    static bool replaceInShape(ZdiShape* owner, ZdiPosition* old, ZdiPosition* replacement);

    Rings rings;

private:
    // setHeight taking the heights from places first to limit of the list; next receives
    // the place after the last one taken.
    int setHeightFrom(double height, int index, int ring, std::vector<double>* heights, std::size_t first,
                      std::size_t limit, std::size_t& next);
    static void fill(Rings& rings, ZdiSpatialObject* spatial, std::int64_t id, int ring,
                     bool reversed);
    static void fillShape(Rings& rings, ZdiShape* shape, std::int64_t id, int ring,
                          ZdiShape* owner, bool reversed, ZdiSpatialPropertyType* type);
};
