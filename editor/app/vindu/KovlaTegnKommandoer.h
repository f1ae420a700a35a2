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
