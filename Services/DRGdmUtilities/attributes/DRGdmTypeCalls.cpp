// Reduced implementations of the type-registry operations that attribute access needs,
// until the type share of the library (DRGdmType) provides them:
// - mapAttribute converts between the primitive kinds by the usual value rules and
//   re-types lists and structs in place; kinds it cannot convert are rejected;
// - findAttributeType and getSpatialPropertyType follow the type look-up rules;
// - setNewFeatureType gives the feature its type and maps the attributes that the type
//   declares onto their types.
#include "DRGdmTypeCalls.h"

#include <cmath>
#include <memory>

#include "DRGdmAttribute.h"
#include "DRGdmFormat.h"
#include "DRGdmGeometryCalls.h"
#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiCurve.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

namespace drgdm::types {

namespace {

// Raises a to z and the bytes 0xE0 to 0xFE except 0xF7 by clearing 0x20. The fold table also maps
// 0xFF and the old code-page bytes, which stay unchanged here.
std::string upper(std::string text)
{
    for (char& c : text) {
        // Plain char may be signed, and bytes from 0xE0 would then compare as negative numbers.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            c = static_cast<char>(b - 0x20);
    }
    return text;
}

// Reads the whole number at the front of a text and ignores what follows: "  -12ab" gives -12, and
// a text without leading digits gives 0.
std::int64_t leading(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    // The bound is tested before each step, so the largest result is 999999999999999999, which
    // still fits into 64 bits; further digits are left unread.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000000000000LL; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// A new attribute of the type's kind holding the source's value by the conversion rules,
// the source itself (now of that type) where its value is kept as it is, or null when
// the value cannot be converted.
ZdiAttribute* convertPrimitive(ZdiAttribute* source, ZdiAttributeType* type)
{
    DRGdmAttribute access;
    const std::int64_t code = source->type_code();
    // Strings and code lists are both read through ZdiStringAttribute and follow the same rules
    // below.
    const bool textSource = code == ZdiStringAttribute::classCode || code == ZdiCodeListAttribute::classCode;
    const std::string text = textSource ? static_cast<ZdiStringAttribute*>(source)->getValue() : std::string();
    // Gives the source as a whole number, or false for kinds that have none, such as bool or enum.
    // The calling cases then break to the end of the function, where the source itself takes the
    // type.
    auto number = [&](std::int64_t& value) {
        switch (code) {
        case ZdiIntegerAttribute::classCode:
            value = static_cast<ZdiIntegerAttribute*>(source)->getValue();
            return true;
        case ZdiInteger64Attribute::classCode:
            value = static_cast<ZdiInteger64Attribute*>(source)->getValue();
            return true;
        case ZdiRealAttribute::classCode:
            // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
            value = static_cast<std::int64_t>(std::trunc(static_cast<ZdiRealAttribute*>(source)->getValue()));
            return true;
        case ZdiCharAttribute::classCode:
            // Subtracting 48, the code of '0', turns the character '7' into the number 7.
            value = static_cast<ZdiCharAttribute*>(source)->getValue() - 48;
            return true;
        case ZdiDateAttribute::classCode:
            value = static_cast<ZdiDateAttribute*>(source)->getValue();
            return true;
        case ZdiDateTimeAttribute::classCode:
            value = static_cast<ZdiDateTimeAttribute*>(source)->getDate();
            return true;
        case ZdiStringAttribute::classCode:
        case ZdiCodeListAttribute::classCode:
            value = leading(text);
            return true;
        default:
            return false;
        }
    };
    std::int64_t value = 0;
    switch (type->type_code()) {
    case ZdiBoolAttributeType::classCode:
        if (!textSource)
            break;
        // "1", "JA" and "TRUE" in any case mean true; every other text, the empty one included,
        // means false.
        return new ZdiBoolAttribute("", type, upper(text) == "1" || upper(text) == "JA" || upper(text) == "TRUE");
    case ZdiIntegerAttributeType::classCode:
        if (!number(value))
            break;
        return new ZdiIntegerAttribute("", type, static_cast<std::int32_t>(value));
    case ZdiInteger64AttributeType::classCode:
        if (!number(value))
            break;
        return new ZdiInteger64Attribute("", type, value);
    case ZdiRealAttributeType::classCode:
        if (code == ZdiRealAttribute::classCode)
            break;
        if (textSource) {
            double real = 0.0;
            // The messages of the parser go into a local set and are dropped: text that is not a
            // number becomes 0.0 without the caller's conflict set hearing of it.
            ZdiConflictSet ignored;
            if (!access.parseNumber("", text, real, &ignored))
                real = 0.0;
            return new ZdiRealAttribute("", type, real);
        }
        if (!number(value))
            break;
        return new ZdiRealAttribute("", type, static_cast<double>(value));
    case ZdiCharAttributeType::classCode:
        if (textSource)
            return new ZdiCharAttribute("", type, text.empty() ? ' ' : text[0]);
        // Only whole numbers that fit one digit become a character: 7 gives '7', while 10 is
        // rejected with null.
        if (auto* digit = as<ZdiIntegerAttribute>(source); digit != nullptr && digit->getValue() >= 0 &&
                                                           digit->getValue() <= 9)
            return new ZdiCharAttribute("", type, static_cast<char>('0' + digit->getValue()));
        return nullptr;
    case ZdiStringAttributeType::classCode:
    case ZdiCodeListAttributeType::classCode: {
        std::string value = code == ZdiRealAttribute::classCode
                                ? drgdm::fixed(static_cast<ZdiRealAttribute*>(source)->getValue(), 3)
                                : access.valueToString(source);
        // These kinds have no text form here and are rejected, whatever valueToString returned for
        // them above.
        if (code == ZdiBoolAttribute::classCode || code == ZdiEnumAttribute::classCode ||
            code == ZdiBlobAttribute::classCode || code == ZdiTimeAttribute::classCode ||
            code == ZdiWStringAttribute::classCode || code == ZdiStructAttribute::classCode)
            return nullptr;
        if (type->type_code() == ZdiStringAttributeType::classCode)
            return new ZdiStringAttribute("", type, value);
        return new ZdiCodeListAttribute("", type, value);
    }
    case ZdiDateAttributeType::classCode:
    case ZdiDateTimeAttributeType::classCode: {
        // Date and time share one number: the date times 1000000 plus a six-digit time part. A
        // source with a date alone gets 999999 there, so 20240131 becomes 20240131999999. The
        // widening to 64 bits must come before the multiplication, as the product does not fit
        // into 32.
        std::int64_t dateTime = -1;
        if (code == ZdiIntegerAttribute::classCode)
            dateTime = static_cast<std::int64_t>(static_cast<ZdiIntegerAttribute*>(source)->getValue()) * 1000000 + 999999;
        else if (code == ZdiDateAttribute::classCode)
            dateTime = static_cast<std::int64_t>(static_cast<ZdiDateAttribute*>(source)->getValue()) * 1000000 + 999999;
        else if (code == ZdiDateTimeAttribute::classCode)
            dateTime = static_cast<ZdiDateTimeAttribute*>(source)->getValue();
        else if (textSource)
            dateTime = DRGdmAttribute::parseDateTime(text);
        else
            return nullptr;
        // Only positive values are divided, which drops the time part: 20240131999999 gives
        // 20240131. A value of -1 has to pass unchanged, since the division would turn it into 0.
        if (type->type_code() == ZdiDateAttributeType::classCode)
            return new ZdiDateAttribute("", type, static_cast<std::int32_t>(dateTime > 0 ? dateTime / 1000000 : dateTime));
        return new ZdiDateTimeAttribute("", type, dateTime);
    }
    default:
        break;
    }
    // Kept as it is, now of the type.
    source->setAttributeType(type);
    return source;
}

} // namespace


// Works down recursively through lists and structs to the primitive values. Compare the result
// with the source: the same pointer means nothing needs replacing. The keep flag prevents
// deletion, not change, so a source that fits is re-typed in place even when keep is true.
ZdiAttribute* mapAttribute(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                           ZdiConflictSet* conflicts, bool keep)
{
    if (source == nullptr || type == nullptr)
        return source;
    if (auto* listType = as<ZdiListAttributeType>(type)) {
        if (auto* list = as<ZdiListAttribute>(source)) {
            // Runs backwards because a rejected element is removed, and the indexes still to be
            // visited must not shift.
            for (int i = list->numAttributes() - 1; i >= 0; --i) {
                ZdiAttribute* element = list->getAttribute(static_cast<std::uint32_t>(i));
                // The element still belongs to the list, so keep is true and the call must not
                // delete it.
                ZdiAttribute* mapped = mapAttribute(0, element, listType->getAttributeType(), conflicts, true);
                if (mapped == nullptr)
                    list->removeAttribute(static_cast<std::uint32_t>(i));
                else if (mapped != element)
                    list->setAttribute(static_cast<std::uint32_t>(i), static_cast<ZdiSingleAttribute*>(mapped));
            }
            list->setAttributeType(type);
            return list;
        }
        // A single value for a list type is first fitted to the element type and then wrapped in a
        // list of one.
        ZdiAttribute* mapped = mapAttribute(0, source, listType->getAttributeType(), conflicts, keep);
        // Null and a ready list go straight back; with keep false the inner call has already dealt
        // with a rejected source.
        if (mapped == nullptr || is<ZdiListAttribute>(mapped))
            return mapped;
        auto* list = new ZdiListAttribute("", type);
        // With keep true the mapped object may be the caller's own source, so the list gets a
        // clone and the two never share one object.
        list->addAttribute(static_cast<ZdiSingleAttribute*>(keep ? mapped->clone() : mapped));
        return list;
    }
    if (auto* structType = as<ZdiStructAttributeType>(type)) {
        if (auto* record = as<ZdiStructAttribute>(source)) {
            DRGdmAttribute access;
            // Backwards for the same reason as in lists: members that cannot be converted are
            // removed on the way.
            for (int i = record->numAttributes() - 1; i >= 0; --i) {
                ZdiAttribute* member = record->getAttribute(static_cast<std::uint32_t>(i));
                const std::string name = access.getZOZOName(member);
                ZdiAttributeType* memberType = nullptr;
                for (int j = 0; j < structType->numAttributeTypes() && memberType == nullptr; ++j) {
                    // The search goes by name alone, without a kind test, because a member of
                    // another kind is exactly what the mapping below converts.
                    memberType = findAttributeType(structType->getAttributeType(static_cast<std::uint32_t>(j)),
                                                   name.c_str(), nullptr, false);
                }
                // Members that the struct type does not declare stay in the record with the type
                // they had.
                if (memberType == nullptr)
                    continue;
                ZdiAttribute* mapped = mapAttribute(flags, member, memberType, conflicts, true);
                if (mapped == nullptr)
                    record->removeAttribute(static_cast<std::uint32_t>(i));
                else if (mapped != member)
                    record->setAttribute(static_cast<std::uint32_t>(i), mapped);
            }
            record->setAttributeType(type);
            return record;
        }
        // Nothing but a struct can take a struct type. The rejection adds no conflict here; the
        // caller sees it by the null.
        if (!keep)
            delete source;
        return nullptr;
    }
    // A primitive type: the same kind keeps the value, another kind is made from it.
    if (drgdm::startsWith(type->type_str(), source->type_str())) {
        // The test relies on the type_str() of an attribute type beginning with the type_str() of
        // the attribute kind it describes.
        source->setAttributeType(type);
        return source;
    }
    // A list for a primitive type is reduced to its first element and the others are dropped. An
    // empty list comes back as it is, without taking the type.
    if (auto* list = as<ZdiListAttribute>(source)) {
        if (list->numAttributes() == 0)
            return source;
        ZdiAttribute* first = list->getAttribute(0);
        ZdiAttribute* mapped = mapAttribute(flags, first, type, conflicts, true);
        // If the first element already fits, the call returns that very element, which the list
        // still owns. It has to be cloned before the list is deleted, or the result would be lost
        // with it.
        if (mapped == first)
            mapped = static_cast<ZdiAttribute*>(first->clone());
        if (!keep)
            delete source;
        return mapped;
    }
    ZdiAttribute* made = convertPrimitive(source, type);
    // The message reads the kind of the source, so it must be built before the source is deleted
    // below.
    if (made == nullptr && conflicts != nullptr) {
        drgdm::addPlainConflict(conflicts,
                                drgdm::formatMessage(61) + " " + type->getName() + " ( " +
                                    source->type_str() + ", " + type->type_str() + " )",
                                0, 0);
    }
    // When the value was kept, made is the source itself and must survive even with keep false.
    if (!keep && made != source)
        delete source;
    return made;
}

// Only the first separator is split off and the remainder goes down one level. "A$B$C" matches the
// struct A, passes "B$C" to its members, matches the struct B there, and finds C by its plain
// name.
ZdiAttributeType* findAttributeType(ZdiAttributeType* type, const char* name, ZdiAttribute* attribute,
                                    bool checkKind)
{
    // A path that begins with a separator has no head to compare and finds nothing. The null test
    // also ends the search at a list type without an element type.
    if (type == nullptr || name == nullptr || *name == '$' || *name == '#')
        return nullptr;
    const std::string path(name);
    const auto split = path.find_first_of("$#");
    std::string head = path.substr(0, split);
    const char separator = split == std::string::npos ? '\0' : path[split];
    std::string rest = split == std::string::npos ? std::string() : path.substr(split + 1);
    // Only the last part of a path can name the result. If the name matches but the kind does not,
    // the search goes on below instead of ending here.
    if (rest.empty() && drgdm::equalNoCase(head, type->getZOZOName())) {
        if (attribute == nullptr || !checkKind ||
            drgdm::startsWith(type->type_str(), attribute->type_str()))
            return type;
    }
    // A plain name is handed down unchanged, so it is found at any depth inside lists and structs.
    if (rest.empty())
        rest = head;
    if (auto* list = as<ZdiListAttributeType>(type)) {
        // With "#" the head must be the name of this list, and the remainder is then sought in its
        // element type.
        if (separator == '#' && !drgdm::equalNoCase(head, type->getZOZOName()))
            return nullptr;
        return findAttributeType(list->getAttributeType(), rest.c_str(), attribute, checkKind);
    }
    if (auto* record = as<ZdiStructAttributeType>(type)) {
        if (separator == '$' && !drgdm::equalNoCase(head, type->getZOZOName()))
            return nullptr;
        // Members are searched depth first in the order of declaration, so a hit nested in an
        // early member comes before a later member of the same name.
        for (int i = 0; i < record->numAttributeTypes(); ++i) {
            if (ZdiAttributeType* found = findAttributeType(
                    record->getAttributeType(static_cast<std::uint32_t>(i)), rest.c_str(), attribute, checkKind))
                return found;
        }
    }
    return nullptr;
}

// The kind test is on, but takes effect only when an attribute is given; with a null attribute the
// name alone decides.
ZdiAttributeType* findAttributeType(ZdiSpatialObjectType* owner, const char* name, ZdiAttribute* attribute)
{
    if (owner == nullptr)
        return nullptr;
    for (int i = 0; i < owner->numAttributeTypes(); ++i) {
        if (ZdiAttributeType* found =
                findAttributeType(owner->getAttributeType(static_cast<std::uint32_t>(i)), name, attribute, true))
            return found;
    }
    return nullptr;
}

// The sources are asked in a fixed order: the surface test, the type name of the first geometry,
// the GEOMETRITYPE attribute, and last the class of that geometry.
std::string getSpatialPropertyType(ZdiFeature* feature)
{
    if (feature == nullptr)
        return {};
    if (drgdm::geometry::isSurface(feature))
        return "FLATE";
    // Only the first geometry is looked at; the count is tested first because a feature may have
    // none.
    ZdiSpatialPropertyObject* first = feature->numSpatials() > 0 ? feature->getSpatial(0) : nullptr;
    if (first != nullptr && first->getSpatialObjectType() != nullptr &&
        !first->getSpatialObjectType()->getName().empty())
        return first->getSpatialObjectType()->getName();
    DRGdmAttribute access;
    // Once this attribute exists it settles the answer. Text is returned as it stands, a number
    // goes through the table, and an unlisted number or another kind gives an empty name without
    // trying the geometry's class.
    if (ZdiAttribute* kind = access.getAttribute(feature, "GEOMETRITYPE", 0)) {
        if (auto* text = as<ZdiStringAttribute>(kind))
            return text->getValue();
        if (auto* number = as<ZdiIntegerAttribute>(kind)) {
            switch (number->getValue()) {
            case 1: return "PUNKT";
            case 2: case 4: case 7: case 9: return "LINJE";
            case 3: case 5: return "KURVE";
            case 6: return "SVERM";
            case 8: return "TEKST";
            case 10: return "FLATE";
            case 11: return "TRASE";
            case 12: return "NODE";
            case 99: return "HULL";
            default: return {};
            }
        }
        return {};
    }
    // Reached only without GEOMETRITYPE. A geometry that has a type with an empty name is not
    // judged by its class and gives an empty result.
    if (first != nullptr && first->getSpatialObjectType() == nullptr) {
        if (is<ZdiSinglePoint>(first))
            return "PUNKT";
        if (is<ZdiCurveSegment>(first))
            return "KURVE";
    }
    return {};
}

// True means that the type was set, not that every attribute could be fitted; failed conversions
// of primitive values show up in the conflict set.
bool setNewFeatureType(ZdiFeature* feature, ZdiFeatureType* type, bool /*flag*/,
                       ZdiConflictSet* conflicts)
{
    if (feature == nullptr || type == nullptr)
        return false;
    feature->setSpatialObjectType(type);
    DRGdmAttribute access;
    // A forward loop is enough because nothing is removed: undeclared attributes and those that
    // cannot be converted stay on the feature as they are.
    for (int i = 0; i < feature->numAttributes(); ++i) {
        ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        const std::string name = access.getZOZOName(attribute);
        // Null is passed for the attribute so that the name alone counts; with the kind test, an
        // integer would not find a declared real type and would never be converted.
        ZdiAttributeType* attributeType = findAttributeType(type, name.c_str(), nullptr);
        if (attributeType == nullptr)
            continue;
        // The feature still owns the attribute, so keep is true and only a different result is put
        // in its place.
        ZdiAttribute* mapped = mapAttribute(0, attribute, attributeType, conflicts, true);
        if (mapped != nullptr && mapped != attribute)
            feature->setAttribute(static_cast<std::uint32_t>(i), mapped);
    }
    return true;
}

} // namespace drgdm::types
