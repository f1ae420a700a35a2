/*
 * Checks which locks exclude each other, between two opens in one process and between two
 * processes, and that a waiting call gets the lock once it is free. The other process is the
 * helper program, which signals through files beside the locked one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "FileLock.h"
#include "Process.h"
#include "TestSupport.h"

using namespace zs_test;
using plat::LockKind;

namespace {

// One open of the path, made if missing. Closing it in the destructor also gives up a lock taken
// through it.
struct OpenFile {
    int fd;
    explicit OpenFile(const fs::path& p) : fd(::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
    ~OpenFile() { ::close(fd); }
};

bool waitForFile(const fs::path& p) {
    for (int i = 0; i < 3000 && !fs::exists(p); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Looked at once more, for a file that came during the last sleep. The wait is at most 3000
    // times 10 ms, half a minute.
    return fs::exists(p);
}

} // namespace

// Each open of the file holds its own lock, even within one process.
TEST(FileLock, KindsConflictAsExpected) {
    TempDir dir;
    struct Case {
        LockKind first, second;
        bool secondGetsIt;
    };
    for (const Case& c : {Case{LockKind::Shared, LockKind::Shared, true},
                          Case{LockKind::Shared, LockKind::Exclusive, false},
                          Case{LockKind::Exclusive, LockKind::Shared, false},
                          Case{LockKind::Exclusive, LockKind::Exclusive, false}}) {
        OpenFile a(dir / "f"), b(dir / "f");
        ASSERT_TRUE(plat::lockFile(a.fd, c.first));
        EXPECT_EQ(plat::lockFile(b.fd, c.second, 2, 1), c.secondGetsIt);
        plat::unlockFile(a.fd);
        // With the first lock gone the second open gets its kind in every case, so a refusal above
        // was due to that lock.
        EXPECT_TRUE(plat::lockFile(b.fd, c.second));
    }
    EXPECT_FALSE(plat::lockFile(-1, LockKind::Exclusive, 3, 1));
}

TEST(FileLock, RetriesUntilReleased) {
    TempDir dir;
    OpenFile a(dir / "f"), b(dir / "f");
    ASSERT_TRUE(plat::lockFile(a.fd, LockKind::Exclusive));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        plat::unlockFile(a.fd);
    });
    // An EXPECT, so that a failure still reaches the join: destroying a thread that was not joined
    // ends the process.
    EXPECT_TRUE(plat::lockFile(b.fd, LockKind::Exclusive, 3000, 10));
    releaser.join();
}

TEST(FileLock, ConflictsWithAnotherProcess) {
    TempDir dir;
    const fs::path file = dir / "locked";
    auto holder = plat::Process::spawn({helper(), "lock", file.string()});
    ASSERT_TRUE(holder);
    // The helper makes this file after it has the lock. Without the wait, the tries below could
    // come first and succeed.
    ASSERT_TRUE(waitForFile(fs::path(file) += ".ready"));

    OpenFile f(file);
    EXPECT_FALSE(plat::lockFile(f.fd, LockKind::Exclusive, 2, 5));
    EXPECT_FALSE(plat::lockFile(f.fd, LockKind::Shared, 2, 5));
    writeFile(fs::path(file) += ".release", "");
    // 0 means the helper saw the release file; it gives 1 when it got no lock and 2 when it waited
    // in vain.
    EXPECT_EQ(holder->wait(), 0);
    EXPECT_TRUE(plat::lockFile(f.fd, LockKind::Exclusive));
}
