#pragma once
// What the end-to-end tests of the extract road share.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace gavlotest {

struct Register;

// A portion of archive a written to the file: two building points (grunn +
// 1, + 2, "F..." tokens in the extract) and a path of two curves (grunn +
// 101), all under the lock key: kinds that survive the write-back.
void EndeTilEndePorsjon(const Register& r, const std::filesystem::path& fil, int32_t noekkel, int64_t grunn);

// Changes the groups of the tokens in the extract file as the editor does
// (a failed expectation when the file or a token is missing).
void EndeTilEndeEndre(const std::filesystem::path& fil, std::initializer_list<const char16_t*> tokener);

// The last query of the peer's records to archive a with an area ("" when
// none).
std::string EndeTilEndeSporring(const std::vector<std::string>& poster);

} // namespace gavlotest
