/*
 * Implements the registries that make up a type catalogue. Calls on a registry are forwarded to
 * owned lists and references, which carry out the deletion, cloning and matching. The camel-case
 * operations respect ownership, while the lower-case ones reach the raw vector and neither test
 * nor delete anything. Copy constructors of the derived registries start empty and rely on
 * operator=, and equal climbs to the base before it looks at own members. Destructors fix the
 * order of deletion wherever a registry holds more than one owned member.
 */
#include "ZdiTypeRegistry.h"

#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiSpatialPropertyType.h"

// ZdiTypeRegistry

ZdiTypeRegistry::ZdiTypeRegistry() = default;

ZdiTypeRegistry::ZdiTypeRegistry(std::string name, std::int32_t major, std::int32_t minor)
    : name_(std::move(name)), major_(major), minor_(minor)
{
}

// The derived registries do not come through here when copied: their copy constructors
// default-construct the base and then assign.
ZdiTypeRegistry::ZdiTypeRegistry(const ZdiTypeRegistry& other) = default;

ZdiTypeRegistry::~ZdiTypeRegistry() = default;

ZdiTypeRegistry& ZdiTypeRegistry::operator=(const ZdiTypeRegistry& other)
{
    if (this == &other)
        return *this;
    ZdiPersistentObject::operator=(other);
    name_ = other.name_;
    major_ = other.major_;
    minor_ = other.minor_;
    return *this;
}

// The derived registries declare equal for their own type and do not override this one, so a call
// with two ZdiTypeRegistry references compares no lists; equalConcrete does.
bool ZdiTypeRegistry::equal(const ZdiTypeRegistry& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPersistentObject::equal(other))
        return false;
    return name_ == other.name_ && major_ == other.major_ && minor_ == other.minor_;
}

// ZdiAttributeTypeRegistry

ZdiAttributeTypeRegistry::ZdiAttributeTypeRegistry() = default;

ZdiAttributeTypeRegistry::ZdiAttributeTypeRegistry(std::string name, std::int32_t major,
                                                   std::int32_t minor)
    : ZdiTypeRegistry(std::move(name), major, minor)
{
}

// Once the delegated default constructor has finished, the object counts as constructed. If a
// clone fails during the assignment, the destructor therefore still runs and deletes the types
// cloned so far.
ZdiAttributeTypeRegistry::ZdiAttributeTypeRegistry(const ZdiAttributeTypeRegistry& other)
    : ZdiAttributeTypeRegistry()
{
    *this = other;
}

ZdiAttributeTypeRegistry::~ZdiAttributeTypeRegistry()
{
    // The default attribute types first, then the others.
    defaultAttributeTypes_.clear();
    // Left to themselves, members are destroyed in reverse order of declaration, which would
    // delete these types before the default ones. The list destructors that follow find nothing
    // left to delete.
    attributeTypes_.clear();
}

ZdiAttributeTypeRegistry& ZdiAttributeTypeRegistry::operator=(const ZdiAttributeTypeRegistry& other)
{
    if (this == &other)
        return *this;
    ZdiTypeRegistry::operator=(other);
    // Assigning deletes the types held so far and then adds clones, so pointers obtained earlier
    // from this registry's lists become invalid. Null entries of the source are left out, which
    // can make the copy shorter.
    defaultAttributeTypes_.assign(other.defaultAttributeTypes_);
    attributeTypes_.assign(other.attributeTypes_);
    return *this;
}

bool ZdiAttributeTypeRegistry::equal(const ZdiAttributeTypeRegistry& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiTypeRegistry::equal(other))
        return false;
    const auto sameType = [](const ZdiAttributeType& a, const ZdiAttributeType& b) {
        return a.equal(b);
    };
    // The two lists are matched separately, so a type that is a default one here and an ordinary
    // one there does not pair up. Order is free: for [A, B] against [B, A], A fails at position 0
    // and takes position 1, then B finds its own position used and takes 0.
    return defaultAttributeTypes_.matches(other.defaultAttributeTypes_, sameType) &&
           attributeTypes_.matches(other.attributeTypes_, sameType);
}

