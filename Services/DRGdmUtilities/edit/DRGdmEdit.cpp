/*
 * Collects the features that an edit creates, replaces or erases and hands them over as one action
 * sequence. The addTo methods fill three pending actions, keeping a feature from being listed
 * twice in one action by its persistent id, and getActionSequence moves the filled ones into the
 * sequence, which has to exist by then. On top of this, the referring methods find composites that
 * use a curve and either mark them as replaced or degrade them. The free functions at the start
 * convert positions between plain, attributed, 2D and 3D forms.
 */
#include "DRGdmEdit.h"

#include "DRGdmEditHelpers.h"
#include "DRGdmIterate.h"
#include "DRGdmType.h"
#include "ZdiActionSequence.h"
#include "ZdiAttribute.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

namespace drgdm::edit {

void deletePositionAttribute(ZdiPosition* position, const char* path, bool all)
{
    DRGdmAttribute attribute;
    // Each round removes one occurrence; the bound keeps a holder that keeps answering
    // from looping.
    for (int round = 0; round < 10000; ++round) {
        // With all false this ends after one round, whether or not something was removed;
        // otherwise it goes on until a round finds nothing to delete.
        if (!attribute.deleteAttributeOfPosition(position, path, 0) || !all)
            return;
    }
}

namespace {

// The target gets clones, so source and target can be deleted independently of each other.
template <class Target, class Source>
void copyExtras(Target* target, const Source* source)
{
    if (source->getKP() != nullptr)
        target->setKP(source->getKP()->clone());
    for (ZdiAttribute* a : source->attributes())
        if (a != nullptr)
            target->addAttribute(static_cast<ZdiAttribute*>(a->clone()));
}

} // namespace

// Takes over the position passed in: a plain 2D or 3D one is deleted and a new object returned, so
// the caller must store the result and drop the old pointer. Other kinds come back as they are.
ZdiPosition* withAttributes(ZdiPosition* position)
{
    if (is<ZdiPosition2D>(position)) {
        auto* replacement = new ZdiPosition2DWAttributes(position->getX(), position->getY(), nullptr);
        delete position;
        return replacement;
    }
    if (auto* p3 = as<ZdiPosition3D>(position)) {
        auto* replacement = new ZdiPosition3DWAttributes(p3->getX(), p3->getY(), p3->getZ(), nullptr);
        delete position;
        return replacement;
    }
    return position;
}

// Returns a new object and leaves the source alone. An attributed 3D position at (10, 20, 5)
// becomes an attributed 2D one at (10, 20) with cloned extras; a position without attributes
// becomes a plain 2D one.
ZdiPosition* as2D(const ZdiPosition* position)
{
    if (auto* p = as<ZdiPosition3DWAttributes>(position)) {
        auto* result = new ZdiPosition2DWAttributes(p->getX(), p->getY(), nullptr);
        copyExtras(result, p);
        return result;
    }
    if (auto* p = as<ZdiPosition2DWAttributes>(position)) {
        auto* result = new ZdiPosition2DWAttributes(p->getX(), p->getY(), nullptr);
        copyExtras(result, p);
        return result;
    }
    return new ZdiPosition2D(position->getX(), position->getY());
}

// The height given replaces an existing one: a 3D position at height 5, called with 12, yields a
// new position at 12. As in as2D, extras are cloned and the source is untouched.
ZdiPosition* as3D(const ZdiPosition* position, double height)
{
    if (auto* p = as<ZdiPosition2DWAttributes>(position)) {
        auto* result = new ZdiPosition3DWAttributes(p->getX(), p->getY(), height, nullptr);
        copyExtras(result, p);
        return result;
    }
    if (auto* p = as<ZdiPosition3DWAttributes>(position)) {
        auto* result = new ZdiPosition3DWAttributes(p->getX(), p->getY(), height, nullptr);
        copyExtras(result, p);
        return result;
    }
    return new ZdiPosition3D(position->getX(), position->getY(), height);
}

} // namespace drgdm::edit

