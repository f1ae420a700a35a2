/*
 * Keeps the archive XML visitors in one registry and builds the functions that read or write a
 * whole file on top of it. The factory methods pass straight on to that registry, by file name or
 * by helper. A file function first fetches the visitor of its file name and then hands it to
 * xmlkit, which does the actual reading or writing.
 */
#include "ZdvArchiveXMLFactory.h"

#include "ZdvArchiveXMLFile.h"

#include "XMLModelKit.h"
#include "ZdaArchiveBase.h"
#include "ZsaManagers.h"
#include "ZdvArchiveXMLReadVisitor.h"
#include "ZdvArchiveXMLWriteVisitor.h"

namespace {

// The registry is made on the first call, so the factory can also be used while static objects of
// other source files are still being set up.
xmlkit::Registry<ZdvArchiveXMLReadVisitor, ZdvArchiveXMLWriteVisitor>& visitors()
{
    static xmlkit::Registry<ZdvArchiveXMLReadVisitor, ZdvArchiveXMLWriteVisitor> registry;
    return registry;
}

} // namespace

ZdvArchiveXMLReadVisitor* ZdvArchiveXMLFactory::getArchiveXMLReadVisitor(std::string fileName)
{
    return visitors().reader(fileName);
}

ZdvArchiveXMLReadVisitor* ZdvArchiveXMLFactory::getArchiveXMLReadVisitor(ReadHelper* helper)
{
    return visitors().reader(helper);
}

ZdvArchiveXMLWriteVisitor* ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(std::string fileName)
{
    return visitors().writer(fileName);
}

ZdvArchiveXMLWriteVisitor* ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(WriteHelper* helper)
{
    return visitors().writer(helper);
}

bool ZdvArchiveXMLFactory::unregisterArchiveXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                        const void* caller)
{
    // The caller has to be passed on: a visitor that unregisters itself from its destructor would
    // otherwise be destroyed a second time.
    visitors().unregisterReader(fileName, helper, caller);
    return true;
}

bool ZdvArchiveXMLFactory::unregisterArchiveXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                         const void* caller)
{
    visitors().unregisterWriter(fileName, helper, caller);
    return true;
}

XMLReadDocument readArchiveXMLFile(const std::string& fileName)
{
    // The visitor is handed over here and not kept, so this function has nothing to free.
    return xmlkit::readFile(ZdvArchiveXMLFactory::getArchiveXMLReadVisitor(fileName), fileName);
}

bool writeArchiveXMLFile(const std::string& fileName, ZdaArchiveBase* object, std::string* error)
{
    return xmlkit::writeFile(ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(fileName), fileName,
                             object, error);
}

// The managers are not derived from ZdaArchiveBase, so the function above cannot take them and
// each needs an overload of its own.
bool writeArchiveXMLFile(const std::string& fileName, ZsaArchiveManager* object, std::string* error)
{
    return xmlkit::writeFile(ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(fileName), fileName,
                             object, error);
}

bool writeArchiveXMLFile(const std::string& fileName, ZsaAccessModeManager* object,
                         std::string* error)
{
    return xmlkit::writeFile(ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(fileName), fileName,
                             object, error);
}