// Returns 0 on success, not the new index, and -1 for null. The list owns the type from then on
// and does not look for duplicates; a pointer must be added once only, or it would be deleted
// twice.
int ZdiAttributeTypeRegistry::addDefaultAttributeType(ZdiAttributeType* type)
{
    return defaultAttributeTypes_.add(type);
}

// With three entries, index 2 deletes and replaces the last one, index 3 throws std::out_of_range,
// and zsAppend adds a fourth. Null, or the type already stored at that index, gives -1 and changes
// nothing.
int ZdiAttributeTypeRegistry::setDefaultAttributeType(std::uint32_t index, ZdiAttributeType* type)
{
    return defaultAttributeTypes_.set(index, type);
}

// An index past the end gives null here, whereas set and remove throw for it.
ZdiAttributeType* ZdiAttributeTypeRegistry::getDefaultAttributeType(std::uint32_t index) const
{
    return defaultAttributeTypes_.get(index);
}

int ZdiAttributeTypeRegistry::numDefaultAttributeTypes() const
{
    return defaultAttributeTypes_.size();
}

// Deletes the type and closes the gap, so later indices drop by one: after removing 0, the former
// entry 1 is at 0. Loops that remove by index should run from the end.
void ZdiAttributeTypeRegistry::removeDefaultAttributeType(std::uint32_t index)
{
    defaultAttributeTypes_.remove(index);
}

void ZdiAttributeTypeRegistry::clearDefaultAttributeTypes()
{
    defaultAttributeTypes_.clear();
}

// Stores the pointer untested, null included. The list still deletes it later like any other
// entry.
void ZdiAttributeTypeRegistry::default_attribute_type_push(ZdiAttributeType* type)
{
    defaultAttributeTypes_.push(type);
}

// Takes the pointer out without deleting the type, so the caller must hold on to it first and
// becomes responsible for it. The result points to the entry after the erased one.
ZdiAttributeTypeRegistry::AttributeTypes::iterator
ZdiAttributeTypeRegistry::default_attribute_type_erase(AttributeTypes::iterator position)
{
    return defaultAttributeTypes_.erase(position);
}

// Changes made through this reference bypass ownership: overwriting an entry does not delete the
// type that was there.
ZdiAttributeTypeRegistry::AttributeTypes::Items& ZdiAttributeTypeRegistry::default_attribute_types()
{
    return defaultAttributeTypes_.items();
}

const ZdiAttributeTypeRegistry::AttributeTypes::Items&
ZdiAttributeTypeRegistry::default_attribute_types() const
{
    return defaultAttributeTypes_.items();
}

// Forgets the pointers and leaves the types alive, for callers that have taken them over;
// clearDefaultAttributeTypes deletes them.
void ZdiAttributeTypeRegistry::default_attribute_types_clear()
{
    defaultAttributeTypes_.items().clear();
}

// This family follows the same rules on the second list. Nothing checks one list against the
// other, and the destructor deletes the entries of both, so a type may be in one of them only.
int ZdiAttributeTypeRegistry::addAttributeType(ZdiAttributeType* type)
{
    return attributeTypes_.add(type);
}

int ZdiAttributeTypeRegistry::setAttributeType(std::uint32_t index, ZdiAttributeType* type)
{
    return attributeTypes_.set(index, type);
}

ZdiAttributeType* ZdiAttributeTypeRegistry::getAttributeType(std::uint32_t index) const
{
    return attributeTypes_.get(index);
}

int ZdiAttributeTypeRegistry::numAttributeTypes() const
{
    return attributeTypes_.size();
}

void ZdiAttributeTypeRegistry::removeAttributeType(std::uint32_t index)
{
    attributeTypes_.remove(index);
}

void ZdiAttributeTypeRegistry::clearAttributeTypes()
{
    attributeTypes_.clear();
}

void ZdiAttributeTypeRegistry::attribute_type_push(ZdiAttributeType* type)
{
    attributeTypes_.push(type);
}

// As with the default types, the erased type stays alive and passes to the caller.
ZdiAttributeTypeRegistry::AttributeTypes::iterator
ZdiAttributeTypeRegistry::attribute_type_erase(AttributeTypes::iterator position)
{
    return attributeTypes_.erase(position);
}

ZdiAttributeTypeRegistry::AttributeTypes::Items& ZdiAttributeTypeRegistry::attribute_types()
{
    return attributeTypes_.items();
}

