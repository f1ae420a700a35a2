#pragma once
// The view settings that the drawing of every layer reads, handed over by the
// settings side (UI thread) in one call and read by the drawing threads.
#include <cstdint>
#include <string>

#include "PunktskyFarger.h"
#include "RasterReferanse.h"
#include "cTegneregler.h"

struct TR_Visningsoppsett {
    // Leave-out colour of images without one of their own: 0x2FFFFFF white,
    // 0x2000000 black, 0 none.
    uint32_t RasterTransparens = 0;
    // 0 nearest, 1 bilinear (Gauss for grey and palette images), 2 cubic.
    int32_t RasterResampling = 0;
    // Hatching turns with a rotated view.
    bool SkraverMedKartet = false;
    // In a turned view, texts and symbols without a direction of their own
    // turn with the map (else they stand upright on the output).
    bool RoterTekstUtenRetning = false;
    bool RoterSymbolUtenRetning = false;
    R_Rasteroppsett Raster;
    PunktskyTegning Punktsky;
    // Outlines of point-cloud files and of raster references, and the
    // attribute whose value labels a raster outline.
    TR_Rammeoppsett PunktskyRammer;
    TR_Rammeoppsett RasterRammer;
    std::u16string RasterEtikett = u"...BILDE-FIL";
};

// Hands the settings over (the raster and point-cloud set-ups included).
void TR_SettVisningsoppsett(const TR_Visningsoppsett& oppsett);
TR_Visningsoppsett TR_HentVisningsoppsett();
// The outline set-ups alone.
void TR_SettRammeoppsett(const TR_Rammeoppsett& punktsky, const TR_Rammeoppsett& raster,
                         std::u16string_view rasterEtikett);
// The layer's kind (5 and 6 grid layers) and a grid layer's leave-out colour,
// and the view settings in force copied into the rules before a drawing.
void TR_SettLagvisning(cTegneregler& regler, int16_t lagtype, uint32_t rutenettTransparens);
