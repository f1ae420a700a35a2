#pragma once
// Colours as draw-rule files, palette files and dialogs write them: three RGB
// numbers, four CMYK percentages, or a name looked up in a palette file; the
// standard palette of standard drawing, the object-type colours built from
// "StandardTegning.Def" and the colours of theme codes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Filstempel.h"

class cTegneregler;

inline constexpr uint32_t TR_MAGENTA = 0xFF00FF;

// Red, green and blue (0-255) as a colour value; channels outside are held.
uint32_t TR_Rgb(int32_t r, int32_t g, int32_t b);

// Four percentages C, M, Y, K from the line at pos (pos moves past them) as a
// colour; black when fewer than four are given. Percentages out of range are
// reported with message 81 (the line as its text) and cut.
uint32_t TolkFargeCMYK(std::u16string_view linje, size_t pos, size_t* neste);
// Three numbers red, green, blue; black when fewer than three.
uint32_t LesFarge(std::u16string_view linje, size_t pos, size_t* neste);

// A palette number and a colour name from the line at pos, looked up in the
// rules object's palette file of that number: the colour of the first line
// whose first word is the name (ignoring case), "RGB" and three numbers or
// "CMYK" and four; 0 (black) when the palette, the name or a colour is
// missing. The number and the name (capitals) are given out when asked.
uint32_t LesFargeFraPalett(const cTegneregler& regler, std::u16string_view linje, size_t pos, size_t* neste,
                           int16_t* palettNr = nullptr, std::u16string* navn = nullptr);

// The standard palette: names (compared exactly) and colours.
using TR_Palett = std::map<std::u16string, uint32_t>;
// Empties the palette and fills it from "StandardTegning.Pal" in the program
// folder, or from the built-in palette when that cannot be opened (messages
// 112 and 113).
void TegnLesStdPalettFraFil(TR_Palett& palett);
// Adds the built-in palette.
void LagStandardPalett(TR_Palett& palett);

// The object-type colour table (object type in capitals to colour). It is
// built once and again only when "StandardTegning.Def" or ".Pal" changes on
// disk; a missing definition file leaves it empty but built.
struct TR_ObjtypeTabell {
    std::map<std::u16string, uint32_t> farger;
    bool bygd = false;
    // The definition file was read (its first line was the right one).
    bool godkjent = false;
    // The two files as they were when the table was built.
    TR_Filstempel def, pal;
    void clear()
    {
        farger.clear();
        bygd = godkjent = false;
    }
};
// (Re)builds the table from the standard palette and "StandardTegning.Def".
// A standard file that cannot be opened is reported once, and again only
// after it has been found in between.
void TegnGenObjtypeTbl(TR_ObjtypeTabell& tabell);
// Makes the table be built anew when one of its files has changed since it
// was built (a drawing asks before it starts, not every group).
void TR_SjekkObjtypeTabell(TR_ObjtypeTabell& tabell);
// The colour of an object type, building the table first when it is not
// built; magenta for an empty or unknown type.
uint32_t ObjtypeFarge(TR_ObjtypeTabell& tabell, std::u16string_view objtype);
// The colour of a theme code by its fixed ranges; magenta outside them.
uint32_t TemaFarge(int32_t kode);

// The folder where "StandardTegning.Pal" and ".Def" are looked for (the
// program folder unless set; for tests and installations that move them).
void TR_SettStandardKatalog(std::u16string_view katalog);
std::u16string TR_HentStandardKatalog();
