/*
 * Attribute access by path, theme codes, date and constraint texts, and geometry walks over the
 * object classes. A path is split one component at a time: "$" or "." steps inward, and "#" with
 * closed digits picks a list element. setAttribute is the central writer: it finds type and
 * existing attribute by folded name, then merges, replaces or adds. setAttributeFromText and
 * getHeightAttribute store through it, while setCodeOfFeature edits theme attributes directly.
 * Loops that remove attributes move their index on only when nothing was removed, since later
 * attributes shift down.
 */
#include "DRGdmTypeSupport.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <unordered_set>

#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiArc.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "string_ex.h"

namespace DRGdmTypeSupport {

namespace {

// The byte 0xD8 is the ISO 8859-1 form of the second letter. Names are compared with this constant
// byte by byte, without folding, so neither a UTF-8 nor a lower-case spelling matches.
const char* const heightName = "H\xD8" "YDE";

// Compares the exact class code: an object of a derived class with a code of its own gives null.
// Where derived classes must be accepted, the code below uses dynamic_cast instead.
template <class T>
T* as(ZdiBase* object)
{
    return object != nullptr && object->type_code() == T::classCode ? static_cast<T*>(object)
                                                                   : nullptr;
}

template <class T>
bool is(const ZdiBase* object)
{
    return object != nullptr && object->type_code() == T::classCode;
}

// The attribute name fold table: a-z, 0xE0-0xFF (but 0xF7) and 25 further codes.
const std::array<unsigned char, 256>& foldTable()
{
    // Built on first use and constant afterwards; the language makes the initialisation of a local
    // static thread-safe.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<unsigned char>(i);
        for (int c = 'a'; c <= 'z'; ++c)
            t[c] = static_cast<unsigned char>(c - 0x20);
        // In ISO 8859-1 these codes lie 0x20 above their capitals, so 0xE5 becomes 0xC5. 0xF7 and
        // 0xD7 are arithmetic signs rather than a pair of letters, hence the exception.
        for (int c = 0xE0; c <= 0xFF; ++c) {
            if (c != 0xF7)
                t[c] = static_cast<unsigned char>(c - 0x20);
        }
        const unsigned char extra[][2] = {
            {0x81, 0x9A}, {0x84, 0xB6}, {0x85, 0xB7}, {0x86, 0x8F}, {0x88, 0xD2},
            {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE},
            {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
            {0x97, 0xEB}, {0x98, 0xED}, {0x9A, 0x8A}, {0x9B, 0x9D}, {0x9C, 0x8C},
            {0xA0, 0xB7}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA4, 0xA5}};
        for (const auto& pair : extra)
            t[pair[0]] = pair[1];
        return t;
    }();
    return table;
}

// Cuts the first component off the path (at "$", "#" or "."); "." is reported as "$".
// After "#", digits closed by a further "#" set the index.
void splitPath(std::string& path, std::string& rest, char& separator, int& index)
{
    const std::size_t p = path.find_first_of("$#.");
    if (p == std::string::npos) {
        // A path without separator is its own last component; the blank tells callers so.
        rest.clear();
        separator = ' ';
        return;
    }
    rest = path.substr(p + 1);
    separator = path[p] == '.' ? '$' : path[p];
    path.resize(p);
    // "A#2#B" leaves path "A", index 2 and rest "B". Without the second "#" the digits stay in the
    // rest and the index keeps the caller's value.
    if (!rest.empty() && separator == '#' && rest[0] >= '0' && rest[0] <= '9') {
        const std::size_t close = rest.find('#');
        if (close != std::string::npos) {
            index = DRGdmText::leadingInt(rest);
            rest = rest.substr(close + 1);
        }
    }
}

bool isGeoHolder(ZdiBase* object)
{
    return dynamic_cast<ZdiGeoObject*>(object) != nullptr;
}

} // namespace

