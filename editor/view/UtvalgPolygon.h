#pragma once
// The polygon selection: the search polygon pointed out on the screen, read
// from the surfaces of a file that carry a property, or a map sheet's
// corners; widened or shrunk by a buffer; the groups in the chosen
// relations to it selected.
#include <cstdint>
#include <functional>
#include <string>

class cRegion;

// Relation bits (R the search region, G the group): 0x01 R intersects G,
// 0x02 R within G, 0x04 touches, 0x08 R contains G, 0x10 crosses, 0x20
// disjoint, 0x40 equals, 0x80 overlaps.
struct UtvalgPolygonPost {
    int32_t kilde = 0; // 0 screen, 1 file, 2 map sheet
    double buffer = 0.0;
    std::u16string filnavn;
    std::u16string egenskap;
    std::u16string verdi;
    std::u16string kartblad;
    int32_t relasjoner = 0x01;
};
// The mask from the eight switches in the settings' order (touches,
// polygon inside, tangent, within, crosses, outside, equal, overlaps).
int32_t UtvalgRelasjonsmaske(const int32_t (&geom)[8]);

// The corners of a map sheet (four east, four north: upper left, upper
// right, lower left, lower right) in the working system; false when
// unknown. By default the map-sheet computation; tests give their own.
using UtvalgKartbladFunk = std::function<bool(const std::u16string&, double*, double*)>;
void UtvalgSettKartbladFunk(UtvalgKartbladFunk f);

// The region buffered by the distance (10 segments a quarter circle);
// |distance| <= 1e-6 is no buffer (false).
bool UtvalgBufferRegion(cRegion& region, double avstand);

// The job. bekreft asks the question and returns true for Yes; null (a
// macro running) asks nothing. Returns the number marked, -1 when
// cancelled.
int32_t UtvalgPolygon(const UtvalgPolygonPost& p, const std::function<bool(const std::u16string&)>& bekreft);
