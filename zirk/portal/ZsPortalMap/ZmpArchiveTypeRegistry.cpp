// The fixed type registry of archive features.
#include <initializer_list>
#include <map>

#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZmpPortalMap.h"

namespace {

// Gives a new type its name and ID and returns it as the concrete class T, so creation, naming and
// registration fit into one expression.
template <class T>
T* described(T* type, std::int64_t id, const char* name)
{
    type->setName(name);
    type->setPersistentID(id);
    return type;
}

} // namespace

// Fills the registry in the order the lookups need: attribute types and the surface first, then
// the feature types that refer to them. The IDs must equal the constants in ZmpFeatureBuild.h,
// because the visitors find types by ID; 12018 here is CoordsysAttr there. The caller receives the
// new registry as a raw pointer.
ZdiComposedTypeRegistry* ZmpPortalMap::buildArchiveTypeRegistry()
{
    auto* registry = new ZdiComposedTypeRegistry();
    auto* features = new ZdiFeatureTypeRegistry();
    auto* attributes = new ZdiAttributeTypeRegistry();
    auto* spatials = new ZdiSpatialPropertyTypeRegistry();
    registry->setFeatureTypeRegistry(features);
    registry->setAttributeTypeRegistry(attributes);
    registry->setSpatialPropertyTypeRegistry(spatials);

    // A lookup for this function alone, so that feature types can name their attributes.
    std::map<std::string, ZdiAttributeType*> byName;
    auto attribute = [&](ZdiAttributeType* type) {
        attributes->addAttributeType(type);
        // The key is read back from the type, so described must have set the name before this
        // runs.
        byName[type->getName()] = type;
    };
    attribute(described(new ZdiStringAttributeType(), 12001, "NAME"));
    attribute(described(new ZdiStringAttributeType(), 12003, "DESCRIPTION"));
    attribute(described(new ZdiListAttributeType(), 12008, "EXTENT"));
    attribute(described(new ZdiBoolAttributeType(), 12014, "BOUNDARYDEFINED"));
    attribute(described(new ZdiBoolAttributeType(), 12015, "TYPECATALOGDEFINED"));
    attribute(described(new ZdiBoolAttributeType(), 12016, "MADEAVAILABLE"));
    attribute(described(new ZdiRealAttributeType(), 12017, "RESOLUTION"));
    attribute(described(new ZdiStringAttributeType(), 12006, "ACCESSCODE"));
    attribute(described(new ZdiIntegerAttributeType(), 12018, "COORDINATESYSTEM"));
    attribute(described(new ZdiBoolAttributeType(), 12019, "EDITABLE"));

    // One surface type is shared by the feature types that ask for it; its ID must stay equal to
    // surfaceTypeId, by which typeSurface looks it up.
    auto* surface = described(new ZdiGeometrySurfaceType(), 13001, "FLATE");
    spatials->addSpatialPropertyType(surface);

    auto feature = [&](std::int64_t id, const char* name, std::initializer_list<const char*> uses,
                       bool withSurface) {
        auto* type = described(new ZdiFeatureType(), id, name);
        for (const char* use : uses)
            type->addAttributeType(byName.at(use));
        if (withSurface)
            type->addSpatialType(surface);
        features->addFeatureType(type);
    };
    feature(10014, "ACCESSCODE", {"ACCESSCODE"}, false);
    feature(10016, "PRIVATEARCHIVE",
            {"NAME", "DESCRIPTION", "BOUNDARYDEFINED", "TYPECATALOGDEFINED", "MADEAVAILABLE",
             "RESOLUTION", "COORDINATESYSTEM"},
            false);
    feature(10012, "SINGLEAREAOFINTEREST", {"NAME", "EXTENT"}, true);
    feature(10017, "PORTAL", {"NAME", "DESCRIPTION"}, false);
    feature(10019, "TYPECATALOG", {"NAME", "DESCRIPTION"}, false);
    feature(10018, "OPTIONALCLIENTREFERENCESYSTEM", {"COORDINATESYSTEM", "EDITABLE"}, false);
    return registry;
}
