#pragma once
// Parallel groups at node points: lines (or arcs) that leave a node in the
// same direction, reported and, in mode 2, the simple duplicates corrected;
// and the driver that computes and stores one node point.
#include <cstdint>
#include <functional>
#include <vector>

#include "KPX_HovedRute.h"

class CTirbo;
class CRapportFil;

// The run's values, in memory.
struct KP_PARALLELL_VALG {
    int16_t modus = 0;          // 0 ignore, 1 show, 2 correct
    double maksVinkel = 0.0;    // gon
    double framsyn = 10.0;      // look-ahead along the group
    double markorLengde = 0.0;  // length of the direction line at a finding
    bool lagRapport = false;    // ".fks" lines (not in mode 2)
    std::function<bool(const LC_BGR&)> gruppeErMed;                // unset admits every group
    std::function<bool(double ost, double nord)> iKontrollRegion;  // unset: everywhere
    // A finding: marker at the node and a line of the given length along a
    // direction (radians, from east counter-clockwise).
    std::function<void(double ost, double nord, double retning, double lengde)> marker;
};

// One group leaving the node.
struct KP_AVGANG {
    LC_BGR bgr;
    int16_t type = 0;
    int32_t pnr = 0;        // at the node
    int32_t fjernPnr = 0;   // the point the walk reached
    int32_t antPkt = 0;
    double retning = -9999.0;  // radians, -9999 when none
};
inline constexpr int KP_MAKS_AVGANGER = 25;

// The departures at the node, at most 25; sets user bit 5 (start) and 4
// (end) of the groups whose ends were taken.
std::vector<KP_AVGANG> KP_FinnAvganger(CTirbo& base, double ost, double nord, int16_t kp,
                                       const KP_PARALLELL_VALG& valg);
// Reports the parallel pairs at the node (and corrects them in mode 2);
// *antParallelle counts the findings less the corrected ones.
void KP_SjekkParallelle(CTirbo& base, double ost, double nord, int16_t kp, const KP_PARALLELL_VALG& valg,
                        int32_t* antParallelle, CRapportFil* rapport, std::vector<KPX_RESULTATPUNKT>* resultat);
// Corrects the pair i, k of the departures when it is a simple duplicate.
void KP_RettParallelle(CTirbo& base, double ost, double nord, const KP_PARALLELL_VALG& valg,
                       std::vector<KP_AVGANG>& avganger, size_t i, size_t k, int32_t* antParallelle);

// Computes the node point at the position from the foreground base's groups
// (GP_Miljo) and stores it; true when it was stored.
bool KP_BeregnKnutepunkt(double ost, double nord, const LC_BGR* bgr = nullptr);
// The node points stored since the program started.
int32_t& KP_AntallLagredeKp();
