#pragma once
// Rubber bands of the measuring tools on the map window's picture: a
// snapshot of the picture taken when a tool starts, copied back before each
// redraw and dropped at the end; lines drawn inverting (NOT-XOR, aliased)
// with the magenta 0.5 mm pen, so that a band drawn twice is gone; the
// tools' result markers. Everything under the window engine's lock; nothing
// happens without a map window.
#include <cstdint>

class cTegneflate;

// The map window's surface (the layer administration's), or null.
cTegneflate* ViStrikkFlate();

void ViStrikkTaKopi();
void ViStrikkGjenopprett();
void ViStrikkSlippKopi();
// A polyline through n terrain points; inverting (NOT-XOR) or plain.
void ViStrikkLinje(const double* ost, const double* nord, int32_t n, bool inverter);
// The result marker of a point: a circle when it was snapped, else a
// diagonal cross, 4 mm across, magenta.
void ViStrikkMerke(double ost, double nord, bool sirkel);
// A closed polygon filled with the hatch of the area tool and outlined with
// the magenta pen.
void ViStrikkFyltPolygon(const double* ost, const double* nord, int32_t n);

// The magenta of the tools (COLORREF order).
inline constexpr uint32_t kViStrikkFarge = 0xff00ff;