// Both sides go through the table once, so it does not matter which of them is in capitals. Two
// empty names are equal, so callers that must not match nameless attributes have to test for that
// themselves.
bool nameEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    const auto& t = foldTable();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because char may be signed: a code above 0x7F would otherwise index
        // before the table.
        if (t[static_cast<unsigned char>(a[i])] != t[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

// The type's name wins over the attribute's own, which is why attributes made with a type can be
// left nameless. A type with an empty ZOZO name falls back to its plain name.
std::string getZOZOName(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return {};
    const ZdiAttributeType* type = attribute->getAttributeType();
    if (type == nullptr)
        return attribute->getName();
    std::string name = type->getZOZOName();
    return name.empty() ? type->getName() : name;
}

// Matches the first path component against this attribute and calls itself for the remainder. The
// index counts list elements unless the path brings its own between "#" signs. Null means no
// match, an index out of range or an empty path.
ZdiAttribute* findAttribute(ZdiAttribute* attribute, const std::string& path, int index)
{
    if (attribute == nullptr || path.empty())
        return nullptr;
    std::string head = path;
    std::string rest;
    char separator = ' ';
    int working = index;
    splitPath(head, rest, separator, working);
    const ZdiAttributeType* type = attribute->getAttributeType();
    // Either the attribute's own name or the ZOZO name of its type may match.
    if (!nameEqual(head, attribute->getName()) &&
        !(type != nullptr && nameEqual(head, type->getZOZOName())))
        return nullptr;
    // The path ends here, so the attribute itself is the answer, and that exists only at position
    // 0.
    if (rest.empty())
        return working == 0 ? attribute : nullptr;
    if (auto* structure = as<ZdiStructAttribute>(attribute)) {
        // After "#" the rest still begins with the element's own name. For "S#0#S$X" it is "S$X",
        // and the second split leaves "X", which the members can match.
        if (separator == '#') {
            std::string again = rest;
            std::string after;
            char ignored = ' ';
            splitPath(again, after, ignored, working);
            rest = after;
        }
        // The first member that yields a result wins; the others are not searched.
        for (int i = 0; i < structure->numAttributes(); ++i) {
            if (ZdiAttribute* found = findAttribute(structure->getAttribute(i), rest, working))
                return found;
        }
        return nullptr;
    }
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        // With "$" the list's name also stands for its elements, so the element gets the whole
        // path: "L$X" at index 1 searches element 1 for "L$X". With "#" the element gets only what
        // follows the digits.
        if (separator != '#')
            rest = path;
        if (working >= 0 && working < list->numAttributes())
            return findAttribute(list->getAttribute(working), rest, 0);
        return nullptr;
    }
    // A single value may be addressed like a list of one: "A#0#A" comes back here as "A" with
    // index 0 and finds the attribute itself.
    if (separator == '#')
        return findAttribute(attribute, rest, working);
    return nullptr;
}

// Geo objects and the two position classes that carry attributes are the possible holders. Others
// report 0, so loops over them do nothing.
int numAttributes(ZdiBase* holder)
{
    if (auto* geo = dynamic_cast<ZdiGeoObject*>(holder))
        return geo->numAttributes();
    if (auto* p2 = as<ZdiPosition2DWAttributes>(holder))
        return p2->numAttributes();
    if (auto* p3 = as<ZdiPosition3DWAttributes>(holder))
        return p3->numAttributes();
    return 0;
}

// Must know the same holders as numAttributes, since callers use that count as the limit for this
// index.
ZdiAttribute* attributeAt(ZdiBase* holder, int index)
{
    if (auto* geo = dynamic_cast<ZdiGeoObject*>(holder))
        return geo->getAttribute(index);
    if (auto* p2 = as<ZdiPosition2DWAttributes>(holder))
        return p2->getAttribute(index);
    if (auto* p3 = as<ZdiPosition3DWAttributes>(holder))
        return p3->getAttribute(index);
    return nullptr;
}

// Asks each top-level attribute in turn, so the first match in holder order wins.
ZdiAttribute* getAttribute(ZdiBase* holder, const std::string& path, int index,
                           ZdiConflictSet* conflicts)
{
    if (holder == nullptr || index < 0)
        return nullptr;
    const int n = numAttributes(holder);
    for (int i = 0; i < n; ++i) {
        if (ZdiAttribute* found = findAttribute(attributeAt(holder, i), path, index))
            return found;
    }
    if (auto* feature = as<ZdiFeature>(holder)) {
        // The height may be derived from the geometry when no attribute carries it. That path can
        // add an attribute to the feature, so this look-up is not purely reading.
        if (path == heightName && index == 0)
            return getHeightAttribute(feature, conflicts);
    }
    return nullptr;
}

namespace {

// What one level of the deletion tells the level above it.
struct Outcome {
    // The attribute itself is to be taken out, which only its holder can do.
    bool remove = false;
    // Something deeper has already been taken out, so the search can stop.
    bool done = false;
};

// Follows the path downwards and lets the removal travel back up: a level never deletes itself but
// asks its holder to. A list or struct emptied on the way asks for the same, so no empty shell
// stays behind.
Outcome deleteFrom(ZdiAttribute* attribute, const std::string& path, int index)
{
    if (attribute == nullptr)
        return {};
    if (path.empty())
        return {false, true};
    std::string head = path;
    std::string rest;
    char separator = ' ';
    int working = index;
    splitPath(head, rest, separator, working);
    const ZdiAttributeType* type = attribute->getAttributeType();
    // Stricter than findAttribute: a typed attribute is matched by the ZOZO name of its type only,
    // an untyped one by its own name.
    const std::string name = type != nullptr ? type->getZOZOName() : attribute->getName();
    if (!nameEqual(head, name))
        return {};
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        // The path ends at the list, so the whole list goes, whatever the index.
        if (separator == ' ')
            return {true, false};
        Outcome last;
        const int n = list->numAttributes();
        if (working < n) {
            // As in findAttribute, elements go by the list's name after "$" and by the rest of the
            // path after "#".
            const std::string sub = separator == '$' ? path : rest;
            // A negative index starts at element 0 and works through all elements; otherwise
            // exactly one is tried.
            int position = working < 0 ? 0 : working;
            int remaining = working < 0 ? n : 1;
            while (remaining-- > 0 && position < list->numAttributes()) {
                const Outcome o = deleteFrom(list->getAttribute(position), sub, 0);
                last = o;
                if (o.remove) {
                    // The next element moves into this position, so the position advances only
                    // when the element stayed.
                    list->removeAttribute(position);
                    last.done = true;
                } else {
                    ++position;
                }
            }
        }
        // For "L#1#L" on three elements, element 1 goes, two remain, and the answer is not to
        // remove the list but to report the work as done.
        return {list->numAttributes() == 0, last.done};
    }
    if (auto* structure = as<ZdiStructAttribute>(attribute)) {
        if (separator == ' ')
            return {true, false};
        if (structure->numAttributes() == 0)
            return {};
        Outcome last;
        for (int i = 0; i < structure->numAttributes(); ++i) {
            const Outcome o = deleteFrom(structure->getAttribute(i), rest, working);
            last = o;
            if (o.remove) {
                structure->removeAttribute(i);
                last.done = true;
                // Only the first matching member is deleted; leaving at once also avoids using an
                // index that has shifted.
                break;
            }
            if (o.done)
                break;
        }
        return {structure->numAttributes() == 0, last.done};
    }
    // A plain value has nothing below it, so it goes only when the path ends at its name.
    return {separator == ' ', false};
}

} // namespace

// Deletes at most one top-level attribute, or parts within one, and returns at the first that
// reports a result.
bool deleteAttribute(ZdiGeoObject* object, const std::string& path, int index)
{
    if (object == nullptr)
        return false;
    for (int i = 0; i < object->numAttributes(); ++i) {
        const Outcome o = deleteFrom(object->getAttribute(i), path, index);
        // Nothing below could take the attribute out of the object, so that falls to this loop.
        if (o.remove) {
            object->removeAttribute(i);
            return true;
        }
        if (o.done)
            return true;
    }
    return false;
}

