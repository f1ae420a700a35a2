// Readers of portal features: values found by the name of their attribute type, the
// queries of area features and the image of an outline map.
#include <map>

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"
#include "ZmpGeodataPortalVisitor.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZmpPortalMap.h"

namespace {

// The last attribute of class A whose attribute type has the name.
template <class A>
const A* lastNamed(const ZdiFeature* feature, const std::string& name)
{
    if (feature == nullptr)
        return nullptr;
    for (int i = feature->numAttributes() - 1; i >= 0; --i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr || attribute->type_code() != A::classCode ||
            attribute->getAttributeType() == nullptr)
            continue;
        if (attribute->getAttributeType()->getName() == name)
            return static_cast<const A*>(attribute);
    }
    return nullptr;
}

} // namespace

bool ZmpPortalMap::GetBoolValueFromFeature(const ZdiFeature* feature, const std::string& name)
{
    const auto* attribute = lastNamed<ZdiBoolAttribute>(feature, name);
    return attribute != nullptr && attribute->getValue();
}

std::int32_t ZmpPortalMap::GetLongValueFromFeature(const ZdiFeature* feature,
                                                   const std::string& name)
{
    const auto* attribute = lastNamed<ZdiIntegerAttribute>(feature, name);
    return attribute != nullptr ? attribute->getValue() : -1;
}

std::string ZmpPortalMap::GetStringValueFromFeature(const ZdiFeature* feature,
                                                    const std::string& name)
{
    const auto* attribute = lastNamed<ZdiStringAttribute>(feature, name);
    return attribute != nullptr ? attribute->getValue() : std::string();
}

namespace {

// A copy of an area's spatial object for a query, without meta objects. It carries no
// type: a copied type would belong to nobody, and the source's type belongs to the
// server's registry, which does not outlive the request.
ZdiSpatialPropertyObject* queryCopy(const ZdiSpatialPropertyObject* spatial)
{
    auto* copy = static_cast<ZdiSpatialPropertyObject*>(spatial->clone());
    for (int i = copy->numMetaObjects() - 1; i >= 0; --i)
        copy->removeMetaObject(static_cast<std::uint32_t>(i));
    copy->setSpatialObjectType(nullptr);
    return copy;
}

template <class A>
const A* asClass(const ZdiAttribute* attribute)
{
    return attribute != nullptr && attribute->type_code() == A::classCode
               ? static_cast<const A*>(attribute)
               : nullptr;
}

void addExtents(const ZdiAttribute* attribute, ZdiQuery* query)
{
    if (const auto* list = asClass<ZdiListAttribute>(attribute))
        for (int j = 0; j < list->numAttributes(); ++j)
            if (const auto* extent = asClass<ZdiIntegerAttribute>(list->getAttribute(static_cast<std::uint32_t>(j))))
                query->addExtent(static_cast<std::uint32_t>(extent->getValue()));
}

} // namespace

ZdiQuery* ZmpPortalMap::GetQuery(ZdiFeature* feature)
{
    auto* query = new ZdiQuery();
    if (feature == nullptr)
        return query;
    int coordsysIndex = -1;
    for (int i = feature->numAttributes() - 1; i >= 0; --i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr)
            continue;
        if (attribute->getAttributeType() == nullptr) {
            coordsysIndex = i;
            continue;
        }
        const std::string name = attribute->getAttributeType()->getName();
        if (name == "EXTENT") {
            addExtents(attribute, query);
        } else if (name == "FEATURETYPE") {
            if (const auto* list = asClass<ZdiListAttribute>(attribute)) {
                std::map<std::string, bool> names;
                for (int j = 0; j < list->numAttributes(); ++j)
                    if (const auto* text = asClass<ZdiStringAttribute>(list->getAttribute(static_cast<std::uint32_t>(j))))
                        names[text->getValue()] = true;
                ZmpGeodataPortalVisitor().setFeatureTypeFilter(names, query);
            }
        }
    }
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (spatial == nullptr)
            continue;
        if (coordsysIndex >= 0) {
            if (const auto* value = asClass<ZdiIntegerAttribute>(feature->getAttribute(static_cast<std::uint32_t>(coordsysIndex)))) {
                spatial->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(value->getValue()));
                coordsysIndex = -1;
            }
        }
        query->addSpatial(queryCopy(spatial));
    }
    return query;
}

ZdiQuery* ZmpPortalMap::GetSingleAOFQuery(const ZdiFeature* feature)
{
    auto* query = new ZdiQuery();
    if (feature == nullptr)
        return query;
    for (int i = 0; i < feature->numAttributes(); ++i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute != nullptr && attribute->getAttributeType() != nullptr &&
            attribute->getAttributeType()->getPersistentID() == 12008)
            addExtents(attribute, query);
    }
    for (int i = 0; i < feature->numSpatials(); ++i)
        if (const ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i)))
            query->addSpatial(queryCopy(spatial));
    return query;
}

ZdiGeodataSet* ZmpPortalMap::GetImage(const ZdiFeature* feature)
{
    if (feature == nullptr || feature->numSpatials() == 0)
        return nullptr;
    const auto* first = dynamic_cast<const ZdiGeometrySurface*>(feature->getSpatial(0));
    if (first == nullptr)
        return nullptr;
    auto* set = new ZdiGeodataSet();
    auto* registry = new ZdiComposedTypeRegistry();
    auto* featureTypes = new ZdiFeatureTypeRegistry();
    auto* spatialTypes = new ZdiSpatialPropertyTypeRegistry();
    registry->setFeatureTypeRegistry(featureTypes);
    registry->setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
    registry->setSpatialPropertyTypeRegistry(spatialTypes);
    // The set carries the registry, so that whoever frees the set with its registry (the
    // outline map does) frees the copied types too.
    set->setTypeRegistry(registry);
    ZmpGeodataPortalVisitor copier;
    copier.setCopyTypeRegistry(registry);
    ZdiFeatureType* type = nullptr;
    if (const auto* source = dynamic_cast<const ZdiFeatureType*>(feature->getSpatialObjectType())) {
        type = copier.copyFeatureType(source);
        featureTypes->addFeatureType(type);
    }
    auto* rasterType = new ZdiGeometrySurfaceType();
    rasterType->setName("Raster");
    spatialTypes->addSpatialPropertyType(rasterType);
    auto* surface = new ZdiGeometrySurface();
    surface->setSpatialObjectType(rasterType);
    if (first->getShape() != nullptr)
        surface->setShape(static_cast<ZdiSurfaceShape*>(first->getShape()->clone()));
    ZdiFeature* copy = copier.copyFeatureAttributes(feature);
    copy->setSpatialObjectType(type);
    copy->addSpatial(surface);
    set->addComposite(copy);
    return set;
}
