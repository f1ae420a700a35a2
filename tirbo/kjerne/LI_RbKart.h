#pragma once
// The ring-buffer file of a base's stream mapped for reading: a drawing reads
// the records of one priority after another, each run over the file taking a
// record here and there, and the blocks read ahead copied the records
// between them out of the system's cache again for every priority. From the
// map nothing is copied. A part of the map is made resident before its first
// record is taken, so that a page the system cannot read is a failure of
// that call (the record is then read as before, which reports it) and not a
// signal at its touch.
#include <cstdint>
#include <vector>

class LI_RbKart {
public:
    // The first lengde bytes of the open file fd, read only; Aktiv false
    // where the system cannot map them.
    LI_RbKart(int fd, uint64_t lengde);
    ~LI_RbKart();
    LI_RbKart(const LI_RbKart&) = delete;
    LI_RbKart& operator=(const LI_RbKart&) = delete;

    bool Aktiv() const { return m_p != nullptr; }
    // The n bytes at pos as the file holds them now; null where the map does
    // not hold them (past its end or the file's, or in a part that could not
    // be made resident).
    const uint8_t* Hent(uint64_t pos, uint64_t n);

    // Files from this size on are mapped (0: some megabytes); for tests.
    static void Sett(uint64_t fraStorrelse);
    static uint64_t FraStorrelse();

private:
    uint8_t* m_p = nullptr;
    int m_fd = -1;  // not owned
    uint64_t m_Lengde = 0;
    // By part: 0 not yet made resident, 1 resident, 2 not to be used.
    std::vector<uint8_t> m_Del;
};
