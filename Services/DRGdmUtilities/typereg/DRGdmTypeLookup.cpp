// The type look-ups of DRGdmType: feature types by name, attribute types by ZOZO name,
// path and identifier, code lists, and the cache of spatial property types.
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// Searches registries and nested attribute types and hands back pointers to the entries it finds,
// with null for no match. Registry look-ups first narrow a composed registry to the part they
// need. The path and identifier searches come as pairs of overloads: one walks an owner's
// top-level types in order, the other takes a single type and recurses through lists and structs,
// and the first hit ends the search. The code list look-up is the only one that reports conflicts.
// loadSpatialPropertyTypes changes the object itself, by filling spatialPropertyTypes.
DRGdmType::DRGdmType() = default;

DRGdmType::~DRGdmType() = default;

namespace {

// Accepts either a composed registry or a plain feature type registry and gives null for any other
// kind. It unwraps one level only, unlike loadSpatialPropertyTypes.
ZdiFeatureTypeRegistry* featureTypeRegistryOf(ZdiTypeRegistry* registry)
{
    if (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(registry))
        return composed->getFeatureTypeRegistry();
    return drgdm::as<ZdiFeatureTypeRegistry>(registry);
}

} // namespace

ZdiFeatureType* DRGdmType::findFeatureTypeByName(ZdiTypeRegistry* registry, const char* name)
{
    if (registry == nullptr || name == nullptr)
        return nullptr;
    ZdiFeatureTypeRegistry* features = featureTypeRegistryOf(registry);
    if (features == nullptr)
        return nullptr;
    for (int i = 0; i < features->numFeatureTypes(); ++i) {
        ZdiFeatureType* type = features->getFeatureType(i);
        // Feature type names fold A-Z only, as in the "C" locale.
        if (type != nullptr && DRGdmText::equalNoCaseAscii(type->getName(), name))
            return type;
    }
    return nullptr;
}

// Resolves a plain name or a path. For "S$M" on a struct S, head is "S" and rest is "M", so the
// struct's name is checked and its members are searched for "M". "L#M" does the same through a
// list L and its element type. The search is depth first, so the first match in member order wins
// over later types of the same name.
ZdiAttributeType* DRGdmType::findAttributeType(ZdiAttributeType* type, const char* name,
                                               ZdiAttribute* attribute, bool checkKind)
{
    if (type == nullptr || name == nullptr)
        return nullptr;
    const std::string full(name);
    // A path must start with a name. "$M" would leave an empty head with nothing to compare.
    if (!full.empty() && (full[0] == '$' || full[0] == '#'))
        return nullptr;
    std::string head = full;
    std::string rest;
    char separator = '\0';
    if (const std::size_t p = full.find_first_of("$#"); p != std::string::npos) {
        head = full.substr(0, p);
        separator = full[p];
        rest = full.substr(p + 1);
    }
    // The type itself can match only when nothing is left of the path; otherwise the name belongs
    // to something further down.
    if (rest.empty() && DRGdmText::equalNoCase(type->getZOZOName(), head)) {
        // The kind fits when the type's type_str begins with the whole type_str of the attribute.
        // A misfit does not end the search: a list or struct still looks for the same name among
        // its nested types.
        const bool kindFits = attribute == nullptr || !checkKind ||
                              type->type_str().compare(0, attribute->type_str().size(),
                                                       attribute->type_str()) == 0;
        if (kindFits)
            return type;
    }
    // A plain name that did not match here is passed down whole, so "M" finds a nested member
    // without its path being spelled out.
    if (rest.empty())
        rest = head;
    if (auto* list = drgdm::as<ZdiListAttributeType>(type)) {
        if (separator == '#' && !DRGdmText::equalNoCaseAscii(list->getZOZOName(), head))
            return nullptr;
        return findAttributeType(list->getAttributeType(), rest.c_str(), attribute, checkKind);
    }
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(type)) {
        if (separator == '$' && !DRGdmText::equalNoCaseAscii(structure->getZOZOName(), head))
            return nullptr;
        for (int i = 0; i < structure->numAttributeTypes(); ++i) {
            if (ZdiAttributeType* found = findAttributeType(structure->getAttributeType(i),
                                                            rest.c_str(), attribute, checkKind))
                return found;
        }
    }
    return nullptr;
}

// Tries the top-level types in order with the kind check switched on. Passing a null attribute
// turns that check off again and leaves the name alone to decide.
ZdiAttributeType* DRGdmType::findAttributeType(ZdiSpatialObjectType* owner, const char* name,
                                               ZdiAttribute* attribute)
{
    if (owner == nullptr)
        return nullptr;
    for (int i = 0; i < owner->numAttributeTypes(); ++i) {
        if (ZdiAttributeType* found = findAttributeType(owner->getAttributeType(i), name, attribute, true))
            return found;
    }
    return nullptr;
}

