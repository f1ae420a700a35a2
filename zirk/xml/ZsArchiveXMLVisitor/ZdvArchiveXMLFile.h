#pragma once
// Reading and writing a whole archive-model XML file in one call, with the visitors of
// ZdvArchiveXMLFactory and the steps that every caller takes.
#include <string>

#include "XMLReadDocument.h"
#include "ZdvArchiveXMLReadVisitor.h"
#include "ZsArchiveXMLVisitor_export.h"

class ZdaArchiveBase;
class ZsaAccessModeManager;
class ZsaArchiveManager;

// Reads the file whose top element is an archive-model object (or a manager); the
// document's top object as an archive object: topAs<ZdaPrivateArchive>() and the like.
ZSARCHIVEXMLVISITOR_EXPORT XMLReadDocument readArchiveXMLFile(const std::string& fileName);

// Writes the object as the top element of the file, which is replaced whole or stays as
// it was. False, with the reason in *error when given, when the file cannot be made or
// written.
ZSARCHIVEXMLVISITOR_EXPORT bool writeArchiveXMLFile(const std::string& fileName,
                                                    ZdaArchiveBase* object,
                                                    std::string* error = nullptr);
ZSARCHIVEXMLVISITOR_EXPORT bool writeArchiveXMLFile(const std::string& fileName,
                                                    ZsaArchiveManager* object,
                                                    std::string* error = nullptr);
ZSARCHIVEXMLVISITOR_EXPORT bool writeArchiveXMLFile(const std::string& fileName,
                                                    ZsaAccessModeManager* object,
                                                    std::string* error = nullptr);
