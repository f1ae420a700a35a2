#pragma once
// Map control: measured control points of the foreground base compared with
// the map data of the background base within a search radius; the
// differences are written into the control points as ..DIFF_X, ..DIFF_Y,
// ..DIFF_XY, ..DIFF_Z and ..DIFF_XYZ (map value minus control value, X north).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LC_Typer.h"

class CTirbo;

enum class KK_VARIANT { Punkt, Linje, Kurve, Hoydekurver };

struct KK_VALG {
    KK_VARIANT variant = KK_VARIANT::Punkt;
    std::u16string utvalgMaalt;    // selection of the control points
    std::u16string utvalgKart;     // selection of the map data
    double radius = 0.0;
    double minOst = 0.0, minNord = 0.0, maxOst = 0.0, maxNord = 0.0;  // the work area
    // Builds a selection block from a text; false (message shown) when refused.
    std::function<bool(CTirbo&, LC_UTVALG_BLOKK*, std::u16string_view)> byggUtvalg;
    std::function<bool(const LC_BGR&)> gruppeErMed;  // foreground; unset admits all
    std::function<bool()> avbrutt;
    std::function<void(double total, double ferdig)> fremdrift;
};

struct KK_TELLERE {
    int32_t funnet = 0;
    int32_t ikkeFunnet = 0;
    bool avbrutt = false;
};

// The nearest position on the buffer group: distance, position, height
// (-99999 when none) and whether it is a vertex. False for a group without
// points.
bool KK_NaermestePosisjon(CTirbo& base, int16_t type, double e, double n, double* avstand, double* pe,
                          double* pn, double* hoyde);

// Runs one variant; the summary text, empty when a selection was refused.
std::u16string KK_Kartkontroll(CTirbo& f, CTirbo& b, const KK_VALG& valg, KK_TELLERE* tellere);
