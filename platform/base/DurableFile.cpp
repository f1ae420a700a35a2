#include "DurableFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// The parts of a temporary's name around its six random letters.
constexpr char kMark = '~';
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandom = 6;
// A name longer than this is cut, and a hash of the whole told after a '#': the
// cut names of two targets can then not be taken for each other's, and are longer
// than any name left whole.
constexpr std::size_t kWholeName = 200;

// The process's umask, read without changing it (umask(2) would change it for
// every thread for a moment).
mode_t currentUmask() {
    unsigned mask = 022;
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
    }
    return static_cast<mode_t>(mask);
}

// 0, or the error number.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

fs::path folderOf(const fs::path& target) {
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// What the temporaries of the target begin with: "." and the target's name, then
// the mark.
std::string temporaryStem(const fs::path& target) {
    const std::string name = target.filename().string();
    if (name.size() <= kWholeName)
        return "." + name + kMark;
    std::size_t cut = kWholeName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    char hash[24];
    std::snprintf(hash, sizeof hash, "#%016zx", std::hash<std::string>{}(name));
    return "." + name.substr(0, cut) + hash + kMark;
}

bool isRandomLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether the name is that of a temporary of the target whose stem is given.
bool isTemporaryName(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + kRandom + kSuffix.size() || name.substr(0, stem.size()) != stem ||
        name.substr(stem.size() + kRandom) != kSuffix)
        return false;
    for (const char c : name.substr(stem.size(), kRandom))
        if (!isRandomLetter(c))
            return false;
    return true;
}

std::string randomLetters() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandom] = {};
    std::size_t got = 0;
    while (got < kRandom) {
        const ssize_t n = ::getrandom(bytes + got, kRandom - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Without a random source the clock and the process still tell writers apart;
    // a name taken already is tried again.
    static std::atomic<unsigned> counter{0};
    const std::size_t mix =
        std::hash<long>{}(static_cast<long>(::getpid()) * 1000003L + static_cast<long>(++counter)) ^
        static_cast<std::size_t>(::clock());
    std::string text(kRandom, 'a');
    for (std::size_t i = 0; i < kRandom; ++i) {
        const unsigned value = got == kRandom ? bytes[i] : static_cast<unsigned>(mix >> (i * 5));
        text[i] = letters[value % (sizeof letters - 1)];
    }
    return text;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor holds the lock on what stands at the path, and that is still it:
// no writer that cleans up took it away between making and locking.
bool lockedInPlace(int fd, const fs::path& path) {
    struct stat held {}, there {};
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
           ::lstat(path.c_str(), &there) == 0 && sameFile(held, there);
}

// A new file (or folder) beside the target under a name of its temporaries, locked
// by the descriptor returned; -1 with errno when none can be made.
int makeTemporary(const fs::path& target, bool folder, fs::path& made) {
    const fs::path stem = folderOf(target) / temporaryStem(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path path = stem;
        path += randomLetters() + std::string(kSuffix);
        int fd = -1;
        if (folder) {
            if (::mkdir(path.c_str(), 0700) != 0) {
                if (errno == EEXIST)
                    continue;
                return -1;
            }
            fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno != ENOENT && errno != ELOOP && errno != ENOTDIR) {
                const int error = errno;
                ::rmdir(path.c_str());
                errno = error;
                return -1;
            }
        } else {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                return -1;
        }
        if (fd >= 0 && lockedInPlace(fd, path)) {
            made = path;
            return fd;
        }
        // Another writer's clean-up took it between its making and its lock: that
        // writer removes it; this one makes another.
        if (fd >= 0)
            ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

DurableFile::~DurableFile() { discard(); }

bool DurableFile::fail(int error, std::error_code& ec) {
    ec.assign(error, std::generic_category());
    return false;
}

bool DurableFile::open(const fs::path& target, std::error_code& ec, int mode) {
    return start(target, ec, mode, false);
}

bool DurableFile::openForPath(const fs::path& target, std::error_code& ec, int mode) {
    return start(target, ec, mode, true);
}

bool DurableFile::start(const fs::path& target, std::error_code& ec, int mode, bool forPath) {
    discard();
    toDisk_ = true;
    target_ = target;
    bool regular = false;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR, ec);
        regular = S_ISREG(st.st_mode);
        if (!regular && !S_ISLNK(st.st_mode)) {
            if (!forPath) {
                fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
                if (fd_ < 0)
                    return fail(errno, ec);
            }
            direct_ = true;
            file_ = target;
            ec.clear();
            return true;
        }
    } else if (errno != ENOENT) {
        return fail(errno, ec);
    }
    if (mode >= 0)
        mode_ = static_cast<unsigned>(mode) & 07777;
    else
        mode_ = regular ? st.st_mode & 07777 : 0666 & ~currentUmask();
    // What killed writers of this target left goes first: on a full disk it may be
    // what this write needs.
    removeLeftovers(target);
    const int fd = makeTemporary(target, forPath, temporary_);
    if (fd < 0)
        return fail(errno, ec);
    if (forPath) {
        folder_ = fd;
        file_ = temporary_ / target.filename();
    } else {
        fd_ = fd;
        file_ = temporary_;
        buffer_.reserve(kBufferSize);
    }
    ec.clear();
    return true;
}

bool DurableFile::write(std::string_view bytes, std::error_code& ec) {
    if (fd_ < 0)
        return fail(EBADF, ec);
    if (error_ != 0)
        return fail(error_, ec);
    if (buffer_.size() + bytes.size() < kBufferSize) {
        buffer_.append(bytes);
        return true;
    }
    if (!flush(ec))
        return false;
    if (bytes.size() < kBufferSize) {
        buffer_.append(bytes);
        return true;
    }
    error_ = writeAll(fd_, bytes);
    return error_ == 0 || fail(error_, ec);
}

bool DurableFile::flush(std::error_code& ec) {
    if (fd_ < 0)
        return fail(EBADF, ec);
    if (error_ == 0)
        error_ = writeAll(fd_, buffer_);
    buffer_.clear();
    return error_ == 0 || fail(error_, ec);
}

bool DurableFile::commit(std::error_code& ec) { return finish(true, ec); }

bool DurableFile::commitNew(std::error_code& ec) { return finish(false, ec); }

bool DurableFile::finish(bool replace, std::error_code& ec) {
    if (!isOpen())
        return fail(EBADF, ec);
    if (direct_) {
        const bool written = fd_ < 0 || flush(ec);
        const int closed = fd_ >= 0 && ::close(fd_) != 0 ? errno : 0;
        fd_ = -1;
        discard();
        if (!written)
            return false;
        return closed == 0 || fail(closed, ec);
    }
    int error = 0;
    // The file written, held open (a file opened for a path is opened here) so that
    // its lock stays until it is in the target's place.
    int fd = fd_;
    if (fd_ >= 0) {
        if (!flush(ec)) {
            discard();
            return false;
        }
    } else {
        fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0)
            error = errno;
        else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            error = EINVAL;
    }
    if (error == 0) {
        // A file system without permissions refuses the mode; the file then
        // keeps the private one it was made with.
        (void)::fchmod(fd, mode_);
        if (toDisk_ && ::fsync(fd) != 0)
            error = errno;
    }
    // A file system that tells a failed write only when the file is closed tells
    // it on a copy of the descriptor too.
    if (const int check = error == 0 ? ::dup(fd) : -1; error == 0 && (check < 0 || ::close(check) != 0))
        error = errno;
    bool linked = false;
    if (error == 0 && replace && ::rename(file_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error == 0 && !replace &&
        ::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        // No such rename on this file system: a new name refuses an existing
        // target too, and the temporary one goes after.
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
            linked = ::link(file_.c_str(), target_.c_str()) == 0;
            error = linked ? 0 : errno;
        }
    }
    if (linked)
        ::unlink(file_.c_str());
    if (fd >= 0)
        ::close(fd);
    if (fd == fd_)
        fd_ = -1;
    if (error != 0) {
        discard();
        return fail(error, ec);
    }
    if (folder_ >= 0) {
        std::error_code ignored;
        fs::remove_all(temporary_, ignored);
    }
    temporary_.clear();
    discard();
    if (toDisk_)
        syncFolder(folderOf(target_));
    ec.clear();
    return true;
}

void DurableFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        std::error_code ignored;
        if (folder_ >= 0)
            fs::remove_all(temporary_, ignored);
        else
            ::unlink(temporary_.c_str());
    }
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
    temporary_.clear();
    file_.clear();
    direct_ = false;
    buffer_.clear();
    error_ = 0;
}

std::error_code writeFileDurably(const fs::path& target, std::string_view bytes, int mode) {
    DurableFile file;
    std::error_code ec;
    if (file.open(target, ec, mode) && file.write(bytes, ec))
        file.commit(ec);
    return ec;
}

// Every regular file or folder of the target's temporaries in its folder whose
// lock no writer holds goes. A link, a device or a file of another name is not
// touched, nor followed.
void removeLeftovers(const fs::path& target) {
    const std::string stem = temporaryStem(target);
    const fs::path folder = folderOf(target);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    std::vector<std::string> names;
    if (const int listing = ::dup(dir); listing >= 0) {
        if (DIR* d = ::fdopendir(listing)) {
            while (const dirent* entry = ::readdir(d))
                if (isTemporaryName(entry->d_name, stem))
                    names.emplace_back(entry->d_name);
            ::closedir(d);
        } else {
            ::close(listing);
        }
    }
    for (const std::string& name : names) {
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, there {};
        const bool kind = ::fstat(fd, &held) == 0 && (S_ISREG(held.st_mode) || S_ISDIR(held.st_mode));
        // Locked here, and still what stands at the name: no writer holds it, and
        // none can take it now.
        if (kind && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, there)) {
            std::error_code ignored;
            if (S_ISDIR(held.st_mode))
                fs::remove_all(folder / name, ignored);
            else
                ::unlinkat(dir, name.c_str(), 0);
        }
        ::close(fd);
    }
    ::close(dir);
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace plat
