/*
 * Reads and writes typed settings below one base key in plat::RegStore. Reading goes through a
 * common byte form: LagredeBytes turns a value of whatever type into little-endian bytes, and
 * lesFast copies them into the caller's variable if they fit. Writing goes through skriv, which
 * makes the key first, or through SkrivBatch for many values at once. Readers return 1 when a
 * value was taken and 0 otherwise, leaving the target as it was, so callers can put a default
 * there beforehand.
 */
#include "cRegister.h"

#include <cstring>
#include <variant>

#include "UT_Tegnsett.h"

namespace {

// Lowest byte first whatever the host's byte order: the 16-bit value 0x1234 is added as 34 12.
template <class T>
void leggTilLE(std::vector<uint8_t>& b, T verdi)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        b.push_back(static_cast<uint8_t>((static_cast<uint64_t>(verdi) >> (8 * i)) & 0xFF));
}

template <class T>
std::vector<uint8_t> bytesLE(T verdi)
{
    std::vector<uint8_t> b;
    leggTilLE(b, verdi);
    return b;
}

} // namespace

// The bytes as they count for size and for reading: binary unchanged, numbers in 4 or 8 bytes,
// texts with their closing zero. u"AB" gives 41 00 42 00 00 00, six bytes.
std::vector<uint8_t> cRegister::LagredeBytes(const plat::RegValue& v)
{
    return std::visit(
        [](const auto& d) -> std::vector<uint8_t> {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                return d;
            } else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>) {
                return bytesLE(d);
            } else if constexpr (std::is_same_v<T, std::u16string>) {
                std::vector<uint8_t> b;
                for (char16_t c : d)
                    leggTilLE(b, static_cast<uint16_t>(c));
                leggTilLE(b, static_cast<uint16_t>(0));
                return b;
            } else {
                std::vector<uint8_t> b(d.begin(), d.end());
                b.push_back(0);
                return b;
            }
        },
        v.data);
}

namespace {

std::vector<uint8_t> lagredeBytes(const plat::RegValue& v)
{
    return cRegister::LagredeBytes(v);
}

} // namespace

// Stops at the first zero unit; a single odd byte at the end is dropped, and empty input gives an
// empty text.
std::u16string cRegister::Utf16FraBytes(const std::vector<uint8_t>& b)
{
    std::u16string t;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        const auto c = static_cast<char16_t>(b[i] | (b[i + 1] << 8));
        if (c == 0)
            break;
        t.push_back(c);
    }
    return t;
}

// A fixed layout that FraBytes reads by offset: five 32-bit numbers (20 bytes), eight single bytes
// (to 28) and 32 UTF-16 units (to 92). Field order must stay the same in both, or stored fonts are
// read wrongly.
std::array<uint8_t, cLogFont::kStorrelse> cLogFont::TilBytes() const
{
    std::vector<uint8_t> b;
    b.reserve(kStorrelse);
    for (int32_t v : {hoyde, bredde, vinkel, orientering, vekt})
        leggTilLE(b, static_cast<uint32_t>(v));
    for (uint8_t v : {kursiv, understrek, gjennomstrek, tegnsett, utPresisjon, klippPresisjon, kvalitet, pitchOgFamilie})
        b.push_back(v);
    // At most 31 units of the name are kept, so the last is always zero; a longer name is cut.
    for (size_t i = 0; i < 32; ++i)
        leggTilLE(b, static_cast<uint16_t>(i < 31 && i < skrift.size() ? skrift[i] : 0));
    std::array<uint8_t, kStorrelse> ut{};
    std::memcpy(ut.data(), b.data(), kStorrelse);
    return ut;
}

