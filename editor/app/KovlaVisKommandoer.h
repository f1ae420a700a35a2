#pragma once
// The handlers of the view set-up, the tool set-up, the user buttons and
// the group-information pane's toggle.
#include <cstdint>

#include "Kommandoregister.h"

KommandoFunk KovlaVisHandlerFor(uint32_t id);
