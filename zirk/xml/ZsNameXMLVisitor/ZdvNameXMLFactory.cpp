/*
 * Hands out the readers and writers of name XML files from one process-wide registry and gives
 * them back to it. The static methods and the whole-file functions reach it through visitors(), so
 * a visitor taken by hand and one taken by readNameXMLFile come from the same bookkeeping. A
 * visitor's destructor calls the matching unregister method, which ends its registration.
 */
#include "ZdvNameXMLFactory.h"

#include "XMLModelKit.h"
#include "ZdcNameObject.h"
#include "ZdvNameXMLFile.h"
#include "ZdvNameXMLReadVisitor.h"
#include "ZdvNameXMLWriteVisitor.h"
#include "ZscClientManager.h"

namespace {

xmlkit::Registry<ZdvNameXMLReadVisitor, ZdvNameXMLWriteVisitor>& visitors()
{
    static xmlkit::Registry<ZdvNameXMLReadVisitor, ZdvNameXMLWriteVisitor> registry;
    return registry;
}

} // namespace

ZdvNameXMLReadVisitor* ZdvNameXMLFactory::getNameXMLReadVisitor(std::string fileName)
{
    return visitors().reader(fileName);
}

ZdvNameXMLReadVisitor* ZdvNameXMLFactory::getNameXMLReadVisitor(ReadHelper* helper)
{
    return visitors().reader(helper);
}

ZdvNameXMLWriteVisitor* ZdvNameXMLFactory::getNameXMLWriteVisitor(std::string fileName)
{
    return visitors().writer(fileName);
}

ZdvNameXMLWriteVisitor* ZdvNameXMLFactory::getNameXMLWriteVisitor(WriteHelper* helper)
{
    return visitors().writer(helper);
}

bool ZdvNameXMLFactory::unregisterNameXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                      const void* caller)
{
    // The name is empty when a visitor made for a helper calls this from its destructor. The
    // caller is then the visitor already being destroyed, which the registry must not delete
    // again.
    visitors().unregisterReader(fileName, helper, caller);
    return true;
}

bool ZdvNameXMLFactory::unregisterNameXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                       const void* caller)
{
    visitors().unregisterWriter(fileName, helper, caller);
    return true;
}

XMLReadDocument readNameXMLFile(const std::string& fileName)
{
    return xmlkit::readFile(ZdvNameXMLFactory::getNameXMLReadVisitor(fileName), fileName);
}

bool writeNameXMLFile(const std::string& fileName, ZdiNameBase* object, std::string* error)
{
    return xmlkit::writeFile(ZdvNameXMLFactory::getNameXMLWriteVisitor(fileName), fileName, object,
                             error);
}

// A separate overload, because the client manager is no ZdiNameBase and cannot go through the one
// above.
bool writeNameXMLFile(const std::string& fileName, ZscClientManager* object, std::string* error)
{
    return xmlkit::writeFile(ZdvNameXMLFactory::getNameXMLWriteVisitor(fileName), fileName, object,
                             error);
}
