#pragma once
// Stage 4, the surface control: boundary transitions, references, node
// numbers at the joints, representation points, and the three sections.
#include <cstdint>

class CTirbo;
struct LC_FILADM;

namespace pruvik {

int16_t flatekontroll();

// The transitions between the boundaries of the surfaces found ahead, on the
// file base's thread while nothing else uses it, for the stage to take at its
// turn when the file and the heights asked for are the same; glem drops them.
void qc_flateOvergangerForut(CTirbo& t, LC_FILADM& fil, bool hoyder);
void qc_glemFlateOvergangerForut();

} // namespace pruvik
