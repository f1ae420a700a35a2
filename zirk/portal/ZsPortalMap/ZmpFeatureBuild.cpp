/*
 * Provides the building steps by which objects become typed features in the mapper.
 * newObjectFeature refuses an ID that is mapped already, the add functions attach attributes whose
 * types are looked up by fixed ID, and addObjectFeature files and registers the finished feature.
 * Links between features go through one helper that either connects them at once or leaves a
 * Method with the mapper.
 */
#include "ZmpFeatureBuild.h"

#include "Method.h"
#include "ZdiFeature.h"
#include "ZdiAttribute.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZmpPortalMap.h"
#include "ZmpTypeLookup.h"

namespace zmp_build {

ZdiFeature* newFeature(const ZmpPortalMap& map, std::int32_t typeId, std::int64_t id)
{
    auto* feature = new ZdiFeature(ZmpTypeLookup().findFeatureTypeById(typeId, map.getFeatureTypeRegistry()));
    feature->setPersistentID(id);
    return feature;
}

namespace {

ZdiAttributeType* attributeType(const ZmpPortalMap& map, std::int64_t typeId)
{
    return ZmpTypeLookup().findAttributeTypeById(typeId, map.getAttributeTypeRegistry());
}

// The member pointer selects aggregation or composition. A target not mapped yet is recorded by
// ID, and release hands the raw Method over to the mapper.
void link(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t targetId,
          int (ZdiFeature::*member)(ZdiFeature*))
{
    if (ZdiFeature* target = map.getFeature(targetId))
        (feature->*member)(target);
    else
        map.addMethod(makeMethod(feature, member, targetId).release());
}

} // namespace

void addString(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
               std::int64_t typeId, std::string value)
{
    feature->addAttribute(new ZdiStringAttribute(name, attributeType(map, typeId), std::move(value)));
}

void addInteger(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
                std::int64_t typeId, std::int32_t value)
{
    feature->addAttribute(new ZdiIntegerAttribute(name, attributeType(map, typeId), value));
}

void addBool(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
             std::int64_t typeId, bool value)
{
    feature->addAttribute(new ZdiBoolAttribute(name, attributeType(map, typeId), value));
}

void addReal(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
             std::int64_t typeId, double value)
{
    feature->addAttribute(new ZdiRealAttribute(name, attributeType(map, typeId), value));
}

// A query without extents adds no attribute at all, rather than an empty list. Extent values are
// narrowed to 32 bits.
void addExtentList(const ZmpPortalMap& map, ZdiFeature* feature, const ZdiQuery* query)
{
    if (query == nullptr || query->numExtents() <= 0)
        return;
    ZdiAttributeType* type = attributeType(map, ExtentAttr);
    auto* list = new ZdiListAttribute("ExtentList", type);
    for (int i = 0; i < query->numExtents(); ++i)
        list->addAttribute(new ZdiIntegerAttribute(
            "Extent", type,
            static_cast<std::int32_t>(query->getExtent(static_cast<std::uint32_t>(i)))));
    feature->addAttribute(list);
}

// Compares class codes, so null and other spatial kinds are left untouched.
void typeSurface(const ZmpPortalMap& map, ZdiSpatialPropertyObject* spatial)
{
    if (spatial != nullptr && spatial->type_code() == ZdiGeometrySurface::classCode)
        spatial->setSpatialObjectType(ZmpTypeLookup().findSpatialPropertyTypeById(
            surfaceTypeId, map.getSpatialPropertyTypeRegistry()));
}

void aggregate(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t targetId)
{
    link(map, feature, targetId, &ZdiFeature::addAggregation);
}

void compose(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t targetId)
{
    link(map, feature, targetId, &ZdiFeature::addComposition);
}

// A negative ID marks an object as new; zero counts as existing. Deletion is tested before change:
// ID 42 both deleted and changed is erased, not replaced. ID -5 is created unless deleted,
// whatever its changed flag says.
void fileByState(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t id, bool deleted,
                 bool changed)
{
    if (id < 0) {
        if (!deleted)
            map.createAction(feature);
    } else if (deleted) {
        map.deleteAction(feature);
    } else if (changed) {
        map.replaceAction(feature);
    }
}

// An object reached by several paths is mapped once; the null tells the caller to skip it.
ZdiFeature* newObjectFeature(const ZmpPortalMap& map, std::int32_t typeId, std::int64_t id)
{
    if (map.getFeature(id) != nullptr)
        return nullptr;
    return newFeature(map, typeId, id);
}

void addObjectFeature(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t id, bool deleted,
                      bool changed, bool fileIt)
{
    if (fileIt)
        fileByState(map, feature, id, deleted, changed);
    map.addFeatureToGeodataSet(feature);
    // Registration comes last: from here on links to this ID connect at once, while a link made
    // during building, even to the object itself, is deferred.
    map.addFeature(id, feature);
}

} // namespace zmp_build
