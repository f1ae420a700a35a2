/*
 * Finds a route by trial: makePath parses the options, builds a network of nodes and curves from
 * the data set, walks it once from each node with a single curve and keeps the walk with the most
 * curves. containsRequiredCurve filters the walks by the feature the options name and remembers
 * its curve id between calls, so one object belongs to one data set and one set of options.
 */
#include "DRGdmPath.h"

#include <memory>
#include <vector>

#include "DRGdmCalcKinds.h"
#include "DRGdmGeoIndexInterface.h"
#include "DRGdmIndexData.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"

using namespace drgdm::calc;

DRGdmPath::DRGdmPath() = default;

DRGdmPath::~DRGdmPath() = default;

bool DRGdmPath::containsRequiredCurve(ZdiPath* path, ZdiGeodataSet* set)
{
    if (persistentId == 0)
        return true;
    if (path == nullptr)
        return false;
    // The set is searched until the feature is found; later candidates reuse the stored id. A
    // matching feature without spatials does not end the search.
    if (!requiredFound && set != nullptr)
        for (int i = 0; i < set->numComposites(); ++i) {
            auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
            if (feature != nullptr && feature->getPersistentID() == persistentId && feature->numSpatials() > 0) {
                requiredSpatialId = feature->getSpatial(0)->getPersistentID();
                requiredFound = true;
                break;
            }
        }
    // A feature that is not there is on no route.
    if (!requiredFound)
        return false;
    for (int i = 0; i < path->numCurves(); ++i) {
        const ZdiCurveDirection* direction = path->getCurve(static_cast<std::uint32_t>(i));
        if (direction != nullptr && direction->getCurve() != nullptr &&
            direction->getCurve()->getPersistentID() == requiredSpatialId)
            return true;
    }
    return false;
}

ZdiPath* DRGdmPath::makePath(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (set == nullptr || conflicts == nullptr)
        return nullptr;
    // Parsing comes first because persistentId and tolerance, used below, come from the options.
    parse(options != nullptr ? options : "");

    // Declared before network, which is given the bare pointer, so that the index is deleted after
    // it.
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface, void (*)(DRGDM::DRGdmGeoIndexInterface*)> index(
        DRGDM::newIndex(set, conflicts), DRGDM::deleteIndex);
    DRGdmIndexData network(index.get(), set, nullptr);
    network.tolerance = tolerance;
    network.build(set, conflicts);

    std::vector<DRGdmNode*> starts;
    for (const auto& node : network.getNodes())
        if (node->numCurves() == 1)
            starts.push_back(node.get());
    const auto nodes = static_cast<std::int64_t>(network.getNodes().size());
    const auto curves = static_cast<std::int64_t>(network.numCurves());
    // A chain of n nodes with every link doubled has 2(n - 1) curves, which the test looks for: 3
    // nodes and 4 curves give 4 + 2 = 2 * 3 and the hint about double lines, while a plain ring of
    // 3 nodes and 3 curves gives 5 against 6 and the short text.
    if (starts.empty()) {
        // Two curves between the same two nodes leave no loose end.
        const char* text = curves + 2 == 2 * nodes ? "Fant ikke start p\xE5 trase. Sjekk doble linjer."
                                                   : "Fant ikke start p\xE5 trase.";
        drgdm::addPlainConflict(conflicts, text, 20);
        return nullptr;
    }

    std::unique_ptr<ZdiPath> best;
    for (DRGdmNode* start : starts) {
        // Users are cleared before each walk so that what one start left on the curves does not
        // affect the next.
        for (DRGdmCurve* curve : network.allCurves())
            curve->clearUsers();
        auto path = std::make_unique<ZdiPath>();
        start->makePath(nullptr, path.get(), conflicts);
        if (path->numCurves() == 0 || !containsRequiredCurve(path.get(), set))
            continue;
        // Ties keep the route found first.
        if (best == nullptr || path->numCurves() > best->numCurves())
            best = std::move(path);
    }
    if (best != nullptr)
        return best.release();

    // Reached when no walk took a curve or none passed the required one; the counts in the text
    // help to tell which.
    drgdm::addPlainConflict(conflicts,
                            "Fant ikke trase. Kurve-id:" + DRGdmText::decimal(persistentId) + " Antall start-KP:" +
                                DRGdmText::decimal(static_cast<std::int64_t>(starts.size())) +
                                " Antall knutepunkt:" + DRGdmText::decimal(nodes) +
                                " Antall kurver:" + DRGdmText::decimal(curves),
                            1, 0, persistentId);
    return nullptr;
}
