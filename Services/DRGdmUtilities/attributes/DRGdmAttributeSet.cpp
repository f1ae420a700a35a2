// Setting attributes by path: the recursive core, the copy of a value into an attribute
// of the same kind, and the entries for a holder of attributes.
#include "DRGdmAttribute.h"
#include "DRGdmType.h"

#include <climits>
#include <memory>

#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

namespace {

// Text is prefixed with the origin, and level 21 is used unless a caller passes another. The
// conflict set isn't tested here, because setAttribute returns on a null set before its first
// report.
void report(ZdiConflictSet* conflicts, const std::string& text, int level = 21)
{
    drgdm::addPlainConflict(conflicts, "DRGdmAttribute::setAttribute : " + text, level, 0);
}

// A null pointer counts as not single, so a refused recursion and a nested list end in the same
// error branch of the callers. Structs count as single, since only list attributes are ruled out.
bool isSingle(const ZdiAttribute* attribute)
{
    return attribute != nullptr && !is<ZdiListAttribute>(attribute);
}

// A value without a type takes the level's type, or, untyped and unnamed, the head as
// its name.
void nameResult(ZdiAttribute* result, ZdiAttributeType* type, const std::string& head)
{
    // A type that the value already carries is kept, even when it differs from the type of this
    // level.
    if (result->getAttributeType() != nullptr)
        return;
    if (type != nullptr)
        result->setAttributeType(type);
    else if (result->getName().empty())
        result->setName(head);
}

} // namespace