namespace {

// Copies the source's value into the target when their kinds allow it.
bool mergeAttributes(ZdiAttribute* target, ZdiAttribute* source, ZdiConflictSet* conflicts)
{
    // Equal class codes are what make the static_casts of the source in this block valid.
    if (target->type_code() == source->type_code()) {
        if (auto* list = as<ZdiListAttribute>(target)) {
            auto* from = static_cast<ZdiListAttribute*>(source);
            // The target object stays and only its contents are exchanged, so pointers to the list
            // remain usable. The elements are cloned because setAttribute deletes the source after
            // a successful merge.
            list->clearAttributes();
            for (int i = 0; i < from->numAttributes(); ++i) {
                if (ZdiSingleAttribute* element = from->getAttribute(i))
                    list->addAttribute(static_cast<ZdiSingleAttribute*>(element->clone()));
            }
            // Brings the copied elements in line with the type the target keeps.
            if (list->getAttributeType() != nullptr)
                DRGdmType().mapAttribute(1, list, list->getAttributeType(), conflicts, true);
            return true;
        }
        if (auto* structure = as<ZdiStructAttribute>(target)) {
            auto* from = static_cast<ZdiStructAttribute*>(source);
            structure->clearAttributes();
            for (int i = 0; i < from->numAttributes(); ++i) {
                if (ZdiAttribute* member = from->getAttribute(i))
                    structure->addAttribute(static_cast<ZdiAttribute*>(member->clone()));
            }
            if (structure->getAttributeType() != nullptr)
                DRGdmType().mapAttribute(1, structure, structure->getAttributeType(), conflicts,
                                         true);
            return true;
        }
        // Not merged; the refusal makes setAttribute put the new attribute in place of the old
        // one.
        if (is<ZdiEnumAttribute>(target) || is<ZdiBlobAttribute>(target))
            return false;
// The cast is checked on the target only, which suffices because both class codes are equal here.
#define ZS_COPY_VALUE(Class)                                                                   \
    if (auto* t = as<Class>(target)) {                                                         \
        t->setValue(static_cast<Class*>(source)->getValue());                                  \
        return true;                                                                           \
    }
        ZS_COPY_VALUE(ZdiBoolAttribute)
        ZS_COPY_VALUE(ZdiCharAttribute)
        ZS_COPY_VALUE(ZdiIntegerAttribute)
        ZS_COPY_VALUE(ZdiInteger64Attribute)
        ZS_COPY_VALUE(ZdiRealAttribute)
        ZS_COPY_VALUE(ZdiStringAttribute)
        ZS_COPY_VALUE(ZdiCodeListAttribute)
        ZS_COPY_VALUE(ZdiWStringAttribute)
        ZS_COPY_VALUE(ZdiTimeAttribute)
        ZS_COPY_VALUE(ZdiDateAttribute)
        ZS_COPY_VALUE(ZdiDateTimeAttribute)
#undef ZS_COPY_VALUE
        return true;
    }
    // Across kinds, conversions exist only between the integer kinds and from a 32-bit integer to
    // text; other pairs end in false and leave the target as it was.
    if (auto* t = as<ZdiStringAttribute>(target)) {
        if (auto* s = as<ZdiIntegerAttribute>(source)) {
            t->setValue(DRGdmText::decimal(s->getValue()));
            return true;
        }
    }
    if (auto* t = as<ZdiIntegerAttribute>(target)) {
        if (auto* s = as<ZdiInteger64Attribute>(source)) {
            if (s->getValue() >= INT_MAX)
                return false;
            t->setValue(static_cast<std::int32_t>(s->getValue()));
            return true;
        }
    }
    if (auto* t = as<ZdiInteger64Attribute>(target)) {
        if (auto* s = as<ZdiIntegerAttribute>(source)) {
            t->setValue(s->getValue());
            return true;
        }
    }
    return false;
}

// setAttribute uses this to tell whether a value fits a type: the type's type_str has to begin
// with the value's type_str.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The value of a primitive kind made from a text, or null for other kinds.
ZdiAttribute* valueOfType(ZdiAttributeType* type, const std::string& text)
{
    if (is<ZdiStringAttributeType>(type))
        return new ZdiStringAttribute("", type, text);
    if (is<ZdiCodeListAttributeType>(type))
        return new ZdiCodeListAttribute("", type, text);
    if (is<ZdiWStringAttributeType>(type))
        return new ZdiWStringAttribute("", type, text);
    if (is<ZdiIntegerAttributeType>(type))
        return new ZdiIntegerAttribute("", type, DRGdmText::leadingInt(text));
    if (is<ZdiInteger64AttributeType>(type))
        return new ZdiInteger64Attribute("", type, DRGdmText::leadingInt64(text));
    if (is<ZdiRealAttributeType>(type))
        return new ZdiRealAttribute("", type, DRGdmText::leadingDouble(text));
    // A text counts as true by its first character alone, so "Ja", "true" and "1" are true, while
    // "0", "no" and an empty text are false.
    if (is<ZdiBoolAttributeType>(type))
        return new ZdiBoolAttribute("", type,
                                    !text.empty() && std::string("Jj1YyTt").find(text[0]) != std::string::npos);
    // The first character is kept, and an empty text is stored as an asterisk.
    if (is<ZdiCharAttributeType>(type))
        return new ZdiCharAttribute("", type, text.empty() ? '*' : text[0]);
    return nullptr;
}

// Stores a text in an existing attribute by its kind; a list takes it in its first item.
void valueFromText(ZdiAttribute* attribute, const std::string& text)
{
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        // An empty list stays empty: no element is made for the text.
        if (list->numAttributes() > 0)
            valueFromText(list->getAttribute(0), text);
    } else if (auto* s = dynamic_cast<ZdiStringAttribute*>(attribute)) {
        s->setValue(text);
    } else if (auto* w = as<ZdiWStringAttribute>(attribute)) {
        w->setValue(text);
    } else if (auto* i = as<ZdiIntegerAttribute>(attribute)) {
        i->setValue(DRGdmText::leadingInt(text));
    } else if (auto* l = as<ZdiInteger64Attribute>(attribute)) {
        l->setValue(DRGdmText::leadingInt64(text));
    } else if (auto* r = as<ZdiRealAttribute>(attribute)) {
        r->setValue(DRGdmText::leadingDouble(text));
    } else if (auto* b = as<ZdiBoolAttribute>(attribute)) {
        b->setValue(!text.empty() && std::string("Jj1YyTt").find(text[0]) != std::string::npos);
    } else if (auto* c = as<ZdiCharAttribute>(attribute)) {
        // A text of two or more characters leaves the old character unchanged, unlike valueOfType,
        // which cuts it to the first.
        if (text.size() <= 1)
            c->setValue(text.empty() ? '*' : text[0]);
    }
}

} // namespace

