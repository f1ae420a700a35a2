#pragma once
// Context tables and small helpers of the point models of compressed point
// clouds, shared by the decoder and the tests' encoder.
#include <cstdint>

namespace laz {

// Return number r of n returns as one of 16 contexts (formats 0-5, [n][r]).
inline constexpr uint8_t kReturKart[8][8] = {
    {15, 14, 13, 12, 11, 10, 9, 8},   {14, 0, 1, 3, 6, 10, 10, 9},     {13, 1, 2, 4, 7, 11, 11, 10},
    {12, 3, 4, 5, 8, 12, 12, 11},     {11, 6, 7, 8, 9, 13, 13, 12},    {10, 10, 11, 12, 13, 14, 14, 13},
    {9, 10, 11, 12, 13, 14, 15, 14},  {8, 9, 10, 11, 12, 13, 14, 15},
};

// The distance of return r from the last of n (formats 0-5, [n][r]).
inline constexpr uint8_t kReturNivaa(uint32_t n, uint32_t r)
{
    return static_cast<uint8_t>(n > r ? n - r : r - n);
}

// Return number r of n returns as one of 6 contexts (formats 6-10, [n][r]):
// single, first of two, second of two, first of many, between, last of many.
inline constexpr uint8_t kReturKart6[16][16] = {
    {0, 1, 2, 3, 4, 5, 3, 4, 4, 5, 5, 5, 5, 5, 5, 5},
    {1, 0, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {2, 1, 2, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3},
    {3, 3, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {4, 3, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {5, 3, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {3, 3, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {4, 3, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4},
    {4, 3, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4},
    {5, 3, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4},
    {5, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4},
    {5, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 4, 4, 4},
    {5, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 4, 4},
    {5, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 4},
    {5, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5},
    {5, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5},
};

// The distance of return r from the last of n, at most 7 (formats 6-10).
inline constexpr uint8_t kReturNivaa8(uint32_t n, uint32_t r)
{
    const uint32_t d = n > r ? n - r : r - n;
    return static_cast<uint8_t>(d > 7 ? 7 : d);
}

// A byte value plus a difference, wrapped into 0-255 (the difference is a
// byte too, so one wrap suffices).
inline constexpr uint8_t Brett8(int32_t v)
{
    return static_cast<uint8_t>(v < 0 ? v + 256 : v > 255 ? v - 256 : v);
}

inline constexpr int32_t Klem8(int32_t v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The median of the last five values, kept as a sorted window that moves
// towards where the new values fall.
class Median5 {
public:
    int32_t Hent() const { return v_[2]; }
    void Legg(int32_t n)
    {
        if (hoy_) {
            if (n < v_[2]) {
                v_[4] = v_[3];
                v_[3] = v_[2];
                if (n < v_[0]) {
                    v_[2] = v_[1];
                    v_[1] = v_[0];
                    v_[0] = n;
                } else if (n < v_[1]) {
                    v_[2] = v_[1];
                    v_[1] = n;
                } else {
                    v_[2] = n;
                }
            } else {
                if (n < v_[3]) {
                    v_[4] = v_[3];
                    v_[3] = n;
                } else {
                    v_[4] = n;
                }
                hoy_ = false;
            }
        } else {
            if (v_[2] < n) {
                v_[0] = v_[1];
                v_[1] = v_[2];
                if (v_[4] < n) {
                    v_[2] = v_[3];
                    v_[3] = v_[4];
                    v_[4] = n;
                } else if (v_[3] < n) {
                    v_[2] = v_[3];
                    v_[3] = n;
                } else {
                    v_[2] = n;
                }
            } else {
                if (v_[1] < n) {
                    v_[0] = v_[1];
                    v_[1] = n;
                } else {
                    v_[0] = n;
                }
                hoy_ = true;
            }
        }
    }

private:
    int32_t v_[5] = {0, 0, 0, 0, 0};
    bool hoy_ = true;
};

// The GPS time model's symbols: multipliers of the last difference up to
// 500 and down to -10, and codes for a whole new time and a switch to one of
// the other three time sequences.
inline constexpr int32_t kGpsMulti = 500;
inline constexpr int32_t kGpsMultiMinus = -10;
// Formats 0-5 also have a symbol for an unchanged time.
inline constexpr uint32_t kGpsUendret2 = kGpsMulti - kGpsMultiMinus + 1;
inline constexpr uint32_t kGpsHel2 = kGpsMulti - kGpsMultiMinus + 2;
inline constexpr uint32_t kGpsSymboler2 = kGpsMulti - kGpsMultiMinus + 6;
inline constexpr uint32_t kGpsHel3 = kGpsMulti - kGpsMultiMinus + 1;
inline constexpr uint32_t kGpsSymboler3 = kGpsMulti - kGpsMultiMinus + 5;

// Little-endian fields of the point records.
inline uint16_t Les16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t Les32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t Les64(const uint8_t* p)
{
    return Les32(p) | static_cast<uint64_t>(Les32(p + 4)) << 32;
}
inline void Skriv16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Skriv32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Skriv64(uint8_t* p, uint64_t v)
{
    Skriv32(p, static_cast<uint32_t>(v));
    Skriv32(p + 4, static_cast<uint32_t>(v >> 32));
}

} // namespace laz
