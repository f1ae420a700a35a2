#pragma once
// The long job "Gavlo uttrekk": one extract from a request into its folder
// under the extract root, the fetch under the status dialog, the extract
// record brought up to date, the files opened, or after a failed or
// cancelled fetch the locks released (undo).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GavloHent.h"
#include "GavloUttrekk.h"

// What the job needs of the windows; the program installs them. Without
// them the fetch runs at once on the job's thread and nothing is opened.
struct GavloJobbVisning {
    // Runs the fetch status dialog modally; it runs the work on a thread of
    // its own. 1 "Åpne uttrekk", 2 "Avslutt" after success, 0 failed or
    // cancelled.
    std::function<int(const std::function<void()>& arbeid)> statusdialog;
    // Opens the extract's files in layers (the folder's DBAUT.SOS as the area
    // layer); whether a file was found.
    std::function<bool(const std::filesystem::path& mappe, std::u16string_view navn)> aapneFiler;
    // Shows the extract list ("Administrer uttrekk").
    std::function<void()> administrer;
    // A box of the job's end, titled "KOVLA, Gavlo-uttrekk".
    std::function<void(bool feil, std::u16string_view tekst)> melding;
};
void Gavlo_SettJobbVisning(GavloJobbVisning v);

// The job: folder = root / name. Returns the transfer status the record
// ends with (1 ended, 3 failed or cancelled, 4 when the record could not
// be written).
int StartZirkUttrekk(std::unique_ptr<cGavloUttrekk> uttrekk, const std::filesystem::path& rot,
                     std::u16string_view navn);
