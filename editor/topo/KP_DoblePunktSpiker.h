#pragma once
// Double points and spikes of one line group: reported, or removed in mode 2
// (double points with equal PINFO and height; spikes at points without a
// node-point number, or KP 997, on groups that do not run forth and back).
#include <cstdint>
#include <functional>
#include <vector>

#include "KPX_HovedRute.h"

class CTirbo;
class CRapportFil;

// The job's values, in memory for the run.
struct KP_DOBSPIK_VALG {
    int16_t dobbelModus = 0;     // 0 ignore, 1 show, 2 remove
    int16_t spikerModus = 0;     // 0 ignore, 1 show, 2 remove
    double sokeradius = 0.0;     // added to half the unit for double points
    double maksVinkel = 0.0;     // gon, the largest deviation from turning back
    KPX_VINDU vindu;             // only points inside are tested
    std::function<bool(double ost, double nord)> iKontrollRegion;  // unset: everywhere
    std::function<bool()> avbrutt;
    std::function<void(double ost, double nord)> marker;
    // The line of a spike marker, markerLengde long in the direction on.
    double markerLengde = 0.0;
    std::function<void(double ost1, double nord1, double ost2, double nord2)> strek;
};

struct KP_DOBSPIK_TELLER {
    int32_t spikerFunnet = 0;
    int32_t spikerFjernet = 0;
    int32_t dobleFunnet = 0;
    int32_t dobleFjernet = 0;
};

// True when the buffer group's point i equals point n + 1 - i all the way in
// (a group of one point counts as such).
bool KP_FramOgTilbake(CTirbo& base, int32_t antPkt, double enhet, const std::function<bool()>& avbrutt);

// Tests the group, changing it in mode 2; *antPkt follows the removals.
// Report lines go to rapport when it is open, result points to resultat.
void KP_SjekkDoblePunktOgSpiker(CTirbo& base, const LC_BGR& bgr, int32_t* antPkt, const KP_DOBSPIK_VALG& valg,
                                KP_DOBSPIK_TELLER* teller, CRapportFil* rapport,
                                std::vector<KPX_RESULTATPUNKT>* resultat);
