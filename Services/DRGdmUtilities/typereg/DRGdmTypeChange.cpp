// Feature type change as actions: selected features are copied, the copies take the new
// feature type, and the change is returned as create, replace and erase actions.
#include <memory>

#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

// Gives the first n features of a set a new type without retyping them in place: each candidate is
// cloned, the clone is added to the set and run through the attribute and spatial conversion, and
// it is paired with its original only when that passes. The passed clones end up in the create
// action, their originals in the erase action, and the features from n onwards in the replace
// action. A missing set, registry or feature type gives a null return, while a run that converts
// nothing gives a sequence without create and erase.
ZdiActionSequence* DRGdmType::setNewFeatureType(ZdiGeodataSet* set, const std::string& name, long code,
                                                const char* /*text*/, ZdiTypeRegistry* registry, bool strict,
                                                ZdiConflictSet* conflicts, int n)
{
    if (set == nullptr)
        return nullptr;
    auto create = std::make_unique<ZdiCreate>();
    auto replace = std::make_unique<ZdiReplace>();
    auto erase = std::make_unique<ZdiErase>();
    auto* erased = new ZdiFeatureSet;
    erase->setSelectionSet(erased);

    if (registry == nullptr)
        registry = set->getTypeRegistry();
    if (registry == nullptr)
        return nullptr;
    ZdiFeatureType* newType = findFeatureTypeByName(registry, name.c_str());
    if (drgdm::is<ZdiComposedTypeRegistry>(registry) || drgdm::is<ZdiSpatialPropertyTypeRegistry>(registry))
        loadSpatialPropertyTypes(registry);
    if (newType == nullptr)
        return nullptr;

    // The count is taken before clones are added, so neither loop below reaches them. It also caps
    // n: with 8 composites, n = 20 becomes 8 and n = -1 becomes 0.
    const int onEntry = set->numComposites();
    if (n > onEntry)
        n = onEntry;
    if (n < 0)
        n = 0;
    int converted = 0;
    for (int j = 0; j < n; ++j) {
        auto* feature = drgdm::as<ZdiFeature>(set->getComposite(j));
        if (feature == nullptr)
            continue;
        // A feature that already has the type is skipped without counting as converted, so n = 5
        // with one such feature reports 4 of 5 at best.
        if (feature->getSpatialObjectType() != nullptr && feature->getSpatialObjectType()->getName() == name)
            continue;
        if (!spatialTypesSupported(newType, feature))
            continue;
        ZdiFeature* copy = feature->clone();
        DRGdmAttribute access;
        access.deleteAttributeOfObject(copy, "IDENT$VERSJONID", 0);
        access.deleteAttributeOfObject(copy, "IDENT$LOKALID", 0);
        set->addComposite(copy);
        convertFeatureAttributes(copy, newType, strict, true, conflicts);
        access.setFeatureCodeAndType(copy, static_cast<std::int32_t>(code), nullptr, false, conflicts);
        // convertFeatureAttributes has already walked the spatials but does not report how that
        // went. This second pass supplies the verdict that decides whether the copy is used.
        bool passed = convertSpatialTypes(copy, conflicts);
        if (passed && drgdm::is<ZdiComposedTypeRegistry>(registry))
            passed = convertPositionAttributes(feature, registry, strict, conflicts);
        if (passed) {
            create->addFeature(copy);
            erased->addFeature(feature);
            ++converted;
        }
    }
    if (converted != n)
        drgdm::addPlainConflict(conflicts,
                                DRGdmText::decimal(converted) + " av " + DRGdmText::decimal(n) +
                                    " er konvertert.\n",
                                1);
    for (int i = n; i < onEntry; ++i) {
        if (auto* feature = drgdm::as<ZdiFeature>(set->getComposite(i)))
            replace->addFeature(feature);
    }
    auto* sequence = new ZdiActionSequence;
    // Only an action with content leaves its unique_ptr; an empty one is destroyed on return. The
    // order in the sequence is create, replace, erase.
    if (create->numFeatures() > 0)
        sequence->addAction(create.release());
    if (replace->numFeatures() > 0)
        sequence->addAction(replace.release());
    if (erased->numFeatures() > 0)
        sequence->addAction(erase.release());
    return sequence;
}
