#pragma once
// The start picture that the first drawing paints into an empty map view,
// drawn by the surface's drawing engine in the picture's own world: the
// program's own bitmap in a frame, its name and the version text over it.
#include <QtGui/QImage>

#include <string_view>

class cTegneflate;

// Where the program keeps the start picture's bitmap (a resource of its own).
inline constexpr std::u16string_view kStartbildeKilde = u":/startbilde/startbilde.png";

// The bitmap of the source. One that cannot be loaded gives a null picture
// and the warning box "KOVLA, feil fra LoadImage" with the reader's text,
// the first time only for each source. Not under a lock the user interface
// waits for: the box waits for the user.
QImage LastStartbilde(std::u16string_view kilde = kStartbildeKilde);

// Sets the surface's view to the start picture's world and paints it: white,
// then (with a bitmap) the bitmap, the name, the version and the frame;
// without a bitmap nothing more than the white. Nothing without the surface
// or its engine. The caller holds the engine's lock when other threads draw
// on the same device.
void StartBilde(cTegneflate* flate, std::u16string_view programnavn, std::u16string_view versjon,
                const QImage& bitmap);
