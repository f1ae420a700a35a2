#include "UT_Filvakt.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <climits>
#include <functional>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t FILMASKE = IN_OPEN | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t MAPPEMASKE = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;
// A watch by the path itself (VedNavn).
constexpr uint32_t NAVNMASKE = IN_MODIFY | IN_MOVE_SELF | IN_DELETE_SELF | IN_DONT_FOLLOW;

// The process's one instance, its watches and who watches by each: two
// files in one folder share its watch, and two bases on one file its inode's.
struct Sentral {
    std::mutex laas;
    int fd = -2;  // -2: not made yet
    std::unordered_map<int, std::vector<UT_Filvakt*>> vakter;
    // A child of a fork has its parent's instance, whose events the parent
    // reads: it makes its own, and its watches anew in it.
    bool forket = false;

    int instans()
    {
        if (forket) {
            forket = false;
            if (fd >= 0)
                ::close(fd);
            fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            std::unordered_map<int, std::vector<UT_Filvakt*>> gamle;
            gamle.swap(vakter);
            for (auto& [wd, v] : gamle)
                for (UT_Filvakt* w : v)
                    w->NyInstans(wd);
        } else if (fd == -2) {
            fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        }
        return fd;
    }
    int leggTil(const char* sti, uint32_t maske, UT_Filvakt* v)
    {
        if (instans() < 0)
            return -1;
        // What is queued came before this watch: it is the others'.
        les();
        return leggTilUtenLesing(sti, maske, v);
    }
    int leggTilUtenLesing(const char* sti, uint32_t maske, UT_Filvakt* v)
    {
        const int wd = fd >= 0 ? ::inotify_add_watch(fd, sti, maske) : -1;
        if (wd >= 0)
            vakter[wd].push_back(v);
        return wd;
    }
    void fjern(int& wd, UT_Filvakt* v)
    {
        // Never one of the parent's watches (its instance is shared): the
        // child's own are made first.
        if (forket)
            (void)instans();
        const auto it = vakter.find(wd);
        wd = -1;
        if (it == vakter.end())
            return;
        std::erase(it->second, v);
        if (it->second.empty()) {
            (void)::inotify_rm_watch(fd, wd);
            vakter.erase(it);
        }
    }
    // Everything queued, told to those who watch by it.
    void les()
    {
        if (instans() < 0)
            return;
        alignas(inotify_event) char b[16384];
        for (;;) {
            const ssize_t n = ::read(fd, b, sizeof b);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            for (ssize_t p = 0; p + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                const auto* h = reinterpret_cast<const inotify_event*>(b + p);
                p += static_cast<ssize_t>(sizeof(inotify_event) + h->len);
                if (h->mask & IN_Q_OVERFLOW) {
                    for (auto& [wd, v] : vakter)
                        for (UT_Filvakt* w : v)
                            w->Tolk(*h);
                    continue;
                }
                const auto it = vakter.find(h->wd);
                if (it == vakter.end())
                    continue;  // one let go
                for (UT_Filvakt* w : it->second)
                    w->Tolk(*h);
                // The kernel took the watch away (the file or folder gone).
                if (h->mask & IN_IGNORED)
                    vakter.erase(it);
            }
            // Room for one more event left over: the queue was empty.
            if (n + static_cast<ssize_t>(sizeof(inotify_event) + NAME_MAX + 1) <= static_cast<ssize_t>(sizeof b))
                return;
        }
    }
};

Sentral& sentral()
{
    // Never destroyed: a thread may look while the process ends. Locked
    // over a fork, so that the child's lock is free.
    static Sentral* s = [] {
        auto* n = new Sentral;
        ::pthread_atfork([] { sentral().laas.lock(); }, [] { sentral().laas.unlock(); },
                         [] {
                             Sentral& c = sentral();
                             c.forket = c.fd >= 0;
                             c.laas.unlock();
                         });
        return n;
    }();
    return *s;
}

std::string fdSti(int fd)
{
    // The descriptor's own link: the watch is on the file held, whatever
    // the name leads to by now.
    return "/proc/self/fd/" + std::to_string(fd);
}

// The watch whose lease this thread holds (SlippTraadensLeie).
thread_local UT_Filvakt* traadensLeie = nullptr;

std::atomic<bool> utenVakt{false};

