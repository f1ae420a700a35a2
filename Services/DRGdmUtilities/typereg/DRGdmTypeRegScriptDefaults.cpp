// The attribute register of the object-catalogue reader: NY-EGENSKAP, ENDRE-EGENSKAP,
// code values, SLETT-KODELISTE and struct members, the making and describing of
// attribute types, and the look-up of default types by UUID, name, ZOZO name and kind.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegScriptParser.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

// The match is case-sensitive, and an empty part is found in every text. Callers that mean "no
// wish" as to the kind test for an empty field first.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The kinds of attribute type named by a type field (in upper case).
ZdiAttributeType* makeKind(const std::string& upper)
{
    // The comparison is exact, so the caller has to bring the text in upper case. The object made
    // here has no owner yet; createAttributeType puts it in a unique_ptr at once.
    if (upper == "BOOL") return new ZdiBoolAttributeType;
    if (upper == "INTEGER") return new ZdiIntegerAttributeType;
    if (upper == "INTEGER64") return new ZdiInteger64AttributeType;
    if (upper == "STRING") return new ZdiStringAttributeType;
    if (upper == "WSTRING") return new ZdiWStringAttributeType;
    if (upper == "CHAR") return new ZdiCharAttributeType;
    if (upper == "DATE") return new ZdiDateAttributeType;
    if (upper == "TIME") return new ZdiTimeAttributeType;
    if (upper == "DATETIME") return new ZdiDateTimeAttributeType;
    if (upper == "REAL") return new ZdiRealAttributeType;
    if (upper == "CODELIST") return new ZdiCodeListAttributeType;
    if (upper == "STRUCT") return new ZdiStructAttributeType;
    if (upper == "LIST") return new ZdiListAttributeType;
    // Null is no error yet: createAttributeType then tries the text as a reference to a default
    // type that is already known.
    return nullptr;
}

// The list has to be kept in step with makeKind. createAttributeType tests a found type's kind
// here before it calls itself again, so a kind that is missing here could be made directly but not
// through a reference to a default type.
bool isKind(const std::string& typeField)
{
    static const char* const kinds[] = {"BOOL", "INTEGER", "INTEGER64", "STRING", "WSTRING", "CHAR", "DATE",
                                        "TIME", "DATETIME", "REAL", "CODELIST", "STRUCT", "LIST"};
    // Folding the case lets both "Real" from kindName and "REAL" from a file match.
    const std::string upper = DRGdmText::toUpperAscii(typeField);
    for (const char* kind : kinds) {
        if (upper == kind)
            return true;
    }
    return false;
}

// The kind name of a type: its class name without "AttributeType".
std::string kindName(const ZdiAttributeType* type)
{
    // "AttributeType" has 13 characters, so a class text such as "RealAttributeType", with 17, is
    // cut to its first 4, "Real". A text of 13 characters or fewer gives an empty name, which
    // isKind turns down.
    std::string name = type->type_str();
    return name.size() > 13 ? name.substr(0, name.size() - 13) : std::string();
}

// Whether the type is the wanted type or holds it, at any depth: a walk that meets every
// type once, however deep the structs go and however often one is held.
bool holds(ZdiAttributeType* type, const ZdiAttributeType* wanted)
{
    const std::vector<ZdiAttributeType*> below = attributeTypesBelow(type);
    return std::find(below.begin(), below.end(), wanted) != below.end();
}

} // namespace

