#pragma once
// The settings commands: "Fil/Oppsett" (the settings dialog and what its OK
// changes beyond the settings record), "Fil/Tekstfil", the login of the
// portal access service from the user tool bar, and the login button.
#include <cstdint>
#include <optional>
#include <string>

#include "Kommandoregister.h"

class CKovlaDoc;
class cOppsett;

KommandoFunk KovlaOppsettHandler(uint32_t id);

// What the program settings give the bases, as a copy: the record may
// change before a job hands it on.
struct cArbeidsoppsett {
    std::optional<std::u16string> idxKatalog; // none: the bases keep theirs
    bool brukArbeidskoordsys = false;
    int16_t arbeidskoordsys = 0;

    static cArbeidsoppsett Fra(const cOppsett& o, bool medIdxKatalog);
};

// Hands the index folder and the working coordinate system to the layer
// administration and its bases, under the base lock: the start, before any
// file opens, and the jobs of Fil/Oppsett and of the previous settings. The
// open files are fitted to a changed system by the job that follows
// (StartTilpassArbeidskoordsys).
void GiBaseneArbeidsoppsett(CKovlaDoc& doc, const cArbeidsoppsett& a);

// Gives the web layers the stored credentials of the settings record (where
// the login dialog keeps them, enciphered) and the login dialog to offer
// when a closed service needs a user. At start-up and after every login.
void InstallerPaskoBruker();

// The login button of the user tool bar: the stored user (deciphered) as its
// text and the image of the logged-in state, else no text.
void OppdaterPaskoKnapp();
