#pragma once
// A single group drawn straight into the map window instead of into its
// layer's picture (the current group, a group found by a search): the rules
// draw through the window's own engine for the call (cSkjermTegning).
#include <cstdint>

class cTegneregler;

// What the window shows before the group is drawn over it.
enum : int16_t {
    TR_SKJERM_SOM_DEN_ER = 0, // as it is
    TR_SKJERM_SETT_SAMMEN = 1, // composed anew as the window does it (CLagAdmin::SettSammenSkjerm)
    TR_SKJERM_SIST_SATT_SAMMEN = 2, // the last composed picture copied back, with the overlays
};

// Draws the group in the buffer of the rules' base as TegnGruppe does, into
// the window surface of the layer administration, serialised by the window
// engine's lock; the rules have their own surface and engine again
// afterwards, also after an exception. False when there is no window to
// draw into (no administration, window surface or engine).
bool TegnGruppePaaSkjerm(cTegneregler& regler, int16_t hva, uint32_t farge, int32_t forste, int32_t siste,
                         int16_t oppdater);
