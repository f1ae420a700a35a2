#pragma once
// The clip of a fetched central-database extract to the area polygon of the
// request: a new ZOZO output file with the head of the data and the groups
// inside the polygon cut on its ring.
//
// Called by the central-database fetch when the request's clip option is on.
// The call is synchronous and uses the base's buffer group: the caller holds
// the base for the whole call (the fetch runs it as a long job, or under the
// base's lock), and shows the outcome; nothing here opens message boxes on
// the caller's thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LC_Typer.h"

class CTirbo;
class cRegion;

// What RED_KlippPolygon reports.
enum class RED_KLIPP_UTFALL {
    Ferdig,          // the output file holds the clip result ("Klipping ferdig.")
    Avbrutt,         // the long job was asked to stop, or the output could not be opened ("Klipping avbrutt!")
    UtfilIkkeLaget,  // no data file in the base, an empty name or the file could not be written
    UgyldigPolygon,  // fewer than three points, or x and y of unequal length
    KlippIkkeBygd,   // kept for callers; no longer given
};

// The status text of an outcome ("Klipping ferdig." ...).
std::u16string RED_UtfallTekst(RED_KLIPP_UTFALL utfall);

// The clip's links to the program, set once by it; unset links do nothing.
// They are called on the clip's thread: the program passes them on to its
// UI thread. The area building of the surface rebuild draws nothing (its
// display mode is 0 in memory; the user's setting is not touched).
struct RED_KLIPP_KOBLINGER {
    // Draws the region's polygons filled in the colour (0x00BBGGRR): the
    // region light pink at the start, each polygon yellow while it is
    // clipped and light green when it is done.
    std::function<void(const cRegion& region, uint32_t farge)> tegnRegion;
    // Makes the map view show the rectangle (the region and the data) when
    // it does not already.
    std::function<void(double minA, double minN, double maxA, double maxN)> visOmraade;
    // Draws a group copied into the output (red).
    std::function<void(CTirbo& base, const LC_BGR& bgr, uint32_t farge)> tegnGruppe;
    // Clears the editor's current group and its read-out at the end.
    std::function<void()> nullstillAktGruppe;
};
void RED_SettKlippKoblinger(RED_KLIPP_KOBLINGER koblinger);
RED_KLIPP_KOBLINGER RED_KlippKoblinger();

// Clips the extract file to every polygon of the region (each along its
// outer ring and its islands) into the output file, which is replaced when
// it exists. A polygon whose output cannot be opened is reported and
// skipped, and the job then ends Avbrutt.
RED_KLIPP_UTFALL RED_KlippRegion(CTirbo& base, LC_FILADM* uttrekk, std::u16string_view utfil, const cRegion& region);

// Clips the extract file to the polygon (x east, y north, in ring order)
// into the output file, which is replaced when it exists.
RED_KLIPP_UTFALL RED_KlippPolygon(CTirbo& base, LC_FILADM* uttrekk, std::u16string_view utfil, const double* x,
                                  const double* y, int32_t antall);

// Writes the output file: UTF-8 with a byte-order mark, the head of the
// extract (without "..GAVLO-LAG " lines, "..TEGNSETT UTF-8" for its
// character set), four lines of 43 "!" and ".SLUTT". False, with message 13
// of TBRED, when it cannot be made.
bool RED_LagNyUtfil(CTirbo& base, LC_FILADM* kilde, std::u16string_view utfil);
