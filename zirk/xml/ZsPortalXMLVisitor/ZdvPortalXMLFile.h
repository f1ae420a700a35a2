#pragma once
// Reading and writing a whole portal-model XML file in one call, with the visitors of
// ZdvPortalXMLFactory and the steps that every caller takes.
#include <string>

#include "XMLReadDocument.h"
#include "ZdvPortalXMLReadVisitor.h"
#include "ZsPortalXMLVisitor_export.h"

class ZdpPortalBase;
class ZspOutlineMapManager;
class ZspPortalArchiveManager;
class ZspTaskManager;
class ZspUserManager;

// Reads the file whose top element is a portal-model object (or a manager), a task or a
// profile file; the document's top object as a portal object: topAs<ZdpSingleTask>() and
// the like.
ZSPORTALXMLVISITOR_EXPORT XMLReadDocument readPortalXMLFile(const std::string& fileName);

// Writes the object as the top element of the file, which is replaced whole or stays as
// it was. False, with the reason in *error when given, when the file cannot be made or
// written.
ZSPORTALXMLVISITOR_EXPORT bool writePortalXMLFile(const std::string& fileName,
                                                  ZdpPortalBase* object,
                                                  std::string* error = nullptr);
ZSPORTALXMLVISITOR_EXPORT bool writePortalXMLFile(const std::string& fileName,
                                                  ZspUserManager* object,
                                                  std::string* error = nullptr);
ZSPORTALXMLVISITOR_EXPORT bool writePortalXMLFile(const std::string& fileName,
                                                  ZspTaskManager* object,
                                                  std::string* error = nullptr);
ZSPORTALXMLVISITOR_EXPORT bool writePortalXMLFile(const std::string& fileName,
                                                  ZspPortalArchiveManager* object,
                                                  std::string* error = nullptr);
ZSPORTALXMLVISITOR_EXPORT bool writePortalXMLFile(const std::string& fileName,
                                                  ZspOutlineMapManager* object,
                                                  std::string* error = nullptr);
