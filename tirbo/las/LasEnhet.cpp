#include "LasEnhet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "GM_Geometri.h"
#include "UT_Tall.h"

namespace {

// Units from 10^-15 to 10^22 are sought: finer ones the head writes with
// more decimals than a double tells apart at the coordinates of a map, and
// 10^22 is the last power of ten a double holds exactly.
constexpr int FINEST = -15;
constexpr int GROVEST = 22;

constexpr std::array<double, 23> TIERPOTENSER = [] {
    std::array<double, 23> p{};
    double v = 1.0;
    for (double& x : p) {
        x = v;
        v *= 10.0;
    }
    return p;
}();

// 10^k as the double nearest to it.
double tierpotens(int k)
{
    return k >= 0 ? TIERPOTENSER[static_cast<size_t>(k)] : 1.0 / TIERPOTENSER[static_cast<size_t>(-k)];
}

// A unit m * 10^-d, as the head writes it.
struct Enhet {
    int64_t m = 1;
    int d = 0;
    double verdi = 1.0;
};

Enhet lagEnhet(int64_t m, int d)
{
    const double v = static_cast<double>(m);
    return Enhet{m, d, d >= 0 ? v / tierpotens(d) : v * tierpotens(-d)};
}

// The whole number n with v = n / 10^d, 0 <= d <= 22, when there is one
// below 2^53: the double nearest to that decimal is v or a neighbour of it
// (a scale made by arithmetic may be one step off the decimal it means).
std::optional<int64_t> somDesimal(double v, int d)
{
    const double x = v * tierpotens(d);
    if (!(std::fabs(x) < LAS_MAKS_ENHETER))
        return std::nullopt;
    const auto n = static_cast<int64_t>(std::llround(x));
    const double tilbake = static_cast<double>(n) / tierpotens(d);
    if (tilbake == v || std::nextafter(tilbake, v) == v)
        return n;
    return std::nullopt;
}

// Whether v is a whole number of the unit.
bool heltAntall(double v, const Enhet& e)
{
    if (v == 0.0)
        return true;
    const auto n = somDesimal(v, std::max(e.d, 0));
    if (!n)
        return false;
    int64_t k = *n;
    for (int i = e.d; i < 0; ++i) {
        if (k % 10 != 0)
            return false;
        k /= 10;
    }
    return k % e.m == 0;
}

bool heltAntall(const std::vector<double>& verdier, const Enhet& e)
{
    return std::all_of(verdier.begin(), verdier.end(), [&](double v) { return heltAntall(v, e); });
}

bool holder(double storst, double enhet)
{
    return storst / enhet <= LAS_MAKS_ENHETER;
}

// Whether the head writes the unit with the decimals it gives a unit and
// reads back the same value.
bool skrivbar(const Enhet& e)
{
    const int16_t d = UT_AntDesimaler(e.verdi);
    char16_t tekst[48];
    double lest = 0.0;
    int16_t neste = 0;
    return d == std::max(e.d, 1) && UT_FormaterTall(e.verdi, d, u'.', 48, tekst) &&
           UT_LesDesimaltall(tekst, 0, &neste, u'.', &lest) && lest == e.verdi;
}

// The scale as a unit, when the head writes it as it is.
std::optional<Enhet> skalaSomEnhet(double skala)
{
    const double s = std::fabs(skala);
    if (!(s > 0.0) || !std::isfinite(s))
        return std::nullopt;
    const int16_t d = UT_AntDesimaler(s);
    if (d > -FINEST)
        return std::nullopt;
    const auto m = somDesimal(s, d);
    if (!m || *m <= 0)
        return std::nullopt;
    return lagEnhet(*m, d);
}

// The largest coordinate an axis can give.
double storstPaaAksen(double skala, double offset, double min, double maks)
{
    return std::max({std::fabs(skala) * 2147483648.0 + std::fabs(offset), std::fabs(min), std::fabs(maks)});
}

// A unit chosen: how far rounding to it may move a coordinate, whether it
// holds the coordinates at all.
struct Valg {
    Enhet enhet;
    double flytt = 0.0;
    bool holdes = true;
};

// The unit for values (scales and offsets) whose coordinates reach `storst`;
// `skalaer` are the scales that may be units themselves.
Valg velg(const std::vector<double>& verdier, const std::vector<double>& skalaer, double tak, double storst)
{
    std::vector<Enhet> kandidater;
    for (int k = FINEST; k <= GROVEST; ++k)
        kandidater.push_back(lagEnhet(1, -k));
    for (const double s : skalaer)
        if (const auto e = skalaSomEnhet(s))
            kandidater.push_back(*e);
    std::erase_if(kandidater, [](const Enhet& e) { return !skrivbar(e); });
    std::sort(kandidater.begin(), kandidater.end(), [](const Enhet& a, const Enhet& b) { return a.verdi > b.verdi; });
    // The coarsest within the system's unit on which every point lies.
    for (const Enhet& e : kandidater)
        if (e.verdi <= tak && heltAntall(verdier, e) && holder(storst, e.verdi))
            return Valg{e};
    // The points lie on no unit fine enough that holds them: the finest
    // coarser one they lie on.
    for (auto e = kandidater.rbegin(); e != kandidater.rend(); ++e)
        if (e->verdi > tak && heltAntall(verdier, *e) && holder(storst, e->verdi))
            return Valg{*e};
    // Else rounded to the finest power of ten that holds them.
    for (auto e = kandidater.rbegin(); e != kandidater.rend(); ++e)
        if (e->m == 1 && holder(storst, e->verdi))
            return Valg{*e, e->verdi / 2.0};
    return Valg{lagEnhet(1, 0), 0.0, false};
}

LasEnhetValg utValg(const Valg& v, double storst)
{
    return LasEnhetValg{v.enhet.verdi, v.flytt, storst, v.holdes};
}

} // namespace