cLogFont cLogFont::FraBytes(const uint8_t* bytes, size_t antall)
{
    std::array<uint8_t, kStorrelse> b{};
    // Input that is too short leaves the remaining fields zero, and bytes beyond kStorrelse are
    // ignored.
    std::memcpy(b.data(), bytes, std::min(antall, kStorrelse));
    auto i32 = [&](size_t p) {
        // Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more does
        // not overflow a signed int.
        return static_cast<int32_t>(static_cast<uint32_t>(b[p]) | (static_cast<uint32_t>(b[p + 1]) << 8) |
                                    (static_cast<uint32_t>(b[p + 2]) << 16) | (static_cast<uint32_t>(b[p + 3]) << 24));
    };
    cLogFont f;
    f.hoyde = i32(0);
    f.bredde = i32(4);
    f.vinkel = i32(8);
    f.orientering = i32(12);
    f.vekt = i32(16);
    f.kursiv = b[20];
    f.understrek = b[21];
    f.gjennomstrek = b[22];
    f.tegnsett = b[23];
    f.utPresisjon = b[24];
    f.klippPresisjon = b[25];
    f.kvalitet = b[26];
    f.pitchOgFamilie = b[27];
    for (size_t p = 28; p + 1 < kStorrelse; p += 2) {
        const auto c = static_cast<char16_t>(b[p] | (b[p + 1] << 8));
        if (c == 0)
            break;
        f.skrift.push_back(c);
    }
    return f;
}

// The base path has no closing backslash, which FullNokkel counts on, for example
// Software\Jorvang\ZozoSkimra\L.
cRegister::cRegister(std::u16string_view produsent, std::u16string_view produkt, std::u16string_view versjon)
{
    sti_ = u"Software\\";
    sti_ += produsent;
    sti_ += u'\\';
    sti_ += produkt;
    sti_ += u'\\';
    sti_ += versjon;
}

cRegister::~cRegister() = default;

// "Fil", "\Fil" and "\Fil\" all name the same key; an empty sub-key gives the base key itself.
std::u16string cRegister::FullNokkel(std::u16string_view underNokkel) const
{
    std::u16string k = sti_;
    if (!underNokkel.empty() && underNokkel.front() != u'\\')
        k += u'\\';
    k += underNokkel;
    while (!k.empty() && k.back() == u'\\')
        k.pop_back();
    return k;
}

bool cRegister::AapneNokkel(Rot rot, std::u16string_view underNokkel)
{
    auto& reg = plat::RegStore::instance();
    const std::u16string k = FullNokkel(underNokkel);
    return reg.keyExists(rot, k) || reg.createKey(rot, k);
}

std::optional<plat::RegValue> cRegister::LesVerdi(Rot rot, std::u16string_view nokkel,
                                                 std::u16string_view navn) const
{
    return plat::RegStore::instance().getValue(rot, FullNokkel(nokkel), navn);
}

// The same name set twice is kept twice, in the order of the calls.
void cRegisterBatch::Sett(std::u16string_view underNokkel, std::u16string_view navn, plat::RegValue verdi)
{
    verdier_.push_back({{std::u16string(underNokkel), std::u16string(navn)}, std::move(verdi)});
}

// Sub-keys are made into full paths only here, and one setValues call takes them all. AapneNokkel
// is not called first, as it is in skriv.
bool cRegister::SkrivBatch(Rot rot, const cRegisterBatch& batch, std::u16string* feil)
{
    std::vector<plat::RegWrite> skriv;
    skriv.reserve(batch.Verdier().size());
    for (const auto& [sted, verdi] : batch.Verdier())
        skriv.push_back({FullNokkel(sted.first), sted.second, verdi});
    return plat::RegStore::instance().setValues(rot, skriv, feil);
}

// Fails only when the value is missing, and then leaves bytes alone; a value that exists but is
// empty succeeds.
bool cRegister::lesBytes(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::vector<uint8_t>& bytes,
                         bool* mangler)
{
    if (mangler)
        *mangler = false;
    const auto v = LesVerdi(rot, nokkel, navn);
    if (!v) {
        if (mangler)
            *mangler = true;
        return false;
    }
    bytes = lagredeBytes(*v);
    return true;
}

