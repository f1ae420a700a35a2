// The task's limits on queries and updates: its surfaces and where clause
// narrow a request before it goes out, and an update's data are checked
// against the feature types the task names before anything is sent.
//
// These checks are client conveniences, not access control: the server
// enforces the task (also for a lone erase, which skips the checks here).
#include <set>

#include "ArchiveFacts.h"
#include "CZsAccessImpl.h"
#include "ClientProgressInfo.h"
#include "CommunicationHandler.h"
#include "QueryUpdateShared.h"
#include "ZdiAction.h"
#include "ZdiConflict.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "GeometryUtilities.h"
#include "ZdiTransaction.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZqStopWatch.h"
#include "ZdiActionSequenceValidation.h"
#include "ZdiFeatureAction.h"
#include "ZdiSelectionSet.h"
#include "ZsSpatialValidation.h"
#include "ConflictSets.h"
#include "ZsClientUI.h"

namespace {

const ZdiQuery* areaTaskQuery(const ZdpTaskAreaOfInterest* area)
{
    if (area == nullptr || area->numArchives(false) == 0)
        return nullptr;
    const ZdpAccessModeConnection* connection = area->getArchive(0, false);
    return connection != nullptr ? connection->getQuery() : nullptr;
}

bool areaAborted(ClientProgressInfo* progress, const std::string& name, ZaKindOfProgress kind)
{
    return progress != nullptr && progress->SetRequestProgressState(name, kind) == ZaKindOfProgressAction::Abort;
}

}  // namespace

ZdiErrorResult* CZsAccessImpl::restrictQueryToTaskArea(ZdiGeodataRequest* request)
{
    if (request == nullptr)
        return nullptr;
    ZdiQuery* query = request->getQuery();
    const int requestSpatials = query != nullptr ? query->numSpatials() : 0;
    const ZdiQuery* task = areaTaskQuery(m_pAreaOfInterest);
    if (task == nullptr)
        return nullptr;
    int taskSpatials = task->numSpatials();
    if (taskSpatials == 0 && task->getWhere() == nullptr)
        return nullptr;
    if (auto* surface = dynamic_cast<const ZdiGeometrySurface*>(taskSpatials > 0 ? task->getSpatial(0) : nullptr)) {
        auto* rectangle = dynamic_cast<const ZdiRectangle*>(surface->getShape());
        if (rectangle != nullptr && rectangle->isNull()) {
            if (task->getWhere() == nullptr)
                return nullptr;
            taskSpatials = 0;
        }
    }
    const bool hadQuery = query != nullptr;
    if (!hadQuery) {
        request->setQuery(new ZdiQuery());
        query = request->getQuery();
    }
    if (taskSpatials > 0) {
        if (hadQuery && requestSpatials == 0) {
            // Every extent is examined, also one that follows a removed one.
            for (int i = query->numExtents() - 1; i >= 0; --i)
                if (query->getExtent(static_cast<std::uint32_t>(i)) == zsaccess::kExtentTaskSurface)
                    query->removeExtent(static_cast<std::uint32_t>(i));
        }
        if (ZdiErrorResult* refused = cutToTaskSurfaces(task, taskSpatials, query, requestSpatials))
            return refused;
    }
    return zsaccess::mergeWhereClause(task, query);
}

