// Attribute mapping: makes an attribute value fit an attribute type of possibly another
// kind (text to number, single value to list, list to single value, struct members to
// the member types), reporting what cannot be converted.
#include <climits>
#include <cmath>

#include "DRGdmAttribute.h"
#include "DRGdmCalculate.h"
#include "DRGdmFormat.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// Converts by the class of the target type: mapAttribute hands over to the list, struct or
// primitive mapping, and these call mapAttribute again for elements and members. Callers must go
// on with the returned pointer, which may be the source itself, a new attribute, or null when
// nothing usable came out. A source that gets replaced or rejected is deleted unless keepSource is
// set. Nested calls for elements and members of a container set keepSource, because the container
// still holds them. Even with keepSource, a source that is returned may have been changed in
// place.
enum class Kind {
    Bool, Char, CodeList, Date, DateTime, Integer, Integer64, Real, String, LocalizedString,
    WString, Time, Blob, Enum, Struct, List, Other
};

// Null counts as Other. The kinds without a conversion of their own, such as Time or Blob, end up
// in the default branches of the mappings.
Kind kindOf(const ZdiAttribute* a)
{
    if (a == nullptr) return Kind::Other;
    switch (a->type_code()) {
    case ZdiBoolAttribute::classCode: return Kind::Bool;
    case ZdiCharAttribute::classCode: return Kind::Char;
    case ZdiCodeListAttribute::classCode: return Kind::CodeList;
    case ZdiDateAttribute::classCode: return Kind::Date;
    case ZdiDateTimeAttribute::classCode: return Kind::DateTime;
    case ZdiIntegerAttribute::classCode: return Kind::Integer;
    case ZdiInteger64Attribute::classCode: return Kind::Integer64;
    case ZdiRealAttribute::classCode: return Kind::Real;
    case ZdiStringAttribute::classCode: return Kind::String;
    case ZdiLocalizedStringAttribute::classCode: return Kind::LocalizedString;
    case ZdiWStringAttribute::classCode: return Kind::WString;
    case ZdiTimeAttribute::classCode: return Kind::Time;
    case ZdiBlobAttribute::classCode: return Kind::Blob;
    case ZdiEnumAttribute::classCode: return Kind::Enum;
    case ZdiStructAttribute::classCode: return Kind::Struct;
    case ZdiListAttribute::classCode: return Kind::List;
    default: return Kind::Other;
    }
}

