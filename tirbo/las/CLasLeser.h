#pragma once
// Reader of LAS point clouds: LAS 1.0 to 1.4, point formats 0 to 10, and
// their compressed form LAZ. It gives the public header block, the
// variable-length records (and the extended ones of 1.4), the projection
// records (OGC WKT or GeoTIFF keys) and the points one by one or in blocks,
// read sequentially.
//
// A file is compressed when its point-format byte has bit 7 or 6 set or when
// it has the compressor's record ("laszip encoded", 22204), whatever its
// name. Its points are decoded block by block (las/LazLeser), several blocks
// at a time in parallel, into the records a LAS file holds; the header,
// records and points read as those of the same cloud stored as LAS. A LAZ
// file that this reader does not decode (another compressor or model
// version, or a point format with wave packets: 4, 5, 9 and 10) fails the
// open with LasFeil::Laz and a message that says which; a damaged block
// table fails the open with LasFeil::SkadetLaz, a damaged block the reading
// (its points are never delivered).
//
// The file is untrusted: every size, offset, count and record length of the
// header and the records is checked against the others and against the file's
// size before it is used, so that a damaged or crafted file gives a failed
// open with a message, never a crash, a huge allocation or an endless loop.
// A header whose point count is larger than the file can hold is refused as
// truncated, not read short.
//
// Typical use:
//
//   CLasLeser las;
//   if (!las.Aapne(sti)) { report las.Feilmelding(); ... }
//   std::vector<LasPunkt> blokk(8192);
//   while (size_t n = las.LesPunkter(blokk)) { ... }
//   if (las.Feil() != LasFeil::Ingen) { report las.Feilmelding(); ... }
//
// One reader is used by one thread at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace laz {
class LazLeser;
}

enum class LasFeil : uint8_t {
    Ingen,        // no fault
    IkkeAapen,    // nothing is open
    KanIkkeAapne, // the system cannot open the file (missing, no access, a folder)
    IkkeLas,      // not a LAS file ("LASF" missing)
    Laz,          // a compressed point cloud (LAZ) that the reader does not decode
    Versjon,      // a version other than 1.0 to 1.4
    Punktformat,  // a point format other than 0 to 10
    SkadetHode,   // header or records inconsistent with each other or the file size
    Avkortet,     // the file holds fewer points than its header says
    Lesefeil,     // the system failed to read
    SkadetLaz,    // the block table or a block of a LAZ file is damaged
};

// The public header block. Fields that a version lacks are 0.
struct LasHode {
    uint8_t versjonHoved = 0; // 1
    uint8_t versjonMinor = 0; // 0 to 4
    uint16_t filkildeId = 0;  // file source id (1.1 on)
    // Global encoding (1.2 on): bit 0 GPS time is adjusted standard time, bit
    // 1 and 2 wave packets inside / outside the file, bit 3 synthetic return
    // numbers, bit 4 the coordinate system is given as WKT.
    uint16_t globalKoding = 0;
    std::array<uint8_t, 16> prosjektId{}; // project GUID as stored
    std::string systemId;                 // system identifier (up to 32 bytes)
    std::string programvare;              // generating software (up to 32 bytes)
    uint16_t opprettetDag = 0;            // day of year
    uint16_t opprettetAar = 0;
    uint16_t hodeStorrelse = 0;  // header size in bytes
    uint32_t punktdataStart = 0; // offset of the first point record
    uint32_t antallVlr = 0;
    uint8_t punktformat = 0;     // 0 to 10
    uint16_t punktlengde = 0;    // bytes per point record
    uint16_t ekstraBytes = 0;    // bytes of each record beyond its format's fields (skipped)
    uint32_t antallPunkter32 = 0; // the 32-bit (legacy) point count
    std::array<uint32_t, 5> antallPerRetur32{};
    double skalaX = 0, skalaY = 0, skalaZ = 0;
    double offsetX = 0, offsetY = 0, offsetZ = 0;
    double minX = 0, minY = 0, minZ = 0;
    double maksX = 0, maksY = 0, maksZ = 0;
    uint64_t bolgeformStart = 0;   // start of the wave-packet data record (1.3 on)
    uint64_t utvidetVlrStart = 0;  // first extended VLR (1.4)
    uint32_t antallUtvidetVlr = 0; // (1.4)
    uint64_t antallPunkter64 = 0;  // (1.4)
    std::array<uint64_t, 15> antallPerRetur64{};
    // The number of point records the reader delivers: the 32-bit count, or
    // in 1.4 the larger of the two counts.
    uint64_t antallPunkter = 0;