// Works on one level of the path and calls itself with the rest for the level below. The result
// tells the caller what to do: the same pointer as existing means it was changed in place, another
// pointer is a new object that the caller must put in its place or delete, and nullptr means
// nothing was made. The value is consumed in each case, so a caller must not touch it after the
// call.
ZdiAttribute* DRGdmAttribute::setAttribute(ZdiAttribute* existing, ZdiAttributeType* type,
                                           const char* path, ZdiAttribute* value,
                                           std::int32_t index, ZdiConflictSet* conflicts)
{
    // The value is ours from here on: whatever path fails below deletes it.
    std::unique_ptr<ZdiAttribute> owned(value);
    // This test stands behind the owner above, so that the value is freed even when there is no
    // set to report to.
    if (conflicts == nullptr)
        return nullptr;
    if (value == nullptr) {
        report(conflicts, "pointer to new attribute is nullptr");
        return nullptr;
    }
    if (path == nullptr || *path == '\0') {
        report(conflicts, "attribute path/name is missing.");
        return nullptr;
    }
    std::string head(path);
    std::string rest;
    char separator = ' ';
    splitPath(head, rest, separator, index);

    // Without a type from the caller, the present attribute supplies its own, so the checks below
    // also hold for a member reached through an existing struct.
    if (type == nullptr && existing != nullptr)
        type = existing->getAttributeType();
    if (type == nullptr) {
        // An untyped list addressed without '#' passes the whole path on to its elements. For the
        // path "a", head and rest are both "a", and the element level sees "a" again as its own
        // name.
        if (is<ZdiListAttribute>(existing) && separator != '#') {
            rest = path;
            separator = '#';
        }
    } else if (is<ZdiListAttributeType>(type)) {
        // The same step for a typed list: a path that names just the list is read as naming its
        // element too. The whole path goes down, so the element type is then compared with the
        // same head.
        if (separator != '#') {
            rest = path;
            separator = '#';
        }
        if (!drgdm::equalNoCase(head, type->getZOZOName())) {
            report(conflicts, "mismatch typename and name not equal.");
            return nullptr;
        }
    } else if (is<ZdiStructAttributeType>(type)) {
        // A blank separator means that the path ends here and the value is meant for the struct as
        // a whole; '$' leads on to a member. A '#' would ask for a list and is refused.
        if (separator != ' ' && separator != '$') {
            report(conflicts, "mismatch type is struct name not struct.");
            return nullptr;
        }
        if (!drgdm::equalNoCase(head, type->getZOZOName())) {
            report(conflicts, "mismatch typename and name not equal.");
            return nullptr;
        }
    } else {
        // A primitive type has no level below it, so any separator that leads further into the
        // path is an error.
        if (separator != ' ') {
            report(conflicts, "mismatch attribute type is primitive, name is not last in path.");
            return nullptr;
        }
        // The name is checked before any conversion, so that a refused value is never
        // one that the conversion made.
        if (!drgdm::equalNoCase(head, type->getZOZOName())) {
            report(conflicts, "mismatch typename and name not equal.");
            return nullptr;
        }
        // The fit is judged by class names: the name of the type's class must begin with the name
        // of the value's class. If it does, the value goes on unchanged, otherwise it is
        // converted.
        const std::string valueClass = value->type_str();
        const std::string typeClass = type->type_str();
        if (!drgdm::startsWith(typeClass, valueClass)) {
            // This goes out at level 0 instead of the default 21, since the work goes on with a
            // conversion instead of stopping.
            report(conflicts, "mismatch attributetype and attribute.\nZOZOName : " +
                                  type->getZOZOName() + ", attribute is : " + valueClass +
                                  ", AttributeType : " + typeClass + "\n",
                   0);
            // Ownership is handed over with release, and whatever comes back is taken into the
            // owner again. The plain pointer must be renewed as well, because the merge and the
            // list test further down read it and not the owner.
            value = DRGdmType().mapAttribute(0, owned.release(), type, conflicts, false);
            owned.reset(value);
            if (value == nullptr)
                return nullptr;
        }
    }

    if (existing != nullptr) {
        // From here the separator decides what the present attribute has to be: a blank for the
        // end of the path, '#' for a list, '$' for a struct.
        switch (separator) {
        case ' ': {
            ZdiAttribute* result = existing;
            // After a successful merge the present attribute holds a copy and the value is
            // deleted. If the merge refuses, the value itself becomes the result, and the caller
            // sees from the different pointer that it has to exchange the two.
            if (mergeAttributes(existing, value, conflicts))
                owned.reset();
            else
                result = owned.release();
            nameResult(result, type, head);
            return result;
        }
        case '#': {
            std::unique_ptr<ZdiListAttribute> made;
            auto* list = as<ZdiListAttribute>(existing);
            // A single attribute addressed as a list becomes the first element of a new list. It
            // is cloned, because the original still belongs to its holder until the caller
            // exchanges it for the returned list.
            if (list == nullptr) {
                made = std::make_unique<ZdiListAttribute>(head, type);
                made->addAttribute(static_cast<ZdiSingleAttribute*>(existing->clone()));
                list = made.get();
            }
            ZdiAttributeType* elementType = nullptr;
            if (auto* listType = as<ZdiListAttributeType>(type))
                elementType = listType->getAttributeType();
            const int n = list->numAttributes();
            // With n elements, 0 to n-1 changes an element, -1 or n appends one, and anything else
            // is refused. For n = 3, index 2 changes the last element, 3 and -1 append, and 4 and
            // -2 are illegal.
            if (index >= 0 && index < n) {
                ZdiAttribute* element = list->getAttribute(static_cast<std::uint32_t>(index));
                // The index is used up at this level, so the element is called with -1.
                ZdiAttribute* result =
                    setAttribute(element, elementType, rest.c_str(), owned.release(), -1, conflicts);
                // Only a different object has to be stored. The same pointer means the element was
                // changed where it is, and nullptr means it was refused and the old element stays.
                if (result != nullptr && result != element) {
                    if (isSingle(result)) {
                        list->setAttribute(static_cast<std::uint32_t>(index),
                                           static_cast<ZdiSingleAttribute*>(result));
                    } else {
                        report(conflicts, "attribute in list is not single-attribute.");
                        delete result;
                    }
                }
            } else if (index < -1 || index > n) {
                report(conflicts, "illegal index.");
            } else {
                // Without a present element the recursion builds a new one from the rest of the
                // path.
                ZdiAttribute* result =
                    setAttribute(nullptr, elementType, rest.c_str(), owned.release(), -1, conflicts);
                // A refused value arrives here as nullptr and so adds this message to the one that
                // the recursion reported. Deleting the null pointer does nothing.
                if (isSingle(result)) {
                    list->addAttribute(static_cast<ZdiSingleAttribute*>(result));
                } else {
                    report(conflicts, "attribute in list is not single-attribute.");
                    delete result;
                }
            }
            // A list made here leaves its owner and goes to the caller; otherwise the present list
            // is returned, which tells the caller that nothing has to be exchanged.
            if (made)
                return made.release();
            return list;
        }
        case '$': {
            std::unique_ptr<ZdiStructAttribute> made;
            auto* record = as<ZdiStructAttribute>(existing);
            if (record == nullptr) {
                made = std::make_unique<ZdiStructAttribute>(getZOZOName(existing), nullptr);
                record = made.get();
            }
            // The split works on copies, because the recursion needs the rest of the path whole
            // and takes the member name off again itself.
            std::string memberHead = rest;
            std::string memberRest;
            char memberSeparator = ' ';
            splitPath(memberHead, memberRest, memberSeparator, index);
            int match = -1;
            // The loop runs to the end, so among members of the same name the last one is taken.
            for (int i = 0; i < record->numAttributes(); ++i) {
                if (getZOZOName(record->getAttribute(static_cast<std::uint32_t>(i))) == memberHead)
                    match = i;
            }
            if (match >= 0) {
                ZdiAttribute* member = record->getAttribute(static_cast<std::uint32_t>(match));
                // No type is passed, as the recursion takes it from the member itself. The index
                // goes along unused, since a struct has no use for it and a list further down may
                // need it.
                ZdiAttribute* result =
                    setAttribute(member, nullptr, rest.c_str(), owned.release(), index, conflicts);
                if (result != nullptr && result != member)
                    record->setAttribute(static_cast<std::uint32_t>(match), result);
            } else {
                // A new member can't tell its own type, so it is looked up in the struct type.
                // Without a struct type, or without a member of that name, it is made untyped.
                ZdiAttributeType* memberType =
                    type != nullptr ? findMemberType(type, rest.c_str()) : nullptr;
                ZdiAttribute* result =
                    setAttribute(nullptr, memberType, rest.c_str(), owned.release(), index, conflicts);
                if (result != nullptr)
                    record->addAttribute(result);
            }
            if (made)
                return made.release();
            return record;
        }
        default:
            return nullptr;
        }
    }

    // Nothing is present at this place, so the missing levels are built around the value. For
    // "a$b" this level makes the struct "a", and the recursion names the value "b" and hands it
    // back as its member.
    switch (separator) {
    case ' ': {
        ZdiAttribute* result = owned.release();
        nameResult(result, type, head);
        return result;
    }
    case '$': {
        auto record = std::make_unique<ZdiStructAttribute>(head, type);
        ZdiAttributeType* memberType = type != nullptr ? findMemberType(type, rest.c_str()) : nullptr;
        ZdiAttribute* result =
            setAttribute(nullptr, memberType, rest.c_str(), owned.release(), index, conflicts);
        if (result != nullptr)
            record->addAttribute(result);
        return record.release();
    }
    case '#': {
        // A value that already is a list takes the place as it stands, with its own name and type.
        // Wrapping it would give a list within a list, which the test for single attributes
        // refuses.
        if (is<ZdiListAttribute>(value))
            return owned.release();
        auto list = std::make_unique<ZdiListAttribute>(head, type);
        ZdiAttributeType* elementType = nullptr;
        if (auto* listType = as<ZdiListAttributeType>(type))
            elementType = listType->getAttributeType();
        ZdiAttribute* result =
            setAttribute(nullptr, elementType, rest.c_str(), owned.release(), index, conflicts);
        // Unlike the branch for a present list, there is nothing to fall back on, so a refused
        // element gives up the new list as well.
        if (!isSingle(result)) {
            report(conflicts, "attribute in list is not single attribute.");
            delete result;
            return nullptr;
        }
        list->addAttribute(static_cast<ZdiSingleAttribute*>(result));
        return list.release();
    }
    default:
        return nullptr;
    }
}

