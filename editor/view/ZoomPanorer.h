#pragma once
// The arithmetic of zoom and pan on the drawing surface's window: the scale
// steps and their limits, the wheel's zoom about the pointer, the zoom to a
// rectangle or a click, the pan by half a window, the moved window of a pan
// drag, the window of all data, the window about a point and the scale text
// of the map window's title. The jobs that draw afterwards are the view's.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class cTegneflate;

inline constexpr double kViMinSkala = 1.0;
inline constexpr double kViMaksSkala = 100000000.0;

// Four corners as the surface keeps them: east, north of upper-left,
// upper-right, lower-right, lower-left.
using ViHjorner = std::array<double, 8>;

ViHjorner ViHentHjorner(const cTegneflate& flate);
void ViSettHjorner(cTegneflate& flate, const ViHjorner& h, double skala, int fyll = 1);
// A window that was saved (a saved window, a project's keyed-in window)
// set again so that it just fills the view: it comes back at the scale it
// had, where a fit leaves a pixel to spare on each side.
void ViSettLagretVindu(cTegneflate& flate, const ViHjorner& h);
// The window of a box about a point (ViSentrumVindu) at the scale (0:
// fitted), the point at the window's centre: the window's whole pixels
// would put it up to half a pixel beside the box's centre, and a view
// brought back by its centre again and again would walk.
void ViSettSentrert(cTegneflate& flate, const ViHjorner& h, double skala, double ost, double nord);

// S / divisor, but 1 when that is below 1 (S unchanged with geographic
// coordinates).
double ViBegrensSkala(double skala, double divisor, bool geografisk);
// "Tegn/Pluss": S x 0.5, at least 1. "Tegn/Minus": S x 2, at most 10^8.
double ViZoomInnSkala(double skala, bool geografisk);
double ViZoomUtSkala(double skala, bool geografisk);
// The wheel backward: S x 1.5, at most 10^8.
double ViHjulUtSkala(double skala, bool geografisk);

// Zoom by a factor about the centre ("Tegn/Pluss", "Tegn/Minus"): the
// surface keeps its corners' centre and takes the new scale.
void ViZoomFaktor(cTegneflate& flate, bool inn, bool geografisk);
// The wheel: the new scale about the pointer's terrain point (it stays under
// the pointer) or about the centre.
void ViHjulZoom(cTegneflate& flate, double nySkala, double pekerX, double pekerY, bool vedPeker);
// A rectangle (four corners in any order round) or, without extent, a click:
// the current scale divided by the zoom factor about the point. The scale
// stays within 1 ... 10^8.
void ViZoomTilVindu(cTegneflate& flate, const std::array<double, 4>& x, const std::array<double, 4>& y,
                    double zoomfaktor);
// Half a window in the direction of the key (37 left, 38 up, 39 right, 40
// down), along the window's own edges (also rotated).
void ViPanorerRetning(cTegneflate& flate, int32_t tast);
// A pan drag of (dx, dy) terrain units: the window moves by the opposite.
void ViPlasser(cTegneflate& flate, double dx, double dy);

// The window of an extent (min east, min north, max east, max north), turned
// by the rotation (radians) when rotasjon is set. None for an extent that is
// not one (no data: the file base's empty extent).
std::optional<ViHjorner> ViVinduForOmraade(double minX, double minY, double maxX, double maxY, bool rotasjon,
                                           double rotasjonRad);

// The window of "TegnSentrum": a 3 x 3 box about the point, widened by
// scale / m where m is the present scale per third of the window's shorter
// edge; turned by the view's rotation when rotasjon is set. *vis (when
// given) receives the scale to show it at: the one asked for when the box
// was widened to it, else 0 (the box fitted into the window).
std::optional<ViHjorner> ViSentrumVindu(const cTegneflate& flate, double nord, double ost, double skala,
                                        bool rotasjon, double* vis = nullptr);

// The rotation (gon) that lays a map sheet's lower edge along the window's:
// 100 minus the direction of that edge. The corners as the map-sheet
// library gives them: upper left, upper right, lower left, lower right.
double ViKartbladRotasjonGon(const std::array<double, 4>& ost, const std::array<double, 4>& nord);
// The window of a map sheet: the box around its corners; with rotation on,
// in mode 2 turned once so that the sheet's lower edge lies along the
// window's, otherwise turned as the window of an extent by the view's
// rotation (radians).
ViHjorner ViKartbladVindu(const std::array<double, 4>& ost, const std::array<double, 4>& nord, bool rotasjon,
                          int32_t modus, double rotasjonRad);

// "Tegn/Målestokk": the present window set again at the scale about its
// centre.
void ViSettMaalestokk(cTegneflate& flate, double skala);

// "Tegn/Tast": the keyed-in window of two corners (any order), turned by the
// rotation as the window of an extent is; none for a window without extent.
std::optional<ViHjorner> ViTastVindu(double e1, double n1, double e2, double n2, bool rotasjon, double rotasjonRad);

// The rotation (gon) of the rotation set-up: 0 when rotation is off; by
// mode, 0 the fixed angle, 1 100 minus the direction from the first point
// to the second, 2 100 minus the direction of the map sheet's lower edge
// (none when the sheet could not be computed).
std::optional<double> ViRotasjonGon(bool paa, int modus, double fastGon, double e1, double n1, double e2, double n2,
                                    std::optional<double> kartbladRetningGon);
// The window turned back by the old rotation and then by the new one, both
// about its centre (gon).
ViHjorner ViRoterVindu(const ViHjorner& h, double gammelGon, double nyGon);

// The map window's title for a scale denominator: "M_1:%.0f" above 10,
// "M_1:%.1f" from 1 to 10, "M_%.1f:1" below 1.
std::u16string ViMaalestokkTekst(double skala);
