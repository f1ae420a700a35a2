/*
 * Sorts model objects by their type codes and gives attribute code one way to reach attributes,
 * whatever object holds them. The kind tests come first and the casting helpers rest on them,
 * returning null for an object of the wrong kind. Holder::of uses the same tests to record a kind
 * beside the object pointer. The other Holder methods switch on that kind to choose the cast, so
 * kind and pointer must always match.
 */
#include "DRGdmModel.h"

#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"

namespace drgdm {

// The list decides what counts as a spatial for the helpers below. A kind that is not listed gets
// null from asSpatial and, unless it is a feature or geodata set, an empty Holder or one for a
// position, list or record from Holder::of.
bool isSpatialKind(const ZdiBase* object)
{
    if (object == nullptr)
        return false;
    switch (object->type_code()) {
    case ZdiSinglePoint::classCode:
    case ZdiCurveSegment::classCode:
    case ZdiPath::classCode:
    case ZdiComplexSurface::classCode:
    case ZdiGeometrySurface::classCode:
    case ZdiBoundary::classCode:
    case ZdiMultiPoint::classCode:
        return true;
    default:
        return false;
    }
}

// Geo objects are the spatials plus features and geodata sets. Null gives false in isSpatialKind.
bool isGeoObjectKind(const ZdiBase* object)
{
    return isSpatialKind(object) || is<ZdiGeodataSet>(object) || is<ZdiFeature>(object);
}

// The static cast makes no check of its own, so the kind test in front of it is what makes the
// cast valid.
ZdiGeoObject* asGeoObject(ZdiBase* object)
{
    return isGeoObjectKind(object) ? static_cast<ZdiGeoObject*>(object) : nullptr;
}

// Accepts features as well as spatials, but not geodata sets, which asGeoObject does accept.
ZdiSpatialObject* asSpatialObject(ZdiBase* object)
{
    return isSpatialKind(object) || is<ZdiFeature>(object) ? static_cast<ZdiSpatialObject*>(object)
                                                             : nullptr;
}

// The narrowest of the three casts: features give null here too.
ZdiSpatialPropertyObject* asSpatial(ZdiBase* object)
{
    return isSpatialKind(object) ? static_cast<ZdiSpatialPropertyObject*>(object) : nullptr;
}

// Null when the object is neither a spatial nor a feature, or when its type is not a feature type.
ZdiFeatureType* featureTypeOf(ZdiBase* object)
{
    ZdiSpatialObject* spatialObject = asSpatialObject(object);
    if (spatialObject == nullptr)
        return nullptr;
    return as<ZdiFeatureType>(spatialObject->getSpatialObjectType());
}

// An empty string stands both for an object of another kind and for one without a type, so callers
// cannot tell the two apart.
std::string spatialTypeName(ZdiBase* object)
{
    ZdiSpatialObject* spatialObject = asSpatialObject(object);
    if (spatialObject == nullptr || spatialObject->getSpatialObjectType() == nullptr)
        return {};
    return spatialObject->getSpatialObjectType()->getName();
}

// The copy is made through clone, so it keeps the actual class of the position, including one with
// attributes.
ZdiPosition* clonePosition(const ZdiPosition* position)
{
    return position != nullptr ? static_cast<ZdiPosition*>(position->clone()) : nullptr;
}

// Geo objects are tested first because they share one cast; the remaining holders are told apart
// by their exact type codes. Null and objects that hold no attributes in this sense give an empty
// Holder, on which size is 0 and get returns null.
Holder Holder::of(ZdiBase* object)
{
    if (object == nullptr)
        return {};
    if (isGeoObjectKind(object))
        return Holder(Kind::GeoObject, object);
    switch (object->type_code()) {
    case ZdiPosition2DWAttributes::classCode:
        return Holder(Kind::Position2D, object);
    case ZdiPosition3DWAttributes::classCode:
        return Holder(Kind::Position3D, object);
    case ZdiListAttribute::classCode:
        return Holder(Kind::List, object);
    case ZdiStructAttribute::classCode:
        return Holder(Kind::Struct, object);
    default:
        return {};
    }
}

// The parameter type already says that this is a geo object, so only null is tested and no type
// code is looked at.
Holder Holder::ofGeoObject(ZdiGeoObject* object)
{
    return object != nullptr ? Holder(Kind::GeoObject, object) : Holder();
}

int Holder::size() const
{
    switch (kind_) {
    case Kind::GeoObject:
        return static_cast<ZdiGeoObject*>(object_)->numAttributes();
    case Kind::Position2D:
        return static_cast<ZdiPosition2DWAttributes*>(object_)->numAttributes();
    case Kind::Position3D:
        return static_cast<ZdiPosition3DWAttributes*>(object_)->numAttributes();
    case Kind::List:
        return static_cast<ZdiListAttribute*>(object_)->numAttributes();
    case Kind::Struct:
        return static_cast<ZdiStructAttribute*>(object_)->numAttributes();
    case Kind::None:
        break;
    }
    return 0;
}

// Negative indexes are stopped before the cast to unsigned, which would turn -1 into 4294967295.
// Unlike set and remove, this does not compare the index with size; an index past the end goes on
// to the object itself.
ZdiAttribute* Holder::get(int index) const
{
    if (index < 0)
        return nullptr;
    const auto i = static_cast<std::uint32_t>(index);
    switch (kind_) {
    case Kind::GeoObject:
        return static_cast<ZdiGeoObject*>(object_)->getAttribute(i);
    case Kind::Position2D:
        return static_cast<ZdiPosition2DWAttributes*>(object_)->getAttribute(i);
    case Kind::Position3D:
        return static_cast<ZdiPosition3DWAttributes*>(object_)->getAttribute(i);
    case Kind::List:
        return static_cast<ZdiListAttribute*>(object_)->getAttribute(i);
    case Kind::Struct:
        return static_cast<ZdiStructAttribute*>(object_)->getAttribute(i);
    case Kind::None:
        break;
    }
    return nullptr;
}

// Returns what the object's own addAttribute returns, or -1 when the attribute is null, the Holder
// is empty or a list is given something it cannot take.
int Holder::add(ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return -1;
    switch (kind_) {
    case Kind::GeoObject:
        return static_cast<ZdiGeoObject*>(object_)->addAttribute(attribute);
    case Kind::Position2D:
        return static_cast<ZdiPosition2DWAttributes*>(object_)->addAttribute(attribute);
    case Kind::Position3D:
        return static_cast<ZdiPosition3DWAttributes*>(object_)->addAttribute(attribute);
    case Kind::List: {
        // A list takes single attributes only, so another list, for example, is refused here with
        // -1 instead of being nested.
        auto* single = dynamic_cast<ZdiSingleAttribute*>(attribute);
        if (single == nullptr)
            return -1;
        return static_cast<ZdiListAttribute*>(object_)->addAttribute(single);
    }
    case Kind::Struct:
        return static_cast<ZdiStructAttribute*>(object_)->addAttribute(attribute);
    case Kind::None:
        break;
    }
    return -1;
}

// Replaces an existing entry and never appends: with three attributes the valid indexes are 0 to
// 2, and 3 gives -1. An empty Holder has size 0, so it is turned away by the same test.
int Holder::set(int index, ZdiAttribute* attribute)
{
    if (attribute == nullptr || index < 0 || index >= size())
        return -1;
    const auto i = static_cast<std::uint32_t>(index);
    switch (kind_) {
    case Kind::GeoObject:
        return static_cast<ZdiGeoObject*>(object_)->setAttribute(i, attribute);
    case Kind::Position2D:
        return static_cast<ZdiPosition2DWAttributes*>(object_)->setAttribute(i, attribute);
    case Kind::Position3D:
        return static_cast<ZdiPosition3DWAttributes*>(object_)->setAttribute(i, attribute);
    case Kind::List: {
        // The same restriction as in add; on refusal the old entry stays in place.
        auto* single = dynamic_cast<ZdiSingleAttribute*>(attribute);
        if (single == nullptr)
            return -1;
        return static_cast<ZdiListAttribute*>(object_)->setAttribute(i, single);
    }
    case Kind::Struct:
        return static_cast<ZdiStructAttribute*>(object_)->setAttribute(i, attribute);
    case Kind::None:
        break;
    }
    return -1;
}

// An index outside the range is ignored without a signal to the caller. When removing in a loop,
// compare with size again after each call, since it is read from the object and not stored here.
void Holder::remove(int index)
{
    if (index < 0 || index >= size())
        return;
    const auto i = static_cast<std::uint32_t>(index);
    switch (kind_) {
    case Kind::GeoObject:
        static_cast<ZdiGeoObject*>(object_)->removeAttribute(i);
        break;
    case Kind::Position2D:
        static_cast<ZdiPosition2DWAttributes*>(object_)->removeAttribute(i);
        break;
    case Kind::Position3D:
        static_cast<ZdiPosition3DWAttributes*>(object_)->removeAttribute(i);
        break;
    case Kind::List:
        static_cast<ZdiListAttribute*>(object_)->removeAttribute(i);
        break;
    case Kind::Struct:
        static_cast<ZdiStructAttribute*>(object_)->removeAttribute(i);
        break;
    case Kind::None:
        break;
    }
}

// Compares pointers, not contents, so an equal copy of an attribute is not found. Gives the first
// match, or -1, which get, set and remove all turn away as an index.
int Holder::indexOf(const ZdiAttribute* attribute) const
{
    const int n = size();
    for (int i = 0; i < n; ++i) {
        if (get(i) == attribute)
            return i;
    }
    return -1;
}

} // namespace drgdm
