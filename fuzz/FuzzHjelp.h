#pragma once
// What the fuzz targets share: the libFuzzer entry points, a private folder
// that lives as long as the process, and whole files written from an input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The process's own folder, made on first use and removed when the process
// ends normally: under ZS_FUZZ_TMP when set, else on the memory file system
// (/dev/shm) when there is one, else under the temporary folder.
const std::filesystem::path& mappe();

// Writes the bytes as the whole file (created or emptied).
void skriv(const std::filesystem::path& fil, const std::uint8_t* data, std::size_t size);
void skriv(const std::filesystem::path& fil, std::string_view tekst);

// Empties the folder without removing it.
void tom(const std::filesystem::path& mappe);

} // namespace fuzz