    bool HarGpsTid() const { return punktformat != 0 && punktformat != 2; }
    bool HarFarge() const
    {
        return punktformat == 2 || punktformat == 3 || punktformat == 5 || punktformat == 7 || punktformat == 8 ||
               punktformat == 10;
    }
    bool HarNir() const { return punktformat == 8 || punktformat == 10; }
    bool HarBolgeform() const { return punktformat == 4 || punktformat == 5 || punktformat >= 9; }
    // Formats 6 to 10: 4-bit return numbers, 8-bit classes, scanner channel.
    bool ErUtvidetFormat() const { return punktformat >= 6; }
    bool KoordsysSomWkt() const { return (globalKoding & 0x10) != 0; }
};

// A variable-length record, from the header's list or from the extended list
// after the points.
struct LasVlr {
    std::string brukerId;    // user id (up to 16 bytes)
    uint16_t postId = 0;     // record id
    std::string beskrivelse; // up to 32 bytes
    bool utvidet = false;    // an extended record (1.4)
    uint64_t dataStart = 0;  // file position of the data
    uint64_t lengde = 0;     // length of the data
    // The data; left empty for an extended record longer than
    // CLasLeser::kMaksVlrData (wave-packet data), which is not loaded.
    std::vector<uint8_t> data;
};

// One entry of the GeoTIFF key directory (record 34735).
struct LasGeoNokkel {
    uint16_t id = 0;
    uint16_t plassering = 0; // 0 value inline, 34736 doubles, 34737 text, 34735 the directory
    uint16_t antall = 0;
    uint16_t verdi = 0;      // the value (plassering 0) or the index into its record
};

// The projection records of user id "LASF_Projection".
struct LasProjeksjon {
    std::string wkt;                     // record 2112, up to its first zero byte
    std::vector<uint16_t> geoKatalog;    // record 34735 as stored, head included
    std::vector<LasGeoNokkel> geoNokler; // its keys (those that fit in the record)
    std::vector<double> geoDoubler;      // record 34736
    std::string geoTekst;                // record 34737

    bool HarGeoNokler() const { return !geoNokler.empty(); }
    // The value of a key: a 16-bit value (inline, or from the directory), a
    // double from 34736, a text from 34737 (its '|' end removed). Empty when
    // the key is missing, is stored elsewhere or points outside its record.
    std::optional<uint16_t> Kortverdi(uint16_t id) const;
    std::optional<double> Doubleverdi(uint16_t id) const;
    std::optional<std::string> Tekstverdi(uint16_t id) const;

    // GeoTIFF keys that callers ask for.
    static constexpr uint16_t kModellType = 1024;
    static constexpr uint16_t kGeografiskType = 2048;
    static constexpr uint16_t kProjisertType = 3072;
    static constexpr uint16_t kVertikalType = 4096;
};

