/*
 * Opens LAS and LAZ point clouds and hands out their points decoded, however the bytes are stored.
 * Aapne checks the header, reads the variable records and picks the projection keys out of them;
 * for a compressed file it starts a LazLeser, otherwise it sizes a block buffer. LesPunkter then
 * pulls blocks through fyll or fyllLaz and decodes them with the function for the point format.
 * pos_ and slutt_ bound the undecoded bytes at data_, and bufrNr_ is the number of the point after
 * that block. A failure while opening closes the file, while a failed read leaves it open so that
 * GaaTilPunkt can resume.
 */
#include "CLasLeser.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>

#include "LazLeser.h"
#include "LazTabeller.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

// Sizes of the public header block by version, and of the record heads.
constexpr uint16_t kHode12 = 227;
constexpr uint16_t kHode13 = 235;
constexpr uint16_t kHode14 = 375;
constexpr uint64_t kVlrHode = 54;
constexpr uint64_t kEvlrHode = 60;

// Shortest record of each point format.
constexpr uint16_t kMinLengde[11] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};

// Where the optional fields of each point format lie (0: absent).
struct FeltPlass {
    // Byte offsets from the start of the record. Zero can mean absent because the coordinates
    // begin there in each format. bolge is the start of a 29-byte group.
    uint16_t gps, farge, nir, bolge;
};
// Indexed by point format and tied to kMinLengde: format 5 has its wave fields at 34, and 34 + 29
// gives its minimum length of 63.
constexpr FeltPlass kFeltPlass[11] = {
    {0, 0, 0, 0},   {20, 0, 0, 0},  {0, 20, 0, 0},  {20, 28, 0, 0}, {20, 0, 0, 28},  {20, 28, 0, 34},
    {22, 0, 0, 0},  {22, 30, 0, 0}, {22, 30, 36, 0}, {22, 0, 0, 30}, {22, 30, 36, 38},
};

// Points are read ahead in blocks of about this many bytes.
constexpr size_t kBufferBytes = 128u << 10;

// Little-endian fields, read byte by byte: the file's layout, not the host's.
using laz::Les16;
using laz::Les32;
using laz::Les64;
inline int32_t i32(const uint8_t* p)
{
    return static_cast<int32_t>(Les32(p));
}
inline double f64(const uint8_t* p)
{
    return std::bit_cast<double>(Les64(p));
}
inline float f32(const uint8_t* p)
{
    return std::bit_cast<float>(Les32(p));
}