// Stores a value under a name and returns the attribute that now holds it: the old one after a
// merge, the list for list types, otherwise the value itself or its mapped form. Once the
// arguments have passed the first test, do not use the passed value afterwards, since it may have
// been merged and deleted or replaced by mapping.
ZdiAttribute* setAttribute(ZdiGeoObject* object, ZdiFeatureType* featureType,
                           const std::string& name, ZdiAttribute* value,
                           ZdiConflictSet* conflicts)
{
    if (object == nullptr || value == nullptr || name.empty())
        return nullptr;
    // Gives the mapping calls a set to write to when the caller has none; its entries vanish on
    // return.
    ZdiConflictSet privateSet;
    if (conflicts == nullptr)
        conflicts = &privateSet;
    // Without an explicit feature type, the feature's own is used.
    if (featureType == nullptr) {
        if (auto* feature = as<ZdiFeature>(object))
            featureType = as<ZdiFeatureType>(feature->getSpatialObjectType());
    }
    ZdiAttributeType* type = nullptr;
    if (featureType != nullptr) {
        for (int i = 0; i < featureType->numAttributeTypes() && type == nullptr; ++i) {
            ZdiAttributeType* candidate = featureType->getAttributeType(i);
            if (candidate != nullptr && nameEqual(candidate->getZOZOName(), name))
                type = candidate;
        }
    }
    // The position is kept besides the pointer because replacing the attribute further down needs
    // the index.
    int existingIndex = -1;
    for (int i = 0; i < object->numAttributes(); ++i) {
        if (nameEqual(getZOZOName(object->getAttribute(i)), name)) {
            existingIndex = i;
            break;
        }
    }
    ZdiAttribute* existing = existingIndex >= 0 ? object->getAttribute(existingIndex) : nullptr;
    // A name unknown to the feature type can still be typed by the attribute already present.
    if (type == nullptr && existing != nullptr)
        type = existing->getAttributeType();

    ZdiAttribute* result = nullptr;
    if (auto* listType = as<ZdiListAttributeType>(type)) {
        // One element: the first one is set, or the list is made with it.
        ZdiAttributeType* elementType = listType->getAttributeType();
        // An existing attribute that is no list gives null here; a new list then takes its place
        // at the end.
        auto* list = as<ZdiListAttribute>(existing);
        const bool made = list == nullptr;
        if (made)
            list = new ZdiListAttribute(name, listType);
        ZdiAttribute* element = value;
        // A value of another kind is converted to the element type first, and from then on only
        // the mapped element counts.
        if (elementType != nullptr && !startsWith(elementType->type_str(), value->type_str()))
            element = DRGdmType().mapAttribute(0, value, elementType, conflicts, false);
        auto* single = dynamic_cast<ZdiSingleAttribute*>(element);
        // Catches a failed mapping as well as a value that cannot be a list element. Only a list
        // made here is deleted, as an existing one belongs to the object.
        if (single == nullptr) {
            delete element;
            if (made)
                delete list;
            return nullptr;
        }
        if (single->getAttributeType() == nullptr)
            single->setAttributeType(elementType);
        // Element 0 is merged if possible and otherwise replaced; further elements of an existing
        // list stay as they are.
        if (list->numAttributes() > 0 && mergeAttributes(list->getAttribute(0), single, conflicts))
            delete single;
        else if (list->numAttributes() > 0)
            list->setAttribute(0, single);
        else
            list->addAttribute(single);
        result = list;
    } else {
        // Struct types are left out of this check, so a struct value is neither reported nor
        // mapped here.
        if (type != nullptr && !is<ZdiStructAttributeType>(type) &&
            !startsWith(type->type_str(), value->type_str())) {
            drgdm::addPlainConflict(conflicts,
                        "DRGdmAttribute::setAttribute : mismatch attributetype and attribute.\n"
                        "ZOZOName : " + type->getZOZOName() + ", attribute is : " +
                            value->type_str() + ", AttributeType : " + type->type_str() + "\n",
                        0);
            value = DRGdmType().mapAttribute(0, value, type, conflicts, false);
            if (value == nullptr)
                return nullptr;
        }
        // Merging keeps the old attribute object and makes the new one superfluous, so it is
        // deleted.
        if (existing != nullptr && mergeAttributes(existing, value, conflicts)) {
            delete value;
            result = existing;
        } else {
            result = value;
        }
        // An attribute without a type needs a name of its own, or later look-ups by name would not
        // find it.
        if (result->getAttributeType() == nullptr) {
            if (type != nullptr)
                result->setAttributeType(type);
            else if (result->getName().empty())
                result->setName(name);
        }
    }
    // Nothing was added or removed since the search, so existingIndex still points at the old
    // attribute. After a merge both pointers are equal and nothing has to be stored.
    if (existing == nullptr)
        object->addAttribute(result);
    else if (result != existing)
        object->setAttribute(static_cast<std::uint32_t>(existingIndex), result);
    return result;
}

// Tries three ways in turn: a value made for the type declared on the object, a new text in an
// attribute already there, and finally an untyped string attribute. A null result can also mean
// that an existing attribute was changed in place.
ZdiAttribute* setAttributeFromText(ZdiGeoObject* object, const std::string& name,
                                   const std::string& text, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return nullptr;
    auto* spatial = dynamic_cast<ZdiSpatialObject*>(object);
    ZdiSpatialObjectType* owner = spatial != nullptr ? spatial->getSpatialObjectType() : nullptr;
    // An empty text skips the typed way, so it can clear an existing string but makes no value by
    // type.
    if (owner != nullptr && !name.empty() && !text.empty()) {
        for (int i = 0; i < owner->numAttributeTypes(); ++i) {
            ZdiAttributeType* type = owner->getAttributeType(i);
            if (type == nullptr || !nameEqual(type->getZOZOName(), name))
                continue;
            if (ZdiAttribute* value = valueOfType(type, text))
                return setAttribute(object, nullptr, name, value, conflicts);
            // The name was found but its kind cannot be made from a text; looking at further types
            // would not help.
            break;
        }
    }
    if (ZdiAttribute* found = getAttribute(object, name, 0, conflicts)) {
        valueFromText(found, text);
        return nullptr;
    }
    return setAttribute(object, nullptr, name, new ZdiStringAttribute("", nullptr, text), conflicts);
}

namespace {

// Accepts "TEMA" itself or exactly one character before it, such as "LTEMA"; "XLTEMA" is too long.
// The comparison is case-sensitive.
bool isThemeName(const std::string& name)
{
    return name == "TEMA" || (name.size() == 5 && name.compare(1, 4, "TEMA") == 0);
}

// With this code setCodeOfFeature cleans up the theme attributes and returns before it stores
// anything.
constexpr int noCode = 2147483647;

} // namespace

