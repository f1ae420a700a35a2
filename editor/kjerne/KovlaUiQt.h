#pragma once
// The shell's windows over the Qt layer: window messages through plat::qt's
// handle table, the notice as a small dialog on the UI thread, beeps and
// documents through the desktop. The program calls InstallerKovlaUiQt once
// its QApplication exists; it also routes plat::notify's boxes to the UI
// thread, and leaves out those that nobody can answer (Ubetjent.h), its own
// message boxes too (UbetjentBoksFilter.h).
void InstallerKovlaUiQt();