const ZdiAttributeTypeRegistry::AttributeTypes::Items&
ZdiAttributeTypeRegistry::attribute_types() const
{
    return attributeTypes_.items();
}

void ZdiAttributeTypeRegistry::attribute_types_clear()
{
    attributeTypes_.items().clear();
}

// ZdiSpatialPropertyTypeRegistry

ZdiSpatialPropertyTypeRegistry::ZdiSpatialPropertyTypeRegistry() = default;

ZdiSpatialPropertyTypeRegistry::ZdiSpatialPropertyTypeRegistry(std::string name, std::int32_t major,
                                                               std::int32_t minor)
    : ZdiTypeRegistry(std::move(name), major, minor)
{
}

ZdiSpatialPropertyTypeRegistry::ZdiSpatialPropertyTypeRegistry(
    const ZdiSpatialPropertyTypeRegistry& other)
    : ZdiSpatialPropertyTypeRegistry()
{
    *this = other;
}

// A single owned list needs no explicit order; its destructor deletes the types from last to
// first.
ZdiSpatialPropertyTypeRegistry::~ZdiSpatialPropertyTypeRegistry() = default;

ZdiSpatialPropertyTypeRegistry&
ZdiSpatialPropertyTypeRegistry::operator=(const ZdiSpatialPropertyTypeRegistry& other)
{
    if (this == &other)
        return *this;
    ZdiTypeRegistry::operator=(other);
    // Clones the geometry types; attribute or feature types elsewhere that point to the old ones
    // are not redirected.
    spatialPropertyTypes_.assign(other.spatialPropertyTypes_);
    return *this;
}

bool ZdiSpatialPropertyTypeRegistry::equal(const ZdiSpatialPropertyTypeRegistry& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiTypeRegistry::equal(other))
        return false;
    // Lists in equal order pair up in one pass; otherwise each entry may be tried against the
    // whole other list.
    return spatialPropertyTypes_.matches(
        other.spatialPropertyTypes_, [](const ZdiSpatialPropertyType& a,
                                        const ZdiSpatialPropertyType& b) { return a.equal(b); });
}

int ZdiSpatialPropertyTypeRegistry::addSpatialPropertyType(ZdiSpatialPropertyType* type)
{
    return spatialPropertyTypes_.add(type);
}

int ZdiSpatialPropertyTypeRegistry::setSpatialPropertyType(std::uint32_t index,
                                                           ZdiSpatialPropertyType* type)
{
    return spatialPropertyTypes_.set(index, type);
}

ZdiSpatialPropertyType*
ZdiSpatialPropertyTypeRegistry::getSpatialPropertyType(std::uint32_t index) const
{
    return spatialPropertyTypes_.get(index);
}

int ZdiSpatialPropertyTypeRegistry::numSpatialPropertyTypes() const
{
    return spatialPropertyTypes_.size();
}

void ZdiSpatialPropertyTypeRegistry::removeSpatialPropertyType(std::uint32_t index)
{
    spatialPropertyTypes_.remove(index);
}

// Deletes the types, unlike spatial_property_types_clear, which just empties the vector.
void ZdiSpatialPropertyTypeRegistry::clearSpatialPropertyTypes()
{
    spatialPropertyTypes_.clear();
}

void ZdiSpatialPropertyTypeRegistry::spatial_property_type_push(ZdiSpatialPropertyType* type)
{
    spatialPropertyTypes_.push(type);
}

ZdiSpatialPropertyTypeRegistry::SpatialPropertyTypes::iterator
ZdiSpatialPropertyTypeRegistry::spatial_property_type_erase(SpatialPropertyTypes::iterator position)
{
    return spatialPropertyTypes_.erase(position);
}

ZdiSpatialPropertyTypeRegistry::SpatialPropertyTypes::Items&
ZdiSpatialPropertyTypeRegistry::spatial_property_types()
{
    return spatialPropertyTypes_.items();
}

const ZdiSpatialPropertyTypeRegistry::SpatialPropertyTypes::Items&
ZdiSpatialPropertyTypeRegistry::spatial_property_types() const
{
    return spatialPropertyTypes_.items();
}

