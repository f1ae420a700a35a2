/*
 * Reads constraint sets from a file and checks model objects against them. readConstraintFile
 * feeds the field lines to the current DRConstraintSet and, once the whole file is read, enters
 * the sets under their object type names. validate then works out the object's name and lets each
 * set of that name compare the object's attribute values with its rows. The vector owns the sets
 * and the multimap only points to them, so one set can stand under several names.
 */
#include "DRGdmAttributeConstraintSets.h"

#include <fstream>

#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"

namespace {

// Trailing blanks, tabs, carriage returns, line feeds and zero bytes, then leading
// blanks (leading tabs stay).
std::string trimLine(const std::string& text)
{
    // The length 5 keeps the zero byte in the set; built from the literal alone, the string would
    // end before it.
    static const std::string right(" \t\r\n\0", 5);
    const std::size_t last = text.find_last_not_of(right);
    if (last == std::string::npos)
        return {};
    std::string result = text.substr(0, last + 1);
    result.erase(0, std::min(result.size(), result.find_first_not_of(' ')));
    return result;
}

// The objects whose attributes a set reads.
bool holdsAttributes(const ZdiBase* object)
{
    using drgdm::is;
    return is<ZdiSinglePoint>(object) || is<ZdiMultiPoint>(object) || is<ZdiCurveSegment>(object) ||
           is<ZdiPath>(object) || is<ZdiComplexSurface>(object) || is<ZdiGeometrySurface>(object) ||
           is<ZdiBoundary>(object) || is<ZdiGeodataSet>(object) || is<ZdiFeature>(object) ||
           drgdm::isPositionWithAttributes(object);
}

ZdiAttribute* findOn(ZdiBase* object, const std::string& name)
{
    if (!holdsAttributes(object))
        return nullptr;
    return DRGdmAttribute().findAttributeIn(object, name.c_str(), 0);
}

// The object's name: its type's name unless that is the root type, else its OBJTYPE
// text, else (for a geo object) its first theme code.
std::string nameOf(ZdiBase* object)
{
    if (auto* geo = dynamic_cast<ZdiGeoObject*>(object))
        return DRGdmAttribute().getFeatureName(geo);
    if (auto* text = dynamic_cast<ZdiStringAttribute*>(findOn(object, "OBJTYPE")))
        return text->getValue();
    // An empty name finds no set in validate, since addLine stores no empty field as an object
    // type; such an object is accepted.
    return {};
}

// A feature's HØYDE for a check. A height that the look-up derives from the first
// position only now is stored on the feature and counts from its next check on: this
// check saw the feature without one.
ZdiAttribute* heightOf(ZdiFeature* feature)
{
    // Counted before the look-up, because the look-up itself may add the attribute.
    const int before = feature->numAttributes();
    ZdiAttribute* height = DRGdmAttribute().getHeightAttribute(feature, nullptr);
    return feature->numAttributes() == before ? height : nullptr;
}

// A wildcard counts only as the whole pattern: "A*" matches just the text A*.
bool accepts(const std::string& pattern, const std::string& value)
{
    if (pattern == "-")
        return value.empty();
    if (pattern == "+")
        return !value.empty();
    if (pattern == "*")
        return true;
    return pattern == value;
}

} // namespace

namespace DRGDM {

IAttributeCombinations::~IAttributeCombinations() = default;

} // namespace DRGDM

DRConstraintSet::DRConstraintSet() = default;

DRConstraintSet::~DRConstraintSet() = default;

bool DRConstraintSet::addLine(std::string line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semicolon = line.find(';', start);
        std::string field = trimLine(line.substr(start, semicolon == std::string::npos ? std::string::npos
                                                                                         : semicolon - start));
        // Dropping an empty field moves the later ones left: "A;;B" gives A and B. An empty value
        // is therefore written as "-" in a row.
        if (!field.empty())
            fields.push_back(std::move(field));
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    if (objectTypes.empty()) {
        objectTypes = std::move(fields);
    } else if (attributeNames.empty()) {
        attributeNames = std::move(fields);
    } else {
        // A longer row is kept, but check reads only as many fields as there are attribute names.
        if (fields.size() < attributeNames.size())
            return false;
        rows.push_back(std::move(fields));
    }
    return true;
}

