#pragma once
// A page of a file mapped into memory (the tables of a reopened index, a
// large ring buffer) that another program cuts away, or that the disk
// cannot read again, ends the process with SIGBUS at its next touch. A
// range guarded here instead has the page replaced by one of empty entries
// (the kind that a table holds where it holds nothing) and is marked as
// failed: the code that touched it goes on, and the base asks for the mark
// after its reads and reports the file's error, so that nothing read from
// the stand-in is taken for the file's. A lease on the file (Lei) keeps
// most of that from happening: the table is made the process's own before
// another program may change the file.
//
// One handler serves the process. It is installed with the first guard, and
// again with a later one if another has taken SIGBUS since; a fault outside
// the guarded ranges goes on to the handler it found (the sanitizer's, a
// test's), or, where there was none, ends the process as it would have. So
// does the one for SIGIO, by which the system tells of a lease broken (Lei).
#include <atomic>
#include <cstddef>

class LI_KartVakt {
public:
    LI_KartVakt() = default;
    // Guards [p, p + n), a mapping of a file's bytes laid out as entries of
    // storrelse bytes from p, each empty one a copy of tom (which lives as
    // long as the process; nullptr: zero bytes). Not Aktiv where the handler
    // cannot be installed or no room is left: the caller must then not use
    // the mapping.
    LI_KartVakt(void* p, size_t n, const void* tom, size_t storrelse);
    ~LI_KartVakt() { frigi(); }
    LI_KartVakt(LI_KartVakt&& a) noexcept;
    LI_KartVakt& operator=(LI_KartVakt&& a) noexcept;
    LI_KartVakt(const LI_KartVakt&) = delete;
    LI_KartVakt& operator=(const LI_KartVakt&) = delete;

    bool Aktiv() const { return m_Plass >= 0; }
    // Takes fd, the mapped file opened for reading only, and a lease on it:
    // the system tells this process before another opens the file for
    // writing or cuts it, and waits. The range's pages are then made memory
    // of the process's own as they stand (only where that cannot be had is
    // the range marked failed) and the lease let go, so that the other goes
    // on at once: what it does to the file no longer reaches the table.
    // Where the system gives no lease (a file system without them), only
    // the pages guard. fd is closed with the guard or the lease.
    void Lei(int fd);
    // Leases taken (on: the default); off for tests of what the pages'
    // guard does alone.
    static void SettLeie(bool paa);
    // A page of the range could not be read since it was guarded.
    bool Feilet() const;
    // Whether any range of the process has failed since it started: one
    // load, inlined, for the common case of none.
    static bool NoenFeilet() { return s_AntFeilet.load(std::memory_order_relaxed) > 0; }
    // Ranges that have failed, ever: what was read from one lives on in
    // tables after the range is let go.
    static inline std::atomic<int> s_AntFeilet{0};

private:
    void frigi() noexcept;
    int m_Plass = -1;
};