// Takes a NY-EGENSKAP record through four steps: split the type field, check the record, look for
// an equal default to reuse, and otherwise make and register a new one. Null means that nothing
// was registered. The result belongs to the attribute registry, not to the caller.
ZdiAttributeType* DRGdmTypeRegScriptParser::addDefaultType(std::string typeField, const std::string& name,
                                                           const std::string& zozoName, const std::string& readOnly,
                                                           const std::string& multiplicityMin,
                                                           const std::string& multiplicityMax,
                                                           const std::string& decimals,
                                                           const std::string& description, const std::string& uuid,
                                                           ZdiConflictSet* conflicts)
{
    std::string typeName;
    if (version <= 1) {
        // Up to version 1 the field may carry a type name after the kind: "CodeList::Farge" leaves
        // "CodeList" in typeField and puts "Farge" in typeName. From version 2 on the field is
        // taken as it stands.
        if (const std::size_t p = typeField.find("::"); p != std::string::npos) {
            typeName = typeField.substr(p + 2);
            typeField.resize(p);
        }
    }
    // A field such as "::Farge" is empty after the split and ends here as well, without a message.
    if (typeField.empty())
        return nullptr;
    if (!checkDefaultTypeRecord(typeField, name, zozoName, description, readOnly, multiplicityMin,
                                multiplicityMax, uuid, conflicts))
        return nullptr;
    // A plain type without a UUID is shared with an earlier equal record. Structs are left out
    // because the lines after the record add members to the type returned, and sharing would mix
    // the members of two records. Code lists are likewise made anew.
    if (uuid.empty() && typeField != "Struct" && typeField != "CodeList") {
        auto [first, last] = defaultsByName.equal_range(name);
        for (auto it = first; it != last; ++it) {
            ZdiAttributeType* type = it->second;
            // The name is compared although it was the search key: a default can be renamed by
            // changeDefaultType after it was indexed, and its old key stays.
            if (type->getName() == name && type->getZOZOName() == zozoName &&
                type->getDescription() == description && contains(type->type_str(), typeField))
                return type;
        }
    }
    // Default types are made with an empty constraint. A failure has been reported inside the
    // call, so the null below is passed on without a message.
    ZdiAttributeType* type = createAttributeType(typeField, name, zozoName, description, readOnly, multiplicityMin,
                                                 multiplicityMax, decimals, "", uuid, conflicts);
    if (type == nullptr)
        return nullptr;
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    // Without an attribute registry nobody would take the new type over, so it is freed here,
    // before any of the indexes can point to it.
    if (attributes == nullptr) {
        delete type;
        return nullptr;
    }
    // The indexes hold plain pointers to types that the registry keeps. findDefaultType asks them
    // in the order UUID, name and, up to version 1, type name.
    defaultsByName.emplace(name, type);
    // This is the key that addCodeValue uses later: it cuts "CodeList::Farge" down to "Farge" and
    // finds the list under that name.
    if (version <= 1 && !typeName.empty())
        defaultsByTypeName.emplace(typeName, type);
    if (!uuid.empty())
        defaultsByUuid.emplace(uuid, type);
    attributes->addDefaultAttributeType(type);
    return type;
}

// Decides whether a NY-EGENSKAP record may become a default type. It changes no type and makes
// none; what it leaves behind is a conflict or an entry in linesWithoutName. ENDRE-EGENSKAP
// records do not pass through here.
bool DRGdmTypeRegScriptParser::checkDefaultTypeRecord(const std::string& typeField, const std::string& name,
                                                      const std::string& zozoName, const std::string& description,
                                                      const std::string& readOnly,
                                                      const std::string& multiplicityMin,
                                                      const std::string& multiplicityMax, const std::string& uuid,
                                                      ZdiConflictSet* conflicts)
{
    // A name or a UUID is enough. With neither, a ZOZO name still identifies the record well
    // enough for a conflict of its own; without that too, the line number is saved, and
    // importTypeRegistry reports such lines together at the end.
    if (name.empty() && uuid.empty()) {
        if (!zozoName.empty())
            drgdm::addPlainConflict(conflicts,
                                    withLineNumber("Egenskapsnavn mangler. Zozo-navn = " + zozoName), 1);
        else
            linesWithoutName.push_back(lineNumber_);
        return false;
    }
    if (!readOnly.empty()) {
        // Works on a copy, since trimText changes its argument by removing blanks and enclosing
        // quotes.
        std::string flag = readOnly;
        trimText(flag, false);
        // Stricter than setTypeProperties, which also takes letters such as "J" or "t" for yes: in
        // a NY-EGENSKAP record those are refused here before they get that far.
        if (flag != "0" && flag != "1") {
            drgdm::addPlainConflict(conflicts, withLineNumber("Feil format p\xE5" " parameter ReadOnly."), 1);
            return false;
        }
    }
    // The characters are checked, not their order: "1a" is refused, while a minus sign or a quote
    // may stand anywhere. An empty field is allowed and leaves the type's own value.
    if (!multiplicityMin.empty() && multiplicityMin.find_first_not_of("-0123456789\"") != std::string::npos) {
        drgdm::addPlainConflict(conflicts, withLineNumber("Feil format p\xE5" " parameter MultiplicityMin."), 1);
        return false;
    }
    // The upper limit may hold an asterisk as well, which the lower one may not.
    if (!multiplicityMax.empty() && multiplicityMax.find_first_not_of("-0123456789*\"") != std::string::npos) {
        drgdm::addPlainConflict(conflicts,
                                withLineNumber("Feil format p\xE5" " parameter strMultiplicityMax."), 1);
        return false;
    }
    auto [first, last] = defaultsByName.equal_range(name);
    for (auto it = first; it != last; ++it) {
        ZdiAttributeType* type = it->second;
        if (type->type_str() == typeField && type->getZOZOName() == zozoName &&
            type->getDescription() == description)
            return false;
    }
    return true;
}

