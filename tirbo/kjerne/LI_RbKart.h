#pragma once
// The ring-buffer file of a base's stream mapped for reading: a drawing reads
// the records of one priority after another, each run over the file taking a
// record here and there, and the blocks read ahead copied the records
// between them out of the system's cache again for every priority. From the
// map nothing is copied. A part of the map is made resident before its first
// record is taken, so that a page the system cannot read is a failure of
// that call (the record is then read as before, which reports it); a page
// lost after that (the file cut by another program, the disk failing once
// the page left the cache) reads as zeros, and Feilet tells it. After a
// record is taken the map's last page is touched: a cut below the record
// leaves that page past the file's end, whose touch faults and fails the
// map, so no cut before or while it is read passes, and the file is asked
// its size (a system call) only for records on the last page.
#include <cstdint>
#include <vector>

#include "LI_KartVakt.h"

class LI_RbKart {
public:
    // The first lengde bytes of the open file fd, read only; Aktiv false
    // where the system cannot map them.
    LI_RbKart(int fd, uint64_t lengde);
    ~LI_RbKart();
    LI_RbKart(const LI_RbKart&) = delete;
    LI_RbKart& operator=(const LI_RbKart&) = delete;

    bool Aktiv() const { return m_p != nullptr; }
    // The n bytes at pos; null where the map does not hold them (past its
    // end, or in a part that could not be made resident). Whether they were
    // the file's is asked after they are read (Holder).
    const uint8_t* Hent(uint64_t pos, uint64_t n);
    // Whether the n bytes at pos that Hent gave were the file's: no page of
    // the map was lost and the file still holds them (a cut within a page
    // leaves the page, which then reads zeros past the new end). A cut
    // anywhere below the map's last page fails the whole map.
    bool Holder(uint64_t pos, uint64_t n) const;
    // Asks the cache for the n bytes at pos, for a record a little ahead:
    // only a hint, which reads and faults nothing.
    void Varm(uint64_t pos, uint64_t n) const;
    // A page of the map could not be read since it was made.
    bool Feilet() const { return m_Vakt.Feilet(); }

    // Files from this size on are mapped (0: some megabytes); for tests.
    static void Sett(uint64_t fraStorrelse);
    static uint64_t FraStorrelse();

private:
    uint8_t* m_p = nullptr;
    int m_fd = -1;  // not owned
    uint64_t m_Lengde = 0;
    // Where the last page starts, and whether it could be read when the map
    // was made (else every record asks the file's size).
    uint64_t m_SisteSide = 0;
    bool m_Prove = false;
    // By part: 0 not yet made resident, 1 resident, 2 not to be used.
    std::vector<uint8_t> m_Del;
    LI_KartVakt m_Vakt;
};
