#pragma once
// The settings commands: "Fil/Oppsett" (the settings dialog and what its OK
// changes beyond the settings record), "Fil/Tekstfil", the login of the
// portal access service from the user tool bar, and the login button.
#include <cstdint>

#include "Kommandoregister.h"

KommandoFunk KovlaOppsettHandler(uint32_t id);

// Gives the web layers the stored credentials of the settings record (where
// the login dialog keeps them, enciphered) and the login dialog to offer
// when a closed service needs a user. At start-up and after every login.
void InstallerPaskoBruker();

// The login button of the user tool bar: the stored user (deciphered) as its
// text and the image of the logged-in state, else no text.
void OppdaterPaskoKnapp();
