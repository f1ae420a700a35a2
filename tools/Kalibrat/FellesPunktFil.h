#pragma once
// The common-point file as the converter reads it: lines of text, the first
// holding the file's version, every further line one point (name, latitude
// and longitude in degrees, two numbers not used here, and a point type),
// its fields separated by blanks or commas.
//
// A line ends at a line feed (a carriage return before it is dropped); a
// line is read in pieces of at most 8 characters (the version) and 95
// characters (a point), the line feed counted, so the fixed 95-byte records
// without line ends that the transformation library reads come out one to a
// piece. A NUL byte reads as a blank; a line that begins with Ctrl-Z ends the
// file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

struct FellesPunkt {
    std::u16string navn;    // at most 29 characters
    double bredde = 0.0;    // latitude, degrees
    double lengde = 0.0;    // longitude, degrees
    std::u16string type;    // at most 9 characters; "1" when the record has none
};

struct FellesPunktInnhold {
    std::u16string versjon;
    std::vector<FellesPunkt> punkter;
};

// Characters of the version line and of a point line, line feed included.
inline constexpr size_t kVersjonTegn = 8;
inline constexpr size_t kPostTegn = 95;

// The line reader over an open file (not owned).
class FellesPunktLeser {
public:
    explicit FellesPunktLeser(std::FILE* fil) : fil_(fil) {}
    // The next piece of at most `maks` characters (the line feed counted, not
    // delivered). False at the end of the file, at Ctrl-Z and on a read error
    // (then feil() holds it).
    bool LesLinje(size_t maks, std::string& linje);
    const std::error_code& feil() const { return feil_; }

private:
    std::FILE* fil_;
    bool slutt_ = false;
    std::error_code feil_;
};

// The fields of one point line (bytes as read; text that is not UTF-8 is read
// through the suite's 8-bit table). A number that is missing or unreadable
// reads as 0. False for a line without any field.
bool TolkFellesPunkt(std::string_view linje, FellesPunkt& punkt);

// The version line as text.
std::u16string TolkVersjon(std::string_view linje);

// The layout checks made before a file is converted. Each gives "" for a
// sound piece, else why it is none of a common-point file.
//
// The version names the output file: it is the file's date, a word of
// printable characters (the blanks around it dropped) that does not start
// with a dot and holds no path separator.
std::u16string VersjonFeil(std::u16string_view versjon);
// A point line that has fields: a name, a latitude and a longitude that are
// whole numbers in degrees within their range, the two further numbers (when
// they stand) numbers too; text, not control characters.
std::u16string PostFeil(std::string_view linje);
// The version trimmed of the blanks around it.
std::u16string_view TrimmetVersjon(std::u16string_view versjon);

// At most as many points as the transformation library holds, and a file no
// larger than such points take as lines with CR LF ends.
inline constexpr size_t kMaksPunkter = 20000;
inline constexpr uint64_t kMaksFilBytes = kVersjonTegn + 2 + kMaksPunkter * (kPostTegn + 2);
