#pragma once
// What the start and the exit ask of the central-database front-end: the
// access object made (no log-on yet) with the windows the front-end shows
// installed (credentials, status, conflicts), the land formula and the
// opening of an extract's files; the path of its object-definition file (as
// the settings dialog stored it); and the session closed.
#include <filesystem>
#include <string>
#include <vector>

void GavloStart();
// The start's reading of the compaction-rules path; a missing setting also
// clears the write-back's held choices (undefined attributes, comment).
std::u16string LesGavloObjdef();
std::u16string LesGavloObjdefSti();
void GavloAvslutt();

// Whether the central-database settings can be used: the extract folder
// exists (a folder the settings name is never made here; without one the
// user's data folder holds the extracts and is made when missing) and the
// compaction-rules file of the object-definition catalogue is set and can
// be read. Otherwise message 25 with the caller's tag and false.
bool GavloInnstillingerOk(std::u16string_view etikett);

// Opens the ZOZO files of an extract folder: "DBAUT.SOS" into a new layer
// "Gavlo-område: <name>", the others into the foreground; whether any file
// was found.
bool AapneUttrekksfiler(const std::filesystem::path& mappe, std::u16string_view navn);

// After an extract's files opened (from a fetch or the extract list): the
// view zoomed to all data, the extract's area, when files are open, else
// the map drawn again.
void TegnEtterUttrekk();

// Before an extract's files open: when files are open and the user agrees,
// every file is closed.
void StengAapneFilerForUttrekk();

// Before a write-back, undo, delete or check of extracts: their data files
// that are open in the editor are closed, what was changed written back, so
// that the command works on what the user sees. The data panes are
// refreshed and the map drawn again when any was closed; true then.
bool StengUttrekksfiler(const std::vector<std::filesystem::path>& mapper);

// The clip of an extract file to the area (the checks library's clip) into
// the output file; true only when the clip ended "ferdig", its outcome's
// text to the message list otherwise.
bool GavloKlippFil(const std::filesystem::path& inn, const std::filesystem::path& ut, const std::vector<double>& ost,
                   const std::vector<double>& nord);
