#include "DRGdmAttributeConstraintSets.h"

#include <fstream>

#include "DRGdmClassCode.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeSupport.h"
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
    return zsIs<ZdiSinglePoint>(object) || zsIs<ZdiMultiPoint>(object) || zsIs<ZdiCurveSegment>(object) ||
           zsIs<ZdiPath>(object) || zsIs<ZdiComplexSurface>(object) || zsIs<ZdiGeometrySurface>(object) ||
           zsIs<ZdiBoundary>(object) || zsIs<ZdiGeodataSet>(object) || zsIs<ZdiFeature>(object) ||
           zsIs<ZdiPosition2DWAttributes>(object) || zsIs<ZdiPosition3DWAttributes>(object);
}

ZdiAttribute* findOn(ZdiBase* object, const std::string& name)
{
    if (!holdsAttributes(object))
        return nullptr;
    const int n = DRGdmTypeSupport::numAttributes(object);
    for (int i = 0; i < n; ++i) {
        if (ZdiAttribute* found = DRGdmTypeSupport::findAttribute(DRGdmTypeSupport::attributeAt(object, i), name, 0))
            return found;
    }
    return nullptr;
}

std::string twoDigits(std::int32_t value)
{
    std::string text = DRGdmText::decimal(value);
    return text.size() < 2 ? "0" + text : text;
}

std::string valueText(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return {};
    switch (attribute->type_code()) {
    case ZdiBoolAttribute::classCode:
        return static_cast<const ZdiBoolAttribute*>(attribute)->getValue() ? "JA" : "NEI";
    case ZdiCharAttribute::classCode:
        return std::string(1, static_cast<const ZdiCharAttribute*>(attribute)->getValue());
    case ZdiIntegerAttribute::classCode:
        return DRGdmText::decimal(static_cast<const ZdiIntegerAttribute*>(attribute)->getValue());
    case ZdiInteger64Attribute::classCode:
        return DRGdmText::decimal(static_cast<const ZdiInteger64Attribute*>(attribute)->getValue());
    case ZdiTimeAttribute::classCode:
        return DRGdmText::decimal(static_cast<const ZdiTimeAttribute*>(attribute)->getValue());
    case ZdiRealAttribute::classCode: {
        auto* type = zsAs<ZdiRealAttributeType>(attribute->getAttributeType());
        int decimals = type != nullptr ? type->getNumDecimals() : 3;
        if (decimals < 1)
            decimals = 3;
        return DRGdmText::fixed(static_cast<const ZdiRealAttribute*>(attribute)->getValue(), decimals);
    }
    case ZdiStringAttribute::classCode:
    case ZdiLocalizedStringAttribute::classCode:
    case ZdiCodeListAttribute::classCode:
        return static_cast<const ZdiStringAttribute*>(attribute)->getValue();
    case ZdiDateAttribute::classCode: {
        const std::int32_t value = static_cast<const ZdiDateAttribute*>(attribute)->getValue();
        return value < 9999 ? std::string("10000101") : DRGdmText::decimal(value);
    }
    case ZdiDateTimeAttribute::classCode: {
        auto* dateTime = static_cast<const ZdiDateTimeAttribute*>(attribute);
        if (dateTime->getYear() == -1)
            return "10000101";
        std::string year = DRGdmText::decimal(dateTime->getYear());
        if (year.size() < 4)
            year.insert(0, 4 - year.size(), '0');
        std::string text = year;
        const std::int32_t parts[] = {dateTime->getMonth(), dateTime->getDay(), dateTime->getHour(),
                                      dateTime->getMinute(), dateTime->getSec()};
        for (std::int32_t part : parts) {
            if (part == -1)
                break;
            text += twoDigits(part);
        }
        return text;
    }
    default:
        return {};
    }
}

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
            if (auto* feature = zsAs<ZdiFeature>(object))
                found = DRGdmTypeSupport::getHeightAttribute(feature, nullptr);
        }
        values.push_back(valueText(found));
    }
    for (const std::vector<std::string>& row : rows) {
        bool match = true;
        for (std::size_t j = 0; j < attributeNames.size() && match; ++j)
            match = (acceptEmptyValues && values[j].empty()) || accepts(row[j], values[j]);
        if (match)
            return true;
    }
    std::string text = drgdm::formatMessage(136) + " ( " + DRGdmTypeSupport::getName(object) + " ";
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
    while (in.good()) {
        std::getline(in, line);
        line = trimLine(line);
        if (line.empty() || line[0] == '!')
            continue;
        if (line.compare(0, 7, "OBJTYPE") == 0) {
            sets.push_back(new DRConstraintSet);
            current = sets.back();
            if (const std::size_t semicolon = line.find(';'); semicolon != std::string::npos)
                line.erase(0, semicolon + 1);
        }
        if (const std::size_t comment = line.find('!'); comment != std::string::npos)
            line.erase(comment);
        if (current == nullptr || !current->addLine(line))
            return false;
    }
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
    std::string name;
    auto* spatial = dynamic_cast<ZdiSpatialObject*>(object);
    if (spatial != nullptr && spatial->getSpatialObjectType() != nullptr &&
        spatial->getSpatialObjectType()->getName() != "MolvinObject") {
        name = spatial->getSpatialObjectType()->getName();
    } else {
        bool named = false;
        if (holdsAttributes(object)) {
            if (auto* text = dynamic_cast<ZdiStringAttribute*>(findOn(object, "OBJTYPE"))) {
                name = text->getValue();
                named = true;
            }
        }
        if (!named && dynamic_cast<ZdiGeoObject*>(object) != nullptr) {
            std::vector<long> codes;
            const int n = DRGdmTypeSupport::numAttributes(object);
            for (int i = 0; i < n; ++i)
                DRGdmTypeSupport::getFeatureCodes(DRGdmTypeSupport::attributeAt(object, i), codes);
            if (!codes.empty())
                name = DRGdmText::decimal(codes.front());
        }
    }
    auto [first, last] = setsByObjectType.equal_range(name);
    bool accepted = true;
    for (auto it = first; it != last; ++it)
        accepted = it->second->check(object, acceptEmptyValues, conflicts) && accepted;
    return accepted;
}

bool DRGdmAttributeConstraintSets::getCombinations(std::string objectType, std::vector<std::string>& attributeNames,
                                                   std::vector<std::vector<std::string>>& rows)
{
    auto it = setsByObjectType.lower_bound(objectType);
    if (it == setsByObjectType.end() || it->first != objectType)
        return false;
    attributeNames = it->second->attributeNames;
    rows = it->second->rows;
    return true;
}
