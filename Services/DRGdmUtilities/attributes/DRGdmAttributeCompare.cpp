// Attribute comparison: two features attribute by attribute, two values of any kind,
// the named attributes of two objects, the value texts, and the target of a merge.
#include "DRGdmAttribute.h"

#include <charconv>
#include <cmath>
#include <map>

#include "DRGdmFormat.h"
#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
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

// Reports of the comparisons: level 0, code 0, no attribute.
void note(ZdiConflictSet* conflicts, int message, std::int64_t featureId,
          std::initializer_list<drgdm::FormatArg> args)
{
    DRGDM::addConflictText(message, 0, 0, featureId, nullptr, conflicts, args);
}

// The kind name for message 45. "(Unknown)" is appended when the attribute carries no type, so an
// untyped value can be told from a typed one of the same kind.
std::string kindText(const ZdiAttribute* attribute)
{
    std::string text = attribute->type_str();
    if (attribute->getAttributeType() == nullptr)
        text += "(Unknown)";
    return text;
}

// A real as the default stream formatting writes it: six significant digits.
std::string streamReal(double value)
{
    char buffer[64];
    // General format with precision 6 writes 1234.5678 as "1234.57" and 1234567.0 as
    // "1.23457e+06". Such texts stay far below 64 characters, so the error code is not looked at.
    // No terminating null is written, which is why the string is built up to result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

bool isList(const ZdiAttribute* attribute)
{
    return is<ZdiListAttribute>(attribute);
}

// Reports name an object by its persistent id. Holders that are not features, such as positions
// with attributes, are reported under 0.
std::int64_t idOf(ZdiBase* object)
{
    if (auto* feature = as<ZdiFeature>(object))
        return feature->getPersistentID();
    return 0;
}

} // namespace

// Comparisons use this text in place of the value for integers, times, dates and the elements of a
// list set against a single value, so a change of format here also changes what counts as equal.
// Null and kinds without a case, lists and structs among them, give an empty text.
std::string DRGdmAttribute::valueToString(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return {};
    switch (attribute->type_code()) {
    case ZdiBoolAttribute::classCode:
        return static_cast<const ZdiBoolAttribute*>(attribute)->getValue() ? "JA" : "NEI";
    case ZdiCharAttribute::classCode:
        return std::string(1, static_cast<const ZdiCharAttribute*>(attribute)->getValue());
    case ZdiIntegerAttribute::classCode:
        return std::to_string(static_cast<const ZdiIntegerAttribute*>(attribute)->getValue());
    case ZdiTimeAttribute::classCode:
        return std::to_string(static_cast<const ZdiTimeAttribute*>(attribute)->getValue());
    case ZdiInteger64Attribute::classCode:
        return std::to_string(static_cast<const ZdiInteger64Attribute*>(attribute)->getValue());
    case ZdiRealAttribute::classCode: {
        // Three decimals apply when the attribute has no real type and also when its type states 0
        // decimals; only a positive count replaces them.
        int decimals = 3;
        if (const auto* type = as<ZdiRealAttributeType>(attribute->getAttributeType())) {
            if (type->getNumDecimals() > 0)
                decimals = type->getNumDecimals();
        }
        return drgdm::fixed(static_cast<const ZdiRealAttribute*>(attribute)->getValue(), decimals);
    }
    case ZdiStringAttribute::classCode:
    // Code list values share the string cast, which holds only as long as their class derives from
    // the string attribute.
    case ZdiCodeListAttribute::classCode:
        return static_cast<const ZdiStringAttribute*>(attribute)->getValue();
    case ZdiDateAttribute::classCode: {
        const std::int32_t value = static_cast<const ZdiDateAttribute*>(attribute)->getValue();
        // Values below 9999, so also 0 and negative ones, give the fixed text "10000101". The
        // date-time case below answers the same text for year -1, so an unset date and an unset
        // date-time compare as equal.
        return value < 9999 ? "10000101" : std::to_string(value);
    }
    case ZdiDateTimeAttribute::classCode: {
        const auto* dateTime = static_cast<const ZdiDateTimeAttribute*>(attribute);
        if (dateTime->getYear() == -1)
            return "10000101";
        std::string text = drgdm::format("%04d", {dateTime->getYear()});
        for (const std::int32_t part : {dateTime->getMonth(), dateTime->getDay(), dateTime->getHour(),
                                        dateTime->getMinute(), dateTime->getSec()}) {
            // The text ends at the first part that is -1, even if later parts are set. Year 2024,
            // month 5, day 7 and hour -1 give "20240507", the same form as a plain date, while a
            // full date-time has fourteen digits.
            if (part == -1)
                break;
            text += drgdm::format("%02d", {part});
        }
        return text;
    }
    default:
        return {};
    }
}

