#pragma once
// Stage 3, the node control: the points that carry a node number, the node
// statistics and the groups that can be merged.
#include <array>
#include <cstdint>
#include <vector>

namespace pruvik {

// One row of a node table of section 3.3: nodes of one order.
struct NodeRad {
    int32_t lag = 0, orden = 0;
    std::array<int32_t, 4> antall{};   // 3D, 2D ulik H, 2D, 2D/3D
};
using Nodetabell = std::vector<NodeRad>;

// Section 3.3 from the four tolerance steps' tables; the first step's
// counters are counted once per member point and are divided here.
void qc_skrivKnyttbare(std::array<Nodetabell, 4>& tabeller, int64_t punkter, double tol);

int16_t knutepunktkontroll();

} // namespace pruvik
