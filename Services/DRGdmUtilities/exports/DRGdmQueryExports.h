#pragma once
// The exported DRGDM query evaluation and conversion command entry: features selected by
// a query's predicate (and spatials), and command groups of the conversion language run
// over a geodata set.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DRGdm_export.h"

class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureSet;
class ZdiGeodataSet;
class ZdiQuery;

namespace DRGDM {

// The set's own top-level features that satisfy the query's where-predicate, in a new
// feature set; null for a null query or set.
DRGDM_EXPORT ZdiFeatureSet* queryFeatureSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts);
// Clones of those features in a new set sharing the input's registry and reference system.
DRGDM_EXPORT ZdiGeodataSet* queryGeodataSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts);
// Whether the feature satisfies the query: the where-predicate and/or the spatial test as
// switched on; true for a null query or feature.
DRGDM_EXPORT bool checkQuery(bool useWhere, bool useSpatial, ZdiQuery* query, ZdiFeature* feature,
                             ZdiConflictSet* conflicts);
// Runs each group's command lines over the features its query selects; the persistent
// ids the commands changed. Nothing runs for a null set.
DRGDM_EXPORT std::set<std::int64_t> convert(ZdiGeodataSet* set,
                                            std::vector<std::pair<ZdiQuery*, std::vector<std::string>>>& groups,
                                            ZdiConflictSet* conflicts);
// The 46 command keywords, in their fixed order.
DRGDM_EXPORT std::vector<std::string> getValidMIOCommands();

} // namespace DRGDM
