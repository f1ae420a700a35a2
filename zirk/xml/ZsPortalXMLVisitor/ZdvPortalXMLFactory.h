#pragma once
// ZdvPortalXMLFactory: hands out the portal XML visitors, one read and one write visitor
// per file name and one of each per helper, built on the helpers and identifier tables of
// XMLVisitorsFactory, so that the visitors of every model working on one file share its
// stream and numbering. A visitor made for a file name belongs to its user, who destroys
// it after the read or write (which also destroys the geodata, archive and query visitors
// of the file and releases the file's helper and table); one made for a helper belongs to the
// factory until it is unregistered. Not locked: one thread at a time.
#include <string>

#include "ZsPortalXMLVisitor_export.h"

class ReadHelper;
class WriteHelper;
class ZdvPortalXMLReadVisitor;
class ZdvPortalXMLWriteVisitor;

class ZSPORTALXMLVISITOR_EXPORT ZdvPortalXMLFactory {
public:
    ZdvPortalXMLFactory& operator=(const ZdvPortalXMLFactory&) { return *this; }

    // The visitor registered for the name or helper; made on first use. A visitor made
    // for a helper has the file name "xml.out".
    static ZdvPortalXMLReadVisitor* getPortalXMLReadVisitor(std::string fileName);
    static ZdvPortalXMLReadVisitor* getPortalXMLReadVisitor(ReadHelper* helper);
    static ZdvPortalXMLWriteVisitor* getPortalXMLWriteVisitor(std::string fileName);
    static ZdvPortalXMLWriteVisitor* getPortalXMLWriteVisitor(WriteHelper* helper);

    // Releases the helper and table of the name and the table of the helper
    // (XMLVisitorsFactory), forgets the visitor of the name and destroys the one of the
    // helper, unless it is the caller (a visitor's destructor passes itself). Always true.
    static bool unregisterPortalXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                              const void* caller = nullptr);
    static bool unregisterPortalXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                               const void* caller = nullptr);
};
