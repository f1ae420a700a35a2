#include "LO_Parallell.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "LI_Samtidig.h"
#include "LC_Lagring.h"
#include "LC_RefTekst.h"
#include "LI_KartVakt.h"
#include "LI_StorMinne.h"
#include "LO_Hurtigleser.h"
#include "UT_Fil.h"
#include "UT_Sti.h"

namespace {

std::atomic<int32_t> g_traader{0};
std::atomic<int64_t> g_bitStorrelse{0};
std::atomic<int64_t> g_fraStorrelse{int64_t{4} << 20};
std::atomic<int64_t> g_skrivegrense{0};
std::atomic<int64_t> g_innhenting{-1};
// A writing thread that falls behind (a disk that is busy with others) keeps
// the pieces it has yet to write; this many bytes of them may wait.
constexpr int64_t SKRIVEGRENSE = int64_t{64} << 20;
// The parts the memory of the tables is made resident in, one after each
// piece the thread doing it reads.
constexpr size_t FYLL_DELER = 8;
// How long a thread waits for an emptied piece before it makes a fresh one.
constexpr std::chrono::microseconds BIT_VENT{2000};

int32_t antallTraader()
{
    const int32_t satt = g_traader.load();
    if (satt != 0)
        return satt;
    // Beyond four the reading thread's own work and the memory bound the
    // gain, while every thread costs a base and its pieces.
    return std::clamp(LI_AntKjerner(), 1, 4);
}

// What the group reader reads a file by. Into a file that was such a copy
// before a piece was read into it (igjen), only the names of either table
// are copied: a piece only marks names used and adds names after the last,
// so the rest of the table (some fifty kilobytes) is the same still.
void kopierLesefelt(const LC_FILADM& fra, LC_FILADM& til, bool igjen = false)
{
    til.Navn = fra.Navn;
    til.ArbeidsNavn = fra.ArbeidsNavn;
    til.ulFilType = fra.ulFilType;
    til.sTegnsett = fra.sTegnsett;
    til.TransPar = fra.TransPar;
    til.sIdxKoordsys = fra.sIdxKoordsys;
    til.ulIdxGeokoord = fra.ulIdxGeokoord;
    if (!igjen) {
        til.Navnetabell = fra.Navnetabell;
        return;
    }
    const int16_t ant = std::max(fra.Navnetabell.sAntNavn, til.Navnetabell.sAntNavn);
    til.Navnetabell.sAntNavn = fra.Navnetabell.sAntNavn;
    std::copy_n(fra.Navnetabell.Navn.begin(), std::clamp<int16_t>(ant, 0, LN_MAX_NAVN),
                til.Navnetabell.Navn.begin());
}

// The blocks of a run are given to the file before it is written: a file
// that grows page by page costs the file system a reservation for every
// page, a third of the cost of the write. Only advice: the size the file
// shows stays what is written, and where the system cannot (or the disk is
// full) the write goes on as before and reports what fails.
void tildelPlass(int fd, uint64_t pos, uint64_t lengde)
{
#ifdef FALLOC_FL_KEEP_SIZE
    if (lengde > 0)
        (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(pos), static_cast<off_t>(lengde));
#else
    (void)fd;
    (void)pos;
    (void)lengde;
#endif
}

// A group not yet read, copied into its place: made in place, the compiler
// clears its couple of hundred bytes with a string instruction, which is
// slower than copying them.
constexpr LO_LestGruppe TOM_GRUPPE{};

} // namespace

// The laid-out ring-buffer records of a piece: bytes that are written before
// they are read, so they are never cleared first. Its pages are made
// resident a step ahead of the records laid out.
class Postbuffer {
public:
    uint8_t* LeggTil(size_t n)
    {
        if (m_Storrelse + n > m_Plass) {
            const size_t plass = std::max(m_Storrelse + n, 2 * m_Plass);
            auto ny = std::make_unique_for_overwrite<uint8_t[]>(plass);
            m_Fylt.Foran(ny.get(), m_Storrelse + n, plass);
            if (m_Storrelse)
                std::memcpy(ny.get(), m_pData.get(), m_Storrelse);
            m_pData = std::move(ny);
            m_Plass = plass;
        }
        m_Fylt.Foran(m_pData.get(), m_Storrelse + n, m_Plass);
        uint8_t* p = m_pData.get() + m_Storrelse;
        m_Storrelse += n;
        return p;
    }
    // Room for n bytes in all, no more: a piece's room is asked for before
    // it is filled.
    void Reserver(size_t n)
    {
        if (n > m_Plass) {
            auto ny = std::make_unique_for_overwrite<uint8_t[]>(n);
            if (m_Storrelse) {
                m_Fylt.Foran(ny.get(), m_Storrelse, n);
                std::memcpy(ny.get(), m_pData.get(), m_Storrelse);
            }
            m_pData = std::move(ny);
            m_Plass = n;
        }
    }
    const uint8_t* Data() const { return m_pData.get(); }
    size_t Storrelse() const { return m_Storrelse; }
    void Tom() { m_Storrelse = 0; }

private:
    std::unique_ptr<uint8_t[]> m_pData;
    size_t m_Storrelse = 0;
    size_t m_Plass = 0;
    LI_FyllForan m_Fylt;
};

// A thread's room for the text of its pieces: read into, so never cleared
// first, and made resident in one call as it grows.
struct LO_Parallellleser::Tekst {
    std::unique_ptr<char[]> pData;
    size_t plass = 0;
    LI_FyllForan fylt;

