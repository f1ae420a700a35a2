#pragma once
// Stage 3, the node control: the points that carry a node number, the node
// statistics and the groups that can be merged.
#include <cstdint>

namespace pruvik {

int16_t knutepunktkontroll();

} // namespace pruvik
