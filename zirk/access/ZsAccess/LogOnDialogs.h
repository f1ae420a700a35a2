#pragma once
// The log-on dialogs of the client user-interface library (ClientLogin and
// ManagerLogin), reached through one table so that the library's tests can
// stand in for them and see what they are given.
#include <string>

#include "ZsClientUI.h"

namespace zsaccess {

struct LogOnDialogs {
    using Client = int (*)(plat::qt::WindowId parent, std::string unused, bool showOptions, int pageFlags,
                           int buttonFlags, int menuFlags, std::string& preselectedUuid, std::string& user,
                           std::string& commonPath, std::string& personalPath, std::string resourceFolder,
                           std::string language, std::string& unused2, std::string& password, std::string message,
                           ZdcNameObject*& chosen);
    using Manager = int (*)(plat::qt::WindowId parent, ZqServerType::ZqServerTypeId serverType,
                            ZqManagerType::ZqManagerTypeId managerType, std::string preselectedUuid,
                            std::string& user, std::string& password, std::string message, ZdcNameObject*& chosen);

    Client client = &ClientLogin;
    Manager manager = &ManagerLogin;
};

// The table in use.
LogOnDialogs& logOnDialogs();

// A line of the library's log (the program's standard error, which the editor
// keeps as its log file).
void logLine(const std::string& text);

}  // namespace zsaccess
