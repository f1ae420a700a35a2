#pragma once
// The serial-number table of a data file: serial number to group number.
// Serial numbers mostly run from 0 to about the number of groups, so they
// are held in a flat array; a number far above those in use goes to a hash
// map instead, so that one odd number cannot make the array huge.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "LI_Karttabell.h"
#include "LI_StorMinne.h"

class LI_SNR_TABELL {
public:
    // The group of the serial number; -1 when none is entered.
    int32_t Finn(int32_t snr) const
    {
        if (snr >= 0 && static_cast<size_t>(snr) < m_Tett.size()) {
            const int32_t nr = m_Tett[static_cast<size_t>(snr)];
            return nr == INGEN ? -1 : nr;
        }
        if (m_Spredt.empty())
            return -1;
        const auto it = m_Spredt.find(snr);
        return it == m_Spredt.end() ? -1 : it->second;
    }

    // Enters the pair; a number entered before gets the new group (which
    // may be -1: the number stays entered, without a group).
    void Sett(int32_t snr, int32_t nr)
    {
        if (snr >= 0 && static_cast<size_t>(snr) >= m_Tett.size() &&
            static_cast<size_t>(snr) < 2 * m_Antall + TETT_MIN)
            utvid(static_cast<size_t>(snr) + 1);
        if (snr >= 0 && static_cast<size_t>(snr) < m_Tett.size()) {
            int32_t& plass = m_Tett[static_cast<size_t>(snr)];
            if (plass == INGEN)
                ++m_Antall;
            plass = nr;
            return;
        }
        if (m_Spredt.insert_or_assign(snr, nr).second)
            ++m_Antall;
    }

    // Empties the table and enters serial numbers 0..n-1 at once from n
    // stored numbers (four bytes each, the lowest first), -1 for none: the
    // open file kartFd's first ones mapped in place where it is given and
    // the system can, else those les(place) reads into place. False, and
    // the table empty, when reading fails or a number is neither -1 nor a
    // group below antGr. A place is written only where its number changes,
    // so that a mapped page stays the file's. lest(numbers, n), where given,
    // sees the numbers as stored before they are looked at.
    template <class L, class Lest = std::nullptr_t>
    bool LesTett(size_t n, L&& les, int32_t antGr, int kartFd = -1, Lest&& lest = nullptr)
    {
        Tom();
        const bool kart = kartFd >= 0 && m_Tett.KartleggFil(kartFd, n, &INGEN);
        if (!kart)
            m_Tett.UtvidUfylt(n);
        int32_t* t = m_Tett.data();
        if (kart ? !LI_LesKart(t, n * sizeof(int32_t)) : !les(t)) {
            Tom();
            return false;
        }
        if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<Lest>>)
            lest(static_cast<const int32_t*>(t), n);
        if constexpr (std::endian::native != std::endian::little) {
            for (size_t s = 0; s < n; ++s) {
                const auto* b = reinterpret_cast<const uint8_t*>(&t[s]);
                t[s] = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                            uint32_t{b[3]} << 24);
            }
        }
        // A piece of a fixed length at a time, every number looked at before
        // the answer is and nothing written, so that the compiler takes many
        // at once; only a piece with numbers without a group is gone over
        // again. One added, -1 is 0 and a group 1..antGr.
        const uint32_t hoyest = static_cast<uint32_t>(std::max(antGr, 0));
        uint32_t feil = 0;
        size_t uten = 0;
        auto se = [&](size_t fra, size_t m) {
            uint32_t f = 0, u = 0;
            for (size_t s = 0; s < m; ++s) {
                const uint32_t v = static_cast<uint32_t>(t[fra + s]) + 1u;
                f |= v > hoyest ? 1u : 0u;
                u += v == 0 ? 1u : 0u;
            }
            feil |= f;
            uten += u;
            if (u != 0)
                for (size_t s = fra; s < fra + m; ++s)
                    if (t[s] == -1)
                        t[s] = INGEN;
        };
        constexpr size_t BIT = 1024;
        size_t fra = 0;
        for (; fra + BIT <= n; fra += BIT)
            se(fra, BIT);
        se(fra, n - fra);
        const size_t antall = n - uten;
        if (feil != 0) {
            Tom();
            return false;
        }
        m_Antall = antall;
        return true;
    }

    // Room for n serial numbers from 0.
    void Reserver(size_t n) { m_Tett.reserve(std::min<size_t>(n, static_cast<size_t>(INT32_MAX))); }

    void Tom()
    {
        m_Tett.clear();
        m_Spredt.clear();
        m_Antall = 0;
    }

    // Calls f(serial number, group) for every number entered, in no set order.
    template <class F>
    void ForHver(F&& f) const
    {
        for (size_t s = 0; s < m_Tett.size(); ++s)
            if (m_Tett[s] != INGEN)
                f(static_cast<int32_t>(s), m_Tett[s]);
        for (const auto& [s, nr] : m_Spredt)
            f(s, nr);
    }

    size_t Antall() const { return m_Antall; }
    // A page of the mapped file could not be read (LI_KARTTABELL).
    bool KartFeilet() const { return m_Tett.KartFeilet(); }
    void LeiFil(int fd) { m_Tett.LeiFil(fd); }

private:
    static constexpr int32_t INGEN = INT32_MIN;  // a place without an entered number
    static constexpr size_t TETT_MIN = 4096;

    void utvid(size_t n)
    {
        m_Tett.resize(
            LI_VoksIPlassen(n, std::max(n, std::min(2 * m_Tett.size(), 2 * m_Antall + TETT_MIN)), m_Tett.capacity()),
            INGEN);
        // Numbers that went to the map while the array was shorter move in.
        for (auto it = m_Spredt.begin(); it != m_Spredt.end();) {
            if (it->first >= 0 && static_cast<size_t>(it->first) < m_Tett.size()) {
                m_Tett[static_cast<size_t>(it->first)] = it->second;
                it = m_Spredt.erase(it);
            } else {
                ++it;
            }
        }
    }

    // New places are not cleared: LesTett fills every one, utvid gives them INGEN.
    LI_KARTTABELL<int32_t> m_Tett;
    std::unordered_map<int32_t, int32_t> m_Spredt;
    size_t m_Antall = 0;
};