// Appends to the codes without clearing them, so getName can gather over several attributes in one
// vector.
void getFeatureCodes(ZdiAttribute* attribute, std::vector<long>& codes)
{
    if (attribute == nullptr)
        return;
    const ZdiAttributeType* type = attribute->getAttributeType();
    const std::string name = type != nullptr ? type->getZOZOName() : attribute->getName();
    if (name.empty() || !isThemeName(name))
        return;
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        // The elements go through the same name test as the list, so an element without a theme
        // name adds nothing.
        for (int i = 0; i < list->numAttributes(); ++i)
            getFeatureCodes(list->getAttribute(i), codes);
    } else if (auto* integer = as<ZdiIntegerAttribute>(attribute)) {
        codes.push_back(integer->getValue());
    } else if (auto* text = dynamic_cast<ZdiStringAttribute*>(attribute)) {
        // Only the leading number of a text counts.
        codes.push_back(DRGdmText::leadingInt(text->getValue()));
    }
}

namespace {

// Maps a geometry name to the letter before "TEMA": KURVE gives "L" and so "LTEMA". An unknown
// name gives no letter, which leaves plain "TEMA".
std::string themePrefix(const std::string& name)
{
    static const char* const points[] = {"PUNKT", "SVERM", "SYMBOL"};
    static const char* const lines[] = {"LINJE", "KURVE", "BUE", "BUEP", "SIRKEL",
                                        "SIRKELP", "KLOTOIDE", "BEZIER", "TRASE"};
    for (const char* p : points) {
        if (name == p)
            return "P";
    }
    for (const char* l : lines) {
        if (name == l)
            return "L";
    }
    if (name == "FLATE")
        return "F";
    if (name == "TEKST")
        return "T";
    return {};
}

// Works in three steps: choose the theme name from the geometry, clear out theme attributes that
// do not fit, then store the code in what is left or in a new attribute. Problems are reported as
// conflicts, while the result is true on every path.
bool setCodeOfFeature(ZdiFeature* feature, int code, const std::string& geometryName, bool add,
                      ZdiConflictSet* conflicts)
{
    // Negative identifiers are reported as 0.
    const std::int64_t id = feature->getPersistentID() < 0 ? 0 : feature->getPersistentID();
    auto* featureType = as<ZdiFeatureType>(feature->getSpatialObjectType());
    std::map<std::string, ZdiAttributeType*> themeTypes;
    if (featureType != nullptr) {
        for (int i = 0; i < featureType->numAttributeTypes(); ++i) {
            ZdiAttributeType* type = featureType->getAttributeType(i);
            if (type == nullptr)
                continue;
            const std::string zozo = type->getZOZOName();
            // Only names with a prefix letter are gathered; a declared plain "TEMA" is not among
            // them.
            if (zozo.size() == 5 && zozo.compare(1, 4, "TEMA") == 0)
                themeTypes.emplace(zozo, type);
        }
    }
    // The type of the first spatial overrules the name passed by the caller.
    std::string name = geometryName;
    if (feature->numSpatials() > 0 && feature->getSpatial(0) != nullptr &&
        feature->getSpatial(0)->getSpatialObjectType() != nullptr)
        name = feature->getSpatial(0)->getSpatialObjectType()->getName();
    const std::string themeName = name.empty() ? std::string() : themePrefix(name) + "TEMA";
    ZdiAttributeType* themeType = nullptr;
    // A feature type without theme attributes is not reported. If it has some, but not for this
    // geometry, the conflict is added and the code is still stored untyped below.
    if (!themeTypes.empty()) {
        auto it = themeTypes.find(themeName);
        if (it == themeTypes.end())
            DRGDM::addConflict(64, 21, 0, id, nullptr, conflicts, themeName,
                               featureType != nullptr ? featureType->getName() : "objektet");
        else
            themeType = it->second;
    }
    const bool listType = is<ZdiListAttributeType>(themeType);
    const bool integerType = is<ZdiIntegerAttributeType>(themeType);
    ZdiAttributeType* itemType =
        listType ? static_cast<ZdiListAttributeType*>(themeType)->getAttributeType() : nullptr;

    ZdiAttribute* existing = nullptr;
    // The index moves on only past attributes that stay. The first attribute with the right name
    // becomes the one to change.
    for (int i = 0; i < feature->numAttributes();) {
        ZdiAttribute* attribute = feature->getAttribute(i);
        const std::string attributeName = getZOZOName(attribute);
        if (attributeName == themeName) {
            if (existing == nullptr) {
                bool remove = false;
                if (themeType != nullptr) {
                    // The form on the feature has to agree with the type: a single integer under a
                    // list type, or a list under an integer type, is removed and built anew below.
                    if (is<ZdiIntegerAttribute>(attribute) && listType) {
                        remove = true;
                    } else if (auto* list = as<ZdiListAttribute>(attribute); list && integerType) {
                        if (list->numAttributes() != 1)
                            DRGDM::addConflict(66, 21, 0, id, nullptr, conflicts);
                        remove = true;
                    }
                }
                if (remove) {
                    feature->removeAttribute(i);
                    continue;
                }
                existing = attribute;
            } else if (!add) {
                // When the code replaces the old ones, duplicates of the theme attribute go as
                // well; with add they are kept.
                feature->removeAttribute(i);
                continue;
            }
        } else if (attributeName.size() == 5 && attributeName.compare(1, 4, "TEMA") == 0) {
            // Themes for another geometry go: once the feature is a curve with "LTEMA", an old
            // "PTEMA" is dropped. Plain "TEMA" has only four characters and is not caught here.
            feature->removeAttribute(i);
            continue;
        }
        ++i;
    }
    if (code == noCode)
        return true;
    // A typed attribute gets its name from the type, so it needs none of its own.
    const std::string newName = themeType != nullptr ? std::string() : themeName;
    if (existing != nullptr) {
        if (auto* integer = as<ZdiIntegerAttribute>(existing)) {
            if (add) {
                // The type allows a single integer, so a second attribute is worth a conflict, but
                // it is added all the same.
                if (integerType)
                    DRGDM::addConflict(65, 21, 0, id, nullptr, conflicts);
                feature->addAttribute(new ZdiIntegerAttribute(newName, themeType, code));
            } else {
                integer->setValue(code);
            }
        } else if (auto* list = as<ZdiListAttribute>(existing)) {
            if (add) {
                // A code already in the list is not stored twice: adding 4001 to 4001, 4002 gives
                // a conflict and leaves the list as it is, while 4003 is appended.
                for (int i = 0; i < list->numAttributes(); ++i) {
                    auto* element = as<ZdiIntegerAttribute>(list->getAttribute(i));
                    if (element == nullptr) {
                        DRGDM::addConflict(67, 21, 0, id, nullptr, conflicts);
                    } else if (element->getValue() == code) {
                        DRGDM::addConflict(68, 0, 0, id, nullptr, conflicts);
                        return true;
                    }
                }
                list->addAttribute(new ZdiIntegerAttribute("", itemType, code));
            } else {
                // Cut from the end so that element 0 survives and can take the new code; further
                // codes are lost on purpose when add is false.
                while (list->numAttributes() > 1)
                    list->removeAttribute(static_cast<std::uint32_t>(list->numAttributes() - 1));
                if (list->numAttributes() == 0)
                    list->addAttribute(new ZdiIntegerAttribute("", itemType, code));
                else if (auto* first = as<ZdiIntegerAttribute>(list->getAttribute(0)))
                    first->setValue(code);
                else
                    DRGDM::addConflict(67, 21, 0, id, nullptr, conflicts);
            }
        }
        return true;
    }
    if (integerType) {
        feature->addAttribute(new ZdiIntegerAttribute("", themeType, code));
    } else if (listType) {
        auto* list = new ZdiListAttribute("", themeType);
        list->addAttribute(new ZdiIntegerAttribute("", itemType, code));
        feature->addAttribute(list);
    } else if (themeType == nullptr) {
        feature->addAttribute(new ZdiIntegerAttribute(themeName, nullptr, code));
    }
    return true;
}

} // namespace

