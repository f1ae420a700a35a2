#pragma once
// ZmpGeodataPortalVisitor: walks a geodata set in which the portal and archive servers
// describe their content and builds the portal- and archive-model objects that the
// features describe, by the persistent IDs of their feature and attribute types. The
// caller names the result it wants (resultKind) and supplies the sets it fills; only the
// feature types that this result needs are mapped. Links to features mapped later are
// deferred to the exit pass.
//
// Objects that several features link are shared where the model counts references; an
// owning link to an object that already has an owner receives a copy. Objects that end
// a run in no result and under no holder are freed at the end of the run.
//
// The helpers that build standalone geodata out of a feature (the feature-type filter of
// a query, copying a feature with types of its own) register copied attribute and
// spatial property types in copyTypeRegistry, which owns them; without it nothing is
// copied.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <initializer_list>

#include "ZdvGeodataGenericVisitor.h"
#include "ZsPortalMap_export.h"

class Method;
class ZdaAccessModeSet;
class ZdaArchiveBase;
class ZdaArchiveSet;
class ZdaPrivateArchive;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiComposedTypeRegistry;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiQuery;
class ZdiSpatialPropertyType;
class ZdpOutlineMap;
class ZdpOutlineMapSet;
class ZdpPortalBase;
class ZdpSingleTask;
class ZdpSingleUser;
class ZdpTask;
class ZdpTaskSet;
class ZdpUserSet;

// The sets that a run of the geodata-to-portal visitor fills (not owned); those not
// given stay null.
struct ZmpResultSets {
    ZdpUserSet* userSet = nullptr;
    ZdpTaskSet* taskSet = nullptr;
    ZdaAccessModeSet* accessModeSet = nullptr;
    ZdaArchiveSet* archiveSet = nullptr;
    ZdpOutlineMapSet* outlineMapSet = nullptr;
};

class ZSPORTALMAP_EXPORT ZmpGeodataPortalVisitor : public ZdvGeodataGenericVisitor {
public:
    ZmpGeodataPortalVisitor();
    ZmpGeodataPortalVisitor(const ZmpGeodataPortalVisitor&) = delete;
    ZmpGeodataPortalVisitor& operator=(const ZmpGeodataPortalVisitor&) = delete;
    ~ZmpGeodataPortalVisitor() override;

    // Result kinds.
    enum ResultKind : std::int32_t {
        SingleUserResult = 0,
        UserSetResult = 1,
        SingleTaskResult = 2,
        TaskSetResult = 3,
        ArchiveSetResult = 4,
        PrivateArchiveResult = 5,
        OutlineMapResult = 6,
        OutlineMapSetResult = 7,
        AccessModeSetResult = 8,
        EverythingResult = 9,
    };

    // Sets the sets of the next run and forgets the single objects of the last.
    void setResults(const ZmpResultSets& sets);
    void setResultKind(std::int32_t kind) { resultKind = kind; }
    ZdpUserSet* getUserSet() const { return userSet; }
    ZdpTaskSet* getTaskSet() const { return taskSet; }
    ZdaAccessModeSet* getAccessModeSet() const { return accessModeSet; }
    ZdaArchiveSet* getArchiveSet() const { return archiveSet; }
    ZdpSingleUser* getSingleUser() const { return singleUser; }
    ZdpSingleTask* getSingleTask() const { return singleTask; }
    ZdpOutlineMap* getOutlineMap() const { return outlineMap; }
    ZdpOutlineMapSet* getOutlineMapSet() const { return outlineMapSet; }
    ZdaPrivateArchive* getPrivateArchive() const { return privateArchive; }

    // One run over the set: top object, entry, accept, exit.
    void run(ZdiGeodataSet* set);
    void entry() override;
    void exit() override;

    // The object made in this run for the feature with that ID, or null.
    ZdaArchiveBase* findArchiveObject(std::int64_t id) const;
    ZdpPortalBase* findPortalObject(std::int64_t id) const;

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

    void action_ZdiFeature_exit(ZdiFeature* feature) override;

private:
    struct Mapped {
        ZdaArchiveBase* archive = nullptr;
        ZdpPortalBase* portal = nullptr;
    };
    struct Link;

    bool wanted(std::initializer_list<std::int32_t> kinds) const;
    bool known(const ZdiFeature* feature) const;
    template <class T>
    T* adopt(T* object);
    template <class Holder, class Target, class Attach>
    void link(Holder* holder, const ZdiFeature* target, Attach attach, bool clearAfterLate = true);
    void record(const ZdiFeature* feature, ZdaArchiveBase* object);
    void record(const ZdiFeature* feature, ZdpPortalBase* object);
    void freeOrphans();
    ZdiQuery* queryOf(ZdiFeature* feature, bool connection);

    void mapSingleUser(ZdiFeature* feature);
    void mapUserGroup(ZdiFeature* feature);
    void mapSingleTask(ZdiFeature* feature);
    void mapComposedTask(ZdiFeature* feature);
    void mapAccessModeConnection(ZdiFeature* feature);
    void mapOutlineMap(ZdiFeature* feature);
    template <class Profile>
    void mapProfile(ZdiFeature* feature);
    void mapTaskAreaOfInterest(ZdiFeature* feature);
    void mapAvailableArchive(ZdiFeature* feature);
    void mapComposedArchive(ZdiFeature* feature);
    void mapComposedAreaOfInterest(ZdiFeature* feature);
    void mapSingleAreaOfInterest(ZdiFeature* feature);
    void mapAccessMode(ZdiFeature* feature);
    void mapAccessCode(ZdiFeature* feature);
    void mapPrivateArchive(ZdiFeature* feature);
    void mapPortal(ZdiFeature* feature);
    void mapOptionalClientReferenceSystem(ZdiFeature* feature);
    void mapTypeCatalog(ZdiFeature* feature);

    // The registry that receives copied types; not owned.
    ZdiComposedTypeRegistry* copyTypeRegistry = nullptr;
    std::vector<std::unique_ptr<Method>> pendingMethods;
    std::map<std::int64_t, Mapped> objectsByID;
    ZdpSingleUser* singleUser = nullptr;
    ZdpUserSet* userSet = nullptr;
    ZdpSingleTask* singleTask = nullptr;
    ZdpTaskSet* taskSet = nullptr;
    ZdaAccessModeSet* accessModeSet = nullptr;
    ZdaArchiveSet* archiveSet = nullptr;
    ZdaPrivateArchive* privateArchive = nullptr;
    ZdpOutlineMap* outlineMap = nullptr;
    ZdpOutlineMapSet* outlineMapSet = nullptr;
    std::int32_t resultKind = -1;
    std::vector<ZdpTask*> pendingTasks;
    std::set<std::int64_t> subTaskIDs;
    // Objects handed to an owning holder, and objects a holder keeps by plain pointer.
    std::set<const void*> owned;
    std::set<const void*> kept;
};
