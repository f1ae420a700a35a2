#pragma once
// Reading and writing a whole geodata model XML file in one call, with the visitors of
// ZdvGeodataXMLFactory and the steps that every caller takes.
#include <string>
#include <vector>

#include "ZdvGeodataXMLReadVisitor.h"
#include "ZsGeodataXMLVisitor_export.h"

// What a read gives: the object of the top element, the objects that nothing in the file
// holds (the types and geometry that a feature refers to, when the feature is the top
// element), and the problems met. The document owns the objects and destroys them with
// itself, unless they are released; objects may refer to each other, so the top object
// and the unheld ones are best kept, or destroyed, together.
class ZSGEODATAXMLVISITOR_EXPORT ZdvGeodataXMLDocument {
public:
    ZdvGeodataXMLDocument();
    ZdvGeodataXMLDocument(ZdvGeodataXMLDocument&& other) noexcept;
    ZdvGeodataXMLDocument& operator=(ZdvGeodataXMLDocument&& other) noexcept;
    ZdvGeodataXMLDocument(const ZdvGeodataXMLDocument&) = delete;
    ZdvGeodataXMLDocument& operator=(const ZdvGeodataXMLDocument&) = delete;
    ~ZdvGeodataXMLDocument();

    // The file read without a problem.
    bool ok() const { return static_cast<bool>(top_) && errors_.empty(); }
    const GeodataXMLObject& top() const { return top_; }
    const std::vector<GeodataXMLObject>& unheldObjects() const { return unheld_; }
    // "file: line N: ..." for each problem.
    const std::vector<std::string>& errors() const { return errors_; }

    // The caller takes the object over.
    GeodataXMLObject releaseTop();
    std::vector<GeodataXMLObject> releaseUnheldObjects();
    // Destroys the objects still held.
    void clear();

private:
    friend ZSGEODATAXMLVISITOR_EXPORT ZdvGeodataXMLDocument readGeodataXMLFile(const std::string&);

    GeodataXMLObject top_;
    std::vector<GeodataXMLObject> unheld_;
    std::vector<std::string> errors_;
};

// Reads the file whose top element is a geodata object.
ZSGEODATAXMLVISITOR_EXPORT ZdvGeodataXMLDocument readGeodataXMLFile(const std::string& fileName);

// Writes the object as the top element of the file, which is replaced whole or stays as
// it was. False, with the reason in *error when given, when the file cannot be made or
// written.
ZSGEODATAXMLVISITOR_EXPORT bool writeGeodataXMLFile(const std::string& fileName,
                                                    const GeodataXMLObject& object,
                                                    std::string* error = nullptr);
ZSGEODATAXMLVISITOR_EXPORT bool writeGeodataXMLFile(const std::string& fileName, ZdiBase* object,
                                                    std::string* error = nullptr);
ZSGEODATAXMLVISITOR_EXPORT bool writeGeodataXMLFile(const std::string& fileName,
                                                    ZdiConstraintNode* object,
                                                    std::string* error = nullptr);
