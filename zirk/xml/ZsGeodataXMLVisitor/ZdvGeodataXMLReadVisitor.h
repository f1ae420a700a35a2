#pragma once
// ZdvGeodataXMLReadVisitor: reads a model XML file back into geodata model objects. Each
// element makes one object, registered under its identifier in the file's XMLRead_IDTable;
// the object then accepts the visitor, which reads the element's attributes and child
// elements into it. A reference to an object read earlier is bound at once, one to a
// child or a later object once the whole file is read (performMethods).
//
// Reading a file: getGeodataXMLReadVisitor of ZdvGeodataXMLFactory; openStream on helper
// (stop when it gives 0); clearTable on idTable; makeObject(getStartOrEndTag()) reads the
// whole file and gives the top object; performMethods(); closeStream; destroy the visitor.
// readGeodataXMLFile (ZdvGeodataXMLFile.h) does all of this.
//
// The reader checks what it binds: a reference must name an element of the file, of the
// class the reference takes; an object is owned by one holder at most and never by the top
// object's holders or by itself; ownership does not nest deeper than maxDepth levels. A
// binding that breaks a rule is left out and reported. Problems go, with their line, to
// idTable (errors()); the read goes on where it can. The readers of other models share
// the file's table and its ledger of objects and holders (XMLReadLedger): they hand the
// geodata elements in their files to this reader (makeElement) and bind to what it made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XMLElementReader.h"
#include "XMLReadLedger.h"
#include "ZdvGeodataVisitor.h"
#include "ZsGeodataXMLVisitor_export.h"

class ReadHelper;
class XMLRead_IDTable;
class ZdiBase;
class ZdiConstraintNode;
class ZdvGeodataXMLReadVisitor;

namespace zdixml {
struct ReadAccess;
}

// The kinds of the geodata objects in the ledger of a file, one per root.
template <>
struct XMLKindOf<ZdiBase> {
    static ZSGEODATAXMLVISITOR_EXPORT const XMLObjectKind* get();
};
template <>
struct XMLKindOf<ZdiConstraintNode> {
    static ZSGEODATAXMLVISITOR_EXPORT const XMLObjectKind* get();
};

// A deferred binding: performed, and destroyed, by performMethods.
class ZSGEODATAXMLVISITOR_EXPORT GeodataMethod {
public:
    GeodataMethod() = default;
    GeodataMethod(const GeodataMethod&) = default;
    GeodataMethod& operator=(const GeodataMethod&) = default;
    virtual ~GeodataMethod();
    virtual void perform(ZdvGeodataXMLReadVisitor*) {}
};

// A geodata object of either root.
struct ZSGEODATAXMLVISITOR_EXPORT GeodataXMLObject {
    ZdiBase* base = nullptr;
    ZdiConstraintNode* node = nullptr;

    void* get() const;
    explicit operator bool() const { return base != nullptr || node != nullptr; }
    // Deletes the object (and what it owns) and forgets it.
    void destroy();
};

class ZSGEODATAXMLVISITOR_EXPORT ZdvGeodataXMLReadVisitor : public ZdvGeodataVisitor {
public:
    // How deep elements may nest in a file, and objects hold each other.
    static constexpr int maxDepth = XMLReadLedger::maxDepth;

    // A visitor for a helper; its file name is "xml.out".
    ZdvGeodataXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvGeodataXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // A copy would share the pending bindings it owns.
    ZdvGeodataXMLReadVisitor(const ZdvGeodataXMLReadVisitor&) = delete;
    ZdvGeodataXMLReadVisitor& operator=(const ZdvGeodataXMLReadVisitor&) = delete;
    // Unregisters from ZdvGeodataXMLFactory, which destroys the file's helper and table;
    // pending bindings are dropped. Objects read are never destroyed here.
    ~ZdvGeodataXMLReadVisitor() override;

    // The next tag of the file ("<ZdiFeature" for a start tag); "" at the end.
    std::string getStartOrEndTag();
    // Makes the object of the element whose start tag is given and reads the element.
    // Null for a name that is no geodata class (nothing more is read then) and for an
    // element that could not be read. The caller owns the object made.
    void* makeObject(std::string tag);
    // The same for the readers of other models, which hand the elements of their files
    // that they do not know to this reader: known is false when the name is no geodata
    // class (nothing more is read then).
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file.
    void performMethods();
    int numObjectsRead() const;
    void* tableFindObj(std::int32_t id) const;

    // For the readers of the other models, which share the file's table:
    // the geodata object that this reader made for the identifier, or none;
    GeodataXMLObject findGeodataObject(std::int32_t id) const;
    // the typed form of an object this reader made, or none.
    GeodataXMLObject madeObject(const void* object) const;
    // After performMethods: the geodata objects made that nothing holds (no owner, no
    // reference count) and that the caller of makeObject did not get. Objects referred to
    // by others may be among them (the types that a feature file carries); the caller owns
    // them from now on and deletes them after what refers to them. Each is handed out once.
    std::vector<GeodataXMLObject> takeUnheldObjects();
    // The problems met in the file so far, by every reader of the file.
    const std::vector<std::string>& errors() const;

#define ZDV_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_GEODATA_CLASSES(ZDV_XML_READ_VISIT)
#undef ZDV_XML_READ_VISIT

    XMLRead_IDTable* idTable;
    ReadHelper* helper;

private:
    friend struct zdixml::ReadAccess;

    template <class C>
    void readElement(C* object, const char* name,
                     bool (ZdvGeodataXMLReadVisitor::*attributes)(C*, const std::string&),
                     bool (ZdvGeodataXMLReadVisitor::*idrefs)(C*, const std::string&));

#define ZDV_XML_READ_LEVEL(Class)                                        \
    bool read_##Class##_attributes(Class* object, const std::string& name); \
    bool read_##Class##_IDREFS(Class* object, const std::string& name);
    ZDI_GEODATA_CLASSES(ZDV_XML_READ_LEVEL)
#undef ZDV_XML_READ_LEVEL

    std::string fileName;
    bool forHelper = false;
    XMLElementReader elements;
    XMLElementReader::Make makeStep;
    std::vector<std::unique_ptr<GeodataMethod>> methods;
};
