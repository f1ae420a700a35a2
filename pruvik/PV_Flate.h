#pragma once
// Stage 4, the surface control: boundary transitions, references, node
// numbers at the joints, representation points, and the three sections.
#include <cstdint>

namespace pruvik {

int16_t flatekontroll();

} // namespace pruvik
