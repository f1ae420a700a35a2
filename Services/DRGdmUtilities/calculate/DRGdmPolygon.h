#pragma once
// DRGdmPolygon: checks the islands of surfaces against each other and against the
// surface's exterior, reporting each fault as a level-2 conflict at its location.
#include <cstdint>
#include <string>

#include "DRGdmBoost.h"

class ZdiAttribute;
class ZdiConflictSet;
class ZdiGeoObject;

class DRGdmPolygon {
public:
    DRGdmPolygon();
    virtual ~DRGdmPolygon();

    // "TILLAT-SIDE-VED-SIDE" in the parameters (any case) allows islands side by side.
    void validateInteriors(std::string parameters, ZdiGeoObject* object, ZdiConflictSet* conflicts);
    void collectBoostPolygons(bool allowed, ZdiGeoObject* object, ZdiConflictSet* conflicts);
    void checkInteriors(bool allowed, BoostPolygon& polygon, std::int64_t id, ZdiConflictSet* conflicts);
    // One conflict with the message when the rings touch in two or more points (it is
    // called only where the rings do not cross); answers the number of shared points.
    int checkTouchPoints(const BoostRing& a, const BoostRing& b, int message, std::int64_t id,
                         ZdiConflictSet* conflicts);
    // A new coordinate attribute at a position inside the ring.
    ZdiAttribute* ringPosition(const BoostRing& ring);
};
