#pragma once
// The end of the session (a signal, the desktop's log-out) ends the program
// whatever it is doing. What that cuts short is said in the log, a line for
// each: the jobs not done, a macro stopped before its end, a start not
// finished, and each open dialog or box, whose input is dropped. Then the
// exit code is non-zero; an idle program still ends with 0.
#include <string_view>

// Looks once, at the first end asked (later calls do nothing): aarsak names
// it in the log ("SIGTERM", "øktens slutt"). Returns whether anything was
// cut. On the UI thread, before the dialogs are cancelled.
bool LoggSignalAvbrudd(std::u16string_view aarsak);
