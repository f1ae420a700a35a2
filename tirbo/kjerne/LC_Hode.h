#pragma once
// Helpers shared by the head operations on the buffer (LC_) and on files
// given by name (HO_).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LC_Typer.h"
#include "TirboFelles.h"

class CTirbo;

// The stand-in of a missing ..OMRÅDE corner: -OMR_MANGLER for a minimum,
// OMR_MANGLER for a maximum.
inline constexpr double OMR_MANGLER = 9999999.0;

// True for the KOORDSYS codes whose coordinates are geographic (degrees).
inline bool LC_ErGeografisk(int32_t koordsys)
{
    return koordsys == 9 || koordsys == 50 || koordsys == 84 || koordsys == 87 || koordsys == 184;
}

// The character-set code of a ..TEGNSETT value (compared without regard to
// case); 0 for an unknown value.
int16_t LC_TegnsettKode(std::u16string_view navn);

// Reads numbers and words of a head value one after the other.
class LC_HodeLeser {
public:
    explicit LC_HodeLeser(std::u16string_view verdi);
    bool Heltall(int32_t& v);
    bool Desimal(double& v);
    bool Ord(char16_t* mal, int16_t maks);

private:
    std::u16string m_tekst;
    int16_t m_pos = 0;
};

// Reads the value of one part of ..TRANSPAR into the record.
void LC_LesTransDel(uint16_t del, std::u16string_view verdi, LC_TRANSPAR& t);

struct LC_TransDelNavn {
    uint16_t del;
    const char16_t* navn;
};
// The parts of ..TRANSPAR in their order, with the names of their lines.
const std::array<LC_TransDelNavn, 11>& LC_TransDeler();

// Fills the record from the values that finn gives for the head's names.
int16_t LC_TransFraVerdier(CTirbo& tirbo, uint16_t* maske, LC_TRANSPAR* t,
                           const std::function<const char16_t*(std::u16string_view)>& finn,
                           std::u16string_view etikett, bool standardGeokoord);

// Whether a head's lines (nye, line 1 .HODE) can replace those a file with
// groups has (gamle): its groups' texts are in the character set its head
// names and their numbers in the coordinate system, origin and units it
// gives, so a head that names another of these, or leaves out a line that
// gave one, would have them read as something else. False, with avvist
// (when given) telling the line (its place in nye, 1-based; 0 for a line
// left out, whose old text avvist holds) and why.
struct LC_GINFO_AVVIST;
bool LC_HodeHolderGruppene(const std::vector<std::u16string>& gamle, const std::vector<std::u16string>& nye,
                           LC_GINFO_AVVIST* avvist = nullptr);

// Rounds an area to whole numbers outwards and widens a direction whose
// extent is below the limit by 1 on both sides.
void LC_RundOmr(double* minA, double* minN, double* maxA, double* maxN, double grense);
