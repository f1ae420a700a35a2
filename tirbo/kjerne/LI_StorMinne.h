#pragma once
// Memory for the large tables of the index (a few bytes for each of a
// million groups). Fresh memory costs a page fault for every page first
// touched, which is most of the time of reopening an index in a new process;
// large blocks are therefore laid out on boundaries where the system can
// back them with huge pages.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#include "LI_KartVakt.h"

// At least n bytes; throws std::bad_alloc. Freed with LI_StorFrigi.
void* LI_StorAlloker(size_t n);

// Makes the whole pages of [p, p + n) resident now, so that the thread that
// fills them later takes no page faults (only advice: where the system
// cannot, nothing happens). Another thread may be using the memory.
void LI_Forhaandsfyll(void* p, size_t n);
// Keeps the pages of a buffer that fills from its start resident a step
// ahead of what is used of it: a run of pages made resident in one call
// costs less than their faults one by one as they are first written,
// and a buffer reused (the same start) is not asked for its pages again.
// Only for memory of one's own (not a file's mapping, whose pages it would
// copy).
class LI_FyllForan {
public:
    // The buffer [p, p + plass), whose first brukt bytes are about to be written.
    void Foran(void* p, size_t brukt, size_t plass)
    {
        if (p != m_p || brukt > m_Fylt)
            fyll(p, brukt, plass);
    }

private:
    void fyll(void* p, size_t brukt, size_t plass);
    void* m_p = nullptr;
    size_t m_Fylt = 0;  // bytes from the start resident (or not to be asked for)
};
// The whole pages of [p, p + n) are backed by pages of the common size from
// now on, not huge ones: on a virtual machine a huge page the host has taken
// back costs some milliseconds at its first touch, while common pages come
// from those the system has at hand (only advice, as above).
void LI_VanligeSider(void* p, size_t n);
// Room for plass bytes whose first filBytes are the open file fd's, mapped
// privately: the pages are the system's cache of the file until one is
// written to, and only that one is copied; the rest of the room is fresh
// memory. nullptr where the system cannot map the file. The file's pages are
// guarded by vakt (LI_KartVakt.h: a page cut away becomes empty entries, each
// a copy of the tomStorrelse bytes of tom), which the caller keeps while the
// room lives and lets go before LI_FrigiKart; nullptr where they cannot be.
void* LI_KartleggFil(int fd, size_t filBytes, size_t plass, LI_KartVakt& vakt, const void* tom, size_t tomStorrelse);
void LI_FrigiKart(void* p, size_t plass);
// Readies the file's pages of [p, p + n) in such a room: those not in the
// system's cache are read in now, so that a fault of the device shows here
// (false) and not as a signal at their first touch.
bool LI_LesKart(void* p, size_t n);
// The pages of [p, p + n) in such a room mapped now, one read each (a fault
// maps many), so that whoever first reads them later takes no faults.
void LI_KartNaa(const void* p, size_t n);
// The size of the system's common page.
size_t LI_SideStorrelse();
// The size a table that needs n entries grows to instead of forslag, with
// room for plass: doubling past the room would move it into a new array
// twice its size, so up to the room it stays where it is.
inline size_t LI_VoksIPlassen(size_t n, size_t forslag, size_t plass)
{
    return forslag > plass && n <= plass ? plass : forslag;
}
inline void LI_StorFrigi(void* p)
{
    std::free(p);
}

template <class T>
struct LI_STOR_ALLOKATOR {
    using value_type = T;
    LI_STOR_ALLOKATOR() = default;
    template <class U>
    LI_STOR_ALLOKATOR(const LI_STOR_ALLOKATOR<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(LI_StorAlloker(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { LI_StorFrigi(p); }
    template <class U>
    bool operator==(const LI_STOR_ALLOKATOR<U>&) const noexcept
    {
        return true;
    }
};

// The same memory, but a vector's new elements are left unset: for a table
// read straight from a file over them, which need not be cleared first.
template <class T>
struct LI_STOR_UFYLT : LI_STOR_ALLOKATOR<T> {
    LI_STOR_UFYLT() = default;
    template <class U>
    LI_STOR_UFYLT(const LI_STOR_UFYLT<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