void ZdiSpatialPropertyTypeRegistry::spatial_property_types_clear()
{
    spatialPropertyTypes_.items().clear();
}

// ZdiFeatureTypeRegistry

ZdiFeatureTypeRegistry::ZdiFeatureTypeRegistry() = default;

// The group may be null, which leaves the registry without a tree. Otherwise it must not belong to
// another owner, since this registry deletes it.
ZdiFeatureTypeRegistry::ZdiFeatureTypeRegistry(std::string name, std::int32_t major,
                                               std::int32_t minor,
                                               ZdiFeatureTypeGroup* featureTypeGroup)
    : ZdiTypeRegistry(std::move(name), major, minor), featureTypeGroup_(featureTypeGroup)
{
}

ZdiFeatureTypeRegistry::ZdiFeatureTypeRegistry(const ZdiFeatureTypeRegistry& other)
    : ZdiFeatureTypeRegistry()
{
    *this = other;
}

ZdiFeatureTypeRegistry::~ZdiFeatureTypeRegistry()
{
    // The feature types first, then the group tree.
    featureTypes_.clear();
    // Setting null deletes the root group. Without the explicit calls the group would go first,
    // being declared after the feature types.
    featureTypeGroup_.set(nullptr);
}

ZdiFeatureTypeRegistry& ZdiFeatureTypeRegistry::operator=(const ZdiFeatureTypeRegistry& other)
{
    if (this == &other)
        return *this;
    ZdiTypeRegistry::operator=(other);
    featureTypes_.assign(other.featureTypes_);
    // The list and the tree are cloned independently of each other. Pointers between types and
    // groups keep their old targets, so they may still lead into the source registry.
    featureTypeGroup_.assign(other.featureTypeGroup_);
    return *this;
}

bool ZdiFeatureTypeRegistry::equal(const ZdiFeatureTypeRegistry& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiTypeRegistry::equal(other))
        return false;
    if (!featureTypes_.matches(
            other.featureTypes_,
            [](const ZdiFeatureType& a, const ZdiFeatureType& b) { return a.equal(b); }))
        return false;
    // Reached only when the feature types match. A registry with a root group never equals one
    // without.
    return zsEqualPtr(
        getFeatureTypeGroup(), other.getFeatureTypeGroup(),
        [](const ZdiFeatureTypeGroup& a, const ZdiFeatureTypeGroup& b) { return a.equal(b); });
}

void ZdiFeatureTypeRegistry::setFeatureTypeGroup(ZdiFeatureTypeGroup* group)
{
    featureTypeGroup_.set(group);
}

int ZdiFeatureTypeRegistry::addFeatureType(ZdiFeatureType* type)
{
    return featureTypes_.add(type);
}

int ZdiFeatureTypeRegistry::setFeatureType(std::uint32_t index, ZdiFeatureType* type)
{
    return featureTypes_.set(index, type);
}

ZdiFeatureType* ZdiFeatureTypeRegistry::getFeatureType(std::uint32_t index) const
{
    return featureTypes_.get(index);
}

int ZdiFeatureTypeRegistry::numFeatureTypes() const
{
    return featureTypes_.size();
}

// Links to the deleted feature type held elsewhere are not cleared here.
void ZdiFeatureTypeRegistry::removeFeatureType(std::uint32_t index)
{
    featureTypes_.remove(index);
}

void ZdiFeatureTypeRegistry::clearFeatureTypes()
{
    featureTypes_.clear();
}

void ZdiFeatureTypeRegistry::feature_type_push(ZdiFeatureType* type)
{
    featureTypes_.push(type);
}

// Hands the feature type back to the caller undeleted, in contrast to removeFeatureType.
ZdiFeatureTypeRegistry::FeatureTypes::iterator
ZdiFeatureTypeRegistry::feature_type_erase(FeatureTypes::iterator position)
{
    return featureTypes_.erase(position);
}

ZdiFeatureTypeRegistry::FeatureTypes::Items& ZdiFeatureTypeRegistry::feature_types()
{
    return featureTypes_.items();
}

const ZdiFeatureTypeRegistry::FeatureTypes::Items& ZdiFeatureTypeRegistry::feature_types() const
{
    return featureTypes_.items();
}

void ZdiFeatureTypeRegistry::feature_types_clear()
{
    featureTypes_.items().clear();
}

