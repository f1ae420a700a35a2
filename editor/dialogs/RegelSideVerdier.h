#pragma once
// What a draw-rule page of the command-file editor shows, as plain values:
// loaded from a rule when the page is shown and stored back into it when
// the page is left. Storing writes only what differs (then the rule's
// Endret is set) and refuses values that cannot be read or held, keeping
// the rule's value and giving a message for each.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Tegneregel.h"

class cTegneregler;

// Colour kinds as the page lists them.
enum : int { RS_CMYK = 0, RS_RGB = 1, RS_PALETT = 2 };

// A colour group: the colour, or the background with its check box.
struct RS_Farge {
    int Type = RS_RGB;
    bool Bruk = true;   // the background's "Bakgrunnsfarge"
    uint32_t Farge = 0; // RGB, no flag bits
    int16_t C = 0, M = 0, Y = 0, K = 100;
    int16_t Palett = -1;
    std::u16string PalettNavn;

    // R, G, B as shown.
    int R() const { return static_cast<int>(Farge & 0xFF); }
    int G() const { return static_cast<int>((Farge >> 8) & 0xFF); }
    int B() const { return static_cast<int>((Farge >> 16) & 0xFF); }
    // A figure typed: 0-2 R, G, B (the CMYK figures follow); 3-6 C, M, Y, K
    // (held at 100 minus K, K at 100 minus the largest; the colour follows).
    void SettFigur(int hvilken, int verdi);
    void SettFarge(uint32_t farge);
};

// One field of the kind: its label, its text as shown, the items when it is
// a list (the text is then one of them) and, for a list the page pairs with
// a second one, the description of each item.
struct RS_Felt {
    std::u16string Navn;
    std::u16string Tekst;
    std::vector<std::u16string> Valg;
    std::vector<std::u16string> Beskrivelser;
};

struct RS_Verdier {
    int16_t Type = TR_STREK;
    std::u16string MstkFra, MstkTil;
    RS_Farge Farge;
    bool HarBakgrunn = true; // every kind but rasters
    RS_Farge Bakgrunn;
    std::vector<RS_Felt> Felt;

    RS_Felt* Finn(std::u16string_view navn);
};

RS_Verdier RS_Last(const Tegneregel& regel);
// True when every value was taken; each refused one adds a message.
bool RS_Lagre(const RS_Verdier& verdier, Tegneregel& regel, std::vector<std::u16string>* meldinger);

// A length field as shown: hundredths of a millimetre as mm with two
// decimals (C locale); 0 as an empty field when tomNull.
std::u16string RS_Mm(int32_t hundredeler, bool tomNull = true);
// Reads a length field: false when it is no number. Empty reads as 0.
bool RS_LesMm(std::u16string_view tekst, int32_t& hundredeler);
// The line page's dash fields, stroke and gap in turn; macros know them by
// these names too.
inline constexpr std::array<const char16_t*, 12> RS_Strekfelt = {
    u"Strek1", u"Opphold1", u"Strek2", u"Opphold2", u"Strek3", u"Opphold3",
    u"Strek4", u"Opphold4", u"Strek5", u"Opphold5", u"Strek6", u"Opphold6"};
// Reads the twelve dash fields (mm, 0-327.67, empty as 0) into the pattern
// they give: the pairs in order while the stroke is longer than 0, so a
// first stroke of 0 gives none. False (with the message) when a field
// cannot be read or held.
bool RS_LesStreker(const std::array<std::u16string, 12>& felt, std::array<int32_t, 12>& lengder, int32_t& antall,
                   std::u16string* feil = nullptr);