// Looks only at the direct members and only at the first name of the path, so for "b$c" it answers
// the type of "b". The first match wins, regardless of case. A null answer is no error: the caller
// then makes the member without a type.
ZdiAttributeType* DRGdmAttribute::findMemberType(ZdiAttributeType* structType, const char* path)
{
    auto* type = as<ZdiStructAttributeType>(structType);
    if (type == nullptr || path == nullptr)
        return nullptr;
    std::string head(path);
    std::string rest;
    char separator = ' ';
    // The split needs a place for an index, which is of no interest for finding the type.
    std::int32_t index = 0;
    splitPath(head, rest, separator, index);
    const int n = type->numAttributeTypes();
    for (int i = 0; i < n; ++i) {
        ZdiAttributeType* member = type->getAttributeType(static_cast<std::uint32_t>(i));
        if (member != nullptr && drgdm::equalNoCase(head, member->getZOZOName()))
            return member;
    }
    return nullptr;
}

namespace {

// The casts are unchecked, so both attributes must be of class T or derived from it. The caller
// makes sure of this by comparing the type codes first.
template <class T>
bool copyValue(ZdiAttribute* target, ZdiAttribute* source)
{
    static_cast<T*>(target)->setValue(static_cast<T*>(source)->getValue());
    return true;
}

// Re-types the copied elements or members of a list or struct in place.
void retype(ZdiAttribute* target, ZdiConflictSet* conflicts)
{
    // Clones bring the types of their source along. An untyped target sets no rule for them, so
    // they stay as they are.
    ZdiAttributeType* type = target->getAttributeType();
    if (type == nullptr)
        return;
    ZdiAttribute* result = DRGdmType().mapAttribute(0, target, type, conflicts, true);
    // The target belongs to the caller and can't be exchanged from here. Only changes made in the
    // target itself count, and a separate object made by the mapping is dropped.
    if (result != nullptr && result != target)
        delete result;
}

} // namespace

