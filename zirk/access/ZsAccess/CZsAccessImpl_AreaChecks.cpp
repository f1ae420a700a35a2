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
#include "ZdiSurface.h"
#include "ZdiTransaction.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZqStopWatch.h"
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
        if (requestSpatials == 0) {
            for (int s = 0; s < taskSpatials; ++s) {
                // A copy: the task's own spatial stays as it is.
                auto* copy = dynamic_cast<ZdiSpatialPropertyObject*>(task->getSpatial(static_cast<std::uint32_t>(s))->clone());
                if (copy == nullptr)
                    continue;
                copy->setSpatialObjectType(nullptr);
                query->addSpatial(copy);
            }
        }
    }
    return zsaccess::mergeWhereClause(task, query);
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

ZdiErrorResult* CZsAccessImpl::validateTransactions(std::vector<ArchiveEntry>&, ZdiComplexTransaction* transaction,
                                                    ZdiConflictSet*, ClientProgressInfo* progress)
{
    for (int i = 0; i < transaction->numSingleTransactions(); ++i) {
        ZdiSingleTransaction* single = transaction->getSingleTransaction(static_cast<std::uint32_t>(i));
        if (single == nullptr || single->getActionSequence() == nullptr)
            continue;
        ZdiActionSequence* sequence = single->getActionSequence();
        ZdiGeodataSet* set = sequence->getGeodataSet();
        for (int a = 0; set == nullptr && a < sequence->numActions(); ++a)
            if (ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(a)))
                set = action->getGeodataSet();
        if (set == nullptr)
            continue;
        const std::string name = single->getArchiveName();
        if (areaAborted(progress, name, ZaKindOfProgress::ValidationStarted))
            return UI_CreateErrorResult(72);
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
        if (areaAborted(progress, name, ZaKindOfProgress::SpatialValidationStarted))
            return UI_CreateErrorResult(72);
    }
    return nullptr;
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
