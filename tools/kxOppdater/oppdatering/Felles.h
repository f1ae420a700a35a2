#pragma once
// Small helpers of the update module: text, case-free comparison and files
// written so that a crash never leaves half a file behind.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace oppdatering {

std::u16string tilU16(std::string_view utf8);
std::string tilUtf8(std::u16string_view tekst);
std::filesystem::path tilSti(std::u16string_view tekst);
std::u16string fraSti(const std::filesystem::path& sti);

// Case ignored for ASCII and Latin-1 letters (æ, ø, å ...).
bool likUtenomStorrelse(std::u16string_view a, std::u16string_view b);
bool likUtenomStorrelse(std::string_view a, std::string_view b);

// printf-like "%s" replacement: each "%s" takes the next argument.
std::u16string formater(std::u16string_view format, std::initializer_list<std::u16string_view> args);

// Writes data to a temporary file beside sti, syncs it and renames it into
// place. Without erstatt an existing sti is left alone and the call fails.
bool skrivAtomisk(const std::filesystem::path& sti, std::string_view data, bool erstatt,
                  std::error_code& ec);
// Copies a file the same way.
bool kopierAtomisk(const std::filesystem::path& fra, const std::filesystem::path& til, bool erstatt,
                   std::error_code& ec);
// True when anything stands at the path, a dangling link included.
bool finnes(const std::filesystem::path& sti);
// Reads a whole file (at most maks bytes); false when it cannot.
bool lesFil(const std::filesystem::path& sti, std::string& data, std::uintmax_t maks, std::error_code& ec);
// Creates an empty file that has reached the disk when this returns.
bool lagTomFilVarig(const std::filesystem::path& sti, std::error_code& ec);

// SHA-256 of a file as lower-case hex; empty when it cannot be read.
std::string sha256Hex(const std::filesystem::path& sti, std::error_code& ec);

} // namespace oppdatering
