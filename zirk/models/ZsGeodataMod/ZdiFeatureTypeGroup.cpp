/*
 * Implements the nodes of a feature-type tree: a common base with name and description, an inner
 * node holding a list of sub-groups, and a leaf linking one feature type. Copying and comparing
 * are layered, with each derived class calling the base's operator= or equal first and then
 * handling its own member. The list methods of the inner node pass straight through to its owning
 * list.
 */
#include "ZdiFeatureTypeGroup.h"

#include "ZdiSpatialObjectType.h"

// ZdiFeatureTypeGroup

ZdiFeatureTypeGroup::ZdiFeatureTypeGroup() = default;

// The strings are taken by value and moved into the fields, so a caller passing a temporary pays
// for no extra copy.
ZdiFeatureTypeGroup::ZdiFeatureTypeGroup(std::string name, std::string description)
    : name_(std::move(name)), description_(std::move(description))
{
}

// Copies member by member, so a new field is picked up here by itself, while operator= and equal
// need a line for it. The two derived classes do not use this constructor for copying; they
// default-construct and then assign.
ZdiFeatureTypeGroup::ZdiFeatureTypeGroup(const ZdiFeatureTypeGroup& other) = default;

ZdiFeatureTypeGroup::~ZdiFeatureTypeGroup() = default;

ZdiFeatureTypeGroup& ZdiFeatureTypeGroup::operator=(const ZdiFeatureTypeGroup& other)
{
    if (this == &other)
        return *this;
    ZdiPersistentObject::operator=(other);
    name_ = other.name_;
    description_ = other.description_;
    return *this;
}

bool ZdiFeatureTypeGroup::equal(const ZdiFeatureTypeGroup& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPersistentObject::equal(other))
        return false;
    return name_ == other.name_ && description_ == other.description_;
}

// ZdiComposedFeatureTypeGroup

ZdiComposedFeatureTypeGroup::ZdiComposedFeatureTypeGroup() = default;

// Starts with no sub-groups; they are added afterwards.
ZdiComposedFeatureTypeGroup::ZdiComposedFeatureTypeGroup(std::string name, std::string description)
    : ZdiFeatureTypeGroup(std::move(name), std::move(description))
{
}

ZdiComposedFeatureTypeGroup::ZdiComposedFeatureTypeGroup(const ZdiComposedFeatureTypeGroup& other)
    : ZdiComposedFeatureTypeGroup()
{
    *this = other;
}

ZdiComposedFeatureTypeGroup::~ZdiComposedFeatureTypeGroup() = default;

// Replaces the sub-groups held so far. The self-assignment test ensures that the list is never
// asked to assign from itself.
ZdiComposedFeatureTypeGroup&
ZdiComposedFeatureTypeGroup::operator=(const ZdiComposedFeatureTypeGroup& other)
{
    if (this == &other)
        return *this;
    ZdiFeatureTypeGroup::operator=(other);
    featureTypeGroups_.assign(other.featureTypeGroups_);
    return *this;
}

bool ZdiComposedFeatureTypeGroup::equal(const ZdiComposedFeatureTypeGroup& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureTypeGroup::equal(other))
        return false;
    // Both parameters are references to the base type, so the overload for ZdiFeatureTypeGroup is
    // chosen and not the one of this class.
    return featureTypeGroups_.matches(
        other.featureTypeGroups_,
        [](const ZdiFeatureTypeGroup& a, const ZdiFeatureTypeGroup& b) { return a.equal(b); });
}

// The node owns what is added, so a group must not be put into a second node or deleted by the
// caller while it is in this list.
int ZdiComposedFeatureTypeGroup::addFeatureTypeGroup(ZdiFeatureTypeGroup* group)
{
    return featureTypeGroups_.add(group);
}

int ZdiComposedFeatureTypeGroup::setFeatureTypeGroup(std::uint32_t index,
                                                     ZdiFeatureTypeGroup* group)
{
    return featureTypeGroups_.set(index, group);
}

// The group stays owned by this node; the caller borrows the pointer and must not delete it.
ZdiFeatureTypeGroup* ZdiComposedFeatureTypeGroup::getFeatureTypeGroup(std::uint32_t index) const
{
    return featureTypeGroups_.get(index);
}

int ZdiComposedFeatureTypeGroup::numFeatureTypeGroups() const
{
    return featureTypeGroups_.size();
}

void ZdiComposedFeatureTypeGroup::removeFeatureTypeGroup(std::uint32_t index)
{
    featureTypeGroups_.remove(index);
}

void ZdiComposedFeatureTypeGroup::clearFeatureTypeGroups()
{
    featureTypeGroups_.clear();
}

void ZdiComposedFeatureTypeGroup::feature_type_group_push(ZdiFeatureTypeGroup* group)
{
    featureTypeGroups_.push(group);
}

ZdiComposedFeatureTypeGroup::FeatureTypeGroups::iterator
ZdiComposedFeatureTypeGroup::feature_type_group_erase(FeatureTypeGroups::iterator position)
{
    return featureTypeGroups_.erase(position);
}

// Direct access to the entries, past the list's own add, set and remove. Code that changes them
// this way has to keep the ownership rule itself.
ZdiComposedFeatureTypeGroup::FeatureTypeGroups::Items&
ZdiComposedFeatureTypeGroup::feature_type_groups()
{
    return featureTypeGroups_.items();
}

const ZdiComposedFeatureTypeGroup::FeatureTypeGroups::Items&
ZdiComposedFeatureTypeGroup::feature_type_groups() const
{
    return featureTypeGroups_.items();
}

// Acts on the item container directly, while clearFeatureTypeGroups goes through the list's clear;
// the two do not share code.
void ZdiComposedFeatureTypeGroup::feature_type_groups_clear()
{
    featureTypeGroups_.items().clear();
}

// ZdiSingleFeatureTypeGroup

ZdiSingleFeatureTypeGroup::ZdiSingleFeatureTypeGroup() = default;

// The feature type is only linked, not owned, so it has to outlive its use through this leaf. Null
// is possible, and equal allows for it.
ZdiSingleFeatureTypeGroup::ZdiSingleFeatureTypeGroup(std::string name, std::string description,
                                                     ZdiFeatureType* featureType)
    : ZdiFeatureTypeGroup(std::move(name), std::move(description)), featureType_(featureType)
{
}

ZdiSingleFeatureTypeGroup::ZdiSingleFeatureTypeGroup(const ZdiSingleFeatureTypeGroup& other)
    : ZdiSingleFeatureTypeGroup()
{
    *this = other;
}

ZdiSingleFeatureTypeGroup::~ZdiSingleFeatureTypeGroup() = default;

// The name and description are copied, but the feature type is shared: source and copy link the
// same one. Copying a tree together with its feature types therefore requires setFeatureType on
// the copied leaves afterwards.
ZdiSingleFeatureTypeGroup&
ZdiSingleFeatureTypeGroup::operator=(const ZdiSingleFeatureTypeGroup& other)
{
    if (this == &other)
        return *this;
    ZdiFeatureTypeGroup::operator=(other);
    featureType_.assign(other.featureType_);
    return *this;
}

bool ZdiSingleFeatureTypeGroup::equal(const ZdiSingleFeatureTypeGroup& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureTypeGroup::equal(other))
        return false;
    // Compares the feature types by content, not by address, so leaves that link two separate but
    // equal feature types are still equal.
    return zsEqualPtr(getFeatureType(), other.getFeatureType(),
                      [](const ZdiFeatureType& a, const ZdiFeatureType& b) { return a.equal(b); });
}
