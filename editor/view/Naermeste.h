#pragma once
// The point or position of a group nearest to the pointer, and the snapping
// of a digitised point to the points of the foreground or background data.
#include <cstdint>

#include "LC_Typer.h"
#include "PekeInnstillinger.h"

class CTirbo;

// The scale number of the map window: the installed source's, else the
// layer administration's surface's (1 without either).
double ViMaalestokk();
void ViSettMaalestokkKilde(double (*kilde)());

// Kinds of a nearest position.
enum : int16_t { VI_POS_PUNKT = 1, VI_POS_LINJE = 2 };

// The point (from 1) of the base's buffer group nearest to (x, y); 0 for a
// group without points.
int32_t Vi_NaermestePunkt(CTirbo* base, double x, double y);
// The position of the buffer group nearest to (x, y): an existing point
// (kind 1, its number) or a position on a segment or arc (kind 2, the number
// of the point after it). On an arc where nothing lies within the sweep:
// kind 1, number 0, and the distance -1.
int32_t Vi_NaermestePosisjon(CTirbo* base, double x, double y, double* xUt, double* yUt, double* avstand,
                             int16_t* type);

// The point nearest to (x, y) within tolerance t among the drawn groups of
// the foreground (velger 1) or background base. Mode 1 walks only the valid
// groups of the foreground base. The excluded group's points next to the
// moved point n are no targets until one outside t has been passed.
struct ViSnappTreff {
    CTirbo* base = nullptr;
    LC_BGR bgr;
    int32_t pnr = 0;
    double x = 0, y = 0;
    double hoyde = -99999.0;
    int32_t kp = 0;
};
int32_t Vi_SnappSok(const LC_BGR* utelatt, int32_t n, double x, double y, double t, int16_t velger, int16_t modus,
                    bool foretrekkKp, ViSnappTreff* treff);
// Decides by the keys whether and where to snap, and moves (x, y) there.
// Returns the search's result (0 when nothing was snapped).
int32_t Vi_Snapp(const LC_BGR* utelatt, int32_t n, bool foretrekkKp, bool ctrl, bool shiftOgCtrl, double* x,
                 double* y, bool* snappet, double* hoyde, int32_t* kp);
// Which base the keys snap to: 0 none, 1 foreground, 2 background.
int16_t ViSnappVelger(bool ctrl, bool shiftOgCtrl, bool autoSnapp);

// The snap marker: half size and colours (COLORREF) of the square.
struct ViSnappmerke {
    double halv = 0;
    uint32_t penn = 0;
    uint32_t fyll = 0;
};
ViSnappmerke ViBeregnSnappmerke(double mstk, int32_t kp, bool snappet);
void Vi_TegnSnappmerke(double x, double y, int32_t kp, bool snappet);
