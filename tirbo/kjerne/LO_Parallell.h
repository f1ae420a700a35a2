#pragma once
// The first reading of a large ZOZO file by several threads. The text after
// the head is cut into pieces at lines that start a group; each piece is read
// ahead on a thread of its own by the same group reader, into its own buffers,
// with its messages held back. The reading thread takes the groups in file
// order as far as their starts follow on from where it stands, and reads a
// group itself wherever one is missing, off track or had something to say,
// so that the base gets the same groups, names, numbers, records and
// messages as from one thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class HL_Demper;
class LI_KartVakt;
struct LC_FLATE_REF;
class LO_Hurtigleser;

// The memory of one of the file's tables, in the order of its entries.
struct LO_Tabellminne {
    std::vector<std::pair<void*, size_t>> Deler;
    size_t PostStorrelse = 0;  // bytes of an entry
};

// One group as a piece's thread read it.
struct LO_LestGruppe {
    int64_t n64Start = 0;  // where its name starts
    int64_t n64Neste = 0;  // where the next name starts
    bool bSlutt = false;   // .SLUTT
    LC_GRTAB_LINJE Grt;    // the table fields the reading fills
    int32_t lSnr = 0;
    bool bHarOmr = false;
    double dOmr[4] = {};
    // The ring-buffer record, laid out.
    const uint8_t* pPost = nullptr;
    uint64_t n64PostStorrelse = 0;
    // A surface's reference elements, taken from its record while that was
    // at hand (LC_FlateRef); bRef false where they were not (pRef and
    // ulAntRef then mean nothing).
    bool bRef = false;
    const LC_FLATE_REF* pRef = nullptr;
    uint32_t ulAntRef = 0;
};

class LO_Parallellleser {
public:
    // Threads for files from the size on (0: as many as the process has
    // cores, at most four, and on one core none: the reading thread reads
    // the pieces itself; -1: none, the reading thread reads every group
    // itself; SELV: as on one core), and the size of a piece
    // (0: from the file's size), and the bytes of records given to the
    // writing thread and not yet written beyond which the threads wait
    // before reading another piece (0: 64 MiB), and how long a piece may be
    // on its thread before a thread that would wait reads it too
    // (microseconds; -1: twice the time a piece takes). The settings hold
    // for the process; tests set them.
    static constexpr int32_t SELV = -2;
    static void Sett(int32_t traader, int64_t bitStorrelse, int64_t fraStorrelse, int64_t skrivegrense = 0,
                     int64_t innhenting = -1);

    // Starts the threads over the text from fra (after the head) when that
    // pays; otherwise Aktiv is false. The first thread makes the memory of
    // the file's tables given in minne resident for as many groups as its
    // first piece suggests the file has, a part after each of its first
    // pieces, so that the reading thread does not stop for it.
    LO_Parallellleser(CTirbo& hoved, LC_FILADM* pFil, int64_t fra, std::vector<LO_Tabellminne> minne = {});
    ~LO_Parallellleser();
    LO_Parallellleser(const LO_Parallellleser&) = delete;
    LO_Parallellleser& operator=(const LO_Parallellleser&) = delete;

    bool Aktiv() const { return (m_pSelv || !m_Traader.empty()) && !m_bStoppet; }
    // The pieces are read by threads of their own (not by the reading thread).
    bool Traader() const { return !m_Traader.empty(); }
    // The group whose name starts at pos, read ahead, its new names entered
    // in the file's name table in order; null when the reading thread must
    // read it itself.
    const LO_LestGruppe* Hent(int64_t pos);
    // No more groups from the threads (a head in the middle of the file may
    // change how the rest reads). The pieces are freed by the writing thread
    // after the runs given, while the reading thread goes on; the reader's
    // end waits for that.
    void Stopp();
    // The piece the groups taken last came from: the records of one piece
    // lie one after the other. The pieces passed keep their records until
    // FrigiPasserte and the writing of the runs given before it, so that
    // they can be written from there.
    size_t Bitnr() const { return m_Gjeldende; }
    void FrigiPasserte();
    // Writes the run of records at pos of the file fd on a thread of its
    // own, in the order given.
    void Skriv(int fd, uint64_t pos, const uint8_t* data, uint64_t lengde);
    // Waits until the runs given are written; false when one failed, feilPos
    // then where it starts.
    bool VentSkrevet(uint64_t& feilPos);

private:
    using Klokke = std::chrono::steady_clock;
    struct Bit;
    // How long the pieces take on their threads, from those read so far.
    struct Bittid {
        Klokke::duration snitt{};
        Klokke::duration fast{-1};  // set instead
        Klokke::duration Terskel() const;
        void Lest(Klokke::duration tid);
    };
    // Under the lock: the piece a thread reads next, a new one as far as
    // the window and the runs waiting allow, or the first one not yet read
    // when another thread has had it too long; false when none is left.
    bool TaBit(std::unique_lock<std::mutex>& laas, size_t& nr);
    // A run to write, or (with no data) pieces to free once the runs before
    // it are written.
    struct Skrivejobb {
        int fd = -1;
        uint64_t pos = 0;
        const uint8_t* data = nullptr;
        uint64_t lengde = 0;
        std::vector<std::unique_ptr<Bit>> frigi;
    };
    // The job given to the writing thread, or done here when there is none.
    void Gi(Skrivejobb jobb);
    // Its run written (none after a failed one); the pieces not kept for
    // another are left in it to be freed.
    void Utfor(Skrivejobb& jobb);
    void Skriver();
    void StoppSkriver();
    void Arbeid(bool fyll);
    // What a piece is read by.
    struct Lesekontekst;
    void Aapne(Lesekontekst& k) const;
    // Reads piece nr into bit; false where the piece is left to the reading
    // thread.
    bool LesInn(Lesekontekst& k, size_t nr, Bit& bit, HL_Demper& demper);
    // After a piece is given: the next part of the tables' memory.
    void Fyll(Lesekontekst& k) const;
    static void Lukk(Lesekontekst& k);
    // On one core the reading thread reads piece nr itself when it needs it.
    Bit* LesSelv(size_t nr);
    // Makes the tables' memory of the groups from fraGr up to tilGr resident.
    void Forhaandsfyll(size_t fraGr, size_t tilGr) const;
    struct Tekst;
    void LesBit(CTirbo& t, LC_FILADM* f, Bit& bit, HL_Demper& demper, LO_Hurtigleser& hurtig, Tekst& tekst);
    // Where piece nr starts (the end of the text after the last).
    int64_t Grense(int64_t nr) const;
    Bit* Vent(size_t nr);
    void NesteBit();

