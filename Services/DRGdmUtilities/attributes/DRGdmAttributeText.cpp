// Attribute values from text and texts from constraints: type paths, values of every
// kind made from text, number and date reading, and the text of a value constraint.
#include "DRGdmAttribute.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <memory>
#include <type_traits>

#include "DRGdmFormat.h"
#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "DRGdmText.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiGeoObject.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "string_ex.h"

using drgdm::as;
using drgdm::is;

namespace {

// The white space of the C locale as a fixed set, so the reading doesn't depend on the locale set
// at run time.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Comparing the range avoids the character functions of the C library, which aren't defined for
// negative char values such as the bytes of UTF-8 text.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A missing conflict set is allowed and just drops the message, so the parsing methods can be
// called without one.
void reportText(ZdiConflictSet* conflicts, int message, const std::string& name,
                const std::string& text)
{
    if (conflicts == nullptr)
        return;
    drgdm::addPlainConflict(conflicts, drgdm::formatMessage(message) + " " + name + " " + text, 1, 42);
}

// Formatted extraction of one number as an input stream does it: white space skipped,
// then the longest prefix that forms a number of the type. Answers the position after
// it, or npos when nothing could be read.
template <class T>
std::size_t extractNumber(const std::string& text, std::size_t from, T& value)
{
    std::size_t i = from;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // from_chars doesn't accept a leading plus sign, so it is stepped over here.
    std::size_t start = i;
    if (start < text.size() && text[start] == '+')
        ++start;
    // A sign, then a digit (or, for a real, a point): no "inf", "nan" or second sign.
    std::size_t body = start;
    // A minus counts as the sign only if no plus came before it: "-5" is read, while "+-5" fails
    // in the test below.
    if (body < text.size() && text[body] == '-' && text[i] != '+')
        ++body;
    if (body >= text.size() ||
        !(isDigit(text[body]) || (std::is_floating_point_v<T> && text[body] == '.')))
        return std::string::npos;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    std::from_chars_result result;
    // The general format takes both 12.5 and 1.25e1 for a real. Whole numbers are read in base 10
    // only.
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(first, last, value, std::chars_format::general);
    else
        result = std::from_chars(first, last, value, 10);
    // Values out of range fail here too: "3000000000" is refused for 32 bits and read for 64.
    // from_chars leaves the value as it was in this case.
    if (result.ec != std::errc())
        return std::string::npos;
    return static_cast<std::size_t>(result.ptr - text.data());
}

// Reads a number from the start of the text and then judges what follows it. The value may already
// be overwritten when the answer is false: "12.5" as an integer stores 12 and is then refused for
// the 5. Callers therefore must not use the value after a failure.
template <class T>
bool parseNumberOf(const std::string& text, T& value)
{
    const std::size_t end = extractNumber(text, 0, value);
    if (end == std::string::npos)
        return false;
    std::size_t i = end;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i >= text.size())
        return true;
    // The next word may hold only "." and "0": 12.0 and 12. are the integer 12.
    for (; i < text.size() && !isBlank(text[i]); ++i) {
        if (text[i] != '.' && text[i] != '0')
            return false;
    }
    return true;
}

// Adds the conflict to the plain reading, with the attribute's name and the refused text, so the
// overloads below behave alike.
template <class T>
bool parseNumberReport(const std::string& name, const std::string& text, T& value,
                       ZdiConflictSet* conflicts)
{
    if (parseNumberOf(text, value))
        return true;
    reportText(conflicts, 133, name, text);
    return false;
}

} // namespace

// The type of the value argument sets the range: this overload refuses what doesn't fit into 32
// bits, while the next one reads it up to 64 bits.
bool DRGdmAttribute::parseNumber(const std::string& name, const std::string& text,
                                 std::int32_t& value, ZdiConflictSet* conflicts)
{
    return parseNumberReport(name, text, value, conflicts);
}

bool DRGdmAttribute::parseNumber(const std::string& name, const std::string& text,
                                 std::int64_t& value, ZdiConflictSet* conflicts)
{
    return parseNumberReport(name, text, value, conflicts);
}

