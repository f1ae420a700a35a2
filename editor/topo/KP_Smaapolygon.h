#pragma once
// The small-polygon check of the line data in the view window: crossings
// (the intersection engine, then the arc pass), double points, spikes and
// parallel groups at node points; each ignored, shown or corrected as the
// user chose. Findings are marked, written to the ".fks" work lists and on
// request as point groups to "KpX-Res.sos"; a summary line ends the run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "KPX_HovedRute.h"

class CTirbo;

struct KP_SMAAPOL_TELLERE {
    int32_t kryssinger = 0;
    int32_t rettet = 0;  // crossings corrected in mode 2; no pass raises it yet
    int32_t egenkryssinger = 0;
    int32_t doble = 0;
    int32_t dobleFjernet = 0;
    int32_t parallelle = 0;
    int32_t spiker = 0;
    int32_t spikerFjernet = 0;
    bool avbrutt = false;
};

// The job's values, in memory for the run (never the user's stored
// settings).
struct KP_SMAAPOL_VALG {
    int16_t modusKryssing = 1;   // 0 ignore, 1 show, 2 correct arc crossings
    int16_t modusDoblePkt = 0;   // 0, 1, 2 remove
    int16_t modusParallell = 0;  // 0, 1, 2 correct
    int16_t modusSpiker = 0;     // 0, 1, 2 remove
    double maksVinkel = 0.5;     // gon
    double sokeradius = 0.0;     // its absolute value is used
    double fremsyn = 10.0;       // look-ahead distance of the parallel test
    bool kunEgenkryssing = false;
    bool lagRapport = true;      // ".fks" files
    bool nullstill = true;
    bool rapportZozo = true;     // the result file
    std::u16string resultatfil;  // absolute path; empty: "KpX-Res.sos" beside the first data file
    bool resultatMelding = false;  // the engine's closing text names the result file
    bool visStatus = true;       // the engine's step texts
    bool bareUtvalg = false;     // a selection is active
    KPX_VINDU vindu;
    double maalestokk = 1000.0;  // the view's scale factor

    std::function<bool(const LC_BGR&)> gruppeErMed;               // unset admits every group
    std::function<bool(double ost, double nord)> iKontrollRegion;  // unset: everywhere
    std::function<bool(std::u16string_view fil)> filErAapen;      // the result file open in a base
    // Drawing: a marker symbol, a line, a strip outline, the periodic
    // refresh.
    std::function<void(double ost, double nord, int16_t symbol, int32_t storrelse)> marker;
    std::function<void(double ost1, double nord1, double ost2, double nord2)> strek;
    std::function<void(const KPX_VINDU& rute, uint32_t farge)> tegnRute;
    std::function<void(bool paa)> oppfrisk;
};

// The job "Småpol-kontroll"; returns the summary line (also shown and
// logged). The counters are filled when given.
std::u16string RettAllKp(CTirbo& base, const KP_SMAAPOL_VALG& valg, KP_SMAAPOL_TELLERE* tellere = nullptr);

// The summary line of a run with these modes.
std::u16string KP_SmaapolSammendrag(const KP_SMAAPOL_VALG& valg, const KP_SMAAPOL_TELLERE& t);