// A value longer than the target is refused whole, never cut. A shorter one replaces only the
// first bytes: with 0x11223344 in the caller's int and the single byte 05 stored, LesInt gives
// 0x11223305. An empty value counts as read and changes nothing.
int cRegister::lesFast(Rot rot, std::u16string_view nokkel, std::u16string_view navn, void* mal, size_t storrelse)
{
    std::vector<uint8_t> b;
    if (!mal || !lesBytes(rot, nokkel, navn, b) || b.size() > storrelse)
        return 0;
    std::memcpy(mal, b.data(), b.size());
    return 1;
}

int cRegister::LesByte(Rot rot, std::u16string_view nokkel, std::u16string_view navn, uint8_t* mal)
{
    return lesFast(rot, nokkel, navn, mal, 1);
}

int cRegister::LesShort(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int16_t* mal)
{
    uint8_t b[2] = {};
    if (!mal)
        return 0;
    // The buffer starts with the caller's number, so a single stored byte replaces only the low
    // half.
    b[0] = static_cast<uint8_t>(*mal & 0xFF);
    b[1] = static_cast<uint8_t>((*mal >> 8) & 0xFF);
    if (!lesFast(rot, nokkel, navn, b, sizeof b))
        return 0;
    *mal = static_cast<int16_t>(b[0] | (b[1] << 8));
    return 1;
}

int cRegister::LesInt(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int32_t* mal)
{
    if (!mal)
        return 0;
    uint8_t b[4];
    const auto u = static_cast<uint32_t>(*mal);
    // Filled from the current number for the same reason; the explicit byte order matches what
    // SkrivInt stores.
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(u >> (8 * i));
    if (!lesFast(rot, nokkel, navn, b, sizeof b))
        return 0;
    *mal = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    return 1;
}

int cRegister::LesDouble(Rot rot, std::u16string_view nokkel, std::u16string_view navn, double* mal)
{
    if (!mal)
        return 0;
    uint64_t u;
    // The double is handled as its 64 bits through memcpy, since shifts do not work on a double
    // and a pointer cast would break the aliasing rules.
    std::memcpy(&u, mal, sizeof u);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(u >> (8 * i));
    if (!lesFast(rot, nokkel, navn, b, sizeof b))
        return 0;
    u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(b[i]) << (8 * i);
    std::memcpy(mal, &u, sizeof u);
    return 1;
}

int cRegister::LesFont(Rot rot, std::u16string_view nokkel, std::u16string_view navn, cLogFont* mal)
{
    if (!mal)
        return 0;
    // A stored font shorter than the full layout keeps the caller's values in the fields it does
    // not reach.
    std::array<uint8_t, cLogFont::kStorrelse> b = mal->TilBytes();
    if (!lesFast(rot, nokkel, navn, b.data(), b.size()))
        return 0;
    *mal = cLogFont::FraBytes(b.data(), b.size());
    return 1;
}

int cRegister::LesData(Rot rot, std::u16string_view nokkel, std::u16string_view navn, void* mal, size_t storrelse)
{
    return lesFast(rot, nokkel, navn, mal, storrelse);
}

// Same as LesData but with the size before the target; mind the order of the arguments.
int cRegister::LesBinaer(Rot rot, std::u16string_view nokkel, std::u16string_view navn, size_t storrelse, void* mal)
{
    return lesFast(rot, nokkel, navn, mal, storrelse);
}

// -1 for a missing value, 0 for an empty one. Texts count their closing zero, so u"AB" gives 6 and
// a byte text "AB" gives 3.
int cRegister::HentVerdiStorrelse(Rot rot, std::u16string_view nokkel, std::u16string_view navn)
{
    std::vector<uint8_t> b;
    bool mangler = false;
    if (!lesBytes(rot, nokkel, navn, b, &mangler))
        return mangler ? -1 : 0;
    return static_cast<int>(b.size());
}

