// The checks of one feature: its type in the registry, mandatory attributes, attribute
// types, repeated types, code values, dates, LOKALID values and constraints.
#include <cstdio>
#include <regex>

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZsGeodataValidationVisitor.h"
#include "ZsTypeRegValidationVisitor.h"

namespace {

// Compares the exact class code and answers false for null, so a caller can pass the result of a
// getter directly.
bool isCode(const ZdiBase* object, std::int64_t code)
{
    return object != nullptr && object->type_code() == code;
}

// Pairs of an attribute class and the one attribute-type class it must have.
struct ClassPair {
    std::int64_t attribute;
    std::int64_t type;
};

// checkAttributeTypeInTypereg stops at the first row for the attribute's class, so a class may
// have only one row. A class without a row, such as ZdiWStringAttribute, gets no class comparison,
// so a new attribute class needs a row to be checked.
constexpr ClassPair classPairs[] = {
    {ZdiListAttribute::classCode, ZdiListAttributeType::classCode},
    {ZdiStructAttribute::classCode, ZdiStructAttributeType::classCode},
    {ZdiBoolAttribute::classCode, ZdiBoolAttributeType::classCode},
    {ZdiCharAttribute::classCode, ZdiCharAttributeType::classCode},
    {ZdiIntegerAttribute::classCode, ZdiIntegerAttributeType::classCode},
    {ZdiRealAttribute::classCode, ZdiRealAttributeType::classCode},
    {ZdiStringAttribute::classCode, ZdiStringAttributeType::classCode},
    {ZdiTimeAttribute::classCode, ZdiTimeAttributeType::classCode},
    {ZdiDateAttribute::classCode, ZdiDateAttributeType::classCode},
    {ZdiDateTimeAttribute::classCode, ZdiDateTimeAttributeType::classCode},
    {ZdiInteger64Attribute::classCode, ZdiInteger64AttributeType::classCode},
    {ZdiCodeListAttribute::classCode, ZdiCodeListAttributeType::classCode},
};

} // namespace

// Runs the checks of one feature in a fixed order. featureInTypereg must come first: it turns away
// a null feature and a feature without a type, and checkMandatoryAttributes uses both pointers
// without testing them.
void ZsGeodataValidationVisitor::validate_ZdiFeature(ZdiFeature* feature)
{
    // A null feature is let through so that featureInTypereg can report it.
    if (feature != nullptr && excludeValidationMap.count(feature) != 0)
        return;
    if (!featureInTypereg(feature))
        return;
    // The results of the attribute checks can be ignored here because each sets the status itself
    // on failure. A feature that lacks a mandatory attribute still has its other attributes
    // checked.
    checkMandatoryAttributes(feature);
    checkAttributesOnFeature(feature);
    checkSpatialOnFeature(feature);
}

// Answers whether the further checks make sense. Failures are reported and set the status to
// false, with one silent exception for a feature without a type. Success leaves the status as it
// is.
bool ZsGeodataValidationVisitor::featureInTypereg(ZdiFeature* feature)
{
    if (feature == nullptr) {
        // There is no feature to read an ID from, so the conflict carries ID 0 and an empty UUID.
        addConflictToSet("Error 463: Feature pointer was NULL", 21, 0, 0, ZsUuid{}, nullptr);
        setStatus(false);
        return false;
    }
    const std::int64_t id = feature->getPersistentID();
    const ZsUuid uuid = feature->getUUID();
    ZdiSpatialObjectType* type = feature->getSpatialObjectType();
    if (type == nullptr) {
        // A feature without a type whose single attribute is an integer named "UnLockKey" gives no
        // conflict and leaves the status alone. It still returns false, so the later checks, which
        // need a type, are skipped.
        if (feature->numAttributes() == 1) {
            ZdiAttribute* only = feature->getAttribute(0);
            if (isCode(only, ZdiIntegerAttribute::classCode) && only->getName() == "UnLockKey")
                return false;
        }
        addConflictToSet("Error 464: Objektet har ingen objekttype", 2, 23, id, uuid, nullptr);
        setStatus(false);
        return false;
    }
    if (type->type_code() == ZdiFeatureType::classCode) {
        // The lookup uses the pointer to the type object as its key; the type's name plays no
        // part.
        if (typeRegMap.count(type) != 0)
            return true;
        addConflictToSet("Error 466: Objekttypen er ikke definert i objektkatalogen.", 2, 30, id, uuid,
                         nullptr);
        setStatus(false);
        return false;
    }
    addConflictToSet("Error 465: Objektet har ugyldig type", 2, 23, id, uuid, nullptr);
    setStatus(false);
    return false;
}

