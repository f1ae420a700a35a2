/*
 * Copies and compares the actions that work on sets of objects and edits the lists they carry. In
 * the derived classes, assignment hands the base part to ZdiSetAction and then takes over the
 * class's own field, and equal likewise settles the base part before that field. The copy
 * constructors go through the default constructor and operator=, so what a copy takes over is
 * decided in one place. Lists of features and types are copied as references to the same objects,
 * whereas an erase gets a selection set of its own. A new field therefore has to enter both
 * operator= and equal.
 */
#include "ZdiSetAction.h"

#include "ZdiPersistentObject.h"
#include "ZdiSelectionSet.h"

namespace zdi_detail {

// The lambda's parameter types choose the overload: x and y are plain ZdiPersistentObject
// references, so equal is resolved at that level even when the list holds features or types with
// richer comparisons of their own.
bool samePersistentObjects(const ZdiPersistentObjects& a, const ZdiPersistentObjects& b)
{
    return a.matches(
        b, [](const ZdiPersistentObject& x, const ZdiPersistentObject& y) { return x.equal(y); });
}

bool sameSelectionSetClass(const ZdiSelectionSet* a, const ZdiSelectionSet* b)
{
    return zsEqualPtr(
        a, b, [](const ZdiSelectionSet& x, const ZdiSelectionSet& y) { return x.equal(y); });
}

} // namespace zdi_detail

// ZdiSetAction

ZdiSetAction::ZdiSetAction() = default;

ZdiSetAction::ZdiSetAction(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiAction(historic, geodataSet)
{
}

// Delegating to the default constructor gives a fully built object before operator= runs on it;
// the derived classes copy in the same way.
ZdiSetAction::ZdiSetAction(const ZdiSetAction& other) : ZdiSetAction()
{
    *this = other;
}

ZdiSetAction::~ZdiSetAction() = default;

ZdiSetAction& ZdiSetAction::operator=(const ZdiSetAction& other)
{
    ZdiAction::operator=(other);
    return *this;
}

// The derived classes add overloads with their own parameter type and do not override this one.
// Two ZdiCreate objects compared through ZdiSetAction references therefore end up here, and their
// feature lists are not looked at.
bool ZdiSetAction::equal(const ZdiSetAction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // The qualified name matters: a bare equal(other) would pick this same overload again and
    // recurse without end.
    return ZdiAction::equal(other);
}

// ZdiCreate

ZdiCreate::ZdiCreate() = default;

ZdiCreate::ZdiCreate(bool historic, ZdiGeodataSet* geodataSet) : ZdiSetAction(historic, geodataSet)
{
}

ZdiCreate::ZdiCreate(const ZdiCreate& other) : ZdiCreate()
{
    *this = other;
}

ZdiCreate::~ZdiCreate() = default;

ZdiCreate& ZdiCreate::operator=(const ZdiCreate& other)
{
    if (this == &other)
        return *this;
    ZdiSetAction::operator=(other);
    // The copy has its own list of the same feature pointers, so removing a feature from one
    // action later leaves the other's list as it was.
    features_.assign(other.features_);
    return *this;
}

// The cheap tests come first: class, then address, then the base part, and the walk over the
// features last.
bool ZdiCreate::equal(const ZdiCreate& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSetAction::equal(other))
        return false;
    return zdi_detail::samePersistentObjects(features_, other.features_);
}

int ZdiCreate::addFeature(ZdiPersistentObject* feature)
{
    return features_.add(feature);
}

int ZdiCreate::setFeature(std::uint32_t index, ZdiPersistentObject* feature)
{
    return features_.set(index, feature);
}

ZdiPersistentObject* ZdiCreate::getFeature(std::uint32_t index) const
{
    return features_.get(index);
}

int ZdiCreate::numFeatures() const
{
    return features_.size();
}

// The index is unsigned, so a caller's -1 arrives as 4294967295 and counts as past the end.
void ZdiCreate::removeFeature(std::uint32_t index)
{
    features_.remove(index);
}

void ZdiCreate::clearFeatures()
{
    features_.clear();
}

void ZdiCreate::feature_push(ZdiPersistentObject* feature)
{
    features_.push(feature);
}

// Position must come from this action's own list; a loop that erases should go on from the
// returned iterator.
ZdiCreate::Objects::iterator ZdiCreate::feature_erase(Objects::iterator position)
{
    return features_.erase(position);
}

// Hands out the container inside the list, so changes made through the reference act on the action
// at once and do not pass through add, set or remove. The reference must not outlive the action.
ZdiCreate::Objects::Items& ZdiCreate::features()
{
    return features_.items();
}

const ZdiCreate::Objects::Items& ZdiCreate::features() const
{
    return features_.items();
}

// Empties the container directly where clearFeatures goes through the list's clear; the features
// themselves live on, since the list does not own them.
void ZdiCreate::features_clear()
{
    features_.items().clear();
}

// ZdiCreateType

ZdiCreateType::ZdiCreateType() = default;

ZdiCreateType::ZdiCreateType(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiSetAction(historic, geodataSet)
{
}

ZdiCreateType::ZdiCreateType(const ZdiCreateType& other) : ZdiCreateType()
{
    *this = other;
}

ZdiCreateType::~ZdiCreateType() = default;

ZdiCreateType& ZdiCreateType::operator=(const ZdiCreateType& other)
{
    if (this == &other)
        return *this;
    ZdiSetAction::operator=(other);
    types_.assign(other.types_);
    return *this;
}

// The types are compared only between two create-type actions; an erase-type action naming the
// same types already fails at isCompatible.
bool ZdiCreateType::equal(const ZdiCreateType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSetAction::equal(other))
        return false;
    return zdi_detail::samePersistentObjects(types_, other.types_);
}