// Makes one short text of a set for message 44. The values "A" and "B" grow to "(A,B,", lose the
// last comma and end as "(A,B)"; "A" alone becomes "A". The order is that of the set, not that of
// the list the values came from.
std::string DRGdmAttribute::valueSetToString(const std::set<std::string>& texts)
{
    if (texts.empty())
        return {};
    std::string text;
    if (texts.size() >= 2)
        text = "(";
    for (const std::string& value : texts)
        text += value + ",";
    // The limit counts the opening bracket and the commas. A longer text is cut to 50 characters
    // before the dots are added, so with the closing bracket the result has at most 54.
    if (text.size() > 50) {
        text.resize(50);
        text += "...";
    } else if (text.size() > 1) {
        text.pop_back();
    }
    // Reading the first character is valid because the set is not empty here and each value has
    // added at least its comma.
    if (text.front() == '(')
        text += ")";
    return text;
}

// Reads both values without changing them. Lists and structs call this method again for their
// parts, with the list's own name for elements and the member's name for members, so messages name
// the innermost named value.
bool DRGdmAttribute::mergeAttributeValues(ZdiAttribute* first, ZdiAttribute* second,
                                          std::string name, int flags, std::int32_t featureId,
                                          ZdiConflictSet* conflicts)
{
    // A missing value counts as equal. Reporting absence is left to the code that looked the
    // values up, since it knows which side lacks the value.
    if (first == nullptr || second == nullptr)
        return true;
    const std::int64_t id = featureId;
    if (first->type_code() != second->type_code()) {
        note(conflicts, 45, id, {name, kindText(first), kindText(second)});
        // Two different kinds end the comparison unless both kind names contain "Date". Such a
        // pair goes on to the switch, where the date case reads both sides through valueToString.
        // A case that casts the second value to the first one's class must not be reached by a
        // mixed pair.
        if (first->type_str().find("Date") == std::string::npos ||
            second->type_str().find("Date") == std::string::npos)
            return false;
    }

    bool equal = true;
    std::string firstText;
    std::string secondText;
    switch (first->type_code()) {
    case ZdiListAttribute::classCode: {
        auto* a = static_cast<ZdiListAttribute*>(first);
        auto* b = static_cast<ZdiListAttribute*>(second);
        // Message 81 does not depend on the flags. With equal counts the elements are compared
        // place by place, so the same values in another order do not match.
        if (a->numAttributes() != b->numAttributes()) {
            note(conflicts, 81, id, {name});
            equal = false;
        } else {
            for (int i = 0; i < a->numAttributes(); ++i) {
                const auto at = static_cast<std::uint32_t>(i);
                if (!mergeAttributeValues(a->getAttribute(at), b->getAttribute(at), name, flags,
                                          featureId, conflicts))
                    equal = false;
            }
        }
        break;
    }
    case ZdiStructAttribute::classCode: {
        auto* a = static_cast<ZdiStructAttribute*>(first);
        auto* b = static_cast<ZdiStructAttribute*>(second);
        auto mapOf = [this](ZdiStructAttribute* record) {
            std::map<std::string, int> places;
            // Maps each member's ZOZO name to its place, so that structs are matched by name and
            // not by order. When a name occurs twice, emplace keeps the first place.
            for (int i = 0; i < record->numAttributes(); ++i)
                places.emplace(getZOZOName(record->getAttribute(static_cast<std::uint32_t>(i))), i);
            return places;
        };
        auto member = [](ZdiStructAttribute* record, int place) {
            return record->getAttribute(static_cast<std::uint32_t>(place));
        };
        // A SYNBARHET of "0" that the second struct lacks is passed over without message 42.
        auto hiddenVisibility = [this](const std::string& memberName, ZdiAttribute* value) {
            return memberName == "SYNBARHET" && valueToString(value) == "0";
        };
        std::map<std::string, int> inSecond = mapOf(b);
        // With a struct type, the type's member list drives the comparison, and members of either
        // struct that it does not name are not looked at. A member missing on one or both sides is
        // only noted when its flag is set; it does not make the structs unequal.
        if (auto* type = as<ZdiStructAttributeType>(first->getAttributeType())) {
            const std::map<std::string, int> inFirst = mapOf(a);
            for (int i = 0; i < type->numAttributeTypes(); ++i) {
                ZdiAttributeType* memberType = type->getAttributeType(static_cast<std::uint32_t>(i));
                if (memberType == nullptr)
                    continue;
                const std::string memberName = memberType->getZOZOName();
                const auto one = inFirst.find(memberName);
                const auto two = inSecond.find(memberName);
                if (one == inFirst.end() && two == inSecond.end()) {
                    if (flags & reportMissingOnBoth)
                        note(conflicts, 40, id, {memberName});
                } else if (one == inFirst.end()) {
                    if (flags & reportMissingOnFirst)
                        note(conflicts, 41, id, {memberName});
                } else if (two == inSecond.end()) {
                    if ((flags & reportMissingOnSecond) &&
                        !hiddenVisibility(memberName, member(a, one->second)))
                        note(conflicts, 42, id, {memberName});
                } else if (!mergeAttributeValues(member(a, one->second), member(b, two->second),
                                                 memberName, flags, featureId, conflicts)) {
                    equal = false;
                }
            }
        } else {
            for (int i = 0; i < a->numAttributes(); ++i) {
                ZdiAttribute* m = member(a, i);
                const std::string memberName = getZOZOName(m);
                const auto two = inSecond.find(memberName);
                if (two != inSecond.end()) {
                    if (!mergeAttributeValues(m, member(b, two->second), memberName, flags,
                                              featureId, conflicts))
                        equal = false;
                    // Matched names are taken out, so what remains after the loop are the members
                    // that only the second struct has.
                    inSecond.erase(two);
                } else if ((flags & reportMissingOnSecond) && !hiddenVisibility(memberName, m)) {
                    note(conflicts, 42, id, {memberName});
                }
            }
            if (flags & reportMissingOnFirst) {
                for (const auto& left : inSecond)
                    note(conflicts, 41, id, {left.first});
            }
        }
        // Returns past the common ending below, so no message 43 or 44 is written for the struct
        // as a whole; its members have written their own.
        return equal;
    }
    case ZdiBoolAttribute::classCode: {
        const bool x = static_cast<ZdiBoolAttribute*>(first)->getValue();
        const bool y = static_cast<ZdiBoolAttribute*>(second)->getValue();
        equal = x == y;
        firstText = x ? "1" : "0";
        secondText = y ? "1" : "0";
        break;
    }
    case ZdiCharAttribute::classCode: {
        const char x = static_cast<ZdiCharAttribute*>(first)->getValue();
        const char y = static_cast<ZdiCharAttribute*>(second)->getValue();
        equal = x == y;
        firstText = std::string(1, x);
        secondText = std::string(1, y);
        break;
    }
    case ZdiIntegerAttribute::classCode:
    case ZdiTimeAttribute::classCode:
    case ZdiInteger64Attribute::classCode:
        firstText = valueToString(first);
        secondText = valueToString(second);
        // The kinds are the same at this point, so equal texts mean equal numbers.
        equal = firstText == secondText;
        break;
    case ZdiRealAttribute::classCode: {
        const double x = static_cast<ZdiRealAttribute*>(first)->getValue();
        const double y = static_cast<ZdiRealAttribute*>(second)->getValue();
        // The tolerance follows the ZOZO name of the first attribute, not the name passed in. A
        // difference of 0.005 counts as equal for DREI and as different for other reals. The
        // numbers decide; the six-digit texts serve the messages only and can look alike for
        // values that differ.
        const double tolerance = getZOZOName(first) == "DREI" ? 0.01 : 0.0001;
        equal = std::fabs(x - y) < tolerance;
        firstText = streamReal(x);
        secondText = streamReal(y);
        break;
    }
    case ZdiStringAttribute::classCode:
    case ZdiCodeListAttribute::classCode:
        firstText = static_cast<ZdiStringAttribute*>(first)->getValue();
        secondText = static_cast<ZdiStringAttribute*>(second)->getValue();
        equal = firstText == secondText;
        break;
    case ZdiDateAttribute::classCode:
    case ZdiDateTimeAttribute::classCode: {
        const std::string x = valueToString(first);
        const std::string y = valueToString(second);
        if (x == y) {
            equal = true;
        } else {
            equal = false;
            // A date against a date-time at midnight: the same first eight characters and
            // only zeros after them.
            if (x.size() != y.size() && x.size() >= 8 && y.size() >= 8 &&
                x.compare(0, 8, y, 0, 8) == 0 &&
                x.find_first_not_of('0', 8) == std::string::npos &&
                y.find_first_not_of('0', 8) == std::string::npos)
                equal = true;
            if (!equal) {
                firstText = x;
                secondText = y;
            }
        }
        break;
    }
    case ZdiEnumAttribute::classCode:
    case ZdiWStringAttribute::classCode:
    case ZdiBlobAttribute::classCode:
        // These kinds are not compared at all. Message 46 says so whatever the flags are, and the
        // pair counts as equal.
        note(conflicts, 46, id, {name, first->type_str()});
        equal = true;
        break;
    default:
        equal = true;
        break;
    }

    if (equal) {
        if (flags & reportEqual)
            note(conflicts, 43, id, {name, firstText});
    } else if (flags & reportDifferent) {
        // Some texts match without being the same: an empty first text, a second text "*", and a
        // first "*" against an empty second. So "" against "A" passes without message 44, while
        // "A" against "" is reported. This applies only when reportDifferent is set.
        if (firstText.empty() || (firstText == "*" && secondText.empty()) || secondText == "*")
            equal = true;
        else
            note(conflicts, 44, id, {name, firstText, secondText});
    }
    return equal;
}

