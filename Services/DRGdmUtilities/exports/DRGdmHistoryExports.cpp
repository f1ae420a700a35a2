/*
 * Hands every call to a DRGdmHistoric, DRGdmAttribute, DRGdmPositionToFeature or DRGdmEncoding
 * made for that call alone, so no worker state carries over to the next call. Which arguments are
 * checked differs between the functions; those not checked here reach the worker as they came.
 * Where a check fails, the call ends before a worker exists, with false, null or a plain return
 * and no message in the conflict set.
 */
#include "DRGdmHistoryExports.h"

#include "DRGdmAttribute.h"
#include "DRGdmEncoding.h"
#include "DRGdmHistoric.h"
#include "DRGdmPositionToFeature.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"

namespace DRGDM {

bool saveToFeature(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts, int /*unused*/)
{
    // A conflict set is required here, whereas saveToFeatureSaveHistoric accepts null and passes
    // it on.
    if (source == nullptr || target == nullptr || conflicts == nullptr)
        return false;
    DRGdmHistoric worker;
    return worker.saveToFeature(source, target, conflicts);
}

bool saveToFeatureSaveHistoric(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts, int code)
{
    if (source == nullptr || target == nullptr)
        return false;
    DRGdmHistoric worker;
    return worker.saveToFeatureSaveHistoric(source, target, conflicts, code);
}

bool saveHistoric(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts, int code)
{
    // Source, target and conflicts go on without a check, so a null in any of them is for the
    // worker to handle.
    DRGdmHistoric worker;
    return worker.saveHistoric(source, target, conflicts, code);
}

bool convertFMRegToZozo(FMRegConvertMode mode, ZdiGeoObject* object, ZdiConflictSet* conflicts, int code)
{
    if (object == nullptr || conflicts == nullptr)
        return false;
    DRGdmHistoric worker;
    return worker.convertFMRegToZozo(mode, object, conflicts, code);
}

bool updatePositionFromAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts, int code)
{
    if (object == nullptr)
        return false;
    DRGdmHistoric worker;
    return worker.updatePositionFromAttributes(object, conflicts, code);
}

bool updateAttributesFromPosition(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return false;
    DRGdmHistoric worker;
    return worker.updateAttributesFromPosition(object, conflicts);
}

ZdiAttribute* getAttributeFromPosition(ZdiFeature* feature, char const* name, ZdiConflictSet* conflicts)
{
    if (feature == nullptr || name == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.getAttributeFromPosition(feature, name, conflicts);
}

bool copyAttributeFromPosition(ZdiGeoObject* object, char const* name, ZdiConflictSet* conflicts)
{
    // False here means missing input; it is told apart from an object without the attribute, which
    // counts as success.
    if (object == nullptr || name == nullptr || conflicts == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.copyAttributeFromPosition(object, name, conflicts);
}

ZdiAttribute* getLineAttributeFromEndPositions(ZdiGeoObject* object, char const* name, ZdiConflictSet* conflicts)
{
    if (object == nullptr || name == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.getLineAttributeFromEndPositions(object, name, conflicts);
}

ZdiActionSequence* positionToFeature(ZdiGeodataSet* set, std::string featureType, std::string selection,
                                     ZdiConflictSet* conflicts)
{
    // An empty type is turned away before the worker, so it yields null without message 82. An
    // empty selection is no obstacle and is passed on.
    if (set == nullptr || conflicts == nullptr || featureType.empty())
        return nullptr;
    DRGdmPositionToFeature worker;
    return worker.positionToFeature(set, featureType, selection, conflicts);
}

void isoToUtf(ZdiGeoObject* object)
{
    if (object == nullptr)
        return;
    DRGdmEncoding worker;
    worker.isoToUtf(object);
}

void isoToUtf(ZdiTypeRegistry* registry)
{
    // Registries have their own worker method; the overload is picked by the pointer's static
    // type.
    if (registry == nullptr)
        return;
    DRGdmEncoding worker;
    worker.isoToUtfTypeRegistry(registry);
}

} // namespace DRGDM