// Only this overload takes an exponent or a fraction. "1e3" is 1000 here, while the integer ones
// stop after the 1 and refuse the "e".
bool DRGdmAttribute::parseNumber(const std::string& name, const std::string& text, double& value,
                                 ZdiConflictSet* conflicts)
{
    return parseNumberReport(name, text, value, conflicts);
}

// Answers date and time as one decimal number, year first and seconds last, or -1 if there is no
// usable date. "24.12.2023 18:30:05" becomes 20231224183005. Such numbers compare in the order of
// time. Missing parts of the time are filled with nines instead of being refused.
std::int64_t DRGdmAttribute::parseDateTime(const std::string& text)
{
    // One separator anywhere, a blank included, selects the reading by fields with the day first.
    // "20231224 183005" therefore takes 20231224 as the day and ends in -1; only an unbroken run
    // is read as year, month, day.
    if (text.find_first_of(" .,/-:;\\") != std::string::npos) {
        std::string fields = text;
        // The minus sign is turned into a blank as well, so no field can become negative.
        for (char& c : fields) {
            if (c == '.' || c == ',' || c == '/' || c == '-' || c == ':' || c == ';' || c == '\\')
                c = ' ';
        }
        // Day, month, year, hour, minute, second; fields missing at the end keep these.
        std::int64_t value[6] = {99, 99, 0, 99, 99, 99};
        std::size_t at = 0;
        for (std::int64_t& field : value) {
            std::size_t i = at;
            while (i < fields.size() && isBlank(fields[i]))
                ++i;
            // The remaining fields keep their presets. "24.12" leaves the year at 0, which becomes
            // 2000 below, and a missing day or month stays 99 and is refused by the range test.
            if (i >= fields.size())
                break;
            std::size_t start = i;
            // As with single numbers, from_chars wouldn't take the plus sign.
            if (fields[i] == '+')
                ++start;
            std::size_t end = start;
            while (end < fields.size() && isDigit(fields[end]))
                ++end;
            // In "24.Dec.2023" the month becomes 0 this way, and the range test refuses the date.
            // Anything behind the unreadable field isn't looked at.
            if (end == start) {
                // A failed extraction stores 0 and ends the reading.
                field = 0;
                break;
            }
            const auto result = std::from_chars(fields.data() + start, fields.data() + end, field);
            // A field too long for 64 bits gets the largest value, which no range test below lets
            // through.
            if (result.ec != std::errc()) {
                field = INT64_MAX;
                break;
            }
            at = end;
        }
        std::int64_t day = value[0];
        std::int64_t month = value[1];
        std::int64_t year = value[2];
        const std::int64_t hour = value[3];
        const std::int64_t minute = value[4];
        const std::int64_t second = value[5];
        // Short years are completed before the range test, which would otherwise refuse them: 5
        // becomes 2005, and 10 to 99 are placed in the 1900s, so 85 becomes 1985.
        if (year >= 0 && year <= 9)
            year += 2000;
        else if (year >= 10 && year <= 99)
            year += 1900;
        // The date must pass as a whole, while the time is judged separately below. Only the
        // ranges are tested; the length of the month plays no part.
        if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1000 || year > 2099)
            return -1;
        // The first day of the year 1000 passes the ranges but is treated as no date.
        if (year == 1000 && month == 1 && day == 1)
            return -1;
        // The time is taken whole or not at all. "24.12.2023 18:30" has no seconds, their preset
        // 99 fails the test, and the result is 20231224999999. Hour 24 is accepted.
        std::int64_t time = 999999;
        if (hour >= 0 && hour <= 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
            time = hour * 10000 + minute * 100 + second;
        // Year, month and day are joined by factors of 100, then moved up by six digits to make
        // room for the time.
        return ((year * 100 + month) * 100 + day) * 1000000 + time;
    }
    // A text without separators is cut or filled with nines to 14 digits, so "20231224" gives the
    // same 20231224999999 as a date read by fields. The ranges aren't tested here, and an empty
    // text ends up as 14 nines.
    std::string digits = text.substr(0, 14);
    digits.resize(14, '9');
    std::int64_t value = 0;
    std::size_t end = 0;
    while (end < digits.size() && isDigit(digits[end]))
        ++end;
    // At most 14 digits are read, which fit into 64 bits, so the conversion can't overflow.
    if (end > 0)
        std::from_chars(digits.data(), digits.data() + end, value);
    // Zero covers both a text that doesn't begin with a digit and one of zeros, and both are
    // answered as no date.
    return value == 0 ? -1 : value;
}

