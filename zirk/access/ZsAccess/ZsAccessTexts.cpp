/*
 * Builds the messages that need a value put in, each returned as a new string; the fixed texts are
 * constants in the header.
 */
#include "ZsAccessTexts.h"

namespace zsaccess::text {

std::string notAvailable(const char* operation)
{
    // The first literal is made a std::string because two char pointers cannot be added; operation
    // must not be null.
    return std::string("Error 1160: CZsAccessImpl::") + operation + " is not part of this version of ZsAccess";
}

std::string portionDropped(int portion)
{
    // For portion 3 the text starts "Error 1163: Portion 3 of the answer was dropped".
    return "Error 1163: Portion " + std::to_string(portion) +
           " of the answer was dropped: the portion before it could not be read.";
}

std::string logOnFieldRefused(const char* field)
{
    return std::string("Error 1165: The ") + field +
           " holds a ';' or a control character. The log-on was not sent.";
}

std::string serverNotRunning(int number, const std::string& logicalName)
{
    // The caller picks the number, so one wording can serve several error codes.
    return "Error " + std::to_string(number) + ": The server " + logicalName + " is not running. Logon failed!";
}

std::string serverWrongVersion(const std::string& logicalName)
{
    return "Error 618: The server " + logicalName + " speaks another communication version. Logon failed!";
}

std::string noLogonUsed(const std::string& portal)
{
    return "the user name set for no log-on was given for the portal " + portal + ": no log-on is made";
}

std::string nameServerRouteUsed(const std::string& portal)
{
    return "the user name set for the name-server route was given: the portal " + portal +
           " is looked up through the name servers of the server list";
}

}  // namespace zsaccess::text
