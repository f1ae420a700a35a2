#pragma once
// The start of the updater: three arguments (the program file, the update
// folder, the backup folder) install an update; none restore a backup of the
// updater's own program folder. Every refusal is a message box, and then the
// program ends without touching anything.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The programs running from the program folder (its files and its
// subfolders), each with its number of processes, ordered by path; the
// process given is left out.
std::vector<std::pair<std::filesystem::path, int>> KjorendeProgram(const std::filesystem::path& programKatalog,
                                                                   int32_t utenomProsess);

// One line per program ("\n- <path> (<count>)").
std::u16string KjorendeProgramLinjer(const std::vector<std::pair<std::filesystem::path, int>>& program);
// The message that stops a restore while programs run.
std::u16string KjorendeProgramTekst(const std::vector<std::pair<std::filesystem::path, int>>& program);
// With programs running, the box with that message; true then (the restore
// does not go on).
bool StoppesAvKjorendeProgram(const std::vector<std::pair<std::filesystem::path, int>>& program);

// Whether this user may change the program folder: the folder and its
// "Oppdatering" folder writable (both modes write there).
bool KanEndreProgramKatalog(const std::filesystem::path& programKatalog);
// The message that stops either mode in a folder the user may not change.
std::u16string SkrivetilgangTekst(const std::filesystem::path& programKatalog);

// What the program answers on the terminal, without a window: "--help" (or
// "-h") the usage, "--version" the installed version (Versjon.json of the
// program folder). Nothing for the other command lines.
std::optional<std::string> TerminalSvar(const std::vector<std::string>& argumenter,
                                        const std::filesystem::path& egenSti);

// What the program says on the terminal, on standard error, before it opens
// a window: the usage for a wrong number of arguments (the box follows when
// there is a display), and why it cannot go on without a display (skjermfeil:
// why no window can be shown, nothing when one can). Exit code 1 after
// either; nothing when the mode's window comes.
std::optional<std::string> TerminalFeil(const std::vector<std::string>& argumenter,
                                        const std::optional<std::string>& skjermfeil);

// What the start does with a run that was cut short in the program folder:
// nothing (no value; what it left of private folders goes), or the record
// is played forward or back and the program started, or a box says why it
// could not be; then the exit code.
std::optional<int> FullforAvbrutt(const std::filesystem::path& programKatalog);

// The program's work: argumenter without the program's own name; egenSti is
// the updater's own file. A run cut short is put right first (above).
// Shows the dialog of the mode (modal) and returns the exit code. A restore waits up to ventPaaAndre for the other programs
// of the folder to end (the editor that started it is on its way out) and
// starts the editor again when its dialog closes.
int KjorOppdaterer(const std::vector<std::string>& argumenter, const std::filesystem::path& egenSti,
                   std::chrono::milliseconds ventPaaAndre = std::chrono::seconds(30));
