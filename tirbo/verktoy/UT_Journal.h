#pragma once
// A file changed in place so that each change lands whole or not at all,
// whenever the process dies or the disk fills: the change is gathered in
// memory, and when it is completed the old bytes of every range it touches
// and the old length go to a journal beside the file, which is flushed to
// disk before the file is touched; the file is flushed before the journal is
// removed. A journal left by a crash is played back before the file is read
// again, which gives the file its old bytes and length.
//
// The journal ("<file>.journal"): a head of 64 bytes (the magic "TBJOURN2",
// the version, the head's size, the file's device and inode, its old and its
// new length, the journal's whole length, the number of records, and a
// checksum of the head), then a record for each range the change touches:
// its position and length, whether it lies beyond the new length, a checksum
// of the record, the range's old bytes and, within the new length, a
// checksum of the new bytes of every piece of 512 bytes of the file that the
// range crosses. A journal shorter than its head says, or whose head is not
// whole, belongs to a change that never touched the file.
//
// A journal is played back only into the bytes it was written for: every
// piece of every range holds its old bytes or its new ones, and the file's
// length is the old one, the new one or, while the room was being taken, one
// between. A write cut short leaves each piece old or new (the system copies
// a write into the file page by page and a disk writes its sectors whole),
// so the journal of a crash always fits, whatever copy, move or restore the
// file and its journal went through since. Any other journal is of another
// file, or of this one before another program changed it: it is kept aside
// under a name of its own and the file is left as it is.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UT_Fil.h"

class UT_Filvakt;

// Test-only: the n-th step (counted from the setting, from 1) of the kinds
// chosen fails with the error number, or the process is killed there (a
// write is then cut short, at a boundary of 512 bytes in the file about half
// way through it). n 0 turns it off. The steps are those of the journaled
// writes and their playback (UT_STEG_ALLE), and the renames that put a file
// written beside its place there (UT_STEG_NAVN, chosen apart). The look at
// the file's state just before each write of its bytes (UT_STEG_BLIKK, chosen
// apart and not counted by UT_AntSkrivesteg) is a moment for another program
// between the base's last look and its next write; failed, the write fails.
enum : uint8_t {
    UT_STEG_SKRIV = 1,
    UT_STEG_SYNK = 2,
    UT_STEG_KUTT = 4,
    UT_STEG_RESERVER = 8,
    UT_STEG_ALLE = 15,
    UT_STEG_NAVN = 16,
    UT_STEG_BLIKK = 32,
};
struct UT_SKRIVEFEIL {
    int32_t n = 0;
    uint8_t typer = UT_STEG_ALLE;
    bool stopp = false;
    int feil = 5;  // EIO
};
void UT_SettSkrivefeil(const UT_SKRIVEFEIL& feil);
// Test-only, in the same way: underveis runs once just before the n-th step
// of the kinds chosen (another program at that moment), and the step goes
// on as ever.
void UT_SettSkrivekrok(int32_t n, uint8_t typer, std::function<void()> underveis);
// The steps taken since the last UT_SettSkrivefeil.
int32_t UT_AntSkrivesteg();
// The steps of the kinds chosen met since the last setting (all of them
// with n beyond their count).
int32_t UT_AntValgteSteg();
// A write at pos, a flush of a file and a flush of a folder to the disk that
// are steps of the hook, for the other writes that must land whole: 0 or
// the error number.
int UT_SkrivSteg(int fd, const char* data, size_t n, int64_t pos);
int UT_SynkSteg(int fd);
int UT_SynkMappeSteg(const std::filesystem::path& mappe);
// A rename that is a step of the hook: 0 or the error number.
int UT_GiNavnSteg(const std::filesystem::path& fra, const std::filesystem::path& til);
// The step of a rename made elsewhere, just before it: 0, or the error
// number the hook gives (the rename is then not to be made).
int UT_NavnSteg();
// The side files' names as steps of their own, chosen apart and counted only
// when chosen: a folder of the base's own made or removed, a side file
// renamed or removed (an index rebuilt, its record of the file's links moved
// beside it). Just before the change: 0, or the error number the hook gives
// (the change is then not made).
enum : uint8_t { UT_STEG_KATALOG = 64 };
int UT_KatalogSteg();
// Test-only: the reading of a data file's text at its opening as steps of
// their own, chosen apart and counted only when chosen (each group the
// reading takes, and the end of the groups): a moment for another program
// while the base reads the file. Nothing fails there; with stopp the
// process is killed there.
enum : uint8_t { UT_STEG_LES = 128 };
void UT_LeseSteg();
// Swaps the two names in one step of the file system (not a step of the
// hook): 0, ENOTSUP where the file system cannot, or the error number.
int UT_ByttNavn(const std::filesystem::path& a, const std::filesystem::path& b);
// Test-only: UT_ByttNavn answers ENOTSUP, as a file system that cannot swap.
void UT_SettUtenOmbytting(bool uten);