ZdiErrorResult* CZsAccessImpl::cutToTaskSurfaces(const ZdiQuery* task, int taskSpatials, ZdiQuery* query,
                                                 int requestSpatials)
{
    bool hit = false;
    const bool requestHasSpatials = requestSpatials > 0;
    for (int s = 0; s < taskSpatials; ++s) {
        // Copies: the task's own spatials stay as they are.
        auto* copy = dynamic_cast<ZdiSpatialPropertyObject*>(task->getSpatial(static_cast<std::uint32_t>(s))->clone());
        if (copy == nullptr)
            continue;
        copy->setSpatialObjectType(nullptr);
        if (!requestHasSpatials) {
            query->addSpatial(copy);
            hit = true;
            continue;
        }
        std::unique_ptr<ZdiSpatialPropertyObject> taskSpatial(copy);
        auto* taskSurface = dynamic_cast<ZdiGeometrySurface*>(copy);
        auto* taskSystem = dynamic_cast<const ZdiCoordinateReferenceSystem*>(copy->getSpatialReferenceSystem());
        const int taskCs = taskSystem != nullptr ? taskSystem->getCoordsys() : -1;
        for (int j = 0; j < requestSpatials && taskSurface != nullptr; ++j) {
            auto* surface = dynamic_cast<ZdiGeometrySurface*>(query->getSpatial(static_cast<std::uint32_t>(j)));
            if (surface == nullptr)
                continue;
            auto* system = dynamic_cast<const ZdiCoordinateReferenceSystem*>(surface->getSpatialReferenceSystem());
            int requestCs = system != nullptr ? system->getCoordsys() : -1;
            if (system == nullptr && query->getUserReferenceSystem() != nullptr)
                requestCs = query->getUserReferenceSystem()->getCoordsys();
            if (taskCs > 0 && requestCs > 0 && taskCs != requestCs &&
                !transformGeodata(requestCs, taskCs, surface, nullptr))
                return UI_CreateErrorResult(71);
            GeometryUtilities::surfaceShapesurfaceShapeIntersection_Result cut =
                GeometryUtilities::surfaceShapesurfaceShapeIntersection(surface->getShape(), taskSurface->getShape());
            std::vector<std::unique_ptr<ZdiPolygon>> pieces;
            for (ZdiPolygon* piece : cut.polygons)
                pieces.emplace_back(piece);
            cut.polygons.clear();
            // A request surface that cannot be cut would reach beyond the task.
            if (cut.status == GeometryUtilities::InvalidInput)
                return UI_CreateErrorResult(65);
            if (cut.status != GeometryUtilities::Success)
                continue;
            hit = true;
            if (pieces.empty())
                continue;
            query->removeSpatial(static_cast<std::uint32_t>(j));
            --j;
            --requestSpatials;
            for (auto& piece : pieces)
                query->addSpatial(new ZdiGeometrySurface(nullptr, copy->getSpatialReferenceSystem(), piece.release()));
        }
    }
    return hit ? nullptr : UI_CreateErrorResult(65);
}

