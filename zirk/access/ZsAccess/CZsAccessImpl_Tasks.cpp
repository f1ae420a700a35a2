// The tasks of the portal: all of them, or one by its persistent id. The
// portal keeps its tasks as geodata of its own feature types; the answers are
// turned into the portal model with the portal mapping.
#include <algorithm>

#include "CZsAccessImpl.h"
#include "CommunicationHandler.h"
#include "ReceivedObjects.h"
#include "TypeRegistry_Services.h"
#include "WaitCursor.h"
#include "ZdaAccessMode.h"
#include "ZdaArchiveSet.h"
#include "ZdiGeodataSet.h"
#include "ZdiPredicate.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"
#include "ZdpOutlineMap.h"
#include "ZdpTask.h"
#include "ZdpUser.h"
#include "ZmpPortalMap.h"
#include "ZsClientUI.h"
#include "ZsTreeViewer.h"

namespace {

// The extent that asks the portal for its tasks.
constexpr std::int32_t kTaskExtent = -9011;

using TaskAnswer = std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter>;

// The task set of a portal geodata set; the other sets the mapping makes are
// not used.
std::unique_ptr<ZdpTaskSet> tasksOf(ZdiGeodataSet* set)
{
    ZdaArchiveSet* archives = nullptr;
    ZdpUserSet* users = nullptr;
    ZdaAccessModeSet* modes = nullptr;
    ZdpTaskSet* tasks = nullptr;
    ZdpOutlineMapSet* maps = nullptr;
    ZmpPortalMap().mapToPortal(set, archives, users, modes, tasks, maps);
    std::unique_ptr<ZdpTaskSet> result(tasks);
    // The tasks refer to the users, maps, archives and modes they need, which
    // are counted: the sets give back only their own references.
    delete maps;
    delete users;
    delete archives;
    delete modes;
    return result;
}

// A copy of a task (and its sub-tasks) gets ids of its own: the portal's go
// back, level by level, so that each task can be asked for again by its id.
void copyTaskIds(std::vector<ZdpTask*>& copies, const std::vector<ZdpTask*>& originals)
{
    auto original = originals.begin();
    for (ZdpTask* copy : copies) {
        if (copy == nullptr || copy->isDeleted())
            continue;
        while (original != originals.end() && (*original == nullptr || (*original)->isDeleted()))
            ++original;
        if (original == originals.end())
            return;
        copy->setPersistentID((*original)->getPersistentID());
        auto* composedCopy = dynamic_cast<ZdpComposedTask*>(copy);
        auto* composedOriginal = dynamic_cast<const ZdpComposedTask*>(*original);
        if (composedCopy != nullptr && composedOriginal != nullptr)
            copyTaskIds(composedCopy->tasks(), composedOriginal->tasks());
        ++original;
    }
}

// "type = feature type" for the task query.
ZdiComparison* isOfType(const ZdiFeatureType& type)
{
    return new ZdiComparison(ZsQuery::EQ, new ZdiQueryAttributeType(type.clone(), nullptr), nullptr);
}

}  // namespace

