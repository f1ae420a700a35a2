#include "GavloKommentar.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

void kommentarInt(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void kommentarTekst(std::vector<uint8_t>& b, const std::u16string& t)
{
    b.push_back(0xFF);
    kommentarInt(b, 0xFFFE, 2);
    const size_t n = t.size();
    if (n < 0xFF) {
        b.push_back(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        b.push_back(0xFF);
        kommentarInt(b, static_cast<uint32_t>(n), 2);
    } else {
        b.push_back(0xFF);
        kommentarInt(b, 0xFFFF, 2);
        kommentarInt(b, static_cast<uint32_t>(n), 4);
    }
    for (char16_t c : t)
        kommentarInt(b, c, 2);
}

class KommentarLeser {
public:
    explicit KommentarLeser(const std::vector<uint8_t>& b) : m_b(b) {}
    bool Int(uint32_t& v, int bytes)
    {
        if (m_pos + static_cast<size_t>(bytes) > m_b.size())
            return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint32_t>(m_b[m_pos++]) << (8 * i);
        return true;
    }
    bool Int32(int32_t& v)
    {
        uint32_t u = 0;
        if (!Int(u, 4))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Tekst(std::u16string& t)
    {
        const size_t start = m_pos;
        bool bred = false;
        uint32_t n = 0;
        if (!Int(n, 1))
            return tilbake(start);
        if (n == 0xFF) {
            uint32_t m = 0;
            if (!Int(m, 2))
                return tilbake(start);
            // The wide mark, then the length anew in the same form.
            if (m == 0xFFFE) {
                bred = true;
                if (!Int(n, 1))
                    return tilbake(start);
                if (n == 0xFF) {
                    if (!Int(m, 2))
                        return tilbake(start);
                    n = m;
                }
            } else {
                n = m;
            }
            if (n == 0xFFFF && !Int(n, 4))
                return tilbake(start);
        }
        std::u16string ut;
        const size_t enhet = bred ? 2 : 1;
        if (n > (m_b.size() - m_pos) / enhet)
            return tilbake(start);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t c = 0;
            Int(c, static_cast<int>(enhet));
            ut.push_back(static_cast<char16_t>(c));  // 8-bit text as Latin-1
        }
        t = std::move(ut);
        return true;
    }

private:
    bool tilbake(size_t start)
    {
        m_pos = start;
        return false;
    }
    const std::vector<uint8_t>& m_b;
    size_t m_pos = 0;
};

} // namespace

std::u16string GavloKommentarTilLagring(const GavloKommentar& k)
{
    return k.kommentar.substr(0, kGavloKommentarMaks);
}

std::vector<uint8_t> Kommentar_TilBytes(const GavloKommentar& k)
{
    std::vector<uint8_t> b;
    kommentarInt(b, static_cast<uint32_t>(k.lagreUdefinerte), 4);
    kommentarInt(b, static_cast<uint32_t>(k.reservert), 4);
    kommentarTekst(b, k.kommentar);
    kommentarInt(b, static_cast<uint32_t>(k.aktivitetslogg), 4);
    kommentarTekst(b, k.aktivitetstype);
    kommentarTekst(b, k.datasett);
    kommentarInt(b, static_cast<uint32_t>(k.flagg), 4);
    return b;
}

void Kommentar_FraBytes(const std::vector<uint8_t>& bytes, GavloKommentar& k)
{
    KommentarLeser l(bytes);
    (void)(l.Int32(k.lagreUdefinerte) && l.Int32(k.reservert) && l.Tekst(k.kommentar) && l.Int32(k.aktivitetslogg) &&
           l.Tekst(k.aktivitetstype) && l.Tekst(k.datasett) && l.Int32(k.flagg));
}

void Gavlo_LesKommentar(const fs::path& mappe, GavloKommentar& k)
{
    std::ifstream inn(mappe / "Kommentar.dat", std::ios::binary);
    if (!inn)
        return;
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    Kommentar_FraBytes(b, k);
}

bool Gavlo_SkrivKommentar(const fs::path& mappe, const GavloKommentar& k)
{
    const std::vector<uint8_t> b = Kommentar_TilBytes(k);
    return UT_SkrivHelFil(mappe / "Kommentar.dat",
                          std::string_view(reinterpret_cast<const char*>(b.data()), b.size())) == 0;
}
