#pragma once
// The bodies of the web-layer commands, run on the long-job worker: each
// shows its dialog on the UI thread and, on OK, prepares and draws the layer.
#include <functional>
#include <string>

#include "dlgFilWfsAapne.h"
#include "dlgFilWmsAapne.h"
#include "dlgTegnSok.h"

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

// The user's vector-service list and the folder for capabilities (the
// current-group hooks are the program's to add).
cWfsDialogMapper StandardWfsMapper();
// "Åpne WFS": with no data file open, only the overview map (oversikt);
// else the dialog for a new layer and, on OK, its drawing. Cancel leaves no
// layer behind.
int KjorAapneWfs(CLagAdmin& admin, QWidget* forelder, const WebDialogKjorer& kjor, const cWfsDialogMapper& mapper,
                 const std::function<void()>& oversikt);
// The properties of the WFS layer of the id; Cancel when the id names none.
int KjorWfsEgenskaper(CLagAdmin& admin, QWidget* forelder, const std::u16string& lagId, const WebDialogKjorer& kjor,
                      const cWfsDialogMapper& mapper);
// "Tegn/Søk": the search dialog for the target (its scale is kept between
// runs by the caller); Ok when a place was taken.
int KjorTegnSok(cSokMaal& maal, QWidget* forelder, const WebDialogKjorer& kjor);
