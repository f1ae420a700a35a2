#pragma once
// The program's folder, the per-user folders (XDG) and private temporary
// folders and files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform_base_export.h"

namespace plat {

// The login name of the process's user (the password entry, else USER or
// LOGNAME); empty when none is known.
PLATFORM_BASE_EXPORT std::string userName();
// The folder of the running executable (/proc/self/exe).
PLATFORM_BASE_EXPORT std::filesystem::path programFolder();
// $XDG_CONFIG_HOME/ZozoSkimra (default ~/.config/ZozoSkimra); created on demand.
PLATFORM_BASE_EXPORT std::filesystem::path configFolder();
// $XDG_DATA_HOME/ZozoSkimra (default ~/.local/share/ZozoSkimra); created on demand.
PLATFORM_BASE_EXPORT std::filesystem::path dataFolder();
// $TMPDIR when it names a folder the process may write in, else /tmp. A
// TMPDIR that cannot be used is said once on standard error.
PLATFORM_BASE_EXPORT std::filesystem::path tempRoot();
// Points TMPDIR at tempRoot() where it names a folder that cannot be used, so
// that the libraries' own scratch files (Qt's) and the programs started go
// where this process puts its own. For a program's start, before any thread.
PLATFORM_BASE_EXPORT void settleTempRoot();
// A new private folder (mkdtemp) under tempRoot(), its name starting with prefix.
// Throws std::system_error when it cannot be made (/tmp too refuses it).
PLATFORM_BASE_EXPORT std::filesystem::path makeTempFolder(std::string_view prefix);
// A new empty file (mkstemp) in folder, its name starting with prefix and
// ending with suffix. Throws std::system_error when it cannot be made.
PLATFORM_BASE_EXPORT std::filesystem::path makeTempFile(const std::filesystem::path& folder,
                                                        std::string_view prefix,
                                                        std::string_view suffix = {});
// The same, opened for reading and writing ("w+b") through the descriptor
// that made it, so that nothing can put another file in its place between
// making and opening. Its name goes to name. Throws std::system_error.
PLATFORM_BASE_EXPORT std::FILE* openTempFile(const std::filesystem::path& folder,
                                             std::string_view prefix, std::string_view suffix,
                                             std::filesystem::path& name);

} // namespace plat
