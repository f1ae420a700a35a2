#pragma once
// The map view drawn by the draw rules of a command file: installs the view's
// drawing hook that draws the background base and then the foreground base
// by the rules. Until the layers have their own command files, one file
// serves both bases; the environment variable KOVLA_TEGNEREGLER names it.
#include <string>

// The command file of the environment (KOVLA_TEGNEREGLER), empty when unset.
std::u16string KommandofilFraMiljo();
// Installs the hook for the command file; an empty name removes it (the
// view draws outlines). A file that cannot be read leaves the outlines too.
void InstallerRegelTegning(std::u16string kommandofil);
