#pragma once
// A growing array of plain entries (as much of a vector as the index tables
// use) whose memory is its own or a private mapping of the file it was read
// from. A reopened table then costs no fresh pages, which on a virtual
// machine cost more than reading the file: only a page written to is copied,
// and the table moves into memory of its own when it outgrows the mapping.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "LI_StorMinne.h"

template <class T>
class LI_KARTTABELL {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;

    LI_KARTTABELL() = default;
    LI_KARTTABELL(const LI_KARTTABELL&) = delete;
    LI_KARTTABELL& operator=(const LI_KARTTABELL&) = delete;
    LI_KARTTABELL(LI_KARTTABELL&& a) noexcept
        : m_p(std::exchange(a.m_p, nullptr)), m_Ant(std::exchange(a.m_Ant, 0)),
          m_Plass(std::exchange(a.m_Plass, 0)), m_Kart(std::exchange(a.m_Kart, false)), m_Vakt(std::move(a.m_Vakt)),
          m_Feilet(std::exchange(a.m_Feilet, false))
    {
    }
    LI_KARTTABELL& operator=(LI_KARTTABELL&& a) noexcept
    {
        if (this != &a) {
            frigi();
            m_p = std::exchange(a.m_p, nullptr);
            m_Ant = std::exchange(a.m_Ant, 0);
            m_Plass = std::exchange(a.m_Plass, 0);
            m_Kart = std::exchange(a.m_Kart, false);
            m_Vakt = std::move(a.m_Vakt);
            m_Feilet = std::exchange(a.m_Feilet, false);
        }
        return *this;
    }
    ~LI_KARTTABELL() { frigi(); }

    size_t size() const { return m_Ant; }
    bool empty() const { return m_Ant == 0; }
    size_t capacity() const { return m_Plass; }
    T* data() { return m_p; }
    const T* data() const { return m_p; }
    T& operator[](size_t i) { return m_p[i]; }
    const T& operator[](size_t i) const { return m_p[i]; }
    T& at(size_t i)
    {
        if (i >= m_Ant)
            throw std::out_of_range("LI_KARTTABELL::at");
        return m_p[i];
    }
    const T& at(size_t i) const { return const_cast<LI_KARTTABELL*>(this)->at(i); }
    T* begin() { return m_p; }
    T* end() { return m_p + m_Ant; }
    const T* begin() const { return m_p; }
    const T* end() const { return m_p + m_Ant; }
    T& back() { return m_p[m_Ant - 1]; }
    const T& back() const { return m_p[m_Ant - 1]; }

    void reserve(size_t n)
    {
        if (n > m_Plass)
            flytt(n);
    }
    // New entries are value-initialised, or given v.
    void resize(size_t n) { resize(n, T{}); }
    void resize(size_t n, const T& v)
    {
        if (n > m_Plass)
            flytt(std::max(n, 2 * m_Plass));
        if (n > m_Ant)
            std::fill(m_p + m_Ant, m_p + n, v);
        m_Ant = n;
    }
    void push_back(const T& v)
    {
        if (m_Ant == m_Plass)
            flytt(std::max<size_t>(16, 2 * m_Plass));
        m_p[m_Ant++] = v;
    }
    void clear() { m_Ant = 0; }

    // The table grows to n entries whose contents the caller gives them (a
    // file's records read straight in) before anything reads them.
    void UtvidUfylt(size_t n)
    {
        reserve(n);
        m_Ant = std::max(m_Ant, n);
    }

    // The empty table takes the n entries that begin the open file fd, in
    // place, mapped privately; the room is the mapping's whole pages. False,
    // the table as it was, where the system cannot. A page the file loses
    // while the mapping lives holds copies of the antTom entries of tom
    // (static; none: zeros) from then on, and KartFeilet tells it.
    bool KartleggFil(int fd, size_t n, const T* tom = nullptr, size_t antTom = 1)
    {
        if (m_Ant != 0 || n == 0)
            return false;
        const size_t side = LI_SideStorrelse();
        const size_t bytes = n * sizeof(T);
        const size_t plass = (bytes + side - 1) / side * side / sizeof(T);
        LI_KartVakt vakt;
        void* p = LI_KartleggFil(fd, bytes, plass * sizeof(T), vakt, tom, antTom * sizeof(T));
        if (!p)
            return false;
        frigi();
        m_p = static_cast<T*>(p);
        m_Ant = n;
        m_Plass = plass;
        m_Kart = true;
        m_Vakt = std::move(vakt);
        return true;
    }
    // A page of the file's mapping could not be read: what the table holds
    // is no longer the file's (also after it moved into memory of its own).
    bool KartFeilet() const { return m_Feilet || m_Vakt.Feilet(); }
    // A lease on the mapped file (LI_KartVakt::Lei); fd is the table's.
    void LeiFil(int fd) { m_Vakt.Lei(fd); }

private:
    void flytt(size_t plass)
    {
        T* ny = static_cast<T*>(LI_StorAlloker(plass * sizeof(T)));
        if (m_Ant > 0)
            std::memcpy(ny, m_p, m_Ant * sizeof(T));
        frigi();
        m_p = ny;
        m_Plass = plass;
    }
    void frigi() noexcept
    {
        m_Feilet = KartFeilet();
        m_Vakt = {};
        if (m_Kart)
            LI_FrigiKart(m_p, m_Plass * sizeof(T));
        else if (m_p)
            LI_StorFrigi(m_p);
        m_p = nullptr;
        m_Plass = 0;
        m_Kart = false;
    }

    T* m_p = nullptr;
    size_t m_Ant = 0;
    size_t m_Plass = 0;
    bool m_Kart = false;  // m_p is a file's mapping
    LI_KartVakt m_Vakt;   // over its pages
    bool m_Feilet = false;  // a mapping it came from failed
};
