/*
 * Forwards the public functions of the portal XML library to shared templates: the factory calls
 * go to one registry of visitors, and whole-file reading and writing fetch a visitor by file name
 * and hand it to xmlkit. Name and path are the same string, so a visitor already registered for
 * that name is the one used.
 */
#include "ZdvPortalXMLFactory.h"

#include "ZdvPortalXMLFile.h"

#include "XMLModelKit.h"
#include "ZdpPortalBase.h"
#include "ZspManagers.h"
#include "ZdvPortalXMLReadVisitor.h"
#include "ZdvPortalXMLWriteVisitor.h"

namespace {

// A local static is built at the first call, so the registry exists even when a visitor is
// requested while other static objects are still being initialised.
xmlkit::Registry<ZdvPortalXMLReadVisitor, ZdvPortalXMLWriteVisitor>& visitors()
{
    static xmlkit::Registry<ZdvPortalXMLReadVisitor, ZdvPortalXMLWriteVisitor> registry;
    return registry;
}

} // namespace

ZdvPortalXMLReadVisitor* ZdvPortalXMLFactory::getPortalXMLReadVisitor(std::string fileName)
{
    return visitors().reader(fileName);
}

ZdvPortalXMLReadVisitor* ZdvPortalXMLFactory::getPortalXMLReadVisitor(ReadHelper* helper)
{
    return visitors().reader(helper);
}

ZdvPortalXMLWriteVisitor* ZdvPortalXMLFactory::getPortalXMLWriteVisitor(std::string fileName)
{
    return visitors().writer(fileName);
}

ZdvPortalXMLWriteVisitor* ZdvPortalXMLFactory::getPortalXMLWriteVisitor(WriteHelper* helper)
{
    return visitors().writer(helper);
}

bool ZdvPortalXMLFactory::unregisterPortalXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                        const void* caller)
{
    // The result of the function is constant and does not tell whether anything was registered.
    visitors().unregisterReader(fileName, helper, caller);
    return true;
}

bool ZdvPortalXMLFactory::unregisterPortalXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                         const void* caller)
{
    visitors().unregisterWriter(fileName, helper, caller);
    return true;
}

XMLReadDocument readPortalXMLFile(const std::string& fileName)
{
    return xmlkit::readFile(ZdvPortalXMLFactory::getPortalXMLReadVisitor(fileName), fileName);
}

bool writePortalXMLFile(const std::string& fileName, ZdpPortalBase* object, std::string* error)
{
    return xmlkit::writeFile(ZdvPortalXMLFactory::getPortalXMLWriteVisitor(fileName), fileName,
                             object, error);
}

// The managers do not derive from ZdpPortalBase, so each needs an overload of its own. A bare
// nullptr as object would be ambiguous between the overloads.
#define ZDV_PORTAL_XML_WRITE_MANAGER(Manager)                                                 \
    bool writePortalXMLFile(const std::string& fileName, Manager* object, std::string* error) \
    {                                                                                        \
        return xmlkit::writeFile(ZdvPortalXMLFactory::getPortalXMLWriteVisitor(fileName),    \
                                 fileName, object, error);                                   \
    }
ZDV_PORTAL_XML_WRITE_MANAGER(ZspUserManager)
ZDV_PORTAL_XML_WRITE_MANAGER(ZspTaskManager)
ZDV_PORTAL_XML_WRITE_MANAGER(ZspPortalArchiveManager)
ZDV_PORTAL_XML_WRITE_MANAGER(ZspOutlineMapManager)
#undef ZDV_PORTAL_XML_WRITE_MANAGER
