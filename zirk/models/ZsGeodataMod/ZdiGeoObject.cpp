/*
 * Three levels of geo object build on one another: the assignment and comparison of each level run
 * the base level first and then handle that level's own members. The members differ in ownership:
 * attributes are owned and get cloned, meta objects and the type are plain references that get
 * shared, and the reference system is held by a counted reference. Assignment fills its lists
 * through the virtual add methods, so a derived class that overrides them also sees copied
 * entries. The lower-case methods work closer to the underlying lists than the named ones.
 */
#include "ZdiGeoObject.h"

#include <memory>

#include "ZdiAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"

// ZdiGeoObject

ZdiGeoObject::ZdiGeoObject() = default;

ZdiGeoObject::~ZdiGeoObject() = default;

// Null slots in the source are skipped, so a source list of A, null, B gives the target two
// attributes and B moves from index 2 to 1.
ZdiGeoObject& ZdiGeoObject::operator=(const ZdiGeoObject& other)
{
    // This test must come before clearAttributes, which on self-assignment would empty the source
    // before anything is cloned.
    if (this == &other)
        return *this;
    ZdiPersistentObject::operator=(other);
    clearAttributes();
    for (const ZdiAttribute* attribute : other.attributes_.items()) {
        if (attribute == nullptr)
            continue;
        // The guard owns the clone until addAttribute reports 0, the sign that the list has taken
        // it over. On any other result, or an exception, the clone is deleted here.
        std::unique_ptr<ZdiAttribute> copy(static_cast<ZdiAttribute*>(attribute->clone()));
        if (addAttribute(copy.get()) == 0)
            copy.release();
    }
    return *this;
}

int ZdiGeoObject::addAttribute(ZdiAttribute* attribute)
{
    return attributes_.add(attribute);
}

// Null is refused before the index is looked at, so appending null also returns -1 and leaves the
// list as it was.
int ZdiGeoObject::setAttribute(std::uint32_t index, ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return -1;
    if (index == zsAppend) {
        addAttribute(attribute);
        return 0;
    }
    return attributes_.set(index, attribute);
}

bool ZdiGeoObject::equal(const ZdiGeoObject& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // The qualified call bypasses virtual dispatch, so this runs exactly the identity comparison
    // of the base level.
    if (!ZdiPersistentObject::equal(other))
        return false;
    return attributes_.matches(
        other.attributes_, [](const ZdiAttribute& a, const ZdiAttribute& b) { return a.equal(b); });
}

ZdiAttribute* ZdiGeoObject::getAttribute(std::uint32_t index) const
{
    return attributes_.get(index);
}

int ZdiGeoObject::numAttributes() const
{
    return attributes_.size();
}

void ZdiGeoObject::removeAttribute(std::uint32_t index)
{
    attributes_.remove(index);
}

void ZdiGeoObject::clearAttributes()
{
    attributes_.clear();
}

void ZdiGeoObject::attribute_push(ZdiAttribute* attribute)
{
    attributes_.push(attribute);
}

ZdiGeoObject::Attributes::iterator ZdiGeoObject::attribute_erase(Attributes::iterator position)
{
    return attributes_.erase(position);
}

ZdiGeoObject::Attributes::Items& ZdiGeoObject::attributes()
{
    return attributes_.items();
}

const ZdiGeoObject::Attributes::Items& ZdiGeoObject::attributes() const
{
    return attributes_.items();
}

// Clears the raw pointer list, which deletes no attribute. Whoever calls this must already have
// taken the pointers over, for example through attributes().
void ZdiGeoObject::attributes_clear()
{
    attributes_.items().clear();
}

// ZdiSpatialObject

ZdiSpatialObject::ZdiSpatialObject() = default;

ZdiSpatialObject::ZdiSpatialObject(ZdiSpatialObjectType* type) : type_(type) {}

ZdiSpatialObject::~ZdiSpatialObject() = default;

// Afterwards both objects refer to the same meta objects. ZdiGeodataSet's assignment relies on
// meta_objects() to point such references at its own copies.
ZdiSpatialObject& ZdiSpatialObject::operator=(const ZdiSpatialObject& other)
{
    if (this == &other)
        return *this;
    ZdiGeoObject::operator=(other);
    setSpatialObjectType(other.getSpatialObjectType());
    clearMetaObjects();
    for (ZdiSpatialObject* metaObject : other.metaObjects_.items())
        addMetaObject(metaObject);
    return *this;
}

