#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "DrawTypes.h"

// A line's pen with its background, as GH_Tegner::GH_VelgLinjepenn sets
// them. A caller that sets the same few again and again (a redraw) keeps
// them: the engine notes in each where it keeps the pen built, and finds
// it there the next time without comparing. Set up once, then left as it is.
struct GH_Linjepenn {
    int16_t bkMode = 1;
    plat::qt::ColorRef bkColour = 0;
    int32_t style = 0, endCap = 0, join = 0;
    uint32_t width = 0;
    int32_t brushStyle = 0;
    plat::qt::ColorRef colour = 0;
    int32_t hatch = 0;
    uint32_t dashCount = 0;
    std::array<uint32_t, 12> dashes{};
    // The engine's: the built pen's place and its build (0: none).
    mutable size_t plass = 0;
    mutable uint64_t bygg = 0;
};
