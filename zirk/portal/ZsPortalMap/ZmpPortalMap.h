#pragma once
// ZmpPortalMap: the mapping between a geodata set in which the portal and archive
// servers describe their content and the portal and archive object models. The mapper
// lives for one request; it is also the shared state (result set, feature map, pending
// links and actions) of the visitors that map portal and archive objects to features.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZsPortalMap_export.h"

class Method;
class ZdaAccessModeSet;
class ZdaArchiveSet;
class ZdaPrivateArchive;
class ZdpOutlineMap;
class ZdpSingleTask;
class ZdpSingleUser;
class ZmpGeodataPortalVisitor;
class ZdiAttributeTypeRegistry;
class ZdiActionSequence;
class ZdiComposedTypeRegistry;
class ZdiCreate;
class ZdiErase;
class ZdiFeature;
class ZdiFeatureTypeRegistry;
class ZdiGeodataSet;
class ZdiReplace;
class ZdiReplaceArchiveHeading;
class ZdiSpatialPropertyTypeRegistry;
class ZdpPortalBase;
class ZdpTaskSet;
class ZdpUserSet;
class ZdpOutlineMapSet;

class ZSPORTALMAP_EXPORT ZmpPortalMap {
public:
    ZmpPortalMap();
    ZmpPortalMap(const ZmpPortalMap&) = delete;
    ZmpPortalMap& operator=(const ZmpPortalMap&) = delete;
    ~ZmpPortalMap();

    // A portal object (null allowed) as an action sequence over a new geodata set typed
    // by the registry; null only for a null registry. The caller owns the sequence, its
    // actions and its geodata set.
    ZdiActionSequence* mapToGeodata(ZdpPortalBase* object, ZdiComposedTypeRegistry* registry);
    // The same over four sets (each may be null), walked in this order.
    ZdiActionSequence* mapToGeodata(ZdpTaskSet* taskSet, ZdpUserSet* userSet,
                                    ZdpOutlineMapSet* outlineMapSet, ZdaArchiveSet* archiveSet,
                                    ZdiComposedTypeRegistry* registry);

    // Readers of a geodata set received from the server; null for a null set. What
    // they return belongs to the caller.
    ZdaArchiveSet* getArchiveSet(ZdiGeodataSet* set);
    ZdpUserSet* getUserSet(ZdiGeodataSet* set);
    ZdaAccessModeSet* getAccessModeSet(ZdiGeodataSet* set);
    ZdpSingleUser* getSingleUser(ZdiGeodataSet* set);
    // The task with the users, access modes, archives and outline maps it needs, which
    // come in four new sets.
    ZdpSingleTask* getSingleTask(ZdiGeodataSet* set, ZdaArchiveSet*& archiveSet,
                                 ZdpUserSet*& userSet, ZdaAccessModeSet*& accessModeSet,
                                 ZdpOutlineMapSet*& outlineMapSet);
    ZdpTaskSet* getTaskSet(ZdiGeodataSet* set);
    ZdaPrivateArchive* getPrivateArchive(ZdiGeodataSet* set);
    ZdpOutlineMap* getOutlineMap(ZdiGeodataSet* set);
    ZdpOutlineMapSet* getOutlineMapSet(ZdiGeodataSet* set);

    // The fixed archive type registry (feature types 100xx, attribute types 120xx and the
    // surface type 13001); owned by the caller.
    static ZdiComposedTypeRegistry* buildArchiveTypeRegistry();

    // Value readers: the last attribute of the class whose attribute type has the name
    // (exact); false, -1 or empty when there is none.
    static bool GetBoolValueFromFeature(const ZdiFeature* feature, const std::string& name);
    static std::int32_t GetLongValueFromFeature(const ZdiFeature* feature,
                                                const std::string& name);
    static std::string GetStringValueFromFeature(const ZdiFeature* feature,
                                                 const std::string& name);

    // Services to the visitors that map portal and archive objects to features.
    void addFeature(std::int64_t id, ZdiFeature* feature);
    ZdiFeature* getFeature(std::int64_t id) const;
    void addFeatureToGeodataSet(ZdiFeature* feature);
    void addMethod(Method* method);
    void performMethods();
    void createAction(ZdiFeature* feature);
    void replaceAction(ZdiFeature* feature);
    void deleteAction(ZdiFeature* feature);
    void replaceArchiveHeadingAction(ZdiFeature* feature);
    ZdiFeatureTypeRegistry* getFeatureTypeRegistry() const;
    ZdiAttributeTypeRegistry* getAttributeTypeRegistry() const;
    ZdiSpatialPropertyTypeRegistry* getSpatialPropertyTypeRegistry() const;
    ZdiGeodataSet* getGeodataSet() const { return geodataSet; }
    int numPendingMethods() const { return static_cast<int>(pendingMethods.size()); }
    // The archive-heading replacement collected by the last mapToGeodata; it is not put
    // into the sequence and belongs to the caller.
    ZdiReplaceArchiveHeading* takeReplaceArchiveHeading();

private:
    void resetActions();
    // One run of the geodata-to-portal visitor over the set for the result kind.
    void read(ZdiGeodataSet* set, std::int32_t kind);
    ZdiActionSequence* buildSequence();

    ZdiGeodataSet* geodataSet = nullptr;
    ZdiCreate* create = nullptr;
    ZdiReplace* replace = nullptr;
    ZdiErase* erase = nullptr;
    ZdiReplaceArchiveHeading* replaceArchiveHeading = nullptr;
    std::vector<std::unique_ptr<Method>> pendingMethods;
    std::map<std::int64_t, ZdiFeature*> featureMap;
    std::unique_ptr<ZmpGeodataPortalVisitor> geodataPortalVisitor;
};