// A fixed-width text field: up to its first zero byte.
std::string tekst(const uint8_t* p, size_t bredde)
{
    // The width bounds the scan because a completely filled field has no zero byte to stop at.
    size_t n = 0;
    while (n < bredde && p[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// A short read counts as failure. On success the file stands just after the bytes read, which the
// loop over extended records relies on when it reads the data following a record head.
bool lesVed(std::FILE* fil, uint64_t pos, void* mal, size_t antall)
{
    return UT_SettFilPos64(fil, static_cast<int64_t>(pos)) == 0 && std::fread(mal, 1, antall, fil) == antall;
}

std::u16string systemFeil(std::FILE* fil)
{
    // errno is used only when the stream has its error flag set. A read that merely met the end of
    // the file sets no errno, so it is reported as EIO rather than as some older, unrelated error.
    const int e = fil && std::ferror(fil) && errno ? errno : EIO;
    return UT_StrError(e);
}

// Decodes n records of format F, each `lengde` bytes long, field by field.
// One instance per format, so that the fields a format lacks cost nothing.
template <uint8_t F>
void dekodBlokk(const uint8_t* p, size_t lengde, const LasHode& h, LasPunkt* ut, size_t n)
{
    // Being a compile-time constant, the layout lets the tests below be settled per format instead
    // of per point.
    constexpr FeltPlass fp = kFeltPlass[F];
    // Copies: the stores into the points could otherwise alias the header.
    const double sx = h.skalaX, sy = h.skalaY, sz = h.skalaZ;
    const double ox = h.offsetX, oy = h.offsetY, oz = h.offsetZ;
    for (size_t i = 0; i < n; ++i, p += lengde) {
        LasPunkt& q = ut[i];
        q.xRaa = i32(p);
        q.yRaa = i32(p + 4);
        q.zRaa = i32(p + 8);
        // The raw integers are kept beside the scaled values. With scale 0.01 and offset 1000, raw
        // 12345 becomes 1123.45.
        q.x = q.xRaa * sx + ox;
        q.y = q.yRaa * sy + oy;
        q.z = q.zRaa * sz + oz;
        q.intensitet = Les16(p + 12);
        const uint8_t b = p[14];
        const uint8_t c = p[15];
        q.brukerData = p[17];
        // Formats 0 to 5 pack the return number and return count in three bits each. For b = 0x51
        // that gives return 1 of 2, scan direction 1 and no edge flag.
        if constexpr (F < 6) {
            q.utvidetFormat = false;
            q.returnr = b & 7;
            q.antallReturer = (b >> 3) & 7;
            q.skanRetning = (b >> 6) & 1;
            q.flylinjeKant = b >> 7;
            q.klasse = c & 31;
            q.klasseFlagg = c >> 5;
            q.skannerKanal = 0;
            // The signed cast comes before widening so that negative angles survive: byte 0xF6
            // becomes -10, not 246.
            q.skanVinkelRaa = static_cast<int8_t>(p[16]);
            q.punktKildeId = Les16(p + 18);
        } else {
            // From format 6 the return fields have four bits each, so b = 0x52 is return 2 of 5.
            // The class takes the whole of byte 16, which pushes the angle, now 16 bits, to byte
            // 18 and the source id to byte 20.
            q.utvidetFormat = true;
            q.returnr = b & 15;
            q.antallReturer = b >> 4;
            q.klasseFlagg = c & 15;
            q.skannerKanal = (c >> 4) & 3;
            q.skanRetning = (c >> 6) & 1;
            q.flylinjeKant = c >> 7;
            q.klasse = p[16];
            q.skanVinkelRaa = static_cast<int16_t>(Les16(p + 18));
            q.punktKildeId = Les16(p + 20);
        }
        q.gpsTid = fp.gps ? f64(p + fp.gps) : 0.0;
        q.rod = fp.farge ? Les16(p + fp.farge) : 0;
        q.gronn = fp.farge ? Les16(p + fp.farge + 2) : 0;
        q.blaa = fp.farge ? Les16(p + fp.farge + 4) : 0;
        q.nir = fp.nir ? Les16(p + fp.nir) : 0;
        if constexpr (fp.bolge != 0) {
            const uint8_t* w = p + fp.bolge;
            q.bolgeDeskriptor = w[0];
            q.bolgeOffset = Les64(w + 1);
            q.bolgeStorrelse = Les32(w + 9);
            q.bolgeReturPos = f32(w + 13);
            q.bolgeDx = f32(w + 17);
            q.bolgeDy = f32(w + 21);
            q.bolgeDz = f32(w + 25);
        } else {
            // Absent fields are written as zero, not skipped, because the caller may reuse an
            // array that still holds points from another file.
            q.bolgeDeskriptor = 0;
            q.bolgeOffset = 0;
            q.bolgeStorrelse = 0;
            q.bolgeReturPos = q.bolgeDx = q.bolgeDy = q.bolgeDz = 0;
        }
    }
}

using Dekoder = void (*)(const uint8_t*, size_t, const LasHode&, LasPunkt*, size_t);
// The position in the table is the point format. LesPunkter indexes it unchecked, relying on Aapne
// having refused formats above 10.
constexpr Dekoder kDekodere[11] = {
    dekodBlokk<0>, dekodBlokk<1>, dekodBlokk<2>, dekodBlokk<3>, dekodBlokk<4>,  dekodBlokk<5>,
    dekodBlokk<6>, dekodBlokk<7>, dekodBlokk<8>, dekodBlokk<9>, dekodBlokk<10>,
};

} // namespace

std::optional<uint16_t> LasProjeksjon::Kortverdi(uint16_t id) const
{
    // The first key with the id decides: if its value cannot be fetched the answer is empty, even
    // if a later key has the same id.
    for (const auto& n : geoNokler) {
        if (n.id != id)
            continue;
        if (n.plassering == 0)
            return n.verdi;
        // Here verdi is an index into the whole directory, counted from its first value and thus
        // including the four leading values and the keys themselves. Of several values the first
        // is returned.
        if (n.plassering == 34735 && n.antall >= 1 && n.verdi < geoKatalog.size())
            return geoKatalog[n.verdi];
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> LasProjeksjon::Doubleverdi(uint16_t id) const
{
    for (const auto& n : geoNokler)
        if (n.id == id)
            return n.plassering == 34736 && n.antall >= 1 && n.verdi < geoDoubler.size()
                       ? std::optional<double>(geoDoubler[n.verdi])
                       : std::nullopt;
    return std::nullopt;
}

std::optional<std::string> LasProjeksjon::Tekstverdi(uint16_t id) const
{
    for (const auto& n : geoNokler) {
        if (n.id != id)
            continue;
        // verdi is the start and antall the length within the shared text. A range ending exactly
        // at the end of the text is accepted; one reaching past it gives no value rather than a
        // shortened one.
        if (n.plassering != 34737 || static_cast<size_t>(n.verdi) + n.antall > geoTekst.size())
            return std::nullopt;
        std::string t = geoTekst.substr(n.verdi, n.antall);
        // Drops the separators that end a text in the shared string, so "WGS 84|" becomes "WGS
        // 84". Separators inside the text stay.
        while (!t.empty() && (t.back() == '|' || t.back() == '\0'))
            t.pop_back();
        return t;
    }
    return std::nullopt;
}

CLasLeser::CLasLeser() = default;

CLasLeser::~CLasLeser()
{
    Lukk();
}

void CLasLeser::Lukk()
{
    // The decoder's threads read the file: they end first.
    laz_.reset();
    // May be called repeatedly or before any file is opened, as Aapne, feil and the destructor do,
    // so a null handle has to be accepted.
    if (fil_)
        std::fclose(fil_);
    fil_ = nullptr;
    hode_ = LasHode{};
    vlrer_.clear();
    projeksjon_ = LasProjeksjon{};
    feil_ = LasFeil::IkkeAapen;
    melding_.clear();
    // The swap gives the block's memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(buf_);
    data_ = nullptr;
    pos_ = slutt_ = 0;
    neste_ = bufrNr_ = 0;
}

bool CLasLeser::feil(LasFeil hva, std::u16string melding)
{
    // Must come before the two assignments, since Lukk resets both feil_ and melding_. The message
    // is taken by value and is already formatted, so header values used in it are not lost when
    // hode_ is cleared.
    Lukk();
    feil_ = hva;
    melding_ = std::move(melding);
    return false;
}

const LasVlr* CLasLeser::FinnVlr(std::string_view brukerId, uint16_t postId) const
{
    // The pointer returned leads into vlrer_ and is invalid once that vector grows or is cleared.
    // aapneLaz can use it because the extended records are appended later.
    for (const auto& v : vlrer_)
        if (v.postId == postId && v.brukerId == brukerId)
            return &v;
    return nullptr;
}

bool CLasLeser::Aapne(std::u16string_view sti)
{
    // A reader can be reused: whatever was open is closed first, even if the new file then fails
    // to open.
    Lukk();
    const std::u16string stiTekst(sti);
    int16_t feilnr = 0;
    fil_ = UT_OpenFile(stiTekst.c_str(), nullptr, 0, 1, &feilnr);
    if (!fil_)
        return feil(LasFeil::KanIkkeAapne,
                    u"Kan ikke åpne punktskyen: " + UT_StrError(feilnr > 0 ? feilnr : ENOENT));

    struct stat st;
    if (::fstat(::fileno(fil_), &st) != 0)
        return feil(LasFeil::KanIkkeAapne, u"Kan ikke åpne punktskyen: " + UT_StrError(errno));
    const uint64_t storrelse = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;

    // The header: as much of the largest version's as the file has.
    uint8_t h[kHode14] = {};
    const size_t lest = std::fread(h, 1, static_cast<size_t>(std::min<uint64_t>(storrelse, kHode14)), fil_);
    if (std::ferror(fil_))
        return feil(LasFeil::Lesefeil, u"Lesefeil i punktskyen: " + systemFeil(fil_));
    if (lest < 4 || h[0] != 'L' || h[1] != 'A' || h[2] != 'S' || h[3] != 'F')
        return feil(LasFeil::IkkeLas, u"Filen er ikke en LAS-fil (den begynner ikke med \"LASF\").");
    if (lest < kHode12)
        return feil(LasFeil::SkadetHode, UT_Fmt(u"Skadet LAS-fil: filen er kortere (%llu byte) enn LAS-hodet.",
                                                static_cast<unsigned long long>(storrelse)));

    LasHode& hd = hode_;
    hd.filkildeId = Les16(h + 4);
    hd.globalKoding = Les16(h + 6);
    std::copy(h + 8, h + 24, hd.prosjektId.begin());
    hd.versjonHoved = h[24];
    hd.versjonMinor = h[25];
    hd.systemId = tekst(h + 26, 32);
    hd.programvare = tekst(h + 58, 32);
    hd.opprettetDag = Les16(h + 90);
    hd.opprettetAar = Les16(h + 92);
    hd.hodeStorrelse = Les16(h + 94);
    hd.punktdataStart = Les32(h + 96);
    hd.antallVlr = Les32(h + 100);
    const uint8_t formatByte = h[104];
    hd.punktlengde = Les16(h + 105);
    hd.antallPunkter32 = Les32(h + 107);
    for (size_t i = 0; i < 5; ++i)
        hd.antallPerRetur32[i] = Les32(h + 111 + 4 * i);
    hd.skalaX = f64(h + 131);
    hd.skalaY = f64(h + 139);
    hd.skalaZ = f64(h + 147);
    hd.offsetX = f64(h + 155);
    hd.offsetY = f64(h + 163);
    hd.offsetZ = f64(h + 171);
    // The file stores the maximum before the minimum on each axis.
    hd.maksX = f64(h + 179);
    hd.minX = f64(h + 187);
    hd.maksY = f64(h + 195);
    hd.minY = f64(h + 203);
    hd.maksZ = f64(h + 211);
    hd.minZ = f64(h + 219);

    if (hd.versjonHoved != 1 || hd.versjonMinor > 4)
        return feil(LasFeil::Versjon, UT_Fmt(u"LAS-versjon %u.%u kan ikke leses (bare 1.0 til 1.4).",
                                             hd.versjonHoved, hd.versjonMinor));
    // The compressor marks its files with bit 7 (and bit 6) of the format.
    bool komprimert = (formatByte & 0xC0) != 0;
    // The low six bits are the format itself: 0x83 means format 3, compressed.
    const uint8_t format = formatByte & 0x3F;
    if (format > 10)
        return feil(LasFeil::Punktformat, UT_Fmt(u"LAS-punktformat %u kan ikke leses (bare 0 til 10).", format));
    hd.punktformat = format;
    // Reserved bytes before the fields were defined.
    if (hd.versjonMinor < 2)
        hd.globalKoding = 0;
    if (hd.versjonMinor < 1)
        hd.filkildeId = 0;

    // The required size grows with the version, so a header that claims 1.4 must have room for the
    // 64-bit fields read further down.
    const uint16_t minHode = hd.versjonMinor >= 4 ? kHode14 : hd.versjonMinor == 3 ? kHode13 : kHode12;
    if (hd.hodeStorrelse < minHode)
        return feil(LasFeil::SkadetHode,
                    UT_Fmt(u"Skadet LAS-hode: hodestørrelsen %u er mindre enn %u, som LAS %u.%u krever.",
                           hd.hodeStorrelse, minHode, hd.versjonHoved, hd.versjonMinor));
    // Establishes hodeStorrelse <= punktdataStart <= file size. The unsigned subtractions in
    // lesVlrer and in the capacity check below depend on this order; otherwise they would wrap to
    // huge values.
    if (hd.hodeStorrelse > storrelse || hd.punktdataStart < hd.hodeStorrelse || hd.punktdataStart > storrelse)
        return feil(LasFeil::SkadetHode,
                    UT_Fmt(u"Skadet LAS-hode: hodestørrelsen (%u) eller starten på punktdataene (%u) passer "
                           u"ikke med filens størrelse (%llu byte).",
                           hd.hodeStorrelse, hd.punktdataStart, static_cast<unsigned long long>(storrelse)));
    if (hd.versjonMinor >= 3)
        hd.bolgeformStart = Les64(h + 227);
    if (hd.versjonMinor >= 4) {
        hd.utvidetVlrStart = Les64(h + 235);
        hd.antallUtvidetVlr = Les32(h + 243);
        hd.antallPunkter64 = Les64(h + 247);
        for (size_t i = 0; i < 15; ++i)
            hd.antallPerRetur64[i] = Les64(h + 255 + 8 * i);
    }

    // A zero scale is refused too, as it would collapse an axis to a single coordinate.
    const bool endelig = std::isfinite(hd.skalaX) && std::isfinite(hd.skalaY) && std::isfinite(hd.skalaZ) &&
                         std::isfinite(hd.offsetX) && std::isfinite(hd.offsetY) && std::isfinite(hd.offsetZ) &&
                         hd.skalaX != 0 && hd.skalaY != 0 && hd.skalaZ != 0;
    if (!endelig)
        return feil(LasFeil::SkadetHode, u"Skadet LAS-hode: ugyldig skalafaktor eller forskyvning.");
    if (!std::isfinite(hd.minX) || !std::isfinite(hd.minY) || !std::isfinite(hd.minZ) ||
        !std::isfinite(hd.maksX) || !std::isfinite(hd.maksY) || !std::isfinite(hd.maksZ))
        return feil(LasFeil::SkadetHode, u"Skadet LAS-hode: ugyldig utstrekning (min/maks).");

    // The records before the points; the compressor's record marks a LAZ file
    // that lacks the format bits.
    if (!lesVlrer())
        return false;
    komprimert = komprimert || FinnVlr("laszip encoded", 22204);

    const uint16_t minLengde = kMinLengde[hd.punktformat];
    // A record at least this long keeps dekodBlokk inside it, and also guarantees a nonzero length
    // for the divisions that follow. Longer is allowed: format 1 with length 32 has 32 - 28 = 4
    // extra bytes.
    if (hd.punktlengde < minLengde)
        return feil(LasFeil::SkadetHode,
                    UT_Fmt(u"Skadet LAS-hode: punktlengden %u er mindre enn %u, som punktformat %u krever.",
                           hd.punktlengde, minLengde, hd.punktformat));
    hd.ekstraBytes = static_cast<uint16_t>(hd.punktlengde - minLengde);

    hd.antallPunkter = hd.antallPunkter32;
    // A 1.4 file may leave the 32-bit count at zero, for instance when the number does not fit, so
    // the larger count is used.
    if (hd.versjonMinor >= 4)
        hd.antallPunkter = std::max<uint64_t>(hd.antallPunkter32, hd.antallPunkter64);
    if (komprimert) {
        if (!aapneLaz(storrelse))
            return false;
    } else {
        // Dividing avoids multiplying an unchecked 64-bit count. With 700 bytes after the start
        // and 28-byte records there is room for 25 points. Once this passes, count times length
        // cannot overflow, here or in GaaTilPunkt.
        const uint64_t plass = (storrelse - hd.punktdataStart) / hd.punktlengde;
        if (hd.antallPunkter > plass)
            return feil(LasFeil::Avkortet,
                        UT_Fmt(u"LAS-filen er avkortet: hodet oppgir %llu punkter, men filen har bare plass til %llu.",
                               static_cast<unsigned long long>(hd.antallPunkter),
                               static_cast<unsigned long long>(plass)));
    }

    // The extended records after the points.
    if (hd.versjonMinor >= 4 && hd.antallUtvidetVlr > 0) {
        // Compressed points take a varying number of bytes, so their end must come from the
        // decoder.
        const uint64_t punktSlutt =
            laz_ ? laz_->DataSlutt() : hd.punktdataStart + hd.antallPunkter * hd.punktlengde;
        if (hd.utvidetVlrStart < punktSlutt || hd.utvidetVlrStart > storrelse)
            return feil(LasFeil::SkadetHode,
                        UT_Fmt(u"Skadet LAS-hode: de utvidede variable postene (fra %llu) ligger ikke mellom "
                               u"punktene og filens slutt.",
                               static_cast<unsigned long long>(hd.utvidetVlrStart)));
        uint64_t pos = hd.utvidetVlrStart;
        for (uint32_t i = 0; i < hd.antallUtvidetVlr; ++i) {
            uint8_t v[kEvlrHode];
            // pos stays at or below the file size, so the subtraction cannot wrap. The seek is
            // needed for each record because the data of a large one is skipped without being
            // read.
            if (storrelse - pos < kEvlrHode || !lesVed(fil_, pos, v, sizeof v))
                return feil(LasFeil::SkadetHode,
                            UT_Fmt(u"Skadet LAS-fil: utvidet variabel post %u av %u går ut over filens slutt.",
                                   i + 1, hd.antallUtvidetVlr));
            LasVlr vlr;
            vlr.utvidet = true;
            vlr.brukerId = tekst(v + 2, 16);
            vlr.postId = Les16(v + 18);
            vlr.lengde = Les64(v + 20);
            vlr.beskrivelse = tekst(v + 28, 32);
            vlr.dataStart = pos + kEvlrHode;
            // Compared by subtraction, since adding a 64-bit length from the file to dataStart
            // could wrap round and pass.
            if (storrelse - vlr.dataStart < vlr.lengde)
                return feil(LasFeil::SkadetHode,
                            UT_Fmt(u"Skadet LAS-fil: utvidet variabel post %u av %u går ut over filens slutt.",
                                   i + 1, hd.antallUtvidetVlr));
            // A larger record is still listed with its position and length, but with empty data.
            if (vlr.lengde <= kMaksVlrData) {
                vlr.data.resize(static_cast<size_t>(vlr.lengde));
                if (std::fread(vlr.data.data(), 1, vlr.data.size(), fil_) != vlr.data.size())
                    return feil(LasFeil::Lesefeil, u"Lesefeil i punktskyen: " + systemFeil(fil_));
            }
            pos = vlr.dataStart + vlr.lengde;
            vlrer_.push_back(std::move(vlr));
        }
    }

    // Runs after both kinds of record are loaded, since projection data may be in either.
    lesProjeksjon();

    if (!laz_) {
        // The buffer holds whole records so that none is split between blocks: at 34 bytes each,
        // 131072 / 34 gives 3855 records.
        const size_t poster = std::max<size_t>(1, kBufferBytes / hd.punktlengde);
        buf_.resize(poster * hd.punktlengde);
        // Reading the records moved the file position. fyll reads on from where the file stands
        // and does not seek.
        if (UT_SettFilPos64(fil_, hd.punktdataStart) != 0)
            return feil(LasFeil::Lesefeil, u"Lesefeil i punktskyen: " + systemFeil(fil_));
    }
    // Until this point feil_ is IkkeAapen, which makes LesPunkter refuse to read.
    feil_ = LasFeil::Ingen;
    return true;
}

bool CLasLeser::aapneLaz(uint64_t storrelse)
{
    const LasVlr* post = FinnVlr("laszip encoded", 22204);
    if (!post)
        return feil(LasFeil::Laz, u"Punktskyen er merket som komprimert (LAZ), men mangler kompressorens post "
                                  u"(\"laszip encoded\", 22204).");
    laz::LazLeser::Fil f;
    // The decoder works on the descriptor that fil_ owns, so it must not outlive fil_.
    f.fd = ::fileno(fil_);
    f.storrelse = storrelse;
    f.punktStart = hode_.punktdataStart;
    f.format = hode_.punktformat;
    f.punktlengde = hode_.punktlengde;
    f.antallPunkter = hode_.antallPunkter;
    laz_ = std::make_unique<laz::LazLeser>();
    std::u16string melding;
    switch (laz_->Aapne(f, post->data, melding)) {
    case laz::LazFeil::Ingen:
        return true;
    case laz::LazFeil::IkkeStottet:
        return feil(LasFeil::Laz, melding);
    case laz::LazFeil::Avkortet:
        return feil(LasFeil::Avkortet, melding);
    case laz::LazFeil::Lesefeil:
        return feil(LasFeil::Lesefeil, melding);
    case laz::LazFeil::Skadet:
        break;
    }
    return feil(LasFeil::SkadetLaz, melding);
}

bool CLasLeser::lesVlrer()
{
    // The point data start has been checked against the file size.
    const uint64_t grense = hode_.punktdataStart;
    uint64_t pos = hode_.hodeStorrelse;
    // The header read took up to 375 bytes whatever the header's real size, so the file must be
    // moved back or forward to the first record.
    if (UT_SettFilPos64(fil_, static_cast<int64_t>(pos)) != 0)
        return feil(LasFeil::Lesefeil, u"Lesefeil i punktskyen: " + systemFeil(fil_));
    for (uint32_t i = 0; i < hode_.antallVlr; ++i) {
        uint8_t v[kVlrHode];
        const auto utenfor = [&] {
            return feil(LasFeil::SkadetHode,
                        UT_Fmt(u"Skadet LAS-hode: variabel post %u av %u går ut over starten på punktdataene.",
                               i + 1, hode_.antallVlr));
        };
        if (grense - pos < kVlrHode)
            return utenfor();
        if (std::fread(v, 1, sizeof v, fil_) != sizeof v)
            return feil(LasFeil::Lesefeil, u"Lesefeil i punktskyen: " + systemFeil(fil_));
        LasVlr vlr;
        vlr.brukerId = tekst(v + 2, 16);
        vlr.postId = Les16(v + 18);
        vlr.lengde = Les16(v + 20);
        vlr.beskrivelse = tekst(v + 22, 32);
        vlr.dataStart = pos + kVlrHode;
        if (grense - vlr.dataStart < vlr.lengde)
            return utenfor();
        // The length field has 16 bits, so at most 65535 bytes are allocated and no limit like
        // kMaksVlrData is needed.
        vlr.data.resize(static_cast<size_t>(vlr.lengde));
        if (std::fread(vlr.data.data(), 1, vlr.data.size(), fil_) != vlr.data.size())
            return feil(LasFeil::Lesefeil, u"Lesefeil i punktskyen: " + systemFeil(fil_));
        pos = vlr.dataStart + vlr.lengde;
        vlrer_.push_back(std::move(vlr));
    }
    return true;
}

void CLasLeser::lesProjeksjon()
{
    LasProjeksjon& p = projeksjon_;
    bool harKatalog = false, harDoubler = false, harTekst = false;
    // For each kind the first record wins. Ordinary records come before extended ones in vlrer_,
    // so they take precedence.
    for (const auto& v : vlrer_) {
        // Passes over records whose data was too large to load, so they do not block a later,
        // loaded one.
        if (v.brukerId != "LASF_Projection" || (v.data.empty() && v.lengde > 0))
            continue;
        const uint8_t* d = v.data.data();
        const size_t n = v.data.size();
        switch (v.postId) {
        case 2112:
            if (p.wkt.empty())
                p.wkt = tekst(d, n);
            break;
        case 34735:
            if (harKatalog)
                break;
            harKatalog = true;
            for (size_t i = 0; i + 2 <= n; i += 2)
                p.geoKatalog.push_back(Les16(d + i));
            if (p.geoKatalog.size() >= 4) {
                const size_t plass = (p.geoKatalog.size() - 4) / 4;
                // The fourth value states the number of keys, but it is capped by what is there:
                // 12 values hold (12 - 4) / 4 = 2 keys even if 5 are stated.
                const size_t antall = std::min<size_t>(p.geoKatalog[3], plass);
                for (size_t k = 0; k < antall; ++k) {
                    const uint16_t* e = p.geoKatalog.data() + 4 + 4 * k;
                    p.geoNokler.push_back({e[0], e[1], e[2], e[3]});
                }
            }
            break;
        case 34736:
            if (harDoubler)
                break;
            harDoubler = true;
            for (size_t i = 0; i + 8 <= n; i += 8)
                p.geoDoubler.push_back(f64(d + i));
            break;
        case 34737:
            if (harTekst)
                break;
            harTekst = true;
            // Copied in full, zero bytes included, because the keys address this text by position;
            // tekst() would cut it at the first zero.
            p.geoTekst.assign(reinterpret_cast<const char*>(d), n);
            break;
        default:
            break;
        }
    }
}

bool CLasLeser::fyll()
{
    if (laz_)
        return fyllLaz();
    // Zero left is the normal end: false is returned with feil_ untouched, which is how a caller
    // tells it from a failed read.
    const uint64_t igjen = hode_.antallPunkter - bufrNr_;
    if (igjen == 0)
        return false;
    const size_t lengde = hode_.punktlengde;
    const size_t antall = static_cast<size_t>(std::min<uint64_t>(igjen, buf_.size() / lengde));
    const size_t bytes = antall * lengde;
    if (std::fread(buf_.data(), 1, bytes, fil_) != bytes) {
        feil_ = LasFeil::Lesefeil;
        melding_ = std::feof(fil_) ? u"Lesefeil i punktskyen: filen ble kortere under lesingen."
                                   : u"Lesefeil i punktskyen: " + systemFeil(fil_);
        pos_ = slutt_ = 0;
        return false;
    }
    data_ = buf_.data();
    pos_ = 0;
    slutt_ = bytes;
    bufrNr_ += antall;
    return true;
}

bool CLasLeser::fyllLaz()
{
    std::span<const uint8_t> blokk;
    uint64_t forste = 0;
    laz::LazFeil f = laz::LazFeil::Ingen;
    if (!laz_->Neste(blokk, forste, f, melding_)) {
        // Without an error code, false just means that the points are used up. Errors other than a
        // read error are reported as a damaged file.
        if (f != laz::LazFeil::Ingen)
            feil_ = f == laz::LazFeil::Lesefeil ? LasFeil::Lesefeil : LasFeil::SkadetLaz;
        pos_ = slutt_ = 0;
        return false;
    }
    // After a move the block may begin before the point moved to.
    data_ = blokk.data();
    slutt_ = blokk.size();
    // bufrNr_ still holds the wanted point here. If that is 50010 and the block begins at 50000,
    // ten records are skipped; afterwards bufrNr_ is moved to the point following the block.
    pos_ = bufrNr_ > forste ? static_cast<size_t>(bufrNr_ - forste) * hode_.punktlengde : 0;
    bufrNr_ = forste + blokk.size() / hode_.punktlengde;
    return true;
}

size_t CLasLeser::LesPunkter(std::span<LasPunkt> mal)
{
    if (!fil_ || feil_ != LasFeil::Ingen)
        return 0;
    const size_t lengde = hode_.punktlengde;
    size_t n = 0;
    while (n < mal.size()) {
        // When fyll gives up midway, the points decoded so far are still returned. A count below
        // the size asked for can thus mean the end or an error, and feil_ tells which.
        if (pos_ == slutt_ && !fyll())
            break;
        const size_t k = std::min(mal.size() - n, (slutt_ - pos_) / lengde);
        kDekodere[hode_.punktformat](data_ + pos_, lengde, hode_, mal.data() + n, k);
        pos_ += k * lengde;
        n += k;
    }
    neste_ += n;
    return n;
}

bool CLasLeser::LesPunkt(LasPunkt& punkt)
{
    return LesPunkter(std::span<LasPunkt>(&punkt, 1)) == 1;
}

bool CLasLeser::GaaTilPunkt(uint64_t nr)
{
    // Only errors met while reading can be recovered from by moving. nr may equal the number of
    // points: that is the end position, from which the next read returns 0.
    const bool lesefeil = feil_ == LasFeil::Lesefeil || feil_ == LasFeil::SkadetLaz;
    if (!fil_ || (feil_ != LasFeil::Ingen && !lesefeil) || nr > hode_.antallPunkter)
        return false;
    if (laz_) {
        laz_->GaaTil(nr);
        feil_ = LasFeil::Ingen;
        melding_.clear();
        pos_ = slutt_ = 0;
        neste_ = bufrNr_ = nr;
        return true;
    }
    // The error flag would otherwise outlast the move and make systemFeil take a later end of file
    // for a system error.
    std::clearerr(fil_);
    if (UT_SettFilPos64(fil_, static_cast<int64_t>(hode_.punktdataStart + nr * hode_.punktlengde)) != 0) {
        feil_ = LasFeil::Lesefeil;
        melding_ = u"Lesefeil i punktskyen: " + systemFeil(fil_);
        return false;
    }
    feil_ = LasFeil::Ingen;
    melding_.clear();
    // Empties the block so that the next read fetches from nr instead of continuing with old
    // bytes.
    pos_ = slutt_ = 0;
    neste_ = bufrNr_ = nr;
    return true;
}
