#pragma once
// Whether Qt's window system can start, told before the application object
// is made. Qt ends the process (abort) when none of the platform plugins it
// tries can start; a program started from a terminal, a script, or a
// session whose desktop has ended says why in words instead.
//
// The plugins are the ones Qt tries, in its order: "-platform" among the
// arguments, else QT_QPA_PLATFORM (a ';' list, options after ':'), else
// Wayland when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then
// X. One of them must be installed (in Qt's plugin folder, QT_PLUGIN_PATH,
// QT_QPA_PLATFORM_PLUGIN_PATH or beside the program) and, for X and Wayland,
// its server must take a connection (the socket DISPLAY or WAYLAND_DISPLAY
// names). An X server must also let the program in as Qt will connect: the
// connection is made with the X library, with the screen number of the name
// and the cookie of XAUTHORITY (or HOME), in a child process that gets five
// seconds, so that a screen the server lacks, a refused cookie or a server
// that never answers is said, not Qt's abort or a hang. Any other plugin is
// taken to start when it is installed, and where a check cannot tell (a
// socket handed over in WAYLAND_SOCKET) Qt is left to try.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform_qt_export.h"

namespace plat::qt {

// A variable of the environment; nothing when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Why no window can be shown, as a Norwegian clause for the terminal
// ("ingen X-tjener svarer på DISPLAY=\":99\""); nothing when one can, as far
// as can be told without Qt. arguments are the program's, without its name.
PLATFORM_QT_EXPORT std::optional<std::string> displayProblem(const std::vector<std::string>& arguments,
                                                             const EnvLookup& env);
// The same in the process's own environment.
PLATFORM_QT_EXPORT std::optional<std::string> displayProblem(int argc, const char* const* argv);

// Says on standard error "<program>: finner ingen skjerm å vise vinduet på:
// <why>." when no window can be shown; true then (the program ends with exit
// code 1).
PLATFORM_QT_EXPORT bool reportNoDisplay(std::string_view program, int argc, const char* const* argv);

} // namespace plat::qt
