#pragma once
// Records of the common-point files: fixed-width lines of words separated by
// blanks or tabs.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rvt {

// Characters from the first to the last non-blank character; 0 when blank.
int32_t TekstLengde(std::string_view tekst);

// The text without leading and trailing blanks.
std::string_view trimmet(std::string_view tekst);

// A carriage return as the last non-blank character becomes a blank.
void FjernCR(std::span<char> tekst);

// Splits the text into words separated by blanks and tabs; the first
// `ord.size()` words are stored, each cut or blank-padded to `feltLengde`.
// Returns the number of words in the text, also beyond those stored.
int32_t DelOrd(std::string_view tekst, std::span<std::string> ord, std::size_t feltLengde);

} // namespace rvt
