/*
 * Turns the program's UTF-16 paths, where both kinds of slash separate, into system paths and does
 * file work on them: splitting, joining, finding, copying, replacing, resizing and asking for free
 * space. Functions that fill a caller's buffer write through kopierDel, which gives an empty
 * string rather than a cut path. Return values differ in sense: UT_KopierFil and UT_KopierFilTrygt
 * give 1 for success, while UT_CreateDir, UT_ErstattFil and UT_LedigPlass give 0. The state shared
 * between calls is the replaceable free-space answer and its generation number, which
 * UT_LedigPlassVakt compares with its stored figure.
 */
#include "UT_Sti.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "CTirboTjenester.h"
#include "DurableFile.h"
#include "FileLock.h"
#include "Notify.h"
#include "TirboFelles.h"
#include "UT_Fil.h"
#include "UT_Journal.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

// A backslash becomes a separator wherever it stands: "a\b.txt" gives a/b.txt. A file whose name
// holds a backslash can therefore not be reached through this function.
std::filesystem::path UT_TilPath(std::u16string_view sti)
{
    std::u16string s(sti);
    for (auto& c : s)
        if (c == u'\\')
            c = u'/';
    return fs::path(UT_TilUtf8(s));
}

std::u16string UT_FraPath(const std::filesystem::path& sti)
{
    return UT_DekodLinje(sti.native());
}

