#pragma once
// The compressed points of a LAZ file, decoded block by block into
// uncompressed point records. The block table (at the end of the points,
// found through the pointer before them) gives every block's length and, with
// a variable block size, its point count; blocks are decoded ahead of the
// reader, several at a time on oneTBB's threads, while the reader takes the
// ones decoded before.
//
// Everything in the file is untrusted: the table is checked against the
// header's point count and the file's size before a block is read, and a
// block whose data do not decode to its count and length is reported as
// damaged, never delivered.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace laz {

enum class LazFeil : uint8_t {
    Ingen,
    IkkeStottet, // a compressor, version or item this decoder does not read
    Skadet,      // the record, the block table or a block is damaged
    Avkortet,    // the table or a block lies beyond the file's end
    Lesefeil,    // the system failed to read
};

struct LazBlokk {
    uint64_t start = 0;  // file position
    uint32_t bytes = 0;
    uint32_t antall = 0; // points
    uint64_t forste = 0; // number of the first point
};

class LazLeser {
public:
    LazLeser();
    ~LazLeser();
    LazLeser(const LazLeser&) = delete;
    LazLeser& operator=(const LazLeser&) = delete;

    struct Fil {
        int fd = -1;              // read with pread, so that blocks are read in parallel
        uint64_t storrelse = 0;   // bytes
        uint64_t punktStart = 0;  // the header's start of the point data
        uint8_t format = 0;       // 0 to 10
        uint16_t punktlengde = 0; // bytes of an uncompressed record
        uint64_t antallPunkter = 0;
    };

    // Reads the compressor's record and the block table. On failure the
    // message says what is wrong (for users, without the path).
    LazFeil Aapne(const Fil& fil, std::span<const uint8_t> post, std::u16string& melding);

    // The end of the compressed points (where the block table begins).
    uint64_t DataSlutt() const { return dataSlutt_; }
    const std::vector<LazBlokk>& Blokker() const { return blokker_; }

    // The next block's records (antall x punktlengde bytes), valid until the
    // next call of Neste or GaaTil; forste is the number of its first point.
    // False at the end, or on a fault with its kind and message.
    bool Neste(std::span<const uint8_t>& ut, uint64_t& forste, LazFeil& feil, std::u16string& melding);
    // The next block becomes the one that holds point nr (the count: none).
    void GaaTil(uint64_t nr);

private:
    struct Resultat;
    // Decodes blocks from forste on, as many as a batch holds, in the
    // background.
    void startParti(size_t forste);
    void dekod(size_t nr, Resultat& r) const;
    void vent();

    Fil fil_;
    std::vector<LazBlokk> blokker_;
    uint64_t dataSlutt_ = 0;
    struct Tilstand;
    std::unique_ptr<Tilstand> t_;
};

} // namespace laz
