#include "ZdiSpatialPropertyType.h"

// ZdiSpatialPropertyType

ZdiSpatialPropertyType::ZdiSpatialPropertyType() = default;

ZdiSpatialPropertyType::ZdiSpatialPropertyType(std::string name, std::string description, bool meta)
    : ZdiSpatialObjectType(std::move(name), std::move(description), meta)
{
}

ZdiSpatialPropertyType::~ZdiSpatialPropertyType() = default;

ZdiSpatialPropertyType& ZdiSpatialPropertyType::operator=(const ZdiSpatialPropertyType& other)
{
    ZdiSpatialObjectType::operator=(other);
    return *this;
}

bool ZdiSpatialPropertyType::equal(const ZdiSpatialPropertyType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialObjectType::equal(other);
}

// ZdiPointType

ZdiPointType::ZdiPointType() = default;

ZdiPointType::ZdiPointType(std::string name, std::string description, bool meta)
    : ZdiSpatialPropertyType(std::move(name), std::move(description), meta)
{
}

ZdiPointType::~ZdiPointType() = default;

ZdiPointType& ZdiPointType::operator=(const ZdiPointType& other)
{
    ZdiSpatialPropertyType::operator=(other);
    return *this;
}

bool ZdiPointType::equal(const ZdiPointType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialPropertyType::equal(other);
}

// ZdiSinglePointType

ZdiSinglePointType::ZdiSinglePointType() = default;

ZdiSinglePointType::ZdiSinglePointType(std::string name, std::string description, bool meta)
    : ZdiPointType(std::move(name), std::move(description), meta)
{
}

ZdiSinglePointType::ZdiSinglePointType(const ZdiSinglePointType& other) : ZdiSinglePointType()
{
    *this = other;
}

ZdiSinglePointType::~ZdiSinglePointType() = default;

ZdiSinglePointType& ZdiSinglePointType::operator=(const ZdiSinglePointType& other)
{
    ZdiPointType::operator=(other);
    return *this;
}

bool ZdiSinglePointType::equal(const ZdiSinglePointType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPointType::equal(other);
}

// ZdiMultiPointType

ZdiMultiPointType::ZdiMultiPointType() = default;

ZdiMultiPointType::ZdiMultiPointType(std::string name, std::string description, bool meta)
    : ZdiPointType(std::move(name), std::move(description), meta)
{
}

ZdiMultiPointType::ZdiMultiPointType(const ZdiMultiPointType& other) : ZdiMultiPointType()
{
    *this = other;
}

ZdiMultiPointType::~ZdiMultiPointType() = default;

ZdiMultiPointType& ZdiMultiPointType::operator=(const ZdiMultiPointType& other)
{
    ZdiPointType::operator=(other);
    return *this;
}

bool ZdiMultiPointType::equal(const ZdiMultiPointType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPointType::equal(other);
}

// ZdiCurveType

ZdiCurveType::ZdiCurveType() = default;

ZdiCurveType::ZdiCurveType(std::string name, std::string description, bool meta)
    : ZdiSpatialPropertyType(std::move(name), std::move(description), meta)
{
}

ZdiCurveType::~ZdiCurveType() = default;

ZdiCurveType& ZdiCurveType::operator=(const ZdiCurveType& other)
{
    ZdiSpatialPropertyType::operator=(other);
    return *this;
}

bool ZdiCurveType::equal(const ZdiCurveType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialPropertyType::equal(other);
}

// ZdiPathType

ZdiPathType::ZdiPathType() = default;

ZdiPathType::ZdiPathType(std::string name, std::string description, bool meta)
    : ZdiCurveType(std::move(name), std::move(description), meta)
{
}

ZdiPathType::ZdiPathType(const ZdiPathType& other) : ZdiPathType()
{
    *this = other;
}

ZdiPathType::~ZdiPathType() = default;

ZdiPathType& ZdiPathType::operator=(const ZdiPathType& other)
{
    ZdiCurveType::operator=(other);
    return *this;
}

bool ZdiPathType::equal(const ZdiPathType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiCurveType::equal(other);
}

// ZdiCurveSegmentType

ZdiCurveSegmentType::ZdiCurveSegmentType() = default;

ZdiCurveSegmentType::ZdiCurveSegmentType(std::string name, std::string description, bool meta)
    : ZdiCurveType(std::move(name), std::move(description), meta)
{
}

ZdiCurveSegmentType::ZdiCurveSegmentType(const ZdiCurveSegmentType& other) : ZdiCurveSegmentType()
{
    *this = other;
}

