#include "UT_Journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "FileLock.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

constexpr char MAGI[8] = {'T', 'B', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr uint32_t VERSJON = 1;
constexpr size_t HODE = 48;
constexpr size_t POSTHODE = 16;
constexpr size_t JOURNALBIT = size_t{1} << 20;  // bytes gathered before each write of the journal

uint32_t crc32(uint32_t c, const void* data, size_t n)
{
    static const std::array<uint32_t, 256> tabell = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t k = i;
            for (int j = 0; j < 8; ++j)
                k = (k & 1) ? 0xEDB88320u ^ (k >> 1) : k >> 1;
            t[i] = k;
        }
        return t;
    }();
    const auto* p = static_cast<const unsigned char*>(data);
    c = ~c;
    for (size_t i = 0; i < n; ++i)
        c = tabell[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

void put64(char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}
void put32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}
uint64_t get64(const char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
uint32_t get32(const char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// The test hook. The counter counts every step, so that a test can learn
// how many steps a change takes and then stop at each of them.
struct Krok {
    std::atomic<int32_t> n{0};
    std::atomic<uint8_t> typer{UT_STEG_ALLE};
    std::atomic<bool> stopp{false};
    std::atomic<int> feil{EIO};
    std::atomic<int32_t> teller{0};  // every step
    std::atomic<int32_t> valgte{0};  // the steps of the kinds chosen
};
Krok& krok()
{
    static Krok k;
    return k;
}

// Whether this step is the one the hook hits; with stopp the process ends.
bool rammes(uint8_t type)
{
    Krok& k = krok();
    k.teller.fetch_add(1, std::memory_order_relaxed);
    if ((k.typer.load(std::memory_order_relaxed) & type) == 0)
        return false;
    const int32_t n = k.n.load(std::memory_order_relaxed);
    return n > 0 && k.valgte.fetch_add(1, std::memory_order_relaxed) + 1 == n;
}
[[noreturn]] void stoppHer()
{
    ::raise(SIGKILL);
    std::abort();  // not reached
}

int skriv(int fd, const char* p, size_t n, int64_t pos)
{
    if (rammes(UT_STEG_SKRIV)) {
        if (krok().stopp) {
            // A write cut short: half of it reaches the file.
            if (n / 2 > 0 && ::pwrite(fd, p, n / 2, pos) < 0)
                stoppHer();
            stoppHer();
        }
        return krok().feil;
    }
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, p, n, pos);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (r == 0)
            return EIO;
        p += r;
        n -= static_cast<size_t>(r);
        pos += r;
    }
    return 0;
}