// Overwrites an existing default in place, so whatever points to it sees the change. Null means
// that no default was found.
ZdiAttributeType* DRGdmTypeRegScriptParser::changeDefaultType(const std::string& name, const std::string& zozoName,
                                                              const std::string& description,
                                                              const std::string& readOnly,
                                                              const std::string& multiplicityMin,
                                                              const std::string& multiplicityMax,
                                                              const std::string& uuid, ZdiConflictSet* conflicts)
{
    // The empty type field accepts a default of any kind. Name, ZOZO name and description are the
    // new values from the record, but they also take part in the search, where a differing
    // description costs one point and does not rule a candidate out.
    ZdiAttributeType* type = findDefaultType("", name, zozoName, description, uuid, conflicts);
    if (type != nullptr) {
        // Empty texts leave the property alone, so the empty constraint keeps the constraints the
        // type has.
        setTypeProperties(type, name, zozoName, description, readOnly, multiplicityMin, multiplicityMax, "", uuid);
        // Its names may be new: the index of the defaults is made anew.
        defaultsIndexed_ = std::numeric_limits<int>::max();
    }
    return type;
}

// Makes a type from the record's texts without registering it; the caller owns the result. If the
// type field is no known kind, it is looked up as a default type and the kind of that type is
// used, while the properties still come from the arguments. The depth argument allows this detour
// once, so the recursion ends.
ZdiAttributeType* DRGdmTypeRegScriptParser::createAttributeType(
    const std::string& typeField, const std::string& name, const std::string& zozoName,
    const std::string& description, const std::string& readOnly, const std::string& multiplicityMin,
    const std::string& multiplicityMax, const std::string& decimals, const std::string& constraint,
    const std::string& uuid, ZdiConflictSet* conflicts, int depth)
{
    const std::string upper = DRGdmText::toUpperAscii(typeField);
    std::unique_ptr<ZdiAttributeType> type(makeKind(upper));
    if (type && upper == "REAL") {
        // The decimals stand after the point if there is one: "8.3" gives 3, and so does "3".
        const std::size_t dot = decimals.find('.');
        const std::string digits = dot == std::string::npos ? decimals : decimals.substr(dot + 1);
        bool found = false;
        const std::int64_t value = DRGdmText::leadingInt64(digits, &found);
        // Text without a number, or a number outside 32 bits, leaves the type's own count of
        // decimals. The cast is sound because makeKind made a real type for "REAL".
        if (found && value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            static_cast<ZdiRealAttributeType*>(type.get())->setNumDecimals(static_cast<std::int32_t>(value));
    }
    if (!type) {
        // Up to version 1 the field can be the type name of an earlier default, such as "Farge"
        // from "CodeList::Farge", which findDefaultType looks up whatever its kind. A UUID that is
        // known wins over the type field altogether.
        ZdiAttributeType* found = findDefaultType(typeField, name, zozoName, description, uuid, conflicts);
        // The found type's kind names a table kind (never the same unknown text again).
        if (found != nullptr && depth == 0 && isKind(kindName(found)))
            return createAttributeType(kindName(found), name, zozoName, description, readOnly, multiplicityMin,
                                       multiplicityMax, decimals, constraint, uuid, conflicts, depth + 1);
        // Reached when nothing was found, when the found type's kind is not in the table, or on
        // the second round. It comes in addition to what findDefaultType may have reported.
        drgdm::addPlainConflict(
            conflicts, "Feil egenskapstype: " + typeField + " Linje:" + DRGdmText::decimal(lineNumber_), 1);
        return nullptr;
    }
    // The unique_ptr has to keep the type until this call is over: a bad UUID throws, and the type
    // would leak otherwise.
    setTypeProperties(type.get(), name, zozoName, description, readOnly, multiplicityMin, multiplicityMax, constraint,
                      uuid);
    return type.release();
}

// Serves new types and changed ones alike. An empty text means "leave as it is", so that an
// ENDRE-EGENSKAP record can name just what changes; the ZOZO name is the exception. False is
// returned for a null type.
bool DRGdmTypeRegScriptParser::setTypeProperties(ZdiAttributeType* type, const std::string& name,
                                                 const std::string& zozoName, const std::string& description,
                                                 const std::string& readOnly, const std::string& multiplicityMin,
                                                 const std::string& multiplicityMax, const std::string& constraint,
                                                 const std::string& uuid)
{
    if (type == nullptr)
        return false;
    if (!name.empty())
        type->setName(name);
    // The ZOZO name is written on every call and falls back on the name, so with name "Farge" and
    // no ZOZO name both become "Farge".
    type->setZOZOName(zozoName.empty() ? name : zozoName);
    if (!description.empty())
        type->setDescription(description);
    // Only the first character counts: "Ja", "true", "1" and "Yes" give read-only, while "0" or
    // "Nei" give false.
    if (!readOnly.empty())
        type->setReadOnly(std::string("tTjJ1yY").find(readOnly[0]) != std::string::npos);
    if (!multiplicityMin.empty())
        type->setMultiplicityMin(DRGdmText::leadingInt(multiplicityMin));
    if (!multiplicityMax.empty())
        type->setMultiplicityMax(DRGdmText::leadingInt(multiplicityMax));
    if (!constraint.empty())
        setConstraints(type, constraint);
    // In versions below 3 the UUID is not stored in the type, yet addDefaultType still indexes the
    // type under it, so look-ups by UUID work there too.
    if (version >= 3 && !uuid.empty()) {
        try {
            type->setUUID(uuid);
        } catch (const std::runtime_error&) {
            // Thrown anew to put the offending text in the message. For a NY-EGENSKAP or
            // ENDRE-EGENSKAP record no handler stands between this and the caller of
            // importTypeRegistry, so the reading ends.
            throw std::runtime_error("Ugyldig UUID: \"" + uuid + "\"");
        }
    }
    return true;
}

// Rates how well a known default fits the wanted names and stores it under its score.
// findDefaultType gathers the candidates this way and then takes the highest score.
void DRGdmTypeRegScriptParser::scoreCandidate(ZdiAttributeType* candidate, const std::string& typeField,
                                              const std::string& name, const std::string& zozoName,
                                              const std::string& description, std::map<int, ZdiAttributeType*>& scores,
                                              bool anyKind)
{
    if (candidate == nullptr)
        return;
    // A candidate of another kind is left out before any points are given, unless the caller asks
    // for any kind or gives no type field.
    if (!anyKind && !typeField.empty() && !contains(candidate->type_str(), typeField))
        return;
    // Wanted "Farge" with ZOZO name "FARGE": a candidate with both names right but another
    // description gets 2 + 0 + 2 + 0 = 4. If name and ZOZO name are the same text, the middle test
    // counts too, and the best score is 6 instead of 5.
    const int score = (candidate->getName() == name ? 2 : 0) + (candidate->getName() == zozoName ? 1 : 0) +
                      (candidate->getZOZOName() == zozoName ? 2 : 0) +
                      (candidate->getDescription() == description ? 1 : 0);
    // emplace does not replace, so among candidates with equal scores the one met first stays.
    scores.emplace(score, candidate);
}

// Searches from the surest clue to the weakest: the UUID, then the indexed names by score, then
// the whole list of defaults in the registry. The result is borrowed from the registry. A search
// that fails is reported as a conflict, except when there is no registry at all.
ZdiAttributeType* DRGdmTypeRegScriptParser::findDefaultType(const std::string& typeField, const std::string& name,
                                                            const std::string& zozoName,
                                                            const std::string& description, const std::string& uuid,
                                                            ZdiConflictSet* conflicts)
{
    if (!registry)
        return nullptr;
    // A UUID hit is final: neither the kind nor the names are compared. Empty UUIDs are kept out
    // both here and in addDefaultType when the index is filled, so an empty one goes on to the
    // names.
    if (auto it = defaultsByUuid.find(uuid); it != defaultsByUuid.end())
        return it->second;
    std::map<int, ZdiAttributeType*> scores;
    auto [first, last] = defaultsByName.equal_range(name);
    for (auto it = first; it != last; ++it)
        scoreCandidate(it->second, typeField, name, zozoName, description, scores, false);
    if (version <= 1) {
        // Here the type field is a type name and not a kind, so the candidates' kind must not be
        // tested against it; hence the true in the call.
        auto [from, to] = defaultsByTypeName.equal_range(typeField);
        for (auto it = from; it != to; ++it)
            scoreCandidate(it->second, typeField, name, zozoName, description, scores, true);
    }
    // The map is sorted by score, so its last entry is the best. One candidate is enough, however
    // low it scored.
    if (!scores.empty())
        return scores.rbegin()->second;
    if (ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry()) {
        if (const int i = firstDefaultNamed(name, zozoName); i >= 0) {
            ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
            // From version 2 on it is enough that the class text contains the type field, case
            // included; before that the two must be equal as a whole, without regard to case.
            const bool fits = typeField.empty() ||
                              (version >= 2 ? contains(type->type_str(), typeField)
                                            : DRGdmText::equalNoCaseAscii(type->type_str(), typeField));
            defaultsByName.emplace(name, type);
            if (!uuid.empty())
                defaultsByUuid.emplace(uuid, type);
            drgdm::addPlainConflict(
                conflicts,
                located("Fant ikke default-type via uuid, men fant egenskap med samme navn. (" + name + "," + zozoName +
                        ") (" + type->getName() + "," + type->getZOZOName() + ")\n"),
                0);
            if (fits)
                return type;
        }
    }
    drgdm::addPlainConflict(conflicts, located("Fant ikke default-type " + name + " " + typeField + "\n"), 1);
    return nullptr;
}

// Gives the lowest position in the registry's list of defaults that matches one of the three name
// tests in named, or -1. Two maps from names to positions spare a walk over the whole list on each
// call; they are filled as the list grows and checked against the list before an answer is
// trusted.
int DRGdmTypeRegScriptParser::firstDefaultNamed(const std::string& name, const std::string& zozoName)
{
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    if (attributes == nullptr)
        return -1;
    const int n = attributes->numDefaultAttributeTypes();
    const auto named = [&](const ZdiAttributeType* type) {
        return type != nullptr &&
               (type->getName() == name || type->getName() == zozoName || type->getZOZOName() == zozoName);
    };
    // The maps are stale if they cover more entries than there are. changeDefaultType and
    // applyZozoNames force this by setting the counter to the largest int, which makes the next
    // call start over.
    if (defaultsIndexed_ > n) {
        defaultsNamed_.clear();
        defaultsZozoNamed_.clear();
        defaultsIndexed_ = 0;
    }
    // Only positions added since the last call are read. try_emplace keeps the first position of a
    // repeated name, which the promise of the lowest match rests on.
    for (; defaultsIndexed_ < n; ++defaultsIndexed_) {
        if (const ZdiAttributeType* type = attributes->getDefaultAttributeType(defaultsIndexed_)) {
            defaultsNamed_.try_emplace(type->getName(), defaultsIndexed_);
            defaultsZozoNamed_.try_emplace(type->getZOZOName(), defaultsIndexed_);
        }
    }
    int first = -1;
    // Keeps the smallest position of the three look-ups: hits at 7 and 3 and one miss give 3.
    const auto take = [&first](const std::unordered_map<std::string, int>& by, const std::string& key) {
        if (const auto it = by.find(key); it != by.end() && (first < 0 || it->second < first))
            first = it->second;
    };
    take(defaultsNamed_, name);
    take(defaultsNamed_, zozoName);
    take(defaultsZozoNamed_, zozoName);
    // The type at the position may have got another name since it was indexed, so it is tested
    // again; a miss in the maps is returned as -1 straight away.
    if (first < 0 || named(attributes->getDefaultAttributeType(first)))
        return first;
    // Renamed since it was taken: the list says.
    for (int i = 0; i < n; ++i)
        if (named(attributes->getDefaultAttributeType(i)))
            return i;
    return -1;
}

// Adds one code value to the list found by the given names. importTypeRegistry calls it for each
// line after a default record that is not a struct, and does not look at the result.
bool DRGdmTypeRegScriptParser::addCodeValue(std::string typeField, const std::string& name,
                                            const std::string& zozoName, const std::string& uuid,
                                            const std::string& codeName, const std::string& definition,
                                            const std::string& value, ZdiConflictSet* conflicts)
{
    if (version <= 1) {
        // Takes the other half of the field than addDefaultType does: "CodeList::Farge" becomes
        // "Farge", the key in defaultsByTypeName.
        if (const std::size_t p = typeField.find("::"); p != std::string::npos)
            typeField.erase(0, p + 2);
    } else {
        // From version 2 on the field is a kind and says nothing about which list is meant, so the
        // names and the UUID decide alone.
        typeField.clear();
    }
    auto* codeList = drgdm::as<ZdiCodeListAttributeType>(findDefaultType(typeField, name, zozoName, "", uuid, conflicts));
    // Nothing is made before this test, so a value without a code list leaves nothing to free.
    if (codeList == nullptr)
        return false;
    codeList->addCodeType(new ZdiCodeType(codeName, definition, value));
    return true;
}

// Empties each default code list that has the given name or ZOZO name, but leaves the list itself
// registered, so later code values can fill it again. A name that matches nothing is passed over
// without a message.
void DRGdmTypeRegScriptParser::clearCodeList(const std::string& name)
{
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    if (attributes == nullptr)
        return;
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        auto* codeList = drgdm::as<ZdiCodeListAttributeType>(attributes->getDefaultAttributeType(i));
        if (codeList != nullptr && (codeList->getName() == name || codeList->getZOZOName() == name))
            codeList->clearCodeTypes();
    }
}

