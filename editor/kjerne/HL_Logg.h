#pragma once
// The editor's log. Each running editor writes its own per-process log
// ("<pid>_ZozoSkimra.LOG" in the log folder); when the main frame closes the
// per-process log is appended to the main log "ZozoSkimra.LOG" of the user's
// data folder and deleted, and logs left behind by editors that ended without
// that are merged at the next start. Every line is UTF-8.
//
// Folders: the base folder is the user's data folder of the product
// ($XDG_DATA_HOME/ZozoSkimra), the default log folder "Logg" under it.
//
// An open log file holds an exclusive advisory lock, so that another editor's
// merge at start leaves a live log alone. The program may let the process's
// standard error follow the log (HL_SettOmdirigerStandardFeil), so that what
// libraries write there lands in the log too. Every function may be called
// from any thread; the merge and the switches are meant for the UI thread.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "KovlaUi.h"

// Name of the main log and of the per-process logs.
inline constexpr char16_t kHovedloggNavn[] = u"ZozoSkimra.LOG";

// The base folder; false (and an error box) when it cannot be had, the text
// then holds the fallback folder that is used instead.
bool HL_HentBrukerKatalog(std::u16string& katalog);
// The base folder; false when only the fallback could be had.
bool HL_HentLoggKatalog(std::u16string& katalog);
// The default log folder.
bool HL_HentLoggMappe(std::u16string& katalog);
// "<pid>_ZozoSkimra.LOG".
std::u16string HL_TempLoggFilnavn();
// The per-process log in the default log folder, which is created; false when
// the folder cannot be made.
bool HL_LagTempLoggnavn(std::u16string& sti);
// The log file for a configured log folder: for the default log folder the
// per-process log (or, with hovedlogg, the main log); for any other folder
// that folder's "ZozoSkimra.LOG".
bool HL_HentLoggfilnavn(std::u16string& sti, std::u16string_view katalog, bool hovedlogg);
// The process's private temporary folder: the one the program's temporary
// folders made at start (HL_SettTempMappe), else one made on first use (mode
// 0700, under $TMPDIR); false when none can be had.
bool HL_HentTempMappe(std::u16string& katalog);
// The folder HL_HentTempMappe gives from now on; empty: none set.
void HL_SettTempMappe(std::u16string_view katalog);

// Merges the logs left in the default log folder into the main log, then
// opens the log file (".log" added when the name has none) with the mode: an
// empty mode or one beginning with "W"/"w" empties it, any other appends.
// Writes the start header. 1 when the log is open; 0 (and an error box) when
// not, or for an empty name. The owner window is kept for the message
// routine's notices.
int HL_Init(VinduId eier, std::u16string_view loggfil, std::u16string_view modus,
            std::u16string_view programnavn, std::u16string_view versjon);
// Switches the log to the log file of a configured folder (header "byttet
// logfil"); 1 when it is open.
int HL_AapneLoggfil(std::u16string_view katalog, std::u16string_view modus,
                    std::u16string_view programnavn, std::u16string_view versjon);
// Deletes the main log of the folder (the base folder for the default log
// folder), starts it again with the header "gammel logfil slettet" and goes on
// writing to the log file of the folder.
void HL_SlettLoggfil(std::u16string_view katalog, std::u16string_view versjon);
// Appends the per-process log to the main log, deletes it and closes the log.
void HL_FlettTempLogg();
// Appends the content of an open per-process log to the main log (lines
// without their line ends, each followed by a line feed; a byte-order mark at
// its start left out). With gjenaapne the log then continues in the main log.
// False when the main log could not be opened (a line saying so is added at
// the end of the per-process log, which is kept).
bool HL_TempLogToMainLog(std::FILE* prosesslogg, bool gjenaapne);

// Writes to the log, or to standard error while no log is open.
void HL_SkrivLogg(std::string_view utf8);
// The text as UTF-8 followed by CR LF.
void HL_SkrivLoggLinje(std::u16string_view tekst);
void HL_LukkLogg();
bool HL_LoggErAapen();
// The path of the open log; empty when none is open.
std::u16string HL_HentAapenLogg();
// The window that owns the notices and boxes of the message routine.
VinduId HL_HentEierVindu();
// On: while a log is open the process's standard error (descriptor 2) writes
// into it; closing the log gives standard error back. Off by default.
void HL_SettOmdirigerStandardFeil(bool paa);