DRGdmEdit::DRGdmEdit()
    : createAction(std::make_unique<ZdiCreate>()), replaceAction(std::make_unique<ZdiReplace>()),
      eraseAction(std::make_unique<ZdiErase>())
{
    // Create and replace actions take features directly, but an erase action keeps them in a
    // selection set, which eraseSet expects to find.
    eraseAction->setSelectionSet(new ZdiFeatureSet());
}

DRGdmEdit::~DRGdmEdit() = default;

void DRGdmEdit::makeSequence(ZdiGeodataSet* set)
{
    // A sequence already held is kept, so several steps of one edit can call this and share it.
    if (!sequence)
        sequence = std::make_unique<ZdiActionSequence>(set);
}

int DRGdmEdit::numCreated() const
{
    return createAction->numFeatures();
}

int DRGdmEdit::numReplaced() const
{
    return replaceAction->numFeatures();
}

ZdiFeatureSet* DRGdmEdit::eraseSet() const
{
    // Callers use the result without a null check, so an erase action must be given a
    // ZdiFeatureSet as soon as it is made.
    return as<ZdiFeatureSet>(eraseAction->getSelectionSet());
}

void DRGdmEdit::addToErase(ZdiPersistentObject* feature)
{
    if (feature == nullptr)
        return;
    // A feature that several steps erase (a path using two deleted curves) is named once.
    ZdiFeatureSet* erase = eraseSet();
    for (int i = 0; i < erase->numFeatures(); ++i)
        if (erase->getFeature(i)->getPersistentID() == feature->getPersistentID())
            return;
    erase->addFeature(feature);
}

void DRGdmEdit::addToCreate(ZdiPersistentObject* feature)
{
    if (feature == nullptr)
        return;
    for (int i = 0; i < createAction->numFeatures(); ++i)
        if (createAction->getFeature(i)->getPersistentID() == feature->getPersistentID())
            return;
    createAction->addFeature(feature);
}

// A feature already listed for creation is not listed for replacement too: if id 7 was created in
// this edit, a later replace of 7 adds nothing. addToCreate makes no such check in return, so
// creation has to be recorded first.
void DRGdmEdit::addToReplace(ZdiPersistentObject* feature)
{
    if (feature == nullptr)
        return;
    for (int i = 0; i < createAction->numFeatures(); ++i)
        if (createAction->getFeature(i)->getPersistentID() == feature->getPersistentID())
            return;
    for (int i = 0; i < replaceAction->numFeatures(); ++i)
        if (replaceAction->getFeature(i)->getPersistentID() == feature->getPersistentID())
            return;
    replaceAction->addFeature(feature);
}

// Actions are added in the order create, replace, erase, and empty ones are left out. On success
// the caller owns the sequence and this object holds none, so makeSequence or an assignment must
// come before the next call.
ZdiActionSequence* DRGdmEdit::getActionSequence()
{
    if (!sequence)
        return nullptr;
    if (createAction->numFeatures() > 0) {
        // Ownership passes to the sequence. The fresh action keeps the counts and the addTo
        // methods usable, starting again from 0.
        sequence->addAction(createAction.release());
        createAction = std::make_unique<ZdiCreate>();
    }
    if (replaceAction->numFeatures() > 0) {
        sequence->addAction(replaceAction.release());
        replaceAction = std::make_unique<ZdiReplace>();
    }
    if (eraseSet()->numFeatures() > 0) {
        sequence->addAction(eraseAction.release());
        eraseAction = std::make_unique<ZdiErase>();
        eraseAction->setSelectionSet(new ZdiFeatureSet());
    }
    // An empty sequence is not given away; it stays here for later steps.
    if (sequence->numActions() == 0)
        return nullptr;
    return sequence.release();
}

