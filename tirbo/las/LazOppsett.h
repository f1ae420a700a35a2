#pragma once
// The compressor's record of a compressed point cloud (LAZ: user id
// "laszip encoded", record id 22204): which compressor, how many points a
// block holds and which items, each with the version of its model, make up a
// point record.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace laz {

enum class Elementtype : uint16_t {
    Byte = 0, // extra bytes (formats 0-5)
    Punkt10 = 6,
    GpsTid11 = 7,
    Rgb12 = 8,
    Bolge13 = 9,
    Punkt14 = 10,
    Rgb14 = 11,
    RgbNir14 = 12,
    Bolge14 = 13,
    Byte14 = 14,
};

struct Element {
    Elementtype type = Elementtype::Byte;
    uint16_t storrelse = 0;
    uint16_t versjon = 0;
};

// The compressors: one stream of all points, blocks of points coded point
// by point, and blocks with each field coded as a layer of its own.
inline constexpr uint16_t kPunktvis = 1;
inline constexpr uint16_t kPunktvisBlokker = 2;
inline constexpr uint16_t kLagvisBlokker = 3;
// The block size that says each block's point count is in the block table.
inline constexpr uint32_t kVariabelBlokk = 0xFFFFFFFFu;
inline constexpr size_t kPostLengde = 34; // the record without its items

struct Oppsett {
    uint16_t kompressor = 0;
    uint16_t koder = 0; // 0: arithmetic
    uint8_t versjonHoved = 0, versjonMinor = 0;
    uint16_t revisjon = 0;
    uint32_t valg = 0;
    uint32_t blokkStorrelse = 0; // points per block, or kVariabelBlokk
    std::vector<Element> elementer;
};

// Reads the record's data. False with a message when it is damaged.
bool LesOppsett(std::span<const uint8_t> data, Oppsett& o, std::u16string& melding);

// Checks that this decoder reads the compressor and the items, and that the
// items make up a record of the point format (0-10) and length. False with a
// message that says what it does not read.
//
// The point formats with wave packets (4, 5, 9 and 10) are refused: the
// decoder's results could not be checked against an independent decoder
// for their wave-packet items, and a wrong decoding would go unnoticed.
bool SjekkOppsett(const Oppsett& o, uint8_t format, uint16_t punktlengde, std::u16string& melding);
bool HarBolgeformpakker(uint8_t format);

// The items of a point format without wave packets with `ekstra` bytes after
// its fields, as the decoder reads them: the layout the tests' encoder writes.
std::vector<Element> ElementerFor(uint8_t format, uint16_t ekstra);

} // namespace laz