int ZdiCreateType::addType(ZdiPersistentObject* type)
{
    return types_.add(type);
}

int ZdiCreateType::setType(std::uint32_t index, ZdiPersistentObject* type)
{
    return types_.set(index, type);
}

ZdiPersistentObject* ZdiCreateType::getType(std::uint32_t index) const
{
    return types_.get(index);
}

int ZdiCreateType::numTypes() const
{
    return types_.size();
}

void ZdiCreateType::removeType(std::uint32_t index)
{
    types_.remove(index);
}

void ZdiCreateType::clearTypes()
{
    types_.clear();
}

void ZdiCreateType::type_push(ZdiPersistentObject* type)
{
    types_.push(type);
}

ZdiCreateType::Objects::iterator ZdiCreateType::type_erase(Objects::iterator position)
{
    return types_.erase(position);
}

ZdiCreateType::Objects::Items& ZdiCreateType::types()
{
    return types_.items();
}

// The const overload serves read-only callers, equally without a copy of the list.
const ZdiCreateType::Objects::Items& ZdiCreateType::types() const
{
    return types_.items();
}

void ZdiCreateType::types_clear()
{
    types_.items().clear();
}

// ZdiEraseType

ZdiEraseType::ZdiEraseType() = default;

ZdiEraseType::ZdiEraseType(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiSetAction(historic, geodataSet)
{
}

ZdiEraseType::ZdiEraseType(const ZdiEraseType& other) : ZdiEraseType()
{
    *this = other;
}

ZdiEraseType::~ZdiEraseType() = default;

ZdiEraseType& ZdiEraseType::operator=(const ZdiEraseType& other)
{
    if (this == &other)
        return *this;
    ZdiSetAction::operator=(other);
    types_.assign(other.types_);
    return *this;
}

bool ZdiEraseType::equal(const ZdiEraseType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSetAction::equal(other))
        return false;
    return zdi_detail::samePersistentObjects(types_, other.types_);
}

int ZdiEraseType::addType(ZdiPersistentObject* type)
{
    return types_.add(type);
}

int ZdiEraseType::setType(std::uint32_t index, ZdiPersistentObject* type)
{
    return types_.set(index, type);
}

ZdiPersistentObject* ZdiEraseType::getType(std::uint32_t index) const
{
    return types_.get(index);
}

int ZdiEraseType::numTypes() const
{
    return types_.size();
}

void ZdiEraseType::removeType(std::uint32_t index)
{
    types_.remove(index);
}

void ZdiEraseType::clearTypes()
{
    types_.clear();
}

void ZdiEraseType::type_push(ZdiPersistentObject* type)
{
    types_.push(type);
}

ZdiEraseType::Objects::iterator ZdiEraseType::type_erase(Objects::iterator position)
{
    return types_.erase(position);
}

ZdiEraseType::Objects::Items& ZdiEraseType::types()
{
    return types_.items();
}

const ZdiEraseType::Objects::Items& ZdiEraseType::types() const
{
    return types_.items();
}

void ZdiEraseType::types_clear()
{
    types_.items().clear();
}

// ZdiErase

ZdiErase::ZdiErase() = default;

// The set must be on the heap and given to one erase only, because each erase deletes the set it
// holds.
ZdiErase::ZdiErase(bool historic, ZdiGeodataSet* geodataSet, ZdiSelectionSet* selectionSet)
    : ZdiSetAction(historic, geodataSet), selectionSet_(selectionSet)
{
}

ZdiErase::ZdiErase(const ZdiErase& other) : ZdiErase()
{
    *this = other;
}

// Defined where ZdiSelectionSet.h is included, so the complete type is known when selectionSet_
// deletes its set.
ZdiErase::~ZdiErase() = default;

ZdiErase& ZdiErase::operator=(const ZdiErase& other)
{
    if (this == &other)
        return *this;
    ZdiSetAction::operator=(other);
    // Unlike the lists of the other actions this is a deep copy: with two owners of one set, the
    // second destructor would delete it again.
    selectionSet_.assign(other.selectionSet_);
    return *this;
}

bool ZdiErase::equal(const ZdiErase& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSetAction::equal(other))
        return false;
    return zdi_detail::sameSelectionSetClass(getSelectionSet(), other.getSelectionSet());
}

// A pointer got earlier from getSelectionSet dangles after this call, unless the same set is
// passed in again.
void ZdiErase::setSelectionSet(ZdiSelectionSet* selectionSet)
{
    selectionSet_.set(selectionSet);
}

// ZdiEraseNotification

ZdiEraseNotification::ZdiEraseNotification() = default;

ZdiEraseNotification::ZdiEraseNotification(bool historic, ZdiGeodataSet* geodataSet,
                                           std::int64_t id)
    : ZdiSetAction(historic, geodataSet), id_(id)
{
}

ZdiEraseNotification::ZdiEraseNotification(const ZdiEraseNotification& other)
    : ZdiEraseNotification()
{
    *this = other;
}

ZdiEraseNotification::~ZdiEraseNotification() = default;

ZdiEraseNotification& ZdiEraseNotification::operator=(const ZdiEraseNotification& other)
{
    if (this == &other)
        return *this;
    ZdiSetAction::operator=(other);
    id_ = other.id_;
    return *this;
}

// With an equal base part the identifier alone decides: 77 against 77 is equal, 77 against 78 is
// not.
bool ZdiEraseNotification::equal(const ZdiEraseNotification& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSetAction::equal(other))
        return false;
    return id_ == other.id_;
}
