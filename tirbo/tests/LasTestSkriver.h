#pragma once
// A small writer of LAS point clouds for the tests and benchmarks: the public
// header block of each version, the records, the points field by field and
// the extended records, so that fixtures are made by the tests themselves.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CLasLeser.h"

namespace tirbotest {

class Bytes {
public:
    void u8(uint8_t v) { b.push_back(v); }
    void u16(uint16_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void u64(uint64_t v) { put(v, 8); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void f32(float v);
    void f64(double v);
    void tekst(const std::string& t, size_t bredde);
    void data(const std::vector<uint8_t>& d) { b.insert(b.end(), d.begin(), d.end()); }
    std::vector<uint8_t> b;

private:
    void put(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

struct TVlr {
    std::string bruker;
    uint16_t id = 0;
    std::vector<uint8_t> data;
};

struct TLas {
    uint8_t minor = 2;
    uint8_t formatByte = 0;
    uint16_t ekstra = 0; // bytes after each record's fields
    uint16_t globalKoding = 0;
    bool legacyNull = false; // 1.4: the 32-bit count left 0
    double skala[3] = {0.01, 0.01, 0.001};
    double offset[3] = {500000.0, 6600000.0, -10.0};
    std::vector<TVlr> vlrer, evlrer;
    std::vector<LasPunkt> punkter;
};

// The length of each point format's fields.
inline constexpr uint16_t kMin[11] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};

std::vector<uint8_t> vlrData(const std::string& s, bool null = true);
// Point i of a format, with every field of the format set to a value of its
// own; the coordinates follow the writer's scale and offset.
LasPunkt lagPunkt(uint64_t i, uint8_t format, const TLas& t);
void skrivPunkt(Bytes& o, const LasPunkt& p, uint8_t format, uint16_t ekstra);
uint16_t hodeStorrelse(uint8_t minor);
std::vector<uint8_t> lagLas(const TLas& t);
// A GeoTIFF key directory: the keys as (id, location, count, value).
std::vector<uint8_t> geoKatalog(const std::vector<std::array<uint16_t, 4>>& nokler, int oppgittAntall = -1);

} // namespace tirbotest
