/*
 * Checks the arguments, gives the work to a worker on the stack and returns what it yields. Both
 * clipping paths run in two steps on the same worker: it gets the options and the set first, then
 * the area. The two split entries hold a SplitCallback around the worker, so that code further
 * down finds a callback through DRGDM::currentCallback().
 */
#include "DRGdmClipExports.h"

#include "DRGdmClip.h"
#include "DRGdmOverlay.h"
#include "DRGdmSimplify.h"
#include "DRGdmUtilityCallback.h"
#include "ZdiConflict.h"

namespace {

// Makes a callback current on this thread for the length of a split: the one already
// current, or the entry's own; the conflict set goes to it. The one current before is
// current again afterwards.
class SplitCallback {
public:
    explicit SplitCallback(ZdiConflictSet* conflicts) : previous(DRGDM::currentCallback())
    {
        // The reference is to the slot itself, so the assignment below changes what later calls of
        // currentCallback() return.
        DRGDM::DRGdmUtilityCallbackInterface*& current = DRGDM::currentCallback();
        if (current == nullptr)
            current = &own;
        // A null conflict set leaves the callback's present one in place.
        if (conflicts != nullptr)
            current->conflicts = conflicts;
    }
    ~SplitCallback() { DRGDM::currentCallback() = previous; }
    // A copy would put the previous callback back a second time, when it is destroyed.
    SplitCallback(const SplitCallback&) = delete;
    SplitCallback& operator=(const SplitCallback&) = delete;

private:
    DRGDM::DRGdmUtilityCallbackInterface own;
    DRGDM::DRGdmUtilityCallbackInterface* previous;
};

} // namespace

namespace DRGDM {

bool clip(ZdiGeodataSet* set, ZdiFeature* area, ZdiConflictSet* conflicts)
{
    return clip(nullptr, set, area, conflicts);
}

bool clip(const char* options, ZdiGeodataSet* set, ZdiFeature* area, ZdiConflictSet* conflicts)
{
    if (set == nullptr || area == nullptr || conflicts == nullptr)
        return false;
    DRGdmClip worker;
    // Has to come first: clipFeature is given neither the options nor the set.
    worker.clip(options, set, conflicts);
    worker.clipFeature(area, conflicts);
    return true;
}

ZdiActionSequence* clipMakeAction(const char* options, ZdiGeodataSet* set, ZdiGeoObject* area,
                                  ZdiConflictSet* conflicts, DRGdmUtilityCallbackInterface* callback)
{
    if (set == nullptr || area == nullptr || conflicts == nullptr)
        return nullptr;
    DRGdmClip worker;
    worker.clip(options, set, conflicts);
    return worker.clipMakeAction(area, conflicts, callback);
}

void simplify(ZdiGeoObject* object, double tolerance, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    // Stands in for a null conflict set; what it gathers is dropped on return.
    ZdiConflictSet local;
    DRGdmSimplify worker(tolerance);
    worker.simplify(object, conflicts != nullptr ? conflicts : &local);
}

int split(int options, int limit, ZdiGeodataSet* set, ZdiGeodataSet*& output, ZdiConflictSet* conflicts)
{
    // Declared before the worker and so destroyed after it: the callback stays current for the
    // worker's whole life.
    SplitCallback callback(conflicts);
    DRGdmOverlay worker;
    return worker.split(options, limit, set, output, conflicts);
}

int splitInTwo(int options, ZdiGeoObject* object, ZdiGeodataSet*& output, ZdiConflictSet* conflicts)
{
    SplitCallback callback(conflicts);
    DRGdmOverlay worker;
    return worker.splitInTwo(options, object, output, conflicts);
}

} // namespace DRGDM