// Cleans the arguments once and then applies them to one feature or to each feature of a dataset.
// For a dataset the result is true even when it holds no feature; other objects give false.
bool setFeatureCodeAndType(ZdiGeoObject* object, int code, const char* name, bool add,
                           ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    if (code <= 0) {
        DRGDM::addConflict(69, 21, 0, 0, nullptr, conflicts);
        return false;
    }
    std::string geometryName = name != nullptr ? std::string(name).substr(0, 19) : std::string();
    // Capitals are needed because themePrefix compares exactly. Anything from a comma on is
    // dropped, so "kurve,2" becomes "KURVE" and leads to "LTEMA".
    geometryName = DRGdmText::toUpper(geometryName);
    if (const std::size_t comma = geometryName.find(','); comma != std::string::npos)
        geometryName.resize(comma);
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i) {
            if (auto* feature = as<ZdiFeature>(set->getComposite(i)))
                setCodeOfFeature(feature, code, geometryName, add, conflicts);
        }
        return true;
    }
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr)
        return false;
    return setCodeOfFeature(feature, code, geometryName, add, conflicts);
}

// Uses a height attribute that exists already, or else takes the Z value of the first position of
// the first spatial and stores it on the feature as a real attribute.
ZdiAttribute* getHeightAttribute(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr || feature->numSpatials() == 0)
        return nullptr;
    for (int i = 0; i < feature->numAttributes(); ++i) {
        ZdiAttribute* attribute = feature->getAttribute(i);
        // An existing height of another kind gives null and is neither converted nor overwritten.
        if (getZOZOName(attribute) == heightName)
            return is<ZdiRealAttribute>(attribute) ? attribute : nullptr;
    }
    ZdiPosition* position = nullptr;
    ZdiSpatialPropertyObject* spatial = feature->getSpatial(0);
    // Positions come from the first vertex of a polyline or from a single point; a curve of
    // another shape gives no height.
    if (auto* curve = as<ZdiCurveSegment>(spatial)) {
        auto* line = as<ZdiPolyline>(curve->getShape());
        if (line != nullptr && line->numPositions() > 0)
            position = line->getPosition(0);
    } else if (auto* point = as<ZdiSinglePoint>(spatial)) {
        position = point->getPosition();
    }
    // A position without Z ends the search, so no made-up height is stored.
    auto* position3D = dynamic_cast<ZdiPosition3D*>(position);
    if (position3D == nullptr)
        return nullptr;
    setAttribute(feature, nullptr, heightName, new ZdiRealAttribute("", nullptr, position3D->getZ()),
                 conflicts);
    return nullptr;
}

namespace {

// Builds the path while going down, so that each entry holds the full way from the object to the
// attribute. With leavesOnly set, structs and lists are walked but not listed themselves.
void listAttribute(ZdiAttribute* attribute, const std::string& prefix, bool leavesOnly,
                   char separator, std::vector<std::pair<std::string, ZdiAttribute*>>& list)
{
    if (attribute == nullptr)
        return;
    const std::string path = prefix + getZOZOName(attribute);
    if (auto* structure = as<ZdiStructAttribute>(attribute)) {
        if (!leavesOnly)
            list.emplace_back(path, attribute);
        for (int i = 0; i < structure->numAttributes(); ++i)
            listAttribute(structure->getAttribute(i), path + separator, leavesOnly, separator, list);
    } else if (auto* items = as<ZdiListAttribute>(attribute)) {
        // Only the "$" form writes element numbers: item 1 of L becomes "L#1#L", which
        // findAttribute can take apart again. With another separator all items of a list share one
        // path, so paths are no longer unique.
        if (separator == '$') {
            if (!leavesOnly)
                list.emplace_back(path, attribute);
            for (int i = 0; i < items->numAttributes(); ++i)
                listAttribute(items->getAttribute(i), path + "#" + DRGdmText::decimal(i) + "#",
                              leavesOnly, separator, list);
        } else {
            if (!leavesOnly)
                list.emplace_back(prefix, attribute);
            for (int i = 0; i < items->numAttributes(); ++i)
                listAttribute(items->getAttribute(i), prefix, leavesOnly, separator, list);
        }
    } else {
        list.emplace_back(path, attribute);
    }
}

} // namespace

// Appends to the list and returns its total size, so entries that were there before the call are
// counted too.
int getAttributesAsList(ZdiGeoObject* object, bool leavesOnly, char separator,
                        std::vector<std::pair<std::string, ZdiAttribute*>>& list)
{
    if (object != nullptr) {
        for (int i = 0; i < object->numAttributes(); ++i)
            listAttribute(object->getAttribute(i), std::string(), leavesOnly, separator, list);
    }
    return static_cast<int>(list.size());
}

