#pragma once
// The handlers of the surface checks of the Flate menu: the settings
// dialogs on the UI thread, then the check queued as a long job.
#include <cstdint>

#include "Kommandoregister.h"

// The handler of a surface-check command (null for other ids).
KommandoFunk FlateHandlerFor(uint32_t id);
