#include "DurableFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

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

} // namespace

DurableFile::~DurableFile() { discard(); }

bool DurableFile::fail(int error, std::error_code& ec) {
    ec.assign(error, std::generic_category());
    return false;
}

bool DurableFile::open(const fs::path& target, std::error_code& ec, int mode) {
    discard();
    target_ = target;
    bool regular = false;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR, ec);
        regular = S_ISREG(st.st_mode);
        if (!regular && !S_ISLNK(st.st_mode)) {
            fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd_ < 0)
                return fail(errno, ec);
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
    // A name of the folder's own, hidden, that no other writer can have.
    std::string pattern =
        (folderOf(target) / ("." + target.filename().string().substr(0, 200) + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        return fail(errno, ec);
    temporary_ = pattern;
    buffer_.reserve(kBufferSize);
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

bool DurableFile::commit(std::error_code& ec) {
    if (!flush(ec)) {
        discard();
        return false;
    }
    int error = 0;
    if (!temporary_.empty()) {
        // A file system without permissions refuses the mode; the file then
        // keeps the private one it was made with.
        (void)::fchmod(fd_, mode_);
        if (::fsync(fd_) != 0)
            error = errno;
    }
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        return fail(error, ec);
    }
    if (!temporary_.empty()) {
        temporary_.clear();
        syncFolder(folderOf(target_));
    }
    ec.clear();
    return true;
}

void DurableFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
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

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace plat
