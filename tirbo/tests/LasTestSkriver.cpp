/*
 * Builds LAS files in memory as vectors of bytes, with content that follows from the arguments
 * alone. Bytes is the shared sink: whatever is put in it lands at its end, low byte first, so the
 * order of the calls is the layout of the file. lagPunkt fills points, which a caller collects in
 * a TLas; lagLas then works out sizes, bounds and counts, writes the header and records, and
 * passes each point to skrivPunkt. Sizes reached are checked against the expected ones, and a
 * mismatch throws std::logic_error.
 */
#include "LasTestSkriver.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tirbotest {

void Bytes::f32(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    put(u, 4);
}

void Bytes::f64(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    put(u, 8);
}

// Fills a field of fixed width: a shorter text is padded with zeros, a longer one is cut, and one
// of exactly bredde characters gets no terminator.
void Bytes::tekst(const std::string& t, size_t bredde)
{
    for (size_t i = 0; i < bredde; ++i)
        u8(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
}

std::vector<uint8_t> vlrData(const std::string& s, bool null)
{
    std::vector<uint8_t> d(s.begin(), s.end());
    if (null)
        d.push_back(0);
    return d;
}

// Fields the format lacks keep the defaults of LasPunkt. The same i and format give the same raw
// values, whatever the scale.
LasPunkt lagPunkt(uint64_t i, uint8_t format, const TLas& t)
{
    LasPunkt p;
    const bool utv = format >= 6;
    p.utvidetFormat = utv;
    p.xRaa = static_cast<int32_t>(i * 1237 % 200000) - 100000;
    p.yRaa = static_cast<int32_t>(i * 7919 % 300000) - 150000;
    p.zRaa = static_cast<int32_t>(i * 31 % 50000) - 2000;
    // Point 1 holds the ends of the 32-bit range, so a cloud needs at least two points to cover
    // them. This must come before x, y and z are computed, or the bounds in the header would miss
    // them.
    if (i == 1) {
        p.xRaa = std::numeric_limits<int32_t>::min();
        p.zRaa = std::numeric_limits<int32_t>::max();
    }
    p.x = p.xRaa * t.skala[0] + t.offset[0];
    p.y = p.yRaa * t.skala[1] + t.offset[1];
    p.z = p.zRaa * t.skala[2] + t.offset[2];
    // Wraps past i = 21845, where it reaches 0; the next point gets 65533.
    p.intensitet = static_cast<uint16_t>(65535 - i * 3);
    // Invalid pairs occur too: in a format below 6, point 6 is return 6 of 1, and point 0 has
    // return number 0.
    p.returnr = static_cast<uint8_t>(i % (utv ? 16 : 8));
    p.antallReturer = static_cast<uint8_t>((i + 3) % (utv ? 16 : 8));
    p.skanRetning = i % 2;
    p.flylinjeKant = i % 3 == 0;
    p.klasse = static_cast<uint8_t>(utv ? (i * 37) % 256 : i % 32);
    p.klasseFlagg = static_cast<uint8_t>(i % (utv ? 16 : 8));
    p.skannerKanal = utv ? static_cast<uint8_t>(i % 4) : 0;
    p.brukerData = static_cast<uint8_t>(200 + i % 50);
    // The older formats store the angle in one signed byte, hence -90 to 90; the newer ones have
    // 16 bits and get -15000 to 14999.
    p.skanVinkelRaa = static_cast<int16_t>(utv ? -15000 + static_cast<int>(i * 101 % 30000)
                                               : -90 + static_cast<int>(i % 181));
    p.punktKildeId = static_cast<uint16_t>(40000 + i);
    const bool gps = format != 0 && format != 2;
    const bool farge = format == 2 || format == 3 || format == 5 || format == 7 || format == 8 || format == 10;
    const bool nir = format == 8 || format == 10;
    const bool bolge = format == 4 || format == 5 || format >= 9;
    if (gps)
        p.gpsTid = 123456789.125 + static_cast<double>(i) * 0.5;
    if (farge) {
        p.rod = static_cast<uint16_t>(i * 257);
        p.gronn = static_cast<uint16_t>(65535 - i);
        p.blaa = static_cast<uint16_t>(i * 13 + 1);
    }
    if (nir)
        p.nir = static_cast<uint16_t>(50000 + i);
    if (bolge) {
        p.bolgeDeskriptor = static_cast<uint8_t>(1 + i % 255);
        // Above 32 bits, so that a reader keeping only the low half gets another value.
        p.bolgeOffset = 0x100000000ull + i;
        p.bolgeStorrelse = static_cast<uint32_t>(256 + i);
        p.bolgeReturPos = 1.5f + static_cast<float>(i);
        p.bolgeDx = 0.25f;
        p.bolgeDy = -0.5f;
        p.bolgeDz = 0.125f * static_cast<float>(i);
    }
    return p;
}

// Stores the raw coordinates only; x, y and z are not read. format must be at most 10, the last
// entry of kMin.
void skrivPunkt(Bytes& o, const LasPunkt& p, uint8_t format, uint16_t ekstra)
{
    const size_t start = o.b.size();
    o.i32(p.xRaa);
    o.i32(p.yRaa);
    o.i32(p.zRaa);
    o.u16(p.intensitet);
    if (format < 6) {
        // The bit fields are not masked, so a value too wide would spill into its neighbour.
        // Return 1 of 4 with scan direction 1 and no edge gives 1 + 32 + 64 = 0x61.
        o.u8(static_cast<uint8_t>(p.returnr | p.antallReturer << 3 | p.skanRetning << 6 | p.flylinjeKant << 7));
        o.u8(static_cast<uint8_t>(p.klasse | p.klasseFlagg << 5));
        o.u8(static_cast<uint8_t>(static_cast<int8_t>(p.skanVinkelRaa)));
        o.u8(p.brukerData);
        o.u16(p.punktKildeId);
        if (format != 0 && format != 2)
            o.f64(p.gpsTid);
    } else {
        o.u8(static_cast<uint8_t>(p.returnr | p.antallReturer << 4));
        o.u8(static_cast<uint8_t>(p.klasseFlagg | p.skannerKanal << 4 | p.skanRetning << 6 | p.flylinjeKant << 7));
        o.u8(p.klasse);
        o.u8(p.brukerData);
        o.u16(static_cast<uint16_t>(p.skanVinkelRaa));
        o.u16(p.punktKildeId);
        o.f64(p.gpsTid);
    }
    if (format == 2 || format == 3 || format == 5 || format == 7 || format == 8 || format == 10) {
        o.u16(p.rod);
        o.u16(p.gronn);
        o.u16(p.blaa);
    }
    if (format == 8 || format == 10)
        o.u16(p.nir);
    if (format == 4 || format == 5 || format >= 9) {
        o.u8(p.bolgeDeskriptor);
        o.u64(p.bolgeOffset);
        o.u32(p.bolgeStorrelse);
        o.f32(p.bolgeReturPos);
        o.f32(p.bolgeDx);
        o.f32(p.bolgeDy);
        o.f32(p.bolgeDz);
    }
    // Measured before the extra bytes, since kMin covers the format's own fields only.
    if (o.b.size() - start != kMin[format])
        throw std::logic_error("the writer of a point format is wrong");
    for (uint16_t e = 0; e < ekstra; ++e)
        o.u8(0xEE);
}

uint16_t hodeStorrelse(uint8_t minor)
{
    // 235 is 227 and one 64-bit field; 375 adds 8 + 4 + 8 + 15 * 8 = 140 bytes for the extended
    // records and the 64-bit counts.
    return minor >= 4 ? 375 : minor == 3 ? 235 : 227;
}

std::vector<uint8_t> lagLas(const TLas& t)
{
    // Only the low six bits choose the layout; the header gets formatByte whole, so a test can set
    // the upper two.
    const uint8_t format = t.formatByte & 0x3F;
    const uint16_t hode = hodeStorrelse(t.minor);
    uint32_t vlrBytes = 0;
    // 54 is the head of a record: 2 + 16 + 2 + 2 + 32 bytes.
    for (const auto& v : t.vlrer)
        vlrBytes += 54 + static_cast<uint32_t>(v.data.size());
    const uint32_t punktStart = hode + vlrBytes;
    // A format above 10 gets a nominal length of 20 and must come without points, as skrivPunkt
    // looks it up in kMin.
    const uint16_t lengde = static_cast<uint16_t>((format <= 10 ? kMin[format] : 20) + t.ekstra);
    const uint64_t n = t.punkter.size();

    double mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
    for (size_t i = 0; i < t.punkter.size(); ++i) {
        const double v[3] = {t.punkter[i].x, t.punkter[i].y, t.punkter[i].z};
        for (int k = 0; k < 3; ++k) {
            // The first point starts the bounds; starting from 0 would give a cloud far from the
            // origin a false minimum. An empty cloud keeps zeros.
            mn[k] = i == 0 ? v[k] : std::min(mn[k], v[k]);
            mx[k] = i == 0 ? v[k] : std::max(mx[k], v[k]);
        }
    }
    uint64_t perRetur[15] = {};
    for (const auto& p : t.punkter)
        if (p.returnr >= 1 && p.returnr <= 15)
            ++perRetur[p.returnr - 1];

    Bytes o;
    o.tekst("LASF", 4);
    // Reserved in the versions before these fields: written as noise.
    o.u16(t.minor == 0 ? 0xBEEF : 4711);
    o.u16(t.minor >= 2 ? t.globalKoding : 0xFFFF);
    for (uint8_t g = 0; g < 16; ++g)
        o.u8(static_cast<uint8_t>(0xA0 + g));
    o.u8(1);
    o.u8(t.minor);
    o.tekst("TESTSYSTEM", 32);
    o.tekst("Tirbo testskriver", 32);
    o.u16(123);
    o.u16(2024);
    o.u16(hode);
    o.u32(punktStart);
    o.u32(static_cast<uint32_t>(t.vlrer.size()));
    o.u8(t.formatByte);
    o.u16(lengde);
    // In 1.4 the 32-bit counts are 0 for formats from 6 up, or when legacyNull asks for it; the
    // 64-bit ones below still hold n.
    const bool legacy = !(t.minor >= 4 && (t.legacyNull || format >= 6));
    o.u32(legacy ? static_cast<uint32_t>(n) : 0);
    for (int r = 0; r < 5; ++r)
        o.u32(legacy ? static_cast<uint32_t>(perRetur[r]) : 0);
    for (int k = 0; k < 3; ++k)
        o.f64(t.skala[k]);
    for (int k = 0; k < 3; ++k)
        o.f64(t.offset[k]);
    for (int k = 0; k < 3; ++k) {
        o.f64(mx[k]);
        o.f64(mn[k]);
    }
    // n makes this a 64-bit sum. With 100 points of format 6, a 1.4 header and no records it is
    // 375 + 100 * 30 = 3375.
    const uint64_t punktSlutt = punktStart + n * lengde;
    if (t.minor >= 3)
        o.u64(0);
    if (t.minor >= 4) {
        o.u64(t.evlrer.empty() ? 0 : punktSlutt);
        o.u32(static_cast<uint32_t>(t.evlrer.size()));
        o.u64(n);
        for (int r = 0; r < 15; ++r)
            o.u64(perRetur[r]);
    }
    if (o.b.size() != hode)
        throw std::logic_error("the writer of a header is wrong");
    for (const auto& v : t.vlrer) {
        o.u16(0);
        o.tekst(v.bruker, 16);
        o.u16(v.id);
        // The length has 16 bits here, so data must stay within 65535 bytes; the extended records
        // have 64 bits for it.
        o.u16(static_cast<uint16_t>(v.data.size()));
        o.tekst("post " + std::to_string(v.id), 32);
        o.data(v.data);
    }
    for (const auto& p : t.punkter)
        skrivPunkt(o, p, format, t.ekstra);
    for (const auto& v : t.evlrer) {
        o.u16(0);
        o.tekst(v.bruker, 16);
        o.u16(v.id);
        o.u64(v.data.size());
        o.tekst("utvidet " + std::to_string(v.id), 32);
        o.data(v.data);
    }
    return o.b;
}

// A negative oppgittAntall states the real number of keys; any other value is written as given, so
// the directory can claim more or fewer than follow.
std::vector<uint8_t> geoKatalog(const std::vector<std::array<uint16_t, 4>>& nokler, int oppgittAntall)
{
    Bytes o;
    o.u16(1);
    o.u16(1);
    o.u16(0);
    o.u16(static_cast<uint16_t>(oppgittAntall >= 0 ? oppgittAntall : static_cast<int>(nokler.size())));
    for (const auto& k : nokler)
        for (uint16_t v : k)
            o.u16(v);
    return o.b;
}

} // namespace tirbotest
