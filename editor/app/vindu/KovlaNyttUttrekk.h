#pragma once
// The commands of a new central-database extract: "Nytt uttrekk..." (the
// new-extract dialog, then the job that makes the extract folder) and
// "Avbryt uttrekk" (the pending extract thrown away).
#include <cstdint>

#include "Kommandoregister.h"

// The handler of a new-extract command (null for other ids).
KommandoFunk NyttUttrekkHandlerFor(uint32_t id);
