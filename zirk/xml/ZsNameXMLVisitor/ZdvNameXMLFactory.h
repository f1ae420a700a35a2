#pragma once
// ZdvNameXMLFactory: hands out the name XML visitors, one read and one write visitor per
// file name and one of each per helper, built on the helpers and identifier tables of
// XMLVisitorsFactory. A visitor made for a file name belongs to its user, who destroys it
// after the read or write (which releases the file's helper and table); one made for a
// helper belongs to the factory until it is unregistered. Not locked: one thread at a
// time.
#include <string>

#include "ZsNameXMLVisitor_export.h"

class ReadHelper;
class WriteHelper;
class ZdvNameXMLReadVisitor;
class ZdvNameXMLWriteVisitor;

class ZSNAMEXMLVISITOR_EXPORT ZdvNameXMLFactory {
public:
    ZdvNameXMLFactory& operator=(const ZdvNameXMLFactory&) { return *this; }

    // The visitor registered for the name or helper; made on first use. A visitor made
    // for a helper has the file name "xml.out".
    static ZdvNameXMLReadVisitor* getNameXMLReadVisitor(std::string fileName);
    static ZdvNameXMLReadVisitor* getNameXMLReadVisitor(ReadHelper* helper);
    static ZdvNameXMLWriteVisitor* getNameXMLWriteVisitor(std::string fileName);
    static ZdvNameXMLWriteVisitor* getNameXMLWriteVisitor(WriteHelper* helper);

    // Releases the helper and table of the name and the table of the helper
    // (XMLVisitorsFactory), forgets the visitor of the name and destroys the one of the
    // helper, unless it is the caller (a visitor's destructor passes itself). Always true.
    static bool unregisterNameXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                             const void* caller = nullptr);
    static bool unregisterNameXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                              const void* caller = nullptr);
};
