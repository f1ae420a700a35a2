#pragma once
// Where the settings records hand their values over (the Aktiver...
// operations) for modules of the editor that are not built yet: one shared
// value per receiving module, read by copy (cDelt). The display and print
// settings are received in VisVariabler.h (the UI controls), the node-point
// settings by the node-point computation (GP_Oppsett), the folders by the
// shell (SettAppKataloger).
#include <array>
#include <cstdint>
#include <string>

#include "DelteVerdier.h"
#include "cParamDoc.h"
#include "cParamView.h"

// Picking in the map: passive foreground data and raster data too.
struct cPekevalg {
    int16_t PekPassiv = 1;
    int16_t PekRaster = 1;
};

// Selection: how successive selections combine (0 union, 1 intersection),
// an area chosen only by its representation point, groups referred to and
// neighbours chosen too.
struct cUtvalgsvalg {
    int16_t Kombinasjon = 0;
    int32_t FlatePunkt = 0;
    int32_t VelgRef = 0;
    int32_t VelgNabo = 0;
};

// The comparison of ZOZO files: the eleven flags in the order of the
// settings (ignore quotes, trailing zeros after the comma, a last star;
// report changes; check GINFO, PINFO, node points, height, depth; use three
// coordinates; use GI lines), the tolerance and a tenth of it, and the
// ignore list (2048 characters a slot) with its count.
struct cSammenligningsvalg {
    std::array<int32_t, 11> Flagg{1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0};
    double Toleranse = 0.005;
    double ToleranseTiendel = 0.0005;
    std::array<std::u16string, 20> OverseGi;
    int16_t AntOverseGi = 0;
};

// The map view: the map-sheet identifier (50 characters) and its axis, the
// keyed-in window and scale.
struct cVinduvalg {
    std::u16string KartId;
    cTastVindu Vindu;
};

cDelt<cPekevalg>& Pekevalg();
cDelt<cUtvalgsvalg>& Utvalgsvalg();
cDelt<cSammenligningsvalg>& Sammenligningsvalg();
cDelt<cVinduvalg>& Vinduvalg();
// The edit and pointer tools (attribute name 50, value 20, code name 50,
// code value 20 characters).
cDelt<cRedigeringOppsett>& Redigeringsvalg();
// The node and area checks.
cDelt<cKryssingOppsett>& Kryssingsvalg();
cDelt<cKonsistensOppsett>& Konsistensvalg();
cDelt<cSmaapolygonOppsett>& Smaapolygonvalg();
cDelt<cBuetangentOppsett>& Buetangentvalg();
cDelt<cFlateOppsett>& Flatevalg();
cDelt<cFeilvisningOppsett>& Feilvisningsvalg();
cDelt<cTverrprofilOppsett>& Tverrprofilvalg();
// Raster output, raster layers (ZOZO name 50 characters), point clouds and
// the rotation of the drawing (identifier 50 characters).
cDelt<cRasterUtskriftOppsett>& RasterUtskriftvalg();
cDelt<cRasterOppsett>& Rastervalg();
cDelt<cLasOppsett>& Lasvalg();
cDelt<cRotasjonOppsett>& Rotasjonsvalg();
