#pragma once
// Opening several data files at once: each file is opened and indexed on one
// of several indexing threads, in a private file base of the thread's own,
// then taken out of that base; when every thread has ended, the coordinator
// moves the opened files into their layers' bases and finishes each with
// OpenDatafil. Files whose index files are current open at once, on the
// caller's thread, without a thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CLagAdmin.h"

struct LC_FILADM;

namespace plat {
class CriticalSection;
}

// The input: (path, target layer) in order.
using cDatafilListe = std::vector<std::pair<std::u16string, LagPeker>>;

// One row of the progress list: a file that is indexed on a thread.
struct cIndekseringsRad {
    int32_t rad = 0;
    // Name without folder and extension, two blanks, the layer in brackets.
    std::u16string tekst;
    std::u16string sti;
};

// Receives the rows' progress from the indexing threads (any thread).
class cIndekseringsMottaker {
public:
    virtual ~cIndekseringsMottaker() = default;
    virtual void RadStartet(int32_t rad) = 0;
    virtual void RadFremdrift(int32_t rad, int32_t prosent) = 0;
    virtual void RadFerdig(int32_t rad) = 0;
};

class cFilIndeksering {
public:
    cFilIndeksering(cDatafilListe liste, bool nyIndeks);
    ~cFilIndeksering();
    cFilIndeksering(const cFilIndeksering&) = delete;
    cFilIndeksering& operator=(const cFilIndeksering&) = delete;

    // Opens the files whose index is current (unless a new index is asked
    // for) and makes a job and a row of each of the others.
    std::vector<cIndekseringsRad> FyllJobbliste();
    // Runs the indexing threads, waits for them, then finishes the files in
    // the list's order, whichever thread was done first: the last of them
    // holds the current group, the same at every open of the list. The
    // receiver may be null.
    void Koordiner(cIndekseringsMottaker* mottaker);

    // Jobs not started after this answers true are dropped (the long job's
    // abort is always asked too).
    void Avbryt() { avbrutt_.store(true); }
    bool ErAvbrutt() const;
    // The number of indexing threads (0: processors less one, at least one);
    // never more than jobs.
    void SettAntallTraader(int32_t n) { traader_ = n; }
    // After Koordiner: how many threads ran, and files left in private
    // bases when their threads ended (always 0).
    int32_t StartedeTraader() const { return startet_; }
    int32_t FilerIgjenIPrivatBase() const { return igjen_.load(); }
    // The files finished into layers, in the order they were finished.
    const std::vector<std::u16string>& Ferdige() const { return ferdige_; }

private:
    struct Jobb;
    struct Resultat {
        LagPeker lag;
        LC_FILADM* fil = nullptr;
        int32_t rad = 0;
    };
    void indekserTraad(cIndekseringsMottaker* mottaker);

    cDatafilListe liste_;
    bool nyIndeks_;
    int32_t traader_ = 0;
    int32_t startet_ = 0;
    std::atomic<bool> avbrutt_{false};
    std::atomic<int32_t> igjen_{0};
    // A file of the list did not open.
    std::atomic<bool> feilet_{false};
    // Guards the job list and the result list; handed to the GML readers so
    // that schema fetching is serialised between the threads.
    std::unique_ptr<plat::CriticalSection> laas_;
    std::deque<std::unique_ptr<Jobb>> jobber_;
    std::vector<Resultat> resultater_;
    std::vector<std::u16string> ferdige_;
};
