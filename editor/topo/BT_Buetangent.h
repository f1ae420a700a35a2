#pragma once
// The arc tangent check: at each end of every arc in the window, the arc's
// tangent against the direction of the lines and arcs of the same data file
// that meet it there. Ends that differ by more than the tolerance are
// findings (".fkb" report, result file "KpBuetangent_Res.sos"); ends that
// agree with a meeting group are marked as such.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "KPX_HovedRute.h"

class CTirbo;
class CRapportFil;

inline constexpr uint32_t BT_FARGE_FEIL = 0xFF00FF;
inline constexpr uint32_t BT_FARGE_OK = 0xC100;

// The run's values, in memory.
struct BT_VALG {
    double maksVinkel = 0.5;            // gon
    bool rapportArbeidsliste = true;    // ".fkb" report files
    bool nullstillArbeidsliste = false;
    bool rapportZozo = false;           // "KpBuetangent_Res.sos" beside the first arc's data file
    KPX_VINDU vindu;
    std::function<bool(const LC_BGR&)> gruppeErMed;  // unset admits every group
    std::function<bool()> avbrutt;
    std::function<void(double prosent)> fremdrift;
    // A marker at an arc end; for a finding (BT_FARGE_FEIL) with the tangent
    // direction in gon, else -1.
    std::function<void(double ost, double nord, uint32_t farge, double tangentGon)> marker;
};

struct BT_RESULTAT {
    int32_t feil = 0;
    int32_t buer = 0;
    bool avbrutt = false;
    std::u16string melding;           // the closing status text
    std::u16string resultatfil;       // written result file, empty when none
};

// The difference of two undirected directions (gon), 0 to 100.
double BT_Vinkelavvik(double a, double b);
// The buffer arc's tangent at the point, in gon folded into 200..400; false
// (and -1) when the arc geometry cannot be computed.
bool BT_Tangentretning(CTirbo& base, double ost, double nord, double* retning);
// True when every partner meeting the point agrees with the tangent t; the
// largest deviation and whether no partner met the point come out.
bool BT_SjekkNabo(CTirbo& base, double ost, double nord, const LC_BGR& bue, double h, double t, double maksVinkel,
                  const std::function<bool(const LC_BGR&)>& gruppeErMed, double* maksAvvik, bool* ingenPartner);
// Tests both ends of one arc; findings to the report and the result points.
void BT_SjekkGruppe(CTirbo& base, const LC_BGR& bue, CRapportFil* rapport, std::vector<KPX_RESULTATPUNKT>* resultat,
                    int32_t* feil, const BT_VALG& valg);
// The job over the arcs of the window.
BT_RESULTAT BT_SjekkBuetangentAll(CTirbo& base, const BT_VALG& valg);
