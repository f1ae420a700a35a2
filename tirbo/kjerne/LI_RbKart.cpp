#include "LI_RbKart.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "LI_StorMinne.h"

namespace {

// The parts made resident at a time: large enough that the calls cost
// nothing beside the records, small enough that a part seldom holds more than
// the drawing reads of it.
constexpr unsigned KART_DEL_BITS = 20;
std::atomic<uint64_t> g_kartFraStorrelse{0};

} // namespace

void LI_RbKart::Sett(uint64_t fraStorrelse)
{
    g_kartFraStorrelse = fraStorrelse;
}

uint64_t LI_RbKart::FraStorrelse()
{
    const uint64_t satt = g_kartFraStorrelse.load();
    return satt > 0 ? satt : uint64_t{8} << 20;
}

LI_RbKart::LI_RbKart(int fd, uint64_t lengde)
{
    if (lengde == 0)
        return;
    void* p = ::mmap(nullptr, lengde, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return;
    // A record under a page cut away reads as zeros, and Feilet tells it.
    const uint64_t side = LI_SideStorrelse();
    m_Vakt = LI_KartVakt(p, static_cast<size_t>((lengde + side - 1) / side * side), nullptr, 0);
    if (!m_Vakt.Aktiv()) {
        ::munmap(p, lengde);
        return;
    }
    m_p = static_cast<uint8_t*>(p);
    m_fd = fd;
    m_Lengde = lengde;
    m_Del.assign(static_cast<size_t>(((lengde - 1) >> KART_DEL_BITS) + 1), 0);
    m_SisteSide = (lengde - 1) / side * side;
#ifdef MADV_POPULATE_READ
    m_Prove = ::madvise(m_p + m_SisteSide, lengde - m_SisteSide, MADV_POPULATE_READ) == 0;
#endif
}

bool LI_RbKart::Holder(uint64_t pos, uint64_t n) const
{
    if (m_Prove && pos + n <= m_SisteSide) {
        // A cut zeroes the rest of its page only after the pages past it are
        // gone from the map: a touch of the last page that does not fault
        // came before, and so did the record's reads before it.
        std::atomic_thread_fence(std::memory_order_acquire);
        static_cast<void>(*reinterpret_cast<const volatile uint8_t*>(m_p + m_SisteSide));
        return !(LI_KartVakt::NoenFeilet() && m_Vakt.Feilet());
    }
    struct stat st {};
    return !(LI_KartVakt::NoenFeilet() && m_Vakt.Feilet()) && ::fstat(m_fd, &st) == 0 &&
           static_cast<uint64_t>(st.st_size) >= pos + n;
}

LI_RbKart::~LI_RbKart()
{
    m_Vakt = {};
    if (m_p)
        ::munmap(m_p, m_Lengde);
}

void LI_RbKart::Varm(uint64_t pos, uint64_t n) const
{
    if (!m_p || n == 0 || pos > m_Lengde || n > m_Lengde - pos)
        return;
    for (uint64_t a = pos & ~uint64_t{63}; a < pos + n; a += 64)
        __builtin_prefetch(m_p + a);
}

const uint8_t* LI_RbKart::Hent(uint64_t pos, uint64_t n)
{
    if (!m_p || n == 0 || pos > m_Lengde || n > m_Lengde - pos)
        return nullptr;
    for (uint64_t d = pos >> KART_DEL_BITS; d <= (pos + n - 1) >> KART_DEL_BITS; ++d) {
        uint8_t& del = m_Del[static_cast<size_t>(d)];
        if (del == 0) {
            const uint64_t fra = d << KART_DEL_BITS;
            const uint64_t lengde = std::min<uint64_t>(uint64_t{1} << KART_DEL_BITS, m_Lengde - fra);
#ifdef MADV_POPULATE_READ
            del = ::madvise(m_p + fra, lengde, MADV_POPULATE_READ) == 0 ? 1 : 2;
#else
            (void)lengde;
            del = 2;
#endif
        }
        if (del != 1)
            return nullptr;
    }
    return m_p + pos;
}
