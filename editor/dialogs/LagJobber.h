#pragma once
// The bodies of the layer commands' jobs: each makes its dialog on the UI
// thread, runs it there (the runner: modally, or for a parameter file
// without showing it) and applies what it asks. Run on the long-job worker.
#include <functional>
#include <string>

class CLagAdmin;
class QWidget;
class cKovlaDialog;

// Shows the dialog (execDialog) or runs it otherwise; returns its result.
using LagDialogKjorer = std::function<int(cKovlaDialog&)>;
// The modal run.
int LagKjorModalt(cKovlaDialog& d);

// "Lag/NyttDatalag": the set-up dialog in its new-layer form.
int KjorNyttDatalag(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor);
// "Lag/OppsettDatalag": the layer of the id when it is a data or WFS layer,
// else the dialog without a layer (it takes the foreground layer).
int KjorOppsettDatalag(CLagAdmin& admin, QWidget* forelder, const std::u16string& id,
                       const LagDialogKjorer& kjor);
// "Lag/NyttRutenettlag": a grid layer "Nytt rutenett" (made unique) and its
// dialog; deleted again unless the dialog ends with OK.
int KjorNyttRutenettlag(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor);
// "Lag/OppsettRutenett": the grid layer of the id, else the first grid
// layer; none at all: a new grid layer.
int KjorOppsettRutenett(CLagAdmin& admin, QWidget* forelder, const std::u16string& id,
                        const LagDialogKjorer& kjor);
// "Tegn/Sjikt": the draw layers and selections of the foreground layer.
int KjorTegnSjikt(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor);
