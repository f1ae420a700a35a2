#pragma once
// The intersection engine run on a base: the line and curve groups of the
// window that take part, their findings classified and counted, one ".fks"
// line per finding beside the data file, and the point groups of the result
// file described line by line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "KPX_Skjaering.h"

class CTirbo;

// The job's values, kept in memory for the run (never in the user's stored
// settings).
struct KPX_KJOERING {
    bool kunEgenkryssing = false;
    int16_t dobbelpunktNivaa = 0;  // above 0: double points counted, not reported
    int16_t spikerNivaa = 0;       // above 0: spikes counted, not reported
    bool skrivRapport = false;     // ".fks" lines
    bool bareUtvalg = false;       // a selection is active: group bit 1 is needed too
    std::function<bool(const LC_BGR&)> gruppeErMed;  // unset admits every group
    std::function<bool()> avbrutt;
    std::function<void(double ost, double nord, KPX_TYPE type)> tegnMarkering;
    // The line of a spike marker, from the finding to the point before.
    std::function<void(double ost1, double nord1, double ost2, double nord2)> tegnStrek;
    // The step texts and the outlines of the strips, shown only with visStatus.
    bool visStatus = false;
    std::function<void(std::u16string_view)> status;
    std::function<void(double prosent)> fremdrift;
    std::function<void(const KPX_VINDU& rute, uint32_t farge)> tegnRute;
    // The closing text (error colour); it names the result file when
    // resultatMelding is set.
    std::function<void(std::u16string_view)> sluttStatus;
    bool resultatMelding = false;
    // The periodic copy of the drawing to the screen: on at the start, off
    // on every way out.
    std::function<void(bool paa)> oppfrisk;
};

struct KPX_TELLERE {
    int32_t egenkryssinger = 0;  // special ones included
    int32_t doblePunkt = 0;
    int32_t spiker = 0;
    bool bue = false;            // an arc group was met; arcs take no part here
};

// One point group of the result file: its GINFO lines and its coordinate.
struct KPX_RESULTATPUNKT {
    std::vector<std::u16string> ginfo;
    double ost = 0.0;
    double nord = 0.0;
    double hoyde = KPX_INGEN_HOYDE;
    KPX_TYPE type = KPX_TYPE::Ingen;
};

// The number of findings after clean-up; 0 when no group takes part or the
// run was aborted.
int32_t HovedRute(CTirbo& base, const KPX_VINDU& vindu, const KPX_KJOERING& valg, KPX_TELLERE* tellere,
                  std::vector<KPX_RESULTATPUNKT>* resultat);
