#pragma once
// The colours of point-cloud points (.SVERM groups of LAS files) drawn without
// draw rules: by the drawing set-up of the view settings, in one colour, by
// height, class, intensity or the points' own RGB. Colours are COLORREFs (red
// in the low byte).
#include <array>
#include <cstdint>
#include <vector>

struct LC_LAS_PUNKT;

// The point-cloud drawing set-up ("LAS-oppsett").
struct PunktskyTegning {
    struct Baand {
        bool tegn = true;
        int32_t symbol = 0; // 0 one pixel, 1 half-side 2, 2 half-side 3, else 4
    };
    // Detail, large, medium and small scale; limits 1, 2, 3 between them.
    std::array<Baand, 4> baand{{{true, 2}, {true, 1}, {true, 0}, {true, 0}}};
    std::array<int32_t, 3> grense{1000, 5000, 20000};
    int32_t klasseMaske = -1; // bit c draws class c; -1 all
    int32_t fargemodus = 0;   // 0 set-up, 1 height, 2 class, 3 intensity, 4 RGB
    int32_t maksIntensitet = 255;
};
void SettPunktskyTegning(const PunktskyTegning& oppsett);
PunktskyTegning HentPunktskyTegning();
// The band of the scale (rounded): 0 detail ... 3 small.
int32_t PunktskyBaand(const PunktskyTegning& oppsett, double mstk);

std::vector<uint32_t> beregnFargeFraHoyde(double lav, double hoy, const double* hoyder, int32_t n);
std::vector<uint32_t> beregnFargeFraKlassifisering(const LC_LAS_PUNKT* const* punkter, int32_t n);
std::vector<uint32_t> beregnFargeFraIntensitet(const LC_LAS_PUNKT* const* punkter, int32_t n, int32_t maks);
std::vector<uint32_t> beregnFargeFraRGB(const LC_LAS_PUNKT* const* punkter, int32_t n);
std::vector<uint32_t> beregnFargeFraOppsett(uint32_t farge, int32_t n);