int synk(int fd)
{
    if (rammes(UT_STEG_SYNK)) {
        if (krok().stopp)
            stoppHer();
        return krok().feil;
    }
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int kutt(int fd, int64_t lengde)
{
    if (rammes(UT_STEG_KUTT)) {
        if (krok().stopp)
            stoppHer();
        return krok().feil;
    }
    while (::ftruncate(fd, lengde) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int reserver(int fd, int64_t pos, int64_t n)
{
    if (rammes(UT_STEG_RESERVER)) {
        if (krok().stopp)
            stoppHer();
        return krok().feil;
    }
    // A file system without the call gets its blocks written by the library.
    return ::posix_fallocate(fd, pos, n);
}

// The folder's entry of a new journal reaches the disk with the journal.
int synkKatalog(const std::string& fil)
{
    const size_t skille = fil.find_last_of('/');
    const std::string katalog = skille == std::string::npos ? "." : skille == 0 ? "/" : fil.substr(0, skille);
    const int fd = ::open(katalog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? 0 : errno;
    const int r = synk(fd);
    ::close(fd);
    // A file system that cannot flush a folder (some network mounts) keeps
    // its entries its own way; that is no failed write.
    return r == EINVAL || r == ENOTSUP || r == EBADF ? 0 : r;
}

std::string bytesti(const std::u16string& sti)
{
    return UT_TilPath(sti).string();
}

// n bytes of the file from pos (fewer at its end): 0 or the error number.
int lesBytes(int fd, int64_t pos, int64_t n, std::string& ut)
{
    ut.assign(static_cast<size_t>(n), '\0');
    size_t lest = 0;
    while (lest < ut.size()) {
        const ssize_t r = ::pread(fd, ut.data() + lest, ut.size() - lest, pos + static_cast<int64_t>(lest));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        if (r == 0)
            break;
        lest += static_cast<size_t>(r);
    }
    ut.resize(lest);
    return 0;
}

// A journal whose file is gone, or that was never whole, is emptied if it
// cannot be removed: it must never be played back over a later change.
void fjern(const std::string& sti)
{
    if (::unlink(sti.c_str()) == 0 || errno == ENOENT)
        return;
    const int fd = ::open(sti.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// The stream's own position over the change.
struct StromPos {
    UT_JournalFil* j;
    int64_t pos;
};

ssize_t lesStrom(void* c, char* buf, size_t n)
{
    auto* s = static_cast<StromPos*>(c);
    const size_t r = s->j->Les(s->pos, buf, n);
    s->pos += static_cast<int64_t>(r);
    return static_cast<ssize_t>(r);
}

ssize_t skrivStrom(void* c, const char* buf, size_t n)
{
    auto* s = static_cast<StromPos*>(c);
    try {
        s->j->Skriv(s->pos, buf, n);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    s->pos += static_cast<int64_t>(n);
    return static_cast<ssize_t>(n);
}

int sokStrom(void* c, off64_t* pos, int hvorfra)
{
    auto* s = static_cast<StromPos*>(c);
    const int64_t fra = hvorfra == SEEK_SET ? 0 : hvorfra == SEEK_CUR ? s->pos : s->j->Lengde();
    const int64_t ny = fra + static_cast<int64_t>(*pos);
    if (ny < 0) {
        errno = EINVAL;
        return -1;
    }
    s->pos = ny;
    *pos = ny;
    return 0;
}

int lukkStrom(void* c)
{
    delete static_cast<StromPos*>(c);
    return 0;
}

} // namespace

void UT_SettSkrivefeil(const UT_SKRIVEFEIL& feil)
{
    Krok& k = krok();
    k.typer = feil.typer;
    k.stopp = feil.stopp;
    k.feil = feil.feil;
    k.teller = 0;
    k.valgte = 0;
    k.n = feil.n;
}

int32_t UT_AntSkrivesteg()
{
    return krok().teller.load();
}

std::u16string UT_JournalSti(const std::u16string& sti)
{
    return sti + u".journal";
}

int UT_SpillAvJournal(const std::u16string& sti, std::u16string* hva, int* feil)
{
    if (hva)
        hva->clear();
    int ubrukt = 0;
    if (!feil)
        feil = &ubrukt;
    *feil = 0;
    const std::string js = bytesti(UT_JournalSti(sti));
    struct stat jst {};
    if (::stat(js.c_str(), &jst) != 0) {
        if (errno == ENOENT)
            return 0;
        *feil = errno;
        return -1;
    }
    // The journal is judged only under the file's lock: a writer holds it
    // from before its journal is begun until after it is removed, so that a
    // journal being written is neither taken for a torn one and removed nor
    // read half and played back over the finished write.
    int skrivefeil = 0;
    int fd = ::open(bytesti(sti).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        skrivefeil = errno;
        fd = ::open(bytesti(sti).c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (errno == ENOENT) {
            fjern(js);
            return 0;
        }
        *feil = errno;
        return -1;
    }
    struct Lukk {
        int fd;
        ~Lukk() { ::close(fd); }
    } lukk{fd};
    if (!plat::lockFile(fd, plat::LockKind::Exclusive, 5, 100)) {
        *feil = EACCES;
        return -1;
    }
    const int fdj = ::open(js.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdj < 0) {
        if (errno == ENOENT)
            return 0;
        *feil = errno;
        return -1;
    }
    std::string j;
    const bool lest = ::fstat(fdj, &jst) == 0 && lesBytes(fdj, 0, static_cast<int64_t>(jst.st_size), j) == 0;
    ::close(fdj);
    if (!lest) {
        *feil = EIO;
        return -1;
    }
    // A head that is not whole: the change never touched the file.
    if (j.size() < HODE || std::memcmp(j.data(), MAGI, sizeof MAGI) != 0 || get32(&j[8]) != VERSJON ||
        get32(&j[12]) != HODE || crc32(0, j.data(), HODE - 4) != get32(&j[HODE - 4])) {
        fjern(js);
        return 0;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *feil = errno;
        return -1;
    }
    if (static_cast<uint64_t>(st.st_dev) != get64(&j[16]) || static_cast<uint64_t>(st.st_ino) != get64(&j[24])) {
        // The file was replaced since: the old bytes are not its own.
        if (hva)
            *hva = UT_Fmt(u"Journalen %s hører til en annen fil enn %s og er fjernet uten å bli spilt av\n",
                          UT_JournalSti(sti), sti);
        fjern(js);
        return 0;
    }
    if (skrivefeil) {
        *feil = skrivefeil;
        return -1;
    }
    const int64_t gammelLengde = static_cast<int64_t>(get64(&j[32]));
    struct Post {
        int64_t pos;
        const char* data;
        size_t n;
    };
    std::vector<Post> poster;
    for (size_t p = HODE; p + POSTHODE <= j.size();) {
        const int64_t pos = static_cast<int64_t>(get64(&j[p]));
        const size_t n = get32(&j[p + 8]);
        if (n > j.size() - p - POSTHODE)
            break;
        uint32_t c = crc32(0, &j[p], 12);
        c = crc32(c, &j[p + POSTHODE], n);
        if (c != get32(&j[p + 12]))
            break;
        poster.push_back({pos, &j[p + POSTHODE], n});
        p += POSTHODE + n;
    }
    // Backwards: where a range was written twice the first old bytes win.
    for (auto it = poster.rbegin(); it != poster.rend(); ++it)
        if ((*feil = skriv(fd, it->data, it->n, it->pos)) != 0)
            return -1;
    if ((*feil = kutt(fd, gammelLengde)) != 0 || (*feil = synk(fd)) != 0)
        return -1;
    fjern(js);
    if (hva)
        *hva = UT_Fmt(u"En uferdig skriving til %s ble angret fra journalen (%d deler, lengde %lld)\n", sti,
                      static_cast<int>(poster.size()), static_cast<long long>(gammelLengde));
    return 1;
}

std::unique_ptr<UT_JournalFil> UT_JournalFil::Start(const std::u16string& sti, int* feil)
{
    *feil = 0;
    // A journal left by a change that could not be undone comes first.
    std::u16string hva;
    if (UT_SpillAvJournal(sti, &hva, feil) < 0)
        return nullptr;
    std::unique_ptr<UT_JournalFil> j(new UT_JournalFil);
    j->m_Sti = sti;
    j->m_JournalSti = bytesti(UT_JournalSti(sti));
    j->m_fd = ::open(bytesti(sti).c_str(), O_RDWR | O_CLOEXEC);
    if (j->m_fd < 0) {
        *feil = errno;
        return nullptr;
    }
    if (!plat::lockFile(j->m_fd, plat::LockKind::Exclusive, 5, 100)) {
        *feil = EACCES;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(j->m_fd, &st) != 0) {
        *feil = errno;
        return nullptr;
    }
    UT_LesFilstat(j->m_fd, &j->m_StatFor);
    j->m_Stat = j->m_StatFor;
    j->m_GammelLengde = j->m_MinLengde = j->m_Lengde = static_cast<int64_t>(st.st_size);
    return j;
}

UT_JournalFil::~UT_JournalFil()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::FILE* UT_JournalFil::Strom()
{
    auto* s = new StromPos{this, 0};
    std::FILE* f = ::fopencookie(s, "r+", cookie_io_functions_t{lesStrom, skrivStrom, sokStrom, lukkStrom});
    if (!f)
        delete s;
    return f;
}

void UT_JournalFil::SettLengde(int64_t lengde)
{
    lengde = std::max<int64_t>(lengde, 0);
    if (lengde < m_Lengde) {
        auto it = m_Endret.lower_bound(lengde);
        if (it != m_Endret.begin()) {
            auto f = std::prev(it);
            if (f->first + static_cast<int64_t>(f->second.size()) > lengde) {
                m_Omfang -= f->first + static_cast<int64_t>(f->second.size()) - lengde;
                f->second.resize(static_cast<size_t>(lengde - f->first));
            }
        }
        for (auto k = it; k != m_Endret.end(); ++k)
            m_Omfang -= static_cast<int64_t>(k->second.size());
        m_Endret.erase(it, m_Endret.end());
        m_MinLengde = std::min(m_MinLengde, lengde);
    }
    m_Lengde = lengde;
}

size_t UT_JournalFil::Les(int64_t pos, char* buf, size_t n) const
{
    if (pos >= m_Lengde || n == 0)
        return 0;
    n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_Lengde - pos));
    const int64_t slutt = pos + static_cast<int64_t>(n);
    auto it = m_Endret.upper_bound(pos);
    if (it != m_Endret.begin()) {
        auto f = std::prev(it);
        if (f->first + static_cast<int64_t>(f->second.size()) > pos)
            it = f;
    }
    int64_t p = pos;
    while (p < slutt) {
        if (it != m_Endret.end() && it->first <= p) {
            const int64_t eSlutt = std::min(slutt, it->first + static_cast<int64_t>(it->second.size()));
            std::memcpy(buf + (p - pos), it->second.data() + (p - it->first), static_cast<size_t>(eSlutt - p));
            p = eSlutt;
            ++it;
            continue;
        }
        const int64_t til = it != m_Endret.end() ? std::min(slutt, it->first) : slutt;
        // The file's own bytes, as far as they are left; zeros beyond.
        int64_t q = p;
        const int64_t filTil = std::min(til, m_MinLengde);
        while (q < filTil) {
            const ssize_t r = ::pread(m_fd, buf + (q - pos), static_cast<size_t>(filTil - q), q);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            q += r;
        }
        if (q < til)
            std::memset(buf + (q - pos), 0, static_cast<size_t>(til - q));
        p = til;
    }
    return n;
}

void UT_JournalFil::Skriv(int64_t pos, const char* buf, size_t n)
{
    if (n == 0)
        return;
    const int64_t slutt = pos + static_cast<int64_t>(n);
    auto it = m_Endret.upper_bound(pos);
    if (it != m_Endret.begin()) {
        auto f = std::prev(it);
        if (f->first + static_cast<int64_t>(f->second.size()) >= pos)
            it = f;
    }
    if (it != m_Endret.end() && it->first <= pos && it->first + static_cast<int64_t>(it->second.size()) >= slutt) {
        // Within one range already changed.
        std::memcpy(it->second.data() + (pos - it->first), buf, n);
    } else {
        // The new bytes join every range they overlap or touch.
        int64_t start = pos, s = slutt;
        auto fra = it;
        for (auto k = it; k != m_Endret.end() && k->first <= slutt; ++k) {
            start = std::min(start, k->first);
            s = std::max(s, k->first + static_cast<int64_t>(k->second.size()));
            m_Omfang -= static_cast<int64_t>(k->second.size());
        }
        std::string ny;
        auto k = fra;
        if (k != m_Endret.end() && k->first == start && start <= pos) {
            ny = std::move(k->second);
            ++k;
        }
        ny.resize(static_cast<size_t>(s - start));
        for (; k != m_Endret.end() && k->first <= slutt; ++k)
            std::memcpy(ny.data() + (k->first - start), k->second.data(), k->second.size());
        std::memcpy(ny.data() + (pos - start), buf, n);
        m_Omfang += static_cast<int64_t>(ny.size());
        m_Endret.erase(fra, k);
        m_Endret.emplace(start, std::move(ny));
    }
    m_Lengde = std::max(m_Lengde, slutt);
}

int UT_JournalFil::skrivJournal(const std::vector<std::pair<int64_t, std::string>>& gamle)
{
    struct stat st {};
    const mode_t modus = ::fstat(m_fd, &st) == 0 ? (st.st_mode & 0666) : 0644;
    const int fd = ::open(m_JournalSti.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modus);
    if (fd < 0)
        return errno;
    struct Lukk {
        int fd;
        ~Lukk() { ::close(fd); }
    } lukk{fd};
    std::string buf(HODE, '\0');
    std::memcpy(buf.data(), MAGI, sizeof MAGI);
    put32(&buf[8], VERSJON);
    put32(&buf[12], HODE);
    put64(&buf[16], m_StatFor.dev);
    put64(&buf[24], m_StatFor.ino);
    put64(&buf[32], static_cast<uint64_t>(m_GammelLengde));
    put32(&buf[HODE - 4], crc32(0, buf.data(), HODE - 4));
    int64_t pos = 0;
    auto tom = [&]() {
        const int r = skriv(fd, buf.data(), buf.size(), pos);
        pos += static_cast<int64_t>(buf.size());
        buf.clear();
        return r;
    };
    for (const auto& [p, bytes] : gamle) {
        // A record's length is 32 bits: a longer range goes in pieces.
        for (size_t fra = 0; fra < bytes.size();) {
            const size_t n = std::min<size_t>(bytes.size() - fra, size_t{1} << 30);
            char h[POSTHODE];
            put64(h, static_cast<uint64_t>(p + static_cast<int64_t>(fra)));
            put32(h + 8, static_cast<uint32_t>(n));
            uint32_t c = crc32(0, h, 12);
            c = crc32(c, bytes.data() + fra, n);
            put32(h + 12, c);
            buf.append(h, POSTHODE);
            if (buf.size() + n > JOURNALBIT) {
                if (const int r = tom())
                    return r;
                if (const int r = skriv(fd, bytes.data() + fra, n, pos))
                    return r;
                pos += static_cast<int64_t>(n);
            } else {
                buf.append(bytes.data() + fra, n);
            }
            fra += n;
        }
    }
    if (!buf.empty())
        if (const int r = tom())
            return r;
    if (const int r = synk(fd))
        return r;
    return synkKatalog(m_JournalSti);
}

int UT_JournalFil::tilbake(const std::vector<std::pair<int64_t, std::string>>& gamle)
{
    for (auto it = gamle.rbegin(); it != gamle.rend(); ++it)
        if (const int r = skriv(m_fd, it->second.data(), it->second.size(), it->first))
            return r;
    if (const int r = kutt(m_fd, m_GammelLengde))
        return r;
    return synk(m_fd);
}

int UT_JournalFil::Fullfor(bool medJournal)
{
    if (m_fd < 0)
        return EBADF;
    struct Lukk {
        int& fd;
        ~Lukk()
        {
            ::close(fd);
            fd = -1;
        }
    } lukk{m_fd};
    if (m_Endret.empty() && m_Lengde == m_GammelLengde && m_MinLengde == m_GammelLengde)
        return 0;

    // The old bytes of every range the change touches, and what a cut removes.
    std::vector<std::pair<int64_t, std::string>> gamle;
    for (const auto& [pos, bytes] : m_Endret) {
        const int64_t til = std::min(pos + static_cast<int64_t>(bytes.size()), m_MinLengde);
        if (pos >= til)
            continue;
        std::string g;
        if (const int r = lesBytes(m_fd, pos, til - pos, g))
            return r;
        gamle.emplace_back(pos, std::move(g));
    }
    if (m_MinLengde < m_GammelLengde) {
        std::string g;
        if (const int r = lesBytes(m_fd, m_MinLengde, m_GammelLengde - m_MinLengde, g))
            return r;
        gamle.emplace_back(m_MinLengde, std::move(g));
    }

    if (medJournal) {
        if (const int r = skrivJournal(gamle)) {
            // Nothing of the file was touched.
            fjern(m_JournalSti);
            return r;
        }
    }
    int r = 0;
    int64_t naa = m_GammelLengde;
    if (m_MinLengde < naa && (r = kutt(m_fd, m_MinLengde)) == 0)
        naa = m_MinLengde;
    // The room at the end is taken before any old byte is overwritten, so
    // that a full disk stops the change before it begins.
    if (r == 0 && m_Lengde > naa && (r = reserver(m_fd, naa, m_Lengde - naa)) == 0)
        naa = m_Lengde;
    for (auto it = m_Endret.begin(); r == 0 && it != m_Endret.end(); ++it) {
        r = skriv(m_fd, it->second.data(), it->second.size(), it->first);
        naa = std::max(naa, it->first + static_cast<int64_t>(it->second.size()));
    }
    if (r == 0 && naa != m_Lengde)
        r = kutt(m_fd, m_Lengde);
    if (r == 0 && medJournal)
        r = synk(m_fd);
    if (r != 0) {
        if (!medJournal)
            return r;
        if (tilbake(gamle) == 0)
            fjern(m_JournalSti);
        else
            m_bIgjen = true;
        UT_LesFilstat(m_fd, &m_Stat);
        return r;
    }
    if (medJournal)
        fjern(m_JournalSti);
    m_Endret.clear();
    m_Omfang = 0;
    UT_LesFilstat(m_fd, &m_Stat);
    return 0;
}
