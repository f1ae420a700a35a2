/*
 * Reads a file range on a background thread into a fixed set of reused buffers and hands the
 * reader pointers into them. Les takes a free buffer, fills it outside the lock and queues it;
 * Hent looks at the oldest queued buffer and frees it once the reader is past it, which lets Les
 * go on. Both lists and both flags are shared under one mutex, and one condition variable serves
 * both directions.
 */
#include "LI_RbForut.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "LI_Samtidig.h"

namespace {

constexpr size_t RBFORUT_DELER = 4;
std::atomic<size_t> g_blokk{0};

} // namespace

void LI_RbForut::Sett(size_t blokk)
{
    g_blokk = blokk;
}

size_t LI_RbForut::Blokk()
{
    const size_t satt = g_blokk.load();
    return satt > 0 ? satt : size_t{1} << 20;
}

LI_RbForut::LI_RbForut(int fd, uint64_t fra, uint64_t til, size_t blokk, size_t overlapp)
    : m_Fd(fd), m_Til(til), m_Blokk(std::max<size_t>(blokk, 1)), m_Overlapp(overlapp), m_Neste(fra)
{
    for (size_t i = 0; i < RBFORUT_DELER; ++i)
        m_Ledige.push_back(std::make_unique<Del>());
    m_Traad = std::thread([this] { Les(); });
}

LI_RbForut::~LI_RbForut()
{
    {
        std::lock_guard laas(m_Laas);
        m_bStopp = true;
    }
    m_Endret.notify_all();
    // Joined before the close, so that no read is under way on a closed descriptor.
    m_Traad.join();
    ::close(m_Fd);
}

void LI_RbForut::Les()
{
    for (;;) {
        std::unique_ptr<Del> del;
        uint64_t start = 0;
        {
            std::unique_lock laas(m_Laas);
            m_Endret.wait(laas, [&] { return m_bStopp || !m_Ledige.empty(); });
            if (m_bStopp || m_Neste >= m_Til) {
                m_bFerdig = true;
                break;
            }
            del = std::move(m_Ledige.back());
            m_Ledige.pop_back();
            start = m_Neste;
            m_Neste += m_Blokk;
        }
        bool slutt = false;
        try {
            // With blocks of 100, an overlap of 10 and the range 0 to 250, the reads cover 0-110,
            // 100-210 and 200-250.
            const size_t onsket = static_cast<size_t>(std::min<uint64_t>(m_Blokk + m_Overlapp, m_Til - start));
            if (del->data.size() < onsket)
                del->data.resize(onsket);
            del->start = start;
            del->lengde = LI_LesPaaPlass(m_Fd, start, del->data.data(), onsket);
            // A short read ends the blocks: what follows is the reader's.
            slutt = del->lengde < onsket;
        } catch (const std::exception&) {
            // An exception leaving the thread would end the program; an empty last block makes
            // Hent give null instead.
            del->lengde = 0;
            slutt = true;
        }
        {
            std::lock_guard laas(m_Laas);
            m_Lest.push_back(std::move(del));
            if (slutt) {
                m_Neste = m_Til;
                m_bFerdig = true;
            }
        }
        m_Endret.notify_all();
        if (slutt)
            break;
    }
    m_Endret.notify_all();
}

const uint8_t* LI_RbForut::Hent(uint64_t pos, uint64_t n)
{
    std::unique_lock laas(m_Laas);
    for (;;) {
        m_Endret.wait(laas, [&] { return m_bFerdig || !m_Lest.empty(); });
        if (m_Lest.empty())
            return nullptr;
        Del& d = *m_Lest.front();
        if (pos < d.start)
            return nullptr;
        // In blocks of 100, a record at 105 is taken from the second block, even if the first
        // one's overlap holds it. A block shorter than m_Blokk is the last and stays in front, so
        // later calls get null without waiting.
        if (pos - d.start >= m_Blokk && d.lengde >= m_Blokk) {
            // Passed: its room goes to the next block.
            m_Ledige.push_back(std::move(m_Lest.front()));
            m_Lest.pop_front();
            m_Endret.notify_all();
            continue;
        }
        if (pos - d.start + n <= d.lengde)
            return d.data.data() + (pos - d.start);
        return nullptr;
    }
}
