// Finding a feature of a geodata set by its identity.
#include "DRGdmGeometryFunctions.h"

#include "DRGdmCalcKinds.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"

using drgdm::calc::as;

namespace DRGDM {

ZdiFeature* getFeature(ZdiGeodataSet* set, std::int64_t persistentId)
{
    if (set == nullptr)
        return nullptr;
    const int n = set->numComposites();
    for (int i = 0; i < n; ++i) {
        ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
        // The first composite with the identity decides, feature or not.
        if (composite != nullptr && composite->getPersistentID() == persistentId)
            return as<ZdiFeature>(composite);
    }
    return nullptr;
}

ZdiFeature* getFeature(ZdiGeodataSet* set, std::string uuid)
{
    if (set == nullptr)
        return nullptr;
    const int n = set->numComposites();
    for (int i = 0; i < n; ++i) {
        ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
        if (composite != nullptr && composite->getUUIDAsString() == uuid)
            return as<ZdiFeature>(composite);
    }
    return nullptr;
}

} // namespace DRGDM