bool DRConstraintSet::check(ZdiBase* object, bool acceptEmptyValues, ZdiConflictSet* conflicts)
{
    std::vector<std::string> values;
    values.reserve(attributeNames.size());
    for (const std::string& name : attributeNames) {
        ZdiAttribute* found = findOn(object, name);
        if (found == nullptr && name == "H\xD8" "YDE") {
            if (auto* feature = drgdm::as<ZdiFeature>(object))
                found = heightOf(feature);
        }
        values.push_back(DRGdmAttribute().valueToString(found));
    }
    for (const std::vector<std::string>& row : rows) {
        bool match = true;
        // With acceptEmptyValues an empty value passes whatever the pattern: the row "1;+" matches
        // the values 1 and "" only when it is set.
        for (std::size_t j = 0; j < attributeNames.size() && match; ++j)
            match = (acceptEmptyValues && values[j].empty()) || accepts(row[j], values[j]);
        if (match)
            return true;
    }
    // Reached also when the set has no rows. For a Veg object with A=1 and an empty B the text
    // ends in ( Veg A=1 B="" ).
    std::string text = drgdm::formatMessage(136) + " ( " + nameOf(object) + " ";
    for (std::size_t j = 0; j < attributeNames.size(); ++j)
        text += attributeNames[j] + "=" + (values[j].empty() ? std::string("\"\"") : values[j]) + " ";
    text += ")";
    auto* persistent = dynamic_cast<ZdiPersistentObject*>(object);
    drgdm::addPlainConflict(conflicts, text, 21, 0, persistent != nullptr ? persistent->getPersistentID() : 0);
    return false;
}

DRGdmAttributeConstraintSets::DRGdmAttributeConstraintSets() = default;

DRGdmAttributeConstraintSets::~DRGdmAttributeConstraintSets()
{
    setsByObjectType.clear();
    for (DRConstraintSet* set : sets)
        delete set;
}

bool DRGdmAttributeConstraintSets::readConstraintFile(std::string path)
{
    std::ifstream in(path, std::ios::binary);
    DRConstraintSet* current = nullptr;
    std::string line;
    // A last line without a line feed is still handled. After a final line feed getline leaves an
    // empty line, which is skipped, and the loop ends; a file that did not open never enters it.
    while (in.good()) {
        std::getline(in, line);
        line = trimLine(line);
        if (line.empty() || line[0] == '!')
            continue;
        if (line.compare(0, 7, "OBJTYPE") == 0) {
            sets.push_back(new DRConstraintSet);
            current = sets.back();
            // The rest of the header goes on to addLine as the object types: "OBJTYPE;Veg;Sti"
            // leaves "Veg;Sti".
            if (const std::size_t semicolon = line.find(';'); semicolon != std::string::npos)
                line.erase(0, semicolon + 1);
        }
        if (const std::size_t comment = line.find('!'); comment != std::string::npos)
            line.erase(comment);
        // Fails on a field line before the first OBJTYPE and on a short row. The map has not been
        // filled by then, so validate finds none of these sets.
        if (current == nullptr || !current->addLine(line))
            return false;
    }
    // Runs over the whole vector, so a second read would enter the earlier sets twice and double
    // their conflicts. Equal names keep file order in the multimap.
    for (DRConstraintSet* set : sets) {
        for (const std::string& name : set->objectTypes)
            setsByObjectType.emplace(name, set);
    }
    return !sets.empty();
}

bool DRGdmAttributeConstraintSets::validate(ZdiBase* object, bool acceptEmptyValues, ZdiConflictSet* conflicts)
{
    if (object == nullptr || conflicts == nullptr)
        return false;
    const std::string name = nameOf(object);
    auto [first, last] = setsByObjectType.equal_range(name);
    bool accepted = true;
    // check stands before && so that each set runs and reports its conflict even after an earlier
    // one has rejected.
    for (auto it = first; it != last; ++it)
        accepted = it->second->check(object, acceptEmptyValues, conflicts) && accepted;
    return accepted;
}

bool DRGdmAttributeConstraintSets::getCombinations(std::string objectType, std::vector<std::string>& attributeNames,
                                                   std::vector<std::vector<std::string>>& rows)
{
    // lower_bound gives the first of equal names, thus the first set in the file; find could give
    // any of them.
    auto it = setsByObjectType.lower_bound(objectType);
    if (it == setsByObjectType.end() || it->first != objectType)
        return false;
    attributeNames = it->second->attributeNames;
    rows = it->second->rows;
    return true;
}