// A real value cut toward zero into 32 bits (NaN gives 0, the ends of the range stay).
std::int32_t truncate32(double value)
{
    // NaN compares false with both limits below, so it needs its own test. The limits must come
    // before the cast, because casting a double outside the 32-bit range is undefined in C++. Thus
    // -2.9 gives -2 and 3000000000.0 gives 2147483647.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// The cast is unchecked, so the caller must have found the kind to be String or CodeList first.
// Code list values are read through the string class as well.
std::string stringValue(const ZdiAttribute* a)
{
    return static_cast<const ZdiStringAttribute*>(a)->getValue();
}

int charCode(const ZdiAttribute* a)
{
    // Going through unsigned char keeps codes above 127 positive where plain char is signed.
    // Callers subtract 48, the code of '0', so '7' (55) becomes 7.
    return static_cast<unsigned char>(static_cast<const ZdiCharAttribute*>(a)->getValue());
}

std::int32_t intValue(const ZdiAttribute* a)
{
    return static_cast<const ZdiIntegerAttribute*>(a)->getValue();
}

// The decimal text of a number with at least four digits, zero-filled ("%4.4ld").
std::string fourDigits(std::int64_t value)
{
    // The sign is set aside and not counted: 61 gives "0061", -5 gives "-0005" and 12345 stays as
    // it is. The caller passes a 32-bit value, so the negation cannot overflow.
    std::string digits = DRGdmText::decimal(value < 0 ? -value : value);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Matters only when the target is a code list, where values under this name get leading zeros.
bool isKomm(const ZdiAttribute* a)
{
    return DRGdmAttribute().getZOZOName(a) == "KOMM";
}

} // namespace

// Reads the type strings of both sides, so it must run before the source is deleted.
void DRGdmType::reportNotConvertible(ZdiAttribute* attribute, ZdiAttributeType* type,
                                     ZdiConflictSet* conflicts)
{
    if (attribute == nullptr || type == nullptr || conflicts == nullptr)
        return;
    drgdm::addPlainConflict(conflicts,
                            drgdm::formatMessage(61) + " " + type->getName() + " ( " +
                                attribute->type_str() + ", " + type->type_str() + " )",
                            0);
}

void DRGdmType::reportRepeated(ZdiAttributeType* type, ZdiConflictSet* conflicts)
{
    if (type == nullptr || conflicts == nullptr)
        return;
    DRGDM::addConflict(62, 0, 0, 0, nullptr, conflicts, type->getName());
}

// Leaves the attribute and everything nested in it without type pointers. Attributes that had no
// type keep their name.
void DRGdmType::removeTypeReference(ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return;
    if (ZdiAttributeType* type = attribute->getAttributeType()) {
        // The name is taken from the type while the link still exists; afterwards the attribute
        // has to carry it itself.
        attribute->setName(type->getZOZOName());
        attribute->setAttributeType(nullptr);
    }
    if (auto* list = drgdm::as<ZdiListAttribute>(attribute)) {
        for (int i = 0; i < list->numAttributes(); ++i)
            removeTypeReference(list->getAttribute(i));
    } else if (auto* structure = drgdm::as<ZdiStructAttribute>(attribute)) {
        for (int i = 0; i < structure->numAttributes(); ++i)
            removeTypeReference(structure->getAttribute(i));
    }
}

// A missing type or source is no error: the source comes back untouched and without a conflict.
ZdiAttribute* DRGdmType::mapAttribute(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                                      ZdiConflictSet* conflicts, bool keepSource)
{
    if (type == nullptr || source == nullptr)
        return source;
    switch (type->type_code()) {
    case ZdiListAttributeType::classCode:
        return mapToList(flags, source, type, conflicts, keepSource);
    case ZdiStructAttributeType::classCode:
        return mapToStruct(flags, source, type, conflicts, keepSource);
    case ZdiBoolAttributeType::classCode:
    case ZdiCharAttributeType::classCode:
    case ZdiDateAttributeType::classCode:
    case ZdiDateTimeAttributeType::classCode:
    case ZdiIntegerAttributeType::classCode:
    case ZdiInteger64AttributeType::classCode:
    case ZdiRealAttributeType::classCode:
    case ZdiStringAttributeType::classCode:
    case ZdiCodeListAttributeType::classCode:
        return mapPrimitive(flags, source, type, conflicts, keepSource);
    default:
        drgdm::addPlainConflict(conflicts,
                                "AttributeType not implemented, " + type->type_str() + " " +
                                    source->type_str(),
                                0);
        // For a target class without a mapping the value stays as it is and only the type is set,
        // so the attribute's class need not match its type afterwards.
        source->setAttributeType(type);
        return source;
    }
}

ZdiAttribute* DRGdmType::mapPrimitive(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                                      ZdiConflictSet* conflicts, bool keepSource)
{
    const Kind from = kindOf(source);
    const std::string name = source->getName();
    // The switch over the target type only decides what is to happen, and the switch at the end
    // carries it out. New goes together with a non-null made in every branch, and the final switch
    // relies on that.
    enum class Outcome { Keep, New, Force, Reject, Repeated, ToSingle };
    // A source kind that no branch below picks up stays rejected, for instance a Bool for a Date
    // type.
    Outcome outcome = Outcome::Reject;
    ZdiAttribute* made = nullptr;

    switch (type->type_code()) {
    case ZdiBoolAttributeType::classCode:
        if (from == Kind::Bool) {
            outcome = Outcome::Keep;
        } else if (from == Kind::String || from == Kind::CodeList) {
            const std::string text = DRGdmText::toUpper(stringValue(source));
            // "1", "ja" and "True" give true, since the text was put in upper case. Other text,
            // the empty string included, gives false without a conflict.
            made = new ZdiBoolAttribute(name, nullptr, text == "1" || text == "JA" || text == "TRUE");
            outcome = Outcome::New;
        } else {
            outcome = Outcome::Force;
        }
        break;
    case ZdiCharAttributeType::classCode:
        if (from == Kind::Char) {
            // Only a single digit fits into a character: 7 becomes '7', while 12 matches none of
            // the later branches either and is rejected.
            outcome = Outcome::Keep;
        } else if (from == Kind::Integer && intValue(source) >= 0 && intValue(source) <= 9) {
            made = new ZdiCharAttribute(name, nullptr, static_cast<char>('0' + intValue(source)));
            outcome = Outcome::New;
        } else if (from == Kind::String || from == Kind::CodeList) {
            const std::string text = stringValue(source);
            // Only the first character survives, without a conflict, and an empty text becomes a
            // blank.
            made = new ZdiCharAttribute(name, nullptr, text.empty() ? ' ' : text[0]);
            outcome = Outcome::New;
        } else if (from == Kind::List) {
            outcome = Outcome::Repeated;
        }
        break;
    case ZdiDateAttributeType::classCode:
        if (from == Kind::Date) {
            outcome = Outcome::Keep;
        } else if (from == Kind::Integer) {
            made = new ZdiDateAttribute(name, nullptr, intValue(source));
            outcome = Outcome::New;
        } else if (from == Kind::DateTime) {
            made = new ZdiDateAttribute(name, nullptr,
                                        static_cast<ZdiDateTimeAttribute*>(source)->getDate());
            outcome = Outcome::New;
        } else if (from == Kind::String) {
            const std::int64_t value = DRGdmCalculate().getDateTimeValue(stringValue(source));
            // The division cuts off the last six digits: 20240315123000 leaves 20240315.
            made = new ZdiDateAttribute(name, nullptr, static_cast<std::int32_t>(value / 1000000));
            outcome = Outcome::New;
        } else if (from == Kind::List) {
            outcome = Outcome::Repeated;
        }
        break;
    case ZdiDateTimeAttributeType::classCode:
        if (from == Kind::DateTime) {
            outcome = Outcome::Keep;
        } else if (from == Kind::Integer) {
            const std::int32_t v = intValue(source);
            if (v >= 10000001 && v <= 20499999) {
                auto* dateTime = new ZdiDateTimeAttribute(name, type, ZdiDateTimeAttribute::unknown);
                // The widening must come before the multiplication, which would overflow 32 bits.
                // 20240315 becomes 20240315999999; the nines fill the places below the date, and
                // the mapping to string strips them again.
                dateTime->setValue(static_cast<std::int64_t>(v) * 1000000 + 999999);
                made = dateTime;
                outcome = Outcome::New;
            } else {
                outcome = Outcome::Keep;
            }
        } else if (from == Kind::Date) {
            auto* date = static_cast<ZdiDateAttribute*>(source);
            // Starts from the unknown value and sets only year, month and day, so the time part
            // stays unknown.
            auto* dateTime = new ZdiDateTimeAttribute(name, type, ZdiDateTimeAttribute::unknown);
            dateTime->setYear(date->getYear());
            dateTime->setMonth(date->getMonth());
            dateTime->setDay(date->getDay());
            made = dateTime;
            outcome = Outcome::New;
        } else if (from == Kind::String) {
            std::string text = stringValue(source);
            // Text under four characters is not parsed as it stands; the parser gets an empty
            // string instead.
            if (text.size() < 4)
                text.clear();
            made = new ZdiDateTimeAttribute(name, nullptr, DRGdmCalculate().getDateTimeValue(text));
            outcome = Outcome::New;
        } else if (from == Kind::List) {
            outcome = Outcome::Repeated;
        }
        break;
    case ZdiIntegerAttributeType::classCode: {
        std::int32_t value = 0;
        outcome = Outcome::New;
        switch (from) {
        case Kind::Integer: outcome = Outcome::Keep; break;
        case Kind::Char: value = charCode(source) - 48; break;
        case Kind::Real: value = truncate32(static_cast<ZdiRealAttribute*>(source)->getValue()); break;
        case Kind::String:
        case Kind::CodeList: value = DRGdmText::leadingInt(stringValue(source)); break;
        case Kind::Date: value = static_cast<ZdiDateAttribute*>(source)->getValue(); break;
        case Kind::DateTime: value = static_cast<ZdiDateTimeAttribute*>(source)->getDate(); break;
        // Keeps the low 32 bits, so 4294967301 becomes 5. A real value is held at the ends of the
        // range instead.
        case Kind::Integer64:
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(
                static_cast<ZdiInteger64Attribute*>(source)->getValue()));
            break;
        case Kind::List: outcome = Outcome::ToSingle; break;
        default: outcome = Outcome::Force; break;
        }
        // Keep, ToSingle and Force leave made null, so a new attribute is built only when a value
        // was really derived.
        if (outcome == Outcome::New)
            made = new ZdiIntegerAttribute(name, nullptr, value);
        break;
    }
    case ZdiInteger64AttributeType::classCode: {
        std::int64_t value = 0;
        outcome = Outcome::New;
        switch (from) {
        case Kind::Integer64: outcome = Outcome::Keep; break;
        case Kind::Integer: value = intValue(source); break;
        case Kind::Date: value = static_cast<ZdiDateAttribute*>(source)->getValue(); break;
        case Kind::Char: value = charCode(source) - 48; break;
        case Kind::Real: value = truncate32(static_cast<ZdiRealAttribute*>(source)->getValue()); break;
        case Kind::String: value = DRGdmText::leadingInt64(stringValue(source)); break;
        case Kind::List: outcome = Outcome::ToSingle; break;
        default: outcome = Outcome::Force; break;
        }
        if (outcome == Outcome::New)
            made = new ZdiInteger64Attribute(name, nullptr, value);
        break;
    }
    case ZdiRealAttributeType::classCode: {
        double value = 0.0;
        outcome = Outcome::New;
        switch (from) {
        case Kind::Real: outcome = Outcome::Keep; break;
        case Kind::Integer: value = intValue(source); break;
        case Kind::Integer64:
            value = static_cast<double>(static_cast<ZdiInteger64Attribute*>(source)->getValue());
            break;
        case Kind::Date: value = static_cast<ZdiDateAttribute*>(source)->getValue(); break;
        case Kind::Char: value = charCode(source) - 48.0; break;
        case Kind::String: value = DRGdmText::leadingDouble(stringValue(source)); break;
        case Kind::List: outcome = Outcome::ToSingle; break;
        default: outcome = Outcome::Force; break;
        }
        if (outcome == Outcome::New)
            made = new ZdiRealAttribute(name, nullptr, value);
        break;
    }
    case ZdiStringAttributeType::classCode: {
        std::string text;
        outcome = Outcome::New;
        switch (from) {
        case Kind::String: outcome = Outcome::Keep; break;
        case Kind::Char: text.assign(1, static_cast<ZdiCharAttribute*>(source)->getValue()); break;
        case Kind::Integer: text = DRGdmText::decimal(intValue(source)); break;
        case Kind::Date: text = DRGdmText::decimal(static_cast<ZdiDateAttribute*>(source)->getValue()); break;
        case Kind::Integer64:
            text = DRGdmText::decimal(static_cast<ZdiInteger64Attribute*>(source)->getValue());
            break;
        case Kind::Real: text = drgdm::fixed(static_cast<ZdiRealAttribute*>(source)->getValue(), 3); break;
        case Kind::CodeList: text = stringValue(source); break;
        case Kind::DateTime:
            text = DRGdmText::decimal(static_cast<ZdiDateTimeAttribute*>(source)->getValue());
            // Removes filler pairs from the end but leaves at least four characters.
            // 20240315999999 becomes "20240315", and 19999999999999 stops at "1999" instead of
            // losing the year's own nines.
            while (text.size() > 4 && text.compare(text.size() - 2, 2, "99") == 0)
                text.resize(text.size() - 2);
            break;
        case Kind::List: outcome = Outcome::ToSingle; break;
        default: outcome = Outcome::Reject; break;
        }
        if (outcome == Outcome::New)
            made = new ZdiStringAttribute(name, nullptr, text);
        break;
    }
    case ZdiCodeListAttributeType::classCode: {
        std::string text;
        outcome = Outcome::New;
        switch (from) {
        case Kind::CodeList: outcome = Outcome::Keep; break;
        case Kind::Integer:
            // An integer cannot hold leading zeros, so under the KOMM name 61 turns into "0061",
            // while elsewhere it becomes "61".
            text = isKomm(source) ? fourDigits(intValue(source)) : DRGdmText::decimal(intValue(source));
            break;
        case Kind::Char: text.assign(1, static_cast<ZdiCharAttribute*>(source)->getValue()); break;
        case Kind::String:
            text = stringValue(source);
            // Text is padded only when it has exactly three characters: "123" becomes "0123", but
            // "61" stays "61".
            if (isKomm(source) && text.size() == 3)
                text = "0" + text;
            break;
        case Kind::Integer64:
            text = DRGdmText::decimal(static_cast<ZdiInteger64Attribute*>(source)->getValue());
            break;
        case Kind::List: outcome = Outcome::ToSingle; break;
        default: outcome = Outcome::Reject; break;
        }
        if (outcome == Outcome::New)
            made = new ZdiCodeListAttribute(name, nullptr, text);
        break;
    }
    default:
        break;
    }

    switch (outcome) {
    case Outcome::Keep:
        source->setAttributeType(type);
        return source;
    case Outcome::New:
        // Most branches create the new attribute without a type, so the link is set here for all
        // of them. The source may go now, as its name and value have been copied.
        made->setAttributeType(type);
        if (!keepSource)
            delete source;
        return made;
    // The source keeps its class and value but gets the new type, with a conflict. Code that reads
    // the result must not infer the attribute's class from its type.
    case Outcome::Force:
        reportNotConvertible(source, type, conflicts);
        source->setAttributeType(type);
        return source;
    // The list stays a list with its elements untouched, whatever their number, and only its type
    // changes.
    case Outcome::Repeated:
        reportRepeated(type, conflicts);
        source->setAttributeType(type);
        return source;
    case Outcome::ToSingle:
        return listToSingle(flags, static_cast<ZdiListAttribute*>(source), type, keepSource, conflicts);
    case Outcome::Reject:
        break;
    }
    // The report needs the source's type string, so it comes before the deletion. The null result
    // tells a container to drop the element or member.
    reportNotConvertible(source, type, conflicts);
    if (!keepSource)
        delete source;
    return nullptr;
}

