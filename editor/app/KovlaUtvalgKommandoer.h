#pragma once
// The handlers of the Utvalg menu: the dialogs that come before a job run
// on the UI thread, the rest of the work is queued as the job "Utvalg"
// ("UtvalgPinfo" for the point-information selection).
#include <cstdint>

#include "Kommandoregister.h"

// The handler of a selection command (null for other ids).
KommandoFunk UtvalgHandlerFor(uint32_t id);
// The selection's pointer tool and its map drawing installed (once the
// view exists).
void InstallerUtvalg();
