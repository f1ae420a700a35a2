#pragma once
// A message box that the program opens itself (QMessageBox, not through
// plat::notify) where nobody can answer it (Ubetjent.h): its title and text
// go to the log, the failure is marked, and it is answered with its default
// button as soon as it shows. Installed once per QApplication.
void InstallerUbetjentBoksFilter();
