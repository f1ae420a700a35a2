#pragma once
// ZmpPortalGeodataVisitor: turns portal objects (users, groups, tasks, profiles,
// access-mode connections, task areas of interest, outline maps) into features of the
// mapper's result set, filed into its actions by state; archive objects go to the
// archive visitor installed into it. Links to objects not mapped yet are deferred to the
// mapper's pass at exit.
#include <cstdint>

#include "ZdvPortalGenericVisitor.h"
#include "ZmpTypeLookup.h"
#include "ZsPortalMap_export.h"

class ZdiFeature;
class ZdiListAttribute;
class ZdiPredicate;
class ZmpPortalMap;

class ZSPORTALMAP_EXPORT ZmpPortalGeodataVisitor : public ZdvPortalGenericVisitor {
public:
    explicit ZmpPortalGeodataVisitor(ZmpPortalMap* map);
    ZmpPortalGeodataVisitor(const ZmpPortalGeodataVisitor&) = delete;
    ZmpPortalGeodataVisitor& operator=(const ZmpPortalGeodataVisitor&) = delete;
    ~ZmpPortalGeodataVisitor() override;

    // One walk: top object, entry, accept, exit (which performs the pending links).
    template <class T>
    void walk(T* object)
    {
        visitedObjects.clear();
        topObject = object;
        entry();
        object->accept(this);
        exit();
    }

    // Appends the feature-type names of an OR of comparisons to the list, left to right.
    static void predicateToFeatureTypeList(const ZdiPredicate* predicate, ZdiListAttribute* list);

protected:
    void entry() override;
    void exit() override;
    void action_ZdpUserGroup_exit(ZdpUserGroup* object) override;
    void action_ZdpSingleUser_exit(ZdpSingleUser* object) override;
    void action_ZdpComposedTask_exit(ZdpComposedTask* object) override;
    void action_ZdpSingleTask_exit(ZdpSingleTask* object) override;
    void action_ZdpCommonProfile_exit(ZdpCommonProfile* object) override;
    void action_ZdpUserProfile_exit(ZdpUserProfile* object) override;
    void action_ZdpAccessModeConnection_exit(ZdpAccessModeConnection* object) override;
    void action_ZdpTaskAreaOfInterest_exit(ZdpTaskAreaOfInterest* object) override;
    void action_ZdpOutlineMap_exit(ZdpOutlineMap* object) override;

private:
    void addQuery(ZdpAccessModeConnection* object, ZdiFeature* feature);

    ZmpPortalMap* portalMap;
    ZmpTypeLookup lookup;
};
