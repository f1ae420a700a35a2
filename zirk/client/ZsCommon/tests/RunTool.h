#pragma once
// Runs a tool of the system (python3, iconv) and hands back what it wrote, so
// that results can be checked against an independent implementation.
#include <optional>
#include <string>
#include <vector>

namespace zstest {

// Runs argv (argv[0] looked up on PATH) and returns its standard output, or
// nothing when it cannot start or exits with a failure.
std::optional<std::string> runTool(const std::vector<std::string>& argv);

std::string toHex(const std::string& bytes);

} // namespace zstest
