#include "LI_StorMinne.h"

#include <sys/mman.h>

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