// Reports an unreadable date but still returns the -1, which callers store as the value.
std::int64_t DRGdmAttribute::parseDateText(const std::string& name, const std::string& text,
                                           ZdiConflictSet* conflicts)
{
    const std::int64_t value = parseDateTime(text);
    if (value == -1)
        reportText(conflicts, 134, name, text);
    return value;
}

// Only the first character counts, so "yes", "Y" and "1" are all accepted. The answer is about the
// form of the text, not its meaning; callers get the value from isTrueText.
bool DRGdmAttribute::checkBoolText(const std::string& name, const std::string& text,
                                   ZdiConflictSet* conflicts)
{
    if (!text.empty() && std::string_view("JjNn01YyTtFf").find(text[0]) != std::string_view::npos)
        return true;
    reportText(conflicts, 132, name, text);
    return false;
}

namespace {

// Anything else is false, including an empty text and one that checkBoolText has reported.
bool isTrueText(const std::string& text)
{
    return !text.empty() && std::string_view("Jj1YyTt").find(text[0]) != std::string_view::npos;
}

} // namespace

// Resolves a name that may leave out levels into the full chain of types, outermost first. The
// search ends at a type that is neither list nor struct, so a path found is never empty and its
// last entry is the type for the value. The caller's path is written only on success.
bool DRGdmAttribute::findTypePath(ZdiType* type, const char* name, TypePath& path)
{
    if (type == nullptr || name == nullptr)
        return false;
    std::string head(name);
    std::string rest;
    char separator = ' ';
    std::int32_t working = -1;
    splitPath(head, rest, separator, working);

    if (auto* featureType = as<ZdiFeatureType>(static_cast<ZdiBase*>(type))) {
        // Per length, the last path found; the shortest wins.
        std::map<std::size_t, TypePath> found;
        // Each attribute type of the feature is searched with the same name. A match at the top
        // has length 1 and so wins over one inside a struct, which has length 2 or more. At equal
        // length the later one replaces the earlier.
        const int n = featureType->numAttributeTypes();
        for (int i = 0; i < n; ++i) {
            TypePath candidate;
            if (findTypePath(featureType->getAttributeType(static_cast<std::uint32_t>(i)), name,
                             candidate))
                found[candidate.size()] = std::move(candidate);
        }
        if (found.empty())
            return false;
        // The map is sorted by length, so its first entry is the shortest path.
        path = std::move(found.begin()->second);
        return true;
    }
    auto* attributeType = dynamic_cast<ZdiAttributeType*>(type);
    if (attributeType == nullptr)
        return false;
    TypePath local;
    if (auto* listType = as<ZdiListAttributeType>(attributeType)) {
        // If the name has no '#' at this point, it is passed on whole, which lets a caller leave
        // out the list level.
        const std::string passed = separator == '#' ? rest : std::string(name);
        if (!findTypePath(listType->getAttributeType(), passed.c_str(), local))
            return false;
        // Each level puts itself in front once the level below has succeeded, so the chain grows
        // from the inside out. The index belonging to the list is kept with its entry.
        local.push_front({listType, working});
    } else if (auto* structType = as<ZdiStructAttributeType>(attributeType)) {
        std::string passed = name;
        // With '$' the first name must be that of this struct, and only the rest is searched among
        // the members. Without it the struct is looked through: "City" is found in a struct
        // "Address" and gives Address, City.
        if (separator == '$') {
            if (!drgdm::equalNoCase(head, structType->getZOZOName()))
                return false;
            passed = rest;
        }
        bool hit = false;
        const int n = structType->numAttributeTypes();
        // Here the first member that leads to a match ends the search, without comparing lengths
        // as at the feature.
        for (int i = 0; i < n && !hit; ++i) {
            TypePath member;
            if (findTypePath(structType->getAttributeType(static_cast<std::uint32_t>(i)),
                             passed.c_str(), member)) {
                local = std::move(member);
                hit = true;
            }
        }
        if (!hit)
            return false;
        local.push_front({structType, -1});
    } else {
        // The end of the chain: only here is the name compared with the type that will take the
        // value.
        if (!drgdm::equalNoCase(head, attributeType->getZOZOName()))
            return false;
        local.push_back({attributeType, -1});
    }
    path = std::move(local);
    return true;
}