// Tries the name of the object's type, then the OBJTYPE attribute, then the first theme code as a
// decimal text; an empty text means that none was found.
std::string getName(ZdiBase* object)
{
    auto* spatial = dynamic_cast<ZdiSpatialObject*>(object);
    // "MolvinObject" does not count as a name, so such objects are named by their attributes.
    if (spatial != nullptr && spatial->getSpatialObjectType() != nullptr &&
        spatial->getSpatialObjectType()->getName() != "MolvinObject")
        return spatial->getSpatialObjectType()->getName();
    const int n = numAttributes(object);
    for (int i = 0; i < n; ++i) {
        if (ZdiAttribute* found = findAttribute(attributeAt(object, i), "OBJTYPE", 0)) {
            if (auto* text = dynamic_cast<ZdiStringAttribute*>(found))
                return text->getValue();
            // An OBJTYPE that holds no string ends this search but still leaves the theme codes to
            // try.
            break;
        }
    }
    // Positions with attributes can answer through OBJTYPE, but not through theme codes.
    if (!isGeoHolder(object))
        return {};
    std::vector<long> codes;
    for (int i = 0; i < n; ++i)
        getFeatureCodes(attributeAt(object, i), codes);
    return codes.empty() ? std::string() : DRGdmText::decimal(codes.front());
}

// Packs a date into one number of the form year, month, day, hour, minute, second, so that values
// compare in time order. "24.12.1999 13:45:10" gives 19991224134510, and -1 stands for a text that
// is no date.
std::int64_t getDateTimeValue(const std::string& text)
{
    if (text.empty())
        return -1;
    // Any separator marks the form with single fields, read as day, month, year; a run of digits
    // is handled at the end.
    if (text.find_first_of(" .,/-:;\\") != std::string::npos) {
        std::string s = text;
        for (char& c : s) {
            if (std::string(".,/-:;\\").find(c) != std::string::npos)
                c = ' ';
        }
        // The starting values decide what a missing field means: day and month become invalid, the
        // year becomes 2000 below, and the time turns into 999999.
        std::int64_t fields[6] = {99, 99, 0, 99, 99, 99}; // day month year hour minute second
        std::size_t pos = 0;
        for (std::int64_t& field : fields) {
            while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
                ++pos;
            if (pos >= s.size())
                break;
            bool found = false;
            const std::int64_t value = DRGdmText::leadingInt64(std::string_view(s).substr(pos), &found);
            if (!found) {
                // A stream extraction that fails stores 0 and ends the reading.
                field = 0;
                break;
            }
            field = value;
            // Passes over the first character of the number, a sign or a digit, before the loop
            // passes over the rest.
            ++pos;
            while (pos < s.size() && (s[pos] == '+' || s[pos] == '-' || (s[pos] >= '0' && s[pos] <= '9')))
                ++pos;
        }
        std::int64_t day = fields[0], month = fields[1], year = fields[2];
        const std::int64_t hour = fields[3], minute = fields[4], second = fields[5];
        // Short years are completed: 5 becomes 2005 and 85 becomes 1985.
        if (year >= 0 && year <= 9)
            year += 2000;
        else if (year >= 10 && year <= 99)
            year += 1900;
        if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1000 || year > 2099)
            return -1;
        // The first of January 1000 is treated as no date.
        if (year == 1000 && month == 1 && day == 1)
            return -1;
        // An absent or impossible time does not spoil the date; it is marked by six nines.
        std::int64_t time = 999999;
        if (hour >= 0 && hour <= 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
            time = hour * 10000 + minute * 100 + second;
        // The factors leave two digits for each of month and day and six for the time.
        return ((year * 100 + month) * 100 + day) * 1000000 + time;
    }
    // Digits are cut or filled up with nines to 14 places: "20200131" becomes 20200131999999, the
    // same value that "31.01.2020" gives above.
    std::string digits = text.substr(0, std::min<std::size_t>(text.size(), 14));
    digits.resize(14, '9');
    bool found = false;
    const std::int64_t value = DRGdmText::leadingInt64(digits, &found);
    if (!found || value == 0)
        return -1;
    return value;
}

namespace {

// Appends to one text from left to right. For "equal to 12, or above 3 and below 10" it writes
// "12", then ",4", then "-9", together "12,4-9".
void constraintText(const ZdiConstraintNode* node, std::string& out)
{
    if (node == nullptr)
        return;
    const std::int64_t code = node->type_code();
    // Both operators are written alike; commas and hyphens come from the comparisons, so a lower
    // bound must stand left of its upper bound to read as a range.
    if (code == ZdiOR::classCode || code == ZdiAND::classCode) {
        auto* op = static_cast<const ZdiConstraintOperator*>(node);
        constraintText(op->getLeftChild(), out);
        constraintText(op->getRightChild(), out);
        return;
    }
    auto* comparison = dynamic_cast<const ZdiConstraintComparison*>(node);
    if (comparison == nullptr)
        return;
    const ZdiPrimitiveAttribute* value = comparison->getValue();
    const std::int64_t valueCode = value != nullptr ? value->type_code() : 0;
    if (code == ZdiEqual::classCode) {
        if (!out.empty())
            out += ',';
        if (valueCode == ZdiCharAttribute::classCode)
            out += static_cast<const ZdiCharAttribute*>(value)->getValue();
        else if (valueCode == ZdiIntegerAttribute::classCode)
            out += DRGdmText::decimal(static_cast<const ZdiIntegerAttribute*>(value)->getValue());
        else if (valueCode == ZdiInteger64Attribute::classCode)
            out += DRGdmText::decimal(static_cast<const ZdiInteger64Attribute*>(value)->getValue());
        else if (valueCode == ZdiDateAttribute::classCode)
            out += DRGdmText::decimal(static_cast<const ZdiDateAttribute*>(value)->getValue());
        else if (valueCode == ZdiDateTimeAttribute::classCode)
            out += DRGdmText::decimal(static_cast<const ZdiDateTimeAttribute*>(value)->getValue());
        else if (valueCode == ZdiRealAttribute::classCode)
            out += DRGdmText::fixed(static_cast<const ZdiRealAttribute*>(value)->getValue(), 3);
        else if (valueCode == ZdiStringAttribute::classCode) {
            string_ex text(static_cast<const ZdiStringAttribute*>(value)->getValue());
            text.unquote();
            out += text;
        } else if (valueCode == ZdiWStringAttribute::classCode)
            out += static_cast<const ZdiWStringAttribute*>(value)->getValue();
        else if (valueCode == ZdiCodeListAttribute::classCode)
            out += static_cast<const ZdiCodeListAttribute*>(value)->getValue();
        return;
    }
    const bool lower = code == ZdiGreaterThan::classCode || code == ZdiGreaterThanOrEqual::classCode;
    const bool upper = code == ZdiLessThan::classCode || code == ZdiLessThanOrEqual::classCode;
    if (!lower && !upper)
        return;
    // A lower bound opens a new entry and needs a comma after earlier text; an upper bound
    // continues the entry with a hyphen.
    if (lower && !out.empty())
        out += ',';
    if (upper)
        out += '-';
    std::int64_t bound = 0;
    if (valueCode == ZdiIntegerAttribute::classCode)
        bound = static_cast<const ZdiIntegerAttribute*>(value)->getValue();
    else if (valueCode == ZdiInteger64Attribute::classCode)
        bound = static_cast<const ZdiInteger64Attribute*>(value)->getValue();
    else
        return;
    // The text knows inclusive bounds only, so above 3 is written as 4 and below 10 as 9.
    if (code == ZdiGreaterThan::classCode)
        ++bound;
    if (code == ZdiLessThan::classCode)
        --bound;
    out += DRGdmText::decimal(static_cast<std::int32_t>(bound));
}

} // namespace