// An empty names list is filled in place, so a caller that uses the same list for another pair
// compares that pair by the names gathered here. Without a conflict set nothing is compared and
// the answer is false.
bool DRGdmAttribute::compareAttributes(ZdiFeature* first, ZdiFeature* second,
                                       std::list<std::string>& names, int flags,
                                       ZdiConflictSet* conflicts)
{
    if (first == nullptr || second == nullptr || conflicts == nullptr)
        return false;
    ZdiFeatureType* firstType = drgdm::featureTypeOf(first);
    ZdiFeatureType* secondType = drgdm::featureTypeOf(second);
    bool typesDiffer = false;
    if (firstType != nullptr && secondType != nullptr &&
        firstType->getName() != secondType->getName()) {
        note(conflicts, 80, first->getPersistentID(), {firstType->getName(), secondType->getName()});
        // A type difference does not end the method yet, so that the height check below can still
        // add its message 47.
        typesDiffer = true;
    }
    // Names come first from the first feature's type, which also brings in attributes that neither
    // feature holds. Types with "Molvin" in their name are left to the fallback below.
    if (names.empty() && firstType != nullptr &&
        firstType->getName().find("Molvin") == std::string::npos) {
        for (int i = 0; i < firstType->numAttributeTypes(); ++i) {
            ZdiAttributeType* type = firstType->getAttributeType(static_cast<std::uint32_t>(i));
            if (type == nullptr)
                continue;
            const std::string name = type->getZOZOName();
            if (name != "OPPDATERINGSDATO" && name != "IDENT")
                names.push_back(name);
        }
    }
    // The fallback takes the names of the attributes the first feature holds, by their own name
    // instead of the ZOZO name. Attributes found only on the second feature are therefore not
    // compared on this path.
    if (names.empty()) {
        for (int i = 0; i < first->numAttributes(); ++i) {
            ZdiAttribute* attribute = first->getAttribute(static_cast<std::uint32_t>(i));
            if (attribute != nullptr && attribute->getName() != "OPPDATERINGSDATO")
                names.push_back(attribute->getName());
        }
    }
    // (has heights, (largest, smallest)) of each.
    const auto [aHas, a] = DRGdmIterateSpatial::getHeight(first);
    const auto [bHas, b] = DRGdmIterateSpatial::getHeight(second);
    // Applies only when each feature is level, with largest and smallest height within 0.0001.
    // Level features at 12.0 and 12.5 give message 47 and end the comparison before any named
    // attribute is read; a feature running from 12.0 to 15.0 goes on to the names.
    if (aHas && bHas && std::fabs(a.first - a.second) <= 0.0001 &&
        std::fabs(b.first - b.second) <= 0.0001 && std::fabs(a.first - b.first) > 0.0001) {
        note(conflicts, 47, first->getPersistentID(), {a.first, b.first});
        return false;
    }
    if (typesDiffer)
        return false;
    return compareNamedAttributes(first, second, names, flags, conflicts);
}

