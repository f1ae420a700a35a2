#pragma once
// The commands of a new central-database extract: "Nytt uttrekk..." (the
// new-extract dialog, then the job that makes the extract folder, puts the
// overview map in and enters the extract mode) and "Avbryt uttrekk" (the
// pending extract thrown away, the mode left); the extract pane's ties to
// the program.
#include <cstdint>

#include "Kommandoregister.h"

class CDlgGAVLO;
class CLagAdmin;
struct GavloPanelVert;

// The handler of a new-extract command (null for other ids).
KommandoFunk NyttUttrekkHandlerFor(uint32_t id);

// What the extract pane asks of the program.
GavloPanelVert LagGavloPanelVert();
// The pane brought up to date as the extract mode begins: portal, task and
// name, the coordinate systems, the archives, the geographic tab.
void FyllUttrekkPanel(CDlgGAVLO& dlg);

// The overview layers of a new extract: the local overview map when no
// layer holds a file, the web overview map when the service list names the
// service and it has the layer. The web part runs on the UI thread.
void LagOversiktskart(CLagAdmin& admin);
// Removes the layers "Gavlo Oversiktskart" and "Gavlo WEB Oversiktskart".
void FjernOversiktskart(CLagAdmin& admin);
void FjernOversiktskart();

// WM_USER+6 to the main frame: the extract pane goes, the ordinary menu,
// shortcuts and pointer tool come back.
void AvsluttUttrekksmodus();
// Whether the extract mode is on (any thread).
bool UttrekksmodusPaa();
void SettUttrekksmodusPaa(bool paa);
// The exit job's part: the pending extract thrown away while the mode is on.
void GavloAvbrytVedAvslutning();
