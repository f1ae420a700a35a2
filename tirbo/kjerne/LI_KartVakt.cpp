#include "LI_KartVakt.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Far more than the tables of the files a process has open at once.
constexpr size_t PLASSER = 4096;

struct Plass {
    std::atomic<uintptr_t> fra{0};  // 0: free
    std::atomic<uintptr_t> til{0};
    std::atomic<int> fd{-1};        // the file leased, or -1
    const unsigned char* tom = nullptr;
    size_t storrelse = 1;
    std::atomic<bool> feilet{false};
};

Plass g_Plasser[PLASSER];
// The places in use lie below this.
std::atomic<size_t> g_Brukt{0};
uintptr_t g_Side = 0;
// The handlers found before ours, for SIGBUS and SIGIO.
struct sigaction g_ForrigeBus {};
struct sigaction g_ForrigeIo {};
std::mutex g_Laas;
std::atomic<bool> g_Leie{true};

// The handlers touch these.
static_assert(std::atomic<uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free && std::atomic<long>::is_always_lock_free &&
              std::atomic<void*>::is_always_lock_free);

// By thread, the fault whose address the handler found before is given:
// one that hands it back to this one (as this one does to it) must not send
// it round. By address, as a handler may jump away and never return. Not in
// thread-local memory: in a library loaded later its first touch in a
// thread may allocate, and a static block of it may not be had at all.
struct Videre {
    std::atomic<long> tid{0};  // 0: free
    std::atomic<void*> adr{nullptr};
};
Videre g_Videre[64];

// The place of thread tid, taken where it has none (nullptr: all taken).
Videre* videreFor(long tid)
{
    for (Videre& v : g_Videre)
        if (v.tid.load(std::memory_order_acquire) == tid)
            return &v;
    for (Videre& v : g_Videre) {
        long fri = 0;
        if (v.tid.compare_exchange_strong(fri, tid))
            return &v;
    }
    return nullptr;
}

void merk(Plass& p)
{
    if (!p.feilet.exchange(true))
        LI_KartVakt::s_AntFeilet.fetch_add(1);
}

// The page of a that lies in p made a fresh one of empty entries.
bool settInn(const Plass& p, uintptr_t fra, uintptr_t a)
{
    const uintptr_t s = a & ~(g_Side - 1);
    // Straight to the system: a sanitizer's own mmap is no call for a
    // signal handler.
    const long r = ::syscall(SYS_mmap, s, g_Side, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (r != static_cast<long>(s))
        return false;
    if (p.tom) {
        auto* b = reinterpret_cast<unsigned char*>(s);
        size_t o = static_cast<size_t>(s - fra) % p.storrelse;
        for (uintptr_t i = 0; i < g_Side; ++i) {
            b[i] = p.tom[o];
            if (++o == p.storrelse)
                o = 0;
        }
    }
    return true;
}

void videre(const struct sigaction& f, int sig, siginfo_t* info, void* kontekst)
{
    const bool feil = sig == SIGBUS && info->si_code > 0;
    Videre* egen = feil ? videreFor(::syscall(SYS_gettid)) : nullptr;
    if (!egen || egen->adr.load() != info->si_addr) {
        auto kall = [&](auto&& handler) {
            void* const tidligere = egen ? egen->adr.exchange(info->si_addr) : nullptr;
            handler();
            if (egen) {
                egen->adr.store(tidligere);
                if (!tidligere)
                    egen->tid.store(0, std::memory_order_release);
            }
        };
        if ((f.sa_flags & SA_SIGINFO) && f.sa_sigaction) {
            kall([&] { f.sa_sigaction(sig, info, kontekst); });
            return;
        }
        if (!(f.sa_flags & SA_SIGINFO) && f.sa_handler != SIG_DFL && f.sa_handler != SIG_IGN) {
            kall([&] { f.sa_handler(sig); });
            return;
        }
        if (!(f.sa_flags & SA_SIGINFO) && f.sa_handler == SIG_IGN && !feil)
            return;
    }
    // As without a handler: a fault comes again at once and ends the
    // process; a signal sent is sent again.
    struct sigaction d {};
    d.sa_handler = SIG_DFL;
    sigemptyset(&d.sa_mask);
    ::sigaction(sig, &d, nullptr);
    if (!feil)
        ::raise(sig);
}

void vaktBus(int sig, siginfo_t* info, void* kontekst)
{
    const int feil = errno;
    // A fault carries its address; a signal sent by a program does not.
    if (info->si_code > 0) {
        const auto a = reinterpret_cast<uintptr_t>(info->si_addr);
        const size_t n = g_Brukt.load(std::memory_order_acquire);
        for (size_t i = 0; i < n; ++i) {
            Plass& p = g_Plasser[i];
            const uintptr_t fra = p.fra.load(std::memory_order_acquire);
            if (fra == 0 || a < fra || a >= p.til.load(std::memory_order_acquire))
                continue;
            if (!settInn(p, fra, a))
                break;
            merk(p);
            errno = feil;
            return;
        }
    }
    videre(g_ForrigeBus, sig, info, kontekst);
    errno = feil;
}

// The range's pages made memory of its own, holding what they hold now:
// what the file does after cannot reach them. The copy is moved over the
// range in one step, so that another thread reading meanwhile reads the
// same bytes from the one or the other.
bool gjorEgen(const Plass& p)
{
    const uintptr_t fra = p.fra.load(std::memory_order_acquire), til = p.til.load(std::memory_order_acquire);
    if (fra == 0 || til <= fra)
        return false;
    const size_t n = til - fra;
    const long kopi = ::syscall(SYS_mmap, 0, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (kopi == -1)
        return false;
    std::memcpy(reinterpret_cast<void*>(kopi), reinterpret_cast<const void*>(fra), n);
    if (::syscall(SYS_mremap, kopi, n, n, MREMAP_MAYMOVE | MREMAP_FIXED, fra) == static_cast<long>(fra))
        return true;
    ::syscall(SYS_munmap, kopi, n);
    return false;
}

// A lease broken: another program opens a mapped file for writing or cuts
// it, and waits until the lease is let go. The table keeps what it holds
// (the file's bytes as they were, and its own changes); only where that
// cannot be had is it marked failed.
void vaktIo(int sig, siginfo_t* info, void* kontekst)
{
    const int feil = errno;
    // Only the system's own signal names a file.
    const size_t n = info->si_code > 0 && info->si_fd >= 0 ? g_Brukt.load(std::memory_order_acquire) : 0;
    for (size_t i = 0; i < n; ++i) {
        Plass& p = g_Plasser[i];
        if (p.fd.load(std::memory_order_acquire) != info->si_fd)
            continue;
        if (!gjorEgen(p))
            merk(p);
        // The file is no longer the table's.
        const int fd = p.fd.exchange(-1);
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        ::close(fd);
        errno = feil;
        return;
    }
    videre(g_ForrigeIo, sig, info, kontekst);
    errno = feil;
}

// Ours installed for sig (under g_Laas), the one found kept in forrige.
bool installer(int sig, void (*vakt)(int, siginfo_t*, void*), struct sigaction& forrige)
{
    auto erVakt = [vakt](const struct sigaction& s) { return (s.sa_flags & SA_SIGINFO) && s.sa_sigaction == vakt; };
    struct sigaction naa {};
    if (::sigaction(sig, nullptr, &naa) != 0)
        return false;
    if (erVakt(naa))
        return true;
    if (g_Side == 0)
        g_Side = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction ny {};
    ny.sa_sigaction = vakt;
    ny.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&ny.sa_mask);
    // The one found is kept before ours can need it.
    forrige = naa;
    if (::sigaction(sig, &ny, nullptr) != 0)
        return false;
    // A sanitizer may keep the signal for itself and say nothing.
    return ::sigaction(sig, nullptr, &naa) == 0 && erVakt(naa);
}

} // namespace

