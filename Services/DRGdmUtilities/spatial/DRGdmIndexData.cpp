/*
 * Keeps the network of curves and nodes for a geodata set, creating one curve object per feature
 * on demand and letting it make its end nodes. Curves are filed by the persistent identifier of
 * their feature, or by the feature's address while the identifier is 0. The curve objects belong
 * to this class and are handed out as plain pointers, so removing a curve must first clear it from
 * its nodes.
 */
#include "DRGdmIndexData.h"

#include "DRGdmKinds.h"
#include "DRGdmSurface.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"

using drgdm::as;
using drgdm::is;

DRGdmIndexData::DRGdmIndexData(DRGDM::DRGdmGeoIndexInterface* geoIndex, ZdiGeodataSet* geodataSet,
                               const BoundaryTypes* boundaryTypes)
    : geoIndex(geoIndex), geodataSet(geodataSet), boundaryTypes(boundaryTypes)
{
}

DRGdmIndexData::~DRGdmIndexData() = default;

// Can be run again over the same set: curves that already have both nodes are skipped. Only the
// first spatial of a feature decides whether it counts as a curve, and the count is checked before
// that spatial is fetched.
void DRGdmIndexData::build(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr || !includeInNetwork(feature, conflicts) || feature->numSpatials() < 1 ||
            !is<ZdiCurveSegment>(feature->getSpatial(0)))
            continue;
        DRGdmCurve* curve = curveOf(feature);
        if (curve->getStartNode() != nullptr && curve->getEndNode() != nullptr)
            continue;
        ZdiPosition* first = nullptr;
        ZdiPosition* last = nullptr;
        if (!DRGdmCurve::getEndPositions(feature, first, last))
            continue;
        if (curve->getStartNode() == nullptr)
            curve->makeNode(first);
        // The first node may have taken both ends of a closed curve.
        if (curve->getEndNode() == nullptr)
            curve->makeNode(last);
    }
}

// Without a table every feature is accepted; with an empty table none is. The surface type is
// ignored, so it is enough that a curve type bounds some kind of surface.
bool DRGdmIndexData::includeInNetwork(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return false;
    if (boundaryTypes == nullptr)
        return true;
    const std::string name = DRGdmSurface().getTypeName(feature, conflicts);
    if (name.empty())
        return false;
    for (const auto& [surfaceType, curveTypes] : *boundaryTypes)
        if (curveTypes.count(name) != 0)
            return true;
    return false;
}

DRGdmCurve* DRGdmIndexData::curveOf(ZdiFeature* feature)
{
    const std::int64_t id = feature->getPersistentID();
    if (id == 0) {
        // Features not yet stored have no identifier; each is a curve of its own.
        auto found = unidentifiedByFeature.find(feature);
        if (found != unidentifiedByFeature.end())
            return found->second;
        // The vector holds pointers, so curves handed out earlier stay where they are when it
        // grows.
        unidentified.push_back(std::make_unique<DRGdmCurve>(feature, this));
        unidentifiedByFeature.emplace(feature, unidentified.back().get());
        return unidentified.back().get();
    }
    // Creates an empty slot for a new identifier and fills it below. Features with the same
    // identifier share the curve made from the first one.
    auto& slot = curves[id];
    if (slot == nullptr)
        slot = std::make_unique<DRGdmCurve>(feature, this);
    return slot.get();
}

DRGdmCurve* DRGdmIndexData::findCurve(std::int64_t id) const
{
    const auto found = curves.find(id);
    return found == curves.end() ? nullptr : found->second.get();
}

void DRGdmIndexData::removeCurve(std::int64_t id)
{
    const auto found = curves.find(id);
    if (found == curves.end())
        return;
    // The nodes are cleaned while the curve still exists, or their entries would point to a
    // deleted object. A closed curve may have the same node at both ends; the second round then
    // finds nothing left to erase.
    DRGdmCurve* curve = found->second.get();
    for (DRGdmNode* node : {curve->getStartNode(), curve->getEndNode()}) {
        if (node == nullptr)
            continue;
        DRGdmNode::Entries& entries = node->getCurves();
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second == curve ? entries.erase(it) : std::next(it);
    }
    curves.erase(found);
}

// Identified curves come first, then the others in the order they were created. The pointers are
// borrowed, and removeCurve ends the life of the one it removes.
std::vector<DRGdmCurve*> DRGdmIndexData::allCurves() const
{
    std::vector<DRGdmCurve*> out;
    out.reserve(numCurves());
    for (const auto& [id, curve] : curves)
        out.push_back(curve.get());
    for (const auto& curve : unidentified)
        out.push_back(curve.get());
    return out;
}