    // Room for n bytes, the first brukt of which are about to be read into.
    char* Rom(size_t n, size_t brukt)
    {
        if (n > plass) {
            pData = std::make_unique_for_overwrite<char[]>(n);
            plass = n;
        }
        fylt.Foran(pData.get(), brukt, plass);
        return pData.get();
    }
};

struct LO_Parallellleser::Bit {
    int64_t n64Start = 0;
    int64_t n64Slutt = 0;
    std::vector<LO_LestGruppe> Grupper;
    Postbuffer Poster;
    // Per group: the names new to the table that its reading entered, the
    // names of the table it was the first in the piece to use, and the name
    // of a group kind that is no standard one.
    std::vector<std::u16string> Navn;
    std::vector<size_t> NavnFra;   // into Navn, one more than the groups
    std::vector<int16_t> Brukt;
    std::vector<size_t> BruktFra;  // into Brukt, one more than the groups
    std::vector<int32_t> GrNavn;   // into Navn, or -1
    // The group had something to say; bytes, whose push costs less than a
    // bit's.
    std::vector<uint8_t> Uvanlig;
    std::vector<LC_FLATE_REF> Ref;  // the surfaces' reference elements
    LI_FyllForan GrupperFylt;       // Grupper's room, made resident ahead

    // Emptied for the next piece, keeping the room.
    void Tom()
    {
        n64Start = n64Slutt = 0;
        Grupper.clear();
        Poster.Tom();
        Navn.clear();
        NavnFra.clear();
        Brukt.clear();
        BruktFra.clear();
        GrNavn.clear();
        Uvanlig.clear();
        Ref.clear();
    }
};

// What a piece is read by: a base of its own over the file, and how far the
// tables' memory is made resident.
struct LO_Parallellleser::Lesekontekst {
    LO_Hurtigleser hurtig;
    Tekst tekst;
    std::unique_ptr<CTirbo> t;
    LC_FILADM* f = nullptr;
    // Whether the next piece read tells how many groups the memory is made
    // resident for; those groups, the parts of it done, and the groups
    // whose memory is resident.
    bool fyll = false;
    size_t fyllGrupper = 0, fyllDel = 0, fylt = 0;

    Lesekontekst() = default;
    Lesekontekst(const Lesekontekst&) = delete;
    Lesekontekst& operator=(const Lesekontekst&) = delete;
    ~Lesekontekst() { Lukk(*this); }
};

void LO_Parallellleser::Sett(int32_t traader, int64_t bitStorrelse, int64_t fraStorrelse, int64_t skrivegrense,
                             int64_t innhenting)
{
    g_traader = traader;
    g_bitStorrelse = bitStorrelse;
    g_fraStorrelse = fraStorrelse;
    g_skrivegrense = skrivegrense;
    g_innhenting = innhenting;
}

LO_Parallellleser::Klokke::duration LO_Parallellleser::Bittid::Terskel() const
{
    if (fast >= Klokke::duration::zero())
        return fast;
    // Twice the time of a piece, and never before one is read: the first
    // ones carry the threads' start.
    return snitt > Klokke::duration::zero() ? 2 * snitt : Klokke::duration::max() / 4;
}

void LO_Parallellleser::Bittid::Lest(Klokke::duration tid)
{
    snitt = snitt > Klokke::duration::zero() ? (3 * snitt + tid) / 4 : tid;
}

bool LO_Parallellleser::TaBit(std::unique_lock<std::mutex>& laas, size_t& nr)
{
    std::optional<Klokke::time_point> ledigFrist;
    for (;;) {
        if (m_bStopp)
            return false;
        const Klokke::time_point naa = Klokke::now();
        std::optional<Klokke::time_point> frist;
        // The runs waiting are written whatever the threads do, so waiting
        // for them always ends.
        if (m_NesteLedig < m_AntBiter && m_NesteLedig < m_Gjeldende + m_Vindu &&
            m_n64Venter <= m_n64Skrivegrense) {
            // With none emptied at hand, pieces enough made for the window
            // and the runs being written, and one on its way back from the
            // writing thread: waiting a moment for it, which gives that
            // thread the core, costs less than a fresh piece's memory. Only a
            // moment: for a writing thread held up by its disk the threads
            // read on into fresh pieces, as far as the bytes allowed to wait.
            const bool paaVei = m_Ledige.empty() && m_AntTilbake > 0 && m_AntLaget >= m_Vindu + 2;
            if (paaVei && !ledigFrist)
                ledigFrist = naa + BIT_VENT;
            if (!paaVei || naa >= *ledigFrist) {
                nr = m_NesteLedig++;
                return true;
            }
            frist = ledigFrist;
        }
        // The first piece not yet read, which the reading thread waits for
        // or soon will. A thread held up on its core (a loaded machine gives
        // it to others for milliseconds) holds every thread up behind it: a
        // thread that would wait reads that piece too, and whichever ends
        // first gives it.
        size_t forste = m_Gjeldende;
        while (forste < m_NesteLedig && m_Ferdig[forste])
            ++forste;
        if (forste < m_NesteLedig && m_Lesere[forste] == 1) {
            const Klokke::time_point innhent = m_Startet[forste] + m_Bittid.Terskel();
            if (naa >= innhent) {
                nr = forste;
                return true;
            }
            frist = frist ? std::min(*frist, innhent) : innhent;
        } else if (m_NesteLedig >= m_AntBiter && forste >= m_NesteLedig) {
            return false;
        }
        if (frist)
            m_Endret.wait_until(laas, *frist);
        else
            m_Endret.wait(laas);
    }
}

