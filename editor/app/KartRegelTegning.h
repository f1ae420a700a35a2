#pragma once
// The command file the default layers draw by: the environment variable
// KOVLA_TEGNEREGLER names it until the command-file dialog exists; without
// it the draw rules an install puts in the program folder.
#include <string>

// The sample's draw rules as the install names them in the program folder.
inline constexpr char kInstallerteTegneregler[] = "Eksempel.kom";

// The command file of the environment (KOVLA_TEGNEREGLER); when unset, the
// program folder's installed draw rules when they are there; else empty.
std::u16string KommandofilFraMiljo();
// The default layers ("Datalag-1", "Datalag-2") draw by this file from
// their next drawing; an empty name: without a command file.
void InstallerRegelTegning(std::u16string kommandofil);
