#pragma once
// The start picture that the first drawing paints into an empty map view,
// drawn by the surface's drawing engine in the picture's own world.
#include <string_view>

class cTegneflate;

// Sets the surface's view to the start picture's world and paints it;
// nothing without the surface or its engine. The caller holds the engine's
// lock when other threads draw on the same device.
void StartBilde(cTegneflate* flate, std::u16string_view programnavn, std::u16string_view versjon);