// Gives a UTF-16 text as UTF-8; any other type is taken as raw bytes up to the first zero. A
// 32-bit 0x41 is stored as 41 00 00 00 and reads as "A".
int cRegister::LesTekst(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::string* mal)
{
    if (!mal)
        return 0;
    const auto v = LesVerdi(rot, nokkel, navn);
    if (!v)
        return 0;
    if (const auto* s = std::get_if<std::u16string>(&v->data)) {
        *mal = UT_TilUtf8(*s);
        return 1;
    }
    const std::vector<uint8_t> b = lagredeBytes(*v);
    // Only an empty binary value gets here, since texts carry a closing zero; the caller's string
    // stays untouched.
    if (b.empty())
        return 0;
    size_t n = 0;
    while (n < b.size() && b[n] != 0)
        ++n;
    mal->assign(reinterpret_cast<const char*>(b.data()), n);
    return 1;
}

int cRegister::LesWString(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::u16string* mal)
{
    if (!mal)
        return 0;
    const auto v = LesVerdi(rot, nokkel, navn);
    if (!v)
        return 0;
    if (const auto* s = std::get_if<std::string>(&v->data)) {
        // Without a zero byte n is npos, and the whole text is decoded.
        const size_t n = s->find('\0');
        *mal = UT_DekodLinje(std::string_view(*s).substr(0, n));
        return 1;
    }
    // UTF-16 texts also come this way, and are therefore cut at their first zero unit.
    const std::vector<uint8_t> b = lagredeBytes(*v);
    if (b.empty())
        return 0;
    *mal = Utf16FraBytes(b);
    return 1;
}

int cRegister::skriv(Rot rot, std::u16string_view nokkel, std::u16string_view navn, const plat::RegValue& verdi)
{
    // The key must exist before the value is set; if it cannot be made, nothing is written.
    if (!AapneNokkel(rot, nokkel))
        return 0;
    return plat::RegStore::instance().setValue(rot, FullNokkel(nokkel), navn, verdi) ? 1 : 0;
}

int cRegister::SkrivByte(Rot rot, std::u16string_view nokkel, std::u16string_view navn, uint8_t verdi)
{
    return skriv(rot, nokkel, navn, plat::RegValue::binary({verdi}));
}

int cRegister::SkrivShort(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int16_t verdi)
{
    // The cast to unsigned keeps the bit pattern: -2 is stored as FE FF, which LesShort turns back
    // into -2.
    return skriv(rot, nokkel, navn, plat::RegValue::binary(bytesLE(static_cast<uint16_t>(verdi))));
}

// Stored as four binary bytes, while SkrivDword stores the number type. LesInt reads both, as they
// give the same four bytes.
int cRegister::SkrivInt(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int32_t verdi)
{
    return skriv(rot, nokkel, navn, plat::RegValue::binary(bytesLE(static_cast<uint32_t>(verdi))));
}

int cRegister::SkrivDword(Rot rot, std::u16string_view nokkel, std::u16string_view navn, uint32_t verdi)
{
    return skriv(rot, nokkel, navn, plat::RegValue::dword(verdi));
}

int cRegister::SkrivDouble(Rot rot, std::u16string_view nokkel, std::u16string_view navn, double verdi)
{
    uint64_t u;
    // The bits are stored exactly, so LesDouble gets back the same number without rounding through
    // text.
    std::memcpy(&u, &verdi, sizeof u);
    return skriv(rot, nokkel, navn, plat::RegValue::binary(bytesLE(u)));
}

int cRegister::SkrivFont(Rot rot, std::u16string_view nokkel, std::u16string_view navn, const cLogFont& verdi)
{
    const auto b = verdi.TilBytes();
    return skriv(rot, nokkel, navn, plat::RegValue::binary(std::vector<uint8_t>(b.begin(), b.end())));
}

// Stored as a byte text with no conversion. LesTekst returns it up to the first zero byte, while
// LesWString decodes it with UT_DekodLinje.
int cRegister::SkrivTekst(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::string_view verdi)
{
    return skriv(rot, nokkel, navn, plat::RegValue::bytes(std::string(verdi)));
}

// Stored as UTF-16; LesWString returns it up to the first zero unit, and LesTekst converts it to
// UTF-8.
int cRegister::SkrivWString(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::u16string_view verdi)
{
    return skriv(rot, nokkel, navn, plat::RegValue::string(std::u16string(verdi)));
}
