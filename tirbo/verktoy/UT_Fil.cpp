/*
 * Opens, locks, measures, reads and writes the library's files. UT_OpenFile turns the access and
 * existence rules into a Modus, which aapne carries out, trying again while another process holds
 * the file. Lines come from two raw readers, lesRaaLinje with a byte limit and UT_LesLinjeBytes
 * without one; line-end removal, decoding and the skipping of paused blocks are built on top of
 * them. The int-returning line readers give 0 for a line, 1 at end of file and a negative number
 * on failure. The writers judge success by the stream's error flag.
 */
#include "UT_Fil.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "CTirboTjenester.h"
#include "FileLock.h"
#include "TirboFelles.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

void* UT_malloc(size_t storrelse)
{
    // malloc(0) may return null, which would look like lack of memory, so at least one byte is
    // asked for.
    void* p = std::malloc(storrelse ? storrelse : 1);
    if (!p) {
        HL_Logg(u"Feil ved allokering av minne (UT_malloc), programmet avbrytes!\n");
        throw std::bad_alloc();
    }
    return p;
}

void* UT_realloc(void* minne, size_t storrelse)
{
    // A size of 0 could free the block instead of resizing it. When this fails the old block still
    // exists and still belongs to the caller.
    void* p = std::realloc(minne, storrelse ? storrelse : 1);
    if (!p) {
        HL_Logg(u"Feil ved allokering av minne (UT_realloc)\n");
        throw std::bad_alloc();
    }
    return p;
}

namespace {

// Ny creates or empties, Oppdater keeps the content and starts at its end, and Ingen means that
// the rules gave no way to open.
enum class Modus { Ingen, Les, Ny, Oppdater };

// The failure of an open whose file another process holds (its lock).
constexpr int LAAST = -2;

// Opens the path in the mode; 0 or the error number of the failure (LAAST
// for a lock another holds). Writers lock the file before they empty it, so
// that a file another process holds is never cut.
int aapne(const std::string& sti, Modus modus, std::FILE*& fil)
{
    fil = nullptr;
    const int flagg = modus == Modus::Les ? O_RDONLY : modus == Modus::Ny ? (O_RDWR | O_CREAT) : O_RDWR;
    const int fd = ::open(sti.c_str(), flagg | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    if (modus != Modus::Les) {
        if (!plat::lockFile(fd, plat::LockKind::Exclusive)) {
            ::close(fd);
            return LAAST;
        }
        if (modus == Modus::Ny && ::ftruncate(fd, 0) != 0) {
            // Kept before close, which may overwrite errno.
            const int e = errno;
            ::close(fd);
            return e;
        }
    }
    fil = ::fdopen(fd, modus == Modus::Les ? "rb" : modus == Modus::Ny ? "w+b" : "r+b");
    // Until fdopen succeeds the descriptor must be closed by hand; afterwards the stream owns it
    // and fclose closes both.
    if (!fil) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    // "r+b" starts at the beginning, so without this step an update would write over the first
    // bytes.
    if (modus == Modus::Oppdater && ::fseeko(fil, 0, SEEK_END) != 0) {
        const int e = errno;
        std::fclose(fil);
        fil = nullptr;
        return e;
    }
    return 0;
}

} // namespace

// Returns an open stream that the caller must close, or null with the reason in feilnr: a system
// error number, or -1 for a combination of arguments that the mode table refuses. Every mode but
// Les takes an exclusive lock on the file.
std::FILE* UT_OpenFile(const char16_t* sti, const char16_t* standardEndelse, int16_t tilgang,
                       int16_t eksistens, int16_t* feilnr)
{
    int16_t ubrukt;
    if (!feilnr)
        feilnr = &ubrukt;
    *feilnr = 0;
    if (!sti || !sti[0]) {
        *feilnr = ENOENT;
        return nullptr;
    }
    std::u16string full = UT_UtvidSti(sti);
    if (full.empty()) {
        *feilnr = ENOENT;
        return nullptr;
    }
    if (standardEndelse && standardEndelse[0]) {
        // The default ending is added only to a name that has none: a path ending in "rapport"
        // with "txt" then ends in "rapport.txt".
        const UT_STIDELER d = UT_SplittSti(full);
        if (d.endelse.empty() && !d.navn.empty()) {
            full += u'.';
            full += standardEndelse;
        }
    }
    const std::filesystem::path p = UT_TilPath(full);

    std::error_code ec;
    const auto status = std::filesystem::status(p, ec);
    bool finnes = false;
    // These three errors mean that no file is found under the name, which the mode table handles
    // below. Others, such as a directory that may not be searched, are reported at once.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory &&
        ec != std::errc::filename_too_long) {
        *feilnr = static_cast<int16_t>(ec.value());
        return nullptr;
    }
    finnes = !ec && status.type() != std::filesystem::file_type::not_found;
    if (finnes && status.type() == std::filesystem::file_type::directory) {
        *feilnr = EISDIR;
        return nullptr;
    }

