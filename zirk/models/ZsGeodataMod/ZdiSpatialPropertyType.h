#pragma once
// The geometry (spatial property) types: the types of the points, curves and surfaces of
// features. They add no fields; two geometry types are equal when they are of the same
// class and their ZdiSpatialObjectType parts are equal.
#include <string>

#include "ZdiSpatialObjectType.h"

class ZSGEODATAMOD_EXPORT ZdiSpatialPropertyType : public ZdiSpatialObjectType {
public:
    ZdiSpatialPropertyType();
    ZdiSpatialPropertyType(std::string name, std::string description, bool meta);
    ~ZdiSpatialPropertyType() override;
    ZdiSpatialPropertyType& operator=(const ZdiSpatialPropertyType& other);

    using ZdiSpatialObjectType::equal;
    virtual bool equal(const ZdiSpatialPropertyType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiSpatialPropertyType(this);
    }

protected:
    ZdiSpatialPropertyType(const ZdiSpatialPropertyType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiPointType : public ZdiSpatialPropertyType {
public:
    ZdiPointType();
    ZdiPointType(std::string name, std::string description, bool meta);
    ~ZdiPointType() override;
    ZdiPointType& operator=(const ZdiPointType& other);

    using ZdiSpatialPropertyType::equal;
    virtual bool equal(const ZdiPointType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiPointType(this); }

protected:
    ZdiPointType(const ZdiPointType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiSinglePointType : public ZdiPointType {
    ZS_MODEL_CLASS(ZdiSinglePointType, 0x37FD108200B4, "SinglePointType")

public:
    ZdiSinglePointType();
    ZdiSinglePointType(std::string name, std::string description, bool meta);
    ZdiSinglePointType(const ZdiSinglePointType& other);
    ~ZdiSinglePointType() override;
    ZdiSinglePointType& operator=(const ZdiSinglePointType& other);

    using ZdiPointType::equal;
    bool equal(const ZdiSinglePointType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiMultiPointType : public ZdiPointType {
    ZS_MODEL_CLASS(ZdiMultiPointType, 0x37FB307F02F5, "MultiPointType")

public:
    ZdiMultiPointType();
    ZdiMultiPointType(std::string name, std::string description, bool meta);
    ZdiMultiPointType(const ZdiMultiPointType& other);
    ~ZdiMultiPointType() override;
    ZdiMultiPointType& operator=(const ZdiMultiPointType& other);

    using ZdiPointType::equal;
    bool equal(const ZdiMultiPointType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiCurveType : public ZdiSpatialPropertyType {
public:
    ZdiCurveType();
    ZdiCurveType(std::string name, std::string description, bool meta);
    ~ZdiCurveType() override;
    ZdiCurveType& operator=(const ZdiCurveType& other);

    using ZdiSpatialPropertyType::equal;
    virtual bool equal(const ZdiCurveType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiCurveType(this); }

protected:
    ZdiCurveType(const ZdiCurveType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiPathType : public ZdiCurveType {
    ZS_MODEL_CLASS(ZdiPathType, 0x3577F0620390, "PathType")

public:
    ZdiPathType();
    ZdiPathType(std::string name, std::string description, bool meta);
    ZdiPathType(const ZdiPathType& other);
    ~ZdiPathType() override;
    ZdiPathType& operator=(const ZdiPathType& other);

    using ZdiCurveType::equal;
    bool equal(const ZdiPathType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiCurveSegmentType : public ZdiCurveType {
    ZS_MODEL_CLASS(ZdiCurveSegmentType, 0x3577F06B0025, "CurveSegmentType")

public:
    ZdiCurveSegmentType();
    ZdiCurveSegmentType(std::string name, std::string description, bool meta);
    ZdiCurveSegmentType(const ZdiCurveSegmentType& other);
    ~ZdiCurveSegmentType() override;
    ZdiCurveSegmentType& operator=(const ZdiCurveSegmentType& other);

    using ZdiCurveType::equal;
    bool equal(const ZdiCurveSegmentType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiSurfaceType : public ZdiSpatialPropertyType {
public:
    ZdiSurfaceType();
    ZdiSurfaceType(std::string name, std::string description, bool meta);
    ~ZdiSurfaceType() override;
    ZdiSurfaceType& operator=(const ZdiSurfaceType& other);

    using ZdiSpatialPropertyType::equal;
    virtual bool equal(const ZdiSurfaceType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSurfaceType(this); }

protected:
    ZdiSurfaceType(const ZdiSurfaceType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiComplexSurfaceType : public ZdiSurfaceType {
    ZS_MODEL_CLASS(ZdiComplexSurfaceType, 0x3577F07F01BB, "ComplexSurfaceType")

public:
    ZdiComplexSurfaceType();
    ZdiComplexSurfaceType(std::string name, std::string description, bool meta);
    ZdiComplexSurfaceType(const ZdiComplexSurfaceType& other);
    ~ZdiComplexSurfaceType() override;
    ZdiComplexSurfaceType& operator=(const ZdiComplexSurfaceType& other);

    using ZdiSurfaceType::equal;
    bool equal(const ZdiComplexSurfaceType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiSimpleSurfaceType : public ZdiSurfaceType {
public:
    ZdiSimpleSurfaceType();
    ZdiSimpleSurfaceType(std::string name, std::string description, bool meta);
    ~ZdiSimpleSurfaceType() override;
    ZdiSimpleSurfaceType& operator=(const ZdiSimpleSurfaceType& other);

    using ZdiSurfaceType::equal;
    virtual bool equal(const ZdiSimpleSurfaceType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSimpleSurfaceType(this); }

protected:
    ZdiSimpleSurfaceType(const ZdiSimpleSurfaceType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiGeometrySurfaceType : public ZdiSimpleSurfaceType {
    ZS_MODEL_CLASS(ZdiGeometrySurfaceType, 0x3577F0C0018E, "GeometrySurfaceType")

public:
    ZdiGeometrySurfaceType();
    ZdiGeometrySurfaceType(std::string name, std::string description, bool meta);
    ZdiGeometrySurfaceType(const ZdiGeometrySurfaceType& other);
    ~ZdiGeometrySurfaceType() override;
    ZdiGeometrySurfaceType& operator=(const ZdiGeometrySurfaceType& other);

    using ZdiSimpleSurfaceType::equal;
    bool equal(const ZdiGeometrySurfaceType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiBoundaryType : public ZdiSimpleSurfaceType {
    ZS_MODEL_CLASS(ZdiBoundaryType, 0x3577F0B60269, "BoundaryType")

public:
    ZdiBoundaryType();
    ZdiBoundaryType(std::string name, std::string description, bool meta);
    ZdiBoundaryType(const ZdiBoundaryType& other);
    ~ZdiBoundaryType() override;
    ZdiBoundaryType& operator=(const ZdiBoundaryType& other);

    using ZdiSimpleSurfaceType::equal;
    bool equal(const ZdiBoundaryType& other) const;
};
