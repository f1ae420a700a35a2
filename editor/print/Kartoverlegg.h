#pragma once
// The scale bar and north arrow over the map window, as the view settings
// ask, drawn onto the composed picture by the layer administration.

#include "CLagAdmin.h"

// Draws the overlays the view settings switch on into o.bilde (map window
// only; prints draw their own).
void TegnKartoverlegg(const cLagOverlegg& o);

// Makes TegnKartoverlegg the layer administration's overlay painter.
void InstallerKartoverlegg();
