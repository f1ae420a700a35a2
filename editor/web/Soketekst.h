#pragma once
// The place search's reading of what the user typed: a place name (no
// digit), an address (a street and a house number) or a cadastre unit
// (numbers separated by "-" or "/", starting with a digit).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class SokType { Stedsnavn, Adresse, Eiendom };

struct cSoketekst {
    SokType type = SokType::Stedsnavn;
    std::u16string tekst;  // lower case: the name, or the street
    int32_t husnummer = 0;
    // Municipality, farm, holding, leasehold and section numbers.
    std::array<int32_t, 5> matrikkel{};
};

// Lower-cases the text (the Norwegian letters too) and reads it. The street
// is the text before the first digit with its trailing blanks removed.
cSoketekst TolkSoketekst(std::u16string_view tekst);
