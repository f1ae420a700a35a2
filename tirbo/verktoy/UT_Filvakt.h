#pragma once
// What other programs do to a file the base writes, as the kernel tells it
// (inotify), in order and before the other program's call returns: so
// whatever the scheduler does between the base's look and its next write,
// a copy, an edit, a save under the name or a removal that began before
// that write is seen at the next look. A look at the file's state alone
// cannot see a copy of the same size that lands while the writing thread
// waits for a core, nor a name that no longer leads to the file.
//
// The watch is on the file (its inode, through a descriptor: opened,
// written, its status changed, closed after a write, moved or removed) and
// on the folder of its name (a file made, moved or removed at the name). It
// is kept from the base's first write of the file until the base lets the
// file go, so that what another program does between two writes is told as
// well, whatever the file's clock shows. The base's own steps are told to
// it (Egen) just after they are made, and each comes after a look, so the
// events between two looks are those of the one step between them, and
// anything else. What is left is another program's write through a
// descriptor it opened before the base's look, in the very instant of one
// of the base's own writes: the kernel merges two like events that follow
// each other into one.
//
// The process has one inotify instance for all its watches (an instance
// costs the kernel a wait for its readers when it is closed, and a user may
// have only a few hundred).
//
// Where the file system gives it (a local file of the user's own, no other
// descriptor open), a write lease held through the base's write makes
// another program's opening of the file wait until the write is done.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct inotify_event;

class UT_Filvakt {
public:
    // What was seen since the watch began or was last reset.
    enum : unsigned {
        UT_VAKT_INGEN = 0,
        UT_VAKT_AAPNET = 1,   // another program opened the file (its intent not known)
        UT_VAKT_SKREVET = 2,  // another program wrote it, cut it or closed it after writing
        UT_VAKT_STATUS = 4,   // its times, rights, owner or links changed
        UT_VAKT_NAVN = 8,     // the name no longer leads to it, or it has no name
        UT_VAKT_TAPT = 16,    // the kernel lost events (its queue ran over): anything may have happened
        UT_VAKT_LUKKET = 32,  // another program closed it after opening it for writing
        // What makes the text another's: written, another file at the name,
        // or anything (events lost).
        UT_VAKT_TEKSTEN_ANDRES = UT_VAKT_SKREVET | UT_VAKT_NAVN | UT_VAKT_TAPT,
    };

    // Watches the file held by fd (none yet: -1, see Hold), whose name is
    // sti. Where no watch can be
    // set (no inotify, its limits reached), each look compares the name with
    // the descriptor only.
    UT_Filvakt(int fd, const std::filesystem::path& sti);
    // Watches the file at sti itself (a link there not followed), with no
    // folder and no descriptor: for a file the base is about to swap with
    // another by their names, whose first move (that swap) ends what counts.
    struct VedNavn {};
    UT_Filvakt(VedNavn, const std::filesystem::path& sti);
    ~UT_Filvakt();
    UT_Filvakt(const UT_Filvakt&) = delete;
    UT_Filvakt& operator=(const UT_Filvakt&) = delete;

    bool Virker() const;

    // Reads what the kernel has queued, without waiting, and tells what was
    // seen since the last reset (the kinds above). With navn, or where no
    // watch runs, the name is also asked: it must still lead to the file
    // held, and the file must still have a name.
    // An opening the base does not know as its own counts where another
    // process still holds the file open (one that opened it and closed it
    // again either wrote it, which the watch tells, or only read it);
    // between two writes (aapninger false) the base's own readings open the
    // file, and no opening counts.
    unsigned Blikk(bool navn = false, bool aapninger = true);
    // What was seen, as far as the last look read.
    unsigned Funn() const;
    // The base has looked at what was seen (its text is the base's): it is
    // taken as the base's own from now on.
    void Nullstill() { Glem(~0u); }
    // Those kinds are not another program's doing (the base's own readings
    // between two writes open the file).
    void Glem(unsigned hva);
    // What was seen is again as it was (what came between was the base's).
    void Tilbake(unsigned funn);
    // Steps of the base's own are about to be made (told before they are,
    // for any thread's look may read the kernel's events of them): so many
    // events of these kinds (IN_MODIFY for a write, a cut or room taken;
    // IN_OPEN for an opening of the file; IN_CLOSE_WRITE for the close of
    // the base's own descriptor) until the next look are its own. A step
    // gives one event; the kernel merges like events that follow each other.
    static constexpr uint32_t UT_VAKT_MANGE = 1u << 30;
    void Egen(uint32_t inotifyMaske, uint32_t antall = 1);
    // The descriptor the base holds the file by now (-1: none between two
    // writes). One of another file (the base made the file its own by a
    // copy renamed over the name, or another is at the name) is watched
    // anew; the old file's events still queued are the base's own doing.
    void Hold(int fd);

    // A write lease on the file (see above); false where none can be had.
    bool TaLeie();
    // Whether another program has asked to open the file since the lease
    // was taken (it waits until the lease is let go).
    bool LeieBrutt() const;
    void SlippLeie();
    bool HarLeie() const { return m_bLeie; }
    // Test-only: watches made from now on watch nothing and take no lease,
    // as where the system gives neither (what they cost is measured
    // against that).
    static void SettUten(bool uten);
    // Test-only: the lease the calling thread holds is let go, so that
    // another program run from within the write (the write hook's) can open
    // the file; the watch goes on alone, as where no lease can be had.
    static void SlippTraadensLeie();
    // Waits, at most ms, until another program's opening of the file is
    // seen (the one a broken lease held back).
    void VentPaaAapning(int ms);
    // Whether processes other than this one that hold the file open now
    // are others than those found at the last asking (they may be in their
    // opening of it right now, which a lease would have kept waiting).
    bool NyeAndreHolderDen();
    // Waits, at most ms, until the watch sees another program's doing.
    void VentPaaAnnen(int ms);

    // For the process's instance, under its lock: one event of the watch,
    // and the watch of wd made anew in a child's own instance.
    void Tolk(const inotify_event& e);
    void NyInstans(int wd);

private:
    void taNavn();
    // Reads the queue until naadd (asked under the instance's lock) says
    // so, or ms pass.
    void ventTil(int ms, const std::function<bool()>& naadd);
    void settFilvakt();
    void slippFilvakt();

    int m_Fd;
    uint64_t m_Dev = 0, m_Ino = 0;
    std::filesystem::path m_Sti, m_Mappe;
    std::string m_Navn;  // the name in its folder, as the folder's events give it
    int m_Wd = -1;
    int m_MappeWd = -1;
    uint32_t m_EgneSkriv = 0, m_EgneAapn = 0, m_EgneLukk = 0;
    bool m_bUkjentAapning = false;
    // Whether an opening not the base's was seen since the other holders
    // were last asked for, and whether they ever were.
    bool m_bAapnetSidenSkann = false, m_bSkannet = false;
    unsigned m_Funn = UT_VAKT_INGEN;
    bool m_bLeie = false;
    bool m_bVedNavn = false, m_bFlyttet = false;
    std::vector<int> m_AndreHoldere;
};
