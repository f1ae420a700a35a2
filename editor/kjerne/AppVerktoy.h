#pragma once
// Small functions every part of the editor uses to reach the program's
// folders, expand folder placeholders, open documents, copy files with a
// readable error, show the log, make file bases, and what the availability
// checks need to know of the output file.
//
// The folders come from the program settings: its activation hands them here
// (SettAppKataloger) when they are read or changed.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "KovlaUi.h"

class CTirbo;
class CTirboMsgHandler;
class CZozoObjDef;
class CTirboTransformasjon;

struct AppKataloger {
    std::u16string arbeid;    // work folder (the current folder at start)
    std::u16string program;   // program folder, no trailing '/'
    std::u16string logg;      // configured log folder
    std::u16string symboler;  // symbol folder, placeholders expanded
    std::u16string makro;     // macro folder, placeholders expanded
    std::u16string uttrekk;   // central-database extract folder
    // The eleven start-up folders (0 the overview maps, 2 the map services,
    // 6 "KartTjenester/Param/", 9 "Skjema/" ...).
    std::array<std::u16string, 11> oppstart;
};
// Until the settings hand their folders over: the current folder and the
// program's folder.
void SettAppKataloger(const AppKataloger& kataloger);
AppKataloger HentAppKataloger();

std::u16string HentArbeidskatalog();
// Where a file dialog offered the work folder opens: the folder of the file
// last chosen in one of the program's file dialogs in this run, while it
// exists and the work folder has not changed since; else the folder offered.
std::u16string FilDialogMappe(std::u16string_view foreslatt);
// Notes the folder of a file (or the folder) chosen in a file dialog.
void HuskFilDialogValg(std::u16string_view valgt);
// A new run starts with none.
void GlemFilDialogValg();
std::u16string HentProgramkatalog();
// The program folder followed by '/'.
std::u16string HentProgramkatalogSti();
// The quality-control definition files: "<program>/ZOZO-Pruvik/def".
std::u16string HentKontrollDefKatalog();
// The log base folder followed by '/'; the private temporary folder when that
// cannot be had.
std::u16string HentLoggKatalogSti();
std::u16string HentUttrekkKatalogSti();
std::u16string HentOversiktKatalog();
std::u16string HentTjenesteKatalog();
std::u16string HentTjenesteParamkatalog();
// The map-services folder below the program folder, followed by '/'.
std::u16string HentKartTjenesterKatalog();
std::u16string HentSkjemaKatalog();

// The program's private temporary folder (made at start, removed at exit)
// followed by '/'.
std::u16string HentTempKatalog();
// The start page of the help (HTML), set at start; empty before.
void SettHjelpesti(std::u16string sti);
std::u16string HentHjelpesti();

// Every "*PROGRAM-KATALOG*", "*KOVLA-KATALOG*" and "*ZOZO-SKIMRA-KATALOG*"
// (case-sensitive) replaced by the program folder.
std::u16string ErstattKatalogMakro(std::u16string_view sti);
// Opens a file or address with the desktop; an error box when it cannot.
// Programs and desktop entries are never started this way: they are refused
// with the box.
bool AapneDokument(std::u16string_view sti);
// Copies a file; with overskriv false an existing target is left alone
// (true). An error box when the copy fails.
bool KopierFil(std::u16string_view fra, std::u16string_view til, bool overskriv);
// Copies only when the source exists and the target does not; true when it
// copied.
bool KopierFilHvisMangler(std::u16string_view fra, std::u16string_view til);
// Shows the log of this process (hele false) or the main log in the
// desktop's program for text files; message 24 when that cannot be started.
void VisLoggINotisblokk(bool hele);
// True when the path ends in ".kom" (any case).
bool ErKomFil(std::u16string_view sti);
// True unless the path is absolute.
bool ErRelativSti(std::u16string_view sti);
// The canonical absolute form of the name taken relative to the folder;
// false (and an empty text) when it does not exist.
bool LagKanoniskSti(std::u16string_view base, std::u16string_view navn, std::u16string& ut);
// The path relative to the folder when both are absolute; else unchanged.
std::u16string LagRelativSti(std::u16string_view base, std::u16string_view sti);
// Whether the folder has a "PROFF" folder (trailing blanks and separators
// cut first).
bool FinnesProffKatalog(std::u16string_view katalog);
// True when an output file is chosen and open; otherwise message 4.
bool SjekkUtfil();

// What a new file base is given: the main frame's message handler, the
// object-definition catalogue and the transformation holder (none by
// default; set by the start-up).
void SettBaseOppsett(CTirboMsgHandler* meldinger, CZozoObjDef* objDef, CTirboTransformasjon* trans);
// The transformation holder of new bases (null: none).
CTirboTransformasjon* HentBaseTransformasjon();
// A new file base with them.
std::unique_ptr<CTirbo> LagNyBase();
