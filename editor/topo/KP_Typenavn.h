#pragma once
// The names of the group kinds in the check reports and result points, by
// the file base's name number ("PUNKT", "LINJE", ...; empty for a number
// without a name).
#include <cstdint>

const char16_t* KP_TypeNavn(int16_t type);
