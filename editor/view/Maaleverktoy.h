#pragma once
// The measuring tools of the view: the length and radius of the current
// group, the direction and distance between two pointed points (tool "Vis
// distanse", slot 5) and the area of a clicked polygon (tool "Vis areal",
// slot 66). Results go to the status bar's message pane.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Pekeverktoy.h"

// The read-out texts.
std::u16string ViLengdeTekst(double flat, const double* skraa);
std::u16string ViRadiusTekst(double radius);
std::u16string ViDistanseTekst(double retningGon, double avstand, bool snappetForste, bool snappetAndre);
std::u16string ViArealFerdigTekst(double areal);

// Job bodies of "Vis lengde", "Vis radius" and "Vis areal".
void VisLengde();
void VisRadius();
void VisArealAktuell();

// The distance tool's record. The tool alone (on the UI thread) writes it;
// the jobs get copies.
struct ViDistansedata : ViVerktoydata {
    double ost[2] = {};
    double nord[2] = {};
    int16_t antall = 1;
    bool snappetForste = false;
    bool snappetAndre = false;
    bool velgGruppe = false;
    // A first-click job is out: clicks wait for its answer.
    bool venter = false;
    // This run of the tool, so that an answer for an earlier run is dropped.
    uint64_t kjoring = 0;
};

void Vi_DistanseStart(VI_PEKEVERKTOY* slot);
int Vi_DistanseMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_DistanseSlutt(VinduId vindu, VI_PEKEVERKTOY* slot);
// The body of "Vise distanse" for a copy of the record.
void VisDistanseJobb(ViDistansedata kopi);

// The area tool.
inline constexpr int16_t kViArealMaks = 1000;
struct ViArealdata : ViVerktoydata {
    std::vector<double> ost = std::vector<double>(kViArealMaks);
    std::vector<double> nord = std::vector<double>(kViArealMaks);
    int16_t antall = 1;
    bool ferdig = false;
};
void Vi_ArealStart(VI_PEKEVERKTOY* slot);
int Vi_ArealMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_ArealSlutt(VinduId vindu, VI_PEKEVERKTOY* slot);

// The position snapped by the slot's keys (the snap routine).
void ViSnappPosisjon(VI_PEKEVERKTOY* slot, double& x, double& y, bool& snappet, int32_t& kp);
// The two-point rubber band of the distance and street-image tools: the
// snapshot back, then with two points the inverted line, the snap marker at
// the second point and the status text, with one the marker at the first.
void ViToPunktStrikk(VI_PEKEVERKTOY* slot, const ViDistansedata& d, bool snappet, int32_t kp,
                     const std::u16string& tekst);
