#pragma once
// The wait shown while a request runs, through the program's hook
// (ZsAccessHooks.h): on for the life of the object.
#include "ZsAccessHooks.h"

namespace zsaccess {

class WaitCursor {
public:
    WaitCursor();
    // Ends the wait through the hook that began it.
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ZsAccessWaitCursorHook m_hook;
};

}  // namespace zsaccess
