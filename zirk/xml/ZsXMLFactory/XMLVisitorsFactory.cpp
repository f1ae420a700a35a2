/*
 * Serves each get call through one find-or-create template over six maps held in a single static
 * object, so the first request for a key builds the object and later ones return the same pointer.
 * Erasing a map entry is what destroys an object, through its unique_ptr, and pointers handed out
 * earlier then dangle. A table found by file name and one found by helper are separate objects,
 * even when the helper belongs to that file.
 */
#include "XMLVisitorsFactory.h"

#include <map>
#include <memory>

#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<ReadHelper>> fileReadHelpers_;
    std::map<std::string, std::unique_ptr<XMLRead_IDTable>> fileReadIDTables_;
    std::map<std::string, std::unique_ptr<WriteHelper>> fileWriteHelpers_;
    std::map<std::string, std::unique_ptr<XMLWrite_IDTable>> fileWriteIDTables_;
    // Keyed by the helper's address, which is compared and never dereferenced. The entry has to go
    // when the helper goes, or a later helper at the same address would be handed the old table.
    std::map<const ReadHelper*, std::unique_ptr<XMLRead_IDTable>> readHelperIDTables_;
    std::map<const WriteHelper*, std::unique_ptr<XMLWrite_IDTable>> writeHelperIDTables_;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// make runs only on a miss. The raw pointer stays valid while other keys are added, because
// std::map does not move its elements on insertion.
template <class Map, class Key, class Make>
auto* lookUp(Map& map, const Key& key, Make make)
{
    auto found = map.find(key);
    if (found == map.end())
        found = map.emplace(key, make()).first;
    return found->second.get();
}

} // namespace

ReadHelper* XMLVisitorsFactory::getFileReadHelper(std::string fileName)
{
    return lookUp(registry().fileReadHelpers_, fileName,
                  [&] { return std::make_unique<FileReadHelper>(fileName); });
}

XMLRead_IDTable* XMLVisitorsFactory::getFileReadIDTable(std::string fileName)
{
    return lookUp(registry().fileReadIDTables_, fileName,
                  [] { return std::make_unique<XMLRead_IDTable>(); });
}

WriteHelper* XMLVisitorsFactory::getFileWriteHelper(std::string fileName)
{
    return lookUp(registry().fileWriteHelpers_, fileName,
                  [&] { return std::make_unique<FileWriteHelper>(fileName); });
}

XMLWrite_IDTable* XMLVisitorsFactory::getFileWriteIDTable(std::string fileName)
{
    return lookUp(registry().fileWriteIDTables_, fileName,
                  [] { return std::make_unique<XMLWrite_IDTable>(); });
}

XMLRead_IDTable* XMLVisitorsFactory::getReadHelperIDTable(ReadHelper* helper)
{
    return lookUp(registry().readHelperIDTables_, helper,
                  [] { return std::make_unique<XMLRead_IDTable>(); });
}

XMLWrite_IDTable* XMLVisitorsFactory::getWriteHelperIDTable(WriteHelper* helper)
{
    return lookUp(registry().writeHelperIDTables_, helper,
                  [] { return std::make_unique<XMLWrite_IDTable>(); });
}

bool XMLVisitorsFactory::unregisterXMLReadVisitor(std::string fileName, ReadHelper* helper)
{
    Registry& r = registry();
    r.fileReadHelpers_.erase(fileName);
    r.fileReadIDTables_.erase(fileName);
    // The first erase may already have destroyed the helper, so its pointer serves only as a key
    // here. A key that is absent, null included, erases nothing.
    r.readHelperIDTables_.erase(helper);
    return true;
}

bool XMLVisitorsFactory::unregisterXMLWriteVisitor(std::string fileName, WriteHelper* helper)
{
    Registry& r = registry();
    r.fileWriteHelpers_.erase(fileName);
    r.fileWriteIDTables_.erase(fileName);
    r.writeHelperIDTables_.erase(helper);
    return true;
}
