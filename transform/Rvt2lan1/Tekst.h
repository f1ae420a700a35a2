#pragma once
// Fixed-width, blank-padded texts as they cross the exported entries, and the
// look-up of named data files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rvt {

// The first `length` characters at `text` (none for a length below 1).
std::string tekstArgument(const char* text, int16_t length);

// Copies `value` into `width` characters at `out`, cut or padded with blanks.
void skrivBlankfylt(char* out, std::size_t width, std::string_view value);

// `value` without trailing blanks (and without trailing zero characters, which
// fill a name that was never set).
std::string_view utenHaleblanke(std::string_view value);

// The file that a stored name stands for: the name itself when it exists,
// else a file in the same folder whose name differs only in letter case (data
// files come from systems that ignore case). Empty for a name that cannot be a
// path (blank, or holding a zero character).
std::filesystem::path finnDatafil(std::string_view name);

} // namespace rvt