// One point. Coordinates are given both as stored and scaled (stored x scale
// + offset). Fields that the format lacks are 0.
struct LasPunkt {
    double x = 0, y = 0, z = 0;
    int32_t xRaa = 0, yRaa = 0, zRaa = 0;
    uint16_t intensitet = 0;
    uint8_t returnr = 0;       // return number: 0-7 in formats 0-5, 0-15 in 6-10
    uint8_t antallReturer = 0; // number of returns: as the return number
    uint8_t klasse = 0;        // classification: 0-31 in formats 0-5, 0-255 in 6-10
    // Bit 0 synthetic, 1 key-point, 2 withheld, 3 overlap (formats 6-10).
    uint8_t klasseFlagg = 0;
    uint8_t skannerKanal = 0;  // formats 6-10
    bool skanRetning = false;  // scan direction flag
    bool flylinjeKant = false; // edge of flight line
    uint8_t brukerData = 0;
    // Scan angle as stored: whole degrees in formats 0-5, units of 0.006
    // degrees in 6-10 (SkanVinkel gives degrees for both).
    int16_t skanVinkelRaa = 0;
    bool utvidetFormat = false;
    uint16_t punktKildeId = 0;
    double gpsTid = 0;
    uint16_t rod = 0, gronn = 0, blaa = 0;
    uint16_t nir = 0;
    // Wave packet (formats 4, 5, 9, 10).
    uint8_t bolgeDeskriptor = 0;
    uint64_t bolgeOffset = 0;
    uint32_t bolgeStorrelse = 0;
    float bolgeReturPos = 0, bolgeDx = 0, bolgeDy = 0, bolgeDz = 0;

    double SkanVinkel() const { return utvidetFormat ? skanVinkelRaa * 0.006 : skanVinkelRaa; }
};

class CLasLeser {
public:
    // Longest extended record whose data is loaded.
    static constexpr uint64_t kMaksVlrData = 16u << 20;

    CLasLeser();
    ~CLasLeser();
    CLasLeser(const CLasLeser&) = delete;
    CLasLeser& operator=(const CLasLeser&) = delete;

    // Opens the file (the path as the file base gives it, opened like every
    // file of the base: UT_OpenFile, read-only, must exist), reads and checks
    // the header, the records and the projection, and stands before the first
    // point. On failure nothing is open and Feil/Feilmelding tell why. An open
    // file is closed first.
    bool Aapne(std::u16string_view sti);
    void Lukk();
    bool ErAapen() const { return fil_ != nullptr; }
    // The points are compressed (LAZ).
    bool ErKomprimert() const { return laz_ != nullptr; }

    const LasHode& Hode() const { return hode_; }
    // The records in file order: the header's first, then the extended ones.
    const std::vector<LasVlr>& Vlrer() const { return vlrer_; }
    const LasVlr* FinnVlr(std::string_view brukerId, uint16_t postId) const;
    const LasProjeksjon& Projeksjon() const { return projeksjon_; }

    // Reads the next point: false at the end or on a fault (Feil tells).
    bool LesPunkt(LasPunkt& punkt);
    // Reads up to mal.size() points; fewer only at the end or on a fault.
    size_t LesPunkter(std::span<LasPunkt> mal);
    // Moves to point number nr (0 the first; the count is the end). False
    // when nr is beyond the end or the file cannot be positioned. A read
    // fault (or a damaged LAZ block) is cleared.
    bool GaaTilPunkt(uint64_t nr);
    // Number of the next point to be read.
    uint64_t NestePunkt() const { return neste_; }

    // The last fault, and a text for users that says what is wrong with the
    // file (without its path). Ingen and an empty text after a good open.
    LasFeil Feil() const { return feil_; }
    const std::u16string& Feilmelding() const { return melding_; }

private:
    bool feil(LasFeil hva, std::u16string melding);
    bool lesVlrer();
    bool aapneLaz(uint64_t storrelse);
    void lesProjeksjon();
    bool fyll();
    bool fyllLaz();

    std::FILE* fil_ = nullptr;
    LasHode hode_;
    std::vector<LasVlr> vlrer_;
    LasProjeksjon projeksjon_;
    LasFeil feil_ = LasFeil::IkkeAapen;
    std::u16string melding_;

    // Point records read ahead: bytes [pos_, slutt_) of data_ are unread.
    // data_ is buf_, or a block the LAZ decoder holds.
    std::vector<uint8_t> buf_;
    const uint8_t* data_ = nullptr;
    size_t pos_ = 0, slutt_ = 0;
    uint64_t neste_ = 0;   // next point delivered
    uint64_t bufrNr_ = 0;  // next point to be read into the buffer
    std::unique_ptr<laz::LazLeser> laz_;
};
