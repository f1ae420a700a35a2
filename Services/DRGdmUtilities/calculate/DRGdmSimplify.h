#pragma once
// DRGdmSimplify: thins out the positions of the polylines of curve segments (Douglas-
// Peucker in the plane), keeping copies of the positions that stay. It only reads its
// tolerance, so one object may serve several threads working on different objects.
class ZdiConflictSet;
class ZdiGeoObject;
class ZdiPolyline;
class ZdiShape;

class DRGdmSimplify {
public:
    // The largest distance a dropped position may lie from the simplified line.
    explicit DRGdmSimplify(double tolerance);
    virtual ~DRGdmSimplify();

    // Simplifies every curve segment of a set, feature or curve segment in place; other
    // objects are left alone. The conflict set is not written.
    void simplify(ZdiGeoObject* object, ZdiConflictSet* conflicts) const;
    // A new polyline of copies of the positions that stay, owned by the caller; null for
    // anything but a polyline of three or more positions and when nothing is dropped.
    ZdiPolyline* simplifyPolyline(ZdiShape* shape) const;

    double tolerance;
};
