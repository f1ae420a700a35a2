#pragma once
// The point type over which boost.geometry is used, and the conversion of the model's
// spatials and shapes into its rings and polygons. The conversion only appends points:
// it neither closes nor orients a ring (users call boost::geometry::correct).
#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include "DRGdm_export.h"

class ZdiBase;
class ZdiFeature;
class ZdiPosition;
class ZdiShape;
class ZdiSpatialPropertyObject;

// A plane point that remembers the model object it was taken from (not owned): the
// curve segment for points of a curve, the feature for points of a geometry surface.
class BoostPosition {
public:
    BoostPosition() = default;
    BoostPosition(ZdiBase* owner, const ZdiPosition* position);
    BoostPosition(ZdiBase* owner, double x, double y) : owner(owner), x(x), y(y) {}

    ZdiBase* owner = nullptr;
    double x = 0.0;
    double y = 0.0;
};

BOOST_GEOMETRY_REGISTER_POINT_2D(BoostPosition, double, boost::geometry::cs::cartesian, x, y)

// Clockwise and closed, boost.geometry's defaults.
using BoostRing = boost::geometry::model::ring<BoostPosition>;
using BoostPolygon = boost::geometry::model::polygon<BoostPosition>;
using BoostMultiPolygon = boost::geometry::model::multi_polygon<BoostPolygon>;

class DRGdmBoost {
public:
    // Arcs give their start, middle and end positions; no interiors.
    DRGdmBoost() = default;
    // Arcs are densified; interiors as asked.
    explicit DRGdmBoost(bool interiors) : densify(true), interiors(interiors) {}
    virtual ~DRGdmBoost();

    // Appends the surface of a feature (its only spatial, else its surface, when no
    // spatial is given) to the polygon: the exterior and, when asked, the interiors.
    void featureToBoostPolygon(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial,
                               BoostPolygon& out);

    bool densify = false;
    bool interiors = false;
};

namespace DRGDM {

// Appends the points of a curve segment, path, boundary or geometry surface to a ring;
// with no spatial, the feature's only one.
DRGDM_EXPORT void spatialToBoostRings(DRGdmBoost* settings, ZdiFeature* feature,
                                      ZdiSpatialPropertyObject* spatial, BoostRing& out,
                                      bool reversed);
// Appends the points of one shape; a point within 0.0005 in x and in y of the last one
// is dropped.
DRGDM_EXPORT void shapeToBoostRing(DRGdmBoost* settings, ZdiBase* owner, ZdiShape* shape,
                                   BoostRing& out, bool reversed);

} // namespace DRGDM
