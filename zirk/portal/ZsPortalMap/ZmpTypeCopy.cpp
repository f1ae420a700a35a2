// The feature-type filter and the type copying of ZmpGeodataPortalVisitor.
#include <string_view>

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZmpGeodataPortalVisitor.h"

void ZmpGeodataPortalVisitor::setFeatureTypeFilter(const std::map<std::string, bool>& names,
                                                   ZdiQuery* query) const
{
    if (query == nullptr)
        return;
    ZdiPredicate* where = nullptr;
    for (const auto& entry : names) {
        auto* source = new ZdiFeatureType();
        source->setName(entry.first);
        auto* accessor = new ZdiQueryAttributeType(source, nullptr);
        auto* comparison = new ZdiComparison(ZsQuery::EQ, accessor, nullptr);
        if (where == nullptr)
            where = comparison;
        else
            where = new ZdiBooleanExpression(OR, where, comparison);
    }
    query->setWhere(where);
}

ZdiAttributeType* ZmpGeodataPortalVisitor::copyAttributeType(const ZdiAttributeType* type)
{
    if (type == nullptr || copyTypeRegistry == nullptr ||
        copyTypeRegistry->getAttributeTypeRegistry() == nullptr)
        return nullptr;
    const std::string kind = type->type_str();
    ZdiAttributeType* copy = nullptr;
    if (kind == "StringAttributeType") {
        copy = new ZdiStringAttributeType();
    } else if (kind == "BlobAttributeType") {
        copy = new ZdiBlobAttributeType();
    } else if (kind == "CharAttributeType") {
        copy = new ZdiCharAttributeType();
    } else if (kind == "IntegerAttributeType") {
        copy = new ZdiIntegerAttributeType();
    } else if (kind == "RealAttributeType") {
        copy = new ZdiRealAttributeType();
    } else if (kind == "DateAttributeType") {
        copy = new ZdiDateAttributeType();
    } else if (kind == "ListAttributeType") {
        auto* list = new ZdiListAttributeType();
        ZdiAttributeType* element =
            copyAttributeType(static_cast<const ZdiListAttributeType*>(type)->getAttributeType());
        list->setAttributeType(dynamic_cast<ZdiSingleAttributeType*>(element));
        copy = list;
    } else if (type->type_code() == ZdiStructAttributeType::classCode) {
        const auto* source = static_cast<const ZdiStructAttributeType*>(type);
        auto* structType = new ZdiStructAttributeType();
        for (int i = structType->numAttributeTypes() - 1; i >= 0; --i)
            structType->removeAttributeType(static_cast<std::uint32_t>(i));
        for (int i = source->numAttributeTypes() - 1; i >= 0; --i)
            structType->addAttributeType(
                copyAttributeType(source->getAttributeType(static_cast<std::uint32_t>(i))));
        copy = structType;
    } else {
        return nullptr;
    }
    copy->setName(type->getName());
    copy->setMandatory(type->isMandatory());
    copy->setDescription(type->getDescription());
    copyTypeRegistry->getAttributeTypeRegistry()->addAttributeType(copy);
    return copy;
}

ZdiAttribute* ZmpGeodataPortalVisitor::copyAttribute(const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return nullptr;
    static constexpr std::string_view cloned[] = {"StringAttribute",  "BlobAttribute",
                                                  "CharAttribute",    "IntegerAttribute",
                                                  "RealAttribute",    "DateAttribute"};
    const std::string kind = attribute->type_str();
    ZdiAttribute* copy = nullptr;
    for (std::string_view name : cloned)
        if (kind == name)
            copy = static_cast<ZdiAttribute*>(attribute->clone());
    if (copy == nullptr) {
        if (attribute->type_code() != ZdiStructAttribute::classCode)
            return nullptr;
        const auto* source = static_cast<const ZdiStructAttribute*>(attribute);
        auto* structure = new ZdiStructAttribute();
        for (int i = source->numAttributes() - 1; i >= 0; --i)
            structure->addAttribute(
                copyAttribute(source->getAttribute(static_cast<std::uint32_t>(i))));
        copy = structure;
    }
    copy->setAttributeType(copyAttributeType(attribute->getAttributeType()));
    return copy;
}

ZdiFeature* ZmpGeodataPortalVisitor::copyFeatureAttributes(const ZdiGeoObject* object)
{
    auto* feature = new ZdiFeature();
    if (object != nullptr)
        for (int i = object->numAttributes() - 1; i >= 0; --i)
            feature->addAttribute(copyAttribute(object->getAttribute(static_cast<std::uint32_t>(i))));
    return feature;
}

ZdiFeatureType* ZmpGeodataPortalVisitor::copyFeatureType(const ZdiFeatureType* type)
{
    if (type == nullptr)
        return nullptr;
    ZdiFeatureType* copy = type->clone();
    // The clone shares the source's types; detach them before putting copies in.
    for (int i = copy->numAttributeTypes() - 1; i >= 0; --i)
        copy->removeAttributeType(static_cast<std::uint32_t>(i));
    copy->clearSpatialTypes();
    for (int i = type->numSpatialTypes() - 1; i >= 0; --i)
        copy->addSpatialType(copySpatialPropertyType(type->getSpatialType(static_cast<std::uint32_t>(i))));
    for (int i = 0; i < type->numAttributeTypes(); ++i)
        copy->addAttributeType(copyAttributeType(type->getAttributeType(static_cast<std::uint32_t>(i))));
    return copy;
}

ZdiSpatialPropertyType*
ZmpGeodataPortalVisitor::copySpatialPropertyType(const ZdiSpatialPropertyType* type)
{
    if (type == nullptr || type->type_str() != "GeometrySurfaceType" ||
        copyTypeRegistry == nullptr || copyTypeRegistry->getSpatialPropertyTypeRegistry() == nullptr)
        return nullptr;
    auto* copy = new ZdiGeometrySurfaceType();
    copy->setName(type->getName());
    copyTypeRegistry->getSpatialPropertyTypeRegistry()->addSpatialPropertyType(copy);
    return copy;
}
