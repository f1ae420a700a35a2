#pragma once
// The handlers of the WFS layer and the place search: "Fil/WFS" (the long
// job "Åpne WFS" with its dialog) and "Tegn/Søk" (the search dialog, then
// the zoom job).
#include <cstdint>
#include <string>

#include "Kommandoregister.h"

// The handler of a web command (null for other ids).
KommandoFunk WebHandlerFor(uint32_t id);
// The properties of the WFS layer of the id, as a long job (the data-source
// pane); false when the id names no WFS layer.
bool KjorWfsEgenskaperKommando(const std::u16string& lagId);
