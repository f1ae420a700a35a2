#pragma once
// A table that grows at the end in blocks of many entries: an entry stays in
// place while the table grows (pointers to it stay valid, as in a deque), but
// a million entries cost a few hundred allocations, not hundreds of thousands.
// The first block is small (64 kB): a small file's table costs no block of
// megabytes, whose pages the system must clear.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "LI_StorMinne.h"

// BLOKK entries fill a few megabytes, a whole number of huge pages.
template <class T, size_t BLOKK = (size_t{4} << 20) / sizeof(T)>
class LI_BLOKKTABELL {
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>);
    static constexpr size_t FORSTE = std::max<size_t>(1, std::min(BLOKK, (size_t{64} << 10) / sizeof(T)));

public:
    size_t size() const { return m_Ant; }
    bool empty() const { return m_Ant == 0; }

    T& operator[](size_t i) { return *plassen(i); }
    const T& operator[](size_t i) const { return *plassen(i); }
    T& back() { return (*this)[m_Ant - 1]; }

    // Room for n entries, so that the block list does not move while they come.
    void reserve(size_t n) { m_Blokker.reserve(n <= FORSTE ? 1 : 1 + (n - FORSTE + BLOKK - 1) / BLOKK); }
    // The blocks for n entries made now (their memory not yet touched), and
    // the memory of those made: (start, bytes) for each.
    void ReserverBlokker(size_t n) { plass(n); }
    // Blocks in a file's mapping (KartleggFil) are left out.
    std::vector<std::pair<void*, size_t>> Blokkminne() const
    {
        std::vector<std::pair<void*, size_t>> m;
        for (size_t k = 0; k < m_Blokker.size(); ++k)
            if (m_Blokker[k].get_deleter().eier)
                m.emplace_back(m_Blokker[k].get(), (k == 0 ? FORSTE : BLOKK) * sizeof(T));
        return m;
    }

    void push_back(const T& v)
    {
        plass(m_Ant + 1);
        ::new (plassen(m_Ant)) T(v);
        ++m_Ant;
    }
    // Made in its place, not copied there.
    T& emplace_back()
    {
        plass(m_Ant + 1);
        T* p = ::new (plassen(m_Ant)) T{};
        ++m_Ant;
        return *p;
    }
    // A new entry whose contents the caller gives it at once.
    T& emplace_back_ufylt()
    {
        plass(m_Ant + 1);
        T* p = plassen(m_Ant);
        ++m_Ant;
        return *p;
    }
    // Entries beyond n are dropped; new ones are value-initialised.
    void resize(size_t n)
    {
        plass(n);
        for (size_t i = m_Ant; i < n; ++i)
            ::new (&(*this)[i]) T{};
        m_Ant = n;
    }
    void clear() { m_Ant = 0; }

    // The table grows to n entries whose contents the caller gives them (a
    // file's records read straight in) before anything reads them.
    void UtvidUfylt(size_t n)
    {
        plass(n);
        m_Ant = std::max(m_Ant, n);
    }

    // The empty table takes the n records that begin the open file fd, laid
    // out as entries, in place: the file's pages are mapped privately, so
    // that only a page written to is copied and the rest are never read
    // into fresh memory. The blocks are runs of the mapping; the table grows
    // on as usual. False, the table left empty, where the system cannot.
    // A page the file loses while the table lives holds copies of tom
    // (static; none: zeros) from then on, and KartFeilet tells it.
    bool KartleggFil(int fd, size_t n, const T* tom = nullptr)
    {
        if (!m_Blokker.empty() || n == 0)
            return false;
        const size_t biter = n <= FORSTE ? 1 : 1 + (n - FORSTE + BLOKK - 1) / BLOKK;
        Kart kart;
        kart.p = LI_KartleggFil(fd, n * sizeof(T), BitStart(biter) * sizeof(T), kart.vakt, tom, sizeof(T));
        kart.plass = BitStart(biter) * sizeof(T);
        if (!kart.p)
            return false;
        m_Blokker.reserve(biter);
        for (size_t k = 0; k < biter; ++k)
            m_Blokker.emplace_back(static_cast<T*>(kart.p) + BitStart(k), Frigi{false});
        m_Kart = std::move(kart);
        m_Ant = n;
        return true;
    }

    // A page of the file's mapping could not be read: what the table holds
    // is no longer the file's.
    bool KartFeilet() const { return m_Kart.vakt.Feilet(); }
    // A lease on the mapped file (LI_KartVakt::Lei); fd is the table's.
    void LeiFil(int fd) { m_Kart.vakt.Lei(fd); }

    // The entries as runs, one a block: run k starts at entry BitStart(k).
    static constexpr size_t BitStart(size_t k) { return k == 0 ? 0 : FORSTE + (k - 1) * BLOKK; }
    size_t AntBiter() const { return m_Ant == 0 ? 0 : m_Ant <= FORSTE ? 1 : 1 + (m_Ant - FORSTE + BLOKK - 1) / BLOKK; }
    std::pair<T*, size_t> Bit(size_t k)
    {
        return {m_Blokker[k].get(), std::min(k == 0 ? FORSTE : BLOKK, m_Ant - BitStart(k))};
    }

    template <class Tab, class V>
    class Iter {
    public:
        Iter(Tab* t, size_t i) : m_t(t), m_i(i) {}
        V& operator*() const { return (*m_t)[m_i]; }
        Iter& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const Iter& a) const { return m_i == a.m_i; }

    private:
        Tab* m_t;
        size_t m_i;
    };
    Iter<LI_BLOKKTABELL, T> begin() { return {this, 0}; }
    Iter<LI_BLOKKTABELL, T> end() { return {this, m_Ant}; }
    Iter<const LI_BLOKKTABELL, const T> begin() const { return {this, 0}; }
    Iter<const LI_BLOKKTABELL, const T> end() const { return {this, m_Ant}; }

