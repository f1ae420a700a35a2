#pragma once
// Windows open inside the screen's work area: a window placed partly off
// the screen (by a stored or computed position) is moved in, and one larger
// than the area is made to fit.
class QWidget;

// Moves (and, when it is larger, shrinks) the window into the work area of
// the screen it mostly lies on.
void HoldInnenforSkjerm(QWidget& vindu);
// Does so for every window the program shows (not menus, tool tips and
// other pop-ups, nor maximised windows). Once per application.
void InstallerSkjermgrense();
