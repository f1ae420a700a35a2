/*
 * Gives out the query XML readers and writers of the program from one shared registry, keyed by
 * file name or by helper. Asking again with the same key gives the same visitor until it is
 * unregistered, and the destructors of the visitors come back here to unregister themselves. The
 * two whole-file functions at the end fetch the visitor by name and leave the steps of the pass to
 * xmlkit.
 */
#include "ZdvQueryXMLFactory.h"

#include "ZdvQueryXMLFile.h"

#include "XMLModelKit.h"
#include "ZdiQueryBase.h"
#include "ZdvQueryXMLReadVisitor.h"
#include "ZdvQueryXMLWriteVisitor.h"

namespace {

xmlkit::Registry<ZdvQueryXMLReadVisitor, ZdvQueryXMLWriteVisitor>& visitors()
{
    // Built on the first call, so a visitor can be asked for during the static initialisation of
    // another file.
    static xmlkit::Registry<ZdvQueryXMLReadVisitor, ZdvQueryXMLWriteVisitor> registry;
    return registry;
}

} // namespace

ZdvQueryXMLReadVisitor* ZdvQueryXMLFactory::getQueryXMLReadVisitor(std::string fileName)
{
    return visitors().reader(fileName);
}

ZdvQueryXMLReadVisitor* ZdvQueryXMLFactory::getQueryXMLReadVisitor(ReadHelper* helper)
{
    return visitors().reader(helper);
}

ZdvQueryXMLWriteVisitor* ZdvQueryXMLFactory::getQueryXMLWriteVisitor(std::string fileName)
{
    return visitors().writer(fileName);
}

ZdvQueryXMLWriteVisitor* ZdvQueryXMLFactory::getQueryXMLWriteVisitor(WriteHelper* helper)
{
    return visitors().writer(helper);
}

bool ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                        const void* caller)
{
    // The result is true whatever the registry found under the key.
    visitors().unregisterReader(fileName, helper, caller);
    return true;
}

bool ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                         const void* caller)
{
    visitors().unregisterWriter(fileName, helper, caller);
    return true;
}

XMLReadDocument readQueryXMLFile(const std::string& fileName)
{
    return xmlkit::readFile(ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName), fileName);
}

bool writeQueryXMLFile(const std::string& fileName, ZdiQueryBase* object, std::string* error)
{
    return xmlkit::writeFile(ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName), fileName,
                             object, error);
}
