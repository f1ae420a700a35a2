#pragma once
// The font descriptions of the settings (cLogFont, the fields of the classic
// LOGFONTW) to and from Qt's fonts. A height is in pixels of a screen of
// dpiY dots per inch: negative the character height, positive the cell
// height (taken as the character height here), 0 the default size. "MS Shell
// Dlg" (and "MS Shell Dlg 2"), the dialog font of the old system, is the
// desktop's own font.
#include <QtGui/QFont>

#include "cRegister.h"

QFont LogFontTilQFont(const cLogFont& font, double dpiY);
cLogFont QFontTilLogFont(const QFont& font, double dpiY);
