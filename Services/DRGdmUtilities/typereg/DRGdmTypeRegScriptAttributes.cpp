// Attributes of feature types in the object-catalogue reader: the EGENSKAP records, with
// struct paths, default types (made when the catalogue lacks them) and list wrapping,
// and after the last line the members that struct attributes take from their defaults.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegScriptParser.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

constexpr int cloneDepth = 16;

std::string containerName(ZdiBase* container)
{
    if (auto* type = dynamic_cast<ZdiType*>(container))
        return type->getName();
    return {};
}

int numMembers(ZdiBase* container)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(container))
        return featureType->numAttributeTypes();
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(container))
        return structure->numAttributeTypes();
    return 0;
}

ZdiAttributeType* memberAt(ZdiBase* container, int index)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(container))
        return featureType->getAttributeType(index);
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(container))
        return structure->getAttributeType(index);
    return nullptr;
}

void addMember(ZdiBase* container, ZdiAttributeType* type)
{
    if (auto* featureType = drgdm::as<ZdiFeatureType>(container))
        featureType->addAttributeType(type);
    else if (auto* structure = drgdm::as<ZdiStructAttributeType>(container))
        structure->addAttributeType(type);
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
    }
    return text;
}

[[noreturn]] void fatalCloning()
{
    throw std::runtime_error("Fatal error cloning attribute type.");
}

} // namespace

bool DRGdmTypeRegScriptParser::insertAttribute(ZdiBase* container, const std::string& typeField,
                                               const std::string& path, const std::string& zozoName,
                                               std::string description, const std::string& readOnly,
                                               const std::string& multiplicityMin,
                                               const std::string& multiplicityMax, const std::string& decimals,
                                               const std::string& constraint, const std::string& defaultUuid,
                                               ZdiConflictSet* conflicts)
{
    if (container == nullptr) {
        drgdm::addPlainConflict(
            conflicts, located("Feil ved innsetting av egenskap i Feature. " + path + " " + typeField), 1);
        return false;
    }
    if (const std::size_t dollar = path.find('$'); dollar != std::string::npos) {
        const std::string first = path.substr(0, dollar);
        const std::string rest = path.substr(dollar + 1);
        ZdiAttributeType* found = nullptr;
        for (int i = 0; i < numMembers(container) && found == nullptr; ++i) {
            ZdiAttributeType* member = memberAt(container, i);
            if (member != nullptr && member->getName() == first)
                found = member;
        }
        if (auto* structure = drgdm::as<ZdiStructAttributeType>(found))
            return insertAttribute(structure, typeField, rest, zozoName, description, readOnly, multiplicityMin,
                                   multiplicityMax, decimals, constraint, defaultUuid, conflicts);
        if (auto* list = drgdm::as<ZdiListAttributeType>(found))
            return insertAttribute(drgdm::as<ZdiStructAttributeType>(list->getAttributeType()), typeField, rest, zozoName,
                                   description, readOnly, multiplicityMin, multiplicityMax, decimals, constraint,
                                   defaultUuid, conflicts);
        drgdm::addPlainConflict(conflicts,
                                located("Feil ved innsetting av egenskap i Feature. (ikke struct)" +
                                        containerName(container) + " " + first +
                                        (found != nullptr ? found->type_str() : std::string("nullptr"))),
                                1);
        return false;
    }
    ZdiAttributeTypeRegistry* attributes = registry ? registry->getAttributeTypeRegistry() : nullptr;
    if (attributes == nullptr)
        return false;
    ZdiAttributeType* type = createAttributeType(typeField, path, zozoName, "", readOnly, multiplicityMin,
                                                 multiplicityMax, decimals, constraint, defaultUuid, conflicts);
    if (type == nullptr)
        return false;
    attributes->addAttributeType(type);
    ZdiAttributeType* defaultType =
        findContainerDefault(container, typeField, path, zozoName, description, defaultUuid, conflicts);
    if (defaultType == nullptr) {
        if (typeField == "Struct" || typeField == "CodeList") {
            type->setDescription(description);
            drgdm::addPlainConflict(conflicts,
                                    located("Feil ved innsetting av egenskap i Feature. (default ikke funnet.)" +
                                            containerName(container) + " " + path + "\n"),
                                    1);
            return false;
        }
        defaultType = cloneAttributeType(type, true, conflicts, cloneDepth);
        if (defaultType != nullptr) {
            defaultType->setMultiplicityMin(0);
            defaultType->setMultiplicityMax(-1);
            type->setDescription("");
            defaultType->setDescription(description);
        }
        description.clear();
    }
    type->setDefaultAttributeType(defaultType);
    if (description.find_first_not_of(' ') != std::string::npos &&
        (defaultType == nullptr || description != defaultType->getDescription()))
        type->setDescription(description);
    if (type->getMultiplicityMax() != 1) {
        ZdiAttributeType* list = createAttributeType("List", path, zozoName, "", readOnly, multiplicityMin,
                                                     multiplicityMax, "", "", "", conflicts);
        attributes->addAttributeType(list);
        static_cast<ZdiListAttributeType*>(list)->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(type));
        type = list;
    }
    addMember(container, type);
    return true;
}