    CTirbo& m_Hoved;
    LC_FILADM* m_pFil;
    // What the pieces' readers start from: the file as the head left it.
    std::unique_ptr<LC_FILADM> m_pUtgangspunkt;
    int16_t m_sGavloModus = 0;
    int m_Fd = -1;             // for finding the pieces' starts
    // The file mapped, where the system can: the pieces' text is read from
    // the system's cache in place, not copied out of it. A page cut away
    // under it reads as zeros (the guard); a piece that met one is left to
    // the reading thread. A page of fresh memory lies past the file's end.
    struct KartFrigi {
        size_t plass;
        void operator()(const char* p) const;
    };
    std::unique_ptr<const char, KartFrigi> m_pKart;
    std::unique_ptr<LI_KartVakt> m_pKartVakt;  // let go before the map
    // The text from pos to pos + n in the map, readied; null where it is not.
    const char* FraKart(int64_t pos, size_t n) const;
    // Whether the text that FraKart gave was the file's.
    bool KartHolder(int64_t pos, size_t n) const;
    // Lets go of the pages of a piece read: they stay in the system's cache,
    // and the process's memory does not grow with the file.
    void KartLest(int64_t pos, size_t n) const;
    int64_t m_n64Fra = 0;
    int64_t m_n64Slutt = 0;
    int64_t m_n64BitStorrelse = 0;
    size_t m_AntBiter = 0;
    size_t m_Vindu = 0;
    // The pieces' starts once found (-1 before): each is the end of the
    // piece before it too.
    std::unique_ptr<std::atomic<int64_t>[]> m_pGrenser;

    std::mutex m_Laas;
    std::condition_variable m_Endret;
    std::vector<std::unique_ptr<Bit>> m_Biter;
    // Per piece: read and given, the threads reading it, when the first began.
    std::vector<uint8_t> m_Ferdig;
    std::vector<uint8_t> m_Lesere;
    std::vector<Klokke::time_point> m_Startet;
    Bittid m_Bittid;
    std::vector<std::unique_ptr<Bit>> m_Ledige;  // read pieces emptied for reuse
    std::vector<std::unique_ptr<Bit>> m_Passerte;  // pieces passed, their records still wanted
    size_t m_NesteLedig = 0;   // the next piece a thread takes
    size_t m_AntLaget = 0;     // pieces made
    size_t m_AntTilbake = 0;   // pieces given to the writing thread to empty, not yet back
    size_t m_Gjeldende = 0;    // the piece the reading thread is at
    Bit* m_pGjeldende = nullptr;  // that piece, once read
    std::atomic<bool> m_bStopp{false};  // for the threads
    bool m_bStoppet = false;   // for the reading thread
    size_t m_Nr = 0;           // the next group of the current piece
    bool m_bInne = false;      // the current piece's first group was taken
    // Bytes of the runs given and not yet written, and how many may wait: the
    // pieces they lie in stay until then.
    uint64_t m_n64Venter = 0;
    uint64_t m_n64Skrivegrense = 0;
    std::atomic<size_t> m_GrupperLest{0};  // by the threads, in all pieces read
    std::vector<std::thread> m_Traader;
    std::unique_ptr<Lesekontekst> m_pSelv;  // the reading thread's own, on one core
    std::vector<LO_Tabellminne> m_Minne;

    std::mutex m_SkrivLaas;
    std::condition_variable m_SkrivEndret;
    std::deque<Skrivejobb> m_Jobber;
    bool m_bSkriverOpptatt = false;  // a job taken, not yet done
    bool m_bSkrivStopp = false;
    bool m_bSkrivFeil = false;
    uint64_t m_n64FeilPos = 0;
    std::thread m_Skriver;
};
