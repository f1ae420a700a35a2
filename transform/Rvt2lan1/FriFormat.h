#pragma once
// Numbers in free form, as list-directed input reads them: values separated by
// blanks, tabs, line ends or a comma, "r*v" for r copies of v, an empty value
// between two commas, and a slash that ends the list.
#include <cstdint>
#include <string_view>

namespace rvt {

class FriLeser {
public:
    explicit FriLeser(std::string_view tekst) : tekst_(tekst) {}

    enum class Svar {
        Tall,    // a number was read
        Tom,     // an empty value (two commas, a slash, or "r*" alone)
        Slutt,   // no further value in the text
        Feil,    // a value that is not a number
    };
    // The next value. Reals may be written with or without a decimal point and
    // with an exponent (E, D or Q, or the sign of the exponent alone, "1.5+3").
    // Infinities and NaNs are not numbers here.
    Svar neste(double& verdi);

private:
    bool blank(char c) const { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void hoppBlanke();

    std::string_view tekst_;
    std::size_t pos_ = 0;
    int64_t gjentak_ = 0;      // copies still to give of the last value
    bool gjentakTom_ = false;  // the copies are empty values
    double forrige_ = 0.0;
    bool ventVerdi_ = true;    // at the start, or after a comma: a value is due
    bool slutt_ = false;       // a slash was read
};

// The first value of `tekst` as a number; false when it is empty, missing or
// not a number.
bool lesFriTall(std::string_view tekst, double& verdi);

} // namespace rvt
