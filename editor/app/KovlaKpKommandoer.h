#pragma once
// The handlers of the node-point checks of the KP menu: the settings dialog
// on the UI thread, then the check queued as a long job with its values in
// memory.
#include <cstdint>
#include <functional>

#include "Kommandoregister.h"

struct BT_VALG;
struct KPX_VINDU;

// The map view window's extent; everything when there is no view.
KPX_VINDU KpVisningsvindu();

// The handler of a node-point check command (null for other ids).
KommandoFunk KpHandlerFor(uint32_t id);

// How the modeless error-report window is closed before a check writes its
// work lists (set by that window; unset: none is open).
void SettFeilRapportLukker(std::function<void()> lukk);

// The arc tangent check's dialog on the UI thread. On Start the values are
// stored and applied, the error-report window is closed and the values are
// put into the check's options; false on Avbryt (nothing changes).
bool KpBuetangentDialog(BT_VALG& valg);
