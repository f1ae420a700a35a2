#pragma once
// ZmpGeodataPortalVisitor: the walk over a portal geodata set. This part holds the
// helpers that build standalone geodata out of a feature: the feature-type filter of a
// query and the copying of a feature with types of its own. Copied attribute and
// spatial property types are registered in copyTypeRegistry, which owns them; it must
// be set before copying (without it nothing is copied).
#include <map>
#include <string>

#include "ZdvGeodataGenericVisitor.h"
#include "ZsPortalMap_export.h"

class ZdiAttribute;
class ZdiAttributeType;
class ZdiComposedTypeRegistry;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiQuery;
class ZdiSpatialPropertyType;

class ZSPORTALMAP_EXPORT ZmpGeodataPortalVisitor : public ZdvGeodataGenericVisitor {
public:
    ZmpGeodataPortalVisitor();
    ZmpGeodataPortalVisitor(const ZmpGeodataPortalVisitor&) = delete;
    ZmpGeodataPortalVisitor& operator=(const ZmpGeodataPortalVisitor&) = delete;
    ~ZmpGeodataPortalVisitor() override;

    ZdiComposedTypeRegistry* getCopyTypeRegistry() const { return copyTypeRegistry; }
    void setCopyTypeRegistry(ZdiComposedTypeRegistry* registry) { copyTypeRegistry = registry; }

    // Sets the query's where-clause to an OR of "feature type = name" over the names, in
    // ascending order (null for no name, the single comparison for one).
    void setFeatureTypeFilter(const std::map<std::string, bool>& names, ZdiQuery* query) const;

    // Copies with copied, registered types; null for kinds that are not copied.
    ZdiAttribute* copyAttribute(const ZdiAttribute* attribute);
    ZdiAttributeType* copyAttributeType(const ZdiAttributeType* type);
    // A new feature without type holding copies of the attributes, in reverse order.
    ZdiFeature* copyFeatureAttributes(const ZdiGeoObject* object);
    // A clone of the type whose attribute and geometry-surface types are copies; not
    // registered (the caller adds it to a feature-type registry).
    ZdiFeatureType* copyFeatureType(const ZdiFeatureType* type);
    ZdiSpatialPropertyType* copySpatialPropertyType(const ZdiSpatialPropertyType* type);

private:
    // The registry that receives copied types; not owned.
    ZdiComposedTypeRegistry* copyTypeRegistry = nullptr;
};
