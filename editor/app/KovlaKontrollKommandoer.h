#pragma once
// The handlers of the comparison, change-marking, equal-geometry, map-control
// and cross-profile commands; their marks go to the check marks' store.
#include <cstdint>

#include "Kommandoregister.h"

class QMenu;

// The handler of one of these commands (null for other ids); the map-control
// commands have no registry name.
KommandoFunk KontrollHandlerFor(uint32_t id);
// The submenu "&Kartkontroll (Målt)" added to the check menu.
void LeggTilKartkontrollMeny(QMenu* kontroll);
