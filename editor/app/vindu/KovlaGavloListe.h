#pragma once
// "Administrer uttrekk..." (Fil/Gavlo/Admin): the extract list over the
// extract root of the settings.
#include <cstdint>
#include <filesystem>

#include "Kommandoregister.h"

// The handler of the extract-list command (null for other ids).
KommandoFunk KovlaGavloListeHandler(uint32_t id);

// The extract root: the registry's "GavloKatalog" under the Gavlo key, else
// "Gavlo" in the program's data folder.
std::filesystem::path GavloUttrekksrot();
