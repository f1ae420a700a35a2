#pragma once
// The cases that every writer of a user's file must pass, whatever cuts its write short:
// a refusal, a write that fails as on a full disk (a file size limit for this process,
// or a small tmpfs where the machine lets the test mount one), and a writer in a child
// process killed with SIGKILL in the middle of its write. After each the old file is
// there byte for byte, or the new one whole; a write that goes through replaces it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FileSizeLimit.h"

namespace zs_test {

namespace interrupted {

inline std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                  static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the file holds the bytes; told by sizes and the first byte that differs, as a
// document is too long to print.
inline testing::AssertionResult holds(const std::filesystem::path& path, const std::string& bytes)
{
    const std::string actual = bytesOf(path);
    if (actual == bytes)
        return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < bytes.size() && actual[at] == bytes[at])
        ++at;
    return testing::AssertionFailure() << path << " holds " << actual.size() << " bytes, not the "
                                       << bytes.size() << " expected; they differ from byte " << at;
}

inline unsigned modeOf(const std::filesystem::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

inline int endOf(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: the write that would take any of its files past `bytes` raises the
// signal (SIGKILL or SIGSTOP) there, before the writer can do anything else.
template <int signal>
void signalPastBytes(rlim_t bytes)
{
    struct sigaction action {};
    action.sa_handler = [](int) { ::raise(signal); };
    ::sigaction(SIGXFSZ, &action, nullptr);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The child's last act: its exit status says whether the write said it was done.
[[noreturn]] inline void finish(const std::function<bool()>& write)
{
    bool done = false;
    try {
        done = write();
    } catch (...) {
    }
    ::_exit(done ? 0 : 1);
}

} // namespace interrupted

// Runs write in a child process that is killed (SIGKILL) by the write that would take
// any of its files past `bytes`: it dies there, before it can do anything else. The
// child's end: 0 when the write was done first, 1 when it failed, 128 + 9 when killed.
inline int killedAfterBytes(rlim_t bytes, const std::function<bool()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        interrupted::signalPastBytes<SIGKILL>(bytes);
        interrupted::finish(write);
    }
    return interrupted::endOf(child);
}

// Runs write in a child process killed (SIGKILL) after `delay`, wherever it is then; one
// that ends first is not killed. The child's end as above.
inline int killedAfterTime(std::chrono::microseconds delay, const std::function<bool()>& write)
{
    const pid_t child = ::fork();
    if (child == 0)
        interrupted::finish(write);
    const auto deadline = std::chrono::steady_clock::now() + delay;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ::kill(child, SIGKILL);
    return interrupted::endOf(child);
}

// Runs write in a child process that stops (SIGSTOP) at the write that would take any of
// its files past `bytes`: a live writer in the middle of its write, holding whatever it
// holds. Ended (SIGKILL) when the object goes. pid() is 0 when the child ended before it
// stopped.
class StoppedWriter {
public:
    StoppedWriter(rlim_t bytes, const std::function<bool()>& write)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            interrupted::signalPastBytes<SIGSTOP>(bytes);
            interrupted::finish(write);
        }
        int status = 0;
        while (::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
        if (!WIFSTOPPED(status))
            pid_ = 0;
    }
    ~StoppedWriter()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            interrupted::endOf(pid_);
        }
    }
    StoppedWriter(const StoppedWriter&) = delete;
    StoppedWriter& operator=(const StoppedWriter&) = delete;

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