namespace {

bool erSkilleSti(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// A part is copied whole or not at all: a cut path names another file.
bool kopierDel(char16_t* mal, size_t storrelse, std::u16string_view del)
{
    // A missing buffer counts as success, so callers may leave out parts they do not want.
    if (!mal || storrelse == 0)
        return true;
    // The comparison keeps room for the closing zero: a buffer of 256 takes 255 characters.
    if (del.size() >= storrelse) {
        mal[0] = 0;
        return false;
    }
    std::copy(del.begin(), del.end(), mal);
    mal[del.size()] = 0;
    return true;
}

// Folder (with its separator), name and extension of a path.
void delSti(std::u16string_view s, std::u16string_view& katalog, std::u16string_view& navn,
            std::u16string_view& endelse)
{
    // "C:\data\kart.v2.sos" gives "C:\data\", "kart.v2" and ".sos", and ".profil" gives an empty
    // name with ".profil" as extension. The results are views into s and last only as long as its
    // text.
    size_t skille = std::u16string_view::npos;
    for (size_t i = s.size(); i > 0; --i)
        if (erSkilleSti(s[i - 1])) {
            skille = i - 1;
            break;
        }
    const size_t navnStart = skille == std::u16string_view::npos ? 0 : skille + 1;
    katalog = s.substr(0, navnStart);
    const std::u16string_view fil = s.substr(navnStart);
    const auto punkt = fil.rfind(u'.');
    if (punkt == std::u16string_view::npos) {
        navn = fil;
        endelse = {};
    } else {
        navn = fil.substr(0, punkt);
        endelse = fil.substr(punkt);
    }
}

std::u16string tilSkraastrek(std::u16string s)
{
    for (auto& c : s)
        if (c == u'\\')
            c = u'/';
    return s;
}

} // namespace

UT_STIDELER UT_SplittSti(std::u16string_view sti)
{
    std::u16string_view k, n, e;
    delSti(sti, k, n, e);
    return {std::u16string(k), std::u16string(n), std::u16string(e)};
}

// The buffers have no size arguments: drive must hold 3 characters and each of the others 256. Any
// of them may be null.
int UT_SplittSti(const char16_t* sti, char16_t* drive, char16_t* katalog, char16_t* navn,
                 char16_t* endelse)
{
    if (!sti)
        return EINVAL;
    std::u16string_view k, n, e;
    delSti(sti, k, n, e);
    // Drive is always set empty; a drive letter in the path stays in the folder part.
    kopierDel(drive, 3, {});
    if (kopierDel(katalog, 256, k) && kopierDel(navn, 256, n) && kopierDel(endelse, 256, e))
        return 0;
    // One part too long empties them all, so the caller is not left with pieces that join to
    // another path.
    kopierDel(katalog, 256, {});
    kopierDel(navn, 256, {});
    kopierDel(endelse, 256, {});
    return ENAMETOOLONG;
}

// ".profil" counts as a file name although its name part is empty; "/data/" does not.
bool UT_HarFilnavn(const char16_t* sti)
{
    if (!sti)
        return false;
    std::u16string_view k, n, e;
    delSti(sti, k, n, e);
    return !n.empty() || !e.empty();
}

int UT_LagFullSti(char16_t* mal, size_t malStorrelse, const char16_t* /*drive*/,
                  const char16_t* katalog, const char16_t* navn, const char16_t* endelse)
{
    if (!mal || malStorrelse == 0)
        return EINVAL;
    // The whole path is built here before mal is written, so a part may lie in the same buffer as
    // mal.
    std::u16string s;
    if (katalog && katalog[0]) {
        s = katalog;
        if (!erSkilleSti(s.back()))
            s += u'/';
    }
    if (navn)
        s += navn;
    if (endelse && endelse[0]) {
        // "sos" and ".sos" give the same result.
        if (endelse[0] != u'.')
            s += u'.';
        s += endelse;
    }
    return kopierDel(mal, malStorrelse, s) ? 0 : ENAMETOOLONG;
}

// Replaces the first parenthesised name with that environment variable, then makes the path
// absolute: "(HOME)/kart" with HOME as /home/x gives "/home/x/kart". An unset variable leaves the
// text as it is, so "kart (1).sos" normally keeps its name. Empty input gives the current folder
// with a separator.
std::u16string UT_UtvidSti(std::u16string_view sti)
{
    std::u16string s(sti);
    const auto venstre = s.find(u'(');
    if (venstre != std::u16string::npos) {
        const auto hoyre = s.find(u')', venstre + 1);
        if (hoyre != std::u16string::npos) {
            const std::u16string navn = s.substr(venstre + 1, hoyre - venstre - 1);
            const char* verdi = std::getenv(UT_TilUtf8(navn).c_str());
            // The name is tried as written first, then in upper case, since environment names are
            // case-sensitive here.
            if (!verdi)
                verdi = std::getenv(UT_TilUtf8(UT_StoreBokstaverStreng(navn)).c_str());
            if (verdi) {
                std::u16string v = UT_DekodLinje(verdi);
                while (!v.empty() && UT_ErBlank(v.back()))
                    v.pop_back();
                s = s.substr(0, venstre) + v + s.substr(hoyre + 1);
            }
        }
    }
    // Done before the test of the last character below, so that "data\" also keeps its trailing
    // separator.
    s = tilSkraastrek(s);
    fs::path p = UT_TilPath(s);
    if (p.is_relative()) {
        std::error_code ec;
        const fs::path her = fs::current_path(ec);
        // Empty text is the sign of failure that UT_UtvidSti with a buffer and UT_LagSti look for.
        if (ec)
            return {};
        p = her / p;
    }
    // ".." is resolved in the text alone: "/a/b/../c" becomes "/a/c" even where b is a link to a
    // folder elsewhere.
    std::u16string ut = UT_FraPath(p.lexically_normal());
    // A folder keeps its trailing separator, as it was given.
    if (!s.empty() && s.back() == u'/' && (ut.empty() || ut.back() != u'/'))
        ut += u'/';
    return ut;
}

int UT_UtvidSti(char16_t* mal, const char16_t* sti, size_t malStorrelse)
{
    if (!mal || malStorrelse == 0)
        return 1;
    const std::u16string ut = UT_UtvidSti(sti ? std::u16string_view(sti) : std::u16string_view());
    // When the path cannot be expanded the caller still gets it as given, along with the 1.
    if (ut.empty()) {
        kopierDel(mal, malStorrelse, sti ? std::u16string_view(sti) : std::u16string_view());
        return 1;
    }
    return kopierDel(mal, malStorrelse, ut) ? 0 : 1;
}

// Returns mal whatever happens; a path too long for it shows only as an empty string. Parentheses
// are expanded in katalog but not in filnavn.
char16_t* UT_LagSti(char16_t* mal, size_t malStorrelse, const char16_t* katalog,
                    const char16_t* filnavn)
{
    if (!mal || malStorrelse == 0)
        return mal;
    std::u16string k = katalog && katalog[0] ? std::u16string(katalog) : std::u16string(u".");
    while (!k.empty() && UT_ErBlank(k.back()))
        k.pop_back();
    std::u16string s = UT_UtvidSti(k);
    if (s.empty())
        s = k;
    if (s.empty() || (!erSkilleSti(s.back()) && s.back() != u':'))
        s += u'/';
    if (filnavn)
        s += filnavn;
    kopierDel(mal, malStorrelse, s);
    return mal;
}

// Follows links, so a link whose target is gone gives false, as does a path that cannot be looked
// up.
bool UT_Finnes(const char16_t* sti)
{
    if (!sti || !sti[0])
        return false;
    std::error_code ec;
    return fs::exists(UT_TilPath(sti), ec) && !ec;
}

bool UT_FinnesStreng(const std::u16string& sti)
{
    return UT_Finnes(sti.c_str());
}

namespace {

// More spellings than this of one name are not looked for.
constexpr size_t kMaksStavinger = 64;

// The paths under her that the parts [del, slutt) name in any letter case,
// appended to funnet in the order taken: at each step the name as it
// stands when it is there (a folder for all but the last part), else the
// folder's entries whose names differ from it only in letter case, in name
// order.
void finnStavinger(const fs::path& her, fs::path::const_iterator del, fs::path::const_iterator slutt,
                   std::vector<fs::path>& funnet)
{
    // Spellings multiply at each level of folders, so the search stops at the limit instead of
    // visiting them all.
    if (funnet.size() >= kMaksStavinger)
        return;
    if (del == slutt) {
        funnet.push_back(her);
        return;
    }
    const fs::path& navn = *del;
    const auto neste = std::next(del);
    // These parts have no letter case to try, and an empty one is what a trailing separator
    // leaves; they are joined on without a lookup.
    if (navn.empty() || navn == "." || navn == "..") {
        finnStavinger(her / navn, neste, slutt, funnet);
        return;
    }
    const bool siste = neste == slutt;
    // The last part may be anything, even a link with no target, but an earlier one must be a
    // folder for the walk to go on through it.
    auto tas = [siste](const fs::path& p) {
        std::error_code ec;
        return siste ? fs::symlink_status(p, ec).type() != fs::file_type::not_found : fs::is_directory(p, ec);
    };
    // The exact name wins at its own level, and other spellings are then not tried even if a later
    // part is missing below it.
    if (tas(her / navn)) {
        finnStavinger(her / navn, neste, slutt, funnet);
        return;
    }
    const std::u16string ord = UT_FraPath(navn);
    std::vector<std::u16string> andre;
    std::error_code ec;
    // An empty her is the start of a relative path: the current folder is read, but the paths
    // found stay relative.
    for (fs::directory_iterator it(her.empty() ? fs::path(".") : her, ec), s; !ec && it != s; it.increment(ec)) {
        std::u16string kandidat = UT_FraPath(it->path().filename());
        if (UT_SammenlignI(kandidat, ord) == 0)
            andre.push_back(std::move(kandidat));
    }
    // The folder is read in no fixed order; sorting makes the choice the same each time. With
    // folders "data" and "DATA" both matching "Data", "DATA" comes first.
    std::sort(andre.begin(), andre.end());
    for (const std::u16string& k : andre)
        if (const fs::path p = her / UT_TilPath(k); tas(p))
            finnStavinger(p, neste, slutt, funnet);
}

} // namespace

// Gives sti back unchanged when it exists or when nothing matches, so a later open fails on the
// name the caller knows. symlink_status lets a link without a target count as existing.
std::u16string UT_FinnUansettStorrelse(std::u16string_view sti)
{
    std::u16string s(sti);
    if (s.empty())
        return s;
    const fs::path p = UT_TilPath(s);
    std::error_code ec;
    if (fs::symlink_status(p, ec).type() != fs::file_type::not_found)
        return s;
    const fs::path del = p.relative_path();
    std::vector<fs::path> funnet;
    finnStavinger(p.root_path(), del.begin(), del.end(), funnet);
    if (funnet.empty())
        return s;
    const std::u16string valgt = UT_FraPath(funnet.front());
    // Several files answer to the name: the one taken is told.
    if (funnet.size() > 1)
        HL_Logg(UT_Fmt(u"%s finnes ikke, men %zu filer har navnet med andre store og små bokstaver: %s er tatt.\n", s,
                       funnet.size(), valgt));
    return valgt;
}

int UT_CreateDir(const char16_t* sti)
{
    if (!sti || !sti[0])
        return ENOENT;
    const fs::path p = UT_TilPath(sti);
    std::error_code ec;
    const auto status = fs::status(p, ec);
    if (!ec && fs::is_directory(status))
        return 0;
    if (!ec && status.type() != fs::file_type::not_found) {
        HL_LoggFormatert(u"%d> (UT_CreateDir) Feil ved opprett directory. (%s - Det finnes allerede "
                         u"en fil med samme navn som katalogen skal hete)\n",
                         UT_TradNr(), sti);
        return 17;
    }
    // A missing name may come with ec set as well; that one error goes on to create_directories
    // and the others end here.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        HL_LoggFormatert(u"%d> (UT_CreateDir) Feil ved opprett directory. (%s - %S)\n", UT_TradNr(),
                         sti, UT_StrError(ec.value()));
        return ec.value();
    }
    // Makes missing parents too. Its return value is not used, since false without an error means
    // that the folder was already there, perhaps made by another process just now.
    fs::create_directories(p, ec);
    if (ec) {
        HL_LoggFormatert(u"%d> (UT_CreateDir) Feil ved opprett directory. (%s - %S)\n", UT_TradNr(),
                         sti, UT_StrError(ec.value()));
        return ec.value() == EEXIST ? 17 : ec.value();
    }
    return 0;
}

