#pragma once
// "KP/BuetangentSjekk": the arc tangent check queued as a long job over the
// foreground base and the view's window, its markers drawn into the map
// window; and the drawing of check markers that other checks share.
#include <cstdint>
#include <vector>

#include "GP_Kryssing.h"
#include "Kommandoregister.h"

// The handler of the arc tangent command (null for other ids).
KommandoFunk BuetangentHandlerFor(uint32_t id);

// One check marker: a circle of the size (hundredths of a millimetre on the
// screen) at the position, and optionally lines from it.
struct KpMarkor {
    double ost = 0.0, nord = 0.0;
    uint32_t farge = 0xFF00FF;
    uint32_t storrelse = 550;
    // Lines from the marker (terrain end points), pen width in pixels.
    std::vector<std::pair<double, double>> strekTil;
    int16_t pennBredde = 2;
};
// Puts the markers into the check marks' store and has the map window show
// them; any thread.
bool KpTegnMarkorer(const std::vector<KpMarkor>& markorer);

// The arc pass of the small-polygon check over the base, its crossings
// marked in the map window (circles of 400, magenta) as it goes on; returns
// the positions reported in the run.
int32_t KpBueKryssing(CTirbo& base, SP_BUE_VALG valg, std::vector<KPX_RESULTATPUNKT>* resultat);
