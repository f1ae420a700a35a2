/*
 * Keeps the program-wide registry of geodata XML visitors, so that the same file name or helper
 * gives the same visitor until it is unregistered. A getter looks its key up in one of four maps,
 * held behind a single accessor, and builds the visitor on a miss. The unregister calls take the
 * entries out again. They are also reached from the read visitor's destructor, so removal has to
 * cope with being entered while a visitor is being destroyed.
 */
#include "ZdvGeodataXMLFactory.h"

#include <map>

#include "XMLVisitorsFactory.h"
#include "ZdvGeodataXMLReadVisitor.h"
#include "ZdvGeodataXMLWriteVisitor.h"

namespace {

// A getter enters its visitor in one map, under the key it was asked for. A reader made for a file
// name is therefore not found by its helper pointer, and asking by that helper makes a second
// reader. The maps do not own what they point to.
struct Visitors {
    std::map<std::string, ZdvGeodataVisitor*> file_Geodata_readers_;
    std::map<std::string, ZdvGeodataVisitor*> file_Geodata_writers_;
    std::map<const ReadHelper*, ZdvGeodataVisitor*> readHelper_Geodata_readers_;
    std::map<const WriteHelper*, ZdvGeodataVisitor*> writeHelper_Geodata_writers_;
};

// The static is built on the first call, so the maps exist even when a getter runs during the
// start-up of another source file.
Visitors& visitors()
{
    static Visitors v;
    return v;
}

// Erases the entry before the caller can delete the visitor, so an unregister call made from that
// visitor's destructor no longer finds it. Gives null when the key is absent.
template <class Map, class Key>
ZdvGeodataVisitor* forget(Map& map, const Key& key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return nullptr;
    ZdvGeodataVisitor* visitor = found->second;
    map.erase(found);
    return visitor;
}

} // namespace

ZdvGeodataXMLReadVisitor* ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(std::string fileName)
{
    auto& map = visitors().file_Geodata_readers_;
    const auto found = map.find(fileName);
    // The downcast is right because this method alone inserts into the map, and it inserts read
    // visitors.
    if (found != map.end())
        return static_cast<ZdvGeodataXMLReadVisitor*>(found->second);
    auto* visitor = new ZdvGeodataXMLReadVisitor(fileName, XMLVisitorsFactory::getFileReadIDTable(fileName),
                                                 XMLVisitorsFactory::getFileReadHelper(fileName));
    map.emplace(fileName, visitor);
    return visitor;
}

ZdvGeodataXMLReadVisitor* ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(ReadHelper* helper)
{
    auto& map = visitors().readHelper_Geodata_readers_;
    const auto found = map.find(helper);
    if (found != map.end())
        return static_cast<ZdvGeodataXMLReadVisitor*>(found->second);
    auto* visitor =
        new ZdvGeodataXMLReadVisitor(XMLVisitorsFactory::getReadHelperIDTable(helper), helper);
    map.emplace(helper, visitor);
    return visitor;
}

ZdvGeodataXMLWriteVisitor* ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(std::string fileName)
{
    auto& map = visitors().file_Geodata_writers_;
    const auto found = map.find(fileName);
    if (found != map.end())
        return static_cast<ZdvGeodataXMLWriteVisitor*>(found->second);
    auto* visitor = new ZdvGeodataXMLWriteVisitor(
        fileName, XMLVisitorsFactory::getFileWriteIDTable(fileName),
        XMLVisitorsFactory::getFileWriteHelper(fileName));
    map.emplace(fileName, visitor);
    return visitor;
}

ZdvGeodataXMLWriteVisitor* ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(WriteHelper* helper)
{
    auto& map = visitors().writeHelper_Geodata_writers_;
    const auto found = map.find(helper);
    if (found != map.end())
        return static_cast<ZdvGeodataXMLWriteVisitor*>(found->second);
    auto* visitor =
        new ZdvGeodataXMLWriteVisitor(XMLVisitorsFactory::getWriteHelperIDTable(helper), helper);
    map.emplace(helper, visitor);
    return visitor;
}

bool ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                            const ZdvGeodataVisitor* caller)
{
    Visitors& v = visitors();
    XMLVisitorsFactory::unregisterXMLReadVisitor(fileName, helper);
    forget(v.file_Geodata_readers_, fileName);
    ZdvGeodataVisitor* visitor = forget(v.readHelper_Geodata_readers_, helper);
    // The caller is already being destroyed, so deleting it here would destroy it twice. A
    // different visitor found under the helper goes with it; null is deleted without effect.
    if (visitor != caller)
        delete visitor;
    return true;
}

// Takes the same steps as the read side, on the two writer maps.
bool ZdvGeodataXMLFactory::unregisterGeodataXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                            const ZdvGeodataVisitor* caller)
{
    Visitors& v = visitors();
    XMLVisitorsFactory::unregisterXMLWriteVisitor(fileName, helper);
    forget(v.file_Geodata_writers_, fileName);
    ZdvGeodataVisitor* visitor = forget(v.writeHelper_Geodata_writers_, helper);
    if (visitor != caller)
        delete visitor;
    return true;
}
