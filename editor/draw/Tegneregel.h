#pragma once
// One drawing element of a draw rule: the fields every kind shares, then the
// fields of its kind. Lengths are whole hundredths of a millimetre on paper;
// colours are 32-bit values (red in the low byte) with the flag bits below.
#include <array>
#include <cstdint>
#include <string>

// Kinds of drawing element.
enum : int16_t {
    TR_STREK = 0,
    TR_PUNKT = 1,
    TR_TEKST = 2,
    TR_FLATE = 3,
    TR_RASTER = 7,
};

// Flag bits on top of a colour.
inline constexpr uint32_t TR_FARGE_SATT = 0x2000000;    // a given background or leave-out colour
inline constexpr uint32_t TR_FARGE_BOKS = 0x4000000;    // text-box colour
inline constexpr uint32_t TR_FARGE_OMRISS = 0x8000000;  // outline colour
inline constexpr uint32_t TR_FARGE_INDEKS = 0x10000000; // the low bits are a palette index
inline constexpr uint32_t TR_FARGE_RGB = 0xFFFFFF;

// Placements and rotations of point symbols.
enum : int16_t {
    TR_PLASS_F = -1,
    TR_PLASS_M = -2,
    TR_PLASS_L = -3,
    TR_PLASS_K = -4,
    TR_DREI_T = -999,
    TR_DREI_D1 = -998,
    TR_DREI_D2 = -997,
};

// Platform pen codes kept by line elements.
enum : int32_t {
    TR_ENDE_RUND = 0,
    TR_ENDE_FIRKANT = 256,
    TR_ENDE_FLAT = 512,
    TR_SKJOT_RUND = 0,
    TR_SKJOT_SKRAA = 4096,
    TR_SKJOT_GJAER = 8192,
};

struct TR_Strek {
    int32_t lType = 0;      // 0 solid, 1-4 dash styles, 7 user dashes
    int32_t lBredde = 10;
    int32_t lAntStrek = 0;  // dash lengths given
    std::array<int32_t, 12> Strek{};
    int32_t lEnde = TR_ENDE_RUND;
    int32_t lSkjot = TR_SKJOT_RUND;
    int32_t lFyllType = 0;  // 0 solid, 1 hollow, 2 hatched, 6 bitmap
    int32_t lFyllNr = 0;
    int16_t sGlatt = 0;
    int32_t lGlatt = 32767;
    int16_t sTynn = 0;
    int32_t lTynn = 0;
    int32_t lForskyv = 0;
};

struct TR_Flate {
    int32_t lFyllType = 1; // 1 solid, 2 stock brush, 3 hatch, 4 bitmap
    int32_t lFyllNr = 0;
    int32_t lTransparent = 0;
    int16_t sLinjeSkravur = 0;
    double dSkravurRetning = 100.0; // gon
    int32_t lSkravurAvstand = 100;
    int32_t lSkravurBredde = 10;
    int32_t lSkravurFjerde = 0;
    int16_t sSymbolType = 0;
    int16_t sSettNr = -1;
    int16_t sUtheving = 400;
    int16_t sSymbolNr = 0;
    int32_t lDim2 = 400;
    int32_t lDim1 = 400;
};

struct TR_Punkt {
    int16_t sSymbolType = 0; // 0 "SH", 1 "SG", 2 symbol set, 3 font
    int16_t sSettNr = 0;
    int16_t sUtheving = 400;
    int16_t sSymbolNr = 0;
    int32_t lDim2 = 400;
    int32_t lDim1 = 400;
    int32_t lForskyv2 = 0;
    int32_t lForskyv1 = 0;
    int32_t lRelForskyv2 = 0;
    int32_t lRelForskyv1 = 0;
    int16_t sDreiing = 0;         // gon or TR_DREI_*
    int16_t sPlassering = TR_PLASS_K; // length or TR_PLASS_*
};

