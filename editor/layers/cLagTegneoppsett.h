#pragma once
// The drawing set-up records of a layer (one for its active data, one for
// the foreground layer's data outside a selection) and the grid description
// of a grid layer.
#include <cstdint>
#include <string>

struct cLagTegneoppsett {
    bool TegnData = true;
    bool MedKom = false;
    bool BrukFastFargeMedKom = false;
    uint32_t FastFargeMedKom = 0xC0C0C0;
    bool BrukFastFargeUtenKom = true;
    uint32_t FastFargeUtenKom = 0xC0C0C0;
    double StrekBredde = 0.0; // mm
    bool Flater = false;
    bool FlaterSkraver = false;
    bool Kp = false;
    int32_t KpMstk = 0;
    bool AllePkt = false;
    int32_t AllePktMstk = 0;
    double PktDim = 0.0; // mm
    bool Objektpil = false;

    void SettStandard() { *this = cLagTegneoppsett{}; }
    bool operator==(const cLagTegneoppsett&) const = default;
};

// The grid of a grid layer; a length shorter than its spacing gives crosses.
struct cRutenettDef {
    double LengdeNord = 500.0;
    double LengdeOst = 500.0;
    double AvstandNord = 500.0;
    double AvstandOst = 500.0;
    double OffsetNord = 0.0;
    double OffsetOst = 0.0;
    int32_t StandardIndeks = 1;
    std::u16string StandardNavn = u"500 x 500 m";
    double StrekBredde = 0.12; // mm
    uint32_t Farge = 0xC0C0C0; // red in the low byte
    bool operator==(const cRutenettDef&) const = default;
};

// Opacity 0-255 as a percentage and back, rounded as MulDiv rounds (halves
// away from zero): 128 <-> 50 %, 223 -> 87 %.
int32_t SynlighetTilProsent(int32_t synlighet);
uint8_t ProsentTilSynlighet(int32_t prosent);
