#include "LogOnDialogs.h"

#include <cstdio>

namespace zsaccess {

LogOnDialogs& logOnDialogs()
{
    static LogOnDialogs dialogs;
    return dialogs;
}

void logLine(const std::string& text)
{
    std::fprintf(stderr, "(Client) ZsAccess: %s\n", text.c_str());
}

}  // namespace zsaccess
