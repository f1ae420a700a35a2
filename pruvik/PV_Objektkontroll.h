#pragma once
// Stage 5, the object and property control: classification of each group by
// the product's selections, its elements against the object definition, the
// geometry types and the multiplicity, and the sections of the stage.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PV_Indeks.h"

namespace pruvik {

// The object-type index and the selection block of the run.
int16_t byggObjekttyperOgUtvalg();
void frigiObjekttyperOgUtvalg();
int16_t objektkontroll();
// Back to the load state (the operator notes counted again).
void nullstillObjektkontroll();

// Whether a value is allowed by INTERVAL and OP for a value type letter.
bool qc_verdiIIntervall(std::u16string_view verdi, std::u16string_view intervall,
                        std::u16string_view op, char16_t type, std::u16string_view element);

// The names of the selections that pick the group read last, in the order
// that stepping through the block gives them; worked out once a group.
const std::vector<const char16_t*>& qc_gruppeUtvalg();
// Whether the lists of rejected groups take the selections found in the walk
// rather than reading each group again (on by default; tests compare the two).
void qc_settKjenteUtvalg(bool paa);

// The object types of each surface's boundary lines, for section 5.5, found
// on a reader of the file base while the walk goes on; its undoing; and how
// many the last walk took from it.
struct Underveisdel;
Underveisdel qc_grensetyperUnderveis();
void qc_glemGrensetyperUnderveis();
int32_t qc_grensetyperUnderveisBrukt();

// The source definition merged into the target.
void qc_flettDefinisjon(Objektdefinisjon& maal, const Objektdefinisjon& kilde);

} // namespace pruvik
