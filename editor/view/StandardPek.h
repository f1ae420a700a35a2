#pragma once
// The standard pointer tool (slot 0): a left click or a dragged box makes a
// group current (a click again at the same place steps to the next group
// there; Ctrl picks from the layers whose pick flag is off), the middle
// button drags the map. Also the pointing at a group near a position for
// other tools, and the area read-out of the current group.
#include <array>
#include <cstdint>

#include "Pekeverktoy.h"

// What the pointer job needs, copied at the button release: the job never
// reads the tool's record, which the next press changes or a tool switch
// frees.
struct ViPekeJobb {
    std::array<double, 2> x{};
    std::array<double, 2> y{};
    int16_t antall = 0;
    bool ctrl = false;
    bool tegningAvbrutt = false;
    // The pointing box (its centre chooses the current point).
    std::array<double, 4> boks{};
};

// The pointing box kept between clicks.
std::array<double, 4> ViHentPekeboks();

int Vi_PekeMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_TegnGummistrikk(VinduId vindu, VI_PEKEVERKTOY* slot);
// The body of the job "UtforPek".
void Vi_UtforPek(const ViPekeJobb& jobb);
// Makes the valid group near (x, y) whose nearest point is nearest current,
// that point its current point; tolerance in mm.
bool Vi_PekPaaGruppe(double toleranseMm, double x, double y);
// The area read-out of the current group in the status bar; the text.
std::u16string ViArealTekst(double areal);
void Vi_VisAreal(bool merk);
// How the pointer job is queued (tests run it at once); default: the
// long-job queue, kind 4.
void ViSettPekeJobbKo(void (*ko)(const ViPekeJobb&));