// index is 0 both for a match in first place and for no match, so callers must test the returned
// pointer. A composite with the right id that is not a feature sets index but still ends in a
// report and null.
ZdiFeature* DRGdmEdit::getFeatureById(ZdiGeodataSet* set, std::int64_t id, int& index,
                                      ZdiConflictSet* conflicts)
{
    index = 0;
    if (set != nullptr) {
        for (int i = 0; i < set->numComposites(); ++i) {
            ZdiGeoObject* composite = set->getComposite(i);
            if (composite != nullptr && composite->getPersistentID() == id) {
                index = i;
                if (auto* feature = as<ZdiFeature>(composite))
                    return feature;
                break;
            }
        }
    }
    if (conflicts != nullptr)
        report(conflicts, 159, 22, 0, id);
    return nullptr;
}

bool DRGdmEdit::checkComposite(ZdiGeodataSet* set, int index, ZdiConflictSet* conflicts)
{
    if (set == nullptr || index < 0 || index >= set->numComposites()) {
        report(conflicts, 3, 21, 5, 0);
        return false;
    }
    auto* feature = as<ZdiFeature>(set->getComposite(index));
    if (feature == nullptr) {
        report(conflicts, 4, 21, 5, 0);
        return false;
    }
    // More than two spatials are reported, yet the check still passes; the two cases above are the
    // ones that reject.
    if (feature->numSpatials() > 2)
        report(conflicts, 5, 0, 0, feature->getPersistentID());
    return true;
}

// The indices are places in the set, so they hold only as long as its composites are not added to
// or removed in a way that shifts them.
void DRGdmEdit::findReferringComposites(ZdiGeodataSet* set, ZdiCurveSegment* curve, Indices& indices)
{
    if (set == nullptr || curve == nullptr)
        return;
    for (int i = 0; i < set->numComposites(); ++i)
        if (DRGdmIterateSpatial::findSpatialReferringCurve(set->getComposite(i), curve) != nullptr)
            indices.insert(i);
}

// A feature with a path is listed for erasing, while one with a surface or boundary is turned into
// PUNKT and listed for replacing. The set must not be null here; degradeReferringFeatures checks
// that for its calls.
void DRGdmEdit::degradeComposite(ZdiGeodataSet* set, int index)
{
    auto* feature = as<ZdiFeature>(set->getComposite(index));
    if (feature == nullptr)
        return;
    // Both answers are gathered over all spatials before the type change below touches the
    // feature.
    bool path = false;
    bool surface = false;
    for (int s = 0; s < feature->numSpatials(); ++s) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(s);
        path = path || is<ZdiPath>(spatial);
        surface = surface || is<ZdiComplexSurface>(spatial) || is<ZdiBoundary>(spatial);
    }
    // This just records the erase. The feature stays in the set, so the remaining indices of a
    // running loop keep their meaning.
    if (path)
        addToErase(feature);
    if (surface) {
        DRGdmType type;
        type.setSpatialPropertyTypeOfComposite(set, index, "PUNKT");
        addToReplace(feature);
    }
}

// False means a null set; an empty index list counts as success.
bool DRGdmEdit::degradeReferringFeatures(ZdiGeodataSet* set, const Indices& indices)
{
    if (set == nullptr)
        return false;
    for (int index : indices)
        degradeComposite(set, index);
    return true;
}

bool DRGdmEdit::replaceReferringFeatures(ZdiGeodataSet* set, const Indices& indices)
{
    if (set == nullptr)
        return false;
    for (int index : indices)
        if (auto* feature = as<ZdiFeature>(set->getComposite(index)))
            addToReplace(feature);
    return true;
}

// True tells the caller that it may go on: the feature has no curve, nothing refers to it, or the
// referring features have been degraded. If something refers to the curve and either protect flag
// is set, the conflict is reported and nothing is changed.
bool DRGdmEdit::checkOrDegrade(ZdiGeodataSet* set, ZdiFeature* feature, int flags, int message,
                               int level, ZdiConflictSet* conflicts)
{
    auto* curve = firstCurve(feature);
    if (curve == nullptr)
        return true;
    Indices referring;
    findReferringComposites(set, curve, referring);
    if (referring.empty())
        return true;
    if ((flags & (protectSurface | protectPath)) != 0) {
        report(conflicts, message, level, 6, feature->getPersistentID());
        return false;
    }
    degradeReferringFeatures(set, referring);
    return true;
}
