#pragma once
// The cadastre extract: the long job "Matrikkel uttrekk" that prepares the
// extract folder and its log and runs the fetch dialog, the fetch thread that
// fetches the addresses and the roads of a municipality through the cadastre
// library and writes the area file, and the job's conclusion.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Matrikkel.h"
#include "Uttrekksmappe.h"

struct cGavloUttrekk;

// What the job needs of the windows; the program installs them. Without a
// dialog the fetch thread runs at once on the job's thread.
struct MatrikkelJobbVisning {
    // Closes the overview file "Oversikt.sos" of the temporary folder when
    // it is open; the job's first step.
    std::function<void()> lukkOversiktsfil;
    // Takes the new extract's overview layers away, once the fetch dialog
    // has closed (or the job stops after its log is open).
    std::function<void()> fjernOversikt;
    // Runs the fetch dialog modally; it starts MatrikkelHentTrd. 1 "Åpne
    // uttrekk", 2 "Avslutt" after a fetch that was not aborted, else 0.
    std::function<int(cGavloUttrekk& u, const MatrikkelKjoring& k, std::u16string_view oppgave,
                      std::u16string_view navn)>
        hentdialog;
    // Opens the extract's data files (after "Åpne uttrekk").
    std::function<void(const std::filesystem::path& mappe, std::u16string_view navn)> aapneFiler;
    // Redraws or zooms the map after a fetch that was not failed.
    std::function<void()> tegnKart;
    // Shows the extract list ("Administrer uttrekk").
    std::function<void()> administrer;
    // Runs the store dialog modally; it starts MatrikkelLagreTrd. True when
    // "Ferdig" closed a store that was neither aborted nor failed.
    std::function<bool(const MatrikkelKjoring& k)> lagredialog;
};
void Matrikkel_SettJobbVisning(MatrikkelJobbVisning v);

// The query-coordinate text of the request's polygon: the number of points
// written, or -1 when a point could not be transformed (the text is then
// left empty).
int LagSporringKoordinater(cGavloUttrekk& u);

// The ids of an id file: the text of each line before its first comma,
// trimmed, as a 64-bit decimal number; lines that hold none are skipped.
// Nothing when the file cannot be read.
std::optional<std::set<int64_t>> Matrikkel_LesIdFil(const std::filesystem::path& fil);

// The fetch thread's work; ends by telling the dialog (kMassivFerdig or
// kMassivAlleFeilet), which it returns too.
intptr_t MatrikkelHentTrd(cGavloUttrekk& u, const MatrikkelKjoring& k);

// The job: folder = root / name, source = "<service entry>\<task>". Returns
// the transfer status the record ends with (1 ended, 3 failed), or -1 when
// the job stopped before the fetch.
int StartMatrikkelMassivUttrekk(std::unique_ptr<cGavloUttrekk> u, const std::filesystem::path& rot,
                                std::u16string_view navn, std::u16string_view kilde);

// Runs the fetch dialog and concludes the job from its result.
int VisMassivHentDialog(cUttrekksfil& post, cGavloUttrekk& u, const MatrikkelKjoring& k);

// The write-back of a cadastre extract (the extract list's "Lagre
// tilbake"): the next write-back log, the store under its dialog, and the
// record: kind and state 0x13 with write-back status 1 after a clean store,
// else write-back status 3. False when the log or the record could not be
// written, or the store did not end clean.
bool N_LagreMatrikkelUttrekk(const std::filesystem::path& mappe);
