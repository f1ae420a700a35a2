#pragma once
// Surface repair after the cut of the clip: duplicate two-point boundary
// lines merged, and the surfaces marked with bit 5 rebuilt from their own
// boundaries and the boundary curves (bit 17) that run through them, so
// that a surface the ring crosses becomes one surface on each side.
#include <cstdint>
#include <functional>

#include "LC_Typer.h"

class CTirbo;

// The rebuild's links to the program; unset links do nothing.
struct RED_FLATE_KONTEKST {
    // Draws a new surface group (0x00BBGGRR).
    std::function<void(const LC_BGR& bgr, uint32_t farge)> tegnFlate;
    // Seed of the fill colours (tests fix it).
    uint32_t fargeFro = 1;
};

// Two neighbouring two-point boundary lines with the same end points in a
// surface with bit 5 of the scratch file: the references to the first go to
// the second and the first is deleted. Returns the number of merges.
int32_t RED_SlaaSammenToPunktslinjer(CTirbo& base, LC_FILADM* kladd, double opplosning);

// Rebuilds the surfaces with bit 5 of the scratch file over their own
// extent; the old surface group is left as a point group carrying its
// attributes (deleted when its representation point lay outside it).
// Returns the number of surfaces rebuilt; stops between surfaces at an
// abort request.
int32_t RED_ByggFlaterPaaNytt(CTirbo& base, LC_FILADM* kladd, double opplosning,
                              const RED_FLATE_KONTEKST& k = {});
