#pragma once
// Selection of the clip result in the scratch file: bit 8 on the groups
// inside the result polygon, and on those outside that touch it without
// reaching beyond 0.7 times the resolution from it. Boundary curves count
// only when a surface uses them.
#include <cstdint>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class OGRPolygon;

// The surfaces of the file found within 0.1 (whole units) of the point
// whose references name the serial number (either sign).
std::vector<LC_BGR> RED_FlaterSomBruker(CTirbo& base, LC_FILADM* fil, int32_t snr, double x, double y);

int32_t RED_VelgResultat(CTirbo& base, LC_FILADM* kladd, const OGRPolygon& resultat, double opplosning);
