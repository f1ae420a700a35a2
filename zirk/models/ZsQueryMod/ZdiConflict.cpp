/*
 * Carries messages about the data as objects that can be copied and compared by value. A conflict
 * owns its attribute and a set owns its conflicts, so copying either one clones what it owns. The
 * copy constructors build an empty object and then assign, which keeps the copying rules in
 * operator= alone. The equal functions check the class first, then identity, the base part, plain
 * fields and owned objects. The set leaves its list work to conflicts_, and copy_all_conflicts
 * builds on the set's public functions.
 */
#include "ZdiConflict.h"

#include <memory>
#include <utility>

#include "ZdiAttribute.h"
#include "ZdiPersistentObject.h"

// ZdiConflict

ZdiConflict::ZdiConflict() = default;

ZdiConflict::ZdiConflict(std::string description, int level)
    : description_(std::move(description)), level_(level)
{
}

ZdiConflict::ZdiConflict(std::string description, int level, int eCode)
    : description_(std::move(description)), level_(level), eCode_(eCode)
{
}

// Ownership of the attribute passes with the call, so the caller must not delete it afterwards or
// give it to a second conflict.
ZdiConflict::ZdiConflict(std::string description, int level, int eCode, std::int64_t featureId,
                         ZdiAttribute* attribute)
    : description_(std::move(description)), level_(level), eCode_(eCode), featureId_(featureId),
      attribute_(attribute)
{
}

ZdiConflict::ZdiConflict(std::string description, int level, int eCode, std::int64_t featureId,
                         const Uuid& uuid, ZdiAttribute* attribute)
    : description_(std::move(description)), level_(level), eCode_(eCode), featureId_(featureId),
      uuid_(uuid), attribute_(attribute)
{
}

// The UUID is parsed before the attribute is taken (member order), so a malformed text
// leaves the attribute with the caller.
ZdiConflict::ZdiConflict(std::string description, int level, int eCode, std::int64_t featureId,
                         const std::string& uuid, ZdiAttribute* attribute)
    : description_(std::move(description)), level_(level), eCode_(eCode), featureId_(featureId),
      uuid_(zdiUuidFromString(uuid)), attribute_(attribute)
{
}

// Delegating first means that the members are initialised before operator= touches them, and that
// the destructor still runs if the assignment throws.
ZdiConflict::ZdiConflict(const ZdiConflict& other) : ZdiConflict()
{
    *this = other;
}

// Defined in this file, where ZdiAttribute is a complete type, because the held attribute is
// deleted here; the header only declares that class.
ZdiConflict::~ZdiConflict() = default;

ZdiConflict& ZdiConflict::operator=(const ZdiConflict& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    description_ = other.description_;
    level_ = other.level_;
    eCode_ = other.eCode_;
    featureId_ = other.featureId_;
    // The ref itself is passed, not its pointer: assign makes a clone, whereas set with the
    // other's pointer would leave two conflicts owning one attribute.
    attribute_.assign(other.attribute_);
    uuid_ = other.uuid_;
    return *this;
}

bool ZdiConflict::equal(const ZdiConflict& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiQueryBase::equal(other))
        return false;
    // The plain fields come before the attributes, so a differing level or text settles the answer
    // without following the pointers.
    if (description_ != other.description_ || level_ != other.level_ || eCode_ != other.eCode_
        || featureId_ != other.featureId_)
        return false;
    return zsEqualPtr(getAttribute(), other.getAttribute(),
                      [](const ZdiAttribute& a, const ZdiAttribute& b) { return a.equal(b); });
}

void ZdiConflict::setUUID(const std::string& text)
{
    // The parser has to return before the assignment starts, so a throw leaves uuid_ untouched.
    uuid_ = zdiUuidFromString(text);
}

std::string ZdiConflict::getUUIDAsString() const
{
    return zdiUuidToString(uuid_);
}

void ZdiConflict::setAttribute(ZdiAttribute* attribute)
{
    attribute_.set(attribute);
}

// ZdiConflictSet

ZdiConflictSet::ZdiConflictSet() = default;

ZdiConflictSet::ZdiConflictSet(const ZdiConflictSet& other) : ZdiConflictSet()
{
    *this = other;
}

ZdiConflictSet::~ZdiConflictSet() = default;

ZdiConflictSet& ZdiConflictSet::operator=(const ZdiConflictSet& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    conflicts_.assign(other.conflicts_);
    return *this;
}

bool ZdiConflictSet::equal(const ZdiConflictSet& other) const
{
    if (!isCompatible(other))
        return false;
    // The class check above comes even before this identity shortcut; an object compared with
    // itself then needs no walk through the list.
    if (this == &other)
        return true;
    if (!ZdiQueryBase::equal(other))
        return false;
    return conflicts_.matches(
        other.conflicts_, [](const ZdiConflict& a, const ZdiConflict& b) { return a.equal(b); });
}

// Stops at the first hit. Levels -1, 0 and 1 give true because of the 1; with only -1 and 0, or
// with an empty list, the answer is false. Null entries are skipped.
bool ZdiConflictSet::hasSeriousConflicts() const
{
    for (const ZdiConflict* conflict : conflicts_.items()) {
        if (conflict != nullptr && conflict->getLevel() > 0)
            return true;
    }
    return false;
}

int ZdiConflictSet::addConflict(ZdiConflict* conflict)
{
    return conflicts_.add(conflict);
}

int ZdiConflictSet::setConflict(std::uint32_t index, ZdiConflict* conflict)
{
    return conflicts_.set(index, conflict);
}

ZdiConflict* ZdiConflictSet::getConflict(std::uint32_t index) const
{
    return conflicts_.get(index);
}

int ZdiConflictSet::numConflicts() const
{
    return conflicts_.size();
}

void ZdiConflictSet::removeConflict(std::uint32_t index)
{
    conflicts_.remove(index);
}

void ZdiConflictSet::clearConflicts()
{
    conflicts_.clear();
}

void ZdiConflictSet::conflict_push(ZdiConflict* conflict)
{
    conflicts_.push(conflict);
}

ZdiConflictSet::Conflicts::iterator ZdiConflictSet::conflict_erase(Conflicts::iterator position)
{
    return conflicts_.erase(position);
}

// Gives out the list's own container, so changes made through it act on the set directly and
// bypass addConflict and removeConflict.
ZdiConflictSet::Conflicts::Items& ZdiConflictSet::conflicts()
{
    return conflicts_.items();
}

const ZdiConflictSet::Conflicts::Items& ZdiConflictSet::conflicts() const
{
    return conflicts_.items();
}

// Empties the container of plain pointers directly, which deletes no conflict. The former entries
// are then up to whoever kept their pointers; clearConflicts goes through the owning list instead.
void ZdiConflictSet::conflicts_clear()
{
    conflicts_.items().clear();
}

namespace zirk::v1 {

// Null entries of the source are left out, so a source of three conflicts and one null adds three.
// Copying that set into itself leaves six conflicts and the null.
void copy_all_conflicts(const ZdiConflictSet& source, ZdiConflictSet& target)
{
    // Clones are made first, so that copying a set into itself doubles it cleanly.
    std::vector<std::unique_ptr<ZdiConflict>> copies;
    for (const ZdiConflict* conflict : source.conflicts()) {
        if (conflict != nullptr)
            copies.emplace_back(conflict->clone());
    }
    for (auto& copy : copies) {
        // The clone is released only after the set has taken it. If the add throws, the unique_ptr
        // still frees this clone and the ones not yet reached, while those added earlier stay in
        // the target.
        target.addConflict(copy.get());
        copy.release();
    }
}

} // namespace zirk::v1