LasEnheter LasEnhet(const LasHode& h, double enhet, double origoNord, double origoOst)
{
    const double storstPlan =
        std::max(storstPaaAksen(h.skalaY, h.offsetY, h.minY, h.maksY) + std::fabs(origoNord),
                 storstPaaAksen(h.skalaX, h.offsetX, h.minX, h.maksX) + std::fabs(origoOst));
    const double storstHoyde = storstPaaAksen(h.skalaZ, h.offsetZ, h.minZ, h.maksZ);
    const std::vector<double> hoyde = {h.skalaZ, h.offsetZ};

    const Valg plan = velg({h.skalaX, h.skalaY, h.offsetX, h.offsetY}, {h.skalaX, h.skalaY}, enhet, storstPlan);
    LasEnheter e{utValg(plan, storstPlan), {}};
    if (plan.holdes && heltAntall(hoyde, plan.enhet) && holder(storstHoyde, plan.enhet.verdi)) {
        e.hoyde = utValg(Valg{plan.enhet}, storstHoyde);
        return e;
    }
    const Valg h2 = velg(hoyde, {h.skalaZ}, std::max(enhet, plan.enhet.verdi), storstHoyde);
    e.hoyde = utValg(h2, storstHoyde);
    // The head writes a height unit apart only when it differs from the
    // plane unit by more than 1e-7; a closer one is read back as the plane
    // unit, so both take one unit that serves all three axes.
    if (h2.enhet.verdi != plan.enhet.verdi && std::fabs(h2.enhet.verdi - plan.enhet.verdi) <= 1e-7) {
        const Valg felles = velg({h.skalaX, h.skalaY, h.offsetX, h.offsetY, h.skalaZ, h.offsetZ},
                                 {h.skalaX, h.skalaY, h.skalaZ}, enhet, std::max(storstPlan, storstHoyde));
        const auto akse = [&](const std::vector<double>& verdier, double storst) {
            return LasEnhetValg{felles.enhet.verdi, heltAntall(verdier, felles.enhet) ? 0.0 : felles.flytt, storst,
                                felles.holdes};
        };
        e.plan = akse({h.skalaX, h.skalaY, h.offsetX, h.offsetY}, storstPlan);
        e.hoyde = akse(hoyde, storstHoyde);
    }
    return e;
}