ZdiAttributeType* DRGdmTypeRegScriptParser::findContainerDefault(ZdiBase* container, const std::string& typeField,
                                                                 const std::string& name, const std::string& zozoName,
                                                                 const std::string& description,
                                                                 const std::string& defaultUuid,
                                                                 ZdiConflictSet* conflicts)
{
    if (drgdm::is<ZdiFeatureType>(container))
        return findDefaultType(typeField, name, zozoName, description, defaultUuid, conflicts);
    auto* structure = drgdm::as<ZdiStructAttributeType>(container);
    if (structure == nullptr)
        return nullptr;
    auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(structure->getDefaultAttributeType());
    if (defaultStruct == nullptr) {
        drgdm::addPlainConflict(
            conflicts, located("Feil ved innsetting av egenskap i Feature. " + structure->getName() + " " + typeField),
            1);
        return nullptr;
    }
    const std::string wanted = lowerAscii(defaultUuid);
    for (int i = 0; i < defaultStruct->numAttributeTypes(); ++i) {
        ZdiAttributeType* member = defaultStruct->getAttributeType(i);
        if (member != nullptr &&
            (member->getName() == name || wanted.find(member->getUUIDAsString()) != std::string::npos))
            return member;
    }
    return nullptr;
}

ZdiAttributeType* DRGdmTypeRegScriptParser::cloneAttributeType(ZdiAttributeType* type, bool asDefault,
                                                               ZdiConflictSet* conflicts, int depth)
{
    if (depth <= 0 || type == nullptr)
        return nullptr;
    std::unique_ptr<ZdiAttributeType> copy(static_cast<ZdiAttributeType*>(type->clone()));
    if (!asDefault) {
        copy->setDefaultAttributeType(type);
        if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(copy.get()))
            codeList->clearCodeTypes();
    }
    if (auto* list = drgdm::as<ZdiListAttributeType>(copy.get())) {
        ZdiAttributeType* element = cloneAttributeType(list->getAttributeType(), asDefault, conflicts, depth - 1);
        list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(element));
    } else if (auto* structure = drgdm::as<ZdiStructAttributeType>(copy.get())) {
        for (int i = 0; i < structure->numAttributeTypes(); ++i) {
            ZdiAttributeType* member = cloneAttributeType(structure->getAttributeType(i), asDefault, conflicts,
                                                          depth - 1);
            if (member == nullptr)
                fatalCloning();
            structure->setAttributeType(i, member);
        }
    }
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    ZdiAttributeType* result = copy.release();
    if (asDefault)
        attributes->addDefaultAttributeType(result);
    else
        attributes->addAttributeType(result);
    return result;
}

