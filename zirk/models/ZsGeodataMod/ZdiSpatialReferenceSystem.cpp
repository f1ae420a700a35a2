/*
 * Copies and compares spatial reference systems level by level: operator= and equal hand the base
 * part up the class chain, and the derived class then adds the coordinate-system code. The holder
 * count takes no part in either operation.
 */
#include "ZdiSpatialReferenceSystem.h"

// ZdiSpatialReferenceSystem

ZdiSpatialReferenceSystem::ZdiSpatialReferenceSystem() = default;

ZdiSpatialReferenceSystem::ZdiSpatialReferenceSystem(const ZdiSpatialReferenceSystem& other) =
    default;

ZdiSpatialReferenceSystem::~ZdiSpatialReferenceSystem() = default;

ZdiSpatialReferenceSystem&
ZdiSpatialReferenceSystem::operator=(const ZdiSpatialReferenceSystem& other)
{
    // refs_ stays as it is: the holders of this object are still there after an assignment, and
    // the source's count would make release delete it too early or too late.
    ZdiPersistentObject::operator=(other);
    return *this;
}

bool ZdiSpatialReferenceSystem::equal(const ZdiSpatialReferenceSystem& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPersistentObject::equal(other);
}

// ZdiCoordinateReferenceSystem

ZdiCoordinateReferenceSystem::ZdiCoordinateReferenceSystem() = default;

ZdiCoordinateReferenceSystem::ZdiCoordinateReferenceSystem(int coordsys) : coordsys_(coordsys) {}

// The base is default-constructed, not copied, so the new object takes nothing from the source's
// holders.
ZdiCoordinateReferenceSystem::ZdiCoordinateReferenceSystem(
    const ZdiCoordinateReferenceSystem& other)
    : ZdiCoordinateReferenceSystem()
{
    *this = other;
}

ZdiCoordinateReferenceSystem::~ZdiCoordinateReferenceSystem() = default;

ZdiCoordinateReferenceSystem&
ZdiCoordinateReferenceSystem::operator=(const ZdiCoordinateReferenceSystem& other)
{
    if (this == &other)
        return *this;
    ZdiSpatialReferenceSystem::operator=(other);
    coordsys_ = other.coordsys_;
    return *this;
}

bool ZdiCoordinateReferenceSystem::equal(const ZdiCoordinateReferenceSystem& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSpatialReferenceSystem::equal(other))
        return false;
    return coordsys_ == other.coordsys_;
}
