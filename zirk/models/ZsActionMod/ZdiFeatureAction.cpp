/*
 * Implements the feature actions on one pattern. A copy constructor builds a default object and
 * then assigns; an assignment calls that of its base class before it takes over what the class
 * adds; an equal tests class, then identity, then the base part, then the added content. Lists of
 * objects are forwarded to a list member and compared through samePersistentObjects. Single
 * objects are treated case by case: ZdiReindex clones its extremal, while ZdiModify passes on the
 * pointer to its modify action. ZdiModifyAction copies and compares straight through
 * ZdiActionBase, without flag or geodata set.
 */
#include "ZdiFeatureAction.h"

#include "ZdiGeoObject.h"
#include "ZdiPersistentObject.h"
#include "ZdiSelectionSet.h"

// ZdiFeatureAction

ZdiFeatureAction::ZdiFeatureAction() = default;

ZdiFeatureAction::ZdiFeatureAction(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiAction(historic, geodataSet)
{
}

// The default object exists in full before the assignment, which then replaces its default flag
// and empty geodata set reference with the source's.
ZdiFeatureAction::ZdiFeatureAction(const ZdiFeatureAction& other) : ZdiFeatureAction()
{
    *this = other;
}

ZdiFeatureAction::~ZdiFeatureAction() = default;

ZdiFeatureAction& ZdiFeatureAction::operator=(const ZdiFeatureAction& other)
{
    // No self-assignment test is needed at this level: ZdiAction's assignment returns at once for
    // the same object, and nothing is copied here afterwards.
    ZdiAction::operator=(other);
    return *this;
}

bool ZdiFeatureAction::equal(const ZdiFeatureAction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // The qualified name keeps the call on ZdiAction's version. The class test repeated there
    // gives the same answer, because type_code is virtual.
    return ZdiAction::equal(other);
}

// ZdiReplace

ZdiReplace::ZdiReplace() = default;

ZdiReplace::ZdiReplace(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiFeatureAction(historic, geodataSet)
{
}

// Should the assignment throw, the destructor runs, because the delegated constructor has already
// finished.
ZdiReplace::ZdiReplace(const ZdiReplace& other) : ZdiReplace()
{
    *this = other;
}

ZdiReplace::~ZdiReplace() = default;

ZdiReplace& ZdiReplace::operator=(const ZdiReplace& other)
{
    // Ends self-assignment before the list is asked to replace its items with themselves.
    if (this == &other)
        return *this;
    ZdiFeatureAction::operator=(other);
    features_.assign(other.features_);
    return *this;
}

bool ZdiReplace::equal(const ZdiReplace& other) const
{
    // The type codes must be identical, so a ZdiReplace and a subclass with a code of its own do
    // not match, even with the same features.
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureAction::equal(other))
        return false;
    // Reached only when flag and geodata set agree, so the lists are not compared for actions that
    // already differ.
    return zdi_detail::samePersistentObjects(features_, other.features_);
}

int ZdiReplace::addFeature(ZdiPersistentObject* feature)
{
    return features_.add(feature);
}

int ZdiReplace::setFeature(std::uint32_t index, ZdiPersistentObject* feature)
{
    return features_.set(index, feature);
}

ZdiPersistentObject* ZdiReplace::getFeature(std::uint32_t index) const
{
    return features_.get(index);
}

int ZdiReplace::numFeatures() const
{
    return features_.size();
}

void ZdiReplace::removeFeature(std::uint32_t index)
{
    features_.remove(index);
}

void ZdiReplace::clearFeatures()
{
    features_.clear();
}

void ZdiReplace::feature_push(ZdiPersistentObject* feature)
{
    features_.push(feature);
}

ZdiReplace::Objects::iterator ZdiReplace::feature_erase(Objects::iterator position)
{
    return features_.erase(position);
}

// Edits through this reference reach the list's items without passing through addFeature or
// removeFeature.
ZdiReplace::Objects::Items& ZdiReplace::features()
{
    return features_.items();
}

const ZdiReplace::Objects::Items& ZdiReplace::features() const
{
    return features_.items();
}

void ZdiReplace::features_clear()
{
    features_.items().clear();
}

// ZdiReplaceArchiveHeading

ZdiReplaceArchiveHeading::ZdiReplaceArchiveHeading() = default;

ZdiReplaceArchiveHeading::ZdiReplaceArchiveHeading(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiReplace(historic, geodataSet)
{
}

ZdiReplaceArchiveHeading::ZdiReplaceArchiveHeading(const ZdiReplaceArchiveHeading& other)
    : ZdiReplaceArchiveHeading()
{
    *this = other;
}

ZdiReplaceArchiveHeading::~ZdiReplaceArchiveHeading() = default;

ZdiReplaceArchiveHeading& ZdiReplaceArchiveHeading::operator=(const ZdiReplaceArchiveHeading& other)
{
    // ZdiReplace copies the features and also stops self-assignment; nothing more is copied here.
    ZdiReplace::operator=(other);
    return *this;
}

bool ZdiReplaceArchiveHeading::equal(const ZdiReplaceArchiveHeading& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Both sides have the same type code by now, so flag, geodata set and features decide.
    return ZdiReplace::equal(other);
}

// ZdiReplaceType

ZdiReplaceType::ZdiReplaceType() = default;

ZdiReplaceType::ZdiReplaceType(bool historic, ZdiGeodataSet* geodataSet)
    : ZdiFeatureAction(historic, geodataSet)
{
}

ZdiReplaceType::ZdiReplaceType(const ZdiReplaceType& other) : ZdiReplaceType()
{
    *this = other;
}

ZdiReplaceType::~ZdiReplaceType() = default;

ZdiReplaceType& ZdiReplaceType::operator=(const ZdiReplaceType& other)
{
    if (this == &other)
        return *this;
    ZdiFeatureAction::operator=(other);
    types_.assign(other.types_);
    return *this;
}

bool ZdiReplaceType::equal(const ZdiReplaceType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureAction::equal(other))
        return false;
    // The types go through the same helper as the features of ZdiReplace, so both lists follow one
    // rule.
    return zdi_detail::samePersistentObjects(types_, other.types_);
}

int ZdiReplaceType::addType(ZdiPersistentObject* type)
{
    return types_.add(type);
}

int ZdiReplaceType::setType(std::uint32_t index, ZdiPersistentObject* type)
{
    return types_.set(index, type);
}

ZdiPersistentObject* ZdiReplaceType::getType(std::uint32_t index) const
{
    return types_.get(index);
}

int ZdiReplaceType::numTypes() const
{
    return types_.size();
}

void ZdiReplaceType::removeType(std::uint32_t index)
{
    types_.remove(index);
}

void ZdiReplaceType::clearTypes()
{
    types_.clear();
}

void ZdiReplaceType::type_push(ZdiPersistentObject* type)
{
    types_.push(type);
}

ZdiReplaceType::Objects::iterator ZdiReplaceType::type_erase(Objects::iterator position)
{
    return types_.erase(position);
}

ZdiReplaceType::Objects::Items& ZdiReplaceType::types()
{
    return types_.items();
}

const ZdiReplaceType::Objects::Items& ZdiReplaceType::types() const
{
    return types_.items();
}

void ZdiReplaceType::types_clear()
{
    types_.items().clear();
}

// ZdiModifyAction

ZdiModifyAction::ZdiModifyAction() = default;

ZdiModifyAction::ZdiModifyAction(const ZdiModifyAction& other) : ZdiModifyAction()
{
    *this = other;
}

ZdiModifyAction::~ZdiModifyAction() = default;

ZdiModifyAction& ZdiModifyAction::operator=(const ZdiModifyAction& other)
{
    // ZdiActionBase has no fields, so this copies no data and self-assignment needs no test.
    ZdiActionBase::operator=(other);
    return *this;
}

bool ZdiModifyAction::equal(const ZdiModifyAction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // This only repeats the class test, so two modify actions of the same class are equal at this
    // level, whatever a subclass stores.
    return ZdiActionBase::equal(other);
}

// ZdiModify

ZdiModify::ZdiModify() = default;

ZdiModify::ZdiModify(bool historic, ZdiGeodataSet* geodataSet, ZdiSelectionSet* selectionSet,
                     ZdiModifyAction* modifyAction)
    : ZdiFeatureAction(historic, geodataSet), modifyAction_(modifyAction),
      selectionSet_(selectionSet)
{
}

ZdiModify::ZdiModify(const ZdiModify& other) : ZdiModify()
{
    *this = other;
}

ZdiModify::~ZdiModify() = default;

ZdiModify& ZdiModify::operator=(const ZdiModify& other)
{
    if (this == &other)
        return *this;
    ZdiFeatureAction::operator=(other);
    selectionSet_.assign(other.selectionSet_);
    // Hands over the source's own pointer; unlike the extremal of ZdiReindex, no clone is made in
    // this method.
    modifyAction_.set(other.getModifyAction());
    return *this;
}

bool ZdiModify::equal(const ZdiModify& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureAction::equal(other))
        return false;
    // The selection sets are judged by sameSelectionSetClass, not by a call to their own equal.
    if (!zdi_detail::sameSelectionSetClass(getSelectionSet(), other.getSelectionSet()))
        return false;
    // The lambda sees ZdiModifyAction references, so the overload taking that type is chosen; what
    // a subclass adds counts only if it overrides that one.
    return zsEqualPtr(
        getModifyAction(), other.getModifyAction(),
        [](const ZdiModifyAction& a, const ZdiModifyAction& b) { return a.equal(b); });
}

