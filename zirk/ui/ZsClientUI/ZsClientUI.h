#pragma once
// ZsClientUI: the dialogs of the model-server client (log-on, options with the
// server lists, add-server) and the client's numbered message texts.
//
// Texts, labels and menus come from a language file "ZsClientRC_<language>.res"
// (UTF-8 lines "number=text"), which each entry loads for the length of the
// call. The language is the setting MOLVIN_LANG (default "nor", then "eng").
// Entries that are given no folder look for it in the resource folder
// (ZsSetResourceFolder; by default the program's folder).
//
// Dialogs run modally on the UI thread; an entry called from another thread
// waits for them. Window handles are those of plat::qt (WindowId::None for
// none). Results of the log-on and options entries: 0 OK, -1 no language file
// could be loaded, -2 cancelled; out-parameters change only on 0.
#include <string>

#include "Window.h"
#include "ZqServerType.h"
#include "ZsClientUI_export.h"

class ZdcNameObject;
class ZdiConflict;
class ZdiErrorResult;

// A new conflict of the given level with message text id; the caller owns it.
ZSCLIENTUI_EXPORT ZdiConflict* UI_CreateConflict(unsigned int id, int level);
// A new error result with message text id and no conflict set; the caller owns it.
ZSCLIENTUI_EXPORT ZdiErrorResult* UI_CreateErrorResult(unsigned int id);

// The options dialog for client programs: pageFlags bit 0 shows the common
// list's page, bit 1 the personal list's. The paths are the lists' files; on
// OK those of the pages the user opened come back. No file is written.
ZSCLIENTUI_EXPORT int ClientOptions(plat::qt::WindowId parent, int pageFlags, int buttonFlags, int menuFlags,
                                    std::string unused, std::string& commonPath, std::string& personalPath,
                                    std::string unused2, std::string unused3);
// The options dialog of a manager: both pages, paths from the settings, and
// edited lists written back to their files on OK.
ZSCLIENTUI_EXPORT int ManagerOptions(plat::qt::WindowId parent);

// The client log-on (always to a portal). chosen receives a new copy of the
// server chosen (the caller owns it; what it pointed to is deleted).
ZSCLIENTUI_EXPORT int ClientLogin(plat::qt::WindowId parent, std::string unused, bool showOptions, int pageFlags,
                                  int buttonFlags, int menuFlags, std::string& preselectedUuid, std::string& user,
                                  std::string& commonPath, std::string& personalPath, std::string resourceFolder,
                                  std::string language, std::string& unused2, std::string& password,
                                  std::string message, ZdcNameObject*& chosen);
// The log-on of a manager tool to a portal, archive or type-catalogue server.
ZSCLIENTUI_EXPORT int ManagerLogin(plat::qt::WindowId parent, ZqServerType::ZqServerTypeId serverType,
                                   ZqManagerType::ZqManagerTypeId managerType, std::string preselectedUuid,
                                   std::string& user, std::string& password, std::string message,
                                   ZdcNameObject*& chosen);
// The UUID of the server of the last manager log-on in this process: 0, or -1
// (and an empty text) when there was none.
ZSCLIENTUI_EXPORT int GetLastServerLogon(std::string& uuid);

// Where entries without a folder of their own look for the language files.
ZSCLIENTUI_EXPORT void ZsSetResourceFolder(const std::string& folder);
ZSCLIENTUI_EXPORT std::string ZsGetResourceFolder();
