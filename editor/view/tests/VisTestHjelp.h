#pragma once
// A drawing surface over a small picture at 96 dpi, for the window
// arithmetic.
#include "ImageBuffer.h"
#include "Surface.h"
#include "ZoomPanorer.h"
#include "cTegneflate.h"

namespace vistest {

inline constexpr double kOpplosning = 3780.0; // pixels per metre

struct Flate {
    plat::qt::ImageBuffer bilde;
    plat::qt::Surface dc;
    cTegneflate flate;
    // A w x h window showing the box about (x, y) at the scale.
    Flate(int w, int h, double x, double y, double skala) : bilde(w, h), dc(bilde)
    {
        flate.Opprett(&dc, plat::qt::Rect{0, 0, w, h}, kFlateGittOpplosning, kOpplosning, nullptr);
        ViSettHjorner(flate, {x, y, x, y, x, y, x, y}, skala);
    }
    double S() const { return flate.HentMaalestokkfaktor(); }
    double sentrumX() const
    {
        const ViHjorner h = ViHentHjorner(flate);
        return (h[0] + h[2] + h[4] + h[6]) / 4.0;
    }
    double sentrumY() const
    {
        const ViHjorner h = ViHentHjorner(flate);
        return (h[1] + h[3] + h[5] + h[7]) / 4.0;
    }
};

} // namespace vistest