namespace {

// A named attribute of an object for the comparison: found by path, with a feature's
// missing "HØYDE" taken from its geometry.
ZdiAttribute* lookUp(DRGdmAttribute& access, ZdiBase* object, const std::string& name,
                     ZdiConflictSet* conflicts)
{
    // Other kinds of holder have no attributes to search, so each name counts as missing on them.
    if (!drgdm::isGeoObjectKind(object) && !drgdm::isPositionWithAttributes(object))
        return nullptr;
    if (ZdiAttribute* found = access.findAttributeIn(object, name.c_str(), 0))
        return found;
    if (auto* feature = as<ZdiFeature>(object)) {
        // Reached only when the path search found nothing, so a stored "HØYDE" takes precedence
        // over the geometry.
        if (name == drgdm::names::hoyde)
            return access.getHeightAttribute(feature, conflicts);
    }
    return nullptr;
}

} // namespace

// Answers false only for differences that were found, and a missing attribute counts as one only
// when its report flag is set. The flags thus steer the result as well as the messages. Messages
// 41 and 42 carry the id of the object that lacks the attribute.
bool DRGdmAttribute::compareNamedAttributes(ZdiBase* first, ZdiBase* second,
                                            const std::list<std::string>& names, int flags,
                                            ZdiConflictSet* conflicts)
{
    bool result = true;
    const std::int64_t firstId = idOf(first);
    const std::int64_t secondId = idOf(second);
    for (const std::string& name : names) {
        ZdiAttribute* a1 = lookUp(*this, first, name, conflicts);
        ZdiAttribute* a2 = lookUp(*this, second, name, conflicts);
        if (a1 != nullptr && a2 != nullptr) {
            const bool list1 = isList(a1);
            const bool list2 = isList(a2);
            if (list1 && list2) {
                auto* l1 = static_cast<ZdiListAttribute*>(a1);
                auto* l2 = static_cast<ZdiListAttribute*>(a2);
                if (l1->numAttributes() == 1 && l2->numAttributes() == 1 &&
                    !mergeAttributeValues(l1->getAttribute(0), l2->getAttribute(0), name, flags,
                                          static_cast<std::int32_t>(firstId), conflicts))
                    result = false;
                if (!mergeAttributeValues(a1, a2, name, flags, static_cast<std::int32_t>(firstId),
                                          conflicts))
                    result = false;
            } else if (list1 || list2) {
                auto values = [this](ZdiAttribute* attribute) {
                    std::set<std::string> texts;
                    if (auto* list = as<ZdiListAttribute>(attribute)) {
                        for (int i = 0; i < list->numAttributes(); ++i)
                            texts.insert(valueToString(list->getAttribute(static_cast<std::uint32_t>(i))));
                    } else {
                        texts.insert(valueToString(attribute));
                    }
                    return texts;
                };
                std::set<std::string> s1 = values(a1);
                std::set<std::string> s2 = values(a2);
                for (auto it = s1.begin(); it != s1.end();) {
                    if (s2.erase(*it) > 0) {
                        if (flags & reportEqual)
                            note(conflicts, 43, firstId, {name, *it});
                        // erase answers the next element, which keeps the loop valid while the set
                        // shrinks; the iterator is advanced by hand only when nothing was removed.
                        it = s1.erase(it);
                    } else {
                        ++it;
                    }
                }
                // What is left decides the report: values on both sides are a difference, values
                // on one side only are missing on the other, and two empty sets are a full match.
                // Without the matching flag the result stays true.
                if (!s1.empty() && !s2.empty()) {
                    if (flags & reportDifferent) {
                        note(conflicts, 44, firstId, {name, valueSetToString(s1), valueSetToString(s2)});
                        result = false;
                    }
                } else if (!s1.empty()) {
                    if (flags & reportMissingOnSecond) {
                        note(conflicts, 42, secondId, {name});
                        result = false;
                    }
                } else if (!s2.empty()) {
                    if (flags & reportMissingOnFirst) {
                        note(conflicts, 41, firstId, {name});
                        result = false;
                    }
                }
            } else if (!mergeAttributeValues(a1, a2, name, flags, static_cast<std::int32_t>(firstId),
                                             conflicts)) {
                result = false;
            }
        } else if (a1 != nullptr) {
            if (flags & reportMissingOnSecond) {
                note(conflicts, 42, secondId, {name});
                result = false;
            }
        } else if (a2 != nullptr) {
            if (flags & reportMissingOnFirst) {
                // A SYNBARHET of "0" that only the second object has is no difference: it gives
                // neither a message nor a false result.
                if (!(name == "SYNBARHET" && valueToString(a2) == "0")) {
                    note(conflicts, 41, firstId, {name});
                    result = false;
                }
            }
        } else if (flags & reportMissingOnBoth) {
            note(conflicts, 40, firstId, {name});
            result = false;
        }
    }
    return result;
}