// Turns a list into one value when it has at most one element or when flag 0x800 is set. Otherwise
// it stays a list whose elements are mapped one by one. With the strings "1" and "2" and an
// integer type, the flag gives the single value 1; without it the list holds 1 and 2. Both cases
// report the repetition.
ZdiAttribute* DRGdmType::listToSingle(int flags, ZdiListAttribute* list, ZdiAttributeType* type,
                                      bool keepSource, ZdiConflictSet* conflicts)
{
    const int n = list->numAttributes();
    if (n > 1)
        reportRepeated(type, conflicts);
    if ((flags & 0x800) != 0 || n <= 1) {
        // There is no element to convert, so the empty list itself is returned under the target
        // type, even if keepSource is set.
        if (n == 0) {
            list->setAttributeType(type);
            return list;
        }
        ZdiSingleAttribute* first = list->getAttribute(0);
        ZdiAttribute* result = mapAttribute(flags, first, type, conflicts, true);
        // An unchanged element still belongs to the list, which is deleted next or stays with the
        // caller. The clone gives the result a life of its own.
        if (result == first)
            result = static_cast<ZdiAttribute*>(first->clone());
        if (!keepSource)
            delete list;
        return result;
    }
    // A list of several values cannot carry the type of a single one, so the link is cleared and
    // the type's ZOZO name is written into the list.
    list->setAttributeType(nullptr);
    list->setName(type->getZOZOName());
    for (int i = 0; i < list->numAttributes(); ++i) {
        ZdiSingleAttribute* element = list->getAttribute(i);
        ZdiAttribute* result = mapAttribute(flags, element, type, conflicts, true);
        // An element that could not be converted stays in the list as it was, whereas mapToList
        // removes it.
        if (result == nullptr || result == element)
            continue;
        // A list slot takes only single attributes. A result of another class is discarded and the
        // old element stays.
        if (auto* single = dynamic_cast<ZdiSingleAttribute*>(result))
            list->setAttribute(i, single);
        else
            delete result;
    }
    return list;
}

