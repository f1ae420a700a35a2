#pragma once
// The view settings' raster and point-cloud records (and the rotation's
// area-pattern switch) as the drawing reads them, and the layer
// administration's source of them.
//
// The point-cloud records have four scale bands (detail, large, medium,
// small) with an information switch each, while a file outline has three
// scale ranges (up to A, A to B, above B). Two neighbouring bands with the
// same switch share one range, which gives the four bands exactly; when no
// two neighbours agree (on, off, on, off or the reverse) the large and
// medium bands share the middle range, which shows the outlines when
// either of them asks for them.
#include "TR_Visningsoppsett.h"
#include "cParamView.h"

class CLagAdmin;

TR_Rammeoppsett LagPunktskyRammer(const cLasOppsett& las);
TR_Rammeoppsett LagRasterRammer(const cRasterOppsett& raster);
TR_Visningsoppsett LagTegnevisning(const cRasterOppsett& raster, const cLasOppsett& las,
                                   const cRotasjonOppsett& rotasjon);
// The administration takes its view settings from the records the view
// settings hand over (Rastervalg, Lasvalg, Rotasjonsvalg), before every
// drawing and when they are handed over anew.
void KobleTegnevisning(CLagAdmin& admin);
