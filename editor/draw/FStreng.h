#pragma once
// Formatted texts ("..F-STRENG"): plain runs and tags for superscript,
// subscript, bold, italic, underline and line breaks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The state of one formatted text; the caller fills the first part.
struct FStrengTilstand {
    std::u16string tekst;     // at most 2048 characters are used
    std::u16string face;      // the font's face
    double faktor = 1.0;      // the font's scale factor
    int32_t hoyde = 0;        // base height and width, hundredths of a millimetre
    int32_t bredde = 0;
    double retning = 0;       // radians, counter-clockwise from east
    uint32_t farge = 0;
    int32_t justering = 24;   // left 0, right 2, centre 6, top 0, bottom 8, baseline 24, +32 vertical centre
    int16_t rotasjonsmodus = 2;
    double ost = 0, nord = 0; // the anchor
    int16_t normalVekt = 400;
    int16_t normalUnderstrek = 0;
    bool linjeskiftTillatt = false; // a .TEKST of fewer than 4 points
    uint32_t omriss = 0;            // outline colour with its flag (0: no outline)
    int32_t omrissBredde = 0;       // hundredths of a millimetre
    int16_t omrissSkjot = 0;

    // Kept while drawing.
    double omrissOppstigning = 0, linjehoyde = 0, oppstigning = 0, nedstigning = 0;
    double naaOst = 0, naaNord = 0;
    int32_t naaHoyde = 0;
    double forskyvRetning = 0;
    int16_t understrek = 0, vekt = 400, kursiv = 0;
    int16_t tagg = 0; // 0 none, 1 end of SUP, 2 SUP, 3 SUB, 4 end of SUB, 5 BR
    int32_t linje = 0;
};

// One piece of a formatted text: a tag (without its brackets) or a run of
// plain text of at most 79 characters.
struct FStrengStykke {
    bool tagg = false;
    std::u16string tekst;
};
// Whether the brackets alternate ("<" then ">"); *likt: as many of each.
bool TR_FStrengKlammer(std::u16string_view tekst, bool* likt);
// The pieces of the text; longer runs are split into pieces of 79.
std::vector<FStrengStykke> TR_FStrengStykker(std::u16string_view tekst);
// The text without its tags.
std::u16string TR_FStrengRen(std::u16string_view tekst);
// Applies a tag to the state (height, weight, italic, underline, tag state,
// line counter); unknown tags do nothing.
void TR_FStrengTagg(FStrengTilstand& s, std::u16string_view tagg);
// The font of each character of the text without its tags (as
// TR_FStrengRen gives it) by the tags before it, for texts drawn letter by
// letter along a line or an arc (no line breaks there), and how far it is
// raised: a third of the base font's outline ascent to the left of the text
// direction per step (SUP and the end of SUB raise one step, the end of SUP
// and SUB lower one).
struct TR_FStrengFont {
    int32_t hoyde;
    int16_t vekt, kursiv, understrek;
    int16_t heving = 0;
    bool operator==(const TR_FStrengFont&) const = default;
};
std::vector<TR_FStrengFont> TR_FStrengTegnfonter(std::u16string_view tekst, int32_t hoyde, int16_t normalVekt,
                                                 int16_t normalUnderstrek);