// The flags are ignored and nested calls get 0, so neither 0x800 nor 1 has an effect below a list.
ZdiAttribute* DRGdmType::mapToList(int, ZdiAttribute* source, ZdiAttributeType* type,
                                   ZdiConflictSet* conflicts, bool keepSource)
{
    auto* listType = static_cast<ZdiListAttributeType*>(type);
    ZdiAttributeType* elementType = listType->getAttributeType();
    switch (kindOf(source)) {
    case Kind::List: {
        auto* list = static_cast<ZdiListAttribute*>(source);
        // Runs from the end so that removing an element does not shift the ones still to be
        // visited.
        for (int i = list->numAttributes() - 1; i >= 0; --i) {
            ZdiSingleAttribute* element = list->getAttribute(i);
            ZdiAttribute* result = mapAttribute(0, element, elementType, conflicts, true);
            if (result == nullptr) {
                list->removeAttribute(i);
            } else if (result != element) {
                if (auto* single = dynamic_cast<ZdiSingleAttribute*>(result))
                    list->setAttribute(i, single);
                else
                    delete result;
            }
        }
        list->setAttributeType(type);
        return list;
    }
    case Kind::Bool:
    case Kind::Char:
    case Kind::CodeList:
    case Kind::Date:
    case Kind::Integer:
    case Kind::Real:
    case Kind::String:
    case Kind::Struct: {
        // The caller's keepSource is passed on, so on a null result the source has already been
        // dealt with and must not be touched again.
        ZdiAttribute* result = mapAttribute(0, source, elementType, conflicts, keepSource);
        if (result == nullptr)
            return nullptr;
        // With keepSource the caller's own attribute is copied; a new one goes in itself.
        ZdiAttribute* element = keepSource && result == source ? static_cast<ZdiAttribute*>(result->clone()) : result;
        auto* single = dynamic_cast<ZdiSingleAttribute*>(element);
        // The element cannot go into a list. A copy or new attribute is deleted here, but the
        // source is not.
        if (single == nullptr) {
            if (element != source)
                delete element;
            return nullptr;
        }
        auto* list = new ZdiListAttribute("", type);
        // Without keepSource an unchanged source is now itself an element of the new list, so the
        // caller must use only the returned list.
        list->addAttribute(single);
        return list;
    }
    default:
        reportNotConvertible(source, type, conflicts);
        source->setAttributeType(type);
        return source;
    }
}

