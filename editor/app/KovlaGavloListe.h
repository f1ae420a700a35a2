#pragma once
// "Administrer uttrekk..." (Fil/Gavlo/Admin): the extract list over the
// extract root of the settings.
#include <cstdint>
#include <filesystem>

#include "Kommandoregister.h"

// The handler of the extract-list command (null for other ids).
KommandoFunk KovlaGavloListeHandler(uint32_t id);

// The extract root of the settings (as absolute path), the same folder new
// extracts are made in.
std::filesystem::path GavloUttrekksrot();

// A double click in the archive-log window: the current group moves to the
// serial number of the data file when that file is open in the editor
// ("Flytt til gruppe"); false, and nothing done, when it is not.
bool GavloArkivloggGaaTil(const std::filesystem::path& datafil, int32_t serienummer);
