#pragma once
// Long jobs: command handlers on the UI thread only queue a job; one worker
// thread for the whole program runs the queued jobs one at a time, in order.
// Around each job the worker shows its state on the main frame's "Avbryt"
// and "Pek" buttons (kmsg::KnappTilstand, kmsg::KnappUtseende), optionally
// writes its time to the log ("\"name\" brukte 1.500 sek"), tells the map
// view that a job has ended (kmsg::JobbFerdig) and lets a waiting macro go
// on. Long loops in job bodies poll their job's abort flag through
// LJ_ErAvbrutt() (CTirboTjenester.h; the editor's services answer from
// here). A job may not start another job.
//
// Kinds as the program uses them (only kind 0 is special here): 0 drawing, 1
// ordinary work, 2 file work, 3 the exit job, 4 work driven by pointing in
// the map, 5 plotting, 6 a pane shown anew (run as kind 1; like a drawing,
// nothing is lost when it is dropped).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "KovlaUi.h"

enum : int32_t {
    LJ_TEGNING = 0,
    LJ_VANLIG = 1,
    LJ_FIL = 2,
    LJ_AVSLUTT = 3,
    LJ_PEK = 4,
    LJ_PLOTT = 5,
    LJ_VISNING = 6,
};

// The job record.
class LJ_DATA {
public:
    LJ_DATA(std::u16string_view navn, int32_t type, VinduId vindu, int32_t makro);
    virtual ~LJ_DATA();
    LJ_DATA(const LJ_DATA&) = delete;
    LJ_DATA& operator=(const LJ_DATA&) = delete;

    // The job's body; runs on the worker thread.
    virtual void Kjor() = 0;

    std::u16string navn;
    int32_t type;
    VinduId vindu;
    std::atomic<bool> avbrutt{false};
    // 1: started by a command that a macro runs; the macro goes on when the
    // job ends (or is refused).
    int32_t makro;
    // The macro line whose command queued the job (MakroKommandoNr).
    uint64_t makroKommando = 0;
    // Whether the job belongs to the macro line now waiting.
    bool TilVentendeMakrolinje() const;
};

// The record StartLangJobb builds: a callback of one untyped pointer. Owned
// data must come from malloc (UT_malloc) and is freed with free().
class LJ_DATA_OLD final : public LJ_DATA {
public:
    LJ_DATA_OLD(std::u16string_view navn, int32_t type, VinduId vindu, void (*funk)(void*), void* data,
                bool eierData, int32_t makro);
    ~LJ_DATA_OLD() override;
    void Kjor() override;

private:
    void (*funk_)(void*);
    void* data_;
    bool eierData_;
};

// A record that owns a typed parameter record and hands it to the callback.
template <class T>
class LJ_DATA_T final : public LJ_DATA {
public:
    LJ_DATA_T(std::u16string_view navn, int32_t type, VinduId vindu, void (*funk)(T*), std::unique_ptr<T> data,
              int32_t makro)
        : LJ_DATA(navn, type, vindu, makro), funk_(funk), data_(std::move(data))
    {
    }
    void Kjor() override
    {
        if (funk_)
            funk_(data_.get());
    }

private:
    void (*funk_)(T*);
    std::unique_ptr<T> data_;
};

// A record whose body is any callable.
class LJ_DATA_F final : public LJ_DATA {
public:
    LJ_DATA_F(std::u16string_view navn, int32_t type, VinduId vindu, std::function<void()> kropp, int32_t makro);
    ~LJ_DATA_F() override;
    void Kjor() override;

private:
    std::function<void()> kropp_;
};

using LJ_Tilbakekall = void (*)();

// Starts the worker: the command ids of the "Avbryt" and "Pek" buttons, the
// function that lets a waiting macro go on (also when a start is refused),
// and the function that an abort calls to release a pointer tool a job waits
// on. Both functions may be null.
void InitLangJobb(uint32_t avbrytKnapp, uint32_t pekKnapp, LJ_Tilbakekall startNektet,
                  LJ_Tilbakekall avbrytFunk);
// Called on the worker after every job, before the job counts as ended
// (snapshots that the job's changes make stale are taken again); null: none.
void LJ_SettEtterJobb(LJ_Tilbakekall f);
// Stops at exit: aborts everything, drops the queue, waits for the running
// job to end and stops the worker.
void AvsluttLangJobb();

// Queues a job; refused (see LJ_KanStarteJobb) the owned data is freed.
void StartLangJobb(std::u16string_view navn, int32_t type, VinduId vindu, void (*funk)(void*), void* data,
                   bool eierData, int32_t makro);
// The same with a callable body.
void StartLangJobb(std::u16string_view navn, int32_t type, VinduId vindu, std::function<void()> kropp,
                   int32_t makro);
// True when a job may be queued now. Refused on the worker thread itself (a
// job may not start a job) and before InitLangJobb: a warning box says so
// and a waiting macro (makro 1) is let go.
bool LJ_KanStarteJobb(std::u16string_view navn, int32_t makro);
// Appends the record to the queue (the caller has asked LJ_KanStarteJobb).
void LJ_LeggIKo(std::unique_ptr<LJ_DATA> jobb);

// Modes of AvbrytLangJobb.
enum : int32_t {
    LJ_AVBRYT_AKTIV = 1,   // the running job
    LJ_AVBRYT_TEGNING = 2, // the running drawing job and every queued one
    LJ_AVBRYT_ALLE = 3,    // the running job and the whole queue
};
// Sets the abort flag of the running job as the mode says; true when one was
// flagged. Never stops a job by force. In every mode but 2 the running macro
// is told to stop.
bool AvbrytLangJobb(int32_t modus, bool kallAvbrytFunk);

bool LJ_JobbKjorer();
// Whether the caller runs on the long-job worker thread.
bool LJ_ErArbeidertraad();
// Whether the worker runs (from InitLangJobb until AvsluttLangJobb).
bool LJ_ArbeiderKjorer();
// The running job's kind; false when none runs.
bool LJ_HentJobbtype(int32_t* type);
// The running job's abort flag; false when none runs.
bool LJ_AktivJobbAvbrutt();
// The abort flag of the running job when it is of the kind.
bool LJ_ErJobbtypeAvbrutt(int32_t type);
// Timing of each job into the log.
bool LJ_HentTidtaking();
void LJ_SettTidtaking(bool paa);
// The timing line of a job.
std::u16string LJ_Tidslinje(std::u16string_view navn, double sekunder);
// The number of queued jobs that have not started.
size_t LJ_AntallIKo();
// No job runs and none waits, read in one look: asking LJ_JobbKjorer and
// LJ_AntallIKo one after the other misses a job the worker takes between them.
bool LJ_Ledig();
// The names of the jobs whose work has not been done, the running one first,
// then the queue: every kind but drawings and panes shown anew (nothing is
// lost) and the exit (which goes on by itself).
std::vector<std::u16string> LJ_UferdigeJobber();
// Whether a job of the kind runs (its body not yet returned) or waits.
bool LJ_HarJobb(int32_t type);
