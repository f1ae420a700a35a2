/*
 * Hashes a stream of bytes in blocks of 32, each block giving one little-endian word to each of
 * four independent lanes. Legg keeps an incomplete block in m_Rest between calls, so block
 * boundaries follow the position in the stream and not the way the caller cut it. Verdi folds the
 * lanes, the total length and the held tail into one number without changing the state.
 * UT_FilAvtrykk feeds a file through the same two steps.
 */
#include "UT_Avtrykk.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4Full;

uint64_t ord(const unsigned char* p)
{
    uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

uint64_t runde(uint64_t h, uint64_t v)
{
    h += v * P2;
    h = std::rotl(h, 31);
    return h * P1;
}

uint64_t miks(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

} // namespace

void UT_Avtrykk::blokk(const unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        m_Spor[i] = runde(m_Spor[i], ord(p + 8 * i));
}

void UT_Avtrykk::Legg(const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    m_Lengde += n;
    if (m_AntRest > 0) {
        const size_t del = std::min(n, sizeof m_Rest - m_AntRest);
        std::memcpy(m_Rest + m_AntRest, p, del);
        m_AntRest += del;
        p += del;
        n -= del;
        if (m_AntRest < sizeof m_Rest)
            return;
        blokk(m_Rest);
        m_AntRest = 0;
    }
    for (; n >= sizeof m_Rest; p += sizeof m_Rest, n -= sizeof m_Rest)
        blokk(p);
    std::memcpy(m_Rest, p, n);
    m_AntRest = n;
}

uint64_t UT_Avtrykk::Verdi() const
{
    uint64_t h = std::rotl(m_Spor[0], 1) + std::rotl(m_Spor[1], 7) + std::rotl(m_Spor[2], 12) + std::rotl(m_Spor[3], 18);
    h ^= m_Lengde * P1;
    size_t i = 0;
    for (; i + 8 <= m_AntRest; i += 8)
        h = runde(h, ord(m_Rest + i));
    // The index goes in with the byte: 0x05 at index 9 enters as 0x905, so position counts too.
    for (; i < m_AntRest; ++i)
        h = runde(h, m_Rest[i] + 0x100ull * i);
    return miks(h);
}

bool UT_FilAvtrykk(int fd, uint64_t* avtrykk)
{
    UT_Avtrykk a;
    constexpr size_t BLOKK = 1 << 20;
    const auto buf = std::make_unique_for_overwrite<unsigned char[]>(BLOKK);
    for (off_t pos = 0;;) {
        // pread leaves the descriptor's own position alone, and a short read only moves pos by
        // what came.
        const ssize_t n = ::pread(fd, buf.get(), BLOKK, pos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        a.Legg(buf.get(), static_cast<size_t>(n));
        pos += n;
    }
    *avtrykk = a.Verdi();
    return true;
}
