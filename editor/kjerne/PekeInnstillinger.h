#pragma once
// The pointer's settings, which the program settings hand over and the view's
// pointing and snapping read.
#include "DelteVerdier.h"

// The pointing and snapping settings of the view (millimetres on the map).
struct cPekeInnstillinger {
    double PekeToleranseMm = 1.3;
    double SnappAvstandMm = 2.0;
    bool AutoSnapp = false;
    // The current group is marked on every pointing (the screen is composed
    // again when nothing is found).
    bool MarkerAlltid = true;
    // Groups are picked regardless of the selection; rasters are picked.
    bool VelgUavhengigAvUtvalg = true;
    bool PekRaster = true;
};
cDelt<cPekeInnstillinger>& PekeInnstillinger();
