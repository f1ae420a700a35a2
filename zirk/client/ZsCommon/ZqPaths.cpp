#include "ZqPaths.h"

#include "ZqRegQuery.h"

namespace zirk::v1 {

std::string getTempPath()
{
    return ZqRegQuery().GetMolvinTemp();
}

std::string getProgramDataPath()
{
    std::string folder;
    ZqRegQuery().GetMolvinData(folder);
    return folder;
}

std::string getDatabaseScriptPath()
{
    ZqRegQuery settings;
    std::string folder;
    if (settings.GetKey(ZqRegQuery::KeyMolvinScriptPath, folder, true))
        return folder;
    if (settings.GetKey(ZqRegQuery::KeyMolvinHomeTest, folder, true))
        return folder + "script/";
    settings.GetKey(ZqRegQuery::KeyMolvinHome, folder, true);
    return folder + "bin/script/";
}

std::string getOfflineHelpPath()
{
    std::string folder;
    ZqRegQuery().GetKey(ZqRegQuery::KeyMolvinHome, folder, true);
    return folder + "Help/";
}

} // namespace zirk::v1
