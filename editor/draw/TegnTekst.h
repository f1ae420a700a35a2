#pragma once
// Backslash escapes of texts drawn on the map.
#include <string>
#include <string_view>

// "\\" gives one backslash, "\x" with two hexadecimal digits and a backslash
// with three octal digits give that character; a code that cannot be read
// ends the text there.
std::u16string TolkTegnkoder(std::u16string_view tekst);