// Copies the content and leaves both objects with their owners. True means the target now stands
// for the value and the source can be deleted; false tells setAttribute to use the source object
// itself in place of the target.
bool DRGdmAttribute::mergeAttributes(ZdiAttribute* target, ZdiAttribute* source,
                                     ZdiConflictSet* conflicts)
{
    if (target == nullptr || source == nullptr)
        return false;
    if (target->type_code() == source->type_code()) {
        switch (target->type_code()) {
        case ZdiListAttribute::classCode: {
            auto* to = static_cast<ZdiListAttribute*>(target);
            auto* from = static_cast<ZdiListAttribute*>(source);
            // The old elements go first, so the list is replaced and not extended. Each new
            // element is a clone, because the source is deleted by the caller after the merge.
            to->clearAttributes();
            for (int i = 0; i < from->numAttributes(); ++i) {
                if (ZdiSingleAttribute* element = from->getAttribute(static_cast<std::uint32_t>(i)))
                    to->addAttribute(static_cast<ZdiSingleAttribute*>(element->clone()));
            }
            // This has to follow the copying, as it works on the elements now in the target.
            retype(target, conflicts);
            return true;
        }
        case ZdiStructAttribute::classCode: {
            auto* to = static_cast<ZdiStructAttribute*>(target);
            auto* from = static_cast<ZdiStructAttribute*>(source);
            to->clearAttributes();
            for (int i = 0; i < from->numAttributes(); ++i) {
                if (ZdiAttribute* member = from->getAttribute(static_cast<std::uint32_t>(i)))
                    to->addAttribute(static_cast<ZdiAttribute*>(member->clone()));
            }
            retype(target, conflicts);
            return true;
        }
        // These kinds aren't copied by value; the refusal makes the caller put the source object
        // in place of the target.
        case ZdiEnumAttribute::classCode:
        case ZdiBlobAttribute::classCode:
            return false;
        case ZdiBoolAttribute::classCode:
            return copyValue<ZdiBoolAttribute>(target, source);
        case ZdiCharAttribute::classCode:
            return copyValue<ZdiCharAttribute>(target, source);
        case ZdiIntegerAttribute::classCode:
            return copyValue<ZdiIntegerAttribute>(target, source);
        case ZdiInteger64Attribute::classCode:
            return copyValue<ZdiInteger64Attribute>(target, source);
        case ZdiRealAttribute::classCode:
            return copyValue<ZdiRealAttribute>(target, source);
        // Code lists and localized strings are handled through their string base, so one copy
        // serves these three kinds.
        case ZdiStringAttribute::classCode:
        case ZdiCodeListAttribute::classCode:
        case ZdiLocalizedStringAttribute::classCode:
            return copyValue<ZdiStringAttribute>(target, source);
        case ZdiWStringAttribute::classCode:
            return copyValue<ZdiWStringAttribute>(target, source);
        case ZdiTimeAttribute::classCode:
            return copyValue<ZdiTimeAttribute>(target, source);
        case ZdiDateAttribute::classCode:
            return copyValue<ZdiDateAttribute>(target, source);
        case ZdiDateTimeAttribute::classCode:
            return copyValue<ZdiDateTimeAttribute>(target, source);
        default:
            return true;
        }
    }
    // For different kinds only a few conversions are made. A string takes a 32-bit integer as
    // decimal text, so 42 becomes "42", and refuses other kinds.
    if (auto* text = as<ZdiStringAttribute>(target)) {
        if (auto* number = as<ZdiIntegerAttribute>(source)) {
            text->setValue(std::to_string(number->getValue()));
            return true;
        }
        return false;
    }
    if (auto* number = as<ZdiIntegerAttribute>(target)) {
        if (auto* wide = as<ZdiInteger64Attribute>(source)) {
            // 2147483647 stands for "no value" in 32 bits and is refused with the rest
            // of what does not fit.
            const std::int64_t v = wide->getValue();
            // So 2147483646 and -2147483648 are taken over, while 2147483647 and -2147483649 are
            // refused and leave the target unchanged.
            if (v >= INT32_MAX || v < INT32_MIN)
                return false;
            number->setValue(static_cast<std::int32_t>(v));
            return true;
        }
        return false;
    }
    // Widening needs no range test, since each 32-bit value fits into 64 bits.
    if (auto* wide = as<ZdiInteger64Attribute>(target)) {
        if (auto* number = as<ZdiIntegerAttribute>(source)) {
            wide->setValue(number->getValue());
            return true;
        }
    }
    return false;
}

