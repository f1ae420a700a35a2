#pragma once
// The seam between the map view and the drawing. The view keeps a
// window-sized picture; a drawing job fills a new picture of the window and
// the view shows it. A drawing library may install its hook
// (SettKartTegneKrok); without one, or when it declines, the view draws its
// layers.
#include <QtGui/QImage>

#include <functional>
#include <string_view>

#include "StartBilde.h"

class CTirbo;
class cVisning;

struct cKartTegneJobb {
    QImage* bilde = nullptr;          // the window's size, filled white
    const cVisning* visning = nullptr; // terrain <-> pixels of the picture
    // The two bases; the caller holds the document's base lock.
    CTirbo* forgrunn = nullptr;
    CTirbo* bakgrunn = nullptr;
    // True when the job has been told to stop; poll it in long loops.
    std::function<bool()> avbrutt;
};

// True when the hook has drawn the map.
using KartTegneKrok = std::function<bool(cKartTegneJobb& jobb)>;
// Installs the hook (empty: back to the outlines). Before the first drawing.
void SettKartTegneKrok(KartTegneKrok krok);

// Only the hook; false when none is installed or it declines (the view then
// draws its layers).
bool TegnKartMedKrok(cKartTegneJobb& jobb);

// Writes the picture of a finished map drawing (PNG) to the file that the
// environment variable KOVLA_KARTBILDE names, if any: a look at what the
// program drew for tests and troubleshooting, without a screen. The file is
// replaced whole (a reader never sees half of it).
void LagreKartbilde(const QImage& bilde);

// The start picture drawn into the picture (the window's size) through a
// drawing surface over it: the bitmap of the source with the program name
// and the version text, in a frame on white (only the white when the
// bitmap cannot be loaded).
void TegnStartbilde(QImage& bilde, std::u16string_view programnavn, std::u16string_view versjon,
                    std::u16string_view kilde = kStartbildeKilde);