// A tmpfs of `size` (mount's size= option) on a new folder, unmounted at the end. Where
// the machine refuses the mount (no privilege, a container that forbids it) mounted() is
// false and the test skips the case.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, const char* size) : folder_(folder)
    {
        std::filesystem::create_directories(folder_);
        const std::string options = std::string("size=") + size + ",mode=0755";
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// A writer of a user's file under test.
struct DurableWriter {
    // Writes the document to the path; true when the writer says it is done. The
    // document is the same at every call, some hundred kilobytes or more (so that a
    // small disk cannot take it), and is written in a child process too.
    std::function<bool(const std::string& path)> write;
    // Asks the same writer for something it refuses (false then); none when it refuses
    // nothing.
    std::function<bool(const std::string& path)> refuse;
    // The permission bits the new file gets over an old file of 0640: the old file's,
    // or the writer's own.
    unsigned modeOverOld = 0640;
    // The name of the file in its folder.
    std::string name = "document";
};

// Every case of the writer, each in a folder of its own below `folder`.
inline void checkDurableWriter(const DurableWriter& writer, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    using namespace interrupted;
    const std::string old = "the old file, which no failed write may touch\n";
    int number = 0;
    // A folder of its own for a case, with the old file in it.
    const auto caseFolder = [&]() {
        const fs::path here = folder / ("case" + std::to_string(++number));
        fs::create_directories(here);
        put(here / writer.name, old);
        fs::permissions(here / writer.name, fs::perms(0640));
        return here;
    };

    // The new document, written where no file stood.
    const fs::path first = folder / "first";
    fs::create_directories(first);
    ASSERT_TRUE(writer.write((first / writer.name).string()));
    const std::string document = bytesOf(first / writer.name);
    ASSERT_GT(document.size(), 128u << 10) << "the writer's document is too small for the cases";
    EXPECT_EQ(namesIn(first), std::vector<std::string>{writer.name});

    {
        SCOPED_TRACE("a write that goes through replaces the old file");
        const fs::path here = caseFolder();
        EXPECT_TRUE(writer.write((here / writer.name).string()));
        EXPECT_TRUE(holds(here / writer.name, document));
        EXPECT_EQ(modeOf(here / writer.name), writer.modeOverOld);
        EXPECT_EQ(namesIn(here), std::vector<std::string>{writer.name});
    }
    if (writer.refuse) {
        SCOPED_TRACE("a refused write leaves the old file");
        const fs::path here = caseFolder();
        EXPECT_FALSE(writer.refuse((here / writer.name).string()));
        EXPECT_TRUE(holds(here / writer.name, old));
        EXPECT_EQ(namesIn(here), std::vector<std::string>{writer.name});
    }
    for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{document.size() / 2}, rlim_t{document.size() - 1}}) {
        const fs::path here = caseFolder();
        {
            SCOPED_TRACE("a write cut off at " + std::to_string(limit) + " bytes by a full disk");
            bool written = true;
            {
                FileSizeLimit full(limit);
                written = writer.write((here / writer.name).string());
            }
            EXPECT_FALSE(written);
            EXPECT_TRUE(holds(here / writer.name, old));
            EXPECT_EQ(namesIn(here), std::vector<std::string>{writer.name});
        }
        {
            SCOPED_TRACE("a writer killed at " + std::to_string(limit) + " bytes");
            EXPECT_EQ(killedAfterBytes(limit, [&] { return writer.write((here / writer.name).string()); }),
                      128 + SIGKILL);
            EXPECT_TRUE(holds(here / writer.name, old));
        }
    }
    for (const int microseconds : {0, 300, 3000, 30000}) {
        SCOPED_TRACE("a writer killed after " + std::to_string(microseconds) + " microseconds");
        const fs::path here = caseFolder();
        const int end = killedAfterTime(std::chrono::microseconds(microseconds),
                                        [&] { return writer.write((here / writer.name).string()); });
        EXPECT_TRUE(end == 0 || end == 128 + SIGKILL) << end;
        if (end == 0) {
            EXPECT_TRUE(holds(here / writer.name, document));
        } else {
            EXPECT_TRUE(holds(here / writer.name, old) || holds(here / writer.name, document))
                << "neither old nor new: " << bytesOf(here / writer.name).size() << " bytes";
        }
    }
    // What stands beside the target besides it.
    const auto besides = [&](const fs::path& here) {
        std::vector<std::string> names = namesIn(here);
        names.erase(std::remove(names.begin(), names.end(), writer.name), names.end());
        return names;
    };
    const auto write = [&](const fs::path& here) { return writer.write((here / writer.name).string()); };
    {
        SCOPED_TRACE("writers killed again and again leave nothing that the next write does not remove");
        const fs::path here = caseFolder();
        for (int round = 0; round < 12; ++round) {
            const int end = killedAfterTime(std::chrono::microseconds(300 * round), [&] { return write(here); });
            EXPECT_TRUE(end == 0 || end == 128 + SIGKILL) << end;
            EXPECT_EQ(killedAfterBytes(rlim_t{4096} << (round % 6), [&] { return write(here); }), 128 + SIGKILL);
        }
        EXPECT_FALSE(besides(here).empty()) << "the killed writers left nothing behind to remove";
        EXPECT_TRUE(write(here));
        EXPECT_TRUE(holds(here / writer.name, document));
        EXPECT_EQ(namesIn(here), std::vector<std::string>{writer.name});
    }
    {
        SCOPED_TRACE("a live writer's temporary stays while another writer writes the same target");
        const fs::path here = caseFolder();
        {
            const StoppedWriter live(4096, [&] { return write(here); });
            ASSERT_GT(live.pid(), 0) << "the writer ended before it had written 4096 bytes";
            const std::vector<std::string> during = namesIn(here);
            ASSERT_EQ(besides(here).size(), 1u);
            // A writer that locks its target refuses while the other holds it.
            const bool written = write(here);
            EXPECT_TRUE(holds(here / writer.name, written ? document : old));
            EXPECT_EQ(namesIn(here), during);
        }
        EXPECT_TRUE(write(here));
        EXPECT_EQ(namesIn(here), std::vector<std::string>{writer.name});
    }
    {
        SCOPED_TRACE("links planted at the names of temporaries are not followed");
        const fs::path here = caseFolder();
        // Two names of temporaries, the first moved aside while the second is made.
        std::vector<std::string> left;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(killedAfterBytes(4096, [&] { return write(here); }), 128 + SIGKILL);
            const std::vector<std::string> now = besides(here);
            ASSERT_EQ(now.size(), 1u);
            left.push_back(now.front());
            fs::rename(here / now.front(), folder / ("aside" + std::to_string(number) + "-" + std::to_string(i)));
        }
        put(here / "outside", "a file the link points to");
        fs::create_directory(here / "outside folder");
        put(here / "outside folder" / "inside", "a file in the folder the link points to");
        fs::create_symlink("outside", here / left[0]);
        fs::create_directory_symlink("outside folder", here / left[1]);
        EXPECT_TRUE(write(here));
        EXPECT_TRUE(holds(here / writer.name, document));
        EXPECT_TRUE(holds(here / "outside", "a file the link points to"));
        EXPECT_TRUE(holds(here / "outside folder" / "inside", "a file in the folder the link points to"));
        EXPECT_TRUE(fs::is_symlink(here / left[0]));
        EXPECT_TRUE(fs::is_symlink(here / left[1]));
    }
    {
        SCOPED_TRACE("files of names like a temporary's, and another target's temporary, stay");
        const fs::path here = caseFolder();
        EXPECT_EQ(killedAfterBytes(4096, [&] { return write(here); }), 128 + SIGKILL);
        const std::vector<std::string> left = besides(here);
        ASSERT_EQ(left.size(), 1u);
        const std::string& t = left.front();
        const std::size_t end = t.rfind('.') == std::string::npos ? t.size() : t.rfind('.');
        const std::vector<std::string> similar = {
            t + "x", "x" + t, t.substr(1), t.substr(0, end - 1) + t.substr(end),
            t.substr(0, end) + "Z" + t.substr(end), t.substr(0, end - 1) + "-" + t.substr(end),
        };
        for (const std::string& name : similar)
            put(here / name, "someone else's");
        const std::string other = writer.name + "2";
        EXPECT_EQ(killedAfterBytes(4096, [&] { return writer.write((here / other).string()); }), 128 + SIGKILL);
        std::vector<std::string> expected = besides(here);
        expected.erase(std::remove(expected.begin(), expected.end(), t), expected.end());
        expected.push_back(writer.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(write(here));
        EXPECT_EQ(namesIn(here), expected);
        for (const std::string& name : similar)
            EXPECT_TRUE(holds(here / name, "someone else's")) << name;
        // The other target's own write takes its temporary away.
        EXPECT_TRUE(writer.write((here / other).string()));
        EXPECT_EQ(besides(here).size(), similar.size() + 1);
    }
    {
        SCOPED_TRACE("a link at the target is replaced; the file it points to stays");
        const fs::path here = caseFolder();
        fs::rename(here / writer.name, here / "elsewhere");
        fs::create_symlink("elsewhere", here / writer.name);
        EXPECT_TRUE(writer.write((here / writer.name).string()));
        EXPECT_FALSE(fs::is_symlink(here / writer.name));
        EXPECT_TRUE(holds(here / writer.name, document));
        EXPECT_TRUE(holds(here / "elsewhere", old));
    }
}

// A full small disk: the write fails and the old file on it stays. Skips where the
// machine lets no test mount a file system.
inline void checkFullDisk(const DurableWriter& writer, const std::filesystem::path& folder)
{
    using namespace interrupted;
    SmallDisk disk(folder / "small", "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string old(16 << 10, 'o');
    const std::filesystem::path target = disk.folder() / writer.name;
    put(target, old);
    EXPECT_FALSE(writer.write(target.string()));
    EXPECT_TRUE(holds(target, old));
    EXPECT_EQ(namesIn(disk.folder()), std::vector<std::string>{writer.name});
}

} // namespace zs_test