LI_KartVakt::LI_KartVakt(void* p, size_t n, const void* tom, size_t storrelse)
{
    const auto fra = reinterpret_cast<uintptr_t>(p);
    std::lock_guard laas(g_Laas);
    if (!p || n == 0 || !installer(SIGBUS, vaktBus, g_ForrigeBus) || (fra & (g_Side - 1)) != 0)
        return;
    for (size_t i = 0; i < PLASSER; ++i) {
        Plass& pl = g_Plasser[i];
        if (pl.fra.load(std::memory_order_relaxed) != 0)
            continue;
        pl.tom = static_cast<const unsigned char*>(tom);
        pl.storrelse = tom && storrelse > 0 ? storrelse : 1;
        pl.feilet.store(false);
        pl.fd.store(-1);
        pl.til.store(fra + n, std::memory_order_release);
        pl.fra.store(fra, std::memory_order_release);
        if (g_Brukt.load(std::memory_order_relaxed) <= i)
            g_Brukt.store(i + 1, std::memory_order_release);
        m_Plass = static_cast<int>(i);
        return;
    }
}

LI_KartVakt::LI_KartVakt(LI_KartVakt&& a) noexcept : m_Plass(std::exchange(a.m_Plass, -1)) {}

LI_KartVakt& LI_KartVakt::operator=(LI_KartVakt&& a) noexcept
{
    if (this != &a) {
        frigi();
        m_Plass = std::exchange(a.m_Plass, -1);
    }
    return *this;
}

void LI_KartVakt::Lei(int fd)
{
    if (fd < 0)
        return;
    std::lock_guard laas(g_Laas);
    if (m_Plass < 0 || !g_Leie.load() || g_Plasser[m_Plass].fd.load() >= 0 || !installer(SIGIO, vaktIo, g_ForrigeIo)) {
        ::close(fd);
        return;
    }
    // The signal named, so that it says which file.
    if (::fcntl(fd, F_SETSIG, SIGIO) != 0) {
        ::close(fd);
        return;
    }
    g_Plasser[m_Plass].fd.store(fd, std::memory_order_release);
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
        g_Plasser[m_Plass].fd.store(-1);
        ::close(fd);
    }
}

void LI_KartVakt::frigi() noexcept
{
    if (m_Plass < 0)
        return;
    std::lock_guard laas(g_Laas);
    Plass& pl = g_Plasser[m_Plass];
    pl.fra.store(0, std::memory_order_release);
    pl.til.store(0, std::memory_order_release);
    const int fd = pl.fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    pl.feilet.store(false);
    m_Plass = -1;
}

bool LI_KartVakt::Feilet() const
{
    return m_Plass >= 0 && g_Plasser[m_Plass].feilet.load(std::memory_order_relaxed);
}

void LI_KartVakt::SettLeie(bool paa)
{
    g_Leie = paa;
}
