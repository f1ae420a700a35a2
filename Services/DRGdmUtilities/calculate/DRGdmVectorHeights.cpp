// Setting and removing the heights of the positions collected in a ring vector.
#include "DRGdmCalcKinds.h"
#include "DRGdmVector.h"
#include "ZdiAttribute.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"

using namespace drgdm::calc;

namespace {

// Heights below this remove the height.
constexpr double lowestHeight = -89000.0;

// Clones everything, because either position may be deleted afterwards while the other lives on.
template <class From, class To>
To* withAttributesAs(From* from, To* to)
{
    if (ZdiKP* kp = from->getKP())
        to->setKP(static_cast<ZdiKP*>(kp->clone()));
    for (int i = 0; i < from->numAttributes(); ++i)
        to->addAttribute(static_cast<ZdiAttribute*>(from->getAttribute(i)->clone()));
    return to;
}

// Appends behind the given heights in the same list, so reading and recording share it until the
// given part is cut off.
void record(std::vector<double>* heights, double value)
{
    if (heights != nullptr)
        heights->push_back(value);
}

// The position that takes this one's place, or null when it stays; the height it had is
// recorded.
ZdiPosition* applyHeight(ZdiPosition* position, double v, std::vector<double>* heights)
{
    // A height of exactly -89000 is still set; only lower ones, such as -90000, remove it.
    const bool keep = v >= lowestHeight;
    if (auto* p = as<ZdiPosition2DWAttributes>(position)) {
        // There was no height before. When removal is asked for, nothing changes and the incoming
        // value itself is recorded.
        record(heights, keep ? noHeight : v);
        return keep ? withAttributesAs(p, new ZdiPosition3DWAttributes(p->getX(), p->getY(), v, nullptr)) : nullptr;
    }
    if (auto* p = as<ZdiPosition2D>(position)) {
        record(heights, keep ? noHeight : v);
        return keep ? new ZdiPosition3D(p->getX(), p->getY(), v) : nullptr;
    }
    if (auto* p = as<ZdiPosition3DWAttributes>(position)) {
        // Must come before setZ, which overwrites the old height.
        record(heights, p->getZ());
        // Also where it cannot be replaced (in an arc) it then has no height.
        p->setZ(v);
        if (keep)
            return nullptr;
        return withAttributesAs(p, new ZdiPosition2DWAttributes(p->getX(), p->getY(), nullptr));
    }
    if (auto* p = as<ZdiPosition3D>(position)) {
        record(heights, p->getZ());
        // With a height to keep, the change is made in place and no replacement is needed.
        p->setZ(v);
        return keep ? nullptr : new ZdiPosition2D(p->getX(), p->getY());
    }
    return nullptr;
}

// Drops the first `count` entries: the list then holds what the call recorded.
void keepRecorded(std::vector<double>* heights, std::size_t count)
{
    // With 3 given and 5 recorded heights the list holds 8 and the last 5 remain. The count must
    // be the size before the call.
    if (heights != nullptr)
        heights->erase(heights->begin(), heights->begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

// Compares addresses, not coordinates, so another position at the same spot is not mistaken for
// this one. After a true result the old pointer may be compared but no longer read.
bool DRGdmVector::replaceInShape(ZdiShape* owner, ZdiPosition* old, ZdiPosition* replacement)
{
    auto* polyline = as<ZdiPolyline>(owner);
    if (polyline == nullptr)
        return false;
    for (int i = 0; i < polyline->numPositions(); ++i) {
        if (polyline->getPosition(i) == old) {
            polyline->setPosition(i, replacement);
            return true;
        }
    }
    return false;
}

// Leaves the recorded heights behind the given ones; the callers below trim the list themselves.
int DRGdmVector::setHeight(double& height, int index, int ring, std::vector<double>* heights, ZdiConflictSet*)
{
    std::size_t next = 0;
    return setHeightFrom(height, index, ring, heights, 0, heights != nullptr ? heights->size() : 0, next);
}

int DRGdmVector::setHeightFrom(double height, int index, int ring, std::vector<double>* heights, std::size_t first,
                               std::size_t limit, std::size_t& next)
{
    std::size_t i = first;
    next = first;
    if (ring < 0 || ring >= numRings())
        return index < 0 ? 0 : index;
    Ring& entries = rings[ring];
    int begin = 0;
    int end = static_cast<int>(entries.size());
    // A single index handles one entry: 2 of 4 covers only entry 2 and returns 3. An index past
    // the end gives an empty range and comes back unchanged.
    if (index >= 0) {
        begin = index;
        end = index < end ? index + 1 : index;
    }
    for (int e = begin; e < end; ++e) {
        DRGdmPoint& entry = entries[e];
        // The limit is the size before recording began, since the list grows in this loop and
        // recorded heights must not be read as new ones. The value is copied because an append may
        // move the storage. Heights 10 and 12 with single height 5 give three positions 10, 12 and
        // 5.
        const double v = limit != 0 && i < limit ? (*heights)[i++] : height;
        ZdiPosition* replacement = applyHeight(entry.position, v, heights);
        if (replacement == nullptr)
            continue;
        ZdiPosition* old = entry.position;
        if (replaceInShape(entry.owner, old, replacement)) {
            // The same model position may stand in several entries (where curves meet).
            for (Ring& r : rings)
                for (DRGdmPoint& p : r)
                    if (p.position == old)
                        p.position = replacement;
        } else {
            // The owner is no polyline, so the old position stays and the replacement belongs to
            // nobody.
            delete replacement;
        }
    }
    next = i;
    return end;
}

void DRGdmVector::setHeightOfSpatial(ZdiSpatialObject* spatial, double& height, int index, int ring,
                                     std::vector<double>* heights, ZdiConflictSet* conflicts)
{
    if (spatial == nullptr)
        return;
    // Taken before any recording, as the mark between given and recorded heights.
    const std::size_t given = heights != nullptr ? heights->size() : 0;
    addSpatial(spatial, 0, 0, false);
    if (ring >= 0) {
        setHeight(height, index, ring, heights, conflicts);
    } else {
        // The given heights serve the rings in turn, not each ring from the start.
        std::size_t next = 0;
        // Each ring goes on where the previous one stopped in the list. An index applies within
        // every ring, so 0 sets the first position of each.
        for (int r = 0; r < numRings(); ++r)
            setHeightFrom(height, index, r, heights, next, given, next);
    }
    keepRecorded(heights, given);
}

void DRGdmVector::setHeightOfShape(ZdiShape* shape, double& height, int index, std::vector<double>* heights,
                                   ZdiConflictSet* conflicts)
{
    if (shape == nullptr)
        return;
    const std::size_t given = heights != nullptr ? heights->size() : 0;
    // The shape's entries go to ring 0, the only ring handled here.
    addShape(shape, 0, 0, nullptr, false, nullptr);
    setHeight(height, index, 0, heights, conflicts);
    keepRecorded(heights, given);
}
