#pragma once
// The group in the foreground base's buffer erased from the map before an
// edit (drawn in white) and drawn again by its rules afterwards, on the map
// window's device lent to the foreground layer's rules. Nothing is drawn
// while the window lends nothing.
#include <cstdint>

void Vi_SlettGruppeFraKart(int32_t forste, int32_t siste);
void Vi_TegnGruppePaaKart(int32_t forste, int32_t siste);