// Turns a chain of types back into a path that setAttribute can follow level by level. A struct
// "Address" with "City" gives "Address$City"; a list "Phones" with "Number" gives "Phones#Number",
// or "Phones#2#Number" with index 2.
std::string DRGdmAttribute::typePathText(const TypePath& path)
{
    std::string text;
    for (const TypePathEntry& entry : path) {
        if (entry.type == nullptr)
            continue;
        text += entry.type->getZOZOName();
        if (is<ZdiListAttributeType>(entry.type)) {
            text += '#';
            // An index of -1 means that none was given, so only the list mark is written.
            if (entry.index != -1)
                text += std::to_string(entry.index) + '#';
        } else if (is<ZdiStructAttributeType>(entry.type)) {
            text += '$';
        }
    }
    return text;
}

// Makes a new attribute of the kind that the type asks for, filled from the text; the caller owns
// it. Unreadable text still gives an attribute, with a substitute value and a conflict. Null comes
// back only for a missing type or a kind not handled here, such as a list or a struct.
ZdiAttribute* DRGdmAttribute::validateConstraints(ZdiAttributeType* type, const std::string& text,
                                                  ZdiConflictSet* conflicts)
{
    if (type == nullptr)
        return nullptr;
    const std::string name = type->getZOZOName();
    switch (type->type_code()) {
    case ZdiBoolAttributeType::classCode:
        // The answer isn't needed: the check is there for its conflict, and text it refuses
        // becomes false.
        checkBoolText(name, text, conflicts);
        return new ZdiBoolAttribute("", type, isTrueText(text));
    case ZdiTimeAttributeType::classCode:
        return new ZdiTimeAttribute("", type, DRGdmText::leadingInt(text));
    case ZdiEnumAttributeType::classCode:
        return new ZdiEnumAttribute("", type);
    case ZdiCharAttributeType::classCode:
        // Text that is too long is reported, but its first character is still used. Empty text
        // becomes '*' without a conflict.
        if (text.size() > 1)
            reportText(conflicts, 135, name, text);
        return new ZdiCharAttribute("", type, text.empty() ? '*' : text[0]);
    case ZdiDateAttributeType::classCode: {
        // Dividing by 1000000 cuts off the time: 20231224183005 becomes 20231224, which fits into
        // 32 bits. The -1 for an unreadable date must not be divided, as that would turn it into
        // 0.
        const std::int64_t value = parseDateText(name, text, conflicts);
        return new ZdiDateAttribute("", type,
                                    static_cast<std::int32_t>(value > 0 ? value / 1000000 : value));
    }
    case ZdiDateTimeAttributeType::classCode:
        return new ZdiDateTimeAttribute("", type, parseDateText(name, text, conflicts));
    case ZdiIntegerAttributeType::classCode: {
        std::int32_t value = 0;
        // The reading may have stored part of the number before it failed, so the value is set to
        // -1 explicitly.
        if (!parseNumber(name, text, value, conflicts))
            value = -1;
        return new ZdiIntegerAttribute("", type, value);
    }
    case ZdiInteger64AttributeType::classCode: {
        std::int64_t value = 0;
        if (!parseNumber(name, text, value, conflicts))
            value = -1;
        return new ZdiInteger64Attribute("", type, value);
    }
    case ZdiRealAttributeType::classCode: {
        double value = 0.0;
        if (!parseNumber(name, text, value, conflicts))
            value = -1.0;
        return new ZdiRealAttribute("", type, value);
    }
    case ZdiStringAttributeType::classCode:
        return new ZdiStringAttribute("", type, text);
    case ZdiWStringAttributeType::classCode:
        return new ZdiWStringAttribute("", type, text);
    case ZdiCodeListAttributeType::classCode:
        return new ZdiCodeListAttribute("", type, text);
    default:
        return nullptr;
    }
}

