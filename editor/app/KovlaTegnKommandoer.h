#pragma once
// The handlers of the Tegn menu that work through the pointer tools and the
// saved windows: the zoom tool's job, the pan tool, the do-nothing drawing,
// saving a window under a name and drawing a saved one, and the end of the
// current tool.
void TegnZoom();
void TegnPanorer();
void TegnDebug();
void TegnLagreVindu();
void TegnTegnVindu();
void VisStandardverktoy();
// "Tegn/MedKommandofil": drawing with the foreground layer's command file
// on or off; without a command file the command-file dialog instead.
void TegnMedKommandofil();

// The bodies of the jobs that the Tegn menu's dialogs start (the dialogs
// hand over what was chosen). Each sets the window and draws; a window that
// cannot be made gives message 13 and keeps the old one.
// "Tegn/Søk": the point at the scale, remembered.
void ZoomTilKoordinatJobb(double nord, double ost, double skala);
// "Tegn/Målestokk": the present window at the scale.
void TegnMaalestokkJobb(double skala);
// "Tegn/Tast": at the keyed-in point and scale (punkt), else the keyed-in
// window of two corners.
void TegnTastJobb(bool punkt, double nord, double ost, double skala, double e1, double n1, double e2, double n2);