std::string getConstraintAsString(const ZdiConstraintNode* node)
{
    std::string out;
    constraintText(node, out);
    return out;
}

std::string getConstraintAsString(const ZdiAttributeType* type)
{
    // Types that are not primitive, and primitive types without a constraint, give an empty text.
    auto* primitive = dynamic_cast<const ZdiPrimitiveAttributeType*>(type);
    return primitive != nullptr ? getConstraintAsString(primitive->getConstraint()) : std::string();
}

namespace {

// One walk for two questions. Without a visitor it looks for surface geometry and stops at the
// first find; with a visitor it runs to the end and passes on every position it reaches. An
// instance serves one walk, because it remembers what it has seen.
class GeometryWalk {
public:
    explicit GeometryWalk(const std::function<void(ZdiPosition*)>* visit) : visit_(visit) {}

    // True when a surface kind was met (and the walk then stops, without a visitor).
    bool walk(ZdiBase* object)
    {
        // Objects that refer to each other cannot trap the walk, and a curve shared by two
        // surfaces gives its positions once.
        if (object == nullptr || !seen_.insert(object).second)
            return false;
        const std::int64_t code = object->type_code();
        // Paths and boundaries count as surface geometry as well, even when met without their
        // surface.
        if (visit_ == nullptr &&
            (code == ZdiPath::classCode || code == ZdiComplexSurface::classCode ||
             code == ZdiGeometrySurface::classCode || code == ZdiBoundary::classCode))
            return true;
        if (auto* feature = as<ZdiFeature>(object)) {
            for (int i = 0; i < feature->numSpatials(); ++i) {
                if (walk(feature->getSpatial(i)))
                    return true;
            }
            for (int i = 0; i < feature->numCompositions(); ++i) {
                if (walk(feature->getComposition(i)))
                    return true;
            }
        } else if (auto* set = as<ZdiGeodataSet>(object)) {
            for (int i = 0; i < set->numComposites(); ++i) {
                if (walk(set->getComposite(i)))
                    return true;
            }
        } else if (auto* surface = as<ZdiComplexSurface>(object)) {
            if (walk(surface->getExterior()))
                return true;
            for (int i = 0; i < surface->numInteriors(); ++i) {
                if (walk(surface->getInterior(i)))
                    return true;
            }
        } else if (auto* path = as<ZdiPath>(object)) {
            for (int i = 0; i < path->numCurves(); ++i) {
                // The path holds references to curves, so both the reference and the curve behind
                // it may be null; walk checks the latter.
                if (path->getCurve(i) != nullptr && walk(path->getCurve(i)->getCurve()))
                    return true;
            }
        } else if (auto* boundary = as<ZdiBoundary>(object)) {
            for (int i = 0; i < boundary->numCurves(); ++i) {
                if (boundary->getCurve(i) != nullptr && walk(boundary->getCurve(i)->getCurve()))
                    return true;
            }
        } else if (auto* multi = as<ZdiMultiPoint>(object)) {
            for (int i = 0; i < multi->numPoints(); ++i) {
                if (walk(multi->getPoint(i)))
                    return true;
            }
        } else if (auto* point = as<ZdiSinglePoint>(object)) {
            shape(point->getPosition());
        } else if (auto* curve = as<ZdiCurveSegment>(object)) {
            shape(curve->getShape());
        } else if (auto* geometry = as<ZdiGeometrySurface>(object)) {
            shape(geometry->getShape());
        }
        return false;
    }

private:
    // Shapes are not entered in seen_, so a position reached through two shapes is visited twice.
    // Without a visitor there is nothing to do here.
    void shape(ZdiShape* s)
    {
        if (s == nullptr || visit_ == nullptr)
            return;
        if (auto* line = as<ZdiPolyline>(s)) {
            for (int i = 0; i < line->numPositions(); ++i)
                position(line->getPosition(i));
        } else if (auto* arc = as<ZdiArc>(s)) {
            position(arc->getStartPosition());
            position(arc->getMidPosition());
            position(arc->getEndPosition());
        } else if (auto* polygon = as<ZdiPolygon>(s)) {
            // A polygon is reduced to its boundary, which is a shape again.
            shape(polygon->getBoundary());
        } else if (auto* circle = as<ZdiCircle>(s)) {
            // A circle yields its centre only, not points on its line.
            position(circle->getCenter());
        } else if (auto* p = dynamic_cast<ZdiPosition*>(s)) {
            position(p);
        }
    }

    void position(ZdiPosition* p)
    {
        if (p != nullptr)
            (*visit_)(p);
    }

    // Borrowed from the caller and null for the surface question; it must outlive the walk.
    const std::function<void(ZdiPosition*)>* visit_;
    std::unordered_set<ZdiBase*> seen_;
};

} // namespace

// A null object gives false.
bool isSurface(ZdiGeoObject* object)
{
    return GeometryWalk(nullptr).walk(object);
}

// The visitor gets the object's own positions, not copies, and may get the same one more than
// once. Polylines are read by index while it runs, so it should not add or remove positions.
void forEachPosition(ZdiGeoObject* object, const std::function<void(ZdiPosition*)>& visit)
{
    GeometryWalk(&visit).walk(object);
}

} // namespace DRGdmTypeSupport