// The processes other than this one that hold the file open, in order:
// each process's descriptors, as far as this user may see them (another
// user's process that may open the file is one whose descriptors root sees).
// One that cannot be looked at counts as one (-1).
std::vector<int> andreSomHarDenAapen(uint64_t dev, uint64_t ino)
{
    std::vector<int> pider;
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = proc >= 0 ? ::fdopendir(proc) : nullptr;
    if (!d) {
        if (proc >= 0)
            ::close(proc);
        return {-1};
    }
    const int selv = ::getpid();
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        const int pid = std::atoi(e->d_name);
        if (pid == selv)
            continue;
        const int fdMappe = ::openat(proc, (std::string(e->d_name) + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* f = fdMappe >= 0 ? ::fdopendir(fdMappe) : nullptr;
        if (!f) {
            if (fdMappe >= 0)
                ::close(fdMappe);
            continue;
        }
        while (const dirent* g = ::readdir(f)) {
            struct stat st {};
            if (g->d_name[0] != '.' && ::fstatat(fdMappe, g->d_name, &st, 0) == 0 &&
                static_cast<uint64_t>(st.st_dev) == dev && static_cast<uint64_t>(st.st_ino) == ino) {
                pider.push_back(pid);
                break;
            }
        }
        ::closedir(f);
    }
    ::closedir(d);
    std::sort(pider.begin(), pider.end());
    return pider;
}

} // namespace

UT_Filvakt::UT_Filvakt(int fd, const std::filesystem::path& sti) : m_Fd(fd), m_Sti(sti)
{
    // The folder whose entry is the file's name: that of the file a
    // symbolic link leads to, which is the file written.
    std::error_code ec;
    std::filesystem::path fil = std::filesystem::canonical(sti, ec);
    if (ec)
        fil = sti;
    m_Navn = fil.filename().string();
    m_Mappe = fil.has_parent_path() ? fil.parent_path() : std::filesystem::path(".");
    if (utenVakt)
        return;
    Sentral& s = sentral();
    const std::lock_guard<std::mutex> l(s.laas);
    m_MappeWd = s.leggTil(m_Mappe.c_str(), MAPPEMASKE, this);
    // Half a watch tells less than the looks at the name: none.
    if (m_MappeWd >= 0)
        settFilvakt();
}

UT_Filvakt::UT_Filvakt(VedNavn, const std::filesystem::path& sti) : m_Fd(-1), m_Sti(sti), m_bVedNavn(true)
{
    Sentral& s = sentral();
    const std::lock_guard<std::mutex> l(s.laas);
    m_Wd = s.leggTil(sti.c_str(), NAVNMASKE, this);
}

UT_Filvakt::~UT_Filvakt()
{
    SlippLeie();
    Sentral& s = sentral();
    const std::lock_guard<std::mutex> l(s.laas);
    slippFilvakt();
    if (m_MappeWd >= 0)
        s.fjern(m_MappeWd, this);
}

void UT_Filvakt::NyInstans(int gammelWd)
{
    Sentral& s = sentral();
    if (gammelWd == m_MappeWd) {
        m_MappeWd = s.leggTilUtenLesing(m_Mappe.c_str(), MAPPEMASKE, this);
        return;
    }
    if (gammelWd != m_Wd)
        return;
    m_Wd = -1;
    if (m_bVedNavn)
        m_Wd = s.leggTilUtenLesing(m_Sti.c_str(), NAVNMASKE, this);
    else if (m_Fd >= 0)
        m_Wd = s.leggTilUtenLesing(fdSti(m_Fd).c_str(), FILMASKE, this);
    // Without a descriptor now, the next Hold watches the file again.
}

void UT_Filvakt::settFilvakt()
{
    struct stat st {};
    if (m_Fd < 0 || ::fstat(m_Fd, &st) != 0)
        return;
    m_Dev = static_cast<uint64_t>(st.st_dev);
    m_Ino = static_cast<uint64_t>(st.st_ino);
    m_Wd = sentral().leggTil(fdSti(m_Fd).c_str(), FILMASKE, this);
}

void UT_Filvakt::slippFilvakt()
{
    if (m_Wd >= 0)
        sentral().fjern(m_Wd, this);
}

bool UT_Filvakt::Virker() const
{
    const std::lock_guard<std::mutex> l(sentral().laas);
    return m_Wd >= 0 && (m_MappeWd >= 0 || m_bVedNavn);
}

