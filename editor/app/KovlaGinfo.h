#pragma once
// The group-information pane joined to the program: the current group, the
// layers, the map view and the long-job worker as the pane asks for them,
// and the refresh (message 1073) that the current group sends.
class CGinfoWnd;
class CGinfoVert;
class CWMSTjeneste;
struct GinfoWmsInfo;

// The program's host of the pane (one object for the run).
CGinfoVert& GinfoProgramVert();
// The pane the program shows (null before the main frame and after it).
void SettGinfovindu(CGinfoWnd* vindu);
CGinfoWnd* HentGinfovindu();
// Message 1073 to the pane, from any thread (nothing without the pane).
void Vi_OppdaterGinfovindu();
// The "VisAllGinfo" job: the pane refreshed once the running job is done.
void Vi_BeOmGinfoOppdatering();
// The pane shows its WMS view.
bool Vi_GinfoViserWms();
// The service part of the WMS view: the service's title and address, the
// map layers chosen (their titles, names where they have none), the
// picture format, and whether the service answers GetFeatureInfo for them.
void GinfoWmsTjeneste(const CWMSTjeneste& wms, GinfoWmsInfo& info);
