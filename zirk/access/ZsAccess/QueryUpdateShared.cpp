#include "QueryUpdateShared.h"

#include <algorithm>

#include "ZdaArchive.h"
#include "ZdaAccessMode.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTransaction.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZqServerName.h"
#include "ZsClientUI.h"

namespace zsaccess {

namespace {

// The feature type a comparison starts with, or null.
const ZdiFeatureType* sharedComparedType(const ZdiPredicate* predicate)
{
    auto* comparison = dynamic_cast<const ZdiComparison*>(predicate);
    if (comparison == nullptr)
        return nullptr;
    auto* type = dynamic_cast<const ZdiQueryAttributeType*>(comparison->getValue1());
    return type != nullptr ? type->getSource() : nullptr;
}

template <class Visit>
void sharedEachArchive(const ZdpTaskAreaOfInterest* area, Visit visit)
{
    for (int c = 0; c < area->numArchives(false); ++c) {
        const ZdpAccessModeConnection* connection = area->getArchive(static_cast<std::uint32_t>(c), false);
        if (connection == nullptr)
            continue;
        for (int a = 0; a < connection->numArchives(false); ++a)
            if (ZdaArchive* archive = connection->getArchive(static_cast<std::uint32_t>(a), false))
                visit(connection, archive);
    }
}

}  // namespace

std::string archiveKeyOfName(const std::string& name)
{
    std::string logicalName, type, uuid, host;
    int port = 0;
    if (ZqServerName::Decompose(name, logicalName, type, uuid, host, port) && !uuid.empty())
        return uuid;
    return name;
}

void collectFeatureTypeNames(const ZdiPredicate* predicate, std::set<std::string>* names)
{
    while (auto* expression = dynamic_cast<const ZdiBooleanExpression*>(predicate)) {
        collectFeatureTypeNames(expression->getFirst(), names);
        predicate = expression->getSecond();
    }
    if (const ZdiFeatureType* type = sharedComparedType(predicate))
        names->insert(type->getName());
}

bool whereUsesOnlyTypes(const ZdiPredicate* predicate, const std::set<std::string>& names)
{
    if (auto* expression = dynamic_cast<const ZdiBooleanExpression*>(predicate))
        return whereUsesOnlyTypes(expression->getFirst(), names) && whereUsesOnlyTypes(expression->getSecond(), names);
    const ZdiFeatureType* type = sharedComparedType(predicate);
    if (type == nullptr)
        return true;
    return type->getName() == "DummyEmptyExtract" || names.count(type->getName()) != 0;
}

ZdiErrorResult* mergeWhereClause(const ZdiQuery* taskQuery, ZdiQuery* requestQuery)
{
    if (taskQuery == nullptr || taskQuery->getWhere() == nullptr || requestQuery == nullptr)
        return nullptr;
    if (requestQuery->getWhere() == nullptr) {
        requestQuery->setWhere(dynamic_cast<ZdiPredicate*>(taskQuery->getWhere()->clone()));
        return nullptr;
    }
    std::set<std::string> names;
    collectFeatureTypeNames(taskQuery->getWhere(), &names);
    if (names.empty() || whereUsesOnlyTypes(requestQuery->getWhere(), names))
        return nullptr;
    return UI_CreateErrorResult(69);
}

void ensureQueryExtent(ZdiQuery* query)
{
    if (query == nullptr)
        return;
    bool usable = false;
    for (int i = 0; i < query->numExtents(); ++i) {
        const std::uint32_t code = query->getExtent(static_cast<std::uint32_t>(i));
        if (code == kExtentWithLocks)
            query->addExtent(kExtentFull);
        if (code == kExtentDefault || code == kExtentPlain || code == kExtentFull || code == kExtentWithLocks)
            usable = true;
    }
    if (!usable)
        query->addExtent(kExtentDefault);
}

int collectUnlockKeys(const ZdiGeodataSet* set, std::vector<std::int64_t>* keys)
{
    if (set == nullptr)
        return -1;
    for (int i = 0; i < set->numMetaObjects(); ++i) {
        auto* feature = dynamic_cast<const ZdiFeature*>(set->getMetaObject(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        for (int j = 0; j < feature->numAttributes(); ++j) {
            auto* key = dynamic_cast<const ZdiIntegerAttribute*>(feature->getAttribute(static_cast<std::uint32_t>(j)));
            if (key == nullptr || key->getName() != "UnLockKey")
                continue;
            const std::int64_t value = key->getValue();
            if (std::find(keys->begin(), keys->end(), value) == keys->end())
                keys->push_back(value);
            break;
        }
    }
    return 0;
}

int entriesOfArea(const ZdpTaskAreaOfInterest* area, std::vector<ArchiveEntry>* entries)
{
    if (area == nullptr)
        return -1;
    sharedEachArchive(area, [&](const ZdpAccessModeConnection*, ZdaArchive* archive) {
        ArchiveEntry entry;
        entry.archive = archive;
        entries->push_back(entry);
    });
    return 0;
}

int entriesOfTransaction(const ZdpTaskAreaOfInterest* area, const ZdiComplexTransaction* transaction,
                         std::vector<ArchiveEntry>* entries)
{
    if (area == nullptr || transaction == nullptr)
        return -1;
    if (transaction->numSingleTransactions() == 0)
        return -2;
    for (int i = 0; i < transaction->numSingleTransactions(); ++i) {
        ZdiSingleTransaction* single = transaction->getSingleTransaction(static_cast<std::uint32_t>(i));
        if (single == nullptr)
            continue;
        const std::string key = archiveKeyOfName(single->getArchiveName());
        // An archive the area lists twice (same key, one server) is one
        // archive: its edits go there once, not once per listing.
        bool taken = false;
        sharedEachArchive(area, [&](const ZdpAccessModeConnection*, ZdaArchive* archive) {
            if (taken || archiveKeyOfName(archive->getName()) != key)
                return;
            taken = true;
            ArchiveEntry entry;
            entry.archive = archive;
            entry.transaction = single;
            entries->push_back(entry);
        });
    }
    return 0;
}

int archiveIsWritable(const ZdpTaskAreaOfInterest* area, const ZdaArchive* archive)
{
    if (area == nullptr || archive == nullptr)
        return 0;
    for (int c = 0; c < area->numArchives(false); ++c) {
        const ZdpAccessModeConnection* connection = area->getArchive(static_cast<std::uint32_t>(c), false);
        if (connection == nullptr || connection->getAccessMode() == nullptr)
            continue;
        for (int a = 0; a < connection->numArchives(false); ++a)
            if (connection->getArchive(static_cast<std::uint32_t>(a), false) == archive)
                return connection->getAccessMode()->getMode() == 1 ? 1 : 0;
    }
    return 0;
}

void mergeArchiveEntries(std::vector<ArchiveEntry>& pending, const std::vector<ArchiveEntry>& entries)
{
    for (const ArchiveEntry& entry : entries) {
        auto found = std::find_if(pending.begin(), pending.end(),
                                  [&](const ArchiveEntry& held) { return held.archive == entry.archive; });
        if (found == pending.end()) {
            pending.push_back(entry);
            continue;
        }
        // Each portion brings its own locks: all of them must be freed.
        for (std::int64_t key : entry.unlockKeys)
            if (std::find(found->unlockKeys.begin(), found->unlockKeys.end(), key) == found->unlockKeys.end())
                found->unlockKeys.push_back(key);
    }
}

}  // namespace zsaccess