// Tries three ways in turn: a typed value along the path found in the feature type, then writing
// into an attribute already present, then a new untyped string. Null is also the answer when the
// second way has written the text, so it can't be taken as a sign of failure.
ZdiAttribute* DRGdmAttribute::setAttributeFromText(ZdiBase* object, const char* name,
                                                   const char* text, std::int32_t index,
                                                   ZdiConflictSet* conflicts)
{
    if (object == nullptr || name == nullptr || text == nullptr)
        return nullptr;
    ZdiSpatialObject* spatialObject = drgdm::asSpatialObject(object);
    // Only spatial objects have a type to ask; for other objects the typed way is left out.
    ZdiFeatureType* featureType =
        spatialObject != nullptr ? as<ZdiFeatureType>(spatialObject->getSpatialObjectType()) : nullptr;
    // An empty text skips the typed way, yet it can still be written into a present attribute or
    // be stored as a string.
    if (featureType != nullptr && *name != '\0' && *text != '\0') {
        TypePath path;
        if (findTypePath(featureType, name, path)) {
            // The path is written out in full from the types, so levels that the caller left out
            // are there for setAttribute. If no value can be made for the type, the next way is
            // tried.
            if (ZdiAttribute* value = validateConstraints(path.back().type, text, conflicts))
                return setAttributeValue(object, nullptr, typePathText(path).c_str(), value, index,
                                         conflicts);
        }
    }
    if (ZdiAttribute* found = getAttribute(object, name, index, conflicts)) {
        valueFromString(found, text, conflicts);
        return nullptr;
    }
    // Without type and name the new string gets its name from the path. It is passed on with its
    // ownership, so nothing is to be freed here.
    return setAttributeValue(object, nullptr, name, new ZdiStringAttribute("", nullptr, text), index,
                             conflicts);
}

// The typed way of setAttributeFromText without the storing: the caller gets the attribute, which
// it then owns, and the full path to set it with. The path text stays untouched as long as no type
// was found.
ZdiAttribute* DRGdmAttribute::makeAttributeFromText(ZdiFeatureType* featureType, const char* name,
                                                    const char* text, std::string& pathText,
                                                    ZdiConflictSet* conflicts)
{
    if (featureType == nullptr || name == nullptr || text == nullptr || *name == '\0' ||
        *text == '\0')
        return nullptr;
    TypePath path;
    if (!findTypePath(featureType, name, path))
        return nullptr;
    pathText = typePathText(path);
    return validateConstraints(path.back().type, text, conflicts);
}

