#pragma once
// The region from the current group, and the pointer tool "Region polygon"
// (slot 58) with which the user digitises one polygon, snapping to the data.
#include <cstdint>
#include <string_view>

#include "Pekeverktoy.h"

class cRegion;
class CTirboOgrMapping;

// The surface of the current group (a .FLATE or .MULTIFLATE); false with
// message 17 for any other group or none.
bool LesRegionFraAktuellGruppe(cRegion& region, bool rapport);
// Whether the buffer group of the mapping's base meets the region.
bool GruppeTrefferRegion(CTirboOgrMapping& mapping, const cRegion& region);

// Lets the user digitise one polygon (the job waits on tool 58); true when
// the user closed it. The polygon drawn so far stays when the job is
// stopped.
bool DigitaliserRegion(cRegion& region, std::u16string_view tekst, double toleranse);
// The position moved to the nearest multiple of the tolerance (halves up).
double ViRundTilToleranse(double v, double toleranse);

void Vi_StartRegion(VI_PEKEVERKTOY* slot);
int Vi_RegionMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_SluttRegion(VinduId vindu, VI_PEKEVERKTOY* slot);
