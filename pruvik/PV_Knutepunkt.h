#pragma once
// Stage 3, the node control: the points that carry a node number, the node
// statistics and the groups that can be merged.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CTirbo;
struct LC_FILADM;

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

// The element lists of the groups with node points, found on a reader of
// the file base while the walk goes on, for the merging section to take:
// the work for it, made afresh for each file; its undoing, once the reader
// is done; and how many lists the last section took from it.
struct Underveisdel;
Underveisdel qc_elementerUnderveis();
void qc_glemElementerUnderveis();
int32_t qc_elementerUnderveisBrukt();
// The merging section's pairs, found on that reader at the end of its last
// walk from the node points it finds there and the element lists above; the
// section takes them when those nodes are its own (else it finds them
// itself), and the undoing above is theirs too; and how many times the last
// section took them.
Underveisdel qc_sammenslaaingUnderveis();
int32_t qc_sammenslaaingUnderveisBrukt();

} // namespace pruvik
