#pragma once
// Reading and writing a whole action-model XML file in one call, with the visitors of
// ZdvActionXMLFactory and the steps that every caller takes.
#include <string>

#include "XMLReadDocument.h"
#include "ZdvActionXMLReadVisitor.h"
#include "ZsActionXMLVisitor_export.h"

class ZdiActionBase;

// Reads the file whose top element is an action-model object; the document's
// top object as an action object: topAs<ZdiActionSequence>() and the like.
ZSACTIONXMLVISITOR_EXPORT XMLReadDocument readActionXMLFile(const std::string& fileName);

// Writes the object as the top element of the file, which is replaced whole or stays as
// it was. False, with the reason in *error when given, when the file cannot be made or
// written.
ZSACTIONXMLVISITOR_EXPORT bool writeActionXMLFile(const std::string& fileName, ZdiActionBase* object,
                                                std::string* error = nullptr);