// First counts how often each attribute type occurs in the feature, then walks the type definition
// and compares it with the counts. Returns true without looking when the check is not switched on.
bool ZsGeodataValidationVisitor::checkMandatoryAttributes(ZdiFeature* feature)
{
    if ((validationType & MandatoryAttributes) == 0)
        return true;
    bool ok = true;
    // Number of attributes per attribute type, with those nested in lists and structs included.
    ZsObjectMap counts;
    const int n = feature->numAttributes();
    for (int i = 0; i < n; ++i)
        if (ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i)))
            addAttributeToMapRecursively(attribute, counts);
    // Used without a test; featureInTypereg has already turned away features without a type.
    ZdiSpatialObjectType* type = feature->getSpatialObjectType();
    const std::string name = type->getName();
    const int types = type->numAttributeTypes();
    for (int i = 0; i < types; ++i)
        checkMandatoryAttributesRecursively(counts, type->getAttributeType(static_cast<std::uint32_t>(i)),
                                            nullptr, name, feature->getPersistentID(),
                                            feature->getUUID(), ok);
    // Sets the status only on failure, so a good feature does not wipe out the failure of an
    // earlier one.
    if (!ok)
        setStatus(false);
    return ok;
}

// Counts the attribute and everything below it. A list of two structs, each with one member of
// type M, gives 1 for the list type, 2 for the struct type and 2 for M.
void ZsGeodataValidationVisitor::addAttributeToMapRecursively(ZdiAttribute* attribute,
                                                              ZsObjectMap& counts)
{
    if (attribute == nullptr)
        return;
    // An attribute without a type is not counted, but its children still are.
    if (ZdiAttributeType* type = attribute->getAttributeType())
        ++counts[type];
    if (auto* list = dynamic_cast<ZdiListAttribute*>(attribute)) {
        for (int i = 0; i < list->numAttributes(); ++i)
            addAttributeToMapRecursively(list->getAttribute(static_cast<std::uint32_t>(i)), counts);
    } else if (auto* members = dynamic_cast<ZdiStructAttribute*>(attribute)) {
        for (int i = 0; i < members->numAttributes(); ++i)
            addAttributeToMapRecursively(members->getAttribute(static_cast<std::uint32_t>(i)), counts);
    }
}

