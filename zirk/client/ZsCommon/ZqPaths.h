#pragma once
// Folders of the client libraries, from their settings. Each ends with '/'
// and is empty or partial when its settings are missing.
#include <string>

#include "ZsCommon_export.h"

namespace zirk::v1 {

// MOLVIN_TEMP, else the system's temporary folder.
ZSCOMMON_EXPORT std::string getTempPath();
// The MOLVIN_DATA folder.
ZSCOMMON_EXPORT std::string getProgramDataPath();
// MOLVIN_SCRIPT_PATH, else MOLVIN_HOME_TEST + "script/", else MOLVIN_HOME + "bin/script/".
ZSCOMMON_EXPORT std::string getDatabaseScriptPath();
// MOLVIN_HOME + "Help/".
ZSCOMMON_EXPORT std::string getOfflineHelpPath();

} // namespace zirk::v1