// ZdiComposedTypeRegistry

ZdiComposedTypeRegistry::ZdiComposedTypeRegistry() = default;

// Any of the three registries may be null. Those given are deleted with this object, so they must
// be heap objects without another owner.
ZdiComposedTypeRegistry::ZdiComposedTypeRegistry(
    std::string name, std::int32_t major, std::int32_t minor, std::string standard,
    std::string version, ZdiSpatialPropertyTypeRegistry* spatialPropertyTypeRegistry,
    ZdiAttributeTypeRegistry* attributeTypeRegistry, ZdiFeatureTypeRegistry* featureTypeRegistry)
    : ZdiTypeRegistry(std::move(name), major, minor),
      standard_(std::move(standard)),
      version_(std::move(version)),
      spatialPropertyTypeRegistry_(spatialPropertyTypeRegistry),
      attributeTypeRegistry_(attributeTypeRegistry),
      featureTypeRegistry_(featureTypeRegistry)
{
}

ZdiComposedTypeRegistry::ZdiComposedTypeRegistry(const ZdiComposedTypeRegistry& other)
    : ZdiComposedTypeRegistry()
{
    *this = other;
}

ZdiComposedTypeRegistry::~ZdiComposedTypeRegistry()
{
    // In this order: spatial property, attribute, feature registry.
    spatialPropertyTypeRegistry_.set(nullptr);
    // The implicit order would be the reverse, with the feature registry first. Each reference is
    // null afterwards, so its own destructor does nothing.
    attributeTypeRegistry_.set(nullptr);
    featureTypeRegistry_.set(nullptr);
}

ZdiComposedTypeRegistry& ZdiComposedTypeRegistry::operator=(const ZdiComposedTypeRegistry& other)
{
    if (this == &other)
        return *this;
    ZdiTypeRegistry::operator=(other);
    standard_ = other.standard_;
    version_ = other.version_;
    // Unlike a list, which is emptied first, a reference makes the clone before it deletes the
    // registry held; a failing clone leaves the old one in place. Links between the three
    // registries are not redirected to the clones.
    spatialPropertyTypeRegistry_.assign(other.spatialPropertyTypeRegistry_);
    attributeTypeRegistry_.assign(other.attributeTypeRegistry_);
    featureTypeRegistry_.assign(other.featureTypeRegistry_);
    return *this;
}

bool ZdiComposedTypeRegistry::equal(const ZdiComposedTypeRegistry& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiTypeRegistry::equal(other))
        return false;
    // Both texts are compared exactly, so versions "1.0" and "1.00" differ. This cheap test spares
    // the matching of whole lists.
    if (standard_ != other.standard_ || version_ != other.version_)
        return false;
    return zsEqualPtr(getSpatialPropertyTypeRegistry(), other.getSpatialPropertyTypeRegistry(),
                      [](const ZdiSpatialPropertyTypeRegistry& a,
                         const ZdiSpatialPropertyTypeRegistry& b) { return a.equal(b); }) &&
           zsEqualPtr(getAttributeTypeRegistry(), other.getAttributeTypeRegistry(),
                      [](const ZdiAttributeTypeRegistry& a, const ZdiAttributeTypeRegistry& b) {
                          return a.equal(b);
                      }) &&
           zsEqualPtr(getFeatureTypeRegistry(), other.getFeatureTypeRegistry(),
                      [](const ZdiFeatureTypeRegistry& a, const ZdiFeatureTypeRegistry& b) {
                          return a.equal(b);
                      });
}

// Null deletes the current registry and leaves none. Attribute or feature types that refer to its
// geometry types must be gone or relinked before they are used again.
void ZdiComposedTypeRegistry::setSpatialPropertyTypeRegistry(
    ZdiSpatialPropertyTypeRegistry* registry)
{
    spatialPropertyTypeRegistry_.set(registry);
}

void ZdiComposedTypeRegistry::setAttributeTypeRegistry(ZdiAttributeTypeRegistry* registry)
{
    attributeTypeRegistry_.set(registry);
}

void ZdiComposedTypeRegistry::setFeatureTypeRegistry(ZdiFeatureTypeRegistry* registry)
{
    featureTypeRegistry_.set(registry);
}
