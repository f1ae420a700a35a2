#pragma once
// Height information of the content stage (2.5): how each group states its
// heights per measuring method and group type, and the four sections.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pruvik {

struct HoydePost {
    std::u16string metode;
    int16_t type = 0;
    int32_t total = 0;
    // NØH only, NØ+HØYDE, NØ only, NØ+NØH, NØH+HØYDE, NØ+NØH+HØYDE,
    // NØD only, NØ+NØD, NØD+DYBDE, NØ+NØD+DYBDE.
    std::array<int32_t, 10> teller{};
};

// Per group of the content stage.
void qc_hoydeinformasjon(std::vector<HoydePost>& tabell);
int16_t qc_skrivHoydeTabell(std::vector<HoydePost>& tabell);
int16_t qc_skrivHoydeListe(int16_t kontroll);

} // namespace pruvik