// Walks down the type definition only where the data has attributes of that type. So when parent
// is given, it has an entry in counts, and the lookup of parent finds it. counts is passed by
// value, so each level works on its own copy.
void ZsGeodataValidationVisitor::checkMandatoryAttributesRecursively(
    ZsObjectMap counts, ZdiAttributeType* type, ZdiAttributeType* parent, std::string name,
    std::int64_t id, ZsUuid uuid, bool& ok)
{
    if (type == nullptr)
        return;
    const auto found = counts.find(type);
    if (type->isMandatory()) {
        const std::string zozo = type->getZOZOName();
        // These three are not reported here even when mandatory. The return also skips their
        // member types, so nothing below them is reported either.
        if (zozo == "IDENT" || zozo == "LOKALID" || zozo == "NAVNEROM")
            return;
        // The buffer cuts a long message at 1023 characters, and snprintf still ends it with a
        // zero byte.
        const auto report = [&] {
            char text[1024];
            std::snprintf(text, sizeof text, "Error 467: Objekt av type %s mangler egenskap %s ",
                          name.c_str(), type->getName().c_str());
            addConflictToSet(text, 2, 54, id, uuid, nullptr);
            ok = false;
        };
        // Reports the missing type once and does not go down: the members of a missing struct are
        // not reported one by one.
        if (found == counts.end()) {
            report();
            return;
        }
        // Every occurrence of the struct needs the member. With 3 structs and only 2 members of
        // this type, 2 < 3 and the member is reported; with 3 of each it is not.
        if (parent != nullptr && found->second < counts[parent]) {
            report();
            return;
        }
    } else if (found == counts.end()) {
        // An optional type that is absent brings no demands, even if it has mandatory members.
        return;
    }
    // The struct type becomes the parent, so the counts of its mandatory members are held against
    // the count of the struct.
    if (type->type_code() == ZdiStructAttributeType::classCode) {
        auto* structType = static_cast<ZdiStructAttributeType*>(type);
        for (int i = 0; i < structType->numAttributeTypes(); ++i)
            checkMandatoryAttributesRecursively(counts,
                                                structType->getAttributeType(static_cast<std::uint32_t>(i)),
                                                structType, name, id, uuid, ok);
    } else if (type->type_code() == ZdiListAttributeType::classCode) {
        // No parent is passed, because the number of elements need not follow the number of lists.
        // With the list type as parent, two lists with one element in total would be reported,
        // since 1 < 2.
        checkMandatoryAttributesRecursively(counts, static_cast<ZdiListAttributeType*>(type)->getAttributeType(),
                                            nullptr, name, id, uuid, ok);
    }
}

// Sets up the maps shared by the walk and runs it over each top-level attribute. ok collects
// failures from all of them, so one bad attribute does not stop the checks of the rest.
bool ZsGeodataValidationVisitor::checkAttributesOnFeature(ZdiFeature* feature)
{
    // The walk is skipped when none of these bits is set, which also saves building the map of
    // attribute types.
    constexpr int walkBits = AttributeTypesInRegistry | UnknownAttributes | RepeatedAttributeTypes |
                             CodeValues | Dates | LokalId | StringValues;
    if ((validationType & walkBits) == 0)
        return true;
    bool ok = true;
    // Shared by all top-level attributes of the feature; this is how a second use of the same type
    // is noticed.
    ZsObjectMap usedTypes;
    ZsObjectMap attributeTypes;
    // Null when the feature's type is of another class. The name in the messages is then empty.
    auto* type = dynamic_cast<ZdiFeatureType*>(feature->getSpatialObjectType());
    ZsTypeRegValidationVisitor builder;
    // Must be filled before the walk: a type that is not in this map is reported as error 470.
    builder.createCurrentAttributeTypeMap(type, &attributeTypes);
    const std::string name = type != nullptr ? type->getName() : std::string();
    const int n = feature->numAttributes();
    for (int i = 0; i < n; ++i)
        if (ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i)))
            checkAttributesRecursively(attribute, feature->getPersistentID(), feature->getUUID(), name,
                                       ok, attributeTypes, usedTypes, validationType, false);
    if (!ok)
        setStatus(false);
    return ok;
}

