#pragma once
// Work lists: text files beside the data files, one per kind of list, a
// line per finding naming a data file and the serial number of a group:
//   "<data file>"(<serial number>) : <message>
// One reader serves the work-list window and the selection made from a
// work list.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTirbo;

// One line of a work list.
struct ArbeidslisteElement {
    // The data file's name without folder and extension.
    std::u16string filnavn;
    // The work list's folder with the data file's name and extension.
    std::u16string sti;
    int32_t snr = 0;
    std::u16string melding;
};

// A kind of list as the list of kinds shows it.
struct ArbeidslisteType {
    int32_t type;
    std::u16string_view navn;
};

inline constexpr int32_t kArbeidslisteUtvalg = 0;
inline constexpr int32_t kArbeidslisteNettverk = 8;
inline constexpr int32_t kArbeidslisteAntallTyper = 18;

// The 14 kinds that can be chosen, in the order they are offered.
const std::vector<ArbeidslisteType>& ArbeidslisteTyper();
// The kind's extension (".kvu" for kind 0), empty outside 0 to 17.
std::u16string ArbeidslisteEndelse(int32_t type);
// The kind of an extension, -1 when none has it.
int32_t ArbeidslisteTypeFor(std::u16string_view endelse);

// The parts of one line: the name (unquoted), the serial number's text and
// the message.
struct ArbeidslisteDeler {
    std::u16string navn;
    std::u16string snrTekst;
    std::u16string melding;
};
ArbeidslisteDeler DelArbeidslisteLinje(std::u16string_view linje);
// A serial number of digits only, above 0 and within 32 bits.
std::optional<int32_t> TolkArbeidslisteSnr(std::u16string_view tekst);
// The element of a line of the work list at listeSti; none (and the log
// line) when its serial number is not valid.
std::optional<ArbeidslisteElement> LesArbeidslisteLinje(std::u16string_view linje,
                                                        const std::filesystem::path& listeSti);
// Appends the valid lines of one work-list file; a file that cannot be read
// adds nothing.
void LesArbeidslisteFil(const std::filesystem::path& listeSti, std::vector<ArbeidslisteElement>& ut);
// The work lists with the extension of every data file of the base, in the
// base's order; an empty extension gives none.
std::vector<ArbeidslisteElement> LesArbeidslister(CTirbo& base, std::u16string_view endelse);
// The same for the data files of the names, in their order.
std::vector<ArbeidslisteElement> LesArbeidslister(const std::vector<std::u16string>& datafiler,
                                                  std::u16string_view endelse);
