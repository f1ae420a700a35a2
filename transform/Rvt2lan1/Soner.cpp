/*
 * Answers questions about a position from tables and closed formulas, with no state kept between
 * calls. FinnSone and FinnAkse turn a longitude into a zone or axis number, the kind of number
 * from which merskl finds its central meridian. M711 works out sheet and quarter from a regular
 * grid, then lets tables of limits, gaps and moved quarters overrule it. Angles are radians on the
 * way in, except in grmise, which splits arc-seconds.
 */
#include "Soner.h"

#include <cmath>

namespace rvt {

namespace {

constexpr float kSoneMeridian[3] = {0.2617993950843811f, 0.36651915311813354f, 0.471238911151886f};   // 33, 34, 35
constexpr double kSoneFaktor = 9.549296379089355;
constexpr double kAkseOstgrenseSoner[7] = {-0.06108652427792549, -0.02036217413842678, 0.021816615015268326,
                                      0.07563093304634094,  0.1425352245569229,   0.21234838664531708,
                                      0.28361600637435913};
constexpr double kAkseMeridianRad[8] = {-0.08144869655370712, -0.04072434827685356, 0.0,
                                        0.04363323003053665,  0.10762863606214523,  0.17744180560112,
                                        0.24725498259067535,  0.3199770152568817};

} // namespace

void FinnSone(double lon, int32_t& sone)
{
    // Counts six-degree steps from Greenwich: 17 degrees gives 2.83, cut to 2, so c is 33.
    const int32_t c = static_cast<int32_t>(std::trunc(kSoneFaktor * lon)) + 31;
    if (sone == 0) {
        sone = c < 32 ? 32 : (c > 36 ? 36 : c);
    } else if (sone < 0) {
        // Taking the ends first keeps c - 33 inside the three meridians. At 17 degrees c is 33 and
        // the longitude lies east of 15, so the answer is 34.
        if (c <= 32)
            sone = 33;
        else if (c >= 36)
            sone = 35;
        else
            sone = lon > static_cast<double>(kSoneMeridian[c - 33]) ? c + 1 : c - 1;
    }
}

void FinnAkse(double lon, int32_t& akse)
{
    int32_t k = 8;
    // The limits must ascend, since the first one at or east of the longitude decides. At 0.01
    // that is the third, 0.0218, so k is 3; past the last limit k stays 8.
    for (int32_t i = 0; i < 7; ++i)
        if (kAkseOstgrenseSoner[i] >= lon) {
            k = i + 1;
            break;
        }
    if (akse == 0)
        akse = k;
    else if (akse < 0)
        akse = k == 1 ? 2 : (k == 8 ? 7 : (lon > kAkseMeridianRad[k - 1] ? k + 1 : k - 1));
}

namespace {

struct Halvrad {
    int16_t forst, sist;   // column x 10 + quarter; 0 = none
};
// Valid sheets of each row, southern and northern half.
constexpr Halvrad kGyldig[28][2] = {
    {{0, 0}, {0, 0}},       {{133, 152}, {121, 161}}, {{123, 173}, {111, 204}}, {{112, 203}, {114, 204}},
    {{113, 202}, {114, 214}}, {{113, 213}, {114, 211}}, {{102, 213}, {101, 214}}, {{102, 212}, {101, 211}},
    {{113, 212}, {114, 214}}, {{102, 183}, {101, 184}}, {{112, 172}, {124, 171}}, {{133, 172}, {134, 171}},
    {{132, 183}, {144, 181}}, {{142, 192}, {151, 191}}, {{163, 192}, {164, 191}}, {{162, 203}, {174, 204}},
    {{173, 203}, {174, 204}}, {{172, 202}, {171, 201}}, {{172, 212}, {184, 224}}, {{193, 223}, {171, 224}},
    {{172, 223}, {181, 231}}, {{92, 142}, {101, 161}},  {{113, 203}, {111, 201}}, {{123, 232}, {121, 241}},
    {{132, 253}, {144, 251}}, {{142, 242}, {151, 254}}, {{173, 253}, {184, 231}}, {{193, 233}, {0, 0}},
};

struct Kvartal {
    int16_t blad, kvartal;
};
constexpr Kvartal kFinnesIkke[23] = {{1812, 1}, {1829, 1}, {1930, 1}, {1930, 2}, {1930, 3}, {1930, 4},
                                     {1632, 2}, {1732, 3}, {1732, 1}, {2133, 3}, {2133, 2}, {2233, 3},
                                     {2233, 2}, {2333, 3}, {2133, 1}, {2233, 4}, {2233, 1}, {2333, 4},
                                     {2134, 2}, {2234, 3}, {2234, 2}, {2334, 3}, {1635, 1}};
struct Flyttet {
    Kvartal fra, til;
};
// Quarter 4 of sheet 2118 belongs with its western neighbour's quarter 1.
constexpr Flyttet kFlyttet[22] = {
    {{931, 2}, {1031, 3}},  {{1016, 2}, {1116, 3}}, {{1112, 1}, {1212, 4}}, {{1114, 3}, {1114, 2}},
    {{1211, 4}, {1211, 1}}, {{1531, 4}, {1532, 3}}, {{1730, 2}, {1729, 1}}, {{1822, 1}, {1822, 4}},
    {{1829, 3}, {1729, 1}}, {{1830, 2}, {1830, 3}}, {{1836, 4}, {1836, 1}}, {{1912, 1}, {2012, 4}},
    {{2115, 1}, {2115, 4}}, {{2116, 2}, {2116, 3}}, {{2118, 2}, {2118, 3}}, {{2118, 4}, {2018, 1}},
    {{2127, 3}, {2127, 4}}, {{2133, 4}, {2033, 1}}, {{2228, 4}, {2128, 1}}, {{2330, 1}, {1431, 3}},
    {{2330, 4}, {1431, 3}}, {{2536, 3}, {2436, 2}},
};

} // namespace

void M711(double lat, double lon, int16_t& blad, int16_t& kvartal, int16_t& status)
{
    double a = (lat * 57.29577951 - 58.0) * 2.0;
    // The negated test turns away a NaN latitude too.
    if (!(a >= -1.0)) {
        status = -1;
        return;
    }
    // Rows are half a degree high, row 0 starting at 57.5. At 59.9 degrees a is 3.8 and b is 4;
    // taking off b - 1 then leaves 0.8, the place within the row.
    const int32_t b = a < 0.0 ? 0 : static_cast<int32_t>(a) + 1;
    if (b > 27) {
        status = -1;
        return;
    }
    a -= b - 1;
    bool kant = std::fabs(a) < 0.0003 || std::fabs(a - 0.5) < 0.0003 || std::fabs(a - 1.0) < 0.0003;
    const double c = 206264.8062 * lon;
    // Sheet width in arc-seconds grows northwards: 45 minutes up to 62 degrees, one degree up to
    // 68, then 72 minutes. The origin o, where column 11 begins, changes with it.
    const double w = b <= 8 ? 2700.0 : (b <= 20 ? 3600.0 : 4320.0);
    const double o = b <= 8 ? 16990.0 : (b <= 20 ? 18790.0 : 49750.0);
    double e = std::trunc(c - o);
    const double d = std::fmod(e, w);
    e = std::trunc(e / w);
    const bool ost = d > w / 2.0;
    kant = kant || std::fabs(d) < 2.0 || std::fabs(d - w / 2.0) < 2.0 || std::fabs(d - w) < 2.0;
    const bool nord = a > 0.5;
    const int16_t q = nord ? (ost ? 1 : 4) : (ost ? 2 : 3);
    const int32_t kolonne = static_cast<int32_t>(e) + 11;
    // With b = 4, a = 0.8 and longitude 38520.5 arc-seconds, 21530 holds seven widths of 2700 and
    // 2630 over: column 18, north-east, so sheet 1814, quarter 1.
    const int16_t ark = static_cast<int16_t>(100 * kolonne + b + 10);

    const Halvrad& g = kGyldig[b][nord ? 1 : 0];
    const int32_t fk = g.forst / 10, fq = g.forst % 10, sk = g.sist / 10, sq = g.sist % 10;
    // In either half of a row the eastern quarter has the lower number. So q > fq drops the
    // western quarter of the first column when the row starts in the eastern one, and q < sq drops
    // the eastern quarter of the last column when it ends in the western one.
    bool gyldig = kolonne >= fk && kolonne <= sk && !(kolonne == fk && q > fq) && !(kolonne == sk && q < sq);
    if (g.forst == 0 && g.sist == 0)
        gyldig = false;
    for (const Kvartal& k : kFinnesIkke)
        if (k.blad == ark && k.kvartal == q)
            gyldig = false;
    blad = ark;
    kvartal = q;
    if (!gyldig) {
        status = -1;
        return;
    }
    // Reached by valid quarters only, and it returns before kant is used: a moved quarter on a
    // border reports 2, not 1.
    for (const Flyttet& f : kFlyttet)
        if (f.fra.blad == ark && f.fra.kvartal == q) {
            blad = f.til.blad;
            kvartal = f.til.kvartal;
            status = 2;
            return;
        }
    // This quarter is split by longitude: it starts at 101590 arc-seconds, and its first 260 go to
    // sheet 2237, the rest to 2336.
    if (ark == 2337 && q == 3) {
        if (c > 101850.0) {
            blad = 2336;
            kvartal = 4;
        } else {
            blad = 2237;
            kvartal = 2;
        }
        status = 2;
        return;
    }
    status = kant ? 1 : 0;
}

void grmise(double x, int16_t& grader, int16_t& minutter, double& s)
{
    double g = std::trunc(x / 3600.0);
    const double r = x - 3600.0 * g;
    double m = std::trunc(r / 60.0);
    s = r - 60.0 * m;
    if (s == 0.0)
        s = 9.999999974752427e-07;
    // Carries seconds that are almost 60: 3599.99999 splits into 59 minutes and 59.99999 seconds,
    // and ends as 1 degree, 0 minutes and 0.0000001 seconds.
    if (s >= 59.99994659423828) {
        m += 1.0;
        s = 1.0000000116860974e-07;
        if (m == 60.0) {
            m = 0.0;
            g += 1.0;
        }
    }
    grader = static_cast<int16_t>(g);
    minutter = static_cast<int16_t>(m);
}

bool merskl(int16_t kind, double lat, double lon, int16_t sone, double& konvergens, double& skalafeil)
{
    static constexpr double kOffset[8] = {-28, -14, 0, 15, 37, 61, 85, 110};
    double f = 0, k0 = 0, meridian = 0;
    switch (kind) {
    case 1:
        if (sone < 1 || sone > 8)
            return false;
        f = 0.0033427730668336153;
        k0 = 1.0;
        // Offsets are sixths of a degree from the Oslo meridian, so axis 4 lies 15 / 6 = 2.5
        // degrees east of it. The longitude here counts from Greenwich, unlike FinnAkse's.
        meridian = 0.1871502013 + kOffset[sone - 1] / 343.7746771;
        break;
    case 2:
    case 3:
        f = kind == 2 ? 0.003367003286257386 : 0.0033528106287121773;
        k0 = 0.9996;
        meridian = 0.1570796327 + (sone - 32) * 0.1047197551;
        break;
    case 4:
        f = 0.0033528106287121773;
        k0 = 1.0;
        meridian = 0.008726646259971648 + sone / 57.29577951308232;
        break;
    default:
        return false;
    }
    const double e2 = f * (2.0 - f);
    const double ep2 = e2 / (1.0 - e2);
    const double c = std::cos(lat), t = std::tan(lat);
    const double eta2 = ep2 * c * c;
    const double l = lon - meridian;
    const double l2 = l * l, c2 = c * c, t2 = t * t;
    // Only odd powers of l occur, so the convergence is zero on the meridian and changes sign
    // across it.
    konvergens = l * std::sin(lat) + l * l2 * t * c * c2 * (1.0 + 3.0 * eta2 + 2.0 * eta2 * eta2) / 3.0 +
                 l * l2 * l2 * t * c * c2 * c2 * (2.0 - t2 + 15.0 * eta2 * (1.0 - t2)) / 15.0 +
                 l * l2 * l2 * l2 * t * c * c2 * c2 * c2 * (17.0 - 26.0 * t2 + 24.0 * t2 * t2) / 315.0;
    // On the meridian only k0 counts: 0.9996 gives -400, and 1.0 gives 0.
    skalafeil = (k0 * (1.0 + l2 * c2 * (1.0 + eta2) / 2.0 + l2 * l2 * c2 * c2 * (5.0 - 4.0 * t2) / 24.0) - 1.0) *
                1000000.0;
    return true;
}

} // namespace rvt
