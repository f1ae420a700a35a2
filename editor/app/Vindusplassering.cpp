/*
 * Stores the main window's placement in the registry, reads it back, and fits a rectangle into a
 * work area. The rectangle is kept as 16 bytes, four little-endian 32-bit integers that leggTil
 * writes and i32 reads, so the two must agree on byte order. A missing or misshapen value gives no
 * placement at all, never a partial one.
 */
#include "Vindusplassering.h"

#include <algorithm>

#include "RegStore.h"
#include "cRegister.h"

namespace {

constexpr char16_t kNokkel[] = u"\\MfcApp\\Workspace\\WindowPlacement";
constexpr int kMinBredde = 200;
constexpr int kMinHoyde = 150;

// The caller must see to it that b holds at least p + 4 bytes.
int32_t i32(const std::vector<uint8_t>& b, size_t p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[p]) | (static_cast<uint32_t>(b[p + 1]) << 8) |
                                (static_cast<uint32_t>(b[p + 2]) << 16) | (static_cast<uint32_t>(b[p + 3]) << 24));
}

void leggTil(std::vector<uint8_t>& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

} // namespace

std::optional<cVindusplassering> LesVindusplassering(const cRegister& reg)
{
    const auto rekt = reg.LesVerdi(plat::RegRoot::CurrentUser, kNokkel, u"MainWindowRect");
    const auto vis = reg.LesVerdi(plat::RegRoot::CurrentUser, kNokkel, u"ShowCmd");
    if (!rekt || !vis)
        return std::nullopt;
    const std::vector<uint8_t> b = cRegister::LagredeBytes(*rekt);
    const std::vector<uint8_t> v = cRegister::LagredeBytes(*vis);
    // The exact sizes also keep the i32 calls below inside their buffers.
    if (b.size() != 16 || v.size() != 4)
        return std::nullopt;
    // left, top, right, bottom; the right and bottom edges outside.
    const QRect r(QPoint(i32(b, 0), i32(b, 4)), QPoint(i32(b, 8) - 1, i32(b, 12) - 1));
    if (!r.isValid())
        return std::nullopt;
    return cVindusplassering{r, i32(v, 0) == 3};
}

void SkrivVindusplassering(cRegisterBatch& batch, const cVindusplassering& p)
{
    std::vector<uint8_t> b;
    leggTil(b, p.normal.left());
    leggTil(b, p.normal.top());
    // QRect counts its right and bottom edges as inside, the stored form has them outside. A
    // window 1024 wide at left 100 has right() 1123 and is stored as 1124; the reader takes the 1
    // off again.
    leggTil(b, p.normal.right() + 1);
    leggTil(b, p.normal.bottom() + 1);
    batch.Sett(kNokkel, u"MainWindowRect", plat::RegValue::binary(std::move(b)));
    batch.Sett(kNokkel, u"Flags", plat::RegValue::dword(0));
    batch.Sett(kNokkel, u"ShowCmd", plat::RegValue::dword(p.maksimert ? 3 : 1));
}

void GlemArbeidsflate(const cRegister& reg)
{
    auto& store = plat::RegStore::instance();
    const std::u16string arbeidsflate = reg.FullNokkel(u"\\MfcApp\\Workspace");
    if (store.keyExists(plat::RegRoot::CurrentUser, arbeidsflate))
        store.deleteKey(plat::RegRoot::CurrentUser, arbeidsflate);
}

std::optional<QRect> TilpassArbeidsflate(const QRect& rekt, const QRect& omr)
{
    if (!rekt.isValid() || !omr.isValid())
        return std::nullopt;
    const int b = std::min(rekt.width(), omr.width());
    const int h = std::min(rekt.height(), omr.height());
    if (b < kMinBredde || h < kMinHoyde)
        return std::nullopt;
    // The size was cut first, so the upper limit cannot fall below the lower one, which std::clamp
    // requires. A window 800 wide at left 1800 in a work area from 0 to 1920 moves to 1920 - 800 =
    // 1120.
    const int x = std::clamp(rekt.left(), omr.left(), omr.right() + 1 - b);
    const int y = std::clamp(rekt.top(), omr.top(), omr.bottom() + 1 - h);
    return QRect(x, y, b, h);
}
