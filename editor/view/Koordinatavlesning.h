#pragma once
// The read-outs of the map view: the coordinates under the pointer (tool
// "Vis koordinat", slot 4), in the display coordinate system when one is
// chosen, with the map sheet that holds the point (or the map-sheet
// library's reason), in degrees, minutes and seconds for a geographic
// system; and the screen colour under the pointer (tool "Vis farge", slot
// 67).
#include <cstdint>
#include <optional>
#include <string>

#include "Pekeverktoy.h"

struct cKartbladKilde;

// What the document settings choose for the read-out (0: the working
// system), with the system's label and the map series and scale code handed
// to the map-sheet library.
struct ViKoordinatvisning {
    int16_t koordsys = 0;
    std::u16string etikett;
    int32_t serie = 3;
    int32_t mstk = 50;
};
void ViSettKoordinatvisning(const ViKoordinatvisning& v);
ViKoordinatvisning ViHentKoordinatvisning();

// Whether a ZOZO system is geographic (KOORDSYS 9, 50, 84, 87, 184).
bool ViGeografiskKoordsys(int16_t koordsys);

// The read-out text of a position in the working system; none when the
// position cannot be transformed into the display system (the status text
// then says so).
std::optional<std::u16string> ViKoordinatTekst(const cKartbladKilde& kilde, int16_t arbeid,
                                               const ViKoordinatvisning& visning, double ost, double nord,
                                               bool autoSnapp);

void Vi_KoordinatStart(VI_PEKEVERKTOY* slot);
int Vi_KoordinatMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
int Vi_FargeMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);

// The colour of the map window's picture at a terrain position (COLORREF:
// red in the low byte); none outside the picture or without a window.
std::optional<uint32_t> ViFargeVed(double ost, double nord);
std::u16string ViFargeTekst(uint32_t farge);
