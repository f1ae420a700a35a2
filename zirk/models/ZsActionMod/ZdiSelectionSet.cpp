#include "ZdiSelectionSet.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "ZdiPersistentObject.h"
#include "ZdiQuery.h"

namespace {

// The readable form of a type's run-time name ("ZdiFeatureSet const*"); the mangled name
// when it cannot be read.
std::string typeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

} // namespace

// ZdiSelectionSet

ZdiSelectionSet::ZdiSelectionSet() = default;

ZdiSelectionSet::ZdiSelectionSet(const ZdiSelectionSet& other) : ZdiSelectionSet()
{
    *this = other;
}

ZdiSelectionSet::~ZdiSelectionSet() = default;

ZdiSelectionSet& ZdiSelectionSet::operator=(const ZdiSelectionSet& other)
{
    ZdiActionBase::operator=(other);
    return *this;
}

bool ZdiSelectionSet::equal(const ZdiSelectionSet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiActionBase::equal(other);
}

std::string ZdiSelectionSet::getType() const
{
    return type_str();
}

// ZdiFeatureSet

ZdiFeatureSet::ZdiFeatureSet() = default;

ZdiFeatureSet::ZdiFeatureSet(const ZdiFeatureSet& other) : ZdiFeatureSet()
{
    *this = other;
}

ZdiFeatureSet::~ZdiFeatureSet() = default;

ZdiFeatureSet& ZdiFeatureSet::operator=(const ZdiFeatureSet& other)
{
    if (this == &other)
        return *this;
    ZdiSelectionSet::operator=(other);
    features_.assign(other.features_);
    return *this;
}

bool ZdiFeatureSet::equal(const ZdiFeatureSet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSelectionSet::equal(other))
        return false;
    return features_.matches(
        other.features_,
        [](const ZdiPersistentObject& a, const ZdiPersistentObject& b) { return a.equal(b); });
}

std::string ZdiFeatureSet::getType() const
{
    return typeName(typeid(const ZdiFeatureSet*));
}

int ZdiFeatureSet::addFeature(ZdiPersistentObject* feature)
{
    return features_.add(feature);
}

int ZdiFeatureSet::setFeature(std::uint32_t index, ZdiPersistentObject* feature)
{
    return features_.set(index, feature);
}

ZdiPersistentObject* ZdiFeatureSet::getFeature(std::uint32_t index) const
{
    return features_.get(index);
}

int ZdiFeatureSet::numFeatures() const
{
    return features_.size();
}

void ZdiFeatureSet::removeFeature(std::uint32_t index)
{
    features_.remove(index);
}

void ZdiFeatureSet::clearFeatures()
{
    features_.clear();
}

void ZdiFeatureSet::feature_push(ZdiPersistentObject* feature)
{
    features_.push(feature);
}

ZdiFeatureSet::Objects::iterator ZdiFeatureSet::feature_erase(Objects::iterator position)
{
    return features_.erase(position);
}

ZdiFeatureSet::Objects::Items& ZdiFeatureSet::features()
{
    return features_.items();
}

const ZdiFeatureSet::Objects::Items& ZdiFeatureSet::features() const
{
    return features_.items();
}

void ZdiFeatureSet::features_clear()
{
    features_.items().clear();
}

// ZdiQuerySet

ZdiQuerySet::ZdiQuerySet() = default;

ZdiQuerySet::ZdiQuerySet(ZdiQuery* query) : query_(query) { }

ZdiQuerySet::ZdiQuerySet(const ZdiQuerySet& other) : ZdiQuerySet()
{
    *this = other;
}

ZdiQuerySet::~ZdiQuerySet() = default;

ZdiQuerySet& ZdiQuerySet::operator=(const ZdiQuerySet& other)
{
    if (this == &other)
        return *this;
    ZdiSelectionSet::operator=(other);
    query_.assign(other.query_);
    return *this;
}

bool ZdiQuerySet::equal(const ZdiQuerySet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSelectionSet::equal(other))
        return false;
    return zsEqualPtr(getQuery(), other.getQuery(),
                      [](const ZdiQuery& a, const ZdiQuery& b) { return a.equal(b); });
}

std::string ZdiQuerySet::getType() const
{
    return typeName(typeid(const ZdiQuerySet*));
}

void ZdiQuerySet::setQuery(ZdiQuery* query)
{
    query_.set(query);
}

// ZdiCompositeSelectionSet

ZdiCompositeSelectionSet::ZdiCompositeSelectionSet() = default;

ZdiCompositeSelectionSet::ZdiCompositeSelectionSet(const ZdiCompositeSelectionSet& other)
    : ZdiCompositeSelectionSet()
{
    *this = other;
}

ZdiCompositeSelectionSet::~ZdiCompositeSelectionSet() = default;

ZdiCompositeSelectionSet& ZdiCompositeSelectionSet::operator=(const ZdiCompositeSelectionSet& other)
{
    if (this == &other)
        return *this;
    ZdiSelectionSet::operator=(other);
    selectionSets_.assign(other.selectionSets_);
    return *this;
}

bool ZdiCompositeSelectionSet::equal(const ZdiCompositeSelectionSet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSelectionSet::equal(other))
        return false;
    return selectionSets_.matches(
        other.selectionSets_,
        [](const ZdiSelectionSet& a, const ZdiSelectionSet& b) { return a.equal(b); });
}

std::string ZdiCompositeSelectionSet::getType() const
{
    return typeName(typeid(const ZdiCompositeSelectionSet*));
}

int ZdiCompositeSelectionSet::addSelectionSet(ZdiSelectionSet* selectionSet)
{
    return selectionSets_.add(selectionSet);
}

int ZdiCompositeSelectionSet::setSelectionSet(std::uint32_t index, ZdiSelectionSet* selectionSet)
{
    return selectionSets_.set(index, selectionSet);
}

ZdiSelectionSet* ZdiCompositeSelectionSet::getSelectionSet(std::uint32_t index) const
{
    return selectionSets_.get(index);
}

int ZdiCompositeSelectionSet::numSelectionSets() const
{
    return selectionSets_.size();
}

void ZdiCompositeSelectionSet::removeSelectionSet(std::uint32_t index)
{
    selectionSets_.remove(index);
}

void ZdiCompositeSelectionSet::clearSelectionSets()
{
    selectionSets_.clear();
}

void ZdiCompositeSelectionSet::selection_set_push(ZdiSelectionSet* selectionSet)
{
    selectionSets_.push(selectionSet);
}

ZdiCompositeSelectionSet::SelectionSets::iterator
ZdiCompositeSelectionSet::selection_set_erase(SelectionSets::iterator position)
{
    return selectionSets_.erase(position);
}

ZdiCompositeSelectionSet::SelectionSets::Items& ZdiCompositeSelectionSet::selection_sets()
{
    return selectionSets_.items();
}

const ZdiCompositeSelectionSet::SelectionSets::Items&
ZdiCompositeSelectionSet::selection_sets() const
{
    return selectionSets_.items();
}

void ZdiCompositeSelectionSet::selection_sets_clear()
{
    selectionSets_.items().clear();
}
