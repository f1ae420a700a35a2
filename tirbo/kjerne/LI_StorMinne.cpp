#include "LI_StorMinne.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <new>
#include <vector>

namespace {
constexpr size_t STORMINNE_SIDE = size_t{2} << 20;
// How far ahead of its use a buffer is made resident: over a dozen pages a
// call, and no more memory taken than that beyond what is used.
constexpr size_t FYLL_STEG = size_t{64} << 10;
}

size_t LI_SideStorrelse()
{
    static const auto side = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return side;
}

void* LI_StorAlloker(size_t n)
{
    if (n < STORMINNE_SIDE) {
        void* p = std::malloc(n > 0 ? n : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const size_t rund = (n + STORMINNE_SIDE - 1) & ~(STORMINNE_SIDE - 1);
    void* p = std::aligned_alloc(STORMINNE_SIDE, rund);
    if (!p)
        throw std::bad_alloc();
    // Only advice: where the system has no huge pages the memory is as before.
    ::madvise(p, rund, MADV_HUGEPAGE);
    return p;
}

namespace {

// The advice for the whole pages of [p, p + n).
void hele(void* p, size_t n, int rad)
{
    const auto side = static_cast<uintptr_t>(LI_SideStorrelse());
    const uintptr_t fra = (reinterpret_cast<uintptr_t>(p) + side - 1) & ~(side - 1);
    const uintptr_t til = (reinterpret_cast<uintptr_t>(p) + n) & ~(side - 1);
    if (til > fra)
        ::madvise(reinterpret_cast<void*>(fra), til - fra, rad);
}

// n rounded up to whole pages.
size_t helSide(size_t n)
{
    const size_t side = LI_SideStorrelse();
    return (n + side - 1) & ~(side - 1);
}

} // namespace

void* LI_KartleggFil(int fd, size_t filBytes, size_t plass, LI_KartVakt& vakt, const void* tom, size_t tomStorrelse)
{
    if (filBytes == 0 || plass < filBytes)
        return nullptr;
    void* p = ::mmap(nullptr, helSide(plass), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // Past the end of the file the room stays fresh memory: a page wholly
    // beyond it would fault.
    if (::mmap(p, helSide(filBytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
        ::munmap(p, helSide(plass));
        return nullptr;
    }
    vakt = LI_KartVakt(p, helSide(filBytes), tom, tomStorrelse);
    if (!vakt.Aktiv()) {
        ::munmap(p, helSide(plass));
        return nullptr;
    }
    return p;
}

void LI_FrigiKart(void* p, size_t plass)
{
    if (p)
        ::munmap(p, helSide(plass));
}

bool LI_LesKart(void* p, size_t n)
{
    const auto side = static_cast<uintptr_t>(LI_SideStorrelse());
    const uintptr_t fra = reinterpret_cast<uintptr_t>(p) & ~(side - 1);
    const uintptr_t til = (reinterpret_cast<uintptr_t>(p) + n + side - 1) & ~(side - 1);
    if (til <= fra)
        return true;
    // Pages the system has at hand are mapped as they are first read (a
    // fault maps many at once, sooner than mapping them here one by one);
    // the others are read now, where a fault of the device is an error and
    // not a signal at their first touch.
    std::vector<unsigned char> inne((til - fra) / side);
    if (::mincore(reinterpret_cast<void*>(fra), til - fra, inne.data()) == 0 &&
        std::all_of(inne.begin(), inne.end(), [](unsigned char c) { return (c & 1) != 0; }))
        return true;
#ifdef MADV_POPULATE_READ
    if (::madvise(reinterpret_cast<void*>(fra), til - fra, MADV_POPULATE_READ) != 0 && errno != EINVAL)
        return false;
#endif
    return true;
}

void LI_KartNaa(const void* p, size_t n)
{
    const size_t side = LI_SideStorrelse();
    const auto* b = static_cast<const volatile unsigned char*>(p);
    for (size_t i = 0; i < n; i += side)
        static_cast<void>(b[i]);
}

void LI_Forhaandsfyll(void* p, size_t n)
{
#ifdef MADV_POPULATE_WRITE
    // The kernel fills the pages without writing through them, so the
    // memory's user sees nothing of it.
    hele(p, n, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)n;
#endif
}

void LI_FyllForan::fyll(void* p, size_t brukt, size_t plass)
{
    if (p != m_p) {
        m_p = p;
        m_Fylt = 0;
    }
    if (brukt <= m_Fylt)
        return;
    const auto side = static_cast<uintptr_t>(LI_SideStorrelse());
    const auto b = reinterpret_cast<uintptr_t>(p);
    // From the page that holds the end of what is resident (making a page
    // resident that is so already, or that holds another's bytes, changes
    // nothing in it) to a page boundary past the step, within the buffer.
    const uintptr_t fra = (b + m_Fylt) & ~(side - 1);
    const uintptr_t slutt =
        std::min((b + std::min(plass, brukt + FYLL_STEG) + side - 1) & ~(side - 1), (b + plass) & ~(side - 1));
    if (slutt > fra)
        LI_Forhaandsfyll(reinterpret_cast<void*>(fra), slutt - fra);
    // In the last page, partly the buffer's, nothing more is asked for.
    m_Fylt = slutt > b + brukt ? slutt - b : plass;
}

void LI_VanligeSider(void* p, size_t n)
{
    hele(p, n, MADV_NOHUGEPAGE);
}
