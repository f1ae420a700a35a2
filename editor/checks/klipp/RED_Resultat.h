#pragma once
// Selection of the clip result in the scratch file: bit 8 on the groups
// inside the result polygon, and on those outside that touch it without
// reaching beyond 0.7 times the resolution from it. Boundary curves count
// only when a surface uses them.
#include <cstdint>
#include <memory>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class CTirboOgrMapping;
class OGRGeometry;
class OGRPolygon;

// The group in the buffer as OGR geometry for the clip's predicates: arcs and
// circles as line strings along the curve, closer than a tenth of the
// resolution (the mapping gives only their vertices), the rest as mapped.
std::unique_ptr<OGRGeometry> RED_GruppeTilOgr(CTirbo& base, CTirboOgrMapping& map, double opplosning);

// The surfaces of the file found within 0.1 (whole units) of the point
// whose references name the serial number (either sign).
std::vector<LC_BGR> RED_FlaterSomBruker(CTirbo& base, LC_FILADM* fil, int32_t snr, double x, double y);

int32_t RED_VelgResultat(CTirbo& base, LC_FILADM* kladd, const OGRPolygon& resultat, double opplosning);