LO_Parallellleser::LO_Parallellleser(CTirbo& hoved, LC_FILADM* pFil, int64_t fra, std::vector<LO_Tabellminne> minne)
    : m_Hoved(hoved), m_pFil(pFil), m_n64Fra(fra), m_Minne(std::move(minne))
{
    // On a machine of one core the reading thread reads the pieces itself,
    // with the same group reader, as it comes to them: threads of their own
    // would only take turns with it, each turn a hand-over.
    const int32_t valgt = g_traader.load();
    const bool selv = valgt == SELV || (valgt == 0 && LI_AntKjerner() <= 1);
    const int32_t traader = selv ? 1 : antallTraader();
    if (traader < 1)
        return;
    // The pieces are read from the file the reading thread reads, never by
    // its name: another program may have put another file under it since.
    const LC_BASEBLOKK& b = *hoved.m_pBase;
    if (b.pDataEier != pFil || !b.Data)
        return;
    const int dataFd = ::fileno(b.Data.get());
    struct stat st {};
    if (::fstat(dataFd, &st) != 0)
        return;
    m_n64Slutt = static_cast<int64_t>(st.st_size);
    const int64_t lengde = m_n64Slutt - fra;
    if (lengde <= 0 || lengde < g_fraStorrelse.load())
        return;
    // On one core a piece's records (about twice its text) are written by
    // the thread that made them, right after it: from a smaller piece they
    // are still in the core's cache, which saves more than the pieces cost.
    const int64_t satt = g_bitStorrelse.load();
    const int64_t stoerst = selv ? int64_t{512} << 10 : int64_t{1} << 20;
    m_n64BitStorrelse =
        satt > 0 ? satt : std::clamp<int64_t>(lengde / (int64_t{traader} * 32), int64_t{128} << 10, stoerst);
    m_AntBiter = static_cast<size_t>((lengde + m_n64BitStorrelse - 1) / m_n64BitStorrelse);
    if (m_AntBiter < 2)
        return;
    m_Fd = UT_AapneSammeFil(dataFd);
    if (m_Fd < 0)
        return;
    try {
        auto vakt = std::make_unique<LI_KartVakt>();
        const size_t filBytes = static_cast<size_t>(m_n64Slutt);
        const size_t plass = filBytes + LI_SideStorrelse();
        if (void* p = LI_KartleggFil(m_Fd, filBytes, plass, *vakt, nullptr, 0)) {
            m_pKart = std::unique_ptr<const char, KartFrigi>(static_cast<const char*>(p), KartFrigi{plass});
            m_pKartVakt = std::move(vakt);
        }
    } catch (const std::bad_alloc&) {
        // Read by copies, as without a map.
    }
    m_pGrenser = std::make_unique<std::atomic<int64_t>[]>(m_AntBiter);
    for (size_t i = 0; i < m_AntBiter; ++i)
        m_pGrenser[i] = -1;
    m_pUtgangspunkt = std::make_unique<LC_FILADM>();
    kopierLesefelt(*pFil, *m_pUtgangspunkt);
    m_sGavloModus = hoved.m_sGavloModus;
    m_Vindu = static_cast<size_t>(traader) + 2;
    const int64_t grense = g_skrivegrense.load();
    m_n64Skrivegrense = static_cast<uint64_t>(grense > 0 ? grense : SKRIVEGRENSE);
    // Huge pages would save little in the tables, whose entries are written
    // once in order, and a huge page first touched can cost more than
    // clearing it (see LI_VanligeSider); this holds before any is touched.
    for (const LO_Tabellminne& t : m_Minne)
        for (const auto& [p, n] : t.Deler)
            LI_VanligeSider(p, n);
    m_Biter.resize(m_AntBiter);
    m_Ferdig.assign(m_AntBiter, 0);
    m_Lesere.assign(m_AntBiter, 0);
    m_Startet.resize(m_AntBiter);
    if (const int64_t innhent = g_innhenting.load(); innhent >= 0)
        m_Bittid.fast = std::chrono::microseconds(innhent);
    if (selv) {
        // Its runs are written as they are given.
        m_pSelv = std::make_unique<Lesekontekst>();
        Aapne(*m_pSelv);
        m_pSelv->fyll = true;
        if (!m_pSelv->t)
            m_pSelv.reset();
        return;
    }
    const size_t ant = std::min(static_cast<size_t>(traader), m_AntBiter);
    for (size_t i = 0; i < ant; ++i)
        m_Traader.emplace_back([this, i] { Arbeid(i == 0); });
    m_Skriver = std::thread([this] { Skriver(); });
}

LO_Parallellleser::~LO_Parallellleser()
{
    Stopp();
    StoppSkriver();
    if (m_Fd >= 0)
        ::close(m_Fd);
}

void LO_Parallellleser::KartFrigi::operator()(const char* p) const
{
    LI_FrigiKart(const_cast<char*>(p), plass);
}

const char* LO_Parallellleser::FraKart(int64_t pos, size_t n) const
{
    if (!m_pKart || pos < 0 || static_cast<size_t>(pos) + n > m_pKart.get_deleter().plass - LI_SideStorrelse())
        return nullptr;
    char* p = const_cast<char*>(m_pKart.get()) + pos;
    return LI_LesKart(p, n) ? p : nullptr;
}

bool LO_Parallellleser::KartHolder(int64_t pos, size_t n) const
{
    struct stat st {};
    return !(LI_KartVakt::NoenFeilet() && m_pKartVakt->Feilet()) && ::fstat(m_Fd, &st) == 0 &&
           st.st_size >= pos + static_cast<int64_t>(n);
}