private:
    struct Frigi {
        bool eier = true;  // false: a run of the file's mapping
        void operator()(T* p) const noexcept
        {
            if (eier)
                LI_StorFrigi(p);
        }
    };
    struct Kart {
        void* p = nullptr;
        size_t plass = 0;
        LI_KartVakt vakt;
        Kart() = default;
        Kart(Kart&& a) noexcept
            : p(std::exchange(a.p, nullptr)), plass(std::exchange(a.plass, 0)), vakt(std::move(a.vakt))
        {
        }
        Kart& operator=(Kart&& a) noexcept
        {
            if (this != &a) {
                frigi();
                p = std::exchange(a.p, nullptr);
                plass = std::exchange(a.plass, 0);
                vakt = std::move(a.vakt);
            }
            return *this;
        }
        ~Kart() { frigi(); }
        void frigi() noexcept
        {
            vakt = {};
            LI_FrigiKart(std::exchange(p, nullptr), std::exchange(plass, 0));
        }
    };

    T* plassen(size_t i) const
    {
        if (i < FORSTE)
            return m_Blokker[0].get() + i;
        i -= FORSTE;
        return m_Blokker[1 + i / BLOKK].get() + i % BLOKK;
    }

    // Entries are made in a block as the table reaches them.
    void plass(size_t n)
    {
        if (n > BitStart(m_Blokker.size())) [[unlikely]]
            nyeBlokker(n);
    }
    [[gnu::noinline]] void nyeBlokker(size_t n)
    {
        while (BitStart(m_Blokker.size()) < n)
            m_Blokker.emplace_back(
                static_cast<T*>(LI_StorAlloker((m_Blokker.empty() ? FORSTE : BLOKK) * sizeof(T))));
    }

    Kart m_Kart;  // before the blocks, which may point into it
    std::vector<std::unique_ptr<T, Frigi>> m_Blokker;
    size_t m_Ant = 0;
};
