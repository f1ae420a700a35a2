#pragma once
// ZdvArchiveXMLFactory: hands out the archive XML visitors, one read and one write visitor
// per file name and one of each per helper, built on the helpers and identifier tables of
// XMLVisitorsFactory, so that the visitors of every model working on one file share its
// stream and numbering. A visitor made for a file name belongs to its user, who destroys
// it after the read or write (which also destroys the query and geodata visitors of the
// file and releases the file's helper and table); one made for a helper belongs to the
// factory until it is unregistered. Not locked: one thread at a time.
#include <string>

#include "ZsArchiveXMLVisitor_export.h"

class ReadHelper;
class WriteHelper;
class ZdvArchiveXMLReadVisitor;
class ZdvArchiveXMLWriteVisitor;

class ZSARCHIVEXMLVISITOR_EXPORT ZdvArchiveXMLFactory {
public:
    ZdvArchiveXMLFactory& operator=(const ZdvArchiveXMLFactory&) { return *this; }

    // The visitor registered for the name or helper; made on first use. A visitor made
    // for a helper has the file name "xml.out".
    static ZdvArchiveXMLReadVisitor* getArchiveXMLReadVisitor(std::string fileName);
    static ZdvArchiveXMLReadVisitor* getArchiveXMLReadVisitor(ReadHelper* helper);
    static ZdvArchiveXMLWriteVisitor* getArchiveXMLWriteVisitor(std::string fileName);
    static ZdvArchiveXMLWriteVisitor* getArchiveXMLWriteVisitor(WriteHelper* helper);

    // Releases the helper and table of the name and the table of the helper
    // (XMLVisitorsFactory), forgets the visitor of the name and destroys the one of the
    // helper, unless it is the caller (a visitor's destructor passes itself). Always true.
    static bool unregisterArchiveXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                              const void* caller = nullptr);
    static bool unregisterArchiveXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                               const void* caller = nullptr);
};
