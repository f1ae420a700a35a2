/*
 * Opens, makes, renames, moves and removes files by name within an open folder descriptor instead
 * of by full path. aapneMappe walks the last egne folders one openat at a time, and the operations
 * then use the descriptor it returns, so a folder swapped for a link afterwards does not redirect
 * them. Errors travel as errno values, and Fd closes what is open on each early return.
 * UT_SkrivSidefil builds on the others: it fills a second name through UT_AapneSidefil, then puts
 * it in place with UT_GiSidefilNavn or clears it with UT_FjernSidefil.
 */
#include "UT_Sidefil.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "CTirboTjenester.h"
#include "FileLock.h"
#include "UT_Fil.h"
#include "UT_Journal.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// Owns one descriptor and closes it at the end of the scope. Copying is barred because two owners
// would close the same number twice, the second time perhaps hitting a file opened in between.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Hands the descriptor to the caller; the -1 left behind keeps the destructor from closing it.
    int slipp()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool erLenke(int mappe, const char* navn)
{
    struct stat st {};
    return ::fstatat(mappe, navn, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The folder p (without a trailing separator) opened through its last egne
// folders, none of them reached through a link; with lag they are made, a
// link in the place of one removed first. -1 and feil otherwise.
int aapneMappe(fs::path p, int egne, bool lag, int& feil)
{
    // A trailing separator gives an empty last name, which would otherwise be counted as one of
    // the egne folders.
    while (p.has_relative_path() && !p.has_filename())
        p = p.parent_path();
    std::vector<std::string> egen;
    // Takes names from the end and puts them in walking order: "/data/x/y" with egne 2 gives egen
    // {x, y} and leaves "/data" in p.
    for (int i = 0; i < egne; ++i) {
        const std::string n = p.filename().string();
        if (n.empty() || n == "." || n == "..") {
            feil = EINVAL;
            return -1;
        }
        egen.insert(egen.begin(), n);
        p = p.parent_path();
    }
    // Nothing is left of a relative path made up of egne folders alone, so the walk starts in the
    // current folder.
    const std::string bruker = p.empty() ? std::string(".") : p.string();
    Fd d(::open(bruker.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd < 0 && errno == ENOENT && lag) {
        std::error_code ec;
        fs::create_directories(bruker, ec);
        d.fd = ::open(bruker.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (d.fd < 0) {
        feil = errno;
        return -1;
    }
    for (const std::string& n : egen) {
        Fd neste(::openat(d.fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // O_NOFOLLOW with O_DIRECTORY may refuse a link with ELOOP or ENOTDIR, and a plain file
        // gives ENOTDIR too. erLenke tells them apart, so that only a link is unlinked here.
        if (neste.fd < 0 && lag && (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)) {
            if (errno != ENOENT && erLenke(d.fd, n.c_str())) {
                HL_LoggFormatert(u"En lenke sto der filbasen skulle ha katalogen %s/%s; den er fjernet\n",
                                 UT_FraPath(fs::path(bruker)), UT_DekodLinje(n.c_str()));
                ::unlinkat(d.fd, n.c_str(), 0);
            }
            if (const int e = UT_KatalogSteg()) {
                feil = e;
                return -1;
            }
            // EEXIST is accepted since another process may have made the folder meanwhile; the
            // openat below decides whether what stands there can be used.
            if (::mkdirat(d.fd, n.c_str(), 0777) != 0 && errno != EEXIST) {
                feil = errno;
                return -1;
            }
            neste.fd = ::openat(d.fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (neste.fd < 0) {
            feil = errno == ENOTDIR && erLenke(d.fd, n.c_str()) ? ELOOP : errno;
            return -1;
        }
        // The child becomes the current folder and the parent goes to neste, which closes it at
        // the end of the turn.
        std::swap(d.fd, neste.fd);
    }
    return d.slipp();
}

// The folder of the file at sti and the file's name in it.
int aapneFilensMappe(const std::u16string& sti, int egne, bool lag, std::string& navn, int& feil)
{
    const fs::path p = UT_TilPath(sti);
    navn = p.filename().string();
    if (navn.empty() || navn == "." || navn == "..") {
        feil = EINVAL;
        return -1;
    }
    return aapneMappe(p.parent_path(), egne, lag, feil);
}

// O_NONBLOCK keeps the open from hanging on a FIFO at the name. UT_AapneSidefil clears it again
// once the file is known to be regular.
constexpr int IKKE_FOLG = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

} // namespace

int UT_AapneSidefil(const std::u16string& sti, int egne, UT_SIDEFIL modus, int* feil, unsigned rettigheter)
{
    int ubrukt = 0;
    if (!feil)
        feil = &ubrukt;
    *feil = 0;
    std::string navn;
    const bool skriver = modus != UT_SIDEFIL::Les;
    // Only the kinds that can make a file also make missing folders; for Les and Skriv a missing
    // folder is an error.
    Fd mappe(aapneFilensMappe(sti, egne, modus == UT_SIDEFIL::Oppdater || modus == UT_SIDEFIL::Ny, navn, *feil));
    if (mappe.fd < 0)
        return -1;
    const char* n = navn.c_str();
    // With O_EXCL the making fails if something has appeared at the name since it was found
    // missing or removed, so an existing file is not taken for a new one.
    const auto lag = [&]() {
        return ::openat(mappe.fd, n, O_RDWR | O_CREAT | O_EXCL | IKKE_FOLG, static_cast<mode_t>(rettigheter));
    };
    Fd fd;
    if (modus == UT_SIDEFIL::Ny) {
        // The old file goes whole (a reader that has it keeps what it read);
        // a link goes as a link.
        if (::unlinkat(mappe.fd, n, 0) != 0 && errno != ENOENT) {
            *feil = errno == EISDIR ? EEXIST : errno;
            return -1;
        }
        fd.fd = lag();
    } else {
        fd.fd = ::openat(mappe.fd, n, (skriver ? O_RDWR : O_RDONLY) | IKKE_FOLG);
        // For Oppdater a link at the name is removed and an empty file made in its place; the file
        // it pointed to is not touched.
        if (fd.fd < 0 && modus == UT_SIDEFIL::Oppdater && (errno == ENOENT || errno == ELOOP)) {
            if (errno == ELOOP)
                ::unlinkat(mappe.fd, n, 0);
            fd.fd = lag();
        }
    }
    if (fd.fd < 0) {
        *feil = errno;
        return -1;
    }
    // The type is asked of the descriptor, not the name, so the answer concerns the very file that
    // was opened.
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *feil = S_ISDIR(st.st_mode) ? EEXIST : EINVAL;
        return -1;
    }
    ::fcntl(fd.fd, F_SETFL, ::fcntl(fd.fd, F_GETFL) & ~O_NONBLOCK);
    if (skriver && !plat::lockFile(fd.fd, plat::LockKind::Exclusive, 5, 100)) {
        *feil = EACCES;
        return -1;
    }
    return fd.slipp();
}

// After a successful fdopen the stream owns the descriptor, and fclose closes it. "r+b" does not
// empty the file, so Skriv and Oppdater keep its content.
std::FILE* UT_AapneSidestrom(const std::u16string& sti, int egne, UT_SIDEFIL modus, int16_t* feil)
{
    int f = 0;
    const int fd = UT_AapneSidefil(sti, egne, modus, &f);
    std::FILE* strom = fd >= 0 ? ::fdopen(fd, modus == UT_SIDEFIL::Les ? "rb" : "r+b") : nullptr;
    if (fd >= 0 && !strom) {
        f = errno;
        ::close(fd);
    }
    if (feil)
        *feil = static_cast<int16_t>(strom ? 0 : f);
    return strom;
}

int UT_LagSidekatalog(const std::u16string& katalog, int egne)
{
    int feil = 0;
    Fd d(aapneMappe(UT_TilPath(katalog), egne, true, feil));
    return d.fd >= 0 ? 0 : feil;
}

int UT_GiSidefilNavn(const std::u16string& fra, const std::u16string& til, int egne, bool erstatt)
{
    std::string a, b;
    int feil = 0;
    Fd mappe(aapneFilensMappe(fra, egne, false, a, feil));
    if (mappe.fd < 0)
        return feil;
    const fs::path p = UT_TilPath(til);
    b = p.filename().string();
    // The folders are compared as written, so "a/x" and "./a/y" give EXDEV although they lie in
    // the same folder.
    if (UT_TilPath(fra).parent_path() != p.parent_path() || b.empty())
        return EXDEV;
    if (const int e = UT_KatalogSteg())
        return e;
    // RENAME_NOREPLACE lets the kernel check and rename in one step; a separate check would leave
    // a gap where another file could take the name.
    const int r = erstatt ? ::renameat(mappe.fd, a.c_str(), mappe.fd, b.c_str())
                          : ::renameat2(mappe.fd, a.c_str(), mappe.fd, b.c_str(), RENAME_NOREPLACE);
    return r == 0 ? 0 : errno;
}

int UT_FjernSidefil(const std::u16string& sti, int egne)
{
    std::string navn;
    int feil = 0;
    Fd mappe(aapneFilensMappe(sti, egne, false, navn, feil));
    if (mappe.fd < 0)
        return feil;
    if (const int e = UT_KatalogSteg())
        return e;
    return ::unlinkat(mappe.fd, navn.c_str(), 0) == 0 ? 0 : errno;
}

// Both folders are opened, and neither is made, before the rename, so a missing target folder
// leaves the file where it was.
int UT_FlyttSidefil(const std::u16string& fra, int egneFra, const std::u16string& til, int egneTil)
{
    std::string a, b;
    int feil = 0;
    Fd fraMappe(aapneFilensMappe(fra, egneFra, false, a, feil));
    if (fraMappe.fd < 0)
        return feil;
    Fd tilMappe(aapneFilensMappe(til, egneTil, false, b, feil));
    if (tilMappe.fd < 0)
        return feil;
    // Only a file of the base's own moves: a link planted at its name stays.
    struct stat st {};
    if (::fstatat(fraMappe.fd, a.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
    if (const int e = UT_KatalogSteg())
        return e;
    return ::renameat(fraMappe.fd, a.c_str(), tilMappe.fd, b.c_str()) == 0 ? 0 : errno;
}

bool UT_LesSidefil(const std::u16string& sti, int egne, std::string& innhold, size_t maks, UT_SIDEFIL_EIER* funnet)
{
    innhold.clear();
    Fd fd(UT_AapneSidefil(sti, egne, UT_SIDEFIL::Les, nullptr));
    if (fd.fd < 0)
        return false;
    // Owner and rights come from the descriptor that is read, so they belong to the same file as
    // the content.
    if (funnet) {
        struct stat st {};
        if (::fstat(fd.fd, &st) != 0)
            return false;
        *funnet = UT_SIDEFIL_EIER{st.st_uid, st.st_gid, static_cast<uint32_t>(st.st_mode & 07777)};
    }
    // A file longer than maks is cut there and still gives true; only an interrupted read is
    // repeated.
    innhold.resize(maks);
    ssize_t n = -1;
    do
        n = ::read(fd.fd, innhold.data(), innhold.size());
    while (n < 0 && errno == EINTR);
    innhold.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return !innhold.empty();
}

bool UT_SkrivSidefil(const std::u16string& sti, std::string_view innhold, int egne, bool varig,
                     const UT_SIDEFIL_EIER* eier)
{
    const std::u16string ny = sti + u".ny";
    bool ok = false;
    {
        // The file is made with no wider rights than eier asks for, and the full set is given
        // below before any bytes are written. The inner block closes the descriptor before the
        // rename.
        Fd fd(UT_AapneSidefil(ny, egne, UT_SIDEFIL::Ny, nullptr, eier ? (eier->modus & 0666) : 0666));
        if (fd.fd < 0)
            return false;
        ok = (!eier || UT_GiRettigheter(fd.fd, eier->modus, eier->eier, eier->gruppe)) &&
             ::write(fd.fd, innhold.data(), innhold.size()) == static_cast<ssize_t>(innhold.size()) &&
             (!varig || ::fdatasync(fd.fd) == 0);
    }
    if (!ok || UT_GiSidefilNavn(ny, sti, egne) != 0) {
        UT_FjernSidefil(ny, egne);
        return false;
    }
    return true;
}
