#pragma once
// Selection of the clip result in the scratch file: bit 8 on the groups
// inside the result polygon, and on those outside that touch it without
// reaching beyond 0.7 times the resolution from it. Boundary curves count
// only when a surface uses them.
#include <cstdint>

#include "LC_Typer.h"

class CTirbo;
class OGRPolygon;

int32_t RED_VelgResultat(CTirbo& base, LC_FILADM* kladd, const OGRPolygon& resultat, double opplosning);