// Checks the attribute's type first, then goes down into a list or struct, or else checks the
// value. kind holds the check bits and is passed on unchanged. usedTypes gathers the types met so
// far in the current scope, and a list element starts a new scope.
void ZsGeodataValidationVisitor::checkAttributesRecursively(ZdiAttribute* attribute, std::int64_t id,
                                                            ZsUuid uuid, std::string name, bool& ok,
                                                            ZsObjectMap& attributeTypes,
                                                            ZsObjectMap& usedTypes, int kind,
                                                            bool listElement)
{
    if (attribute == nullptr)
        return;
    ZdiAttributeType* type = attribute->getAttributeType();
    if (type != nullptr) {
        if ((kind & AttributeTypesInRegistry) != 0)
            checkAttributeTypeInTypereg(attribute, id, uuid, name, ok, attributeTypes);
        // The elements of a list normally share one type, so an element is not itself tested for
        // repetition.
        if ((kind & RepeatedAttributeTypes) != 0 && !listElement) {
            if (usedTypes.count(type) != 0) {
                char text[1024];
                std::snprintf(text, sizeof text,
                              "Error 472: Mer enn 1 egenskap benytter egenskapstypen %s [PID = %lld]. ",
                              type->getName().c_str(),
                              static_cast<long long>(type->getPersistentID()));
                addConflictToSet(text, 2, 56, id, uuid, nullptr);
                ok = false;
            } else {
                usedTypes[type] = type->getPersistentID();
            }
        }
    } else if ((kind & UnknownAttributes) != 0) {
        const std::string own = attribute->getName();
        addConflictToSet(own.empty() ? std::string("Error 469: Egenskap NONAME er ukjent (UNKNOWN).")
                                     : "Error 468: Egenskap " + own + " er ukjent (UNKNOWN).",
                         2, 19, id, uuid, nullptr);
        ok = false;
    }

    const std::int64_t code = attribute->type_code();
    if (code == ZdiListAttribute::classCode) {
        auto* list = static_cast<ZdiListAttribute*>(attribute);
        for (int i = 0; i < list->numAttributes(); ++i) {
            // A new map for each element lets two structs in one list use the same member types. A
            // type repeated within one of those structs is still found.
            ZsObjectMap fresh;
            checkAttributesRecursively(list->getAttribute(static_cast<std::uint32_t>(i)), id, uuid, name,
                                       ok, attributeTypes, fresh, kind, true);
        }
        return;
    }
    if (code == ZdiStructAttribute::classCode) {
        // Members share usedTypes with the surroundings of the struct, so a type used both beside
        // and inside it counts as repeated. listElement goes back to false, so members are tested
        // even when the struct is a list element.
        auto* members = static_cast<ZdiStructAttribute*>(attribute);
        for (int i = 0; i < members->numAttributes(); ++i)
            checkAttributesRecursively(members->getAttribute(static_cast<std::uint32_t>(i)), id, uuid,
                                       name, ok, attributeTypes, usedTypes, kind, false);
        // Lists and structs return before the value checks below, which therefore see single
        // values only.
        return;
    }
    if ((kind & CodeValues) != 0 && code == ZdiCodeListAttribute::classCode)
        validateCodeValue(attribute, name, id, uuid, ok);
    if ((kind & Dates) != 0 &&
        (code == ZdiDateAttribute::classCode || code == ZdiDateTimeAttribute::classCode))
        validateDate(attribute, id, uuid, ok);
    if ((kind & AttributeConstraints) != 0)
        validateConstraints(attribute, id, uuid, ok);
    // Goes by the ZOZO name of the type, so an attribute without a type is not tested. A LOKALID
    // value may still go through the general string check that follows.
    if ((kind & LokalId) != 0 && code == ZdiStringAttribute::classCode && type != nullptr &&
        type->getZOZOName() == "LOKALID")
        validateLOKALID(attribute, id, uuid, ok);
    if ((kind & StringValues) != 0 && code == ZdiStringAttribute::classCode)
        validateStringValues(attribute, id, uuid, ok);
}

// Two steps: the type must be known for the feature type, and its class must fit the attribute's
// class. The attribute must have a type, which the caller has made sure of.
void ZsGeodataValidationVisitor::checkAttributeTypeInTypereg(ZdiAttribute* attribute, std::int64_t id,
                                                             ZsUuid uuid, std::string name, bool& ok,
                                                             ZsObjectMap& attributeTypes)
{
    ZdiAttributeType* type = attribute->getAttributeType();
    // An unknown type ends the check, so one attribute gives 470 or 471 but not both.
    if (attributeTypes.count(type) == 0) {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "Error 470: Egenskap %s har en ugyldig egenskapstype. Egenskapen er ikke "
                      "definert for objekttype %s.",
                      type->getName().c_str(), name.c_str());
        addConflictToSet(text, 2, 55, id, uuid, nullptr);
        ok = false;
        return;
    }
    for (const ClassPair& pair : classPairs) {
        if (attribute->type_code() != pair.attribute)
            continue;
        // An integer attribute whose type is a ZdiStringAttributeType, for example, is reported
        // here: its row demands ZdiIntegerAttributeType.
        if (type->type_code() != pair.type) {
            char text[1024];
            std::snprintf(text, sizeof text,
                          "Error 471: Egenskap %s p\xE5 objekt av typen %s har en ulovlig egenskap %s. "
                          "Stemmer ikke med definisjonen: %s. ",
                          type->getName().c_str(), name.c_str(), attribute->type_str().c_str(),
                          type->type_str().c_str());
            addConflictToSet(text, 2, 56, id, uuid, nullptr);
            ok = false;
        }
        return;
    }
}

