#pragma once
// A file written whole or not at all, whatever moment the process dies or the
// disk fills: the bytes go to a new file beside the target, private while it is
// written, which is flushed to the disk, given its mode and renamed over the
// target, and then the folder is flushed. Until the commit the target is as it
// was; a discarded or failed write removes the new file alone.
//
// The new file is named after its target (".<name>~XXXXXX.tmp", a long name cut
// short with a hash of the whole) and locked (flock) by its writer for as long as
// it lives. A writer that is killed leaves it unlocked: the next write of the same
// target removes every such file (or folder, see openForPath) whose lock it can
// take. It never removes one that a live writer holds, nor anything of another
// name, and never follows a link.
//
// A link at the target is replaced by the new file; the file it pointed to
// is left alone. A device or a pipe at the target holds no document to keep
// and is written directly. A folder is refused. Other hard links to the old
// file keep the old content.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform_base_export.h"

namespace plat {

class PLATFORM_BASE_EXPORT DurableFile {
public:
    // The mode of the written file: the old file's, or for a new file the usual
    // one (0666 less the umask).
    static constexpr int keepMode = -1;

    DurableFile() = default;
    // An open file that was not committed is discarded.
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Makes the new file beside target; the file written gets mode (permission
    // bits) or, with keepMode, the old file's. False with the reason in ec: the
    // folder is missing or cannot be written, or the target is a folder.
    bool open(const std::filesystem::path& target, std::error_code& ec, int mode = keepMode);
    // The same for a writer that makes and fills the file by its name (another
    // library, a picture or a print saved to a path): path() names it, under the
    // target's own name in a private folder beside the target, where the writer's
    // own side files stay too and go with the folder.
    bool openForPath(const std::filesystem::path& target, std::error_code& ec, int mode = keepMode);
    bool isOpen() const { return fd_ >= 0 || folder_ >= 0 || direct_; }
    // The file being written: the new file, or the target when it is written
    // directly; empty when none is open.
    const std::filesystem::path& path() const { return file_; }
    // Buffered; false once a write has failed (the reason in ec), and every later
    // write and the commit fail too. Not for a file opened for a path.
    bool write(std::string_view bytes, std::error_code& ec);
    // Hands the buffered bytes to the file.
    bool flush(std::error_code& ec);
    // The descriptor of the file being written, -1 when none is open (and for a
    // file opened for a path).
    int descriptor() const { return fd_; }
    // Leaves out the flushes to the disk for the file open now, one made again from
    // what it was made from, which a crash of the machine may lose: a process that
    // dies still leaves the old file or the new one.
    void skipDiskFlush() { toDisk_ = false; }
    // Puts the file in the target's place. False with the reason in ec; the
    // target is then as it was and the new file gone.
    bool commit(std::error_code& ec);
    // The same where the target must not exist: one that does is left as it is,
    // and the call fails with EEXIST.
    bool commitNew(std::error_code& ec);
    // Removes the new file; the target stays as it was.
    void discard();

private:
    bool start(const std::filesystem::path& target, std::error_code& ec, int mode, bool forPath);
    bool finish(bool replace, std::error_code& ec);
    bool fail(int error, std::error_code& ec);

    std::filesystem::path target_;
    // What stands beside the target while it is written (the new file, or the
    // private folder); empty when the target is written directly.
    std::filesystem::path temporary_;
    std::filesystem::path file_;
    std::string buffer_;
    int fd_ = -1;
    // The private folder of a file opened for a path, held locked.
    int folder_ = -1;
    bool direct_ = false;
    bool toDisk_ = true;
    unsigned mode_ = 0;
    int error_ = 0;
};

// The whole of bytes into target as above; an empty code when it is there.
PLATFORM_BASE_EXPORT std::error_code writeFileDurably(const std::filesystem::path& target,
                                                      std::string_view bytes,
                                                      int mode = DurableFile::keepMode);

// Removes what killed writers of the target left beside it, as every write of
// the target does first: never a temporary a live writer holds.
PLATFORM_BASE_EXPORT void removeLeftovers(const std::filesystem::path& target);

// Brings a folder's entries (a rename, a new name) to the disk. Some file
// systems cannot; that is not reported.
PLATFORM_BASE_EXPORT void syncFolder(const std::filesystem::path& folder);

} // namespace plat
