#pragma once
// The zoom tool (slot 1) and the pan tool (slot 2): their mouse operations,
// the zoom tool's rubber band and the result the zoom job waits for.
#include <array>
#include <cstdint>
#include <optional>

#include "Pekeverktoy.h"

// The rectangle the zoom tool hands to the job: upper-left, upper-right,
// lower-right, lower-left (terrain), as the surface takes a window.
struct ViZoomResultat {
    std::array<double, 4> x{};
    std::array<double, 4> y{};
};

// The job clears the result before it selects the tool and takes a copy of
// it after the wait: the tool's own record may be freed by then.
void ViNullstillZoomResultat();
std::optional<ViZoomResultat> ViHentZoomResultat();

int Vi_ZoomVinduMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
int Vi_PanorerMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
// The two corners' pixel rectangle as terrain (upper-left, upper-right,
// lower-right, lower-left), upright on screen; false without a host or two
// corners.
bool Vi_VerktoyRektangel(const ViToHjorner& d, ViZoomResultat& r);
// Draws (or erases: it is inverting) the zoom tool's rubber band.
void Vi_TegnVindusramme(VinduId vindu, VI_PEKEVERKTOY* slot);
void Vi_ForhandsvisPanorering(VinduId vindu, VI_PEKEVERKTOY* slot);