// Looks for the value among the code types of the attribute's type. The comparison is exact, case
// included. A type without codes accepts no value, since the loop then finds nothing.
void ZsGeodataValidationVisitor::validateCodeValue(ZdiAttribute* attribute, std::string name,
                                                   std::int64_t id, ZsUuid uuid, bool& ok)
{
    if (!isCode(attribute, ZdiCodeListAttribute::classCode))
        return;
    auto* type = dynamic_cast<ZdiCodeListAttributeType*>(attribute->getAttributeType());
    // A code list attribute whose type is missing or of another class has no codes to compare
    // with, so it is passed over here.
    if (type == nullptr)
        return;
    const std::string value = static_cast<ZdiCodeListAttribute*>(attribute)->getValue();
    for (int i = 0; i < type->numCodeTypes(); ++i) {
        const ZdiCodeType* code = type->getCodeType(static_cast<std::uint32_t>(i));
        if (code != nullptr && code->getValue() == value)
            return;
    }
    std::string text = "Error 1028: Egenskap " + type->getName();
    if (!name.empty())
        text += " p\xE5 objekt av typen " + name;
    addConflictToSet(text + " har ugyldig kodeverdi: " + value, 2, 0, id, uuid, nullptr);
    ok = false;
}

// Reads the parts of a date or date-time and leaves the judgement to the overload below, which
// also gives the reasons for the message.
void ZsGeodataValidationVisitor::validateDate(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid,
                                              bool& ok)
{
    if (attribute == nullptr)
        return;
    const std::int64_t code = attribute->type_code();
    if (code != ZdiDateAttribute::classCode && code != ZdiDateTimeAttribute::classCode)
        return;
    std::string name = attribute->getName();
    if (const ZdiAttributeType* type = attribute->getAttributeType())
        name = type->getZOZOName();
    // For these two names a date after today is an error; for other names it is allowed. The name
    // is the type's ZOZO name, or the attribute's own name when there is no type.
    const bool future = name != "DATAFANGSTDATO" && name != "VERIFISERINGSDATO";
    std::ostringstream reasons;
    bool valid = true;
    if (code == ZdiDateAttribute::classCode) {
        auto* date = static_cast<ZdiDateAttribute*>(attribute);
        const std::int32_t value = date->getValue();
        // These three values are accepted for a plain date without looking at its parts. A
        // date-time has no such test; its parts may be -1 one by one instead.
        if (value == 0 || value == -1 || value == 99999999)
            return;
        valid = validateDate(date->getDay(), date->getMonth(), date->getYear(), false, future, reasons);
    } else {
        auto* dateTime = static_cast<ZdiDateTimeAttribute*>(attribute);
        valid = validateDate(dateTime->getDay(), dateTime->getMonth(), dateTime->getYear(), true,
                             future, reasons);
    }
    if (!valid) {
        addConflictToSet("Error 1059: Egenskapen " + name + " har en ugyldig dato. " + reasons.str(), 2,
                         1, id, uuid, nullptr);
        ok = false;
    }
}

