#pragma once
// The small operations that the global geodata query and update share:
// archive keys, the per-archive work lists, the where clause and extents of a
// query, and the lock keys that come with data taken for editing.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ArchiveEntry.h"

class ZdaArchive;
class ZdiComplexTransaction;
class ZdiErrorResult;
class ZdiGeodataSet;
class ZdiPredicate;
class ZdiQuery;
class ZdpTaskAreaOfInterest;

namespace zsaccess {

// Extent codes of a query.
constexpr std::uint32_t kExtentArchiveExtent = static_cast<std::uint32_t>(-9003);
constexpr std::uint32_t kExtentTaskSurface = static_cast<std::uint32_t>(-9010);
constexpr std::uint32_t kExtentResolution = static_cast<std::uint32_t>(-9013);
constexpr std::uint32_t kExtentWithLocks = static_cast<std::uint32_t>(-9014);
constexpr std::uint32_t kExtentSettings = static_cast<std::uint32_t>(-9015);
constexpr std::uint32_t kExtentFull = static_cast<std::uint32_t>(-9018);
constexpr std::uint32_t kExtentPlain = static_cast<std::uint32_t>(-9030);
constexpr std::uint32_t kExtentDefault = static_cast<std::uint32_t>(-9034);

// The uuid part of a composed server name, or the whole name when it has none.
std::string archiveKeyOfName(const std::string& name);

// The feature-type names that the comparisons of a where clause start with.
void collectFeatureTypeNames(const ZdiPredicate* predicate, std::set<std::string>* names);
// True when every comparison on a feature type names one of names (or the
// always allowed "DummyEmptyExtract").
bool whereUsesOnlyTypes(const ZdiPredicate* predicate, const std::set<std::string>& names);
// Limits the request's where clause to the task's: null, or error id 69.
ZdiErrorResult* mergeWhereClause(const ZdiQuery* taskQuery, ZdiQuery* requestQuery);
// Makes sure the query asks for a usable extent.
void ensureQueryExtent(ZdiQuery* query);

// The "UnLockKey" of each meta feature, appended without repeats; -1 for a
// null set.
int collectUnlockKeys(const ZdiGeodataSet* set, std::vector<std::int64_t>* keys);
// One entry per archive of every access-mode connection; -1 for a null area.
int entriesOfArea(const ZdpTaskAreaOfInterest* area, std::vector<ArchiveEntry>* entries);
// The archives an update touches, one entry per single transaction: the
// first archive of the area whose key matches its archive name; -1 without
// area or transaction, -2 without single transactions.
int entriesOfTransaction(const ZdpTaskAreaOfInterest* area, const ZdiComplexTransaction* transaction,
                         std::vector<ArchiveEntry>* entries);
// 1 when the area reaches the archive through a connection of access mode 1.
int archiveIsWritable(const ZdpTaskAreaOfInterest* area, const ZdaArchive* archive);
// Appends the entries whose archive is not yet in pending; those already
// there keep their entry, whose lock keys take the new ones without repeats.
void mergeArchiveEntries(std::vector<ArchiveEntry>& pending, const std::vector<ArchiveEntry>& entries);

}  // namespace zsaccess
