#pragma once
// The bodies of the two open commands' file job, after their dialogs:
// "Fil/ÅpneDatafiler" (several files, command files and file lists, into the
// foreground or the background layer) and "Fil/Datafil" (one file into a
// chosen or a new layer). They open and check; the caller draws as the
// result says, refreshes the data panes and notes an abort.
#include <string>
#include <vector>

#include "CLagAdmin.h"

// What the map needs after an open.
enum class Etteraapning {
    Ingen,    // nothing to draw
    TegnLag,  // the target layer drawn anew
    TegnKart, // the whole map drawn anew
    ZoomAlle, // the view zoomed to all data
};

struct cAapningsresultat {
    Etteraapning tegning = Etteraapning::Ingen;
    LagPeker lag;
    bool avbrutt = false;
    // No file open any more after an aborted "Fil/Datafil": the status bar
    // cleared and status pane 1 shows "Ingen gruppe".
    bool ingenGruppe = false;
};

// "Fil/ÅpneDatafiler" after the file dialog: the target is the background
// layer (bakgrunn) or the foreground layer; with stengFor every file is
// closed first. Per file until the job is aborted: ".kom" to the target's
// command file, ".par" read as a file list, others into the target through
// the indexing dialog. Then the coordinate-system and vertical-datum checks
// and the current group.
cAapningsresultat AapneValgteDatafiler(CLagAdmin& admin, const std::vector<std::u16string>& filer, bool bakgrunn,
                                       bool stengFor, bool nyIndeks);

// The request of "Åpne datafil" (the document settings keep the file name).
struct cDatafilForesporsel {
    std::u16string datafil;
    // The chosen layer; none: a new further data layer named nyttLag.
    LagPeker lag;
    std::u16string nyttLag;
    bool stengAlle = false;
    bool nyIndeks = false;
};

// "Fil/Datafil" after its dialog.
cAapningsresultat AapneDatafilForesporsel(CLagAdmin& admin, const cDatafilForesporsel& f);