// Adds a reason for each bad part, so day 32 and month 13 are both named in one message. With
// unsetParts, a part equal to -1 counts as not given and passes its range test.
bool ZsGeodataValidationVisitor::validateDate(int day, int month, int year, bool unsetParts,
                                              bool future, std::ostringstream& reasons)
{
    bool ok = true;
    if (!(unsetParts && day == -1) && (day < 1 || day > 31)) {
        reasons << "Dag er " << day << ". ";
        ok = false;
    }
    if (!(unsetParts && month == -1) && (month < 1 || month > 12)) {
        // The hex escape takes in every hex digit that follows it. It ends correctly here because
        // 'n' is not one; a letter from a to f right after it would be swallowed.
        reasons << "M\xE5ned er " << month << ". ";
        ok = false;
    }
    if (!(unsetParts && year == -1)) {
        // Years from 1400 to 3000 pass. Year 1000 passes only as 1 January: day 1, month 1, year
        // 1000 is accepted, day 2 is not, and neither is year 1399.
        const bool valid = year == 1000 ? (month == 1 && day == 1) : (year >= 1400 && year <= 3000);
        if (!valid) {
            reasons << "\xC5r er " << year << ". ";
            return false;
        }
    }
    // Must come before the comparison with today, which expects parts that are in range or -1.
    if (!ok)
        return false;
    if (future)
        return true;
    // The first part that differs decides. With today as 10 May 2024, 11 May 2024 is later, 30
    // April 2024 is not, and today itself is not. An unset part of -1 is below any real part and
    // so does not make a date later.
    const bool later = year != todayYear ? year > todayYear
                       : month != todayMonth ? month > todayMonth
                                             : day > todayDay;
    if (later) {
        reasons << "Framtidig dato er ikke tillatt for egenskapstypen.";
        return false;
    }
    return true;
}

// Evaluates the constraint tree of the attribute's type with a conflict set of its own, and passes
// on at most one conflict. Comparisons that failed in an OR that holds as a whole are thus thrown
// away.
void ZsGeodataValidationVisitor::validateConstraints(ZdiAttribute* attribute, std::int64_t id,
                                                     ZsUuid uuid, bool& ok)
{
    // The cast gives null for an attribute without a type as well as for a type that is not
    // primitive; neither has a tree to evaluate.
    auto* type = dynamic_cast<ZdiPrimitiveAttributeType*>(attribute->getAttributeType());
    if (type == nullptr || type->getConstraint() == nullptr)
        return;
    // Starts from an empty set, so that conflict 0 below belongs to this attribute. Deleting a
    // null pointer does nothing.
    delete constraintConflictSet;
    constraintConflictSet = new ZdiConflictSet();
    if (!validateConstraint(attribute, type->getConstraint(), id, uuid)) {
        ok = false;
        if (constraintConflictSet != nullptr && constraintConflictSet->numConflicts() > 0) {
            if (conflictSet == nullptr)
                conflictSet = new ZdiConflictSet();
            // A copy is added because the constraint set is deleted just below. A tree with three
            // failed comparisons still gives one conflict in the main set.
            conflictSet->addConflict(constraintConflictSet->getConflict(0)->clone());
        }
    }
    delete constraintConflictSet;
    // Without the reset, the delete at the start of the next call would free the same set twice.
    constraintConflictSet = nullptr;
}

// Tests length and characters separately, so a value of 35 characters with a 'g' in it gives both
// conflicts.
void ZsGeodataValidationVisitor::validateLOKALID(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid,
                                                 bool& ok)
{
    auto* text = dynamic_cast<ZdiStringAttribute*>(attribute);
    if (text == nullptr)
        return;
    const std::string value = text->getValue();
    // An empty value is accepted. Without this return it would fail both tests, as its length is 0
    // and the pattern needs at least one character.
    if (value.empty())
        return;
    // A UUID written as text has 32 hex digits and 4 hyphens, 36 characters in all.
    if (value.size() != 36) {
        addConflictToSet("Error 1108: LOKALID m\xE5 v\xE6re en UUID og best\xE5 av 36 tegn (" +
                             std::to_string(value.size()) + ")",
                         2, 0, id, uuid, nullptr);
        ok = false;
    }
    // Static, so the pattern is compiled on the first call only and not once per attribute. It
    // tests which characters occur, in either case, and leaves the length to the test above.
    static const std::regex pattern("^[a-fA-F0-9-]+$", std::regex::ECMAScript);
    if (!std::regex_match(value, pattern)) {
        addConflictToSet("Error 1109: LOKALID (" + value + ") inneholder ulovlige tegn", 2, 0, id, uuid,
                         nullptr);
        ok = false;
    }
}