void UT_Filvakt::Tolk(const inotify_event& e)
{
    const uint32_t m = e.mask;
    if (m & IN_Q_OVERFLOW) {
        m_Funn |= UT_VAKT_TAPT;
        return;
    }
    if (e.wd == m_MappeWd) {
        if (m & IN_IGNORED) {
            m_MappeWd = -1;
            m_Funn |= UT_VAKT_NAVN;
            return;
        }
        // Only the file's own name: the base's side files and others' files
        // beside it are not the file.
        if (e.len > 0 && (m & (IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE)) &&
            m_Navn == std::string_view(e.name))
            m_Funn |= UT_VAKT_NAVN;
        return;
    }
    if (e.wd != m_Wd || m_bFlyttet)
        return;
    if (m_bVedNavn && (m & IN_MOVE_SELF)) {
        m_bFlyttet = true;
        return;
    }
    // Each of the base's own steps explains one event of its kind.
    const auto egen = [](uint32_t& antall) {
        if (antall == 0)
            return false;
        --antall;
        return true;
    };
    if ((m & IN_MODIFY) && !egen(m_EgneSkriv))
        m_Funn |= UT_VAKT_SKREVET;
    if ((m & IN_CLOSE_WRITE) && !egen(m_EgneLukk))
        m_Funn |= UT_VAKT_LUKKET;
    if ((m & IN_OPEN) && !egen(m_EgneAapn))
        m_bUkjentAapning = m_bAapnetSidenSkann = true;
    if (m & IN_ATTRIB)
        m_Funn |= UT_VAKT_STATUS;
    if (m & (IN_DELETE_SELF | IN_MOVE_SELF))
        m_Funn |= UT_VAKT_NAVN;
    if (m & IN_IGNORED) {
        m_Wd = -1;
        m_Funn |= UT_VAKT_NAVN;
    }
}

void UT_Filvakt::taNavn()
{
    // Asked of the descriptor held; between two writes (none held) the next
    // write asks.
    if (m_Fd < 0)
        return;
    struct stat holdt {}, navn {};
    const bool borte = ::fstat(m_Fd, &holdt) != 0 || holdt.st_nlink == 0 || ::stat(m_Sti.c_str(), &navn) != 0 ||
                       navn.st_dev != holdt.st_dev || navn.st_ino != holdt.st_ino;
    if (borte) {
        const std::lock_guard<std::mutex> l(sentral().laas);
        m_Funn |= UT_VAKT_NAVN;
    }
}

unsigned UT_Filvakt::Blikk(bool navn, bool aapninger)
{
    Sentral& s = sentral();
    bool virker = false, aapnet = false;
    {
        const std::lock_guard<std::mutex> l(s.laas);
        s.les();
        // The base's own steps are read with the events they gave.
        m_EgneSkriv = m_EgneAapn = m_EgneLukk = 0;
        aapnet = m_bUkjentAapning && aapninger;
        m_bUkjentAapning = false;
        virker = m_Wd >= 0 && (m_MappeWd >= 0 || m_bVedNavn);
    }
    if (navn || !virker)
        taNavn();
    if (aapnet && !andreSomHarDenAapen(m_Dev, m_Ino).empty()) {
        const std::lock_guard<std::mutex> l(s.laas);
        m_Funn |= UT_VAKT_AAPNET;
    }
    return Funn();
}

unsigned UT_Filvakt::Funn() const
{
    const std::lock_guard<std::mutex> l(sentral().laas);
    return m_Funn;
}

void UT_Filvakt::Glem(unsigned hva)
{
    const std::lock_guard<std::mutex> l(sentral().laas);
    m_Funn &= ~hva;
}

void UT_Filvakt::Tilbake(unsigned funn)
{
    const std::lock_guard<std::mutex> l(sentral().laas);
    m_Funn = funn;
}

void UT_Filvakt::Egen(uint32_t inotifyMaske, uint32_t antall)
{
    const std::lock_guard<std::mutex> l(sentral().laas);
    const auto legg = [antall](uint32_t& n) { n = antall >= UT_VAKT_MANGE - n ? UT_VAKT_MANGE : n + antall; };
    if (inotifyMaske & IN_MODIFY)
        legg(m_EgneSkriv);
    if (inotifyMaske & IN_OPEN)
        legg(m_EgneAapn);
    if (inotifyMaske & IN_CLOSE_WRITE)
        legg(m_EgneLukk);
}