// Writes into the present attribute instead of making a new one. True means that the kind was
// handled, not that the text was readable: for a number that can't be read, -1 is stored, a
// conflict is added and the answer is still true.
bool DRGdmAttribute::valueFromString(ZdiAttribute* attribute, const std::string& text,
                                     ZdiConflictSet* conflicts)
{
    if (attribute == nullptr)
        return false;
    const std::string name = getZOZOName(attribute);
    switch (attribute->type_code()) {
    case ZdiListAttribute::classCode: {
        auto* list = static_cast<ZdiListAttribute*>(attribute);
        // Only the first element of a list takes the text. An empty list has none to write to and
        // is answered with false, without a conflict.
        if (list->numAttributes() == 0)
            return false;
        return valueFromString(list->getAttribute(0), text, conflicts);
    }
    case ZdiBoolAttribute::classCode:
        checkBoolText(name, text, conflicts);
        static_cast<ZdiBoolAttribute*>(attribute)->setValue(isTrueText(text));
        return true;
    case ZdiCharAttribute::classCode:
        // Text that is too long leaves the old character in place, unlike validateConstraints,
        // which takes the first one.
        if (text.size() > 1)
            reportText(conflicts, 135, name, text);
        else
            static_cast<ZdiCharAttribute*>(attribute)->setValue(text.empty() ? '*' : text[0]);
        return true;
    case ZdiIntegerAttribute::classCode: {
        std::int32_t value = 0;
        if (!parseNumber(name, text, value, conflicts))
            value = -1;
        static_cast<ZdiIntegerAttribute*>(attribute)->setValue(value);
        return true;
    }
    case ZdiInteger64Attribute::classCode: {
        std::int64_t value = 0;
        if (!parseNumber(name, text, value, conflicts))
            value = -1;
        static_cast<ZdiInteger64Attribute*>(attribute)->setValue(value);
        return true;
    }
    case ZdiRealAttribute::classCode: {
        double value = 0.0;
        if (!parseNumber(name, text, value, conflicts))
            value = -1.0;
        static_cast<ZdiRealAttribute*>(attribute)->setValue(value);
        return true;
    }
    case ZdiStringAttribute::classCode:
    case ZdiCodeListAttribute::classCode:
        static_cast<ZdiStringAttribute*>(attribute)->setValue(text);
        return true;
    case ZdiWStringAttribute::classCode:
        static_cast<ZdiWStringAttribute*>(attribute)->setValue(text);
        return true;
    case ZdiDateAttribute::classCode: {
        // The time is cut off as in validateConstraints, and a value that isn't positive is stored
        // as -1.
        const std::int64_t value = parseDateText(name, text, conflicts);
        static_cast<ZdiDateAttribute*>(attribute)
            ->setValue(static_cast<std::int32_t>(value > 0 ? value / 1000000 : -1));
        return true;
    }
    case ZdiDateTimeAttribute::classCode:
        static_cast<ZdiDateTimeAttribute*>(attribute)->setValue(parseDateText(name, text, conflicts));
        return true;
    default:
        drgdm::addPlainConflict(conflicts,
                                "Attribute has unknown type_code. (" + attribute->type_str() + " )", 0, 0);
        return false;
    }
}