// Told the file's state once the new bytes of a write (or the old bytes a
// playback gave back) are in the file, while the journal still stands: a
// record of the file kept elsewhere (a GML work file's mark) then follows
// it, and a crash before the record leaves the journal, whose playback
// gives the old bytes back. 0, or the error number: the write is then
// undone (the playback left for the next time).
using UT_EtterSkriving = std::function<int(const UT_FILSTAT&)>;

std::u16string UT_JournalSti(const std::u16string& sti);

// What UT_SpillAvJournal did with a journal beside the file.
enum : int {
    UT_JOURNAL_IGJEN = -1,     // it could not be played back and is left (feil is the error number)
    UT_JOURNAL_INGEN = 0,      // there was none, or one of a change that never touched the file, or a
                               // link at its name (hva says what; it is removed)
    UT_JOURNAL_SPILT = 1,      // played back (hva says so)
    UT_JOURNAL_LAGT_BORT = 2,  // it does not fit the file and is kept aside (hva says where); the file
                               // is as it was
};
// The file's journal. egne: the folders of the file's own path that are the
// file base's (a GML document's work folder), which no link may stand in for.
int UT_SpillAvJournal(const std::u16string& sti, std::u16string* hva, int* feil, int egne = 0,
                      const UT_EtterSkriving& etter = {});
// The name a journal that did not fit was kept under (UT_JOURNAL_LAGT_BORT).
std::u16string UT_JournalLagtBort(const std::u16string& sti, int n);

class UT_JournalFil {
public:
    // Begins a change of the file (opened for update and locked as UT_OpenFile
    // locks it); null and the error number when it cannot be opened, or when a
    // journal of an earlier change is still there and cannot be played back.
    // What was done with such a journal is in gammel and hva (for the user
    // when it was kept aside).
    // vakt: the watch the caller keeps on the file between its writes
    // (UT_Filvakt), told of this change's own steps; without it the change
    // watches the file itself while it lasts.
    static std::unique_ptr<UT_JournalFil> Start(const std::u16string& sti, int* feil, int egne = 0,
                                                int* gammel = nullptr, std::u16string* hva = nullptr,
                                                UT_Filvakt* vakt = nullptr);
    // Straight into the file from now on, with no journal and nothing held
    // in memory: for a file whose text is no one's yet (a work file being
    // built, which a build cut short makes anew). The first write that
    // fails is Fullfor's answer.
    void SettDirekte();
    UT_JournalFil(const UT_JournalFil&) = delete;
    UT_JournalFil& operator=(const UT_JournalFil&) = delete;
    // A change that was not completed is dropped: the file is as it was.
    ~UT_JournalFil();

    // A stream over the file as changed so far, at its start; the caller
    // closes it (what it wrote stays in the change).
    std::FILE* Strom();
    // A stream for reading the file's own bytes as they are now, not the
    // change, at its start (null when it cannot be opened); the caller
    // closes it.
    std::FILE* FilensStrom() const;
    int64_t Lengde() const { return m_Lengde; }
    void SettLengde(int64_t lengde);
    // The new bytes the change holds in memory.
    int64_t Omfang() const { return m_Omfang; }
    // Whether it changes the file at all (new bytes or another length).
    bool Endrer() const { return !m_Endret.empty() || m_Lengde != m_GammelLengde || m_MinLengde != m_GammelLengde; }

