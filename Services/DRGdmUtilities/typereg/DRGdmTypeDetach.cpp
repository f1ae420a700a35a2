// Detaching geodata from its type registry: every reference into the registry is cut,
// and what it told is kept in the attribute names and in an OBJTYPE attribute.
#include "DRGdmClassCode.h"
#include "DRGdmType.h"
#include "DRGdmTypeSupport.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"

void DRGdmType::removeReferencesToTypereg(ZdiGeoObject* object)
{
    if (object == nullptr)
        return;
    if (auto* set = zsAs<ZdiGeodataSet>(object)) {
        set->setTypeRegistry(nullptr);
        for (int i = 0; i < set->numComposites(); ++i)
            removeReferencesToTypereg(set->getComposite(i));
        return;
    }
    auto* feature = zsAs<ZdiFeature>(object);
    if (feature == nullptr)
        return;
    if (ZdiSpatialObjectType* type = feature->getSpatialObjectType()) {
        ZdiConflictSet dropped;
        DRGdmTypeSupport::setAttributeFromText(feature, "OBJTYPE", type->getName(), &dropped);
        feature->setSpatialObjectType(nullptr);
    }
    for (int i = 0; i < feature->numAttributes(); ++i)
        removeTypeReference(feature->getAttribute(i));
    DRGdmTypeSupport::forEachPosition(feature, [this](ZdiPosition* position) {
        auto detachAll = [this](auto* p) {
            for (int i = 0; i < p->numAttributes(); ++i)
                removeTypeReference(p->getAttribute(i));
        };
        if (auto* p2 = zsAs<ZdiPosition2DWAttributes>(position))
            detachAll(p2);
        else if (auto* p3 = zsAs<ZdiPosition3DWAttributes>(position))
            detachAll(p3);
    });
}
