#pragma once
// The node-point consistency check of the line network: every point with a
// node-point number must meet the other lines at that node exactly, with the
// same number, height and compatible PINFO; no other node point may lie
// closer than the tolerance; and no more lines than allowed may meet.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "KPX_Skjaering.h"
#include "LC_Typer.h"

class CTirbo;

// The job's values, in memory for the run (never in the user's stored
// settings).
struct KP_KONS_VALG {
    int16_t antallLovlig = 2;  // clamped to 2..25 when the job starts
    double toleranse = 0.0;
    bool feilmeldKpInniGruppe = false;
    bool hoydefeil = true;
    bool lagRapport = true;    // ".fkk" report files
    bool merkData = false;     // stamp 993/994/998 into the data
    bool konsistenssjekk = true;
    bool nabokontroll = false;
    bool maxAntallLinjer = false;
    bool knuteMotPunkt = false;  // point groups take part
    KPX_VINDU vindu;             // only points inside are tested
    std::function<bool(const LC_BGR&)> gruppeErMed;                 // unset admits every group
    std::function<bool(double ost, double nord)> iKontrollRegion;   // unset: everywhere
    std::function<bool()> avbrutt;
    std::function<void(double ost, double nord, int16_t symbol)> marker;
    std::function<void(double prosent)> fremdrift;
};

struct KP_KONS_TELLERE {
    int32_t konsistens = 0;
    int32_t hoyde = 0;
    int32_t pinfo = 0;
    int32_t nabo = 0;
    int32_t linjer = 0;  // nodes with more lines than allowed
    bool avbrutt = false;
};

// Runs the check on the live groups of the base; returns the summary line.
std::u16string KP_Konsistenssjekk(CTirbo& base, const KP_KONS_VALG& valg, KP_KONS_TELLERE* tellere);
// The summary line of a run with these parts chosen.
std::u16string KP_KonsSammendrag(const KP_KONS_VALG& valg, const KP_KONS_TELLERE& t);
// True when every attribute of the PINFO text (apart from ...KVALITET)
// agrees with the PINFO table and the table holds no others.
bool KP_PinfoStemmer(std::u16string_view pinfo);
