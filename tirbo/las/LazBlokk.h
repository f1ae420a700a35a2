#pragma once
// Decoding one block of a compressed point cloud into uncompressed point
// records, as a LAS file stores them. Blocks are independent of each other,
// so that they can be decoded in parallel, each by a decoder of its own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "LazOppsett.h"

namespace laz {

class BlokkDekoder {
public:
    virtual ~BlokkDekoder() = default;
    // Decodes the block's bytes into `antall` records of the point length at
    // ut. False with the reason (a text for users) when the data are damaged:
    // too short, or not what the encoder can have written.
    virtual bool Dekod(std::span<const uint8_t> data, uint32_t antall, uint8_t* ut, std::u16string& grunn) = 0;
};

// A decoder of a checked set-up (SjekkOppsett).
std::unique_ptr<BlokkDekoder> LagPunktvisDekoder(const Oppsett& o);
std::unique_ptr<BlokkDekoder> LagLagvisDekoder(const Oppsett& o);
std::unique_ptr<BlokkDekoder> LagBlokkDekoder(const Oppsett& o);

} // namespace laz
