#pragma once
// ZmpPortalMap: the mapping between a geodata set in which the portal and archive
// servers describe their content and the portal and archive object models. The mapper
// lives for one request; it is also the shared state (result set, feature map, pending
// links and actions) of the visitors that map portal and archive objects to features.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZsPortalMap_export.h"

class Method;
class ZdaAccessModeSet;
class ZdaArchiveBase;
class ZdaArchiveSet;
class ZdaPrivateArchive;
class ZdpOutlineMap;
class ZdpSingleTask;
class ZdpSingleUser;
class ZmpGeodataPortalVisitor;
struct ZmpResultSets;
class ZdiAttributeTypeRegistry;
class ZdiActionSequence;
class ZdiComposedTypeRegistry;
class ZdiCreate;
class ZdiErase;
class ZdiFeature;
class ZdiFeatureTypeRegistry;
class ZdiGeodataSet;
class ZdiQuery;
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

    // The portal and archive objects of a geodata set from the portal: always true, and
    // the five out pointers always receive new sets (the caller's). The task tree is
    // ordered: composed tasks first, then by name byte by byte, at every level.
    bool mapToPortal(ZdiGeodataSet* set, ZdaArchiveSet*& archiveSet, ZdpUserSet*& userSet,
                     ZdaAccessModeSet*& accessModeSet, ZdpTaskSet*& taskSet,
                     ZdpOutlineMapSet*& outlineMapSet);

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

    // The folder of the XML dumps (default: "diagnostics" in the user's data folder).
    // Dumps are written only while it holds an entry named "printxml.txt", as seen by the
    // latest mapper constructed.
    static void setDiagnosticsFolder(const std::string& path);
    static std::string getDiagnosticsFolder();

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

    // The query of an access-type connection (sets the coordinate system of its first
    // spatial object from the untyped integer attribute) and of a single area of
    // interest; new.
    static ZdiQuery* GetQuery(ZdiFeature* feature);
    static ZdiQuery* GetSingleAOFQuery(const ZdiFeature* feature);
    // The image of an outline map as a set of its own with one surface of type "Raster",
    // or null. The set carries the composed registry of its copied types: free both.
    static ZdiGeodataSet* GetImage(const ZdiFeature* feature);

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
    struct PortalSets;
    void mapFeature(ZdiFeature* feature, PortalSets& sets, ZdpPortalBase* parent, bool parentNew);
    void mapFeatureArchive(ZdiFeature* feature, PortalSets& sets, ZdaArchiveBase* parent,
                           bool parentNew);
    void mapChildren(ZdiFeature* feature, PortalSets& sets, ZdpPortalBase* portalParent,
                     ZdaArchiveBase* archiveParent, bool flag);
    // Whether an owning holder may take the object: only the first one does.
    bool takeOwnership(const void* object);
    void endUnheldObjects();
    void resetActions();
    // One run of the geodata-to-portal visitor over the set for the result kind, into the
    // sets given; the set is dumped first under the name (diagnostics).
    void read(ZdiGeodataSet* set, const char* dumpName, std::int32_t kind,
              const ZmpResultSets& sets);
    ZdiActionSequence* buildSequence();

    std::map<std::int64_t, ZdpPortalBase*> portalObjectMap;
    std::map<std::int64_t, ZdaArchiveBase*> archiveObjectMap;
    std::set<const void*> ownedObjects;
    ZdiGeodataSet* geodataSet = nullptr;
    ZdiCreate* create = nullptr;
    ZdiReplace* replace = nullptr;
    ZdiErase* erase = nullptr;
    ZdiReplaceArchiveHeading* replaceArchiveHeading = nullptr;
    std::vector<std::unique_ptr<Method>> pendingMethods;
    std::map<std::int64_t, ZdiFeature*> featureMap;
    std::unique_ptr<ZmpGeodataPortalVisitor> geodataPortalVisitor;
};
