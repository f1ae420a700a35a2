#pragma once
// The command file the default layers draw by: the environment variable
// KOVLA_TEGNEREGLER names it until the command-file dialog exists.
#include <string>

// The command file of the environment (KOVLA_TEGNEREGLER), empty when unset.
std::u16string KommandofilFraMiljo();
// The default layers ("Datalag-1", "Datalag-2") draw by this file from
// their next drawing; an empty name: without a command file.
void InstallerRegelTegning(std::u16string kommandofil);
