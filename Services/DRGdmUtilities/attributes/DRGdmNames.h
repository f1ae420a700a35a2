#pragma once
// Comparison of attribute and type names without regard to case, by the library's own
// 256-entry fold table over the model's 8-bit texts (never the process locale).
#include <string_view>

namespace drgdm {

// The fold table value of one byte.
unsigned char foldByte(unsigned char c);

// Same length and every pair of bytes folds to the same value; a zero byte makes the
// names unequal.
bool equalNoCase(std::string_view a, std::string_view b);

// a begins with b, byte for byte.
inline bool startsWith(std::string_view a, std::string_view b)
{
    return a.substr(0, b.size()) == b;
}

} // namespace drgdm
