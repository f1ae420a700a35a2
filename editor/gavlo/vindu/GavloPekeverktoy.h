#pragma once
// The map's pointer tools for the extract's area: 59 "Gavlo vindu" (a
// rectangle dragged upright on screen), 60 "Gavlo kartblad" (the map sheet
// under a click) and 61 "Gavlo polygon" (clicked point by point). Each hands
// its region to the extract pane (GavloAvgrensMottaker()), in the system its
// points are in.
#include <cstdint>

#include "Pekeverktoy.h"

inline constexpr int32_t kGavloVinduVerktoy = 59;
inline constexpr int32_t kGavloKartbladVerktoy = 60;
inline constexpr int32_t kGavloPolygonVerktoy = 61;
// The most points of a clicked polygon, the closing point included.
inline constexpr int16_t kGavloPolygonMaks = 1000;

// Puts the tools' operations into slots 59-61 of the program's table (after
// the table was filled; again after every Init).
void GavloInstallerPekeverktoy();

int GavloVindu_Mus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void GavloPolygon_Start(VI_PEKEVERKTOY* slot);
int GavloPolygon_Mus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void GavloPolygon_Slutt(VinduId vindu, VI_PEKEVERKTOY* slot);
int GavloKartblad_Mus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