ZdiErrorResult* CZsAccessImpl::taskSetQuery(ZdpTaskSet** tasks)
{
    if (!m_pPortalCommunicationHandler)
        return UI_CreateErrorResult(39);
    ZdiTypeRegistryRequest registryRequest;
    TaskAnswer registryAnswer(m_pPortalCommunicationHandler->HandleQuery(&registryRequest, nullptr));
    if (!registryAnswer)
        return UI_CreateErrorResult(40);
    auto* registryResult = dynamic_cast<ZdiTypeRegistryResult*>(registryAnswer.get());
    auto* registry = registryResult != nullptr ? dynamic_cast<ZdiComposedTypeRegistry*>(registryResult->getTypeRegistry())
                                               : nullptr;
    if (registry == nullptr) {
        if (dynamic_cast<ZdiErrorResult*>(registryAnswer.get()) != nullptr)
            return static_cast<ZdiErrorResult*>(registryAnswer.release());
        return UI_CreateErrorResult(41);
    }

    // The query needs both task types: without one the portal would be asked
    // for something else.
    ZdiFeatureTypeRegistry* featureTypes = registry->getFeatureTypeRegistry();
    const ZdiFeatureType* single = m_pTypeRegistryServices->findFeatureTypeByName("SingleTask", featureTypes);
    const ZdiFeatureType* composed = m_pTypeRegistryServices->findFeatureTypeByName("COMPOSEDTASK", featureTypes);
    if (single == nullptr || composed == nullptr)
        return UI_CreateErrorResult(41);
    auto* query = new ZdiQuery();
    query->setWhere(new ZdiBooleanExpression(OR, isOfType(*single), isOfType(*composed)));
    query->addExtent(static_cast<std::uint32_t>(kTaskExtent));
    ZdiGeodataRequest request(true, query);

    TaskAnswer answer;
    {
        zsaccess::WaitCursor wait;
        answer.reset(m_pPortalCommunicationHandler->HandleQuery(&request, nullptr));
    }
    if (answer)
        ShowInDialog(static_cast<const ZdiResult*>(answer.get()), "SingleTasks", "ZsAccess", false);
    auto* geodata = dynamic_cast<ZdiGeodataResult*>(answer.get());
    if (geodata == nullptr) {
        // No task list came back: the caller's set stays as it was, and the
        // caller learns why.
        if (dynamic_cast<ZdiErrorResult*>(answer.get()) != nullptr)
            return static_cast<ZdiErrorResult*>(answer.release());
        return UI_CreateErrorResult(41);
    }

    // Geodata without a set carries no task list: the caller's set stays.
    if (geodata->getGeodataSet() == nullptr)
        return nullptr;
    std::unique_ptr<ZdpTaskSet> found = tasksOf(geodata->getGeodataSet());
    if (tasks == nullptr)
        return nullptr;
    if (*tasks == nullptr) {
        *tasks = found.release();
        return nullptr;
    }
    ZdpTaskSet& own = **tasks;
    own = *found;
    copyTaskIds(own.tasks(), found->tasks());
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::taskQuery(const ZdpPortalPersistent* task, ZdpSingleTask** result)
{
    if (!m_pPortalCommunicationHandler)
        throw CAccessExceptionImpl(1, "Missing m_pPortalCommunicationHandler in CZsAccessImpl::taskQuery");
    const std::int64_t id = task != nullptr ? task->getPersistentID() : 0;
    if (id <= 0)
        return UI_CreateErrorResult(42);
    ZdiGeodataRequest request(true, new ZdiQuery(new ZdiQueryPersistentID(id), nullptr));
    TaskAnswer answer(m_pPortalCommunicationHandler->HandleQuery(&request, nullptr));
    ShowInDialog(static_cast<const ZdiResult*>(answer.get()), "SingleTasks", "ZsAccess", false);

    std::unique_ptr<ZdpTaskSet> found;
    if (auto* geodata = dynamic_cast<ZdiGeodataResult*>(answer.get()); geodata != nullptr && geodata->getGeodataSet())
        found = tasksOf(geodata->getGeodataSet());
    answer.reset();
    // On failure the caller's task stays: it may be the only copy it has.
    if (!found || found->numTasks(false) == 0)
        return new ZdiErrorResult(nullptr, "INTERNAL ERROR: No TaskSet is returned from the Portal!");
    auto* single = dynamic_cast<ZdpSingleTask*>(found->getTask(0, false));
    if (single == nullptr)
        return new ZdiErrorResult(nullptr, "INTERNAL ERROR: Returned TaskSet from Portal did not contain a single task!");
    if (result == nullptr)
        return nullptr;
    if (*result != nullptr) {
        **result = *single;
        return nullptr;
    }
    // The set hands the task over: taken out of its list, it is no longer the set's.
    auto& items = found->tasks();
    items.erase(std::find(items.begin(), items.end(), single));
    *result = single;
    return nullptr;
}
