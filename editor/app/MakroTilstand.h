#pragma once
// The program-wide states of macros that the shell reads: whether a macro
// runs (and shows its dialogs), whether one is being recorded and the lines
// recorded so far, the stop flag of the running macro, and the two command
// ids of the macro player. The macro player and the recording commands set
// them; every thread may read them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool MakroKjorer();
void SettMakroKjorer(bool paa);
// A running macro still shows its dialogs.
bool MakroMedDialoger();
void SettMakroMedDialoger(bool paa);

bool MakroInnspillingPaa();
void SettMakroInnspilling(bool paa);
// The lines of the recording, in order (each "\r\n." and a command name, as
// the macro file holds them).
void LeggTilMakroLinje(std::u16string_view linje);
std::vector<std::u16string> HentMakroLinjer();
void TomMakroLinjer();

// Set when the running jobs are aborted while a macro runs; the macro player
// stops at its next command and clears it.
bool MakroStoppet();
void SettMakroStopp(bool paa);

// The id of the command a running macro is about to run, and the one id that
// the availability check lets through while a macro runs (0: none).
uint32_t HentMakroKommandoId();
void SettMakroKommandoId(uint32_t id);
uint32_t HentTillattMakroKommandoId();
void SettTillattMakroKommandoId(uint32_t id);