ZdiCurveSegmentType::~ZdiCurveSegmentType() = default;

ZdiCurveSegmentType& ZdiCurveSegmentType::operator=(const ZdiCurveSegmentType& other)
{
    ZdiCurveType::operator=(other);
    return *this;
}

bool ZdiCurveSegmentType::equal(const ZdiCurveSegmentType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiCurveType::equal(other);
}

// ZdiSurfaceType

ZdiSurfaceType::ZdiSurfaceType() = default;

ZdiSurfaceType::ZdiSurfaceType(std::string name, std::string description, bool meta)
    : ZdiSpatialPropertyType(std::move(name), std::move(description), meta)
{
}

ZdiSurfaceType::~ZdiSurfaceType() = default;

ZdiSurfaceType& ZdiSurfaceType::operator=(const ZdiSurfaceType& other)
{
    ZdiSpatialPropertyType::operator=(other);
    return *this;
}

bool ZdiSurfaceType::equal(const ZdiSurfaceType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialPropertyType::equal(other);
}

// ZdiComplexSurfaceType

ZdiComplexSurfaceType::ZdiComplexSurfaceType() = default;

ZdiComplexSurfaceType::ZdiComplexSurfaceType(std::string name, std::string description, bool meta)
    : ZdiSurfaceType(std::move(name), std::move(description), meta)
{
}

ZdiComplexSurfaceType::ZdiComplexSurfaceType(const ZdiComplexSurfaceType& other)
    : ZdiComplexSurfaceType()
{
    *this = other;
}

ZdiComplexSurfaceType::~ZdiComplexSurfaceType() = default;

ZdiComplexSurfaceType& ZdiComplexSurfaceType::operator=(const ZdiComplexSurfaceType& other)
{
    ZdiSurfaceType::operator=(other);
    return *this;
}

bool ZdiComplexSurfaceType::equal(const ZdiComplexSurfaceType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSurfaceType::equal(other);
}

// ZdiSimpleSurfaceType

ZdiSimpleSurfaceType::ZdiSimpleSurfaceType() = default;

ZdiSimpleSurfaceType::ZdiSimpleSurfaceType(std::string name, std::string description, bool meta)
    : ZdiSurfaceType(std::move(name), std::move(description), meta)
{
}

ZdiSimpleSurfaceType::~ZdiSimpleSurfaceType() = default;

ZdiSimpleSurfaceType& ZdiSimpleSurfaceType::operator=(const ZdiSimpleSurfaceType& other)
{
    ZdiSurfaceType::operator=(other);
    return *this;
}

bool ZdiSimpleSurfaceType::equal(const ZdiSimpleSurfaceType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSurfaceType::equal(other);
}

// ZdiGeometrySurfaceType

ZdiGeometrySurfaceType::ZdiGeometrySurfaceType() = default;

ZdiGeometrySurfaceType::ZdiGeometrySurfaceType(std::string name, std::string description, bool meta)
    : ZdiSimpleSurfaceType(std::move(name), std::move(description), meta)
{
}

ZdiGeometrySurfaceType::ZdiGeometrySurfaceType(const ZdiGeometrySurfaceType& other)
    : ZdiGeometrySurfaceType()
{
    *this = other;
}

ZdiGeometrySurfaceType::~ZdiGeometrySurfaceType() = default;

ZdiGeometrySurfaceType& ZdiGeometrySurfaceType::operator=(const ZdiGeometrySurfaceType& other)
{
    ZdiSimpleSurfaceType::operator=(other);
    return *this;
}

bool ZdiGeometrySurfaceType::equal(const ZdiGeometrySurfaceType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSimpleSurfaceType::equal(other);
}

// ZdiBoundaryType

ZdiBoundaryType::ZdiBoundaryType() = default;

ZdiBoundaryType::ZdiBoundaryType(std::string name, std::string description, bool meta)
    : ZdiSimpleSurfaceType(std::move(name), std::move(description), meta)
{
}

ZdiBoundaryType::ZdiBoundaryType(const ZdiBoundaryType& other) : ZdiBoundaryType()
{
    *this = other;
}

ZdiBoundaryType::~ZdiBoundaryType() = default;

ZdiBoundaryType& ZdiBoundaryType::operator=(const ZdiBoundaryType& other)
{
    ZdiSimpleSurfaceType::operator=(other);
    return *this;
}

bool ZdiBoundaryType::equal(const ZdiBoundaryType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSimpleSurfaceType::equal(other);
}
