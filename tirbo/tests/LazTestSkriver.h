#pragma once
// A LAZ encoder of the tests' own: the arithmetic coder's encoding side and
// the point models' encoders, so that the tests and benchmarks make the
// compressed twin of any LAS file the LAS test writer makes. The npm package
// laz-perf checks these files independently (it only decodes): what it reads
// back from them must be the LAS original, bit for bit.
#include <cstdint>
#include <functional>
#include <vector>

#include "LasTestSkriver.h"
#include "LazAritmetikk.h"
#include "LazHeltall.h"

namespace tirbotest {

class LazKoder {
public:
    void Symbol(laz::Modell& m, uint32_t s);
    void Bit(laz::BitModell& m, uint32_t s);
    void Bits(uint32_t bits, uint32_t v);
    void Kort(uint32_t v) { Bits(16, v & 0xFFFF); }
    void Int(uint32_t v)
    {
        Kort(v & 0xFFFF);
        Kort(v >> 16);
    }
    void Int64(uint64_t v)
    {
        Int(static_cast<uint32_t>(v));
        Int(static_cast<uint32_t>(v >> 32));
    }
    // Ends the stream: the last bytes that fix the value, and zeros so that
    // the decoder's four bytes of look-ahead stay within the stream.
    std::vector<uint8_t> Ferdig();

private:
    void baer();
    void normaliser();

    std::vector<uint8_t> ut_;
    uint32_t base_ = 0;
    uint32_t lengde_ = 0xFFFFFFFFu;
};

void Komprimer(LazKoder& k, laz::HeltallModeller& h, int32_t pred, int32_t verdi, uint32_t kontekst = 0);

struct LazValg {
    uint32_t blokkStorrelse = 50000;
    // Not empty: blocks of these point counts (summing to the points), with
    // the variable block size in the compressor's record.
    std::vector<uint32_t> variable;
    // The pointer before the points left at -1 and the table's position put
    // in the file's last eight bytes, as a writer that cannot seek does.
    bool tabellPekerPaaSlutten = false;
};

// Where the parts of a LAZ file lie.
struct LazPlan {
    uint64_t punktStart = 0;
    uint64_t tabell = 0;
    std::vector<uint64_t> blokkStart;
    std::vector<uint32_t> blokkBytes;
};

// A LAS file (of a point format without wave packets) and its compressed twin: the same header (format bit 7 set in
// the twin), records (the compressor's added in the twin), points and
// extended records.
struct LazTvilling {
    std::vector<uint8_t> las, laz;
};
// endre, when given, changes each point record (i, its bytes) in both files
// before compressing: the extra bytes, which the writer leaves constant.
LazTvilling lagTvilling(const TLas& t, const LazValg& v = {}, LazPlan* plan = nullptr,
                        const std::function<void(size_t, uint8_t*)>& endre = {});

// The point records of a LAS file made by lagLas.
std::vector<uint8_t> punktPoster(const std::vector<uint8_t>& las);

// A cloud as a scanner gives it: pulses of one to several returns sharing a
// GPS time (now and then with return numbers out of order), coordinates that
// wander, flight lines whose times interleave, scanner channels, grey and
// coloured points; seeded, so repeatable. No wave packets.
TLas lagSky(uint8_t format, size_t antall, uint32_t fro, uint16_t ekstra = 0);

} // namespace tirbotest
