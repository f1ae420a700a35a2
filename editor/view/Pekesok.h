#pragma once
// The pick list of groups under the pointer (the pointing search): every
// drawn group near a click or in a dragged box, over the layers in their
// order, points before lines before areas within a layer. A click again
// inside the last search box steps to the next hit; after the last hit the
// list gives nothing once and then starts again.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "LC_Typer.h"
#include "cRegion.h"

class CTirbo;
class cDatalag;

struct Treff {
    size_t lagIndeks = 0;
    int32_t lagType = 0;
    bool merket = false;
    int16_t navn = 0;
    uint16_t info = 0;
    int32_t kategori = 5;
    int32_t valgt = 0;
    LC_BGR bgr;
    // The layer holds the base alive while the hit is kept.
    std::shared_ptr<cDatalag> lag;
    CTirbo* base = nullptr;
    double ost = -999999.999;
    double nord = -999999.999;
};

// The category of a group kind: 0 points, 1 lines, 2 chains, 3 areas, 4
// rasters, 5 every other.
int32_t TreffKategori(int16_t navn);

class cTreffliste {
public:
    static constexpr size_t kMaksTreff = 100;

    // The next hit for the pointer's box (mode 0: the layers whose pick flag
    // is on; 1: those whose flag is off), or none.
    std::optional<Treff> NesteTreff(double minA, double minN, double maxA, double maxN, uint8_t modus);
    void Samle();
    // What the last search found and its box (tests and the "nothing found"
    // drawing).
    std::vector<Treff> Treffene() const;
    std::array<double, 4> Sokeboks() const;

private:
    mutable std::mutex laas_;
    std::vector<Treff> treff_;
    bool fersk_ = true;
    size_t markor_ = 0;
    std::array<double, 4> boks_{};
    cRegion region_;
    uint8_t modus_ = 0;
};

// The program's one pick list.
cTreffliste& Pekesok();