    // The mode table: access, existence rule and whether the file exists.
    Modus modus = Modus::Ingen;
    // Existence rule 0 accepts both cases, 1 demands that the file is there and 2 that it is not.
    if (tilgang < 0 || tilgang > 2 || eksistens < 0 || eksistens > 2) {
        *feilnr = -1;
    } else if (eksistens == 1 && !finnes) {
        *feilnr = 2;
    } else if (eksistens == 2 && finnes) {
        *feilnr = tilgang == 0 ? 17 : -1;
    } else if (!finnes) {
        // Reached only when the rule permits a missing file, which is then created, also for
        // access 0.
        modus = Modus::Ny;
    } else {
        modus = tilgang == 0 ? Modus::Les : tilgang == 1 ? Modus::Ny : Modus::Oppdater;
    }
    if (modus == Modus::Ingen) {
        if (*feilnr == 0)
            *feilnr = -1;
        return nullptr;
    }

    const std::string sti8 = p.native();
    const char16_t* venteLinje =
        modus == Modus::Les ? u"%d> (UT_OpenFile: _wfsopen, _SH_DENYNO, \"%s\") Venter 0.1 sek.\n"
                            : u"%d> (UT_OpenFile: _wfsopen, _SH_DENYWR, \"%s\") Venter 0.1 sek.\n";
    // Waiting helps only a file another holds, or a moment the system is
    // short of something; a file the process may not write (its rights, a
    // file system mounted for reading), or one that is not there, is
    // refused at once.
    const auto venter = [](int e) {
        return e == LAAST || e == EINTR || e == EAGAIN || e == EBUSY || e == ETXTBSY || e == EMFILE || e == ENFILE;
    };
    // Six attempts have five pauses of 100 ms between them, so the sleeping here adds up to about
    // half a second. LAAST is internal to this code, and the caller gets EACCES for it.
    constexpr int kForsok = 6;
    int feil = 0;
    for (int forsok = 1; forsok <= kForsok; ++forsok) {
        std::FILE* fil = nullptr;
        feil = aapne(sti8, modus, fil);
        if (feil == 0) {
            *feilnr = 0;
            return fil;
        }
        if (!venter(feil))
            break;
        if (forsok < kForsok) {
            HL_LoggFormatert(venteLinje, UT_TradNr(), full);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    *feilnr = static_cast<int16_t>(feil == LAAST ? EACCES : feil);
    return nullptr;
}

int UT_AapneSammeFil(int fd)
{
    if (fd < 0)
        return -1;
    // Opening through /proc gives a new open file with its own position, where dup would share the
    // position. It also reaches the same file after its name has been removed or given to another.
    return ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
}

int UT_FilPos64(std::FILE* fil, int64_t* posisjon)
{
    const off_t p = fil ? ::ftello(fil) : -1;
    if (posisjon)
        *posisjon = p;
    return p < 0 ? -1 : 0;
}

int UT_FilPos(std::FILE* fil, int32_t* posisjon)
{
    int64_t p = -1;
    const int r = UT_FilPos64(fil, &p);
    // A position past INT32_MAX, such as 2147483648, counts as a failure and is delivered as -1,
    // not cut to 32 bits.
    const bool ok = r == 0 && p <= INT32_MAX;
    if (posisjon)
        *posisjon = ok ? static_cast<int32_t>(p) : -1;
    return ok ? 0 : -1;
}

int UT_SettFilPos64(std::FILE* fil, int64_t posisjon)
{
    return fil && posisjon >= 0 && ::fseeko(fil, posisjon, SEEK_SET) == 0 ? 0 : -1;
}

int UT_SettFilPos(std::FILE* fil, int32_t posisjon)
{
    return UT_SettFilPos64(fil, posisjon);
}

int UT_Flush(std::FILE* fil)
{
    return fil && std::fflush(fil) == 0 ? 0 : -1;
}

int UT_FilStorrelse64(const char16_t* sti, int64_t* storrelse)
{
    if (!sti)
        return -1;
    struct stat st;
    if (::stat(UT_TilPath(sti).c_str(), &st) != 0)
        return -1;
    if (storrelse)
        *storrelse = st.st_size;
    return 0;
}

int UT_FilStorrelse(const char16_t* sti, int32_t* storrelse)
{
    int64_t s = 0;
    // A file of 3 GB fails here and leaves the caller's storrelse as it was.
    if (UT_FilStorrelse64(sti, &s) != 0 || s > INT32_MAX)
        return -1;
    if (storrelse)
        *storrelse = static_cast<int32_t>(s);
    return 0;
}

int UT_FilTid(const char16_t* sti, UT_FILTID* tid)
{
    if (!sti)
        return -1;
    struct stat st;
    if (::stat(UT_TilPath(sti).c_str(), &st) != 0)
        return -1;
    // A modification time of exactly 0 is taken as not set, and the status change time stands in
    // for it.
    const time_t t = st.st_mtime ? st.st_mtime : st.st_ctime;
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return -1;
    if (tid) {
        // The fields keep the counting of tm: years from 1900 and months from 0, so March 2024 is
        // stored as 124 and 2.
        tid->aar = static_cast<int16_t>(tm.tm_year);
        tid->maaned = static_cast<int16_t>(tm.tm_mon);
        tid->dag = static_cast<int16_t>(tm.tm_mday);
        tid->time = static_cast<int16_t>(tm.tm_hour);
        tid->minutt = static_cast<int16_t>(tm.tm_min);
        tid->sekund = static_cast<int16_t>(tm.tm_sec);
    }
    return 0;
}

namespace {

void fraStat(const struct stat& st, UT_FILSTAT* s)
{
    s->storrelse = static_cast<int64_t>(st.st_size);
    s->mtidNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s->dev = static_cast<uint64_t>(st.st_dev);
    s->ino = static_cast<uint64_t>(st.st_ino);
    s->ctidNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

} // namespace

// s must not be null. It is zeroed first, so after a failure it holds zeros and no values from an
// earlier call.
bool UT_LesFilstat(const char16_t* sti, UT_FILSTAT* s)
{
    *s = UT_FILSTAT{};
    struct stat st {};
    if (!sti || ::stat(UT_TilPath(sti).c_str(), &st) != 0)
        return false;
    fraStat(st, s);
    return true;
}

bool UT_LesFilstat(int fd, UT_FILSTAT* s)
{
    *s = UT_FILSTAT{};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    fraStat(st, s);
    return true;
}

bool UT_GiRettigheter(int fd, uint32_t modus, uint32_t eier, uint32_t gruppe)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // The owner first: a change of owner takes the set-id bits away.
    if ((st.st_uid != eier || st.st_gid != gruppe) && ::fchown(fd, eier, gruppe) != 0 && st.st_gid != gruppe)
        (void)::fchown(fd, static_cast<uid_t>(-1), gruppe);
    // The result tells only whether the mode was set. An owner or group that the process may not
    // change does not make the call fail.
    return ::fchmod(fd, static_cast<mode_t>(modus)) == 0;
}

UT_FILLAAS& UT_FILLAAS::operator=(UT_FILLAAS&& a) noexcept
{
    // Without this test a move onto itself would close the lock it is meant to keep. The source is
    // set to -1 so that one object alone closes the descriptor.
    if (this != &a) {
        Slipp();
        m_Fd = a.m_Fd;
        a.m_Fd = -1;
    }
    return *this;
}

int UT_FILLAAS::Ta(const char16_t* sti)
{
    Slipp();
    if (!sti)
        return EINVAL;
    const std::filesystem::path p = UT_TilPath(sti);
    // A few rounds: each replacement of the file while its lock was waited
    // for gives another file to lock.
    for (int runde = 0; runde < 8; ++runde) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return errno;
        if (!plat::lockFile(fd, plat::LockKind::Exclusive, 10, 50)) {
            // A lock held by another is reported as EACCES, the same number UT_OpenFile uses.
            // errno is read before close can change it.
            const int e = errno == EWOULDBLOCK ? EACCES : errno;
            ::close(fd);
            return e;
        }
        // The path may have been given to a new file during the wait. The lock then sits on the
        // old one and keeps nobody away from the new, so device and inode of both must agree
        // before the lock counts.
        struct stat holdt {}, navn {};
        if (::fstat(fd, &holdt) == 0 && ::stat(p.c_str(), &navn) == 0 && holdt.st_dev == navn.st_dev &&
            holdt.st_ino == navn.st_ino) {
            m_Fd = fd;
            return 0;
        }
        ::close(fd);
    }
    // The file was replaced in all eight rounds; giving up keeps the call from going on without
    // end.
    return EACCES;
}

// Closing the descriptor is the whole release. With -1 stored afterwards, a second call does
// nothing.
void UT_FILLAAS::Slipp()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
}

