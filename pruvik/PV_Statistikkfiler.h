#pragma once
// The counting report of control 7: the volume, code and value tables
// (".L1", ".L2", ".L3") over every file of a run.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pruvik {

int16_t qc_lagStatistikkfiler(std::u16string_view argument, bool lagreIndekser);
// At most 10 name/value pairs of one information line.
std::vector<std::pair<std::u16string, std::u16string>> qc_splittVerdipar(std::u16string_view linje);

} // namespace pruvik