void DRGdmTypeRegScriptParser::completeFeatureAttributes(ZdiConflictSet* conflicts)
{
    ZdiFeatureTypeRegistry* features = registry ? registry->getFeatureTypeRegistry() : nullptr;
    if (features == nullptr)
        return;
    for (int f = 0; f < features->numFeatureTypes(); ++f) {
        ZdiFeatureType* featureType = features->getFeatureType(f);
        if (featureType == nullptr)
            continue;
        for (int a = 0; a < featureType->numAttributeTypes(); ++a) {
            ZdiAttributeType* type = featureType->getAttributeType(a);
            if (auto* structure = drgdm::as<ZdiStructAttributeType>(type)) {
                if (structure->numAttributeTypes() > 0)
                    continue;
                auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(structure->getDefaultAttributeType());
                for (int i = 0; defaultStruct != nullptr && i < defaultStruct->numAttributeTypes(); ++i) {
                    if (ZdiAttributeType* member =
                            copyFromDefault(nullptr, defaultStruct->getAttributeType(i), conflicts, true, 1))
                        structure->addAttributeType(member);
                }
            } else if (auto* list = drgdm::as<ZdiListAttributeType>(type)) {
                ZdiSingleAttributeType* element = list->getAttributeType();
                if (element == nullptr)
                    continue;
                ZdiAttributeType* result =
                    copyFromDefault(element, element->getDefaultAttributeType(), conflicts, false, 1);
                list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(result));
            }
        }
    }
}

ZdiAttributeType* DRGdmTypeRegScriptParser::copyFromDefault(ZdiAttributeType* type, ZdiAttributeType* defaultType,
                                                            ZdiConflictSet* conflicts, bool inStruct, int depth)
{
    if (depth > cloneDepth)
        fatalCloning();
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    if (type != nullptr) {
        if (auto* structure = drgdm::as<ZdiStructAttributeType>(type)) {
            if (structure->numAttributeTypes() > 0)
                return type;
            auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(defaultType);
            for (int i = 0; defaultStruct != nullptr && i < defaultStruct->numAttributeTypes(); ++i) {
                if (ZdiAttributeType* member =
                        copyFromDefault(nullptr, defaultStruct->getAttributeType(i), conflicts, inStruct, depth + 1))
                    structure->addAttributeType(member);
            }
        } else if (auto* list = drgdm::as<ZdiListAttributeType>(type)) {
            ZdiSingleAttributeType* element = list->getAttributeType();
            ZdiAttributeType* result = copyFromDefault(
                element, element != nullptr ? element->getDefaultAttributeType() : nullptr, conflicts, false, depth + 1);
            list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(result));
        }
        return type;
    }
    if (defaultType == nullptr || drgdm::is<ZdiListAttributeType>(defaultType))
        return nullptr;
    if (inStruct && defaultType->getMultiplicityMax() != 1 && dynamic_cast<ZdiSingleAttributeType*>(defaultType)) {
        auto* list = new ZdiListAttributeType(defaultType->getName(), defaultType->getZOZOName(),
                                              defaultType->getDescription(), defaultType->isReadOnly(),
                                              defaultType->getMultiplicityMin(), defaultType->getMultiplicityMax(),
                                              nullptr);
        attributes->addAttributeType(list);
        ZdiAttributeType* element = copyFromDefault(nullptr, defaultType, conflicts, false, depth + 1);
        list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(element));
        return list;
    }
    if (auto* defaultStruct = drgdm::as<ZdiStructAttributeType>(defaultType)) {
        auto* copy = static_cast<ZdiStructAttributeType*>(defaultStruct->clone());
        copy->clearAttributeTypes();
        copy->setDefaultAttributeType(defaultStruct);
        attributes->addAttributeType(copy);
        for (int i = 0; i < defaultStruct->numAttributeTypes(); ++i) {
            if (ZdiAttributeType* member =
                    copyFromDefault(nullptr, defaultStruct->getAttributeType(i), conflicts, inStruct, depth + 1))
                copy->addAttributeType(member);
        }
        return copy;
    }
    ZdiAttributeType* copy = nullptr;
    if (drgdm::is<ZdiCodeListAttributeType>(defaultType))
        copy = new ZdiCodeListAttributeType(defaultType->getName(), defaultType->getZOZOName(),
                                            defaultType->getDescription(), defaultType->isReadOnly(),
                                            defaultType->getMultiplicityMin(), defaultType->getMultiplicityMax(),
                                            nullptr);
    else
        copy = static_cast<ZdiAttributeType*>(defaultType->clone());
    copy->setDefaultAttributeType(defaultType);
    attributes->addAttributeType(copy);
    return copy;
}
