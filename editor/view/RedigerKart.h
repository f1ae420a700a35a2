#pragma once
// The group in the foreground base's buffer erased from the map before an
// edit (drawn in white) and drawn again by its rules afterwards, in the
// foreground layer's picture, so that the change stays through every
// composing of the window until the layer is drawn anew; the caller then
// composes the window (CLagAdmin::SettSammenSkjerm). Nothing is drawn
// before the layer has a picture of the window.
#include <cstdint>

void Vi_SlettGruppeFraKart(int32_t forste, int32_t siste);
void Vi_TegnGruppePaaKart(int32_t forste, int32_t siste);
