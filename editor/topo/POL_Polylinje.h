#pragma once
// Directions along the groups of the base's buffer.
#include <cstdint>

class CTirbo;

// The direction in gon in which the buffer group leaves its end at point
// pnr (1 or the last point), kind being the group's name number and enhet
// the data file's unit. False for a group too short to have a direction (it
// is logged) or an arc that cannot be computed.
bool POL_EndeRetning(CTirbo& base, int16_t type, double enhet, int32_t pnr, double* retning);
