#pragma once
// Cursor, mouse capture, beep and screen resolution.
//
//   classic                          here
//   -------------------------------  ---------------------------------------
//   LoadCursor(0, IDC_...)+SetCursor setCursor(window, StdCursor::...)
//   SetCursor(wait) for a while      setBusyCursor(true / false)
//   SetCapture, ReleaseCapture       captureMouse(window), releaseMouse()
//   GetCapture                       mouseCapture()
//   ClipCursor(rect), ClipCursor(0)  confineCursor(window), freeCursor()
//   Beep(freq, ms), MessageBeep      beep()
//   GetDpiForWindow                  dpiOf(window)
//   MulDiv(n, dpi, 96)               scaleForDpi(window, n)
//
// The window calls act on the UI thread; from another thread they are queued
// there and return at once. A desktop may not let a program confine the
// pointer (Wayland, offscreen): confineCursor then captures the mouse only,
// which is what the map tools need (they get the moves outside the window).
// beep() rings the desktop's bell; pitch and length cannot be chosen.
#include <cstdint>

#include "Window.h"
#include "platform_qt_export.h"

namespace plat::qt {

enum class StdCursor : uint32_t {
    Arrow = 32512, IBeam = 32513, Wait = 32514, Cross = 32515, UpArrow = 32516, SizeNWSE = 32642,
    SizeNESW = 32643, SizeWE = 32644, SizeNS = 32645, SizeAll = 32646, No = 32648, Hand = 32649,
    AppStarting = 32650, Help = 32651
};

PLATFORM_QT_EXPORT void setCursor(WindowId window, StdCursor cursor);
PLATFORM_QT_EXPORT void setBusyCursor(bool on);
PLATFORM_QT_EXPORT bool captureMouse(WindowId window);
PLATFORM_QT_EXPORT void releaseMouse();
PLATFORM_QT_EXPORT WindowId mouseCapture();
PLATFORM_QT_EXPORT bool confineCursor(WindowId window);
PLATFORM_QT_EXPORT void freeCursor();
PLATFORM_QT_EXPORT void beep();
// Logical dots per inch of the window's screen (96 when unknown).
PLATFORM_QT_EXPORT int32_t dpiOf(WindowId window);
// length * dpi / 96, rounded; the length itself when the dpi is unknown.
PLATFORM_QT_EXPORT int32_t scaleForDpi(WindowId window, int32_t length);

} // namespace plat::qt
