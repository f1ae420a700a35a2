#pragma once
// Field models that the point-wise (formats 0-5) and the layered (formats
// 6-10) decoders share: GPS time and RGB colour.
#include <cstdint>

#include "LazAritmetikk.h"
#include "LazHeltall.h"
#include "LazTabeller.h"

namespace laz {

// GPS time as up to four sequences of times, each predicted from its last
// time and its last difference (as 64-bit integers of the doubles' bits). The
// layered version lacks the symbols for an unchanged time, since a flag says
// whether the time changed.
class GpsDekoder {
public:
    explicit GpsDekoder(bool lagvis);
    void Start(uint64_t forste);
    uint64_t Les(Dekoder& d);

private:
    void hel(Dekoder& d);

    bool lagvis_;
    Modell multi_;
    Modell null_;
    HeltallModeller tall_{32, 9};
    uint32_t siste_ = 0, neste_ = 0;
    uint64_t tid_[4] = {};
    int32_t diff_[4] = {};
    int32_t ekstrem_[4] = {};
};

struct RgbModeller {
    Modell brukt{128};
    Modell diff[6] = {Modell(256), Modell(256), Modell(256), Modell(256), Modell(256), Modell(256)};
};

// Red, green and blue from the last ones: a symbol tells which bytes
// changed, and green and blue are predicted from red's change.
void DekodRgb(Dekoder& d, RgbModeller& m, const uint16_t sist[3], uint16_t ut[3]);

} // namespace laz
