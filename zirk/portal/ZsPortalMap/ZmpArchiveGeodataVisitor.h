#pragma once
// ZmpArchiveGeodataVisitor: the archive visitor of a portal-to-geodata walk. Each archive
// object it meets becomes one feature of the mapper's result set (typed by the fixed
// archive feature types), filed into the mapper's actions by the object's state. All
// results go into the mapper.
#include "ZdvArchiveGenericVisitor.h"
#include "ZmpTypeLookup.h"
#include "ZsPortalMap_export.h"

class ZdiFeature;
class ZmpPortalMap;

class ZSPORTALMAP_EXPORT ZmpArchiveGeodataVisitor : public ZdvArchiveGenericVisitor {
public:
    explicit ZmpArchiveGeodataVisitor(ZmpPortalMap* map);
    ZmpArchiveGeodataVisitor(const ZmpArchiveGeodataVisitor&) = delete;
    ZmpArchiveGeodataVisitor& operator=(const ZmpArchiveGeodataVisitor&) = delete;
    ~ZmpArchiveGeodataVisitor() override;

protected:
    void entry() override;
    void exit() override;
    void action_ZdaComposedArchive_exit(ZdaComposedArchive* object) override;
    void action_ZdaPrivateArchive_exit(ZdaPrivateArchive* object) override;
    void action_ZdaAvailableArchive_exit(ZdaAvailableArchive* object) override;
    void action_ZdaPortal_exit(ZdaPortal* object) override;
    void action_ZdaTypeCatalog_exit(ZdaTypeCatalog* object) override;
    void action_ZdaOptionalClientReferenceSystem_exit(
        ZdaOptionalClientReferenceSystem* object) override;
    void action_ZdaComposedAreaOfInterest_exit(ZdaComposedAreaOfInterest* object) override;
    void action_ZdaSingleAreaOfInterest_exit(ZdaSingleAreaOfInterest* object) override;
    void action_ZdaAccessCode_exit(ZdaAccessCode* object) override;
    void action_ZdaAccessMode_exit(ZdaAccessMode* object) override;

private:
    ZmpPortalMap* portalMap;
};
