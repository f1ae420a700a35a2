#pragma once
// Stage 1, the format check, and stage 2, the group-wise content check,
// with the head check 1.1 and the sections they write.
#include <cstdint>
#include <string_view>

namespace pruvik {

int16_t formatsjekk();
int16_t innholdssjekk();
int16_t hodekontroll();

// The current group's tokens as a block of lines with the prefix.
void qc_skrivGruppe(std::u16string_view prefiks);
void qc_skrivHodeForklaring();

} // namespace pruvik
