#pragma once
// The message texts of the windows, the commands and the macros, added to
// the editor's message table once (any thread).
void LeggTilVinduTekster();
