#pragma once
// The surfaces of the buffer .FLATE or .MULTIFLATE group as its reference
// lines name them: per surface the groups of the outer ring and of each
// island. This is what the spatial tests and the surface marking need of a
// surface until the surface objects of the object layer take its place.
#include <cstdint>
#include <vector>

#include "LC_Typer.h"

class CTirbo;

struct LC_FLATE_REF {
    std::vector<LC_BGR> Ytre;
    std::vector<std::vector<LC_BGR>> Oyer;
};

// One surface a reference block; unresolved serial numbers are left out. An
// island that names a .FLATE group takes that surface's outer ring. The
// buffer group is read back when another group was read.
void LC_LesFlateRef(CTirbo& t, std::vector<LC_FLATE_REF>& flater);
// 0 outside, 1 inside, 2 on a group of the ring; the buffer group is read
// back.
int16_t LC_PunktIRing(CTirbo& t, const std::vector<LC_BGR>& ring, double ost, double nord);
