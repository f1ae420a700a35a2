#pragma once
// The scale bar and north arrow over the map window, as the view settings
// ask, drawn onto the composed picture by the layer administration.

#include <functional>

#include "CLagAdmin.h"

class cTegneflate;

// Draws the overlays the view settings switch on into o.bilde (map window
// only; prints draw their own); regioner, when given, draws the extract's
// regions on the same surface.
void TegnKartoverlegg(const cLagOverlegg& o, const std::function<void(cTegneflate&)>& regioner = {});

// Makes TegnKartoverlegg the layer administration's overlay painter.
void InstallerKartoverlegg();