// Chooses the way by the kind of holder and consumes the value even when it refuses. A null result
// for a null argument comes without a conflict, while a holder of the wrong kind is reported.
ZdiAttribute* DRGdmAttribute::setAttributeValue(ZdiBase* holder, ZdiFeatureType* featureType,
                                                const char* path, ZdiAttribute* value,
                                                std::int32_t index, ZdiConflictSet* conflicts)
{
    std::unique_ptr<ZdiAttribute> owned(value);
    if (holder == nullptr || value == nullptr || path == nullptr)
        return nullptr;
    // setAttribute gives up without a conflict set, so a caller who doesn't want the messages gets
    // a local one that ends with this call.
    ZdiConflictSet own;
    if (conflicts == nullptr)
        conflicts = &own;
    if (drgdm::isGeoObjectKind(holder)) {
        // Only a feature is asked for its type, and only if the caller gave none; other objects go
        // on without one.
        if (featureType == nullptr && is<ZdiFeature>(holder))
            featureType = drgdm::featureTypeOf(holder);
        return setAttributeTo(holder, featureType, path, owned.release(), index, conflicts);
    }
    if (drgdm::isPositionWithAttributes(holder))
        return setAttributeTo(holder, featureType, path, owned.release(), index, conflicts);
    DRGDM::addConflict(2, 0, 0, 0, nullptr, conflicts, holder->type_str());
    return nullptr;
}

// Finds the top-level attribute that the path begins with, lets setAttribute do the work and
// stores what comes back. Lists and structs are refused as containers, because their elements and
// members are reached through the path.
ZdiAttribute* DRGdmAttribute::setAttributeTo(ZdiBase* container, ZdiFeatureType* featureType,
                                             const char* path, ZdiAttribute* value,
                                             std::int32_t index, ZdiConflictSet* conflicts)
{
    std::unique_ptr<ZdiAttribute> owned(value);
    drgdm::Holder holder = drgdm::Holder::of(container);
    if (!holder || holder.kind() == drgdm::Holder::Kind::List ||
        holder.kind() == drgdm::Holder::Kind::Struct || path == nullptr)
        return nullptr;
    std::string head(path);
    std::string rest;
    char separator = ' ';
    splitPath(head, rest, separator, index);

    // With no feature type or no match this stays null, and setAttribute falls back on the type of
    // the present attribute.
    ZdiAttributeType* type = nullptr;
    if (featureType != nullptr) {
        const int n = featureType->numAttributeTypes();
        for (int i = 0; i < n && type == nullptr; ++i) {
            ZdiAttributeType* candidate = featureType->getAttributeType(static_cast<std::uint32_t>(i));
            if (candidate != nullptr && drgdm::equalNoCase(head, candidate->getZOZOName()))
                type = candidate;
        }
    }
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        ZdiAttribute* existing = holder.get(i);
        if (existing == nullptr || !drgdm::equalNoCase(head, getZOZOName(existing)))
            continue;
        // The full path is passed, because setAttribute splits it again and checks the first name
        // against the type. The value is given away here, so the loop must end with this match
        // whatever the result is.
        ZdiAttribute* result = setAttribute(existing, type, path, owned.release(), index, conflicts);
        if (result != nullptr && result != existing) {
            holder.set(i, result);
            return result;
        }
        // Reached when the attribute was changed in place and also when the value was refused, so
        // a refusal shows in the conflicts and not in the result.
        return existing;
    }
    ZdiAttribute* result = setAttribute(nullptr, type, path, owned.release(), index, conflicts);
    // A result other than 0 means the holder didn't take the attribute. It is then still owned
    // here and has to be deleted.
    if (result != nullptr && holder.add(result) != 0) {
        delete result;
        return nullptr;
    }
    return result;
}
