#pragma once
// Reading and writing a whole query-model XML file in one call, with the visitors of
// ZdvQueryXMLFactory and the steps that every caller takes.
#include <string>

#include "XMLReadDocument.h"
#include "ZdvQueryXMLReadVisitor.h"
#include "ZsQueryXMLVisitor_export.h"

class ZdiQueryBase;

// Reads the file whose top element is a query-model (or geodata) object; the document's
// top object as a query object: topAs<ZdiQuery>() and the like.
ZSQUERYXMLVISITOR_EXPORT XMLReadDocument readQueryXMLFile(const std::string& fileName);

// Writes the object as the top element of the file, which is replaced whole or stays as
// it was. False, with the reason in *error when given, when the file cannot be made or
// written.
ZSQUERYXMLVISITOR_EXPORT bool writeQueryXMLFile(const std::string& fileName, ZdiQueryBase* object,
                                                std::string* error = nullptr);
