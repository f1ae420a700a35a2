#pragma once
// A small drawing set-up for the tests: a picture, a surface on it, a view
// whose terrain is given, and its engine.
#include <filesystem>
#include <memory>
#include <string>

#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "Surface.h"
#include "cTegneflate.h"

namespace ghtest {

// The colours the tests look for (0x00BBGGRR).
inline constexpr plat::qt::ColorRef kHvit = 0xFFFFFF;
inline constexpr plat::qt::ColorRef kSvart = 0x000000;

// 3780 pixels per metre (96 dpi).
inline constexpr double kOpplosning = 3780.0;

struct Oppsett {
    // A w x h picture filled white; the view shows terrain x0..x0+w*p,
    // y0..y0+h*p at p terrain units per pixel (p = scale / 3780).
    Oppsett(int w, int h, double x0 = 0, double y0 = 0, double scale = 3780.0);
    plat::qt::ImageBuffer bilde;
    std::unique_ptr<plat::qt::Surface> dc;
    cTegneflate flate;
    GH_Tegner& g() { return *flate.HentTegner(); }
    // The colour at a pixel (0x00BBGGRR).
    plat::qt::ColorRef farge(int x, int y) const { return bilde.color(x, y); }
    // Terrain of a pixel centre.
    double tx(int px) const;
    double ty(int py) const;
    // Number of pixels of a colour.
    int tell(plat::qt::ColorRef c) const;
    // Saves the picture for a look (in the test's folder).
    void lagre(const std::string& navn) const;
};

} // namespace ghtest
