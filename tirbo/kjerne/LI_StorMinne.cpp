#include "LI_StorMinne.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <new>

namespace {
constexpr size_t STORMINNE_SIDE = size_t{2} << 20;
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
    static const auto side = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t fra = (reinterpret_cast<uintptr_t>(p) + side - 1) & ~(side - 1);
    const uintptr_t til = (reinterpret_cast<uintptr_t>(p) + n) & ~(side - 1);
    if (til > fra)
        ::madvise(reinterpret_cast<void*>(fra), til - fra, rad);
}

} // namespace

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

void LI_VanligeSider(void* p, size_t n)
{
    hele(p, n, MADV_NOHUGEPAGE);
}
