#pragma once
// The open extract's cut-out and task regions over the map, while the map
// shows them and no extract pane draws its own area.

class GH_Tegner;

// Each region with rings, limited to the data extent, filled through the map
// (the cut-out 0xC0C0E0, the task area 0xE0E0E0) and outlined; nothing
// while the regions are switched off.
void TegnUttrekksomriss(GH_Tegner& motor);