namespace {

// Gives the text of one allowed value. A missing value or a kind not listed gives an empty text,
// so the caller needs no test of its own.
std::string equalValueText(ZdiPrimitiveAttribute* value)
{
    if (value == nullptr)
        return {};
    switch (value->type_code()) {
    case ZdiCharAttribute::classCode:
        return std::string(1, static_cast<ZdiCharAttribute*>(value)->getValue());
    case ZdiIntegerAttribute::classCode:
        return std::to_string(static_cast<ZdiIntegerAttribute*>(value)->getValue());
    case ZdiInteger64Attribute::classCode:
        return std::to_string(static_cast<ZdiInteger64Attribute*>(value)->getValue());
    case ZdiDateAttribute::classCode:
        return std::to_string(static_cast<ZdiDateAttribute*>(value)->getValue());
    case ZdiDateTimeAttribute::classCode:
        return std::to_string(static_cast<ZdiDateTimeAttribute*>(value)->getValue());
    case ZdiRealAttribute::classCode:
        // Reals are written with three decimals, so 2.5 appears as 2.500.
        return drgdm::fixed(static_cast<ZdiRealAttribute*>(value)->getValue(), 3);
    case ZdiStringAttribute::classCode: {
        string_ex text(static_cast<ZdiStringAttribute*>(value)->getValue());
        return text.unquote();
    }
    case ZdiWStringAttribute::classCode:
        return static_cast<ZdiWStringAttribute*>(value)->getValue();
    case ZdiCodeListAttribute::classCode:
        return static_cast<ZdiCodeListAttribute*>(value)->getValue();
    default:
        return {};
    }
}

// The bound of a range end as a 32-bit number; false for values of other kinds.
bool boundOf(ZdiPrimitiveAttribute* value, std::int64_t& bound)
{
    if (auto* number = as<ZdiIntegerAttribute>(value)) {
        bound = number->getValue();
        return true;
    }
    if (auto* wide = as<ZdiInteger64Attribute>(value)) {
        bound = static_cast<std::int32_t>(wide->getValue());
        return true;
    }
    return false;
}

// One comparison of a value list: a value, or one end of a range.
void writeComparison(const ZdiConstraintNode* node, std::string& text)
{
    // A comma starts a new entry and a minus sign joins the upper end to the lower one just
    // written. From 1 to 5, or equal to 7, gives "1-5,7".
    switch (node->type_code()) {
    case ZdiEqual::classCode:
        if (!text.empty())
            text += ',';
        text += equalValueText(static_cast<const ZdiConstraintComparison*>(node)->getValue());
        return;
    case ZdiGreaterThan::classCode:
    case ZdiGreaterThanOrEqual::classCode: {
        if (!text.empty())
            text += ',';
        std::int64_t bound = 0;
        if (boundOf(static_cast<const ZdiConstraintComparison*>(node)->getValue(), bound)) {
            // The text knows only inclusive ends, so a strict lower bound moves up by one: greater
            // than 1 is written as 2.
            if (node->type_code() == ZdiGreaterThan::classCode)
                bound += 1;
            text += std::to_string(static_cast<std::int32_t>(bound));
        }
        return;
    }
    // No comma here, because the upper end continues the entry that the lower end has begun. An
    // upper end standing alone gives a text such as "-5".
    case ZdiLessThan::classCode:
    case ZdiLessThanOrEqual::classCode: {
        text += '-';
        std::int64_t bound = 0;
        if (boundOf(static_cast<const ZdiConstraintComparison*>(node)->getValue(), bound)) {
            // The counterpart for the upper end: less than 5 is written as 4.
            if (node->type_code() == ZdiLessThan::classCode)
                bound -= 1;
            text += std::to_string(static_cast<std::int32_t>(bound));
        }
        return;
    }
    default:
        return;
    }
}

// The comparisons left to right; AND and OR only join them. Without recursion, for
// trees as deep as a value list is long.
void writeConstraint(const ZdiConstraintNode* node, std::string& text)
{
    // On entry only OR and AND nodes answer true; other inner nodes answer false. The text is
    // written at the leaves alone, and an empty leaf is passed over.
    zdiWalkConstraintTree(node, false, [&text](const ZdiConstraintNode* n, ZdiConstraintStep step) {
        if (step == ZdiConstraintStep::enter)
            return n->type_code() == ZdiOR::classCode || n->type_code() == ZdiAND::classCode;
        if (step == ZdiConstraintStep::leaf && n != nullptr)
            writeComparison(n, text);
        return true;
    });
}

} // namespace

// The nodes add to one string in the order of the walk, and the separators depend on what it
// already holds, so it has to start empty.
std::string DRGdmAttribute::getConstraintAsString(const ZdiConstraintNode* node)
{
    std::string text;
    writeConstraint(node, text);
    return text;
}

// Only primitive types carry a value constraint; a null pointer or any other type gives an empty
// text.
std::string DRGdmAttribute::getConstraintAsString(const ZdiAttributeType* type)
{
    auto* primitive = dynamic_cast<const ZdiPrimitiveAttributeType*>(type);
    if (primitive == nullptr)
        return {};
    return getConstraintAsString(primitive->getConstraint());
}

// True means that the attribute is a code list with a code list type, not that its value was found
// among the codes. An unknown value comes back with an empty name and definition. On false the
// three output texts keep what they held.
bool DRGdmAttribute::getCodeListValue(ZdiAttribute* attribute, std::string& name,
                                      std::string& definition, std::string& value)
{
    auto* code = as<ZdiCodeListAttribute>(attribute);
    if (code == nullptr)
        return false;
    auto* type = as<ZdiCodeListAttributeType>(code->getAttributeType());
    if (type == nullptr)
        return false;
    value = code->getValue();
    // Cleared before the search, so that no text from an earlier call remains if there is no
    // match.
    name.clear();
    definition.clear();
    const int n = type->numCodeTypes();
    // The loop doesn't stop at a match, so if two codes share a value, the later one supplies the
    // name and definition.
    for (int i = 0; i < n; ++i) {
        ZdiCodeType* codeType = type->getCodeType(static_cast<std::uint32_t>(i));
        if (codeType != nullptr && codeType->getValue() == value) {
            name = codeType->getName();
            definition = codeType->getDefinition();
        }
    }
    return true;
}
