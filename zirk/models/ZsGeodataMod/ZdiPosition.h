#pragma once
// Positions: 2D and 3D coordinates, their kinds that carry attribute values and a KP
// code, and the KP code itself. Coordinates are compared with zdiRealEqual.
//
// Each level's virtual equal compares what that level declares: through a ZdiPosition
// reference two positions compare by class, x and y only. Geometry compares its
// positions by their full value (equalConcrete: height, attributes and KP included).
#include <cstdint>

#include "ZdiShape.h"

class ZSGEODATAMOD_EXPORT ZdiPosition : public ZdiShape {
public:
    ZdiPosition();
    ZdiPosition(double x, double y);
    ~ZdiPosition() override;
    ZdiPosition& operator=(const ZdiPosition& other);

    using ZdiShape::equal;
    // Same class, x and y.
    virtual bool equal(const ZdiPosition& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiPosition(this); }

    // Grows the box by this position.
    void computeBbox(ZdiRectangle* box) override;

    double getX() const { return x_; }

    double getY() const { return y_; }

    void setX(double x) { x_ = x; }

    void setY(double y) { y_ = y; }

    void init(double x, double y)
    {
        x_ = x;
        y_ = y;
    }

protected:
    ZdiPosition(const ZdiPosition& other);

private:
    double x_ = 0.0;
    double y_ = 0.0;
};

class ZSGEODATAMOD_EXPORT ZdiPosition2D : public ZdiPosition {
    ZS_MODEL_CLASS(ZdiPosition2D, 0x36B5AD620313, "Position2D")

public:
    ZdiPosition2D();
    ZdiPosition2D(double x, double y);
    ZdiPosition2D(const ZdiPosition2D& other);
    ~ZdiPosition2D() override;
    ZdiPosition2D& operator=(const ZdiPosition2D& other);

    using ZdiPosition::equal;
    virtual bool equal(const ZdiPosition2D& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiPosition3D : public ZdiPosition {
    ZS_MODEL_CLASS(ZdiPosition3D, 0x36B5AD7501F8, "Position3D")

public:
    ZdiPosition3D();
    ZdiPosition3D(double x, double y, double z);
    ZdiPosition3D(const ZdiPosition3D& other);
    ~ZdiPosition3D() override;
    ZdiPosition3D& operator=(const ZdiPosition3D& other);

    using ZdiPosition::equal;
    // x, y and z.
    virtual bool equal(const ZdiPosition3D& other) const;

    double getZ() const { return z_; }

    void setZ(double z) { z_ = z; }

    using ZdiPosition::init;

    void init(double x, double y, double z)
    {
        ZdiPosition::init(x, y);
        z_ = z;
    }

private:
    double z_ = 0.0;
};

// The KP code of a position (in ZOZO it follows the point keyword "...KP").
class ZSGEODATAMOD_EXPORT ZdiKP : public ZdiBase {
    ZS_MODEL_CLASS(ZdiKP, 0x39609B6C00D0, "KP")

public:
    ZdiKP();
    explicit ZdiKP(int code);
    ZdiKP(const ZdiKP& other);
    ~ZdiKP() override;
    ZdiKP& operator=(const ZdiKP& other);

    using ZdiBase::equal;
    bool equal(const ZdiKP& other) const;

    int getCode() const { return code_; }

    void setCode(int code) { code_ = code; }

private:
    int code_ = 0;
};

// The attribute values and KP code of a position, owned. The two position kinds with
// attributes hold one each and forward their operations to it.
class ZSGEODATAMOD_EXPORT ZdiPositionAttributes {
public:
    using Attributes = ZsList<ZdiAttribute, ZsOwned>;

    ZdiPositionAttributes();
    ZdiPositionAttributes(const ZdiPositionAttributes&) = delete;
    ZdiPositionAttributes& operator=(const ZdiPositionAttributes&) = delete;
    // The attributes from the last to the first, then the KP.
    ~ZdiPositionAttributes();

    // Clones of the source's attributes (null entries skipped) and of its KP.
    void assign(const ZdiPositionAttributes& source);
    // The attributes by the matching rule (class, name and type), then the KP codes; two
    // missing KPs are equal, one missing KP is not.
    bool equal(const ZdiPositionAttributes& other) const;

    Attributes attributes;
    ZsRef<ZdiKP, ZsOwned> kp;
};

class ZSGEODATAMOD_EXPORT ZdiPosition2DWAttributes : public ZdiPosition2D {
    ZS_MODEL_CLASS(ZdiPosition2DWAttributes, 0x37FD120202C6, "Position2DWAttributes")

public:
    using Attributes = ZdiPositionAttributes::Attributes;

    ZdiPosition2DWAttributes();
    // Takes the KP over (null allowed).
    ZdiPosition2DWAttributes(double x, double y, ZdiKP* kp);
    ZdiPosition2DWAttributes(const ZdiPosition2DWAttributes& other);
    ~ZdiPosition2DWAttributes() override;
    ZdiPosition2DWAttributes& operator=(const ZdiPosition2DWAttributes& other);

    using ZdiPosition2D::equal;
    // x and y, the attributes (class, name and type), then the KP.
    bool equal(const ZdiPosition2DWAttributes& other) const;

    int addAttribute(ZdiAttribute* attribute);
    int setAttribute(std::uint32_t index, ZdiAttribute* attribute);
    ZdiAttribute* getAttribute(std::uint32_t index) const;
    int numAttributes() const;
    void removeAttribute(std::uint32_t index);
    void clearAttributes();
    void attribute_push(ZdiAttribute* attribute);
    Attributes::iterator attribute_erase(Attributes::iterator position);
    Attributes::Items& attributes();
    const Attributes::Items& attributes() const;
    void attributes_clear();

    ZdiKP* getKP() const;
    // Owned: the KP held before is deleted unless it is the one given.
    void setKP(ZdiKP* kp);

private:
    ZdiPositionAttributes extra_;
};

class ZSGEODATAMOD_EXPORT ZdiPosition3DWAttributes : public ZdiPosition3D {
    ZS_MODEL_CLASS(ZdiPosition3DWAttributes, 0x37FB30B601B3, "Position3DWAttributes")

public:
    using Attributes = ZdiPositionAttributes::Attributes;

    ZdiPosition3DWAttributes();
    // Takes the KP over (null allowed).
    ZdiPosition3DWAttributes(double x, double y, double z, ZdiKP* kp);
    ZdiPosition3DWAttributes(const ZdiPosition3DWAttributes& other);
    ~ZdiPosition3DWAttributes() override;
    ZdiPosition3DWAttributes& operator=(const ZdiPosition3DWAttributes& other);

    using ZdiPosition3D::equal;
    // x, y and z, the attributes (class, name and type), then the KP.
    bool equal(const ZdiPosition3DWAttributes& other) const;

    int addAttribute(ZdiAttribute* attribute);
    int setAttribute(std::uint32_t index, ZdiAttribute* attribute);
    ZdiAttribute* getAttribute(std::uint32_t index) const;
    int numAttributes() const;
    void removeAttribute(std::uint32_t index);
    void clearAttributes();
    void attribute_push(ZdiAttribute* attribute);
    Attributes::iterator attribute_erase(Attributes::iterator position);
    Attributes::Items& attributes();
    const Attributes::Items& attributes() const;
    void attributes_clear();

    ZdiKP* getKP() const;
    // Owned: the KP held before is deleted unless it is the one given.
    void setKP(ZdiKP* kp);

private:
    ZdiPositionAttributes extra_;
};