namespace {

// Reads one line of at most maks bytes (its end included) into buf. 0 a
// line, 1 end of file with nothing read, -1 a read error.
int lesRaaLinje(std::FILE* fil, size_t maks, std::string& buf)
{
    buf.clear();
    if (!fil || maks == 0)
        return -1;
    // The stream is locked once for the line, so the bytes can be read without a lock for each and
    // no other thread takes some of them.
    flockfile(fil);
    int c = 0;
    // A line longer than maks is cut there, and the rest comes as the next line.
    while (buf.size() < maks && (c = getc_unlocked(fil)) != EOF) {
        buf.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
        if (c == '\r') {
            // CR LF, or a lone CR: the byte after it belongs to the next line.
            const int d = getc_unlocked(fil);
            // When the CR took the last place, the LF is put back and opens the next read.
            if (d == '\n' && buf.size() < maks)
                buf.push_back('\n');
            else if (d != EOF)
                ungetc(d, fil);
            break;
        }
    }
    // The error flag stays set until someone clears it, so an error from an earlier read fails
    // this call too.
    const bool feil = std::ferror(fil) != 0;
    funlockfile(fil);
    if (feil)
        return -1;
    return buf.empty() ? 1 : 0;
}

// Whether the line of `lest` bytes just read began at the start of the file
// (asked only for lines that begin with a byte-order mark).
bool fraStart(std::FILE* fil, size_t lest)
{
    // A line of 12 bytes that ends at position 12 must have begun at 0. A byte put back by ungetc
    // is not counted in the position.
    const off_t p = ::ftello(fil);
    return p >= 0 && static_cast<size_t>(p) == lest;
}

// Removes the line end from lines of two or more bytes.
void fjernLinjeslutt(std::string& b)
{
    // A line of a single "\n" keeps it, while "\r\n" becomes empty.
    if (b.size() < 2)
        return;
    if (b[b.size() - 2] == '\r' && b.back() == '\n')
        b.resize(b.size() - 2);
    else if (b.back() == '\n' || b.back() == '\r')
        b.pop_back();
}

bool harBom(const std::string& b)
{
    return b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// One decoded line of at most maks bytes as UT_LesLinje delivers it.
int lesLinjeMaks(std::FILE* fil, size_t maks, std::u16string& linje)
{
    linje.clear();
    // One buffer for each thread, whose memory is used again from line to line.
    thread_local std::string buf;
    const int r = lesRaaLinje(fil, maks, buf);
    if (r != 0)
        return r;
    // Taken before the line end is removed, since fraStart compares it with the position in the
    // file.
    const size_t lest = buf.size();
    fjernLinjeslutt(buf);
    std::string_view v(buf);
    if (harBom(buf) && fraStart(fil, lest))
        v.remove_prefix(3);
    // A zero byte ends the text.
    const auto null = v.find('\0');
    if (null != std::string_view::npos)
        v = v.substr(0, null);
    UT_DekodLinje(v, linje);
    return 0;
}

int lesLinje(std::FILE* fil, int32_t N, std::u16string& linje)
{
    // N counts the closing zero, so at least 2 is needed to hold a character, and the reader gets
    // N - 1.
    if (N < 2) {
        linje.clear();
        return -1;
    }
    return lesLinjeMaks(fil, static_cast<size_t>(N - 1), linje);
}

void kopier(const std::u16string& linje, char16_t* mal)
{
    std::copy(linje.begin(), linje.end(), mal);
    mal[linje.size()] = 0;
}

} // namespace

int UT_LesLinje(std::FILE* fil, int32_t N, char16_t* mal)
{
    if (!mal || N < 1)
        return -1;
    thread_local std::u16string linje;
    const int r = lesLinje(fil, N, linje);
    // Copied whatever the result: at end of file or on an error the line is empty, so mal is still
    // closed with a zero.
    kopier(linje, mal);
    return r;
}

namespace {

// The significant-line reader over lines of at most maks bytes.
int lesLinjePause(std::FILE* fil, size_t maks, std::u16string& linje)
{
    if (maks == 0)
        return -1;
    // Names of the blocks now open, innermost last; this is what lets blocks stand inside each
    // other.
    std::vector<std::u16string> blokker;
    int tilstand = 0; // 0 normal, 1 just after an end marker, 2 after a start marker
    std::u16string navn;
    for (;;) {
        const int r = lesLinjeMaks(fil, maks, linje);
        // End of file with a block still open gives -4, and 1 only when all are closed.
        if (r == 1)
            return blokker.empty() ? 1 : -4;
        if (r != 0)
            return -1;
        size_t start = 0;
        while (start < linje.size() && UT_ErBlank(linje[start]))
            ++start;
        const bool tom = start >= linje.size();
        const int merke = UT_PauseMerke(linje, navn);
        if (merke == 1) {
            blokker.push_back(navn);
            tilstand = 2;
            continue;
        }
        if (merke == 2) {
            if (blokker.empty())
                return -2;
            // An end marker must carry the name of the innermost open block, else -3; with no
            // block open it has already given -2.
            if (blokker.back() != navn)
                return -3;
            blokker.pop_back();
            tilstand = 1;
            continue;
        }
        // Text is let through again only when the outermost block is closed. After the end of B
        // inside A the state stays 1, so the remaining lines of A are skipped as well.
        if (tilstand == 1 && blokker.empty())
            tilstand = 0;
        if (!tom && linje[start] != u'!' && tilstand == 0) {
            size_t slutt = linje.size();
            // Only trailing blanks are cut; the indentation stays for the caller.
            while (slutt > 0 && UT_ErBlank(linje[slutt - 1]))
                --slutt;
            linje.resize(slutt);
            return 0;
        }
    }
}

} // namespace

int UT_PauseMerke(std::u16string_view linje, std::u16string& navn)
{
    size_t start = 0;
    while (start < linje.size() && UT_ErBlank(linje[start]))
        ++start;
    // Markers are the only lines whose first word begins with '#'.
    if (start >= linje.size() || linje[start] != u'#' || start >= static_cast<size_t>(INT16_MAX))
        return 0;
    // UT_HentOrd takes a plain pointer, and a view need not end in a zero, so the line is copied.
    const std::u16string tekst(linje);
    char16_t ord[60];
    int16_t neste = 0;
    // The start fits in int16_t because lines with a later first word were turned away above.
    UT_HentOrd(tekst.c_str(), static_cast<int16_t>(start), &neste, 60, ord);
    const int merke = UT_SammenlignI(ord, u"#START_PAUSE_LES") == 0   ? 1
                      : UT_SammenlignI(ord, u"#SLUTT_PAUSE_LES") == 0 ? 2
                                                                       : 0;
    // navn is changed only for a marker, so on result 0 the caller's old value remains.
    if (merke != 0) {
        UT_HentOrd(tekst.c_str(), neste, &neste, 60, ord);
        navn = ord;
    }
    return merke;
}

int UT_LesLinjePause(std::FILE* fil, int32_t N, char16_t* mal)
{
    if (!mal || N < 1)
        return -1;
    // Set first, so each failure from here on leaves an empty text.
    mal[0] = 0;
    if (N < 2)
        return -1;
    thread_local std::u16string linje;
    const int r = lesLinjePause(fil, static_cast<size_t>(N - 1), linje);
    if (r == 0)
        kopier(linje, mal);
    return r;
}

int UT_LesLinjePauseStreng(std::FILE* fil, std::u16string& mal)
{
    // SIZE_MAX means no limit on the line. On failure mal may hold the last line read, such as a
    // marker that did not match, and is therefore cleared.
    const int r = lesLinjePause(fil, SIZE_MAX, mal);
    if (r != 0)
        mal.clear();
    return r;
}

int UT_LesLinje8bit(std::FILE* fil, int32_t N, char* mal)
{
    if (!mal || N < 2)
        return -1;
    thread_local std::string buf;
    // The bytes are delivered undecoded, and a byte-order mark at the start stays in the text.
    const int r = lesRaaLinje(fil, static_cast<size_t>(N - 1), buf);
    if (r == 0)
        fjernLinjeslutt(buf);
    std::memcpy(mal, buf.data(), buf.size());
    mal[buf.size()] = 0;
    return r;
}

int UT_LesLinjeBytes(std::FILE* fil, std::string& mal)
{
    mal.clear();
    if (!fil)
        return -1;
    flockfile(fil);
    int c = 0;
    // Tells an empty line from the end of the file, since both leave mal empty.
    bool noe = false;
    while ((c = getc_unlocked(fil)) != EOF) {
        noe = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            const int d = getc_unlocked(fil);
            if (d != '\n' && d != EOF)
                ungetc(d, fil);
            break;
        }
        // A zero byte becomes a blank here, where lesLinjeMaks would end the text at it.
        mal.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    const bool feil = std::ferror(fil) != 0;
    funlockfile(fil);
    if (feil)
        return -1;
    return noe ? 0 : 1;
}

bool UT_LesLinjeUtenSlutt(std::FILE* fil, int32_t N, std::u16string& mal)
{
    // The decoded line directly, without a buffer of N characters per line.
    std::u16string linje;
    if (N < 1 || lesLinje(fil, N, linje) != 0)
        return false;
    mal = std::move(linje);
    // Takes the single "\n" or "\r" that fjernLinjeslutt leaves on a line of one byte.
    while (!mal.empty() && (mal.back() == u'\r' || mal.back() == u'\n'))
        mal.pop_back();
    return true;
}

int UT_LesLinjeStreng(std::FILE* fil, std::u16string& mal)
{
    mal.clear();
    // Asked before reading: the bytes delivered lack the line end, so their number could not be
    // compared with the position afterwards.
    const bool fraStart = fil && ::ftello(fil) == 0;
    std::string buf;
    buf.reserve(271);
    const int r = UT_LesLinjeBytes(fil, buf);
    if (r != 0)
        return r;
    std::string_view v(buf);
    if (fraStart && harBom(buf))
        v.remove_prefix(3);
    UT_DekodLinje(v, mal);
    return 0;
}

int UT_SkrivBom(std::FILE* fil)
{
    if (!fil)
        return -1;
    // The bytes may still lie in the stream's buffer after this, so a full disk can show up first
    // at a later write, flush or close.
    std::fwrite("\xEF\xBB\xBF", 1, 3, fil);
    return std::ferror(fil) ? -1 : 0;
}

int UT_SkrivUtf8(std::FILE* fil, std::u16string_view tekst, bool linjeslutt)
{
    if (!fil)
        return -1;
    // Text and line end are gathered and written in one call, so another thread using the stream
    // cannot get in between them.
    std::string u;
    UT_UnicodeTilUtf8(tekst, u);
    if (linjeslutt)
        u += "\r\n";
    if (!u.empty())
        std::fwrite(u.data(), 1, u.size(), fil);
    return std::ferror(fil) ? -1 : 0;
}

int UT_SkrivLinje(std::FILE* fil, std::u16string_view tekst)
{
    return UT_SkrivUtf8(fil, tekst, true);
}

int UT_SkrivLinjeW(std::FILE* fil, std::u16string_view tekst)
{
    return UT_SkrivUtf8(fil, tekst, true);
}

int UT_SkrivTekstW(std::FILE* fil, std::u16string_view tekst)
{
    return UT_SkrivUtf8(fil, tekst, false);
}

int UT_SkrivLinje8bit(std::FILE* fil, const char* tekst)
{
    if (!fil)
        return -1;
    // A null text gives an empty line; otherwise the bytes go out as they are, without conversion.
    if (tekst)
        std::fwrite(tekst, 1, std::strlen(tekst), fil);
    std::fwrite("\r\n", 1, 2, fil);
    return std::ferror(fil) ? -1 : 0;
}