// Struct members wait until the next OBJTYPE or GRUPPE record or the end of the file, so they may
// refer to defaults defined after the struct. The feature type serves the messages and is then set
// to null in the caller, even if nothing was waiting: a ROLLETYPE after a GRUPPE therefore has no
// feature type.
void DRGdmTypeRegScriptParser::flushStructMembers(std::vector<PendingStruct>& pending, ZdiFeatureType*& featureType,
                                                  ZdiConflictSet* conflicts)
{
    if (!pending.empty()) {
        applyStructMembers(featureType, pending, conflicts);
        pending.clear();
    }
    featureType = nullptr;
}

// Turns the saved member lines into attribute types held by their structs, and compares them with
// the standard structs from the side file. A difference from the standard is reported but does not
// keep a member out; a failed look-up, a struct inside itself or a name clash does.
void DRGdmTypeRegScriptParser::applyStructMembers(ZdiFeatureType* featureType, std::vector<PendingStruct>& pending,
                                                  ZdiConflictSet* conflicts)
{
    std::string prefix;
    if (!sideFilePath.empty()) {
        const std::size_t slash = sideFilePath.find_last_of('/');
        // The slash stays in the text: "data/ZozoStd45.txt" gives "/ZozoStd45.txt", and the
        // messages then read "/ZozoStd45.txt: " followed by the feature type's name, if there is
        // one.
        prefix = slash == std::string::npos ? sideFilePath : sideFilePath.substr(slash);
    }
    prefix += ": ";
    if (featureType != nullptr)
        prefix += featureType->getName() + " ";
    for (PendingStruct& entry : pending) {
        ZdiStructAttributeType* structType = entry.type;
        if (structType == nullptr)
            continue;
        // A line number of 0 makes located fall back on the line being read.
        const int line = entry.lines.empty() ? 0 : entry.lines.front().lineNumber;
        // The side file knows structs by ZOZO name. A struct it does not mention is not compared
        // at all.
        auto standard = standardStructs.find(structType->getZOZOName());
        const bool known = standard != standardStructs.end();
        if (known && entry.lines.size() != standard->second.size())
            drgdm::addPlainConflict(
                conflicts,
                located("\nUlik definisjon av struct i forhold til " + prefix + structType->getName() + "\n", line), 0);
        // One member out of place tends to put those after it out of place as well, so the order
        // is reported once for each entry.
        bool orderReported = false;
        for (std::size_t i = 0; i < entry.lines.size(); ++i) {
            const StructMemberLine& member = entry.lines[i];
            // The look-up reports the member's own line.
            const int current = lineNumber_;
            lineNumber_ = member.lineNumber;
            ZdiAttributeType* found =
                findDefaultType(member.typeName, member.name, member.zozoName, "", member.uuid, conflicts);
            // Put back at once: the later messages and the reading loop count on the line actually
            // being read.
            lineNumber_ = current;
            if (found == nullptr) {
                drgdm::addPlainConflict(
                    conflicts,
                    located("Fant ikke egenskap " + member.name +
                                (featureType != nullptr ? " " + featureType->getName() : std::string()),
                            member.lineNumber),
                    0);
                // One bad member does not stop the rest; the struct is filled with those that can
                // be used.
                continue;
            }
            // A struct never holds itself: that would make every walk over it endless.
            if (holds(found, structType)) {
                drgdm::addPlainConflict(
                    conflicts,
                    located("Struct kan ikke inneholde seg selv: " + structType->getName() + " " + member.name,
                            member.lineNumber),
                    1);
                continue;
            }
            // The struct's copies in feature types are written member by member under
            // paths of names, and a ZOZO file's groups go by ZOZO name: a struct held
            // twice, or a struct and a value under one ZOZO name, could not be told apart.
            if (const PathClash clash = nameTakenForPaths(structType, found); clash != PathClash::none) {
                drgdm::addPlainConflict(conflicts,
                                        clashText(clash, structType->getName(), member.name, member.lineNumber), 1);
                continue;
            }
            // Adding comes after the checks for self-holding and name clashes, since both look at
            // the struct as it is before this member.
            structType->addAttributeType(found);
            // i counts the member lines, so a skipped member still takes up its place. With the
            // standard A, B, C and the lines A, C, B, the mismatch is reported at i = 1 and not
            // again at i = 2. The size test must come first, as a surplus member has no entry to
            // compare with.
            if (known && !orderReported &&
                (i >= standard->second.size() || found->getZOZOName() != standard->second[i])) {
                orderReported = true;
                drgdm::addPlainConflict(
                    conflicts,
                    located("\nFeil rekkef\xF8" "lge i forhold til " + prefix + structType->getName() + " " +
                                member.name + " " + found->getName() + "\n",
                            member.lineNumber),
                    0);
            }
        }
    }
}
