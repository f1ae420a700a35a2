// Attribute access by path: splitting paths, finding an attribute under another one, on
// a holder and on a position of a spatial, and the names an attribute answers to.
#include "DRGdmAttribute.h"

#include <charconv>
#include <climits>

#include "DRGdmVector.h"
#include "DRGdmModel.h"
#include "DRGdmNames.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

using drgdm::as;
using drgdm::is;

DRGdmAttribute::DRGdmAttribute() = default;

DRGdmAttribute::~DRGdmAttribute() = default;

void DRGdmAttribute::splitPath(std::string& path, std::string& rest, char& separator,
                               std::int32_t& index)
{
    const auto p = path.find_first_of("$#.");
    if (p == std::string::npos) {
        rest.clear();
        separator = ' ';
        return;
    }
    rest = path.substr(p + 1);
    separator = path[p] == '.' ? '$' : path[p];
    path.resize(p);
    if (rest.empty() || separator != '#' || rest[0] < '0' || rest[0] > '9')
        return;
    const auto close = rest.find('#');
    if (close == std::string::npos)
        return;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    std::int32_t value = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + digits, value);
    // An index too large for 32 bits selects nothing.
    index = result.ec == std::errc() ? value : INT32_MAX;
    rest.erase(0, close + 1);
}

ZdiAttribute* DRGdmAttribute::findAttribute(ZdiAttribute* attribute, const char* path,
                                            std::int32_t index)
{
    if (attribute == nullptr || path == nullptr || *path == '\0')
        return nullptr;
    std::string head(path);
    std::string rest;
    char separator = ' ';
    std::int32_t working = index;
    splitPath(head, rest, separator, working);

    ZdiAttributeType* type = attribute->getAttributeType();
    if (!drgdm::equalNoCase(head, attribute->getName()) &&
        (type == nullptr || !drgdm::equalNoCase(head, type->getZOZOName())))
        return nullptr;
    if (rest.empty())
        return working == 0 ? attribute : nullptr;

    if (auto* record = as<ZdiStructAttribute>(attribute)) {
        if (separator == '#') {
            // The component after "#" names the element: a single struct stands for it.
            std::string element = rest;
            char ignored = ' ';
            splitPath(element, rest, ignored, working);
        }
        const int n = record->numAttributes();
        for (int i = 0; i < n; ++i) {
            if (ZdiAttribute* found = findAttribute(record->getAttribute(i), rest.c_str(), working))
                return found;
        }
        return nullptr;
    }
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        if (separator != '#')
            rest = path;
        if (working < 0 || working >= list->numAttributes())
            return nullptr;
        return findAttribute(list->getAttribute(static_cast<std::uint32_t>(working)), rest.c_str(), 0);
    }
    if (separator == '#')
        return findAttribute(attribute, rest.c_str(), working);
    return nullptr;
}

ZdiAttribute* DRGdmAttribute::findAttributeIn(ZdiBase* container, const char* path,
                                              std::int32_t index)
{
    drgdm::Holder holder = drgdm::Holder::of(container);
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        if (ZdiAttribute* found = findAttribute(holder.get(i), path, index))
            return found;
    }
    return nullptr;
}

ZdiAttribute* DRGdmAttribute::getAttribute(ZdiBase* holder, const char* path, std::int32_t index,
                                           ZdiConflictSet* conflicts)
{
    if (holder == nullptr || index < 0)
        return nullptr;
    const drgdm::Holder attributes = drgdm::Holder::of(holder);
    if (attributes.kind() != drgdm::Holder::Kind::GeoObject &&
        attributes.kind() != drgdm::Holder::Kind::Position2D &&
        attributes.kind() != drgdm::Holder::Kind::Position3D)
        return nullptr;
    if (ZdiAttribute* found = findAttributeIn(holder, path, index))
        return found;
    if (auto* feature = as<ZdiFeature>(holder)) {
        if (path != nullptr && std::string(path) == drgdm::names::hoyde && index == 0)
            return getHeightAttribute(feature, conflicts);
    }
    return nullptr;
}

namespace {

// The spatial that stands for a feature's geometry in the position forms: its last
// spatial that is not a single point. Any other object must be a spatial itself.
ZdiSpatialObject* geometryOf(ZdiSpatialObject* object)
{
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = feature->numSpatials() - 1; i >= 0; --i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
            if (spatial != nullptr && !is<ZdiSinglePoint>(spatial))
                return spatial;
        }
        return nullptr;
    }
    return drgdm::asSpatial(object);
}

} // namespace

ZdiAttribute* DRGdmAttribute::getAttributeOfSpatial(ZdiSpatialObject* object,
                                                    std::int32_t positionIndex, const char* path,
                                                    std::int32_t index, ZdiConflictSet* conflicts)
{
    if (object == nullptr || positionIndex < 0 || path == nullptr)
        return nullptr;
    ZdiSpatialObject* spatial = geometryOf(object);
    if (spatial == nullptr)
        return nullptr;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    ZdiPosition* position = rings.getPosition(0, positionIndex);
    return position != nullptr ? getAttribute(position, path, index, conflicts) : nullptr;
}

std::string DRGdmAttribute::getZOZOName(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return {};
    const ZdiAttributeType* type = attribute->getAttributeType();
    if (type == nullptr)
        return attribute->getName();
    std::string name = type->getZOZOName();
    return name.empty() ? type->getName() : name;
}

std::string DRGdmAttribute::getTypeName(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return {};
    const ZdiAttributeType* type = attribute->getAttributeType();
    return type != nullptr ? type->getName() : attribute->getName();
}

std::string DRGdmAttribute::getFeatureName(ZdiGeoObject* object)
{
    if (object == nullptr)
        return {};
    if (ZdiSpatialObject* spatialObject = drgdm::asSpatialObject(object)) {
        if (ZdiSpatialObjectType* type = spatialObject->getSpatialObjectType()) {
            if (type->getName() != "MolvinObject")
                return type->getName();
        }
    }
    const drgdm::Holder holder = drgdm::Holder::ofGeoObject(object);
    const int n = holder.size();
    for (int i = 0; i < n; ++i) {
        ZdiAttribute* found = findAttribute(holder.get(i), "OBJTYPE", 0);
        if (found == nullptr)
            continue;
        // A code-list or localized text is a string attribute too.
        if (auto* text = dynamic_cast<ZdiStringAttribute*>(found))
            return text->getValue();
        break;
    }
    Codes codes;
    for (int i = 0; i < n; ++i)
        getFeatureCodes(holder.get(i), codes);
    return codes.empty() ? std::string() : std::to_string(codes.front());
}