void LO_Parallellleser::KartLest(int64_t pos, size_t n) const
{
    // A page another thread reads too is only mapped again at its touch.
    const auto side = static_cast<uintptr_t>(LI_SideStorrelse());
    const uintptr_t fra = reinterpret_cast<uintptr_t>(m_pKart.get() + pos) & ~(side - 1);
    const uintptr_t til = (reinterpret_cast<uintptr_t>(m_pKart.get() + pos) + n + side - 1) & ~(side - 1);
    if (til > fra)
        (void)::madvise(reinterpret_cast<void*>(fra), til - fra, MADV_DONTNEED);
}

void LO_Parallellleser::Stopp()
{
    {
        std::lock_guard laas(m_Laas);
        m_bStopp = true;
        m_bStoppet = true;
    }
    m_Endret.notify_all();
    for (std::thread& t : m_Traader)
        t.join();
    m_Traader.clear();
    // Freeing the pieces' memory takes a few milliseconds (more for a larger
    // file): the writing thread does it once the runs given are written.
    Skrivejobb jobb;
    {
        std::lock_guard laas(m_Laas);
        for (std::vector<std::unique_ptr<Bit>>* biter : {&m_Biter, &m_Ledige, &m_Passerte})
            for (std::unique_ptr<Bit>& b : *biter)
                if (b)
                    jobb.frigi.push_back(std::move(b));
        m_Biter.clear();
        m_Ledige.clear();
        m_Passerte.clear();
    }
    m_pGjeldende = nullptr;
    if (!jobb.frigi.empty())
        Gi(std::move(jobb));
}

int64_t LO_Parallellleser::Grense(int64_t nr) const
{
    if (nr <= 0)
        return m_n64Fra;
    if (static_cast<size_t>(nr) >= m_AntBiter)
        return m_n64Slutt;
    std::atomic<int64_t>& funnet = m_pGrenser[static_cast<size_t>(nr)];
    if (const int64_t g = funnet.load(); g >= 0)
        return g;
    // The first line from the piece's nominal start that starts with a group
    // name: a line end, a dot and a character that is no dot and no blank.
    // Groups are short: the blocks read grow from a few kilobytes.
    constexpr size_t MAKS_BLOKK = 1 << 16;
    std::string buf;
    int64_t grense = m_n64Slutt;
    size_t blokk = 1 << 12;
    for (int64_t pos = m_n64Fra + nr * m_n64BitStorrelse - 1; pos < m_n64Slutt && grense == m_n64Slutt;
         pos += static_cast<int64_t>(blokk), blokk = std::min(2 * blokk, MAKS_BLOKK)) {
        buf.resize(blokk + 2);
        const size_t n = LI_LesPaaPlass(m_Fd, static_cast<uint64_t>(pos), buf.data(), blokk + 2);
        for (size_t i = 0; i + 2 < n; ++i) {
            const char c = buf[i];
            if ((c == '\n' || c == '\r') && buf[i + 1] == '.' && buf[i + 2] != '.' &&
                static_cast<unsigned char>(buf[i + 2]) > ' ') {
                grense = pos + static_cast<int64_t>(i) + 1;
                break;
            }
        }
        if (n < blokk + 2)
            break;
    }
    funnet = grense;
    return grense;
}

void LO_Parallellleser::Forhaandsfyll(size_t fraGr, size_t tilGr) const
{
    // The tables fill at the same pace: their memory is made resident side
    // by side.
    for (const LO_Tabellminne& t : m_Minne) {
        const size_t fra = t.PostStorrelse * fraGr;
        const size_t til = t.PostStorrelse * tilGr;
        size_t start = 0;
        for (const auto& [p, n] : t.Deler) {
            const size_t a = std::max(fra, start), b = std::min(til, start + n);
            if (a < b)
                LI_Forhaandsfyll(static_cast<char*>(p) + (a - start), b - a);
            start += n;
        }
    }
}

