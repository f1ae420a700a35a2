#pragma once
// The geoid file named by the "[Geoide" section of "rvtrfnor.ini".
#include <cstdint>
#include <filesystem>
#include <string>

namespace rvt {

struct RvtrfIni {
    std::string geoide;   // the geoid file name to store
    int16_t status = 0;   // 0, 1 no usable name, 5 no ini file
};

// Reads "rvtrfnor.ini" in `mappe`. Relative names in it are taken from that
// folder; a name that is missing, blank or longer than `maksLengde` gives
// status 1 and the default geoid file "RVVREF96.BIN" in that folder.
RvtrfIni lesRvtrfIni(const std::filesystem::path& mappe, std::size_t maksLengde);

} // namespace rvt