void ZdiModify::setSelectionSet(ZdiSelectionSet* selectionSet)
{
    selectionSet_.set(selectionSet);
}

// ZdiReindex

ZdiReindex::ZdiReindex() = default;

ZdiReindex::ZdiReindex(bool historic, ZdiGeodataSet* geodataSet, double gridSize,
                       int numberOfLevels, ZdiSpatialPropertyObject* extremal)
    : ZdiFeatureAction(historic, geodataSet), gridSize_(gridSize), numberOfLevels_(numberOfLevels),
      extremal_(extremal)
{
}

ZdiReindex::ZdiReindex(const ZdiReindex& other) : ZdiReindex()
{
    *this = other;
}

ZdiReindex::~ZdiReindex() = default;

ZdiReindex& ZdiReindex::operator=(const ZdiReindex& other)
{
    if (this == &other)
        return *this;
    ZdiFeatureAction::operator=(other);
    gridSize_ = other.gridSize_;
    numberOfLevels_ = other.numberOfLevels_;
    // A clone of its own, held by one reference.
    ZdiSpatialPropertyObject* copy = nullptr;
    // The cast relies on clone giving an object of the source's own class. If the source has no
    // extremal, copy stays null and the call below replaces the previous extremal with none.
    if (const ZdiSpatialPropertyObject* source = other.getExtremal())
        copy = static_cast<ZdiSpatialPropertyObject*>(source->clone());
    setExtremal(copy);
    return *this;
}

