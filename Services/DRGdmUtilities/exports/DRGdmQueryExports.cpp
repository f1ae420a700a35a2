/*
 * Forwards query evaluation to a DRGdmQuery made per call and conversion to drgdm::runConversion.
 * The three query functions replace a null conflict set with a local one, so the worker always
 * gets a valid pointer; the local set lives until the call returns.
 */
#include "DRGdmQueryExports.h"

#include "DRGdmConvert.h"
#include "DRGdmQuery.h"
#include "ZdiConflict.h"

namespace DRGDM {

ZdiFeatureSet* queryFeatureSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    // What the evaluation reports is dropped when the caller gave no set.
    ZdiConflictSet local;
    DRGdmQuery worker;
    return worker.queryFeatureSet(query, set, conflicts != nullptr ? conflicts : &local);
}

ZdiGeodataSet* queryGeodataSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    ZdiConflictSet local;
    DRGdmQuery worker;
    return worker.queryGeodataSet(query, set, conflicts != nullptr ? conflicts : &local);
}

bool checkQuery(bool useWhere, bool useSpatial, ZdiQuery* query, ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    ZdiConflictSet local;
    DRGdmQuery worker;
    return worker.checkQuery(useWhere, useSpatial, query, feature, conflicts != nullptr ? conflicts : &local);
}

std::set<std::int64_t> convert(ZdiGeodataSet* set, std::vector<std::pair<ZdiQuery*, std::vector<std::string>>>& groups,
                               ZdiConflictSet* conflicts)
{
    // No local conflict set is put in here: a null goes through to the conversion unchanged.
    return drgdm::runConversion(set, groups, conflicts);
}

std::vector<std::string> getValidMIOCommands()
{
    return DRGdmConvert::getValidMIOCommands();
}

} // namespace DRGDM
