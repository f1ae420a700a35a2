#pragma once
// A file changed in place so that each change lands whole or not at all,
// whenever the process dies or the disk fills: the change is gathered in
// memory, and when it is completed the old bytes of every range it touches
// and the old length go to a journal beside the file, which is flushed to
// disk before the file is touched; the file is flushed before the journal is
// removed. A journal left by a crash is played back before the file is read
// again, which gives the file its old bytes and length.
//
// The journal ("<file>.journal"): a head of 48 bytes (the magic "TBJOURN1",
// the version, the head's size, the file's device and inode, its old length,
// and a checksum of the head), then records of the old bytes, each with its
// position, length and a checksum. A torn head or record ends what is played
// back: the records before it were flushed before the file was touched by
// anything after them.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UT_Fil.h"

// Test-only: the n-th step (counted from the setting, from 1) of the kinds
// chosen fails with the error number, or the process is killed there (a
// write is then cut after half its bytes). n 0 turns it off. The steps are
// those of the journaled writes and their playback.
enum : uint8_t { UT_STEG_SKRIV = 1, UT_STEG_SYNK = 2, UT_STEG_KUTT = 4, UT_STEG_RESERVER = 8, UT_STEG_ALLE = 15 };
struct UT_SKRIVEFEIL {
    int32_t n = 0;
    uint8_t typer = UT_STEG_ALLE;
    bool stopp = false;
    int feil = 5;  // EIO
};
void UT_SettSkrivefeil(const UT_SKRIVEFEIL& feil);
// The steps taken since the last UT_SettSkrivefeil.
int32_t UT_AntSkrivesteg();

std::u16string UT_JournalSti(const std::u16string& sti);

// Plays back a journal beside the file: 1 played back (hva says so), 0 there
// was none (or one that belongs to no change of this file: hva says why, and
// it is removed), -1 it could not be played back and is left (feil is the
// error number).
int UT_SpillAvJournal(const std::u16string& sti, std::u16string* hva, int* feil);

class UT_JournalFil {
public:
    // Begins a change of the file (opened for update and locked as UT_OpenFile
    // locks it); null and the error number when it cannot be opened, or when a
    // journal of an earlier change is still there and cannot be played back.
    static std::unique_ptr<UT_JournalFil> Start(const std::u16string& sti, int* feil);
    UT_JournalFil(const UT_JournalFil&) = delete;
    UT_JournalFil& operator=(const UT_JournalFil&) = delete;
    // A change that was not completed is dropped: the file is as it was.
    ~UT_JournalFil();

    // A stream over the file as changed so far, at its start; the caller
    // closes it (what it wrote stays in the change).
    std::FILE* Strom();
    int64_t Lengde() const { return m_Lengde; }
    void SettLengde(int64_t lengde);
    // The new bytes the change holds in memory.
    int64_t Omfang() const { return m_Omfang; }

    // Writes the change into the file: 0, or the error number, and then the
    // file is byte for byte as before, unless even that failed (Igjen()): the
    // journal is then left for the next opening to play back. Without the
    // journal (only for measuring what it costs) the bytes are written
    // straight into the file. After it the file's state is Stat().
    int Fullfor(bool medJournal = true);
    bool Igjen() const { return m_bIgjen; }
    const UT_FILSTAT& Stat() const { return m_Stat; }
    // The file's state when the change began.
    const UT_FILSTAT& StatFor() const { return m_StatFor; }

    // For the streams.
    size_t Les(int64_t pos, char* buf, size_t n) const;
    void Skriv(int64_t pos, const char* buf, size_t n);

private:
    UT_JournalFil() = default;
    int skrivJournal(const std::vector<std::pair<int64_t, std::string>>& gamle);
    int tilbake(const std::vector<std::pair<int64_t, std::string>>& gamle);

    std::u16string m_Sti;
    std::string m_JournalSti;
    int m_fd = -1;
    int64_t m_GammelLengde = 0;
    int64_t m_MinLengde = 0;  // the file's own bytes beyond this are gone
    int64_t m_Lengde = 0;
    std::map<int64_t, std::string> m_Endret;  // new bytes by position, not overlapping
    int64_t m_Omfang = 0;                     // their sum
    UT_FILSTAT m_StatFor, m_Stat;
    bool m_bIgjen = false;
};