bool ZdiReindex::equal(const ZdiReindex& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureAction::equal(other))
        return false;
    // A NaN grid size never compares equal, so a reindex holding one equals itself through the
    // identity test above but not its copy. There is no tolerance either: 0.1 + 0.2 and 0.3 count
    // as different sizes.
    if (!(gridSize_ == other.gridSize_) || numberOfLevels_ != other.numberOfLevels_)
        return false;
    // Two missing extremals match, and a missing one does not match a present one; the lambda runs
    // only when both exist.
    return zsEqualPtr(getExtremal(), other.getExtremal(),
                      [](const ZdiSpatialPropertyObject& a, const ZdiSpatialPropertyObject& b) {
                          return a.equal(b);
                      });
}

void ZdiReindex::setExtremal(ZdiSpatialPropertyObject* extremal)
{
    extremal_.set(extremal);
}

// ZdiUnlock

ZdiUnlock::ZdiUnlock() = default;

ZdiUnlock::ZdiUnlock(bool historic, ZdiGeodataSet* geodataSet, std::int64_t unlockKey)
    : ZdiFeatureAction(historic, geodataSet), unlockKey_(unlockKey)
{
}

ZdiUnlock::ZdiUnlock(const ZdiUnlock& other) : ZdiUnlock()
{
    *this = other;
}

ZdiUnlock::~ZdiUnlock() = default;

ZdiUnlock& ZdiUnlock::operator=(const ZdiUnlock& other)
{
    if (this == &other)
        return *this;
    ZdiFeatureAction::operator=(other);
    // The key travels with the copy, so a copied unlock still compares equal to its source.
    unlockKey_ = other.unlockKey_;
    return *this;
}

bool ZdiUnlock::equal(const ZdiUnlock& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiFeatureAction::equal(other))
        return false;
    return unlockKey_ == other.unlockKey_;
}

// ZdiLock

ZdiLock::ZdiLock() = default;

ZdiLock::ZdiLock(bool historic, ZdiGeodataSet* geodataSet) : ZdiFeatureAction(historic, geodataSet)
{
}

ZdiLock::ZdiLock(const ZdiLock& other) : ZdiLock()
{
    *this = other;
}

ZdiLock::~ZdiLock() = default;

ZdiLock& ZdiLock::operator=(const ZdiLock& other)
{
    // Flag and geodata set are all that is copied; ZdiAction's assignment, reached through
    // ZdiFeatureAction, handles self-assignment.
    ZdiFeatureAction::operator=(other);
    return *this;
}

bool ZdiLock::equal(const ZdiLock& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Nothing beyond the inherited part is compared, so two locks with the same flag and equal
    // geodata sets are equal.
    return ZdiFeatureAction::equal(other);
}