int ZdiSpatialObject::addMetaObject(ZdiSpatialObject* metaObject)
{
    return metaObjects_.add(metaObject);
}

int ZdiSpatialObject::setMetaObject(std::uint32_t index, ZdiSpatialObject* metaObject)
{
    if (metaObject == nullptr)
        return -1;
    if (index == zsAppend) {
        addMetaObject(metaObject);
        return 0;
    }
    return metaObjects_.set(index, metaObject);
}

bool ZdiSpatialObject::equal(const ZdiSpatialObject& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiGeoObject::equal(other))
        return false;
    if (!zsEqualPtr(
            getSpatialObjectType(), other.getSpatialObjectType(),
            [](const ZdiSpatialObjectType& a, const ZdiSpatialObjectType& b) { return a.equal(b); }))
        return false;
    // The parameter types select the ZdiSpatialObject overload, so nested meta objects are
    // compared recursively with their types and attributes. The reference system of a meta object
    // that is a ZdiSpatialPropertyObject is not looked at.
    return metaObjects_.matches(other.metaObjects_,
                                [](const ZdiSpatialObject& a, const ZdiSpatialObject& b) {
                                    return a.equal(b);
                                });
}

ZdiSpatialObject* ZdiSpatialObject::getMetaObject(std::uint32_t index) const
{
    return metaObjects_.get(index);
}

int ZdiSpatialObject::numMetaObjects() const
{
    return metaObjects_.size();
}

void ZdiSpatialObject::removeMetaObject(std::uint32_t index)
{
    metaObjects_.remove(index);
}

void ZdiSpatialObject::clearMetaObjects()
{
    metaObjects_.clear();
}

void ZdiSpatialObject::meta_object_push(ZdiSpatialObject* metaObject)
{
    metaObjects_.push(metaObject);
}

ZdiSpatialObject::MetaObjects::iterator
ZdiSpatialObject::meta_object_erase(MetaObjects::iterator position)
{
    return metaObjects_.erase(position);
}

ZdiSpatialObject::MetaObjects::Items& ZdiSpatialObject::meta_objects()
{
    return metaObjects_.items();
}

const ZdiSpatialObject::MetaObjects::Items& ZdiSpatialObject::meta_objects() const
{
    return metaObjects_.items();
}

void ZdiSpatialObject::meta_objects_clear()
{
    metaObjects_.items().clear();
}

// ZdiSpatialPropertyObject

ZdiSpatialPropertyObject::ZdiSpatialPropertyObject() = default;

ZdiSpatialPropertyObject::ZdiSpatialPropertyObject(ZdiSpatialObjectType* type,
                                                   ZdiSpatialReferenceSystem* srs)
    : ZdiSpatialObject(type), srs_(srs)
{
}

ZdiSpatialPropertyObject::~ZdiSpatialPropertyObject() = default;

ZdiSpatialPropertyObject& ZdiSpatialPropertyObject::operator=(const ZdiSpatialPropertyObject& other)
{
    if (this == &other)
        return *this;
    ZdiSpatialObject::operator=(other);
    // The setter takes a counted reference for this object, so source and target each hold their
    // own and either may be destroyed first.
    setSpatialReferenceSystem(other.getSpatialReferenceSystem());
    return *this;
}

// This is a separate overload, not an override of the ZdiSpatialObject one. Reference systems are
// therefore compared when both sides are known as ZdiSpatialPropertyObject at the call, and not
// through references to a base class.
bool ZdiSpatialPropertyObject::equal(const ZdiSpatialPropertyObject& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSpatialObject::equal(other))
        return false;
    return zsEqualPtr(getSpatialReferenceSystem(), other.getSpatialReferenceSystem(),
                      [](const ZdiSpatialReferenceSystem& a, const ZdiSpatialReferenceSystem& b) {
                          return a.equal(b);
                      });
}

ZdiSpatialReferenceSystem* ZdiSpatialPropertyObject::getSpatialReferenceSystem() const
{
    return srs_.get();
}

void ZdiSpatialPropertyObject::setSpatialReferenceSystem(ZdiSpatialReferenceSystem* srs)
{
    srs_.set(srs);
}
