#include "TryggUtfil.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLock.h"
#include "Folders.h"

namespace fs = std::filesystem;

namespace {

std::error_code systemFeil(int nr) { return {nr, std::generic_category()}; }

mode_t nyFilModus()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

// Writes what the file holds to the disk.
int synk(const fs::path& sti, int flagg)
{
    const int fd = ::open(sti.c_str(), flagg | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int feil = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return feil;
}

} // namespace

TryggUtfil::~TryggUtfil() { Forkast(); }

bool TryggUtfil::Start(const fs::path& mal, std::error_code& ec)
{
    Forkast();
    mal_ = mal;
    struct stat st {};
    if (::stat(mal_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ec = systemFeil(EISDIR);
            return false;
        }
        // Opening for writing (without emptying) shows that the target may be
        // replaced; the descriptor holds the lock. Like the file base's own
        // writers it waits 0.1 s for another writer, six tries in all.
        laas_ = ::open(mal_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (laas_ < 0) {
            ec = systemFeil(errno);
            return false;
        }
        if (!plat::lockFile(laas_, plat::LockKind::Exclusive, 5, 100)) {
            ec = systemFeil(errno == EWOULDBLOCK ? EBUSY : errno);
            SlippLaas();
            return false;
        }
        modus_ = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        ec = systemFeil(errno);
        return false;
    } else {
        modus_ = nyFilModus();
    }
    fs::path mappe = mal_.parent_path();
    if (mappe.empty())
        mappe = ".";
    try {
        tmp_ = plat::makeTempFile(mappe, "." + mal_.filename().string().substr(0, 200) + ".", ".tmp");
    } catch (const std::system_error& e) {
        ec = e.code();
        SlippLaas();
        return false;
    }
    ec.clear();
    return true;
}

bool TryggUtfil::Fullfor(std::error_code& ec)
{
    if (tmp_.empty()) {
        ec = systemFeil(EBADF);
        return false;
    }
    // A file system without permissions refuses; that does not matter.
    (void)::chmod(tmp_.c_str(), modus_);
    int feil = synk(tmp_, O_RDONLY);
    if (!feil && std::rename(tmp_.c_str(), mal_.c_str()) != 0)
        feil = errno;
    if (feil) {
        ec = systemFeil(feil);
        Forkast();
        return false;
    }
    tmp_.clear();
    // The rename itself; some file systems cannot, which does not matter.
    fs::path mappe = mal_.parent_path();
    (void)synk(mappe.empty() ? fs::path(".") : mappe, O_RDONLY | O_DIRECTORY);
    SlippLaas();
    ec.clear();
    return true;
}

void TryggUtfil::Forkast()
{
    if (!tmp_.empty())
        ::unlink(tmp_.c_str());
    tmp_.clear();
    SlippLaas();
}

void TryggUtfil::SlippLaas()
{
    if (laas_ >= 0)
        ::close(laas_);
    laas_ = -1;
}