struct TR_Tekst {
    std::u16string Tekst;  // a quoted fixed text (with its quotes) or an attribute name
    int16_t sFont = 0;
    int32_t lDim2 = 0;
    int32_t lDim1 = 400;   // height
    int32_t lForskyv2 = 0;
    int32_t lForskyv1 = 0;
    int32_t lRelForskyv2 = 0;
    int32_t lRelForskyv1 = 0;
    char16_t Plassering = u'D';
    int32_t lInnretting = 24;
    int16_t sHelling = 0;
    int16_t sUtheving = 400;
    uint8_t ucUnderstrek = 0;
    int16_t sSperring = 0;       // length, or -1 L, -2 M, -3 S, -9 X
    int16_t sTegnavstand = -1000;
    uint32_t ulBoks = 0;
    int32_t lBoksCmyk = 0;
    int16_t sBoksMarg = 0;
    int16_t sGlatt = 0;
    int32_t lGlatt = 32767;
    int16_t sTynn = 0;
    int32_t lTynn = 0;
    uint32_t ulOmriss = 0;
    int32_t lOmrissCmyk = 0;
    int16_t sOmrissBredde = 10;
    int16_t sOmrissSkjot = 0;
    int16_t sMaskeBredde = 18;
    int16_t sMaskeSiling1 = 1;
    int16_t sMaskeSiling2 = 500;
    int16_t sMaskeType = 0;
    int16_t sMaskeZozo = 0;
    int16_t sMaskeStrompe1 = 0;
    int16_t sMaskeStrompe2 = 90;
    int16_t sMaskeStrompe3 = 0;
};

// Leave-out kinds of raster elements.
enum : int16_t { TR_UTELAT_INGEN = 0, TR_UTELAT_RGB = 1, TR_UTELAT_CMYK = 2, TR_UTELAT_INDEKS = 3 };

struct TR_Raster {
    int32_t lKontrast = 0;
    int32_t lGamma = 0;
    int32_t lIntensitet = 0;
    int16_t sUtelatType = TR_UTELAT_INGEN; // the leave-out colour is in ulBakgrunn
};

// CMYK figures as a file gave them, with the colour they gave; kept so that
// the figures are written back while the colour is unchanged (a round trip
// through RGB does not give the same figures). c < 0: none given.
struct TR_Cmyk {
    int16_t c = -1, m = 0, y = 0, k = 0;
    uint32_t rgb = 0;
    bool Har() const { return c >= 0; }
};

struct Tegneregel {
    std::u16string Regelnavn;
    int16_t sType = TR_STREK;
    int16_t sMaske = 0;          // a text element's own mask keywords were given
    std::u16string MaskeNavn;    // up to 63 characters
    int16_t sPalettNr = -1;
    std::u16string PalettFarge;  // up to 63 characters
    uint32_t ulFarge = 0;
    int32_t lFargeCmyk = 0;
    int32_t lBakgrunnCmyk = 0;
    int32_t lMinMstk = -1;
    int32_t lMaksMstk = -1;
    uint32_t ulBakgrunn = 0;
    int16_t sBakPalettNr = -1;
    std::u16string BakPalettFarge;

    // The figures of the colour, background, text box, outline and
    // leave-out colour lines that were given in CMYK.
    TR_Cmyk CmykFarge, CmykBakgrunn, CmykBoks, CmykOmriss, CmykUtelat;
    // Set by the command-file editor's pages when they store a change; the
    // writer rewrites the rule's section and clears it.
    int16_t Endret = 0;

    // The fields of the element's kind; the others keep their defaults.
    TR_Strek Strek;
    TR_Flate Flate;
    TR_Punkt Punkt;
    TR_Tekst Tekst;
    TR_Raster Raster;
};

// Sets the kind and its defaults; the common fields as a new element has them
// (no mask, no palette, black, no scale limits, no background).
void TR_InitElement(Tegneregel& regel, int16_t type);

// Whether the rule's scale window admits the scale W.
inline bool TR_RegelIVindu(const Tegneregel& r, double W)
{
    return (r.lMinMstk == -1 || W >= r.lMinMstk) && (r.lMaksMstk == -1 || W < r.lMaksMstk);
}
