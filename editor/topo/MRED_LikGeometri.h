#pragma once
// Geometry matching: every point of the foreground's lines and arcs that has
// background geometry within the tolerance is listed in a ".fmg" work list
// per data file and highlighted; no coordinate is changed.
#include <cstdint>
#include <functional>
#include <string>

#include "LC_Typer.h"

class CTirbo;

// Results of one point.
inline constexpr int MRED_IKKE_FUNNET = 1;
inline constexpr int MRED_LIK = 2;        // already on a background vertex
inline constexpr int MRED_INNENFOR = 3;   // background geometry within the tolerance

struct MRED_VALG {
    double toleranse = 0.1;
    int16_t metode = 1;  // 0 exact, 1 connected (minimum distance unit x sqrt 2)
    bool loggIkkeFunnet = false;
    std::function<bool(const LC_BGR&)> gruppeErMed;
    std::function<bool()> avbrutt;
    // Points fra..til of the foreground group in the buffer, highlighted.
    std::function<void(const LC_BGR&, int32_t fra, int32_t til, uint32_t rgb)> tegnPunkter;
    std::function<void(double ost, double nord, uint32_t rgb)> tegnSymbol;
};

struct MRED_RESULTAT {
    int32_t antall = 0;
    bool avbrutt = false;
    bool ingenBakgrunn = false;  // nothing done (message 941)
    std::u16string tekst;
};

// The result for point pnr (east e, north n) of the foreground group fGr
// against the background base: t the tolerance, m the minimum distance.
int MRED_FinnLikGeometri(CTirbo& f, CTirbo& b, const LC_BGR& fGr, int32_t pnr, double e, double n, double t,
                         double m, int32_t noyaktighet, const MRED_VALG& valg);

MRED_RESULTAT MRED_LikGeometri(CTirbo& f, CTirbo& b, const MRED_VALG& valg);