// This is more than a look-up, since it can remove an attribute from the container. The first
// attribute with the same ZOZO name decides, and later ones of that name are not considered. Null
// is also the answer for containers other than geo objects and structs.
ZdiAttribute* DRGdmAttribute::mergeAttribute(ZdiBase* container, ZdiAttribute* incoming)
{
    if (container == nullptr || incoming == nullptr)
        return nullptr;
    drgdm::Holder holder = drgdm::Holder::of(container);
    if (holder.kind() != drgdm::Holder::Kind::GeoObject &&
        holder.kind() != drgdm::Holder::Kind::Struct)
        return nullptr;
    const std::string name = getZOZOName(incoming);
    for (int i = 0; i < holder.size(); ++i) {
        ZdiAttribute* counterpart = holder.get(i);
        if (counterpart == nullptr || getZOZOName(counterpart) != name)
            continue;
        // A single value replaces a list of the same name: the list is removed, and null tells the
        // caller to add the incoming value. An incoming list or struct gets the list back as its
        // merge target instead. Returning at once also avoids going on with places that the
        // removal may have shifted.
        if (is<ZdiListAttribute>(counterpart) && !is<ZdiListAttribute>(incoming) &&
            !is<ZdiStructAttribute>(incoming)) {
            holder.remove(i);
            return nullptr;
        }
        return counterpart;
    }
    return nullptr;
}
