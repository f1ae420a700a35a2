#pragma once
// What the drawing dialogs share: the point-cloud class boxes and their mask,
// the range checks of the number fields and the OK and Cancel row, the name
// of a saved window, and the attribute lists and area extent of a polygon
// data file (the last three need no window).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QWidget;
class cKovlaDialog;

// One class box of the point-cloud set-up: control id, caption, class bit and
// the value name it is recorded under.
struct LasKlasseboks {
    int id;
    const char16_t* tekst;
    int bit;
    const char16_t* navn;
};
const std::array<LasKlasseboks, 16>& LasKlassebokser();

// The boxes of a stored mask (bit n of box n).
std::array<bool, 16> LasBokserFraMaske(uint32_t maske);
// "Alle klasser" from the boxes: 1 all ticked, 0 none, 2 some (indeterminate).
int LasAlleTilstand(const std::array<bool, 16>& bokser);
// The mask OK stores: all 32 bits when "Alle klasser" is ticked, else exactly
// the bits of the ticked boxes.
uint32_t LasMaskeFraBokser(const std::array<bool, 16>& bokser, bool alle);

// Number fields with their range: false (after the warning, focus on the
// field) when the text is no number in the range.
bool TdHeltall(QLineEdit* felt, int64_t min, int64_t maks, int32_t& verdi);
bool TdDesimal(QLineEdit* felt, double min, double maks, double& verdi);

// The row of the OK button (the default; its text okTekst) and "Avbryt" at
// the right, with forst, when given, at the left.
QHBoxLayout* TdOkAvbryt(cKovlaDialog& d, std::u16string_view okTekst = u"OK", QWidget* forst = nullptr);

// A saved window's name as typed: white space trimmed at both ends, every
// ";" made "_".
std::u16string VinduRensNavn(std::u16string_view navn);

// A polygon data file named relative to the work folder, made absolute
// against it (never against the process's current folder), and looked up
// without regard to letter case.
std::u16string PolyLosSti(std::u16string_view fil, std::u16string_view arbeidskatalog);
// The attribute names of the file's area groups (".FLATE", ".MULTIFLATE"):
// the first word of every GINFO line beginning with "..", "..REF" excepted,
// each once, sorted. None when the file cannot be read.
std::optional<std::vector<std::u16string>> HentFlateEgenskapsnavn(std::u16string_view fil);
// Every value of the attribute in the file's area groups, in file order.
std::optional<std::vector<std::u16string>> HentFlateEgenskapsverdier(std::u16string_view fil,
                                                                     std::u16string_view navn);
// The extent (min east, min north, max east, max north) of the file's area
// groups whose attribute has the value (compared ignoring case and quotes):
// their own points and those of the curves they refer to, with the head's
// origin and unit. None when the file cannot be read or no area matches.
std::optional<std::array<double, 4>> HentFlateOmraade(std::u16string_view fil, std::u16string_view navn,
                                                      std::u16string_view verdi);
