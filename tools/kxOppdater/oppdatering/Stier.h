#pragma once
// Checks of the program folder, the update folder and the paths the update
// steps are given.
#include <filesystem>
#include <string_view>

// The folder that holds the file (or folder) of the path.
std::filesystem::path KatalogForSti(const std::filesystem::path& sti);
// Removes surrounding double quotes and trailing separators in place; true
// for an absolute path below the root whose last part has no extension
// and, with maaFinnes, that is an existing folder.
bool ErKatalogSti(std::filesystem::path& sti, bool maaFinnes);
// Removes surrounding double quotes in place; true for an absolute path with
// a name and an extension that, with maaFinnes, exists.
bool ErFilSti(std::filesystem::path& sti, bool maaFinnes);
// A folder with exactly or more than one of the program files, an
// "Oppdatering" folder and an archiver to run.
bool ErGyldigProgramKatalog(std::filesystem::path& katalog);
// A folder with both package lists and at least one ".zip" file.
bool ErGyldigOppdateringsKatalog(std::filesystem::path& katalog);
// The one program file of the folder; false when there is none or several.
bool FinnProgramFil(const std::filesystem::path& katalog, std::filesystem::path& programFil);
// The program folder of an updater that lies in its "Oppdatering" folder.
std::filesystem::path ProgramKatalogFraOppdaterer(const std::filesystem::path& oppdatererSti);
// "$$Backup" followed by at least 14 more characters (case ignored).
bool ErBackupNavn(std::string_view navn);

// The names the program file may have, in the order they are tried.
inline constexpr const char* kProgramFiler[] = {"Kovla", "KovlaD", "ZozoSkimra"};
