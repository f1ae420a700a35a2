#pragma once
// Stage 4, the surface control: boundary transitions, references, node
// numbers at the joints, representation points, and the three sections.
#include <cstdint>
#include <string>
#include <string_view>

class CTirbo;
struct LC_FILADM;

namespace pruvik {

int16_t flatekontroll();

// The transitions between the boundaries of the surfaces found ahead, on the
// file base's thread while nothing else uses it, for the stage to take at its
// turn when the file and the heights asked for are the same; glem drops them.
void qc_flateOvergangerForut(CTirbo& t, LC_FILADM& fil, bool hoyder);
void qc_glemFlateOvergangerForut();

// Each surface's references, for the stage's three sections, and whether
// its first point lies in it, for section 4.3, found on a reader of the file
// base while the walk goes on (it reads the surface's boundaries); its
// undoing; and how many the last walk took from it.
struct Underveisdel;
Underveisdel qc_representasjonspunktUnderveis();
void qc_glemRepresentasjonspunktUnderveis();
int32_t qc_representasjonspunktUnderveisBrukt();
// Whether a surface's references, when the reader had none, are read once
// for the three parts of its walk (on by default; tests compare each part
// reading them again).
void qc_settReferanserEnGang(bool paa);

// A row of section 4.2 as "    %6ld:  %-15.15s %6ld: %6ld: %s\n" writes it,
// made by hand into ut: a file of surfaces has a row for most of them.
void qc_flateRad(std::u16string& ut, int32_t serienr, int16_t type, int32_t ref1, int32_t ref2,
                 std::u16string_view kommentar);

} // namespace pruvik