int UT_CreateDirStreng(const std::u16string& sti)
{
    return UT_CreateDir(sti.c_str());
}

int UT_KopierFil(const char16_t* fra, const char16_t* til, bool feilHvisFinnes)
{
    if (!fra || !til)
        return 0;
    std::error_code ec;
    const fs::path kilde = UT_TilPath(fra), mal = UT_TilPath(til);
    const bool ok = fs::copy_file(kilde, mal,
                                  feilHvisFinnes ? fs::copy_options::none : fs::copy_options::overwrite_existing,
                                  ec);
    if (!ok || ec)
        return 0;
    // The copy keeps the source's modification time, as the platform's
    // copy does: a backup is compared with its source by size and time.
    const auto tid = fs::last_write_time(kilde, ec);
    // A time that cannot be read or set does not fail the copy; 1 is returned as the bytes are in
    // place.
    if (!ec)
        fs::last_write_time(mal, tid, ec);
    return 1;
}

namespace {

bool utStiSkrivAlt(int fd, const char* data, size_t n)
{
    // A write may take fewer bytes than asked, so the rest is sent again. A result of 0 counts as
    // failure, or the loop might never end.
    while (n > 0) {
        const ssize_t r = ::write(fd, data, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        data += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

} // namespace

// Copies from where inn stands to where ut stands until the end of inn; neither is rewound or
// closed.
bool UT_KopierInnhold(int inn, int ut)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t r = ::read(inn, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            return true;
        if (!utStiSkrivAlt(ut, buf, static_cast<size_t>(r)))
            return false;
    }
}

int UT_KopierFilTrygt(const char16_t* fra, const char16_t* til)
{
    if (!fra || !til)
        return 0;
    const fs::path kilde = UT_TilPath(fra), mal = UT_TilPath(til);
    const int inn = ::open(kilde.c_str(), O_RDONLY | O_CLOEXEC);
    if (inn < 0)
        return 0;
    struct stat st {};
    plat::DurableFile ut;
    std::error_code ec;
    bool ok = ::fstat(inn, &st) == 0;
    int e = errno;
    if (ok && !ut.open(mal, ec, static_cast<int>(st.st_mode & 07777))) {
        ok = false;
        e = ec.value();
    }
    // The times are taken before the copying, since reading may move the source's access time, and
    // are set after it, since writing moves the copy's modification time.
    const struct timespec tider[2] = {st.st_atim, st.st_mtim};
    if (ok && (!UT_KopierInnhold(inn, ut.descriptor()) || ::futimens(ut.descriptor(), tider) != 0)) {
        ok = false;
        e = errno;
    }
    ::close(inn);
    if (ok && !ut.commit(ec)) {
        ok = false;
        e = ec.value();
    }
    if (!ok) {
        // The error was kept in e because close may change errno; it is put back since the caller
        // otherwise gets only 0.
        errno = e;
        return 0;
    }
    return 1;
}

// Copies the file open at fd to a new file that takes over its name, so that other names linked to
// the old file keep their content. Returns a descriptor of the new file, which the caller must
// close, or -1 with the reason in feil, which must not be null. The caller's fd stays open on the
// old file.
int UT_GjorFilEgen(const std::u16string& sti, int fd, int* feil)
{
    std::error_code ec;
    // Links are resolved first, so that the file behind a link is replaced and not the link
    // itself.
    const fs::path mal = fs::canonical(UT_TilPath(sti), ec);
    struct stat gammel {}, der {};
    UT_FILSTAT foer;
    if (ec || ::fstat(fd, &gammel) != 0 || !UT_LesFilstat(fd, &foer)) {
        *feil = ec ? ec.value() : errno;
        return -1;
    }
    // Device and inode together identify a file; the name must still lead to the one open at fd,
    // both before the copying and just before the rename.
    const auto sammeSomDer = [&] {
        return ::lstat(mal.c_str(), &der) == 0 && der.st_dev == gammel.st_dev && der.st_ino == gammel.st_ino;
    };
    if (!sammeSomDer()) {
        *feil = ESTALE;
        return -1;
    }
    plat::DurableFile ny;
    if (!ny.open(mal, ec, static_cast<int>(gammel.st_mode & 07777))) {
        *feil = ec.value();
        return -1;
    }
    // The flushes are made below, each a step of the test hook.
    ny.skipDiskFlush();
    const int ut = ny.descriptor();
    int e = 0;
    std::string buf(size_t{1} << 20, '\0');
    // pread leaves the position of fd alone. With full reads a file of 2.5 MiB is written in three
    // steps, at 0, 1 MiB and 2 MiB, the last of half a MiB.
    for (int64_t pos = 0; e == 0;) {
        const ssize_t n = ::pread(fd, buf.data(), buf.size(), pos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            e = n < 0 ? errno : 0;
            break;
        }
        e = UT_SkrivSteg(ut, buf.data(), static_cast<size_t>(n), pos);
        pos += n;
    }
    const struct timespec tider[2] = {gammel.st_atim, gammel.st_mtim};
    if (e == 0 && (!UT_GiRettigheter(ut, gammel.st_mode & 07777, gammel.st_uid, gammel.st_gid) ||
                   ::futimens(ut, tider) != 0))
        e = errno;
    // Each step gives an error number that is kept in e, and fsync runs only when that is 0.
    if (e == 0 && (e = UT_SynkSteg(ut)) == 0 && ::fsync(ut) != 0)
        e = errno;
    // The new file's lock goes on with this descriptor once the writer's
    // own is closed at the rename.
    const int holdt = e == 0 ? ::dup(ut) : -1;
    if (e == 0 && holdt < 0)
        e = errno;
    // Another program may have put a file at the name meanwhile: that one
    // is not written over. One that changed the file while it was copied
    // (an edit in place, a touch) would lose that change at the name.
    UT_FILSTAT naa;
    // ESTALE tells that the name has another file, EAGAIN that this file changed during the
    // copying. In both cases the new file is discarded.
    if (e == 0 && !sammeSomDer())
        e = ESTALE;
    else if (e == 0 && (!UT_LesFilstat(fd, &naa) || !UT_UendretFil(naa, foer)))
        e = EAGAIN;
    if (e == 0 && (e = UT_NavnSteg()) == 0 && !ny.commit(ec))
        e = ec.value();
    if (e != 0) {
        if (holdt >= 0)
            ::close(holdt);
        ny.discard();
        *feil = e;
        return -1;
    }
    // The name is the new file's now, whatever the folder's flush gives: the
    // journal of the write that follows flushes the folder again before it
    // touches the file.
    (void)UT_SynkMappeSteg(mal.parent_path());
    *feil = 0;
    return holdt;
}

void UT_FjernEgenKopiRester(const std::u16string& sti)
{
    // The copy lies beside the file a symbolic link at sti leads to.
    std::error_code ec;
    const fs::path mal = fs::canonical(UT_TilPath(sti), ec);
    if (!ec)
        plat::removeLeftovers(mal);
}

// lstat looks at the name itself, so a symbolic link leading to the file gives false;
// UT_NavnetLederTil follows links and gives true.
bool UT_NavnetEr(const fs::path& sti, uint64_t dev, uint64_t ino)
{
    struct stat st {};
    return ::lstat(sti.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == dev &&
           static_cast<uint64_t>(st.st_ino) == ino;
}

bool UT_NavnetLederTil(const fs::path& sti, uint64_t dev, uint64_t ino)
{
    struct stat st {};
    return ::stat(sti.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == dev &&
           static_cast<uint64_t>(st.st_ino) == ino && st.st_nlink > 0;
}

void UT_FjernHvisNavnetEr(const fs::path& sti, uint64_t dev, uint64_t ino)
{
    if (UT_NavnetEr(sti, dev, ino))
        ::unlink(sti.c_str());
}

// Flushing the folder is what makes a rename in it last through a crash. A failure is not
// reported.
void UT_SynkMappe(const fs::path& mappe)
{
    const int d = ::open(mappe.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

// Order matters with synk: the new file is flushed before the rename, or a crash could leave the
// name on a file without its content, and the folder after it.
int UT_ErstattFil(const fs::path& ny, const fs::path& maal, bool behold, bool synk)
{
    int e = 0;
    if (synk) {
        const int fd = ::open(ny.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            e = errno;
        else if (::fsync(fd) != 0)
            e = errno;
        if (fd >= 0)
            ::close(fd);
    }
    struct stat st {};
    // The new file takes the rights of the one it replaces. With no file at maal it keeps its own.
    if (e == 0 && ::stat(maal.c_str(), &st) == 0)
        ::chmod(ny.c_str(), st.st_mode & 07777);
    if (e == 0 && ::rename(ny.c_str(), maal.c_str()) != 0)
        e = errno;
    if (e != 0) {
        // With behold the new file survives a failure, so the caller can still use it.
        if (!behold)
            ::unlink(ny.c_str());
        return e;
    }
    // A bare file name has no parent path, so its folder is the current one.
    if (synk)
        UT_SynkMappe(maal.has_parent_path() ? maal.parent_path() : fs::path("."));
    return 0;
}

int UT_SkrivHelFil(const fs::path& maal, std::string_view innhold, bool synk)
{
    plat::DurableFile fil;
    std::error_code ec;
    // A failing step leaves its error in ec and the later ones are skipped, so the value returned
    // is that of the step that failed.
    if (fil.open(maal, ec) && fil.write(innhold, ec)) {
        if (!synk)
            fil.skipDiskFlush();
        fil.commit(ec);
    }
    return ec.value();
}

int UT_DeleteFile(const char16_t* sti)
{
    if (!sti)
        return 0;
    const fs::path p = UT_TilPath(sti);
    // A file that is not there counts as deleted. ENOTDIR belongs here too: a part before the name
    // is no folder, so the file cannot exist.
    if (::unlink(p.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR)
        return 0;
    return -1;
}

namespace {

// The start of a document as characters of one byte: a UTF-16 start (its
// byte-order mark, or the zero byte beside its first "<") read a unit at a
// time, every unit beyond ASCII as 0x80; a UTF-8 start without its mark.
std::string xmlStart(std::string_view b)
{
    // char may be signed, and a byte such as 0xFF would then compare as -1 and not match.
    const auto u = [](unsigned char c) { return static_cast<unsigned char>(c); };
    int orden = 0; // 1 little-endian, 2 big-endian
    if (b.size() >= 2 && u(b[0]) == 0xFF && u(b[1]) == 0xFE) {
        orden = 1;
        b.remove_prefix(2);
    } else if (b.size() >= 2 && u(b[0]) == 0xFE && u(b[1]) == 0xFF) {
        orden = 2;
        b.remove_prefix(2);
    } else if (b.size() >= 2 && b[0] == '<' && b[1] == 0) {
        orden = 1;
    } else if (b.size() >= 2 && b[0] == 0 && b[1] == '<') {
        orden = 2;
    }
    if (orden == 0)
        return std::string(b.substr(b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0));
    std::string t;
    // An odd byte at the end is dropped. In little-endian order the bytes 3C 00 give "<", while E6
    // 00 is beyond ASCII and gives 0x80.
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        const unsigned lav = u(b[i + (orden == 1 ? 0 : 1)]), hoy = u(b[i + (orden == 1 ? 1 : 0)]);
        t += hoy == 0 && lav < 0x80 ? static_cast<char>(lav) : '\x80';
    }
    return t;
}

bool xmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folds only A to Z, so the result does not depend on the locale.
bool likI(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
           });
}

} // namespace

bool UT_ErXmlFil(const char16_t* sti)
{
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(sti, u"", 0, 1, &feil);
    if (!f)
        return false;
    // Enough for the comments a producer puts before the root.
    std::string bytes(64 * 1024, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    const std::string t = xmlStart(bytes);
    std::string_view v(t);
    const auto blanke = [&] {
        while (!v.empty() && xmlBlank(v.front()))
            v.remove_prefix(1);
    };
    blanke();
    // The blank is part of the test: "<?xml-stylesheet" is no declaration and goes on to the loop
    // as a processing instruction.
    if (v.substr(0, 6) == "<?xml " || v.substr(0, 6) == "<?xml\t" || v.substr(0, 6) == "<?xml\r" ||
        v.substr(0, 6) == "<?xml\n")
        return true;
    // Without a declaration: comments and processing instructions, then the
    // root's start tag (an HTML page is no XML document).
    for (;;) {
        // The end is sought after the opening characters, so that "<!-->" is not taken as a whole
        // comment.
        size_t slutt = std::string_view::npos;
        if (v.substr(0, 4) == "<!--")
            slutt = v.find("-->", 4);
        else if (v.substr(0, 2) == "<?")
            slutt = v.find("?>", 2);
        else
            break;
        // A comment that does not end within the bytes read gives false, as the root cannot be
        // seen.
        if (slutt == std::string_view::npos)
            return false;
        // Steps past the end mark too: three characters for "-->", two for "?>".
        v.remove_prefix(slutt + (v[1] == '!' ? 3 : 2));
        blanke();
    }
    if (v.size() < 2 || v[0] != '<')
        return false;
    // The root's name must start with a letter, an underscore or a character beyond ASCII;
    // "<!DOCTYPE" has "!" here and gives false.
    const char c = v[1];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80))
        return false;
    size_t n = 1;
    while (n < v.size() && !xmlBlank(v[n]) && v[n] != '>' && v[n] != '/')
        ++n;
    const std::string_view navn = v.substr(1, n - 1);
    if (likI(navn, "html"))
        return false;
    if (navn == "schema")
        plat::debugOutput(u"UT_ErXmlFil(): Skjemafil som ikke starter med <?xml innlest\n");
    return true;
}

namespace {

// Null means that the system is asked. Both values are atomic, so an answer can be set while other
// threads ask.
std::atomic<UT_LedigPlassSvar> g_ledigPlassSvar{nullptr};
// Another answer given makes every figure asked before it old.
std::atomic<uint32_t> g_ledigPlassGenerasjon{0};

} // namespace

// Returns the answer that was in force, so the caller can put it back afterwards.
UT_LedigPlassSvar UT_SettLedigPlassSvar(UT_LedigPlassSvar svar)
{
    g_ledigPlassGenerasjon.fetch_add(1);
    return g_ledigPlassSvar.exchange(svar);
}

bool UT_LedigPlassVakt::Lite(const char16_t* sti, uint64_t skrevet, uint64_t grense, uint64_t venter)
{
    // The coarse clock: asked at every new group, and a second's figure
    // needs no finer time than its few milliseconds.
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const int64_t naa = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    const uint32_t generasjon = g_ledigPlassGenerasjon.load(std::memory_order_relaxed);
    // A count lower than at the last question gives 0; the unsigned subtraction would otherwise
    // wrap to a huge number.
    const uint64_t siden = skrevet > m_Skrevet ? skrevet - m_Skrevet : 0;
    // The old figure serves while it is recent, little has been written since and it still covers
    // both grense and that amount. With 150 left, grense 100 and 20 written since, 150 is at least
    // 120 and the disk is not asked. A failed question is also not repeated within these limits.
    if (m_bSpurt && generasjon == m_Generasjon && siden < MARGIN && naa - m_Naar < TID_NS &&
        (!m_bSvar || m_Ledig >= grense + siden))
        return false;
    uint64_t ledig = 0;
    m_bSvar = UT_LedigPlass(sti, &ledig) == 0;
    // What is still to be written will be taken from what the disk has now.
    ledig -= std::min(ledig, venter);
    m_bSpurt = true;
    m_Ledig = ledig;
    m_Skrevet = skrevet;
    m_Naar = naa;
    m_Generasjon = generasjon;
    // Space that could not be found out is not reported as low.
    return m_bSvar && ledig < grense;
}

int UT_LedigPlass(const char16_t* sti, uint64_t* ledig)
{
    if (!sti)
        return 1;
    const UT_LedigPlassSvar svar = g_ledigPlassSvar.load();
    if (svar)
        return svar(sti, ledig);
    fs::path p = UT_TilPath(UT_UtvidSti(sti));
    std::error_code ec;
    // The file may not be made yet, so the nearest existing folder above is asked:
    // "/data/ny/x.sos" with only /data present asks /data. The root is its own parent, which ends
    // the climb.
    while (!p.empty() && !fs::exists(p, ec)) {
        const fs::path forelder = p.parent_path();
        if (forelder == p)
            break;
        p = forelder;
    }
    struct statvfs st;
    if (p.empty() || ::statvfs(p.c_str(), &st) != 0)
        return 1;
    // Counts the blocks open to ordinary users, widened before multiplying: 2 000 000 blocks of
    // 4096 give 8 192 000 000 bytes, more than 32 bits hold.
    if (ledig)
        *ledig = static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
    return 0;
}

// Two names for the same existing file give 0, even through links. When that cannot be settled, as
// for missing files, the expanded texts are compared with letter case counting; null is treated as
// empty text.
int UT_SammenlignSti(const char16_t* sti1, const char16_t* sti2)
{
    const std::u16string a = UT_UtvidSti(sti1 ? sti1 : u"");
    const std::u16string b = UT_UtvidSti(sti2 ? sti2 : u"");
    std::error_code ec;
    if (fs::equivalent(UT_TilPath(a), UT_TilPath(b), ec) && !ec)
        return 0;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

const char16_t* statusTekst(int feil)
{
    switch (feil) {
    case ENOENT: return u"ENOENT - File or path not found.";
    case EACCES:
        return u"EACCES - Given path is a directory, or file is read-only, but an open-for-writing "
               u"operation was attempted.";
    case EEXIST: return u"EEXIST - _O_CREAT and _O_EXCL flags were specified, but filename already exists.";
    case EINVAL:
        return u"EINVAL - Invalid oflag, shflag, or pmode argument, or pfh or filename was a null "
               u"pointer.";
    case EMFILE: return u"EMFILE - No more file descriptors available.";
    default: return u"Ukjent status";
    }
}

} // namespace

int UT_SetPathSize_i64(const char16_t* sti, int64_t storrelse)
{
    if (!sti)
        return EINVAL;
    const std::string p = UT_TilPath(sti).native();
    constexpr int kForsok = 6;
    int fd = -1;
    int feil = 0;
    // Six tries with five pauses of 0.1 seconds between them; opening and locking must both
    // succeed in the same try.
    for (int forsok = 1; forsok <= kForsok; ++forsok) {
        fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && plat::lockFile(fd, plat::LockKind::Exclusive))
            break;
        // Read before close, which may change errno. A lock that was not obtained is reported as
        // EACCES.
        feil = fd >= 0 ? EACCES : errno;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (forsok < kForsok) {
            HL_LoggFormatert(u"%d> (UT_SetPathSize_i64: _wsopen_s, \"%s\") Venter 0.1 sek.\n", UT_TradNr(), sti);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (fd < 0) {
        HL_LoggFormatert(u"%d> (UT_SetPathSize_i64)Feil ved filåpning. (%s, Status:%s, Feil:%s)\n",
                         UT_TradNr(), sti, statusTekst(feil), UT_StrError(feil));
        return feil;
    }
    int resultat = 0;
    for (int forsok = 1; forsok <= kForsok; ++forsok) {
        // A larger size extends the file with zero bytes, a smaller one cuts off its end. The file
        // stays open and locked through the retries.
        resultat = storrelse < 0 ? EINVAL : (::ftruncate(fd, storrelse) == 0 ? 0 : errno);
        if (resultat == 0)
            break;
        if (forsok < kForsok) {
            HL_LoggFormatert(u"%d> (UT_SetPathSize_i64: _chsize_s, \"%s\") Venter 0.1 sek.\n", UT_TradNr(), sti);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (resultat != 0)
        HL_LoggFormatert(u"%d> (UT_SetPathSize_i64)Feil ved endring av filstørrelse (_chsize_s). (%s, "
                         u"Posisjon:%ld, Feil:%s)\n",
                         UT_TradNr(), sti, storrelse, UT_StrError(resultat));
    ::close(fd);
    return resultat;
}