void UT_Filvakt::Hold(int fd)
{
    if (m_bLeie && fd != m_Fd)
        SlippLeie();
    struct stat st {};
    Sentral& s = sentral();
    const std::lock_guard<std::mutex> l(s.laas);
    m_Fd = fd;
    if (fd < 0 || m_MappeWd < 0 || ::fstat(fd, &st) != 0 ||
        (m_Wd >= 0 && static_cast<uint64_t>(st.st_dev) == m_Dev && static_cast<uint64_t>(st.st_ino) == m_Ino))
        return;
    // Another file: what the old one's watch still holds is the base's own
    // doing (its copy renamed over the name), and the new one is watched.
    const unsigned foer = m_Funn;
    s.les();
    m_Funn = foer;
    m_EgneSkriv = m_EgneAapn = m_EgneLukk = 0;
    m_bUkjentAapning = false;
    m_bSkannet = false;
    m_AndreHoldere.clear();
    slippFilvakt();
    settFilvakt();
}

bool UT_Filvakt::TaLeie()
{
    if (m_bLeie)
        return true;
    if (m_Fd < 0 || utenVakt)
        return false;
    // The kernel tells the holder of a lease of a break by a signal, SIGIO
    // unless told another, which would end a program that does not handle
    // it: one whose default is to be ignored, and then no one at all. The
    // break is asked for at each look instead.
    if (::fcntl(m_Fd, F_SETSIG, SIGURG) != 0 || ::fcntl(m_Fd, F_SETLEASE, F_WRLCK) != 0)
        return false;
    (void)::fcntl(m_Fd, F_SETOWN, 0);
    m_bLeie = true;
    traadensLeie = this;
    return true;
}

bool UT_Filvakt::LeieBrutt() const
{
    return m_bLeie && ::fcntl(m_Fd, F_GETLEASE) != F_WRLCK;
}

void UT_Filvakt::SlippLeie()
{
    if (!m_bLeie)
        return;
    (void)::fcntl(m_Fd, F_SETLEASE, F_UNLCK);
    m_bLeie = false;
    if (traadensLeie == this)
        traadensLeie = nullptr;
}

void UT_Filvakt::SettUten(bool uten)
{
    utenVakt = uten;
}

void UT_Filvakt::SlippTraadensLeie()
{
    if (traadensLeie)
        traadensLeie->SlippLeie();
}

void UT_Filvakt::ventTil(int ms, const std::function<bool()>& naadd)
{
    Sentral& s = sentral();
    const auto slutt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int fd = -1;
        {
            const std::lock_guard<std::mutex> l(s.laas);
            s.les();
            if (naadd() || m_Wd < 0)
                return;
            fd = s.fd;
        }
        const auto igjen =
            std::chrono::duration_cast<std::chrono::milliseconds>(slutt - std::chrono::steady_clock::now()).count();
        if (igjen <= 0 || fd < 0)
            return;
        // Another thread may read the queue meanwhile: looked at often.
        pollfd p{fd, POLLIN, 0};
        (void)::poll(&p, 1, static_cast<int>(std::min<long long>(igjen, 5)));
    }
}

void UT_Filvakt::VentPaaAnnen(int ms)
{
    const unsigned foer = Funn();
    ventTil(ms, [&] { return m_bUkjentAapning || m_Funn != foer; });
}

void UT_Filvakt::VentPaaAapning(int ms)
{
    ventTil(ms, [&] { return m_bUkjentAapning || (m_Funn & UT_VAKT_AAPNET) != 0; });
}

bool UT_Filvakt::NyeAndreHolderDen()
{
    // With no opening since the last asking, the holders are those found
    // then (a reader that keeps the file open is asked of once).
    {
        const std::lock_guard<std::mutex> l(sentral().laas);
        if (m_bSkannet && !m_bAapnetSidenSkann)
            return false;
        m_bSkannet = true;
        m_bAapnetSidenSkann = false;
    }
    std::vector<int> naa = andreSomHarDenAapen(m_Dev, m_Ino);
    const bool nye = !std::includes(m_AndreHoldere.begin(), m_AndreHoldere.end(), naa.begin(), naa.end());
    m_AndreHoldere = std::move(naa);
    return nye;
}
