#pragma once
// What the end-to-end tests of the extract road share.
#include <cstdint>
#include <filesystem>

namespace gavlotest {

struct Register;

// A portion of archive a written to the file: two building points (grunn +
// 1, + 2, "F..." tokens in the extract) and a path of two curves (grunn +
// 101), all under the lock key: kinds that survive the write-back.
void EndeTilEndePorsjon(const Register& r, const std::filesystem::path& fil, int32_t noekkel, int64_t grunn);

} // namespace gavlotest
