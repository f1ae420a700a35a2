#pragma once
// One cutting pass of the groups of the clip's scratch file against the
// current clip edge: crossings become node points on both sides, the edge
// becomes boundary curves (bit 17) and the cut groups are split at their
// nodes; surfaces that used them get bit 5 for the rebuild.
#include <cstdint>

#include "LC_Typer.h"

class CTirbo;
class cKlippekant;

// The node numbers of a pass. The crossing number lives here for the pass
// only; the user's crossing settings are not touched.
struct RED_KLIPP_KP {
    int16_t kryssKp = 1000;  // crossings during the pass
    int16_t kantKp = 1;      // the editor's node-number setting (ends of cut lines and curves)
};

// The pass over the groups of the scratch file. False when the long job was
// asked to stop (the boundary curves are made, the final split is not).
bool RED_KlippMotKant(CTirbo& base, cKlippekant& kant, LC_FILADM* kladd, double opplosning,
                      const RED_KLIPP_KP& kp = {});

// Removes repeated neighbouring points of the boundary curves (bit 17).
void RED_FjernDoblePunkt(CTirbo& base, double opplosning);