void LO_Parallellleser::Aapne(Lesekontekst& k) const
{
    try {
        k.t.reset(new CTirbo(CTirbo::Lesetraad{}));
        CTirbo& t = *k.t;
        t.m_sGavloModus = m_sGavloModus;
        k.f = t.LC_NyFilAdm(t.m_pBase.get());
        kopierLesefelt(*m_pUtgangspunkt, *k.f);
        k.f->sAccess = 0;
        const int fd = UT_AapneSammeFil(m_Fd);
        LC_Strom strom(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
        if (fd >= 0 && !strom)
            ::close(fd);
        if (strom) {
            t.m_pBase->Data = std::move(strom);
            t.m_pBase->pDataEier = k.f;
            CTirbo::LB_Ugyldig(&t.m_pBase->Leser);
            t.m_LeserSti = t.LC_GetZozoNavn(k.f);
        } else {
            k.t.reset();
        }
    } catch (const std::exception&) {
        k.t.reset();
    }
}

void LO_Parallellleser::Lukk(Lesekontekst& k)
{
    if (!k.t)
        return;
    k.t->m_AktBgr = LC_BGR{};
    k.t->m_pAktGrt = nullptr;
    k.t->LC_LukkDatastrom();
    k.t->LC_FrigiFilAdm(k.f);
    k.t.reset();
}

bool LO_Parallellleser::LesInn(Lesekontekst& k, size_t nr, Bit& bit, HL_Demper& demper)
{
    bit.n64Start = Grense(static_cast<int64_t>(nr));
    bit.n64Slutt = Grense(static_cast<int64_t>(nr) + 1);
    bool lest = false;
    if (k.t) {
        LesBit(*k.t, k.f, bit, demper, k.hurtig, k.tekst);
        lest = true;
    }
    if (k.fyll && bit.n64Slutt > bit.n64Start) {
        // Nine tenths of the groups the first piece suggests.
        k.fyll = false;
        const auto lengde = static_cast<double>(m_n64Slutt - m_n64Fra);
        k.fyllGrupper = static_cast<size_t>(0.9 * lengde * static_cast<double>(bit.Grupper.size()) /
                                            static_cast<double>(bit.n64Slutt - bit.n64Start));
    }
    return lest;
}

void LO_Parallellleser::Fyll(Lesekontekst& k) const
{
    // Once the piece is given: the reading thread need not wait for its
    // groups meanwhile (it may start on the tables' memory; where it is
    // resident already nothing happens). A part after each piece: while
    // the memory is made resident, the other threads cannot map memory
    // of their own, which they do for their first pieces; a part stays
    // well ahead of the reading thread. Past the guess, which leaves a
    // tenth out lest it take memory the file does not need, as far as
    // the groups read so far: no further than the file has.
    if (k.fyllGrupper == 0)
        return;
    const size_t til = k.fyllDel < FYLL_DELER ? k.fyllGrupper * ++k.fyllDel / FYLL_DELER
                                              : std::max(k.fylt, m_GrupperLest.load());
    if (til > k.fylt)
        Forhaandsfyll(k.fylt, til);
    k.fylt = std::max(k.fylt, til);
}

void LO_Parallellleser::Arbeid(bool fyll)
{
    // The thread's messages and log lines are held back: a group that has
    // any is read again by the reading thread.
    HL_Demper demper;
    Lesekontekst k;
    Aapne(k);
    k.fyll = fyll;
    for (;;) {
        size_t nr = 0;
        std::unique_ptr<Bit> bit;
        Klokke::time_point startet;
        {
            std::unique_lock laas(m_Laas);
            if (!TaBit(laas, nr))
                break;
            startet = Klokke::now();
            if (m_Lesere[nr]++ == 0)
                m_Startet[nr] = startet;
            // Taken with the piece: once every piece is taken, the pieces
            // emptied are wanted no more.
            if (!m_Ledige.empty()) {
                bit = std::move(m_Ledige.back());
                m_Ledige.pop_back();
            } else {
                ++m_AntLaget;
            }
        }
        if (!bit)
            bit = std::make_unique<Bit>();
        bool lest = false;
        try {
            lest = LesInn(k, nr, *bit, demper);
        } catch (const std::exception&) {
            // Out of memory: the reading thread reads the piece itself.
            bit = std::make_unique<Bit>();
            bit->n64Start = -1;
            lest = false;
        }
        {
            std::lock_guard laas(m_Laas);
            --m_Lesere[nr];
            if (!m_bStopp && !m_Ferdig[nr]) {
                // The first reading of a piece is the one given; a second,
                // by a thread that caught up with it, gives the same.
                m_Ferdig[nr] = 1;
                if (lest)
                    m_GrupperLest += bit->Grupper.size();
                m_Bittid.Lest(Klokke::now() - startet);
                m_Biter[nr] = std::move(bit);
            } else if (!m_bStopp && m_NesteLedig < m_AntBiter && bit->n64Start >= 0) {
                bit->Tom();
                m_Ledige.push_back(std::move(bit));
            }
        }
        m_Endret.notify_all();
        Fyll(k);
    }
}

LO_Parallellleser::Bit* LO_Parallellleser::LesSelv(size_t nr)
{
    if (m_Biter[nr])
        return m_Biter[nr].get();
    std::unique_ptr<Bit> bit;
    {
        std::lock_guard laas(m_Laas);
        if (!m_Ledige.empty()) {
            bit = std::move(m_Ledige.back());
            m_Ledige.pop_back();
        }
        m_NesteLedig = nr + 1;
    }
    if (!bit)
        bit = std::make_unique<Bit>();
    try {
        // Held back only while the piece is read: what this thread reads
        // itself has its say.
        HL_Demper demper;
        if (LesInn(*m_pSelv, nr, *bit, demper))
            m_GrupperLest += bit->Grupper.size();
    } catch (const std::exception&) {
        // Out of memory: the piece's groups are read one by one.
        bit->Tom();
    }
    {
        std::lock_guard laas(m_Laas);
        m_Ferdig[nr] = 1;
        m_Biter[nr] = std::move(bit);
    }
    Fyll(*m_pSelv);
    return m_Biter[nr].get();
}

void LO_Parallellleser::LesBit(CTirbo& t, LC_FILADM* f, Bit& bit, HL_Demper& demper, LO_Hurtigleser& hurtig,
                               Tekst& tekst)
{
    // Every piece starts from the file as the head left it (a head further
    // on changes it), and its new names are the piece's own. The thread's
    // file was made a whole copy of it when the thread started. Read by the
    // reading thread itself, a piece starts from the names the groups taken
    // so far entered: the fast reader leaves a name new to the piece's table
    // to the group reader, which otherwise read the first group of every
    // name the head does not give, in every piece.
    kopierLesefelt(m_pSelv ? *m_pFil : *m_pUtgangspunkt, *f, true);
    const int16_t antFor = f->Navnetabell.sAntNavn;
    // The names of the table not yet used, in order: after each group only
    // these are looked at.
    std::vector<int16_t> ubrukt;
    for (int16_t i = 0; i < antFor; ++i)
        if (!f->Navnetabell.Navn[static_cast<size_t>(i)].ucBrukt)
            ubrukt.push_back(i);
    std::vector<uint64_t> postFra;
    // Per group where its reference elements start in bit.Ref; the text of
    // a surface's lines taken from its record.
    std::vector<uint32_t> refFra;
    std::u16string gi;
    // Room for groups of some hundred bytes, whose records take about three
    // times their text. A piece reused keeps its room: asked for a little
    // beyond the size of a piece, that room serves the pieces after it
    // too, which end a group's length or so from where they would, rather
    // than being given up for slightly more (fresh memory, whose pages cost
    // their first touch). So does the thread's room for the text.
    const auto bytes = static_cast<size_t>(
        std::max<int64_t>({bit.n64Slutt - bit.n64Start, m_n64BitStorrelse + m_n64BitStorrelse / 8, 0}));
    bit.Grupper.reserve(bytes / 128 + 16);
    postFra.reserve(bytes / 128 + 16);
    refFra.reserve(bytes / 128 + 16);
    bit.Poster.Reserver(3 * bytes + 4096);
    // A group's record is pointed to as it is laid out; the pointers are
    // set again at the end only if the room had to move meanwhile.
    const uint8_t* postBasis = bit.Poster.Data();
    bool postFlyttet = false;
    std::vector<uint32_t> flater;  // the groups whose elements were looked for
    bit.NavnFra.push_back(0);
    bit.BruktFra.push_back(0);
    // The piece's bytes, with the line that starts the next piece: the
    // common groups are read from them, the rest by the group reader.
    const int64_t tilSlutt = std::min(bit.n64Slutt + 4096, m_n64Slutt);
    const auto tekstBytes = static_cast<size_t>(std::max<int64_t>(tilSlutt - bit.n64Start, 0));
    const char* tekstData = FraKart(bit.n64Start, tekstBytes);
    const bool fraKart = tekstData != nullptr;
    size_t lest = tekstBytes;
    if (!fraKart) {
        char* rom = tekst.Rom(std::max(bytes + 4096, tekstBytes), tekstBytes);
        lest = LI_LesPaaPlass(m_Fd, static_cast<uint64_t>(bit.n64Start), rom, tekstBytes);
        tekstData = rom;
    }
    const bool fort = hurtig.Start(*f, tekstData, lest, bit.n64Start);
    int64_t pos = bit.n64Start;
    try {
        while (pos < bit.n64Slutt && !m_bStopp) {
            bit.GrupperFylt.Foran(bit.Grupper.data(), (bit.Grupper.size() + 1) * sizeof(LO_LestGruppe),
                                  bit.Grupper.capacity() * sizeof(LO_LestGruppe));
            LO_LestGruppe& g = bit.Grupper.emplace_back(TOM_GRUPPE);
            g.n64Start = pos;
            LC_GRTAB_LINJE& grt = g.Grt;
            t.m_AktBgr = LC_BGR{f, 0};
            t.m_pAktGrt = &grt;
            t.m_sEndret = 0;
            demper.Nullstill();
            f->sLeseFlagg = 0;
            const int16_t navnFor = f->Navnetabell.sAntNavn;
            int64_t neste = 0;
            const uint64_t fra = bit.Poster.Storrelse();
            // Only the group reader, or a fast reading that marked a name,
            // can have marked names not yet used.
            bool nyttBrukt = true;
            if (fort && hurtig.Les(*f, pos, grt, neste, g.lSnr, g.bHarOmr, g.dOmr)) {
                nyttBrukt = hurtig.MerketNye();
                g.n64Neste = neste;
                g.n64PostStorrelse = hurtig.PostStorrelse(grt);
                hurtig.LagPost(bit.Poster.LeggTil(g.n64PostStorrelse), f->ulFilType, grt);
            } else {
                g.bSlutt = t.LB_RGru(f, pos, &neste) == 1;
                t.m_sPinfoTilstand = 0;
                g.n64Neste = neste;
                if (!g.bSlutt) {
                    if (t.m_bLestGavloFlagg)
                        t.LC_SetGavloFlagg(LC_FLAGG_LEST);
                    g.lSnr = t.LC_GetSn();
                    g.bHarOmr = !((grt.usInfo & GI_SLETTA) && grt.sAntGi == 0) && t.LI_BeregnGeo(g.dOmr);
                    g.n64PostStorrelse = CTirbo::LI_RbPostStorrelse(grt.ulAntTegnGi, grt.lAntPkt, grt.lAntTegnPi);
                    CTirbo::LI_LagRbPost(bit.Poster.LeggTil(g.n64PostStorrelse), f->ulFilType, t.m_pGi.get(),
                                         grt.ulAntTegnGi, t.m_pOst.get(), t.m_pNord.get(), t.m_pPunkt.get(),
                                         grt.lAntPkt, t.m_pPi.get(), grt.lAntTegnPi);
                }
            }
            postFra.push_back(fra);
            g.pPost = bit.Poster.Data() + fra;
            postFlyttet = postFlyttet || bit.Poster.Data() != postBasis;
            refFra.push_back(static_cast<uint32_t>(bit.Ref.size()));
            if (!g.bSlutt && (grt.usInfo & GI_REF) && (grt.sGrNavn == L_FLATE || grt.sGrNavn == L_MULTIFLATE) &&
                grt.sAntGi > 0) {
                // The lines lead the record: what the pass over the surfaces
                // would read back from the ring buffer.
                gi.resize(grt.ulAntTegnGi);
                LC_GetTekstTab(bit.Poster.Data() + fra, gi.data(), gi.size());
                g.bRef = LC_FlateRef(gi.data(), grt.ulAntTegnGi, grt.sAntGi, bit.Ref);
                flater.push_back(static_cast<uint32_t>(bit.Grupper.size() - 1));
            }
            bit.Uvanlig.push_back(demper.Noe() || f->sLeseFlagg != 0 || grt.sGrNavn == L_HODE || g.lSnr < 0);
            const LC_NAVNETABELL& tab = f->Navnetabell;
            for (int16_t i = navnFor; i < tab.sAntNavn; ++i)
                bit.Navn.emplace_back(tab.Navn[static_cast<size_t>(i)].szNavn);
            bit.NavnFra.push_back(bit.Navn.size());
            const size_t bruktFor = bit.Brukt.size();
            if (nyttBrukt)
                for (const int16_t i : ubrukt)
                    if (tab.Navn[static_cast<size_t>(i)].ucBrukt)
                        bit.Brukt.push_back(i);
            if (bit.Brukt.size() != bruktFor)
                std::erase_if(ubrukt, [&tab](int16_t i) { return tab.Navn[static_cast<size_t>(i)].ucBrukt != 0; });
            bit.BruktFra.push_back(bit.Brukt.size());
            int32_t grNavn = -1;
            if (!g.bSlutt && grt.sGrNavn >= antFor && grt.sGrNavn < tab.sAntNavn) {
                grNavn = static_cast<int32_t>(bit.Navn.size());
                bit.Navn.emplace_back(tab.Navn[static_cast<size_t>(grt.sGrNavn)].szNavn);
            }
            bit.GrNavn.push_back(grNavn);
            if (g.bSlutt)
                break;
            pos = neste;
        }
    } catch (const CTirboFilFeil&) {
        // The reading thread meets the same fault when it reads the group.
    } catch (const std::logic_error&) {
    }
    // Text that was not the file's (cut meanwhile) gives no group: the
    // reading thread reads them and meets the file as it is.
    if (fraKart)
        KartLest(bit.n64Start, tekstBytes);
    if (fraKart && !KartHolder(bit.n64Start, tekstBytes)) {
        const int64_t start = bit.n64Start, slutt = bit.n64Slutt;
        bit.Tom();
        bit.n64Start = start;
        bit.n64Slutt = slutt;
        return;
    }
    // Only the groups read to their end.
    bit.Grupper.resize(bit.Uvanlig.size());
    if (postFlyttet)
        for (size_t i = 0; i < bit.Grupper.size(); ++i)
            bit.Grupper[i].pPost = bit.Poster.Data() + postFra[i];
    // Only a surface's elements are wanted (the others have none); another
    // pass over every group would fetch all of them into the cache again.
    for (const uint32_t i : flater) {
        if (i >= bit.Grupper.size())
            break;
        LO_LestGruppe& g = bit.Grupper[i];
        const size_t til = i + 1 < bit.Grupper.size() ? refFra[i + 1] : bit.Ref.size();
        g.pRef = bit.Ref.data() + refFra[i];
        g.ulAntRef = static_cast<uint32_t>(til - refFra[i]);
    }
}

void LO_Parallellleser::FrigiPasserte()
{
    Skrivejobb jobb;
    {
        std::lock_guard laas(m_Laas);
        if (m_Passerte.empty())
            return;
        jobb.frigi = std::move(m_Passerte);
        m_Passerte.clear();
    }
    Gi(std::move(jobb));
}

void LO_Parallellleser::Skriv(int fd, uint64_t pos, const uint8_t* data, uint64_t lengde)
{
    Skrivejobb jobb;
    jobb.fd = fd;
    jobb.pos = pos;
    jobb.data = data;
    jobb.lengde = lengde;
    Gi(std::move(jobb));
}

void LO_Parallellleser::Gi(Skrivejobb jobb)
{
    if (jobb.data || !jobb.frigi.empty()) {
        std::lock_guard laas(m_Laas);
        if (jobb.data)
            m_n64Venter += jobb.lengde;
        m_AntTilbake += jobb.frigi.size();
    }
    {
        std::lock_guard laas(m_SkrivLaas);
        if (m_Skriver.joinable()) {
            m_Jobber.push_back(std::move(jobb));
            m_SkrivEndret.notify_all();
            return;
        }
    }
    // No writing thread (any more): done here.
    Utfor(jobb);
}

void LO_Parallellleser::Utfor(Skrivejobb& jobb)
{
    if (jobb.data) {
        bool feilet = false;
        {
            std::lock_guard laas(m_SkrivLaas);
            feilet = m_bSkrivFeil;
        }
        // After a failed run nothing more is written: the index is faulty.
        if (!feilet)
            tildelPlass(jobb.fd, jobb.pos, jobb.lengde);
        if (!feilet && !LI_SkrivPaaPlass(jobb.fd, jobb.pos, jobb.data, jobb.lengde)) {
            std::lock_guard laas(m_SkrivLaas);
            m_bSkrivFeil = true;
            m_n64FeilPos = jobb.pos;
        }
    }
    if (!jobb.data && jobb.frigi.empty())
        return;
    {
        std::lock_guard laas(m_Laas);
        if (jobb.data)
            m_n64Venter -= jobb.lengde;
        m_AntTilbake -= jobb.frigi.size();
        // Kept for another piece while there is one to take; otherwise left
        // in the job, to be freed outside the lock.
        if (!m_bStopp && m_NesteLedig < m_AntBiter) {
            for (std::unique_ptr<Bit>& b : jobb.frigi) {
                b->Tom();
                m_Ledige.push_back(std::move(b));
            }
        } else {
            for (std::unique_ptr<Bit>& b : m_Ledige)
                jobb.frigi.push_back(std::move(b));
            m_Ledige.clear();
        }
    }
    m_Endret.notify_all();
}

bool LO_Parallellleser::VentSkrevet(uint64_t& feilPos, uint64_t til)
{
    // Runs are given in the order of their places.
    auto skrevet = [&] {
        if (til == UINT64_MAX)
            return m_Jobber.empty() && !m_bSkriverOpptatt;
        if (m_bSkriverOpptatt && m_n64OpptattPos < til)
            return false;
        return std::none_of(m_Jobber.begin(), m_Jobber.end(),
                            [&](const Skrivejobb& j) { return j.data && j.pos < til; });
    };
    std::unique_lock laas(m_SkrivLaas);
    m_SkrivEndret.wait(laas, [&] { return skrevet() || !m_Skriver.joinable(); });
    feilPos = m_n64FeilPos;
    return !m_bSkrivFeil;
}

void LO_Parallellleser::Skriver()
{
    // Pieces to free are wanted by no one: at the end of the reading the
    // last runs are written first, which the reading thread waits for.
    std::vector<std::unique_ptr<Bit>> utsatt;
    std::unique_lock laas(m_SkrivLaas);
    for (;;) {
        if (m_Jobber.empty() && !utsatt.empty()) {
            laas.unlock();
            utsatt.clear();
            laas.lock();
            continue;
        }
        m_SkrivEndret.wait(laas, [&] { return m_bSkrivStopp || !m_Jobber.empty(); });
        if (m_Jobber.empty())
            break;
        Skrivejobb jobb = std::move(m_Jobber.front());
        m_Jobber.pop_front();
        m_bSkriverOpptatt = true;
        m_n64OpptattPos = jobb.data ? jobb.pos : UINT64_MAX;
        laas.unlock();
        Utfor(jobb);
        for (std::unique_ptr<Bit>& b : jobb.frigi)
            if (b)
                utsatt.push_back(std::move(b));
        laas.lock();
        m_bSkriverOpptatt = false;
        m_SkrivEndret.notify_all();
    }
}

void LO_Parallellleser::StoppSkriver()
{
    if (!m_Skriver.joinable())
        return;
    {
        std::lock_guard laas(m_SkrivLaas);
        m_bSkrivStopp = true;
    }
    m_SkrivEndret.notify_all();
    m_Skriver.join();
}

LO_Parallellleser::Bit* LO_Parallellleser::Vent(size_t nr)
{
    if (m_pSelv)
        return m_bStopp ? nullptr : LesSelv(nr);
    std::unique_lock laas(m_Laas);
    m_Endret.wait(laas, [&] { return m_bStopp || m_Biter[nr] != nullptr; });
    return m_bStopp ? nullptr : m_Biter[nr].get();
}

void LO_Parallellleser::NesteBit()
{
    {
        std::lock_guard laas(m_Laas);
        if (std::unique_ptr<Bit>& b = m_Biter[m_Gjeldende])
            m_Passerte.push_back(std::move(b));
        ++m_Gjeldende;
    }
    m_pGjeldende = nullptr;
    m_bInne = false;
    m_Nr = 0;
    m_Endret.notify_all();
}

const LO_LestGruppe* LO_Parallellleser::Hent(int64_t pos)
{
    while (Aktiv() && m_Gjeldende < m_AntBiter) {
        // A piece once there stays until it is passed.
        if (!m_pGjeldende)
            m_pGjeldende = Vent(m_Gjeldende);
        Bit* b = m_pGjeldende;
        if (!b)
            return nullptr;
        if (!m_bInne) {
            if (b->Grupper.empty() || b->n64Start < pos) {
                // Nothing read, or passed by the groups read so far.
                NesteBit();
                continue;
            }
            if (b->n64Start > pos)
                return nullptr;
            m_bInne = true;
        }
        if (m_Nr >= b->Grupper.size() || b->Grupper[m_Nr].n64Start != pos) {
            // At its end, or off the track of the groups read (its start was
            // no group start after all).
            NesteBit();
            continue;
        }
        const size_t i = m_Nr++;
        LO_LestGruppe& g = b->Grupper[i];
        if (b->Uvanlig[i])
            return nullptr;
        LC_NAVNETABELL& tab = m_pFil->Navnetabell;
        // Names the table may have no room for: the group reader meets them
        // where they stand and says so.
        if (static_cast<size_t>(tab.sAntNavn) + (b->NavnFra[i + 1] - b->NavnFra[i]) + (b->GrNavn[i] >= 0 ? 1u : 0u) >
            static_cast<size_t>(LN_MAX_NAVN))
            return nullptr;
        int16_t nr = 0;
        uint8_t antPar = 0;
        for (size_t k = b->NavnFra[i]; k < b->NavnFra[i + 1]; ++k)
            m_Hoved.LN_PakkNavn(&tab, b->Navn[k], &nr, &antPar);
        for (size_t k = b->BruktFra[i]; k < b->BruktFra[i + 1]; ++k)
            tab.Navn[static_cast<size_t>(b->Brukt[k])].ucBrukt = 1;
        if (b->GrNavn[i] >= 0) {
            m_Hoved.LN_PakkNavn(&tab, b->Navn[static_cast<size_t>(b->GrNavn[i])], &nr, &antPar);
            g.Grt.sGrNavn = nr;
        }
        return &g;
    }
    return nullptr;
}
