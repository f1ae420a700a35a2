#pragma once
// ZdvGeodataXMLFactory: hands out the geodata XML visitors, one read and one write visitor
// per file name and one of each per helper, built on the helpers and identifier tables of
// XMLVisitorsFactory. The readers and writers of the other models get the geodata visitor
// of the file they work on here, so that geodata objects in their files share the file's
// stream and numbering. A visitor belongs to its user, who destroys it after the read or
// write; its destructor unregisters it (and the file's helper and table). Not locked.
#include <string>

#include "ZsGeodataXMLVisitor_export.h"

class ReadHelper;
class ZdvGeodataVisitor;
class WriteHelper;
class ZdvGeodataXMLReadVisitor;
class ZdvGeodataXMLWriteVisitor;

class ZSGEODATAXMLVISITOR_EXPORT ZdvGeodataXMLFactory {
public:
    ZdvGeodataXMLFactory& operator=(const ZdvGeodataXMLFactory&) { return *this; }

    // The visitor registered for the name or helper; made on first use. A visitor made
    // for a helper has the file name "xml.out".
    static ZdvGeodataXMLReadVisitor* getGeodataXMLReadVisitor(std::string fileName);
    static ZdvGeodataXMLReadVisitor* getGeodataXMLReadVisitor(ReadHelper* helper);
    static ZdvGeodataXMLWriteVisitor* getGeodataXMLWriteVisitor(std::string fileName);
    static ZdvGeodataXMLWriteVisitor* getGeodataXMLWriteVisitor(WriteHelper* helper);

    // Unregisters the helper and tables of the name and helper (XMLVisitorsFactory), then
    // forgets the visitor of the name and that of the helper; the visitor of the helper is
    // also destroyed, unless it is the caller (a visitor's destructor passes itself).
    // Always true.
    static bool unregisterGeodataXMLReadVisitor(std::string fileName, ReadHelper* helper,
                                                const ZdvGeodataVisitor* caller = nullptr);
    static bool unregisterGeodataXMLWriteVisitor(std::string fileName, WriteHelper* helper,
                                                 const ZdvGeodataVisitor* caller = nullptr);
};
