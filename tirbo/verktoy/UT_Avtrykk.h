#pragma once
// A 64-bit fingerprint of bytes, taken as they come (in pieces of any
// size, the same fingerprint as in one piece): telling whether a file's
// bytes are still those a record was made from, where its time and status
// do not tell (they moved while its bytes did not), and telling one path
// from another in a line of fixed length. Four lanes of words side by side,
// so that a document of a gigabyte is read for it at the disk's pace.
#include <cstddef>
#include <cstdint>
#include <string_view>

class UT_Avtrykk {
public:
    void Legg(const void* data, size_t n);
    void Legg(std::string_view s) { Legg(s.data(), s.size()); }
    // The fingerprint of everything given so far (more may follow).
    uint64_t Verdi() const;

private:
    void blokk(const unsigned char* p);
    uint64_t m_Spor[4] = {0x9E3779B185EBCA87ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                          0x85EBCA77C2B2AE63ull};
    unsigned char m_Rest[32] = {};
    size_t m_AntRest = 0;
    uint64_t m_Lengde = 0;
};

// The fingerprint of the bytes of the open file, read whole from its start;
// false (errno set) when it cannot be read whole.
bool UT_FilAvtrykk(int fd, uint64_t* avtrykk);
