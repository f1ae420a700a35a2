#pragma once
// Kind tests of the attribute holders by exact class code (the general ones are in
// DRGdmKinds.h), and the view on the attribute list of any object that holds
// attributes. Private to the attribute library.
#include <cstdint>
#include <string>

#include "DRGdmKinds.h"
#include "ZdiBase.h"

class ZdiAttribute;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiPosition;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;

namespace drgdm {

// ZdiSinglePoint, ZdiCurveSegment, ZdiPath, ZdiComplexSurface, ZdiGeometrySurface,
// ZdiBoundary, ZdiMultiPoint.
bool isSpatialKind(const ZdiBase* object);
// The spatial kinds, ZdiGeodataSet and ZdiFeature.
bool isGeoObjectKind(const ZdiBase* object);

ZdiGeoObject* asGeoObject(ZdiBase* object);
// A feature or one of the spatial kinds.
ZdiSpatialObject* asSpatialObject(ZdiBase* object);
ZdiSpatialPropertyObject* asSpatial(ZdiBase* object);
// The object's spatial object type when it is a ZdiFeatureType, else null.
ZdiFeatureType* featureTypeOf(ZdiBase* object);
// The name of an object's spatial object type, empty when it has none.
std::string spatialTypeName(ZdiBase* object);

// A new position of the same class with the same coordinates, attributes and KP.
ZdiPosition* clonePosition(const ZdiPosition* position);

// The attribute list of an object that holds attributes: a geo object (its virtual add
// and set), a position with attributes, a list attribute (single elements only) or a
// struct attribute.
class Holder {
public:
    enum class Kind { None, GeoObject, Position2D, Position3D, List, Struct };

    Holder() = default;
    // By exact class code: the nine geo-object kinds, the two positions with
    // attributes, list and struct attributes; anything else gives an empty holder.
    static Holder of(ZdiBase* object);
    // Any geo object, whatever its class.
    static Holder ofGeoObject(ZdiGeoObject* object);

    explicit operator bool() const { return kind_ != Kind::None; }

    Kind kind() const { return kind_; }
    ZdiBase* object() const { return object_; }
    int size() const;
    ZdiAttribute* get(int index) const;
    // Appends and takes ownership; -1 (nothing stored) for null or for a list element
    // that is not a single attribute.
    int add(ZdiAttribute* attribute);
    // Puts the attribute at the index and deletes the one there (the same object or null
    // changes nothing); -1 as for add.
    int set(int index, ZdiAttribute* attribute);
    // Deletes the attribute at the index and closes the gap.
    void remove(int index);
    // The place of an attribute, -1 when it is not held here.
    int indexOf(const ZdiAttribute* attribute) const;

private:
    Holder(Kind kind, ZdiBase* object) : kind_(kind), object_(object) {}

    Kind kind_ = Kind::None;
    ZdiBase* object_ = nullptr;
};

} // namespace drgdm
