/*
 * Hands out the action XML readers and writers from one shared registry, keyed by file name or by
 * helper, and reads or writes a whole file with them. The getters and the unregister calls reach
 * the same registry; a visitor's destructor unregisters it there under its own file name or
 * helper.
 */
#include "ZdvActionXMLFactory.h"

#include "ZdvActionXMLFile.h"

#include "XMLModelKit.h"
#include "ZdiActionBase.h"
#include "ZdvActionXMLReadVisitor.h"
#include "ZdvActionXMLWriteVisitor.h"

namespace {

xmlkit::Registry<ZdvActionXMLReadVisitor, ZdvActionXMLWriteVisitor>& visitors()
{
    // Built at the first call, so code that runs during static initialisation elsewhere can
    // already ask for a visitor.
    static xmlkit::Registry<ZdvActionXMLReadVisitor, ZdvActionXMLWriteVisitor> registry;
    return registry;
}

} // namespace

ZdvActionXMLReadVisitor* ZdvActionXMLFactory::getActionXMLReadVisitor(std::string fileName)
{
    return visitors().reader(fileName);
}

ZdvActionXMLReadVisitor* ZdvActionXMLFactory::getActionXMLReadVisitor(ReadHelper* helper)
{
    return visitors().reader(helper);
}

ZdvActionXMLWriteVisitor* ZdvActionXMLFactory::getActionXMLWriteVisitor(std::string fileName)
{
    return visitors().writer(fileName);
}

ZdvActionXMLWriteVisitor* ZdvActionXMLFactory::getActionXMLWriteVisitor(WriteHelper* helper)
{
    return visitors().writer(helper);
}

bool ZdvActionXMLFactory::unregisterActionXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                        const void* caller)
{
    // The caller is passed on too: the visitors' destructors give their own address here. The
    // result is true whatever the registry did.
    visitors().unregisterReader(fileName, helper, caller);
    return true;
}

bool ZdvActionXMLFactory::unregisterActionXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                         const void* caller)
{
    visitors().unregisterWriter(fileName, helper, caller);
    return true;
}

XMLReadDocument readActionXMLFile(const std::string& fileName)
{
    return xmlkit::readFile(ZdvActionXMLFactory::getActionXMLReadVisitor(fileName), fileName);
}

bool writeActionXMLFile(const std::string& fileName, ZdiActionBase* object, std::string* error)
{
    return xmlkit::writeFile(ZdvActionXMLFactory::getActionXMLWriteVisitor(fileName), fileName,
                             object, error);
}
