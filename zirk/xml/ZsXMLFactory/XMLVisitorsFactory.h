#pragma once
// XMLVisitorsFactory: the registry of the read and write helpers and identifier tables,
// one of each per file name and one table per helper. Every model's XML visitors get
// their helper and table here, so that visitors of different models working on one file
// share one stream and one numbering. The registry owns what it hands out; the first
// visitor of a file that is destroyed unregisters the file, which destroys them.
// File names are compared byte for byte (two spellings of one file are two entries).
// Not locked: one thread at a time.
#include <string>

#include "ZsXMLFactory_export.h"

class ReadHelper;
class WriteHelper;
class XMLRead_IDTable;
class XMLWrite_IDTable;

class ZSXMLFACTORY_EXPORT XMLVisitorsFactory {
public:
    XMLVisitorsFactory& operator=(const XMLVisitorsFactory&) { return *this; }

    // The helper or table registered for the name; made (closed, empty) on first use.
    static ReadHelper* getFileReadHelper(std::string fileName);
    static XMLRead_IDTable* getFileReadIDTable(std::string fileName);
    static WriteHelper* getFileWriteHelper(std::string fileName);
    static XMLWrite_IDTable* getFileWriteIDTable(std::string fileName);
    // The table registered for the helper object; made on first use.
    static XMLRead_IDTable* getReadHelperIDTable(ReadHelper* helper);
    static XMLWrite_IDTable* getWriteHelperIDTable(WriteHelper* helper);

    // Destroys the helper and the table of the name (closing the file) and the table of
    // the helper; the helper given is destroyed only when it is the one of the name.
    // Always true.
    static bool unregisterXMLReadVisitor(std::string fileName, ReadHelper* helper);
    static bool unregisterXMLWriteVisitor(std::string fileName, WriteHelper* helper);
};
