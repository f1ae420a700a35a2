#pragma once
// What the program that uses the access library sets up for it. The library
// has no user interface of its own: the program says how a wait is shown.
#include "ZsAccess_export.h"

// Called with true before a request that keeps the user waiting (the log-on
// of the dialog forms, the task list) and with false after it; null shows
// nothing. The hook runs on the thread of the request.
typedef void (*ZsAccessWaitCursorHook)(bool busy);

// Installs the hook (null removes it) and returns the one before.
extern "C" ZSACCESS_EXPORT ZsAccessWaitCursorHook ZsAccessSetWaitCursorHook(ZsAccessWaitCursorHook hook);
