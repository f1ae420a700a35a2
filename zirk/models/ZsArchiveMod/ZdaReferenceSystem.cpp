#include "ZdaReferenceSystem.h"

// ZdaStorageCoordinateSystem

ZdaStorageCoordinateSystem::ZdaStorageCoordinateSystem() = default;

ZdaStorageCoordinateSystem::ZdaStorageCoordinateSystem(bool changed, bool deleted, int coordsys,
                                                       std::string verticalDatum)
    : ZdaArchiveBase(changed, deleted), coordsys_(coordsys), verticalDatum_(std::move(verticalDatum))
{
}

ZdaStorageCoordinateSystem::ZdaStorageCoordinateSystem(const ZdaStorageCoordinateSystem& other)
    : ZdaStorageCoordinateSystem()
{
    *this = other;
}

ZdaStorageCoordinateSystem::~ZdaStorageCoordinateSystem() = default;

ZdaStorageCoordinateSystem&
ZdaStorageCoordinateSystem::operator=(const ZdaStorageCoordinateSystem& other)
{
    if (this == &other)
        return *this;
    ZdaArchiveBase::operator=(other);
    setCoordsys(other.coordsys_);
    setVerticalDatum(other.verticalDatum_);
    return *this;
}

bool ZdaStorageCoordinateSystem::equal(const ZdaStorageCoordinateSystem& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchiveBase::equal(other))
        return false;
    return coordsys_ == other.coordsys_ && verticalDatum_ == other.verticalDatum_;
}

// ZdaOptionalClientReferenceSystem

ZdaOptionalClientReferenceSystem::ZdaOptionalClientReferenceSystem() = default;

ZdaOptionalClientReferenceSystem::ZdaOptionalClientReferenceSystem(bool changed, bool deleted,
                                                                   int coordsys, bool editable)
    : ZdaArchivePersistent(changed, deleted), coordsys_(coordsys), editable_(editable)
{
}

ZdaOptionalClientReferenceSystem::ZdaOptionalClientReferenceSystem(
    const ZdaOptionalClientReferenceSystem& other)
    : ZdaOptionalClientReferenceSystem()
{
    *this = other;
}

ZdaOptionalClientReferenceSystem::~ZdaOptionalClientReferenceSystem() = default;

ZdaOptionalClientReferenceSystem&
ZdaOptionalClientReferenceSystem::operator=(const ZdaOptionalClientReferenceSystem& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setCoordsys(other.coordsys_);
    setEditable(other.editable_);
    return *this;
}

bool ZdaOptionalClientReferenceSystem::equal(const ZdaOptionalClientReferenceSystem& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return coordsys_ == other.coordsys_ && editable_ == other.editable_;
}
