// Files over the link: the token -906, the size token and the bytes.
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "CClientComImpl.h"
#include "ComErrors.h"

using namespace zscom;

namespace {

// Files are sent in pieces of this size, so memory use doesn't grow with the file.
constexpr size_t kBlock = 64 * 1024;

// Owns one descriptor and closes it on every way out of a function. Copying is disabled, since two
// owners would close the same number twice. A negative descriptor from a failed open is accepted
// and never closed.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    // Closes now; errno of a failed close (a late write error) or 0.
    int close()
    {
        int err = 0;
        if (fd_ >= 0 && ::close(fd_) != 0)
            err = errno;
        // Forgotten even when close failed: Linux releases the number anyway, and a second close
        // could hit a file opened since.
        fd_ = -1;
        return err;
    }

private:
    int fd_;
};

// errno of the first failed write, or 0.
int writeAll(int fd, const char* p, size_t n)
{
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
    // remaining 6.
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

// Why a file of size bytes may not be written at path, or empty.
std::string spaceRefusal(const std::string& path, int64_t size, int64_t keepFree)
{
    // A bare name such as "x.bin" has no parent part, and statvfs needs a real folder.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return {};  // the write itself will tell
    uint64_t available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    // The cast needs size >= 0, which ReceiveFile has checked. A size of 1000 with 500 to keep
    // free needs 1500 available bytes; a negative reserve counts as 0.
    uint64_t needed = static_cast<uint64_t>(size) + static_cast<uint64_t>(std::max<int64_t>(keepFree, 0));
    if (needed <= available)
        return {};
    return "file: " + std::to_string(size) + " bytes do not fit: " + std::to_string(available) +
           " bytes are free and " + std::to_string(std::max<int64_t>(keepFree, 0)) + " must stay free";
}

}  // namespace

bool CClientComImpl::SendFile(const std::string& path, std::string& error)
{
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // Checked before anything is sent, so a missing file or a folder leaves the link in step.
    // fstat looks at the opened file itself, whatever happens to the path meanwhile.
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error += text::kSendOpen;
        return false;
    }
    if (st.st_size > INT32_MAX) {
        error += std::string(text::kSend) + "the file is larger than 2147483647 bytes";
        return false;
    }
    // The size travels as a signed 32-bit token, so 2147483647 bytes is the largest file that can
    // be announced.
    const int32_t size = static_cast<int32_t>(st.st_size);
    std::string err;
    if (!StreamWrite(-906, err) || !StreamWrite(size, err)) {
        error += err;
        return false;
    }
    std::string block(kBlock, '\0');
    int64_t left = size;
    while (left > 0) {
        // Never reads past the announced size: bytes added to the file in the meantime are not
        // sent.
        ssize_t n = ::read(file.get(), block.data(), static_cast<size_t>(std::min<int64_t>(left, kBlock)));
        if (n < 0 && errno == EINTR)
            continue;
        std::string why;
        if (n <= 0) {
            // The size is announced; the server now waits for bytes that will not come.
            why = n < 0 ? "read: " + systemMessage(errno) : "the file became shorter while it was sent";
            // Blocks all later writes, and the goodbye in Disconnect, because the server would
            // take them for the rest of the file.
            writeBroken_ = why;
            error += text::kSend + why;
            return false;
        }
        if (!WriteText(std::string_view(block.data(), static_cast<size_t>(n)), why)) {
            error += text::kSend + why;
            return false;
        }
        left -= n;
    }
    return true;
}

bool CClientComImpl::ReceiveFile(const std::string& path, std::string& error)
{
    // Opened before the size is read. If this fails, the size and body are still waiting on the
    // link, and DiscardFile can take them off.
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        error += text::kReceiveOpen;
        return false;
    }
    int size = 0;
    std::string err;
    if (!StreamRead(&size, err)) {
        error += err;
        return false;
    }
    std::string why;
    if (size < 0) {
        // Without a usable size the end of the body is unknown, so every later read on this
        // connection is refused.
        readBroken_ = "file: negative size " + std::to_string(size);
        error += text::kReceive + readBroken_;
        return false;
    }
    std::string refusal;
    if (size > settings_.maxFileBytes)
        refusal = "file: " + std::to_string(size) + " bytes is more than the limit of " +
                  std::to_string(settings_.maxFileBytes) + " bytes";
    else
        refusal = spaceRefusal(path, size, settings_.minFreeDiskBytes);
    if (!refusal.empty()) {
        // Read past the body, so that the rest of the reply can still be read.
        if (readBytes(size, nullptr, why) != ReadEnd::Ok)
            refusal += "; " + why;
        error += text::kReceive + refusal;
        return false;
    }
    int writeErr = 0;
    // A disk error doesn't stop the reading: the sink ignores further data, but the whole body is
    // still taken off the link, which stays usable.
    ReadEnd end = readBytes(
        size,
        [&](const char* p, size_t n) {
            if (writeErr == 0)
                writeErr = writeAll(file.get(), p, n);
        },
        why);
    // Closed by hand because the destructor would ignore an error that shows up only now. An
    // earlier write error takes precedence.
    int closeErr = file.close();
    if (writeErr == 0)
        writeErr = closeErr;
    if (end != ReadEnd::Ok) {
        error += text::kReceive + why;
        return false;
    }
    if (writeErr != 0) {
        error += std::string(text::kReceive) + "write: " + systemMessage(writeErr);
        return false;
    }
    return true;
}

bool CClientComImpl::DiscardFile(std::string& error)
{
    int size = 0;
    std::string err;
    if (!StreamRead(&size, err)) {
        error += err;
        return false;
    }
    std::string why;
    if (size < 0) {
        readBroken_ = "file: negative size " + std::to_string(size);
        error += text::kDiscard + readBroken_;
        return false;
    }
    // Neither the size limit nor the free space matters here, as nothing is stored.
    if (readBytes(size, nullptr, why) != ReadEnd::Ok) {
        error += text::kDiscard + why;
        return false;
    }
    return true;
}
