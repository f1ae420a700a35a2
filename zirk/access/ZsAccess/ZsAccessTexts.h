#pragma once
// The access library's own texts (numbered messages of the client message
// table are made with UI_CreateErrorResult / UI_CreateConflict instead).
#include <string>

namespace zsaccess::text {

// "Error 1160: CZsAccessImpl::<operation> is not part of this version of ZsAccess"
std::string notAvailable(const char* operation);
inline constexpr char kNoExchangeFile[] = "Error 1161: No temporary file could be made for the exchange with the server: ";
inline constexpr char kUnreadableAnswer[] = "Error 1162: The answer of the server could not be read.";
// "Error 1163: Portion <n> of the answer was dropped: the portion before it could not be read."
std::string portionDropped(int portion);
inline constexpr char kPortionsNotJoined[] =
    "Error 1164: The answer came in portions with different type registries, which cannot be joined.";
// "Error 1165: The <field> holds a ';' or a control character. The log-on was not sent."
std::string logOnFieldRefused(const char* field);
inline constexpr char kLogOnTooLong[] = "Error 1166: The log-on text would be longer than 1023 bytes. The log-on was not sent.";
inline constexpr char kNoTicket[] = "Error 1167: No ticket of that class can be made. The log-on was not sent.";
inline constexpr char kActionRefused[] = "Error 1168: The server refused the action sequence: ";
// "Error 616: The server <name> is not running. Logon failed!"
std::string serverNotRunning(int number, const std::string& logicalName);
// "Error 618: The server <name> speaks another communication version. Logon failed!"
std::string serverWrongVersion(const std::string& logicalName);
// Log lines of the two special user names (settings Client\NO_LOGON_USER and
// Client\NAMESERVER_ROUTE_USER).
std::string noLogonUsed(const std::string& portal);
std::string nameServerRouteUsed(const std::string& portal);
inline constexpr char kKeptForDebugging[] = " Temporary file kept for debugging: ";

}  // namespace zsaccess::text
