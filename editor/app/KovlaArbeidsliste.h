#pragma once
// The work-list window and the commands around it: "Vis/Arbeidsliste", the
// selection work lists ("Utvalg/LagArbeidsliste", "Utvalg/FraArbeidsliste"),
// the check commands without a check of their own (the change logs and the
// map-error service's pages), and the closing of the window before every
// command that writes new work lists.
#include <cstdint>
#include <string_view>

#include "Kommandoregister.h"

class dlgFeilRapport;

// The handler of one of these commands (null for other ids). A command that
// writes work lists gets its own handler wrapped so that the window closes
// first.
KommandoFunk ArbeidslisteHandlerFor(uint32_t id);
// The open window, null when none.
dlgFeilRapport* HentArbeidslisteVindu();
// "Vis/Arbeidsliste": opens the window, or closes it when it is open.
void VisArbeidsliste();
// Deletes the window without keeping its state (from any thread).
void LukkArbeidslisteVindu();
// Whether the command writes new work lists.
bool SkriverArbeidslister(uint32_t id);
// Queues the job that makes the open data file of the foreground base the
// current group's file and moves to the group of the serial number; false,
// and nothing queued, when the document's snapshot has the file not open.
bool GaaTilSerienummer(std::u16string_view sti, int32_t snr, std::u16string_view jobbnavn);
