#pragma once
// The strips of the window that a pan or a resize has uncovered: the picture
// already shows the previous window, moved or cut; only what it does not
// cover is drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZoomPanorer.h"

// A terrain point as the list keeps it: north first.
struct ViNordOst {
    double nord = 0.0;
    double ost = 0.0;
    bool operator==(const ViNordOst&) const = default;
};

class cTegneomraader {
public:
    // Each point given as east and north.
    void LeggTilFirkant(const std::array<double, 8>& punkter);
    void SettOmriss(const std::array<double, 12>& punkter);
    void SettVindu(const std::array<double, 8>& punkter);

    const std::vector<std::array<ViNordOst, 4>>& Omraader() const { return omraader_; }
    const std::vector<ViNordOst>& Omriss() const { return omriss_; }
    const std::array<ViNordOst, 4>& Vindu() const { return vindu_; }
    // Both top and bottom, or both left and right, are uncovered (the window
    // grew on opposite sides): the whole window is to be drawn.
    bool Alt() const { return alt_; }
    void SettAlt(bool alt) { alt_ = alt; }

private:
    std::vector<std::array<ViNordOst, 4>> omraader_;
    std::vector<ViNordOst> omriss_;
    std::array<ViNordOst, 4> vindu_{};
    bool alt_ = false;
};

// The areas to draw for the surface's present window after the previous one
// (corners as the surface keeps them).
cTegneomraader ViBeregnAvdekket(const cTegneflate& flate, const ViHjorner& forrige);

// A strip of window pixels (x, y, width, height).
struct ViPikselStripe {
    int32_t x = 0, y = 0, bredde = 0, hoyde = 0;
    bool operator==(const ViPikselStripe&) const = default;
};

// The strips of a window of b x h pixels that its picture, moved by (dx, dy)
// pixels, leaves uncovered: a column on the side it moved away from, then a
// row across the rest. No strips when nothing moved; none at all (the whole
// window is to be drawn) when the move is a window or more.
std::optional<std::vector<ViPikselStripe>> ViPanStriper(int32_t b, int32_t h, int32_t dx, int32_t dy);
