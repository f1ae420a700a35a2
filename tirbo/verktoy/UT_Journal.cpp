#include "UT_Journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>

#include "FileLock.h"
#include "UT_Filvakt.h"
#include "UT_Format.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

constexpr char MAGI[8] = {'T', 'B', 'J', 'O', 'U', 'R', 'N', '2'};
// The first journals held only the old bytes: they cannot tell whose bytes
// the file holds now.
constexpr char MAGI_1[8] = {'T', 'B', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr uint32_t VERSJON = 2;
constexpr size_t HODE = 64;
constexpr size_t POSTHODE = 20;
constexpr int64_t STYKKE = 512;  // the pieces the new bytes are known by: a disk sector
constexpr size_t MAKS_POST = size_t{1} << 30;
constexpr size_t JOURNALBIT = size_t{1} << 20;  // bytes gathered before each write of the journal

// CRC-32 (the polynomial of zip and PNG), eight bytes a step.
uint32_t crc32(uint32_t c, const void* data, size_t n)
{
    static const auto tabell = [] {
        std::array<std::array<uint32_t, 256>, 8> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t k = i;
            for (int j = 0; j < 8; ++j)
                k = (k & 1) ? 0xEDB88320u ^ (k >> 1) : k >> 1;
            t[0][i] = k;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
        return t;
    }();
    const auto* p = static_cast<const unsigned char*>(data);
    c = ~c;
    for (; n >= 8; n -= 8, p += 8) {
        const uint32_t a = c ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
        c = tabell[7][a & 0xFF] ^ tabell[6][(a >> 8) & 0xFF] ^ tabell[5][(a >> 16) & 0xFF] ^ tabell[4][a >> 24] ^
            tabell[3][p[4]] ^ tabell[2][p[5]] ^ tabell[1][p[6]] ^ tabell[0][p[7]];
    }
    for (; n > 0; --n, ++p)
        c = tabell[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return ~c;
}

// The pieces of STYKKE bytes of the file that n bytes at pos cross.
size_t antStykker(int64_t pos, size_t n)
{
    if (n == 0)
        return 0;
    const int64_t slutt = pos + static_cast<int64_t>(n);
    return static_cast<size_t>((slutt + STYKKE - 1) / STYKKE - pos / STYKKE);
}

// Calls gjor(offset, length) for each of those pieces, offsets from pos.
template <class F>
void hvertStykke(int64_t pos, size_t n, F&& gjor)
{
    for (size_t fra = 0; fra < n;) {
        const int64_t p = pos + static_cast<int64_t>(fra);
        const size_t del = std::min<size_t>(n - fra, static_cast<size_t>(STYKKE - p % STYKKE));
        gjor(fra, del);
        fra += del;
    }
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
    std::mutex laas;                 // for underveis
    std::function<void()> underveis;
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
    if (type != UT_STEG_BLIKK)
        k.teller.fetch_add(1, std::memory_order_relaxed);
    if ((k.typer.load(std::memory_order_relaxed) & type) == 0)
        return false;
    const int32_t n = k.n.load(std::memory_order_relaxed);
    if (n <= 0 || k.valgte.fetch_add(1, std::memory_order_relaxed) + 1 != n)
        return false;
    std::function<void()> underveis;
    {
        const std::lock_guard<std::mutex> l(k.laas);
        underveis = std::move(k.underveis);
        k.underveis = nullptr;
    }
    if (!underveis)
        return true;
    // Another program run from here, in the writer's thread, would wait for
    // the writer's lease until the kernel broke it.
    UT_Filvakt::SlippTraadensLeie();
    underveis();
    return false;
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
            // A write cut short: what lies before a sector's boundary about
            // half way through it reaches the file.
            const int64_t kutt = (pos + static_cast<int64_t>(n / 2)) / STYKKE * STYKKE - pos;
            if (kutt > 0 && ::pwrite(fd, p, static_cast<size_t>(kutt), pos) < 0)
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

// The state a write gives the file, from its state read just after the
// write's last byte: the length the write gave it, and the one time a write
// sets as both its modification and its status change time. Another
// program's change since the write (a touch -r, a chmod, an edit in place)
// moves one of them on its own or moves them again, so that the file is no
// longer in this state.
UT_FILSTAT egenTilstand(UT_FILSTAT skrevet, int64_t lengde)
{
    skrevet.storrelse = lengde;
    skrevet.mtidNs = skrevet.ctidNs;
    return skrevet;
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
void fjern(const std::u16string& sti, int egne)
{
    const int r = UT_FjernSidefil(sti, egne);
    if (r == 0 || r == ENOENT)
        return;
    const int fd = UT_AapneSidefil(sti, egne, UT_SIDEFIL::Skriv, nullptr);
    if (fd >= 0) {
        (void)::ftruncate(fd, 0);
        ::close(fd);
    }
}

// The journal read back: its head and records, and whether they fit the file.
struct Journal {
    int64_t gammelLengde = 0, nyLengde = 0;
    struct Post {
        int64_t pos;
        const char* gamle;
        size_t n;
        bool bak;             // beyond the new length
        const char* summer;   // a checksum of the new bytes of each piece
    };
    std::vector<Post> poster;
};

enum class Tolket { Uferdig, Gammel, Ugyldig, Hel };

Tolket tolk(const std::string& j, Journal& ut)
{
    if (j.size() >= sizeof MAGI_1 && std::memcmp(j.data(), MAGI_1, sizeof MAGI_1) == 0 && j.size() >= 48 &&
        crc32(0, j.data(), 44) == get32(&j[44]))
        return Tolket::Gammel;
    if (j.size() < HODE || std::memcmp(j.data(), MAGI, sizeof MAGI) != 0 || get32(&j[8]) != VERSJON ||
        get32(&j[12]) != HODE || crc32(0, j.data(), HODE - 4) != get32(&j[HODE - 4]))
        return Tolket::Uferdig;
    ut.gammelLengde = static_cast<int64_t>(get64(&j[32]));
    ut.nyLengde = static_cast<int64_t>(get64(&j[40]));
    const uint64_t lengde = get64(&j[48]);
    const uint32_t ant = get32(&j[56]);
    // Not all of it reached the disk: the file was not touched yet.
    if (j.size() < lengde)
        return Tolket::Uferdig;
    if (j.size() != lengde || ut.gammelLengde < 0 || ut.nyLengde < 0)
        return Tolket::Ugyldig;
    size_t p = HODE;
    for (uint32_t i = 0; i < ant; ++i) {
        if (j.size() - p < POSTHODE)
            return Tolket::Ugyldig;
        const int64_t pos = static_cast<int64_t>(get64(&j[p]));
        const size_t n = get32(&j[p + 8]);
        const uint32_t art = get32(&j[p + 12]);
        if (pos < 0 || art > 1 || n > MAKS_POST)
            return Tolket::Ugyldig;
        const size_t summer = art == 0 ? 4 * antStykker(pos, n) : 0;
        if (j.size() - p - POSTHODE < n + summer)
            return Tolket::Ugyldig;
        uint32_t c = crc32(0, &j[p], 16);
        c = crc32(c, &j[p + POSTHODE], n + summer);
        if (c != get32(&j[p + 16]))
            return Tolket::Ugyldig;
        ut.poster.push_back({pos, &j[p + POSTHODE], n, art == 1, &j[p + POSTHODE + n]});
        p += POSTHODE + n + summer;
    }
    return p == j.size() ? Tolket::Hel : Tolket::Ugyldig;
}

// Whether the file (fd, of the given length) holds what the journal was
// written for: the old length, the new one or one between (the room being
// taken), and in every piece of every range the old bytes or the new.
bool passer(int fd, int64_t lengde, const Journal& j)
{
    const int64_t lavest = std::min(j.gammelLengde, j.nyLengde), hoyest = std::max(j.gammelLengde, j.nyLengde);
    if (lengde != j.gammelLengde && lengde != j.nyLengde && !(j.nyLengde > j.gammelLengde && lengde > lavest && lengde < hoyest))
        return false;
    std::string fil;
    for (const Journal::Post& p : j.poster) {
        if (p.bak && lengde <= p.pos)
            continue;  // cut away: as the change left it
        if (lesBytes(fd, p.pos, static_cast<int64_t>(p.n), fil) != 0 || fil.size() != p.n)
            return false;
        if (p.bak) {
            if (std::memcmp(fil.data(), p.gamle, p.n) != 0)
                return false;
            continue;
        }
        bool ok = true;
        size_t i = 0;
        hvertStykke(p.pos, p.n, [&](size_t fra, size_t del) {
            ok = ok && (std::memcmp(fil.data() + fra, p.gamle + fra, del) == 0 ||
                        crc32(0, fil.data() + fra, del) == get32(p.summer + 4 * i));
            ++i;
        });
        if (!ok)
            return false;
    }
    return true;
}

// Keeps the journal under the first free name of its own beside it; the
// name, or empty and the error number when it could not be moved.
std::u16string leggBort(const std::u16string& sti, int egne, int& feil)
{
    const std::u16string js = UT_JournalSti(sti);
    for (int n = 1; n < 1000; ++n) {
        const std::u16string ny = UT_JournalLagtBort(sti, n);
        feil = UT_GiSidefilNavn(js, ny, egne, false);
        if (feil == 0)
            return ny;
        if (feil != EEXIST)
            break;
    }
    return {};
}

// The stream's own position over the change.
struct StromPos {
    UT_JournalFil* j;
    int64_t pos;
    // The stream's buffer when it is larger than the default: glibc takes
    // a size only with a buffer of the caller's.
    std::unique_ptr<char[]> buffer;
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
    {
        const std::lock_guard<std::mutex> l(k.laas);
        k.underveis = nullptr;
    }
    k.n = feil.n;
}

void UT_SettSkrivekrok(int32_t n, uint8_t typer, std::function<void()> underveis)
{
    Krok& k = krok();
    k.typer = typer;
    k.stopp = false;
    k.teller = 0;
    k.valgte = 0;
    {
        const std::lock_guard<std::mutex> l(k.laas);
        k.underveis = std::move(underveis);
    }
    k.n = n;
}

int32_t UT_AntSkrivesteg()
{
    return krok().teller.load();
}

int32_t UT_AntValgteSteg()
{
    return krok().valgte.load();
}

int UT_SkrivSteg(int fd, const char* data, size_t n, int64_t pos)
{
    return skriv(fd, data, n, pos);
}

int UT_SynkSteg(int fd)
{
    return synk(fd);
}

int UT_SynkMappeSteg(const std::filesystem::path& mappe)
{
    const int d = ::open(mappe.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return errno;
    const int e = synk(d);
    ::close(d);
    return e;
}

int UT_NavnSteg()
{
    if (rammes(UT_STEG_NAVN)) {
        if (krok().stopp)
            stoppHer();
        return krok().feil;
    }
    return 0;
}

int UT_KatalogSteg()
{
    // Not chosen, it leaves the count of a write's steps as it was.
    if ((krok().typer.load(std::memory_order_relaxed) & UT_STEG_KATALOG) == 0)
        return 0;
    if (rammes(UT_STEG_KATALOG)) {
        if (krok().stopp)
            stoppHer();
        return krok().feil;
    }
    return 0;
}

void UT_LeseSteg()
{
    if ((krok().typer.load(std::memory_order_relaxed) & UT_STEG_LES) == 0)
        return;
    if (rammes(UT_STEG_LES) && krok().stopp)
        stoppHer();
}

namespace {
std::atomic<bool> utenOmbytting{false};
}

void UT_SettUtenOmbytting(bool uten)
{
    utenOmbytting = uten;
}

int UT_ByttNavn(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (utenOmbytting)
        return ENOTSUP;
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    const int e = errno;
    return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP ? ENOTSUP : e;
}

int UT_GiNavnSteg(const std::filesystem::path& fra, const std::filesystem::path& til)
{
    if (const int e = UT_NavnSteg())
        return e;
    return ::rename(fra.c_str(), til.c_str()) == 0 ? 0 : errno;
}

std::u16string UT_JournalSti(const std::u16string& sti)
{
    return sti + u".journal";
}

std::u16string UT_JournalLagtBort(const std::u16string& sti, int n)
{
    return UT_Fmt(u"%s.ikke-spilt-%d", UT_JournalSti(sti), n);
}

int UT_SpillAvJournal(const std::u16string& sti, std::u16string* hva, int* feil, int egne,
                      const UT_EtterSkriving& etter)
{
    if (hva)
        hva->clear();
    int ubrukt = 0;
    if (!feil)
        feil = &ubrukt;
    *feil = 0;
    const std::u16string jsti = UT_JournalSti(sti);
    const std::string js = bytesti(jsti);
    struct stat jst {};
    if (::lstat(js.c_str(), &jst) != 0) {
        if (errno == ENOENT)
            return UT_JOURNAL_INGEN;
        *feil = errno;
        return UT_JOURNAL_IGJEN;
    }
    if (!S_ISREG(jst.st_mode)) {
        // A link (or anything else) planted at the journal's name is no
        // journal of the base, and is never followed.
        fjern(jsti, egne);
        if (hva)
            *hva = UT_Fmt(u"%s var ingen journal (en lenke eller annet som ikke er en fil) og er fjernet\n", jsti);
        return UT_JOURNAL_INGEN;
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
            // The journal of a file that is gone is kept aside all the same.
            const std::u16string bort = leggBort(sti, egne, *feil);
            if (bort.empty())
                return UT_JOURNAL_IGJEN;
            if (hva)
                *hva = UT_Fmt(u"%s finnes ikke; journalen %s er ikke spilt av, men lagt til side som %s", sti,
                              jsti, bort);
            return UT_JOURNAL_LAGT_BORT;
        }
        *feil = errno;
        return UT_JOURNAL_IGJEN;
    }
    struct Lukk {
        int fd;
        ~Lukk() { ::close(fd); }
    } lukk{fd};
    if (!plat::lockFile(fd, plat::LockKind::Exclusive, 5, 100)) {
        *feil = EACCES;
        return UT_JOURNAL_IGJEN;
    }
    const int fdj = UT_AapneSidefil(jsti, egne, UT_SIDEFIL::Les, feil);
    if (fdj < 0) {
        if (*feil == ENOENT) {
            *feil = 0;
            return UT_JOURNAL_INGEN;
        }
        return UT_JOURNAL_IGJEN;
    }
    std::string j;
    const bool lest = ::fstat(fdj, &jst) == 0 && lesBytes(fdj, 0, static_cast<int64_t>(jst.st_size), j) == 0;
    ::close(fdj);
    if (!lest) {
        *feil = EIO;
        return UT_JOURNAL_IGJEN;
    }
    Journal journal;
    const Tolket t = tolk(j, journal);
    if (t == Tolket::Uferdig) {
        // Never whole: the change it began never touched the file.
        fjern(jsti, egne);
        return UT_JOURNAL_INGEN;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *feil = errno;
        return UT_JOURNAL_IGJEN;
    }
    if (t != Tolket::Hel || !passer(fd, static_cast<int64_t>(st.st_size), journal)) {
        // Not the bytes it was written for (another file, or this one
        // changed since): never written over them, and never thrown away.
        const std::u16string bort = leggBort(sti, egne, *feil);
        if (bort.empty())
            return UT_JOURNAL_IGJEN;
        if (hva)
            *hva = UT_Fmt(u"Journalen %s passer ikke til %s (filen er endret eller byttet ut siden skrivingen ble "
                          u"avbrutt) og er ikke spilt av; den er lagt til side som %s, og filen leses som den er",
                          jsti, sti, bort);
        return UT_JOURNAL_LAGT_BORT;
    }
    if (skrivefeil) {
        *feil = skrivefeil;
        return UT_JOURNAL_IGJEN;
    }
    for (const Journal::Post& p : journal.poster)
        if ((*feil = skriv(fd, p.gamle, p.n, p.pos)) != 0)
            return UT_JOURNAL_IGJEN;
    if ((*feil = kutt(fd, journal.gammelLengde)) != 0 || (*feil = synk(fd)) != 0)
        return UT_JOURNAL_IGJEN;
    if (etter) {
        UT_FILSTAT s;
        if (!UT_LesFilstat(fd, &s))
            *feil = errno ? errno : EIO;
        else
            *feil = etter(s);
        if (*feil != 0)
            return UT_JOURNAL_IGJEN;
    }
    fjern(jsti, egne);
    if (hva)
        *hva = UT_Fmt(u"En uferdig skriving til %s ble angret fra journalen (%d deler, lengde %lld)\n", sti,
                      static_cast<int>(journal.poster.size()), static_cast<long long>(journal.gammelLengde));
    return UT_JOURNAL_SPILT;
}

std::unique_ptr<UT_JournalFil> UT_JournalFil::Start(const std::u16string& sti, int* feil, int egne, int* gammel,
                                                    std::u16string* hva, UT_Filvakt* vakt)
{
    *feil = 0;
    // What other programs did since the caller's last write, before this
    // change's own steps.
    // The base's own readings between its writes open and close the file
    // (for update); another program's write there the watch tells as such.
    if (vakt) {
        (void)vakt->Blikk(false, false);
        vakt->Glem(UT_Filvakt::UT_VAKT_LUKKET);
        // This change's openings and closes of the file below, and a
        // playback's writes, are the base's. Told before they are made: any
        // thread's look may read the kernel's events of them.
        vakt->Egen(IN_OPEN | IN_CLOSE_WRITE | IN_MODIFY, UT_Filvakt::UT_VAKT_MANGE);
    }
    // A journal left by a change that could not be undone comes first.
    std::u16string tekst;
    const int r = UT_SpillAvJournal(sti, &tekst, feil, egne);
    if (gammel)
        *gammel = r;
    if (hva)
        *hva = tekst;
    if (r < 0)
        return nullptr;
    std::unique_ptr<UT_JournalFil> j(new UT_JournalFil);
    j->m_Sti = sti;
    j->m_JournalSti = UT_JournalSti(sti);
    j->m_Egne = egne;
    struct stat st {};
    // The lock of the file that stands at the name: one that took its place
    // while the lock was waited for (a file made its own again) is the file.
    for (int runde = 0;; ++runde) {
        j->m_fd = ::open(bytesti(sti).c_str(), O_RDWR | O_CLOEXEC);
        if (j->m_fd < 0) {
            *feil = errno;
            return nullptr;
        }
        if (!plat::lockFile(j->m_fd, plat::LockKind::Exclusive, 5, 100)) {
            *feil = EACCES;
            return nullptr;
        }
        if (::fstat(j->m_fd, &st) != 0) {
            *feil = errno;
            return nullptr;
        }
        struct stat navn {};
        if (runde == 8 || ::stat(bytesti(sti).c_str(), &navn) != 0 ||
            (navn.st_dev == st.st_dev && navn.st_ino == st.st_ino))
            break;
        ::close(j->m_fd);
    }
    // Watched before its state is taken: whatever another program does
    // from now on is told, the state tells what it did before.
    if (vakt) {
        vakt->Hold(j->m_fd);
        (void)vakt->Blikk(false, false);
        j->m_pVakt = vakt;
    } else {
        j->m_pEgenVakt = std::make_unique<UT_Filvakt>(j->m_fd, UT_TilPath(sti));
        j->m_pVakt = j->m_pEgenVakt.get();
    }
    UT_LesFilstat(j->m_fd, &j->m_StatFor);
    j->m_Stat = j->m_StatFor;
    j->m_GammelLengde = j->m_MinLengde = j->m_Lengde = static_cast<int64_t>(st.st_size);
    return j;
}

UT_JournalFil::~UT_JournalFil()
{
    lukk();
}

void UT_JournalFil::lukk()
{
    if (m_fd < 0)
        return;
    // The lease goes before the descriptor it is on.
    if (m_pVakt) {
        m_pVakt->SlippLeie();
        m_pVakt->Egen(IN_CLOSE_WRITE);
    }
    ::close(m_fd);
    m_fd = -1;
    if (m_pVakt) {
        m_pVakt->Hold(-1);
        (void)m_pVakt->Blikk(false, false);
    }
}

void UT_JournalFil::SettDirekte()
{
    m_bDirekte = true;
    // No one's text yet: nothing to keep from another program.
    if (m_pVakt)
        m_pVakt->Hold(-1);
    m_pVakt = nullptr;
    m_pEgenVakt.reset();
}

void UT_JournalFil::GodtaStatus(const UT_FILSTAT& naa)
{
    if (!UT_SammeFilOgLengde(naa, m_StatFor))
        return;
    m_StatFor = naa;
}

unsigned UT_JournalFil::Blikk(bool navn)
{
    return m_pVakt ? m_pVakt->Blikk(navn) : 0u;
}

unsigned UT_JournalFil::TaFunn(bool navn)
{
    if (!m_pVakt)
        return 0;
    const unsigned funn = m_pVakt->Blikk(navn);
    m_pVakt->Nullstill();
    m_Fremmed = funn;
    return funn;
}

uint64_t UT_JournalFil::Lenker() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? static_cast<uint64_t>(st.st_nlink) : 0;
}

UT_FILSTAT UT_JournalFil::Naa() const
{
    UT_FILSTAT naa;
    if (m_fd >= 0)
        UT_LesFilstat(m_fd, &naa);
    return naa;
}

bool UT_JournalFil::SomVedStart() const
{
    UT_FILSTAT naa;
    return m_fd >= 0 && UT_LesFilstat(m_fd, &naa) && UT_UendretFil(naa, m_StatFor);
}

int UT_JournalFil::GjorFilenEgen()
{
    if (m_fd < 0)
        return EBADF;
    // The copy takes the bytes the change was made over, or none.
    if (!SomVedStart() || Blikk() != 0)
        return EAGAIN;
    int feil = 0;
    // The copy's rename over the name and the close of the old file are the
    // base's doing, whoever reads the kernel's events of them.
    const unsigned foer = m_pVakt ? m_pVakt->Funn() : 0u;
    const int ny = UT_GjorFilEgen(m_Sti, m_fd, &feil);
    if (ny < 0)
        return feil;
    if (m_pVakt) {
        m_pVakt->SlippLeie();
        m_pVakt->Egen(IN_CLOSE_WRITE);
    }
    ::close(m_fd);
    m_fd = ny;
    if (m_pVakt) {
        m_pVakt->Hold(m_fd);
        m_pVakt->Tilbake(foer);
    }
    UT_LesFilstat(m_fd, &m_StatFor);
    m_Stat = m_StatFor;
    return 0;
}

std::FILE* UT_JournalFil::Strom()
{
    auto* s = new StromPos{this, 0, nullptr};
    std::FILE* f = ::fopencookie(s, "r+", cookie_io_functions_t{lesStrom, skrivStrom, sokStrom, lukkStrom});
    if (!f) {
        delete s;
    } else if (m_bDirekte) {
        // A file built in one go is written in large pieces. The buffer goes
        // with the cookie, which fclose drops after its last write.
        constexpr size_t storrelse = size_t{1} << 18;
        s->buffer = std::make_unique_for_overwrite<char[]>(storrelse);
        std::setvbuf(f, s->buffer.get(), _IOFBF, storrelse);
    }
    return f;
}

std::FILE* UT_JournalFil::FilensStrom() const
{
    // An opening of the file breaks the lease, the base's own too; and the
    // watch is told that this opening is the base's.
    if (m_pVakt) {
        m_pVakt->SlippLeie();
        (void)m_pVakt->Blikk();
        m_pVakt->Egen(IN_OPEN);
    }
    const int fd = UT_AapneSammeFil(m_fd);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

void UT_JournalFil::SettLengde(int64_t lengde)
{
    lengde = std::max<int64_t>(lengde, 0);
    if (m_bDirekte) {
        if (const int r = kutt(m_fd, lengde); r != 0 && m_iDirekteFeil == 0)
            m_iDirekteFeil = r;
        m_Lengde = lengde;
        return;
    }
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
    if (m_bDirekte) {
        std::string b;
        if (lesBytes(m_fd, pos, static_cast<int64_t>(n), b) != 0)
            return 0;
        std::memcpy(buf, b.data(), b.size());
        if (b.size() < n)
            std::memset(buf + b.size(), 0, n - b.size());
        return n;
    }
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
    if (m_bDirekte) {
        if (const int r = skriv(m_fd, buf, n, pos); r != 0 && m_iDirekteFeil == 0)
            m_iDirekteFeil = r;
        m_Lengde = std::max(m_Lengde, slutt);
        return;
    }
    auto it = m_Endret.upper_bound(pos);
    if (it != m_Endret.begin()) {
        auto f = std::prev(it);
        if (f->first + static_cast<int64_t>(f->second.size()) >= pos)
            it = f;
    }
    if (it != m_Endret.end() && it->first <= pos && it->first + static_cast<int64_t>(it->second.size()) >= slutt) {
        // Within one range already changed.
        std::memcpy(it->second.data() + (pos - it->first), buf, n);
    } else if (it != m_Endret.end() && it->first + static_cast<int64_t>(it->second.size()) == pos &&
               (std::next(it) == m_Endret.end() || std::next(it)->first > slutt)) {
        // On from the end of a range (text written one line after the
        // other): no bytes laid out twice.
        it->second.append(buf, n);
        m_Omfang += static_cast<int64_t>(n);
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

int UT_JournalFil::gamlePoster(std::vector<Post>& poster)
{
    // What lies between the old end of the file's own bytes and its ends is
    // zeros in the change (Les): written as such, so that every byte of the
    // new length is the file's old byte or a changed one.
    for (int64_t p = m_MinLengde, til = std::min(m_Lengde, m_GammelLengde); p < til;) {
        auto it = m_Endret.upper_bound(p);
        if (it != m_Endret.begin()) {
            const auto f = std::prev(it);
            if (f->first + static_cast<int64_t>(f->second.size()) > p) {
                p = f->first + static_cast<int64_t>(f->second.size());
                continue;
            }
        }
        const int64_t hull = std::min(til, it != m_Endret.end() ? it->first : til) - p;
        Skriv(p, std::string(static_cast<size_t>(hull), '\0').data(), static_cast<size_t>(hull));
        p += hull;
    }
    // The old bytes of each range within the old length; what a cut removes
    // is one range more, with no new bytes.
    const auto legg = [&](int64_t pos, int64_t n, const char* nye) -> int {
        for (int64_t fra = 0; fra < n;) {
            const int64_t del = std::min<int64_t>(n - fra, static_cast<int64_t>(MAKS_POST));
            Post p{pos + fra, {}, nye ? nye + fra : nullptr};
            if (const int r = lesBytes(m_fd, p.pos, del, p.gamle))
                return r;
            if (static_cast<int64_t>(p.gamle.size()) != del)
                return EIO;
            poster.push_back(std::move(p));
            fra += del;
        }
        return 0;
    };
    for (const auto& [pos, bytes] : m_Endret) {
        const int64_t til = std::min(pos + static_cast<int64_t>(bytes.size()), m_GammelLengde);
        if (pos < til)
            if (const int r = legg(pos, til - pos, bytes.data()))
                return r;
    }
    if (m_Lengde < m_GammelLengde)
        return legg(m_Lengde, m_GammelLengde - m_Lengde, nullptr);
    return 0;
}

int UT_JournalFil::skrivJournal(const std::vector<Post>& poster)
{
    struct stat st {};
    const unsigned modus = ::fstat(m_fd, &st) == 0 ? (st.st_mode & 0666) : 0644;
    int feil = 0;
    const int fd = UT_AapneSidefil(m_JournalSti, m_Egne, UT_SIDEFIL::Ny, &feil, modus);
    if (fd < 0)
        return feil;
    struct Lukk {
        int fd;
        ~Lukk() { ::close(fd); }
    } lukk{fd};
    uint64_t lengde = HODE;
    for (const Post& p : poster)
        lengde += POSTHODE + p.gamle.size() + (p.nye ? 4 * antStykker(p.pos, p.gamle.size()) : 0);
    std::string buf(HODE, '\0');
    std::memcpy(buf.data(), MAGI, sizeof MAGI);
    put32(&buf[8], VERSJON);
    put32(&buf[12], HODE);
    put64(&buf[16], m_StatFor.dev);
    put64(&buf[24], m_StatFor.ino);
    put64(&buf[32], static_cast<uint64_t>(m_GammelLengde));
    put64(&buf[40], static_cast<uint64_t>(m_Lengde));
    put64(&buf[48], lengde);
    put32(&buf[56], static_cast<uint32_t>(poster.size()));
    put32(&buf[HODE - 4], crc32(0, buf.data(), HODE - 4));
    int64_t pos = 0;
    auto tom = [&]() {
        const int r = skriv(fd, buf.data(), buf.size(), pos);
        pos += static_cast<int64_t>(buf.size());
        buf.clear();
        return r;
    };
    std::string summer;
    for (const Post& p : poster) {
        const size_t n = p.gamle.size();
        summer.clear();
        if (p.nye)
            hvertStykke(p.pos, n, [&](size_t fra, size_t del) {
                char c[4];
                put32(c, crc32(0, p.nye + fra, del));
                summer.append(c, 4);
            });
        char h[POSTHODE];
        put64(h, static_cast<uint64_t>(p.pos));
        put32(h + 8, static_cast<uint32_t>(n));
        put32(h + 12, p.nye ? 0 : 1);
        uint32_t c = crc32(0, h, 16);
        c = crc32(c, p.gamle.data(), n);
        c = crc32(c, summer.data(), summer.size());
        put32(h + 16, c);
        buf.append(h, POSTHODE);
        if (buf.size() + n > JOURNALBIT) {
            if (const int r = tom())
                return r;
            if (const int r = skriv(fd, p.gamle.data(), n, pos))
                return r;
            pos += static_cast<int64_t>(n);
        } else {
            buf.append(p.gamle);
        }
        buf.append(summer);
        if (buf.size() > JOURNALBIT)
            if (const int r = tom())
                return r;
    }
    if (!buf.empty())
        if (const int r = tom())
            return r;
    if (const int r = synk(fd))
        return r;
    return synkKatalog(bytesti(m_JournalSti));
}

int UT_JournalFil::tilbake(const std::vector<Post>& poster)
{
    for (const Post& p : poster)
        if (const int r = skriv(m_fd, p.gamle.data(), p.gamle.size(), p.pos))
            return r;
    if (const int r = kutt(m_fd, m_GammelLengde))
        return r;
    return synk(m_fd);
}

namespace {
// A step that found the file moved since the base's last look.
constexpr int FLYTTET = -1;
// How long the opening of a program that broke the lease is waited for.
constexpr int LEIE_BRUTT_VENT_MS = 2000;
// How long another process that holds the file where no lease could be had
// (a new one) is given to end its opening.
constexpr int ANNEN_AAPNER_VENT_MS = 50;
} // namespace

int64_t UT_JournalFil::lengdeEtter(int64_t grense, bool reservert) const
{
    int64_t lengde = reservert ? m_Lengde : m_GammelLengde;
    for (auto it = m_Endret.begin(); it != m_Endret.end() && it->first < grense; ++it)
        lengde = std::max(lengde, it->first + static_cast<int64_t>(it->second.size()));
    return lengde;
}

bool UT_JournalFil::egneStaar(const UT_FILSTAT& naa, int64_t grense, bool reservert) const
{
    const int64_t lengde = lengdeEtter(grense, reservert);
    if (naa.storrelse != lengde || naa.dev != m_StatFor.dev || naa.ino != m_StatFor.ino)
        return false;
    std::string fil;
    for (auto it = m_Endret.begin(); it != m_Endret.end() && it->first < grense; ++it)
        if (lesBytes(m_fd, it->first, static_cast<int64_t>(it->second.size()), fil) != 0 || fil != it->second)
            return false;
    // The room taken at the end holds zeros where nothing is written yet.
    if (lengde <= m_GammelLengde)
        return true;
    if (lesBytes(m_fd, m_GammelLengde, lengde - m_GammelLengde, fil) != 0 ||
        static_cast<int64_t>(fil.size()) != lengde - m_GammelLengde)
        return false;
    for (auto it = m_Endret.begin(); it != m_Endret.end() && it->first < grense; ++it) {
        const int64_t fra = std::max(it->first, m_GammelLengde);
        const int64_t til = it->first + static_cast<int64_t>(it->second.size());
        if (fra < til)
            std::memset(fil.data() + (fra - m_GammelLengde), 0, static_cast<size_t>(til - fra));
    }
    return std::all_of(fil.begin(), fil.end(), [](char c) { return c == 0; });
}

bool UT_JournalFil::angre(const std::vector<Post>& poster, int64_t grense, bool reservert)
{
    // As a journal is played back: only where every piece the base wrote
    // holds its old bytes or its new ones, and the room it took at the end
    // holds its bytes or zeros (the other program's change lies elsewhere),
    // are the new ones taken out. Where the other program wrote over the
    // base's bytes (a copy over the file), its text is its own, left as it is.
    const int64_t lengde = lengdeEtter(grense, reservert);
    UT_FILSTAT naa;
    if (!UT_LesFilstat(m_fd, &naa) || naa.dev != m_StatFor.dev || naa.ino != m_StatFor.ino)
        return false;
    std::string fil;
    if (lengde > m_GammelLengde) {
        if (naa.storrelse != lengde || lesBytes(m_fd, m_GammelLengde, lengde - m_GammelLengde, fil) != 0 ||
            static_cast<int64_t>(fil.size()) != lengde - m_GammelLengde)
            return false;
        std::string egen(fil.size(), '\0');
        for (auto it = m_Endret.begin(); it != m_Endret.end() && it->first < grense; ++it) {
            const int64_t fra = std::max(it->first, m_GammelLengde);
            const int64_t til = it->first + static_cast<int64_t>(it->second.size());
            if (fra < til)
                std::memcpy(egen.data() + (fra - m_GammelLengde), it->second.data() + (fra - it->first),
                            static_cast<size_t>(til - fra));
        }
        if (fil != egen)
            return false;
    } else if (naa.storrelse < m_GammelLengde) {
        return false;
    }
    // The pieces to give their old bytes back: (position, old bytes, length).
    std::vector<std::tuple<int64_t, const char*, size_t>> tilbake;
    for (const Post& p : poster) {
        if (!p.nye || p.pos >= grense)
            continue;
        if (lesBytes(m_fd, p.pos, static_cast<int64_t>(p.gamle.size()), fil) != 0 || fil.size() != p.gamle.size())
            return false;
        bool passer = true;
        hvertStykke(p.pos, fil.size(), [&](size_t fra, size_t del) {
            if (std::memcmp(fil.data() + fra, p.nye + fra, del) == 0)
                tilbake.emplace_back(p.pos + static_cast<int64_t>(fra), p.gamle.data() + fra, del);
            else if (std::memcmp(fil.data() + fra, p.gamle.data() + fra, del) != 0)
                passer = false;
        });
        if (!passer)
            return false;
    }
    if (m_pVakt)
        m_pVakt->Egen(IN_MODIFY, UT_Filvakt::UT_VAKT_MANGE);
    for (const auto& [pos, gamle, n] : tilbake)
        (void)skriv(m_fd, gamle, n, pos);
    if (lengde > m_GammelLengde)
        (void)kutt(m_fd, m_GammelLengde);
    return true;
}

void UT_JournalFil::tellEgne(const std::vector<Post>& poster, int64_t grense)
{
    m_EgneIgjen = 0;
    m_EgneIgjenPos = -1;
    std::string fil;
    // Piece by piece, what the base changed and the file holds as the base
    // wrote it: what the other program wrote over is its own, and a piece
    // the base wrote as it was is no change of the base's.
    const auto tell = [&](int64_t pos, const char* nye, const char* gamle, size_t n) {
        if (lesBytes(m_fd, pos, static_cast<int64_t>(n), fil) != 0)
            return;
        hvertStykke(pos, std::min(fil.size(), n), [&](size_t fra, size_t del) {
            if (std::memcmp(fil.data() + fra, nye + fra, del) != 0 ||
                (gamle && std::memcmp(gamle + fra, nye + fra, del) == 0))
                return;
            if (m_EgneIgjenPos < 0 || pos + static_cast<int64_t>(fra) < m_EgneIgjenPos)
                m_EgneIgjenPos = pos + static_cast<int64_t>(fra);
            m_EgneIgjen += static_cast<int64_t>(del);
        });
    };
    for (const Post& p : poster)
        if (p.nye && p.pos < grense)
            tell(p.pos, p.nye, p.gamle.data(), p.gamle.size());
    // Beyond the old length every byte is a change of the base's.
    for (auto it = m_Endret.begin(); it != m_Endret.end() && it->first < grense; ++it) {
        const int64_t fra = std::max(it->first, m_GammelLengde);
        const int64_t til = it->first + static_cast<int64_t>(it->second.size());
        if (fra < til)
            tell(fra, it->second.data() + (fra - it->first), nullptr, static_cast<size_t>(til - fra));
    }
}

int UT_JournalFil::skrivInn(const std::vector<Post>& poster, bool medJournal,
                            const std::function<bool(const UT_FILSTAT&)>& godtaStatus, UT_FILSTAT& etter)
{
    // The room at the end is taken before any old byte is overwritten, so
    // that a full disk stops the change before it begins (without the
    // journal nothing is to be undone); what the change cuts away goes
    // last, so that until then every byte of the file is old or new.
    const bool vokser = medJournal && m_Lengde > m_GammelLengde;
    const bool kuttes = m_Lengde < m_GammelLengde;
    UT_Filvakt* const vakt = m_pVakt;
    const bool vaktVirker = vakt && vakt->Virker();
    // Without the watch, the state the file must be in before each step:
    // the one it had when the change began (or as the caller found its
    // bytes to be since), then the one the base's last step gave it, read
    // right after that step.
    UT_FILSTAT kjent = m_StatFor;
    for (int omgang = 0;; ++omgang) {
        auto neste = m_Endret.begin();  // the first range not written
        bool reservert = false;
        UT_FILSTAT naa;
        // Each step of the base's looked at just before it. The watch has
        // told, in order, whatever another program did since the last look
        // (a copy over the file, an edit in place, a touch, a save or a
        // removal at its name), also while this thread waited for a core
        // between that look and this one; a lease broken means that another
        // program waits to open the file. Without the watch only the state
        // tells, and a change in the same instant as a step, between its
        // look and the look after it, leaves the state that step gives.
        const auto steg = [&](auto&& gjor) -> int {
            if (rammes(UT_STEG_BLIKK)) {
                if (krok().stopp)
                    stoppHer();
                return krok().feil;
            }
            if (vakt && (vakt->LeieBrutt() || vakt->Blikk() != 0)) {
                if (!UT_LesFilstat(m_fd, &naa))
                    return errno ? errno : EIO;
                return FLYTTET;
            }
            if (!vaktVirker) {
                if (!UT_LesFilstat(m_fd, &naa))
                    return errno ? errno : EIO;
                if (!UT_UendretFil(naa, kjent))
                    return FLYTTET;
            }
            // Told before it is made: any thread's look may read its event.
            if (vakt)
                vakt->Egen(IN_MODIFY);
            if (const int e = gjor())
                return e;
            if (vaktVirker)
                return 0;
            return UT_LesFilstat(m_fd, &kjent) ? 0 : errno ? errno : EIO;
        };
        int r = 0;
        if (vokser && (r = steg([&] { return reserver(m_fd, m_GammelLengde, m_Lengde - m_GammelLengde); })) == 0)
            reservert = true;
        for (; r == 0 && neste != m_Endret.end(); ++neste)
            if ((r = steg([&] { return skriv(m_fd, neste->second.data(), neste->second.size(), neste->first); })) != 0)
                break;
        if (r == 0 && kuttes)
            r = steg([&] { return kutt(m_fd, m_Lengde); });
        // A change of its length alone, with no journal to take the room by.
        if (r == 0 && !vokser && !kuttes && m_Endret.empty())
            r = steg([] { return 0; });
        if (r == 0) {
            // The state the last step gave, read right after it.
            if (vaktVirker && !UT_LesFilstat(m_fd, &kjent))
                return errno ? errno : EIO;
            etter = kjent;
            return 0;
        }
        if (r != FLYTTET)
            return r;
        // Moved since the base's last look: another program's doing.
        const int64_t grense = neste == m_Endret.end() ? INT64_MAX : neste->first;
        if (reservert || neste != m_Endret.begin()) {
            if (!egneStaar(naa, grense, reservert)) {
                // Its bytes are not all the base's: what is the base's goes,
                // where the other program changed only other bytes; what it
                // wrote over is its own, and the base says what of its own
                // may stand in it.
                if (!angre(poster, grense, reservert))
                    tellEgne(poster, grense);
                UT_LesFilstat(m_fd, &m_Stat);
                m_Fremmed = vakt ? vakt->Blikk(true) : 0u;
                return ESTALE;
            }
            // What the base wrote stands: it is taken out again, so that the
            // file is as it was when the change began and its text can be
            // looked at as then. The change then begins anew.
            if (vakt)
                vakt->Egen(IN_MODIFY, UT_Filvakt::UT_VAKT_MANGE);
            for (const Post& p : poster)
                if (p.nye && p.pos < grense)
                    if (const int e = skriv(m_fd, p.gamle.data(), p.gamle.size(), p.pos))
                        return e;
            if (lengdeEtter(grense, reservert) > m_GammelLengde)
                if (const int e = kutt(m_fd, m_GammelLengde))
                    return e;
            if (!UT_LesFilstat(m_fd, &naa))
                return errno ? errno : EIO;
        }
        if (vakt && vakt->HarLeie()) {
            // The program that asked to open the file does so now; its
            // opening (a copy empties the file in it) is waited for before
            // the file is looked at.
            const bool brutt = vakt->LeieBrutt();
            vakt->SlippLeie();
            if (brutt) {
                vakt->VentPaaAapning(LEIE_BRUTT_VENT_MS);
                if (!UT_LesFilstat(m_fd, &naa))
                    return errno ? errno : EIO;
            }
        }
        // Where only its status moved (a touch, a change of rights or owner,
        // a new link), or another program only opened it, the caller looks
        // at the bytes; a name that no longer leads to the file, and a file
        // that keeps moving, are not written into.
        // What the watch saw until now is what the look at the text finds;
        // what it sees from now on is looked at anew.
        const unsigned funn = vakt ? vakt->Blikk(true) : 0u;
        if (vakt)
            vakt->Nullstill();
        if (omgang >= 3 || (funn & UT_Filvakt::UT_VAKT_NAVN) || naa.storrelse < 0 ||
            !UT_SammeFilOgLengde(naa, m_StatFor) || !godtaStatus || !godtaStatus(naa)) {
            m_Stat = naa;
            m_Fremmed = funn | (vakt ? vakt->Blikk(true) : 0u);
            return ESTALE;
        }
        // Unless the file was made its own meanwhile (GjorFilenEgen): the
        // copy's state is then the one the change goes on over.
        GodtaStatus(naa);
        kjent = m_StatFor;
    }
}

int UT_JournalFil::Fullfor(bool medJournal, const UT_EtterSkriving& etter,
                           const std::function<bool(const UT_FILSTAT&)>& godtaStatus)
{
    if (m_fd < 0)
        return EBADF;
    struct Lukk {
        UT_JournalFil& j;
        ~Lukk() { j.lukk(); }
    } lukk{*this};
    m_Fremmed = 0;
    m_bSkrevetFoerFremmed = false;
    m_EgneIgjen = 0;
    m_EgneIgjenPos = -1;
    if (m_bDirekte) {
        UT_LesFilstat(m_fd, &m_Stat);
        return m_iDirekteFeil;
    }
    if (!Endrer())
        return 0;
    // Another program's opening of the file waits until the write is done,
    // where the file system gives a lease (its opening before now the watch
    // has told).
    // Where it cannot be had, another process holds the file: one that has
    // just begun to open it (a copy empties it in its opening) is given the
    // moment to, so that the first look sees what it does.
    if (m_pVakt && !m_pVakt->TaLeie() && m_pVakt->Virker() && m_pVakt->NyeAndreHolderDen())
        m_pVakt->VentPaaAnnen(ANNEN_AAPNER_VENT_MS);

    std::vector<Post> poster;
    if (const int r = gamlePoster(poster)) {
        // Old bytes that are not there (a file cut or emptied since, as a
        // copy over it does) are another program's change, not a failed read.
        if (UT_FILSTAT naa; UT_LesFilstat(m_fd, &naa) && !UT_UendretFil(naa, m_StatFor)) {
            m_Stat = naa;
            return ESTALE;
        }
        return r;
    }
    if (medJournal) {
        if (const int r = skrivJournal(poster)) {
            // Nothing of the file was touched.
            fjern(m_JournalSti, m_Egne);
            return r;
        }
    }
    UT_FILSTAT skrevet;
    int r = skrivInn(poster, medJournal, godtaStatus, skrevet);
    if (r == ESTALE) {
        // What is left of the base's bytes was taken out again (skrivInn):
        // the file is the other program's.
        if (medJournal)
            fjern(m_JournalSti, m_Egne);
        return ESTALE;
    }
    // The state the base takes as its own is the one read right after its
    // last byte, not after the flush: a change another program makes while
    // the flush waits for the disk is then no longer taken for the base's.
    if (r == 0)
        m_Stat = egenTilstand(skrevet, m_Lengde);
    // The state the bytes give the file is told with the flush that takes
    // them to the disk (which moves no time), while the journal stands.
    if (r == 0 && etter) {
        r = etter(m_Stat);
        if (r != 0 && !medJournal)
            return r;
    }
    if (r == 0 && medJournal)
        r = synk(m_fd);
    // The last look, once every byte is in the file and on the disk: the
    // queue, the descriptor and the name. Another program's change found
    // only now (it wrote, cut, replaced or removed the file meanwhile or
    // right after) leaves the file its own: the change is written, but is
    // not the file's any more, and is no success. A program that only
    // opened the file, or changed its status, waits for the lease or is
    // looked at by the next write.
    if (r == 0 && m_pVakt) {
        const unsigned funn = m_pVakt->Blikk(true);
        if (funn & (UT_Filvakt::UT_VAKT_SKREVET | UT_Filvakt::UT_VAKT_LUKKET | UT_Filvakt::UT_VAKT_NAVN |
                    UT_Filvakt::UT_VAKT_TAPT)) {
            if (medJournal)
                fjern(m_JournalSti, m_Egne);
            m_Fremmed = funn;
            m_bSkrevetFoerFremmed = true;
            UT_LesFilstat(m_fd, &m_Stat);
            m_Endret.clear();
            m_Omfang = 0;
            return ESTALE;
        }
    }
    if (r != 0) {
        if (!medJournal)
            return r;
        if (tilbake(poster) == 0)
            fjern(m_JournalSti, m_Egne);
        else
            m_bIgjen = true;
        UT_LesFilstat(m_fd, &m_Stat);
        return r;
    }
    if (medJournal)
        fjern(m_JournalSti, m_Egne);
    m_Endret.clear();
    m_Omfang = 0;
    return 0;
}
