#include "TryggUtfil.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLock.h"

namespace fs = std::filesystem;

namespace {

std::error_code systemFeil(int nr) { return {nr, std::generic_category()}; }

} // namespace

TryggUtfil::~TryggUtfil() { Forkast(); }

bool TryggUtfil::Start(const fs::path& mal, std::error_code& ec)
{
    Forkast();
    struct stat st {};
    if (::stat(mal.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ec = systemFeil(EISDIR);
            return false;
        }
        // Opening for writing (without emptying) shows that the target may be
        // replaced; the descriptor holds the lock. Like the file base's own
        // writers it waits 0.1 s for another writer, six tries in all.
        laas_ = ::open(mal.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (laas_ < 0) {
            ec = systemFeil(errno);
            return false;
        }
        if (!plat::lockFile(laas_, plat::LockKind::Exclusive, 5, 100)) {
            ec = systemFeil(errno == EWOULDBLOCK ? EBUSY : errno);
            SlippLaas();
            return false;
        }
    } else if (errno != ENOENT) {
        ec = systemFeil(errno);
        return false;
    }
    if (!ny_.openForPath(mal, ec)) {
        SlippLaas();
        return false;
    }
    return true;
}

bool TryggUtfil::Fullfor(std::error_code& ec)
{
    const bool ok = ny_.commit(ec);
    SlippLaas();
    return ok;
}

void TryggUtfil::Forkast()
{
    ny_.discard();
    SlippLaas();
}

void TryggUtfil::SlippLaas()
{
    if (laas_ >= 0)
        ::close(laas_);
    laas_ = -1;
}
