#pragma once
// The bodies of the web-layer commands, run on the long-job worker: each
// shows its dialog on the UI thread and, on OK, prepares and draws the layer.
#include <functional>
#include <string>

#include "dlgFilWmsAapne.h"

class CLagAdmin;
class QWidget;
class cKovlaDialog;

using WebDialogKjorer = std::function<int(cKovlaDialog&)>;

// The user's image-service list and the folder for capabilities.
cWmsDialogMapper StandardWmsMapper();
// At start: the user's image-service list brought up to date with the
// shipped one.
void OppdaterBrukersTjenesteliste();

// "WMS-bakgrunn": with no data file open, only the overview map (oversikt);
// else the dialog for a new layer and, on OK, its result file and drawing.
int KjorWmsBakgrunn(CLagAdmin& admin, QWidget* forelder, const WebDialogKjorer& kjor,
                    const std::function<void()>& oversikt);
// The properties of the WMS or WMTS layer of the id (the data-source pane);
// false when the id names no such layer.
int KjorWebEgenskaper(CLagAdmin& admin, QWidget* forelder, const std::u16string& lagId, const WebDialogKjorer& kjor);
