/*
 * Converts single settings between their stored registry form and the variant the settings tables
 * work with. LesInnstilling fetches a value, checks its size against the form and decodes it;
 * TilRegVerdi does the reverse for the writer. Both get the fixed widths from RegKodeBredde and
 * share the little-endian helpers, so a change to a form must be made on both sides or stored
 * values will no longer read back.
 */
#include "InnstillingTabell.h"

#include <cstring>

#include "HL_Logg.h"
#include "UT_Format.h"

namespace {

// The first byte is the lowest: 2C 01 gives 0x2C + 0x01 * 256 = 300. Stopping at 8 bytes keeps the
// shift below 64.
uint64_t lesLE(const std::vector<uint8_t>& b)
{
    uint64_t u = 0;
    for (size_t i = 0; i < b.size() && i < 8; ++i)
        u |= static_cast<uint64_t>(b[i]) << (8 * i);
    return u;
}

// Keeps the n lowest bytes, so -2 in two bytes becomes FE FF. n must not exceed 8, or the shift
// would reach the width of the integer.
std::vector<uint8_t> skrivLE(uint64_t u, size_t n)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(u >> (8 * i));
    return b;
}

void loggFeilStorrelse(std::u16string_view nokkel, std::u16string_view navn, size_t har, std::u16string_view ventet)
{
    HL_SkrivLoggLinje(UT_Fmt(u"Innstillingen \"%s\" under \"%s\" er lagret med %d byte (ventet %s) og brukes ikke.",
                             navn, nokkel, static_cast<int>(har), ventet));
}

} // namespace

size_t RegKodeBredde(RegKode kode)
{
    switch (kode) {
    case RegKode::B1: return 1;
    case RegKode::B2: return 2;
    case RegKode::B4:
    case RegKode::DWORD: return 4;
    case RegKode::B8: return 8;
    case RegKode::B92: return cLogFont::kStorrelse;
    case RegKode::SZ:
    case RegKode::SZ8: return 0;
    }
    return 0;
}

std::optional<Innstillingsverdi> LesInnstilling(const cRegister& reg, std::u16string_view nokkel,
                                                std::u16string_view navn, RegKode kode)
{
    // A missing value is ordinary and is not logged, unlike one of the wrong size.
    const auto verdi = reg.LesVerdi(kInnstillingRot, nokkel, navn);
    if (!verdi)
        return std::nullopt;
    // A wide text stored as such, an 8-bit text stored as such.
    if (kode == RegKode::SZ)
        if (const auto* s = std::get_if<std::u16string>(&verdi->data))
            return Innstillingsverdi(s->substr(0, s->find(u'\0')));
    if (kode == RegKode::SZ8)
        if (const auto* s = std::get_if<std::string>(&verdi->data))
            return Innstillingsverdi(s->substr(0, s->find('\0')));

    // Texts stored under another registry type, and all the other forms, are judged by their raw
    // bytes from here on.
    const std::vector<uint8_t> b = cRegister::LagredeBytes(*verdi);
    switch (kode) {
    case RegKode::SZ: {
        // The size is tested first, as the two index expressions need at least two bytes.
        if (b.size() < 2 || b.size() % 2 != 0 || b[b.size() - 1] != 0 || b[b.size() - 2] != 0) {
            loggFeilStorrelse(nokkel, navn, b.size(), u"en tekst med null til slutt");
            return std::nullopt;
        }
        return Innstillingsverdi(cRegister::Utf16FraBytes(b));
    }
    case RegKode::SZ8: {
        if (b.empty() || b.back() != 0) {
            loggFeilStorrelse(nokkel, navn, b.size(), u"en tekst med null til slutt");
            return std::nullopt;
        }
        std::string t(b.begin(), b.end());
        return Innstillingsverdi(t.substr(0, t.find('\0')));
    }
    default: break;
    }

    // Both text forms have returned by now, so the width is never the 0 that stands for a text.
    const size_t bredde = RegKodeBredde(kode);
    if (b.size() != bredde) {
        loggFeilStorrelse(nokkel, navn, b.size(), UT_Fmt(u"%d", static_cast<int>(bredde)));
        return std::nullopt;
    }
    // For B92 this number covers just the first 8 bytes and is not used; that case decodes the
    // whole of b.
    const uint64_t u = lesLE(b);
    switch (kode) {
    // The inner cast decides the sign: B1 and DWORD are unsigned, B2 and B4 signed. A byte FF
    // reads as 255, while FF FF in B2 reads as -1.
    case RegKode::B1: return Innstillingsverdi(static_cast<int64_t>(static_cast<uint8_t>(u)));
    case RegKode::B2: return Innstillingsverdi(static_cast<int64_t>(static_cast<int16_t>(u)));
    case RegKode::B4: return Innstillingsverdi(static_cast<int64_t>(static_cast<int32_t>(u)));
    case RegKode::DWORD: return Innstillingsverdi(static_cast<int64_t>(static_cast<uint32_t>(u)));
    case RegKode::B8: {
        double d;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&d, &u, sizeof d);
        return Innstillingsverdi(d);
    }
    case RegKode::B92: return Innstillingsverdi(cLogFont::FraBytes(b.data(), b.size()));
    default: return std::nullopt;
    }
}

// A variant holding another type than the form expects is not an error: it is written as zero, an
// empty text or a default cLogFont.
plat::RegValue TilRegVerdi(RegKode kode, const Innstillingsverdi& verdi)
{
    const auto heltall = [&]() -> int64_t {
        if (const auto* i = std::get_if<int64_t>(&verdi))
            return *i;
        return 0;
    };
    switch (kode) {
    case RegKode::B1:
    case RegKode::B2:
    case RegKode::B4:
        // A number too large for its form loses its high bytes: 300 as B1 is stored as 44.
        return plat::RegValue::binary(skrivLE(static_cast<uint64_t>(heltall()), RegKodeBredde(kode)));
    case RegKode::DWORD: return plat::RegValue::dword(static_cast<uint32_t>(heltall()));
    case RegKode::B8: {
        const double* d = std::get_if<double>(&verdi);
        uint64_t u = 0;
        if (d)
            std::memcpy(&u, d, sizeof u);
        return plat::RegValue::binary(skrivLE(u, 8));
    }
    case RegKode::SZ: {
        const auto* t = std::get_if<std::u16string>(&verdi);
        return plat::RegValue::string(t ? *t : std::u16string());
    }
    case RegKode::SZ8: {
        const auto* t = std::get_if<std::string>(&verdi);
        return plat::RegValue::bytes(t ? *t : std::string());
    }
    case RegKode::B92: {
        const auto* f = std::get_if<cLogFont>(&verdi);
        const auto b = (f ? *f : cLogFont{}).TilBytes();
        return plat::RegValue::binary(std::vector<uint8_t>(b.begin(), b.end()));
    }
    }
    return plat::RegValue::binary({});
}

std::u16string Kutt(std::u16string_view tekst, size_t buffer)
{
    // Zero is tested apart because buffer - 1 would wrap to the largest size_t and let the whole
    // text through. With a buffer of 4, "abcdef" becomes "abc"; with 1 or 0 the result is empty.
    return std::u16string(tekst.substr(0, buffer > 0 ? std::min(tekst.size(), buffer - 1) : 0));
}
