#pragma once
// Texts as they cross the entries: ISO 8859-1, cut to the caller's size.
#include <cstdint>
#include <string>
#include <string_view>

namespace dunsel {

// A text of our own sources (UTF-8) in ISO 8859-1.
std::string latin1(std::string_view utf8);

// `tekst` at `ut` with a zero byte, cut to `storrelse` - 1 characters;
// nothing for a size below 1 or a null `ut`.
void skrivKuttet(char* ut, std::string_view tekst, int32_t storrelse);
// As skrivKuttet, but a text that is cut ends in '*'.
void skrivMedStjerne(char* ut, std::string_view tekst, int32_t storrelse);

// The decimal value of a text of digits (at most 18 of them); -1 otherwise.
int64_t sifferVerdi(std::string_view tekst);
// `verdi` in at least `bredde` digits with leading zeros.
std::string medNuller(int64_t verdi, int bredde);

} // namespace dunsel
