#pragma once
// A generator of large ZOZO files for the tests and benchmarks of opening.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tirbotest {

// A UTF-8 ZOZO file of antall groups of every kind: points with heights,
// curves with node points and point information, surfaces with references
// and islands, texts and groups with identities, Norwegian letters. The same
// antall always gives the same bytes.
void lagZozoFil(const std::filesystem::path& sti, int64_t antall);

// The baseline of the opening benchmarks: the file read in large blocks and
// cut into lines; the number of lines (0 when it cannot be read).
size_t lesOgTellLinjer(const std::filesystem::path& sti);

} // namespace tirbotest
