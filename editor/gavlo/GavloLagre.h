#pragma once
// The write-back of an edited extract: the write-back thread's work (a
// check pass that sends every file's changed groups for checking only,
// then an update pass that sends them for real, the commit going with the
// portion that is really last), one portion's send, and the write-back
// command of the extract list. Every file of the extract is named by its
// absolute path.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "GavloKontroll.h"
#include "UttrekkListe.h"

// What the user chose in the write-back properties dialog.
struct GavloLagreValg {
    bool lagreUdefinerte = false;
    std::u16string kommentar;
};
// The write-back properties dialog, shown before the update pass with the
// table of undefined attributes; false for Cancel. Called on the write-back
// thread: the dialog runs on the UI thread and the call waits for it.
// Without one (and while a macro runs) the write-back goes on with the
// choices the program holds.
using GavloEgenskapsDialog =
    std::function<bool(const std::filesystem::path& mappe, const GavloUdefinerte& tabell, GavloLagreValg& valg)>;
GavloEgenskapsDialog Gavlo_SettEgenskapsDialog(GavloEgenskapsDialog dialog);
// The choices the program holds from the last confirmed dialog: a
// write-back that shows none (a macro's) goes on with them. The program's
// start clears them when it has no compaction-rules setting.
void Gavlo_HoldLagreValg(const GavloLagreValg& valg);
GavloLagreValg Gavlo_HoldteLagreValg();

// The write-back of the extract in the folder, with its open log; the
// record's write-back status is set here on a failure (2) or a cancel (0).
// The compaction-rules file, when given, replaces the object definitions.
// Tells the open status dialog when it ends. True when the update pass
// ended with its commit.
bool GavloLagreTrd(std::FILE* logg, const std::filesystem::path& mappe, cUttrekksfil& post,
                   std::u16string_view kompaktifiseringsregler = {});

// Why an extract may not be written back: 0 it may, else the GAVLO message
// (22 other version, 9 written back, 10 undone, 11 other state).
int UttrekkLagreNekt(const cUttrekksfil& post);

// How the write-back runs under the status dialog "Overfører data til
// Gavlo": the program installs the dialog, which runs the work on a thread
// of its own; without one the work runs at once.
using GavloLagreStatusdialog = std::function<void(const std::function<void()>& arbeid)>;
void Gavlo_SettLagreStatusdialog(GavloLagreStatusdialog dialog);
// Runs work on the server (a write-back, an undo) under that dialog, or at
// once without one; the work tells the dialog when it ends.
void Gavlo_KjorUnderLagreStatus(const std::function<void()>& arbeid);

// The write-back of one extract that may be written back (not a cadastre
// extract): a new write-back log, the thread under the status dialog, the
// record brought up to date. Returns the write-back status read back (1
// written back, 0 not, 2 stopped before the base was changed, 3 partly),
// -1 when the record or the log could not be written; 4 when the archive
// took it but a serial-number map still waits (see below).
int N_LagreUttrekk(UttrekkElement& e, std::u16string_view kompaktifiseringsregler = {});
// Puts in place every serial-number map of the folder that a write-back the
// archive took left waiting beside its .SNR (it could not replace it then).
// 0, or the error number of the first that still waits, with why in words.
int Gavlo_SettInnVentendeSnr(const std::filesystem::path& mappe, std::u16string* melding = nullptr);
// The message for the write-back status (GAVLO 13 ... 18, 0 for none); a
// failure whose cause is the connection to the server gets GAVLO 14, not
// the data error of GAVLO 16.
int Gavlo_LagreMelding(int tilbakestatus, std::u16string_view aarsak = {});
// What follows that message: the extract's name and, for anything but
// success, the cause and what each archive kept (utfall), each on a line
// of its own.
std::u16string Gavlo_LagreMeldingstekst(std::u16string_view uttrekk, int tilbakestatus, std::u16string_view aarsak,
                                        std::u16string_view utfall = {});
// Where the last write-back lost its connection to the server: a line for
// each archive of the extract saying whether it is saved, not saved (the
// server rolls back what a lost link left uncommitted) or not known (the
// link went while the commit was asked for); else empty.
std::u16string Gavlo_LagreUtfall();
