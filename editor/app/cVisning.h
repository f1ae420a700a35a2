#pragma once
// The map view's transformation between terrain (east, north) and window
// pixels: a centre, a size in metres per pixel, a rotation and the window's
// size. Pixel (0, 0) is the window's upper left corner; y grows downwards.
// The rotation is the direction of the window's upper edge in terrain
// (radians counter-clockwise from east, as the drawing surface gives it):
// 0 keeps north up.
#include <array>
#include <cstdint>

#include "cPunkt.h"

class cVisning {
public:
    cVisning();

    // The window's size in pixels (at least 1 x 1).
    void SettStorrelse(int32_t bredde, int32_t hoyde);
    int32_t Bredde() const { return bredde_; }
    int32_t Hoyde() const { return hoyde_; }

    void SettSentrum(double ost, double nord);
    double SentrumOst() const { return ost_; }
    double SentrumNord() const { return nord_; }
    // Metres of terrain per pixel, kept within sane bounds.
    void SettMeterPerPiksel(double m);
    double MeterPerPiksel() const { return mpp_; }
    void SettRotasjon(double radianer);
    double Rotasjon() const { return rotasjon_; }

    // The whole rectangle in the window with a margin (a share of each side);
    // an empty rectangle keeps the scale and only centres. A turned window
    // keeps its rotation and takes the rectangle's box along its own edges.
    void ZoomTil(double minA, double minN, double maxA, double maxN, double marg = 0.05);
    // The window of four corners (upper left, upper right, lower right,
    // lower left; east, north) in the window with the margin: its centre,
    // its rotation (of the upper edge) and the scale that holds both edges.
    void ZoomTilHjorner(const std::array<double, 8>& h, double marg = 0.05);
    // Zoom by the factor (above 1 in, below 1 out) keeping the terrain point
    // under the pixel where it is.
    void Zoom(double faktor, double px, double py);
    // Moves the picture by the pixels (right and down positive).
    void Panorer(double dx, double dy);

    void TerrengTilPiksel(double ost, double nord, double& x, double& y) const;
    void PikselTilTerreng(double x, double y, double& ost, double& nord) const;
    // The window's four corners: upper left, upper right, lower right, lower
    // left, each (east, north).
    std::array<cPunkt, 4> HentVindu() const;
    // The scale number of the window on a screen of the resolution.
    double HentMaalestokkfaktor(double dpi = 96.0) const;

    bool operator==(const cVisning&) const = default;

private:
    int32_t bredde_ = 1;
    int32_t hoyde_ = 1;
    double ost_ = 0.0;
    double nord_ = 0.0;
    double mpp_ = 1.0;
    double rotasjon_ = 0.0;
};
