#include "MalFil.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLock.h"
#include "Folders.h"

namespace fs = std::filesystem;

namespace {

std::error_code systemFeilMalFil(int nr) { return {nr, std::generic_category()}; }

// The file a symbolic link leads to, so that the link stays a link when the
// file is replaced.
std::string folgLenker(const std::string& sti)
{
    fs::path p(sti);
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec)
            break;
        const fs::path mal = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = (mal.is_absolute() ? mal : p.parent_path() / mal).lexically_normal();
    }
    return p.string();
}

mode_t nyFilModus()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

} // namespace

MalFil::~MalFil() { forkast(); }

bool MalFil::aapne(const std::string& sti, std::error_code& ec)
{
    forkast();
    direkte_ = false;
    mal_ = folgLenker(sti);

    mode_t modus = 0;
    struct stat st {};
    if (::stat(mal_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ec = systemFeilMalFil(EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            direkte_ = true;
            fil_ = std::fopen(mal_.c_str(), "wb");
            if (!fil_) {
                ec = systemFeilMalFil(errno);
                return false;
            }
            ec.clear();
            return true;
        }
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
        modus = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        ec = systemFeilMalFil(errno);
        return false;
    } else {
        modus = nyFilModus();
    }

    const fs::path malSti(mal_);
    fs::path mappe = malSti.parent_path();
    if (mappe.empty())
        mappe = ".";
    const std::string navn = malSti.filename().string().substr(0, 200);
    try {
        tmp_ = plat::makeTempFile(mappe, "." + navn + ".", ".tmp").string();
    } catch (const std::system_error& e) {
        ec = e.code();
        slippLaas();
        return false;
    }
    fil_ = std::fopen(tmp_.c_str(), "wb");
    if (!fil_) {
        ec = systemFeilMalFil(errno);
        forkast();
        return false;
    }
    // The copy gets the target's permissions; a file system that keeps none
    // refuses, which does not matter.
    (void)::fchmod(::fileno(fil_), modus);
    std::setvbuf(fil_, nullptr, _IOFBF, 1 << 16);
    ec.clear();
    return true;
}

bool MalFil::skriv(std::string_view tekst, std::error_code& ec)
{
    if (!fil_) {
        ec = systemFeilMalFil(EBADF);
        return false;
    }
    errno = 0;
    if (!tekst.empty() && std::fwrite(tekst.data(), 1, tekst.size(), fil_) != tekst.size()) {
        ec = systemFeilMalFil(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool MalFil::fullfor(std::error_code& ec)
{
    if (!fil_) {
        ec = systemFeilMalFil(EBADF);
        return false;
    }
    int feil = 0;
    errno = 0;
    if (std::fflush(fil_) != 0)
        feil = errno ? errno : EIO;
    // On disk before it takes the target's place, so that a crash leaves the
    // old or the new file, never a part of one.
    if (!feil && !direkte_ && ::fsync(::fileno(fil_)) != 0)
        feil = errno;
    errno = 0;
    if (std::fclose(fil_) != 0 && !feil)
        feil = errno ? errno : EIO;
    fil_ = nullptr;
    if (!feil && !direkte_ && std::rename(tmp_.c_str(), mal_.c_str()) != 0)
        feil = errno;
    if (feil) {
        ec = systemFeilMalFil(feil);
        forkast();
        return false;
    }
    tmp_.clear();
    if (!direkte_) {
        const std::string mappe = fs::path(mal_).parent_path().string();
        const int fd = ::open(mappe.empty() ? "." : mappe.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            (void)::fsync(fd); // the rename itself; some file systems cannot
            ::close(fd);
        }
    }
    slippLaas();
    ec.clear();
    return true;
}

void MalFil::forkast()
{
    if (fil_)
        std::fclose(fil_);
    fil_ = nullptr;
    if (!tmp_.empty())
        ::unlink(tmp_.c_str());
    tmp_.clear();
    slippLaas();
}

void MalFil::slippLaas()
{
    if (laas_ >= 0)
        ::close(laas_);
    laas_ = -1;
}
