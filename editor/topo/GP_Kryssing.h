#pragma once
// Where an arc or a circle crosses the other line, arc and circle groups of
// the base: crossings with heights, each position reported once per whole
// millimetre in a run of the small-polygon check (marker, ".fks" line,
// result point).
#include <cstdint>
#include <functional>
#include <vector>

#include "KPX_HovedRute.h"

class CTirbo;
class CRapportFil;

// The run's values, in memory (the small-polygon check sets them for its
// run: without heights allowed, height method 1, no height limit).
struct GP_KRYSS_VALG {
    bool utenHoyde = true;               // groups without heights take part
    bool overforHoyde = false;           // a missing height taken from the other group
    int16_t hoydemetode = 1;             // 0 mean, 1 own height, 2 own and the other's
    double maksHoydedifferanse = 100000.0;
    int16_t skjaeringsmetode = 0;        // 1: signed difference
    bool rapportZozo = false;            // result points
    std::function<bool(double ost, double nord)> iKontrollRegion;  // unset: everywhere
    std::function<bool()> avbrutt;
    std::function<void()> avbryt;        // ends the running job (groups of different units)
    std::function<void(double ost, double nord)> marker;
};

// One crossing found on a group.
struct GP_KRYSSING {
    int32_t segment = 1;
    double ost = 0.0, nord = 0.0;
    double hoyde = KPX_INGEN_HOYDE, hoyde2 = KPX_INGEN_HOYDE;
    double hoydeEgen = KPX_INGEN_HOYDE, hoydeAnnen = KPX_INGEN_HOYDE;  // on each group
    double sortering = 0.0;
    double enhet = 0.0;
    LC_BGR annen;
};

// One group in the test.
struct GP_KRYSSGRUPPE {
    LC_BGR bgr;
    int16_t type = 0;
    int32_t snr = 0;
    double enhet = 0.0;
    std::vector<double> ost, nord, hoyde;  // a circle: its centre and height
    double vindu[4] = {};
    double sentrumOst = 0.0, sentrumNord = 0.0, radius = 0.0, start = 0.0, sveip = 0.0;
    std::vector<GP_KRYSSING> kryssinger;
};

// Mean of two heights (-99999 when one is missing); not ok when they differ
// by the limit or more.
double BeregnHoyde(double h1, double h2, double* diff, bool* ok, const GP_KRYSS_VALG& valg);

// The table of reported positions (whole millimetres) of the run.
void GP_NullstillKryssTabell();
int32_t GP_AntallRapporterteKryssinger();

// Tests the arc or circle g against the groups of its window that carry user
// bit 10; returns the number of crossings found on it. Height conflicts are
// counted in *hoydekonflikter when given.
int32_t GP_TestGr(CTirbo& base, const LC_BGR& g, const GP_KRYSS_VALG& valg, CRapportFil* rapport,
                  std::vector<KPX_RESULTATPUNKT>* resultat, int32_t* hoydekonflikter = nullptr);

// The arc pass of the small-polygon check: the lines, curves, arcs and
// circles of the window get user bit 10, the arcs and circles bit 7 too, and
// each arc and circle is tested (".fks" lines beside its data file when
// lagRapport). Returns the positions reported in the run so far.
struct SP_BUE_VALG {
    GP_KRYSS_VALG kryss;
    KPX_VINDU vindu;
    bool lagRapport = false;
    std::function<bool(const LC_BGR&)> gruppeErMed;  // unset admits every group
    std::function<void(double prosent)> fremdrift;
};
int32_t Sp_KryssingBue(CTirbo& base, const SP_BUE_VALG& valg, std::vector<KPX_RESULTATPUNKT>* resultat);
