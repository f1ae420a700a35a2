#pragma once
// Reading and writing a whole name-model XML file (a server list) in one call, with the
// visitors of ZdvNameXMLFactory and the steps that every caller takes.
#include <string>

#include "XMLReadDocument.h"
#include "ZdvNameXMLReadVisitor.h"
#include "ZsNameXMLVisitor_export.h"

class ZdiNameBase;
class ZscClientManager;

// Reads the file whose top element is a name-model object; a server list comes as
// topAs<ZdcNameObjectSet>().
ZSNAMEXMLVISITOR_EXPORT XMLReadDocument readNameXMLFile(const std::string& fileName);

// Writes the object as the top element of the file, which is replaced whole or stays as
// it was. False, with the reason in *error when given, when the file cannot be made or
// written.
ZSNAMEXMLVISITOR_EXPORT bool writeNameXMLFile(const std::string& fileName, ZdiNameBase* object,
                                              std::string* error = nullptr);
ZSNAMEXMLVISITOR_EXPORT bool writeNameXMLFile(const std::string& fileName, ZscClientManager* object,
                                              std::string* error = nullptr);
