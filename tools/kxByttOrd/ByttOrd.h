#pragma once
// Replacing a word in one line of bytes.
#include <cstdint>
#include <string>
#include <string_view>

// Builds `ut` from `linje` with every occurrence of `fra` replaced by `til`,
// found left to right by exact byte comparison, none overlapping the previous
// one, and the replaced text never searched again. Returns the number of
// replacements, or -1 (and `ut` empty) when `ut` would hold more than `maks`
// bytes. An empty `fra` replaces nothing.
int64_t ByttOrd(std::string_view linje, std::string_view fra, std::string_view til,
                std::string& ut, size_t maks);
