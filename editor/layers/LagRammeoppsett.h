#pragma once
// How the data layers outline their point-cloud files and raster references
// after their groups: the program hands over the view settings here, and
// every data layer's drawing takes a copy. Until then nothing is outlined.
#include <string>

#include "cTegneregler.h"

struct cLagRammeoppsett {
    TR_Rammeoppsett punktsky;
    TR_Rammeoppsett raster;
    // The GINFO name whose value labels a raster reference.
    std::u16string rasterAttributt;
};

void SettLagRammeoppsett(const cLagRammeoppsett& oppsett);
cLagRammeoppsett HentLagRammeoppsett();