    // Writes the change into the file: 0, or the error number, and then the
    // file is byte for byte as before, unless even that failed (Igjen()): the
    // journal is then left for the next opening to play back. Without the
    // journal (only for measuring what it costs) the bytes are written
    // straight into the file. After it Stat() is the state the write gave
    // the file, read right after its last byte (a change another program
    // makes during the flush is then not in it, so that the file is no longer
    // in that state), or after a failure the file's state. Each of its
    // writes into the file is looked at just before it, against the state
    // the last one gave: ESTALE when the file is no longer as it was when
    // the change began (UT_UendretFil) or as the base's last write left it,
    // and then none of the base's bytes stays where they still stand (the
    // other program's stay), unless only its status moved (times, rights,
    // owner, links: UT_SammeFilOgLengde still holds, and the base's bytes so
    // far stand, which are then taken out again) and godtaStatus, asked with
    // the state it has now, says its bytes are still those the change was
    // made over (it may read them through FilensStrom() meanwhile): the
    // writes then begin anew. A file cut since the change began is ESTALE
    // too. etter is told the state before the journal goes.
    int Fullfor(bool medJournal = true, const UT_EtterSkriving& etter = {},
                const std::function<bool(const UT_FILSTAT&)>& godtaStatus = {});
    bool Igjen() const { return m_bIgjen; }
    // What the watch saw of another program when Fullfor returned ESTALE
    // (UT_Filvakt's kinds; 0 where only the file's state told it).
    unsigned Fremmed() const { return m_Fremmed; }
    // ESTALE found only at the last look, once every byte was in the file
    // and on the disk: the change is written, and another program changed
    // the file, or its name, meanwhile or right after.
    bool SkrevetFoerFremmed() const { return m_bSkrevetFoerFremmed; }
    // After ESTALE: the bytes of the base's last writes that may stand in
    // the other program's text (it changed the file in the instant of
    // them, where no lease kept it out): their count, and the first.
    int64_t EgneIgjen() const { return m_EgneIgjen; }
    int64_t EgneIgjenPos() const { return m_EgneIgjenPos; }
    const UT_FILSTAT& Stat() const { return m_Stat; }
    // The file's state when the change began, or as the caller has found
    // its bytes to be since (GodtaStatus: its status alone moved).
    const UT_FILSTAT& StatFor() const { return m_StatFor; }
    void GodtaStatus(const UT_FILSTAT& naa);
    // What the watch has seen of other programs since the change began, or
    // since the caller last took what it saw (TaFunn); with navn, the name
    // is asked too (UT_Filvakt's kinds).
    unsigned Blikk(bool navn = false);
    // The same, and what was seen is taken as looked at: the caller looks
    // at the text now, and what the watch sees from now on is new.
    unsigned TaFunn(bool navn = false);
    // The file's state now (the watch saw another program's doing since
    // the change began).
    UT_FILSTAT Naa() const;
    // The file's names now (its hard links).
    uint64_t Lenker() const;
    // Whether the file is now as it was when the change began (StatFor):
    // nothing moved its times, size or identity since.
    bool SomVedStart() const;
    // The file made its own again after another program linked it
    // (UT_GjorFilEgen), before the change touches it: the change goes on in
    // the copy that took the name, with the same bytes, and the old file is
    // let go (with its lock, which the copy holds already). 0, or the error
    // number, and then the change is over the old file as before (EAGAIN:
    // the file is no longer as StatFor says, or moved while it was copied;
    // its next look finds it moved).
    int GjorFilenEgen();

    // For the streams.
    size_t Les(int64_t pos, char* buf, size_t n) const;
    void Skriv(int64_t pos, const char* buf, size_t n);

private:
    // A range's old bytes; nye its new ones (null beyond the new length).
    struct Post {
        int64_t pos;
        std::string gamle;
        const char* nye;
    };
    UT_JournalFil() = default;
    int gamlePoster(std::vector<Post>& poster);
    int skrivJournal(const std::vector<Post>& poster);
    int tilbake(const std::vector<Post>& poster);
    // The change's bytes put into the file, each step looked at just before:
    // 0 and the state the last step gave, ESTALE (m_Stat the file's state)
    // when another program changed the file meanwhile, or the error number
    // of a step that failed (the caller then gives the file its old bytes).
    int skrivInn(const std::vector<Post>& poster, bool medJournal,
                 const std::function<bool(const UT_FILSTAT&)>& godtaStatus, UT_FILSTAT& etter);
    // The file's length once the ranges before grense are written (and the
    // room taken, where reservert).
    int64_t lengdeEtter(int64_t grense, bool reservert) const;
    // Whether the file (now naa) holds the base's bytes as far as it wrote
    // them (the ranges before grense) and only zeros in the room it took.
    bool egneStaar(const UT_FILSTAT& naa, int64_t grense, bool reservert) const;
    // The base's bytes of the ranges before grense taken out again where
    // another program changed only other bytes; where it wrote over the
    // base's, the file is left as it is.
    // True when nothing of the base's is left where another program wrote.
    bool angre(const std::vector<Post>& poster, int64_t grense, bool reservert);
    // The bytes the base changed in the ranges before grense that the file
    // still holds as the base wrote them (EgneIgjen).
    void tellEgne(const std::vector<Post>& poster, int64_t grense);

    std::u16string m_Sti;
    std::u16string m_JournalSti;
    int m_Egne = 0;
    int m_fd = -1;
    int64_t m_GammelLengde = 0;
    int64_t m_MinLengde = 0;  // the file's own bytes beyond this are gone
    int64_t m_Lengde = 0;
    bool m_bDirekte = false;
    int m_iDirekteFeil = 0;
    std::map<int64_t, std::string> m_Endret;  // new bytes by position, not overlapping
    int64_t m_Omfang = 0;                     // their sum
    UT_FILSTAT m_StatFor, m_Stat;
    bool m_bIgjen = false;
    // Watching the file and its name from the change's start to its end:
    // the caller's, or its own.
    UT_Filvakt* m_pVakt = nullptr;
    std::unique_ptr<UT_Filvakt> m_pEgenVakt;
    // The descriptor closed, the watch told that the close is the base's.
    void lukk();
    unsigned m_Fremmed = 0;
    bool m_bSkrevetFoerFremmed = false;
    int64_t m_EgneIgjen = 0, m_EgneIgjenPos = -1;
};
