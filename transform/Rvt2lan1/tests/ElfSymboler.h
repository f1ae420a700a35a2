#pragma once
// The names a shared library exports: the defined global and weak symbols of
// its dynamic symbol table, read from the file.
#include <filesystem>
#include <set>
#include <string>

namespace rvt::test {

std::set<std::string> eksporterteSymboler(const std::filesystem::path& bibliotek);

} // namespace rvt::test
