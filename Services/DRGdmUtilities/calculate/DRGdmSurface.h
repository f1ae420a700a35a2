#pragma once
// DRGdmSurface: building and tidying surfaces from curves. Made on the stack for one
// call; it keeps nothing between calls.
class ZdiConflictSet;
class ZdiGeoObject;

class DRGdmSurface {
public:
    DRGdmSurface();
    virtual ~DRGdmSurface();

    // Orients the rings of the surfaces reached so that an exterior runs against the
    // flag (counter-clockwise for true) and every interior clockwise.
    void makeClockwise(ZdiGeoObject* object, bool clockwise, ZdiConflictSet* conflicts);
    // Features whose only spatial is a polygon surface get a reference point and a
    // complex surface bounded by a curve made from the polygon (arcs and circles are
    // replaced by polylines first).
    void convertPolygonToSurface(ZdiGeoObject* object, ZdiConflictSet* conflicts);
    // The same without replacing the arcs of a lone feature first.
    void convertPolygonFeature(ZdiGeoObject* object, ZdiConflictSet* conflicts);

private:
    void convertFeature(ZdiGeoObject* object);
};
