#pragma once
// Turning the bytes of a line of group text into wide characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whether the character set gives the bytes 1 to 127 as themselves, so that
// lines of such bytes need no table.
bool LB_AsciiSomDeEr(int16_t tegnsett);

// The number of leading bytes below 0x80.
size_t LB_AsciiLengde(const char* p, size_t n);

// Turns the line's n bytes into wide characters in ut (room for
// LB_MAX_LINJE + 1), as UT_TilUnicode does with the bytes up to the first
// zero, and ends them with a zero; the number of characters. hjelp is room
// the decoding may use.
size_t LB_Dekod(int16_t tegnsett, const char* p, size_t n, char16_t* ut, std::u16string& hjelp);

// The other way: a text in the character set's bytes, into mal.
void LB_Kod(int16_t tegnsett, std::u16string_view t, std::string& mal);
