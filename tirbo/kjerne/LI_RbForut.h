#pragma once
// The ring-buffer file read ahead on a thread of its own, in large blocks
// one after the other, while the reading thread reads the records of those
// blocks in file order (the rectangles of surfaces after the first reading):
// copying the bytes out of the page cache is then no longer the reading
// thread's work. A record the blocks do not hold (behind them, across their
// end, a failed read) is the reader's to read as before.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LI_RbForut {
public:
    // Reads the file fd (its own, closed at the end) from fra to til in
    // blocks of blokk bytes, each with the next overlapp bytes after it.
    LI_RbForut(int fd, uint64_t fra, uint64_t til, size_t blokk, size_t overlapp);
    ~LI_RbForut();
    LI_RbForut(const LI_RbForut&) = delete;
    LI_RbForut& operator=(const LI_RbForut&) = delete;

    // The n bytes at pos, valid until the next call; null when the blocks
    // do not hold them. The blocks before pos are given up.
    const uint8_t* Hent(uint64_t pos, uint64_t n);

    // The blocks for tests (0: the size for files of some megabytes).
    static void Sett(size_t blokk);
    static size_t Blokk();

private:
    struct Del {
        uint64_t start = 0;
        size_t lengde = 0;
        std::vector<uint8_t> data;
    };
    void Les();

    int m_Fd;
    uint64_t m_Til;
    size_t m_Blokk;
    size_t m_Overlapp;
    std::mutex m_Laas;
    std::condition_variable m_Endret;
    std::deque<std::unique_ptr<Del>> m_Lest;   // in file order
    std::vector<std::unique_ptr<Del>> m_Ledige;
    uint64_t m_Neste;         // where the next block starts
    bool m_bFerdig = false;   // no more blocks come
    bool m_bStopp = false;
    std::thread m_Traad;
};
