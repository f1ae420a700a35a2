#pragma once
// Pieces of the UTF-8 coder that the registry file shares. Not exported.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::detail {

struct Utf8Step {
    char32_t codePoint;  // U+FFFD when not valid
    std::size_t length;  // bytes taken (at least 1)
    bool valid;
};

// Decodes the sequence at text[pos]. An ill-formed one takes its maximal
// ill-formed subpart. With surrogates, 3-byte encodings of U+D800..U+DFFF are
// accepted (a lossless form of UTF-16 that may hold lone surrogates).
Utf8Step decodeUtf8Step(std::string_view text, std::size_t pos, bool surrogates);

std::u16string decodeUtf8(std::string_view text, bool surrogates);
// With surrogates, a lone surrogate is written as its 3-byte encoding instead
// of U+FFFD.
std::string encodeUtf8(std::u16string_view text, bool surrogates);

} // namespace plat::detail