// A struct is adapted in place, even with keepSource. A list is reduced to its first element,
// whatever flag 0x800 says. Flag 1 decides what happens to things that do not fit: set, they stay
// without a type; clear, they are dropped.
ZdiAttribute* DRGdmType::mapToStruct(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                                     ZdiConflictSet* conflicts, bool keepSource)
{
    auto* structType = static_cast<ZdiStructAttributeType*>(type);
    if (auto* structure = drgdm::as<ZdiStructAttribute>(source)) {
        // Counts down because members may be removed on the way.
        for (int i = structure->numAttributes() - 1; i >= 0; --i) {
            ZdiAttribute* member = structure->getAttribute(i);
            if (member == nullptr)
                continue;
            std::string lookup;
            // The member's current type names it best: first its ZOZO name, then its plain name.
            // Only a member without a type is asked for its own name.
            if (ZdiAttributeType* memberType = member->getAttributeType()) {
                lookup = memberType->getZOZOName();
                if (lookup.empty())
                    lookup = memberType->getName();
            } else {
                lookup = DRGdmAttribute().getZOZOName(member);
            }
            // The kind check is off because a member of another kind is just what mapAttribute is
            // to convert; with the check on, a text member would miss its integer type. The search
            // also reaches types nested in the struct.
            ZdiAttributeType* found = findAttributeType(structType, lookup.c_str(), member, false);
            if (found != nullptr) {
                // The member still belongs to the struct, so it must not be deleted here. It is
                // removed or replaced through the struct below.
                ZdiAttribute* result = mapAttribute(flags, member, found, conflicts, true);
                if (result == nullptr)
                    structure->removeAttribute(i);
                else if (result != member)
                    structure->setAttribute(i, result);
                continue;
            }
            // An unmatched member that stays takes its old type's name before the link is cut, or
            // it would lose the name it was looked up by. A member that had no type is left as it
            // is.
            if ((flags & 1) != 0) {
                if (ZdiAttributeType* memberType = member->getAttributeType()) {
                    std::string detached = memberType->getZOZOName();
                    member->setName(detached.empty() ? memberType->getName() : detached);
                    member->setAttributeType(nullptr);
                }
            } else {
                structure->removeAttribute(i);
            }
            // Reported whether the member stayed or went. The name is a copy in lookup, so it is
            // still valid after the removal.
            DRGDM::addConflict(79, 0, 0, 0, nullptr, conflicts, lookup, structType->getName());
        }
        structure->setAttributeType(type);
        return structure;
    }
    if (auto* list = drgdm::as<ZdiListAttribute>(source)) {
        if (list->numAttributes() > 1)
            reportRepeated(type, conflicts);
        if (list->numAttributes() == 0) {
            list->setAttributeType(type);
            return list;
        }
        ZdiSingleAttribute* first = list->getAttribute(0);
        // Flags are not passed on, so members of this struct that match nothing are removed even
        // if the caller set flag 1.
        ZdiAttribute* result = mapAttribute(0, first, type, conflicts, true);
        // As in listToSingle, the unchanged first element belongs to the list and has to be cloned
        // before that list may go.
        if (result == first)
            result = static_cast<ZdiAttribute*>(first->clone());
        if (!keepSource)
            delete list;
        return result;
    }
    reportNotConvertible(source, type, conflicts);
    // A value that is neither struct nor list is kept under flag 1, but renamed after the struct
    // type and without a type. The result is then not a struct, and a null type marks it as
    // unmapped.
    if ((flags & 1) != 0) {
        const std::string zozo = structType->getZOZOName();
        source->setName(zozo.empty() ? structType->getName() : zozo);
        source->setAttributeType(nullptr);
        return source;
    }
    if (!keepSource)
        delete source;
    return nullptr;
}