ZdiErrorResult* CZsAccessImpl::validateFeatureTypes(ZdiGeodataSet* set)
{
    const ZdiQuery* task = areaTaskQuery(m_pAreaOfInterest);
    if (task == nullptr || task->getWhere() == nullptr || set == nullptr)
        return nullptr;
    std::set<std::string> names;
    zsaccess::collectFeatureTypeNames(task->getWhere(), &names);
    if (names.empty())
        return nullptr;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = dynamic_cast<const ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature != nullptr && feature->getSpatialObjectType() != nullptr &&
            names.count(feature->getSpatialObjectType()->getName()) == 0)
            return UI_CreateErrorResult(69);
    }
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::validateTransactions(std::vector<ArchiveEntry>& entries,
                                                    ZdiComplexTransaction* transaction, ZdiConflictSet* conflicts,
                                                    ClientProgressInfo* progress)
{
    for (int i = 0; i < transaction->numSingleTransactions(); ++i) {
        ZdiSingleTransaction* single = transaction->getSingleTransaction(static_cast<std::uint32_t>(i));
        if (single == nullptr || single->getActionSequence() == nullptr)
            continue;
        ZdiActionSequence* sequence = single->getActionSequence();
        const std::string name = single->getArchiveName();
        {
            auto checked = std::make_unique<ZdiConflictSet>();
            if (!ZdiActionSequenceValidation().validate(sequence, checked.get())) {
                if (progress != nullptr)
                    progress->SetRequestProgressState(name, ZaKindOfProgress::ValidationRejected);
                return new ZdiErrorResult(checked.release(), "Error 1149: ActionSequence failed validation.");
            }
        }
        ZdiGeodataSet* set = sequence->getGeodataSet();
        for (int a = 0; set == nullptr && a < sequence->numActions(); ++a)
            if (ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(a)))
                set = action->getGeodataSet();
        if (set == nullptr)
            continue;
        if (areaAborted(progress, name, ZaKindOfProgress::ValidationStarted))
            return UI_CreateErrorResult(72);
        ZdiSelectionSet* excluded = nullptr;
        for (int a = 0; a < sequence->numActions(); ++a)
            if (auto* erase = dynamic_cast<ZdiErase*>(sequence->getAction(static_cast<std::uint32_t>(a))))
                excluded = erase->getSelectionSet();
        ZdiErrorResult* refused = nullptr;
        try {
            refused = validateFeatureTypes(set);
        } catch (...) {
            refused = new ZdiErrorResult(nullptr, "Error 487: Catch - validateFeatureTypes failed");
        }
        if (refused != nullptr) {
            if (progress != nullptr)
                progress->SetRequestProgressState(name, ZaKindOfProgress::ValidationRejected);
            return refused;
        }
        // A lone erase needs neither check: the server enforces the task on it.
        const bool loneErase =
            sequence->numActions() == 1 && dynamic_cast<ZdiErase*>(sequence->getAction(0)) != nullptr;
        const ArchiveEntry entry = static_cast<std::size_t>(i) < entries.size() ? entries[static_cast<std::size_t>(i)]
                                                                                : ArchiveEntry{};
        std::unique_ptr<ZdiErrorResult> areaError;
        std::unique_ptr<ZdiConflictSet> found;
        bool passed = true;
        if (!loneErase && entry.archive != nullptr) {
            try {
                areaError.reset(validateSpatialArea(entry, set, conflicts));
            } catch (...) {
                return new ZdiErrorResult(nullptr, "Error 488: Catch - validateSpatialArea failed");
            }
            try {
                double resolution = 0.01;
                getArchiveResolution(entry, &resolution);
                bool saveUnknown = false;
                getSaveUnknown(entry, &saveUnknown);
                const bool heightsAllowed = !getVerticalDatum(entry).empty();
                found.reset(runValidation(set, set->getTypeRegistry(), excluded, saveUnknown ? 0xfffffb : 0xffffff,
                                          resolution, heightsAllowed, getAllowedHeights(entry)));
                passed = !zsaccess::conflictSetHasErrors(found.get());
            } catch (...) {
                passed = false;
            }
        }
        if (areaAborted(progress, name, ZaKindOfProgress::SpatialValidationStarted))
            return UI_CreateErrorResult(72);
        zsaccess::copyConflicts(conflicts, found.get());
        if (passed && !areaError)
            continue;
        if (progress != nullptr)
            progress->SetRequestProgressState(name, ZaKindOfProgress::ValidationRejected);
        ZqStopWatch watch;
        addTimingLine(conflicts, watch, "(Client) globalGeodataSetUpdate: ZsValidation rejected incoming data!");
        // The transaction gets a copy: the caller keeps the shared set.
        auto copy = std::make_unique<ZdiConflictSet>();
        zsaccess::copyConflicts(copy.get(), conflicts);
        single->setConflictSet(copy.release());
        if (passed)
            return areaError.release();
        return UI_CreateErrorResult(51);
    }
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::validateSpatialArea(const ArchiveEntry& entry, ZdiGeodataSet* set,
                                                   ZdiConflictSet* conflicts)
{
    if (m_pAreaOfInterest == nullptr)
        return nullptr;
    ZqStopWatch watch;
    addTimingLine(conflicts, watch, "(Client) SpatialValidation starts");
    ZsSpatialValidation spatial;
    std::unique_ptr<ZdiRectangle> box(spatial.calculateAABB(set));
    const ZdiQuery* task = areaTaskQuery(m_pAreaOfInterest);
    if (!box || task == nullptr)
        return nullptr;
    bool inside = true;
    int extentCs = -1;
    ZdiSurfaceShape* extentShape = nullptr;
    {
        ZdiConflictSet own;
        if (!getArchiveExtent(entry, &extentCs, &extentShape, &own))
            return UI_CreateErrorResult(51);
    }
    if (extentShape != nullptr) {
        ZdiGeometrySurface extent(nullptr, nullptr, extentShape);
        if (ZdiErrorResult* failed = checkAgainstArea(&extent, extentCs, box.get(), &inside, false, set, conflicts))
            return failed;
    }
    if (inside) {
        ZdiGeometrySurface* area = nullptr;
        int areaCs = -1;
        if (getValidationAOI(task, &area, &areaCs, conflicts)) {
            std::unique_ptr<ZdiGeometrySurface> owned(area);
            if (ZdiErrorResult* failed = checkAgainstArea(area, areaCs, box.get(), &inside, true, set, conflicts))
                return failed;
        }
    }
    addTimingLine(conflicts, watch, "(Client) SpatialValidation finished");
    if (inside)
        return nullptr;
    addTimingLine(conflicts, watch,
                  "(Client) globalGeodataSetUpdate: ZsValidation rejected incoming data, outside of area_of_interest !");
    return UI_CreateErrorResult(50);
}

bool CZsAccessImpl::allArchiveFactsKnown(const std::vector<ArchiveEntry>& entries) const
{
    for (const ArchiveEntry& entry : entries) {
        if (entry.archive == nullptr)
            return false;
        auto found = m_archiveFacts.find(zsaccess::archiveKeyOfName(entry.archive->getName()));
        if (found == m_archiveFacts.end() || !found->second)
            return false;
        const ArchiveFacts& facts = *found->second;
        if (facts.resolution <= 0 || facts.coordinateSystem == -1 || !facts.extent)
            return false;
    }
    return true;
}

void CZsAccessImpl::rollbackForgotten()
{
    if (m_archiveEntries.empty())
        return;
    ZqStopWatch watch;
    rollbackPending(watch, {});
}