// Tests the type before its nested types, so an outer type wins if an identifier occurs twice.
ZdiAttributeType* DRGdmType::findAttributeTypeById(ZdiAttributeType* type, std::int64_t id)
{
    if (type == nullptr)
        return nullptr;
    if (type->getPersistentID() == id)
        return type;
    if (auto* list = drgdm::as<ZdiListAttributeType>(type))
        return findAttributeTypeById(list->getAttributeType(), id);
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(type)) {
        for (int i = 0; i < structure->numAttributeTypes(); ++i) {
            if (ZdiAttributeType* found = findAttributeTypeById(structure->getAttributeType(i), id))
                return found;
        }
    }
    return nullptr;
}

ZdiAttributeType* DRGdmType::findAttributeTypeById(ZdiSpatialObjectType* owner, std::int64_t id)
{
    if (owner == nullptr)
        return nullptr;
    for (int i = 0; i < owner->numAttributeTypes(); ++i) {
        if (ZdiAttributeType* found = findAttributeTypeById(owner->getAttributeType(i), id))
            return found;
    }
    return nullptr;
}

// Compares the whole text exactly, including case, and only with the owner's top-level types. A
// path such as "S$M" is not split here, and nested types are not visited.
ZdiAttributeType* DRGdmType::findAttributeTypeByZozoName(ZdiSpatialObjectType* owner,
                                                         const std::string& text)
{
    if (owner == nullptr)
        return nullptr;
    for (int i = 0; i < owner->numAttributeTypes(); ++i) {
        ZdiAttributeType* type = owner->getAttributeType(i);
        if (type != nullptr && type->getZOZOName() == text)
            return type;
    }
    return nullptr;
}

// A null result comes with a conflict for bad parameters or for a name that belongs to another
// kind of type. A name that matches nothing gives null without a conflict.
ZdiCodeListAttributeType* DRGdmType::getCodeListType(const char* name, ZdiTypeRegistry* registry,
                                                     ZdiConflictSet* conflicts)
{
    if (name == nullptr || *name == '\0' || registry == nullptr) {
        drgdm::addPlainConflict(conflicts, "Illegal parameter in DRGdmType::getCodeListType", 22);
        return nullptr;
    }
    ZdiAttributeTypeRegistry* attributes = nullptr;
    if (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(registry))
        attributes = composed->getAttributeTypeRegistry();
    else
        attributes = drgdm::as<ZdiAttributeTypeRegistry>(registry);
    if (attributes == nullptr) {
        drgdm::addPlainConflict(
            conflicts,
            "Illegal parameter in DRGdmType::getCodeListType, type of ZdiTypeRegistry is not "
            "ZdiComposedTypeRegistry or ZdiAttributeTypeRegistry",
            22);
        return nullptr;
    }
    const std::string wanted(name);
    std::string otherKind;
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        if (type == nullptr || (type->getName() != wanted && type->getZOZOName() != wanted))
            continue;
        if (auto* codes = drgdm::as<ZdiCodeListAttributeType>(type))
            return codes;
        // A match of another kind does not stop the loop, because a code list of the same name may
        // follow. The kind is remembered and reported only if none does.
        otherKind = type->type_str();
    }
    if (!otherKind.empty())
        drgdm::addPlainConflict(
            conflicts, wanted + " " + drgdm::formatMessage(102) + " (" + otherKind + ")", 0);
    return nullptr;
}

// Translates the stored code value into the name its code list type gives it. An empty result can
// mean that the attribute is no code list, has no code list type, or holds a value the type does
// not list.
std::string DRGdmType::getCodeTypeName(ZdiAttribute* attribute)
{
    auto* value = drgdm::as<ZdiCodeListAttribute>(attribute);
    if (value == nullptr)
        return {};
    auto* type = drgdm::as<ZdiCodeListAttributeType>(value->getAttributeType());
    if (type == nullptr)
        return {};
    const std::string text = value->getValue();
    for (int i = 0; i < type->numCodeTypes(); ++i) {
        ZdiCodeType* code = type->getCodeType(i);
        if (code != nullptr && code->getValue() == text)
            return code->getName();
    }
    return {};
}

void DRGdmType::loadSpatialPropertyTypes(ZdiTypeRegistry* registry)
{
    // Composed registries may be nested, so this unwraps until something else is reached.
    while (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(registry))
        registry = composed->getSpatialPropertyTypeRegistry();
    auto* spatials = drgdm::as<ZdiSpatialPropertyTypeRegistry>(registry);
    if (spatials == nullptr)
        return;
    for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i) {
        ZdiSpatialPropertyType* type = spatials->getSpatialPropertyType(i);
        // The cache is not cleared first. Names from an earlier call stay, and a repeated name
        // takes the type loaded last.
        if (type != nullptr)
            spatialPropertyTypes[type->getName()] = type;
    }
}

// The name is compared exactly, with case, unlike the feature type look-up by name.
bool DRGdmType::hasSpatialType(ZdiFeatureType* featureType, const char* name)
{
    if (featureType == nullptr || name == nullptr)
        return false;
    for (int i = 0; i < featureType->numSpatialTypes(); ++i) {
        ZdiSpatialPropertyType* type = featureType->getSpatialType(i);
        if (type != nullptr && type->getName() == name)
            return true;
    }
    return false;
}
