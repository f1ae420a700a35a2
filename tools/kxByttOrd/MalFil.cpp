/*
 * Writes the output under a lock on its target: aapne() follows links, locks an existing regular
 * file and opens the new output, skriv() fills it, and fullfor() or forkast() ends it. The lock
 * lasts as long as the descriptor laas_ is open, so each way out closes it.
 */
#include "MalFil.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLock.h"

namespace fs = std::filesystem;

namespace {

std::error_code systemFeilMalFil(int nr) { return {nr, std::generic_category()}; }

// The file a symbolic link leads to, so that the link stays a link when the
// file is replaced.
std::string folgLenker(const std::string& sti)
{
    fs::path p(sti);
    // The bound on the steps ends the loop when links lead round in a circle.
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec)
            break;
        const fs::path mal = fs::read_symlink(p, ec);
        if (ec)
            break;
        // A relative link counts from the link's own folder: /a/lenke leading to ekte.txt gives
        // /a/ekte.txt.
        p = (mal.is_absolute() ? mal : p.parent_path() / mal).lexically_normal();
    }
    return p.string();
}

} // namespace

MalFil::~MalFil() { forkast(); }

bool MalFil::aapne(const std::string& sti, std::error_code& ec)
{
    forkast();
    mal_ = folgLenker(sti);
    struct stat st {};
    if (::stat(mal_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ec = systemFeilMalFil(EISDIR);
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            // Opening for writing (without emptying) shows that the target may be
            // written; the descriptor holds the lock against other writers.
            laas_ = ::open(mal_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (laas_ < 0) {
                ec = systemFeilMalFil(errno);
                return false;
            }
            if (!plat::lockFile(laas_, plat::LockKind::Exclusive)) {
                ec = systemFeilMalFil(errno);
                slippLaas();
                return false;
            }
        }
    } else if (errno != ENOENT) {
        ec = systemFeilMalFil(errno);
        return false;
    }
    if (!ny_.open(mal_, ec)) {
        slippLaas();
        return false;
    }
    return true;
}

bool MalFil::skriv(std::string_view tekst, std::error_code& ec) { return ny_.write(tekst, ec); }

bool MalFil::fullfor(std::error_code& ec)
{
    const bool ok = ny_.commit(ec);
    // Released only after the commit, so that another writer who asks for the lock can't get in
    // while the target is being replaced.
    slippLaas();
    return ok;
}

void MalFil::forkast()
{
    ny_.discard();
    slippLaas();
}

std::string MalFil::midlertidig() const
{
    return ny_.path() == fs::path(mal_) ? std::string() : ny_.path().string();
}

void MalFil::slippLaas()
{
    if (laas_ >= 0)
        ::close(laas_);
    laas_ = -1;
}
