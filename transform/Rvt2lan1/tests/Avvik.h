#pragma once
// Random positions over the country and the largest differences against PROJ.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace rvt::test {

inline constexpr double kRad = 3.141592653589793 / 180.0;

// A number with all its digits, for PROJ strings.
inline std::string tall(double v)
{
    char tekst[32];
    const auto r = std::to_chars(tekst, tekst + sizeof tekst, v);
    return std::string(tekst, r.ptr);
}

// Reproducible uniform numbers.
class Tilfeldig {
public:
    explicit Tilfeldig(uint32_t frø = 4711) : gen_(frø) {}
    double mellom(double fra, double til)
    {
        return fra + (til - fra) * (static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0));
    }

private:
    std::mt19937_64 gen_;
};

// Metres along the ground of a small latitude and longitude difference (radians).
inline double bakkeavstand(double lat, double dLat, double dLon)
{
    constexpr double R = 6381000.0;
    return std::hypot(dLat * R, dLon * R * std::cos(lat));
}

struct StorstAvvik {
    double verdi = 0.0;
    std::string hvor;
    void mål(double avvik, const std::string& beskrivelse)
    {
        if (!(avvik <= verdi)) {
            verdi = avvik;
            hvor = beskrivelse;
        }
    }
    void skriv(const char* hva) const
    {
        std::printf("[ largest ] %s: %.4f mm at %s\n", hva, verdi * 1000.0, hvor.c_str());
    }
};

} // namespace rvt::test
