/*
 * Drives plat::DurableFile and writeFileDurably through whole, cut short, refused and failing
 * writes, and looks at the target and at the names left in its folder. A writer is either a pair
 * of lambdas handed to the shared checks, or a DurableFile used step by step: open, write or fill
 * by name, then commit, commitNew or discard. In both, success is true, while writeFileDurably
 * returns an error code that is false on success, hence the negations. Each test works in a
 * temporary folder of its own, except the one on devices.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "DurableFile.h"
#include "InterruptedWrite.h"
#include "TestSupport.h"

namespace {

// Adds whole numbered lines until the text holds at least 300 KiB (307200 bytes), so it ends a
// little above that. As no two lines are equal, a lost or repeated piece shows in a comparison.
std::string durableDocument()
{
    std::string text;
    for (int i = 0; text.size() < (300u << 10); ++i)
        text += "line " + std::to_string(i) + " of a document written whole or not at all\n";
    return text;
}

TEST(DurableFile, EveryCutLeavesTheOldFileOrTheNewWhole)
{
    zs_test::TempDir dir;
    const std::string text = durableDocument();
    zs_test::DurableWriter writer;
    writer.write = [&](const std::string& path) { return !plat::writeFileDurably(path, text); };
    // Half a document, then discarded: what a writer that refuses does.
    writer.refuse = [&](const std::string& path) {
        // True comes back when the opening or the first half fails, so such a failure is not taken
        // for the discard, which gives false.
        plat::DurableFile file;
        std::error_code ec;
        if (!file.open(path, ec) || !file.write(std::string_view(text).substr(0, text.size() / 2), ec))
            return true;
        file.discard();
        return false;
    };
    zs_test::checkDurableWriter(writer, dir.path);
}

// A writer that makes and fills the file by its name, with a side file of its own
// beside it, as another library does.
zs_test::DurableWriter pathWriter(const std::string& text)
{
    // The lambda for writing holds a reference to the text, so the caller's string must outlive
    // the returned writer. Both callers keep it as a local of the test.
    zs_test::DurableWriter writer;
    writer.write = [&text](const std::string& path) {
        plat::DurableFile file;
        std::error_code ec;
        if (!file.openForPath(path, ec))
            return false;
        std::ofstream(file.path().parent_path() / "side", std::ios::binary) << "the writer's own";
        std::ofstream out(file.path(), std::ios::binary);
        // Goes out in pieces of 4096 bytes, the last one shorter: 10000 bytes would go as 4096,
        // 4096 and 1808. The loop stops as soon as the stream fails.
        for (std::size_t at = 0; at < text.size() && out; at += 4096)
            out.write(text.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(4096, text.size() - at)));
        // Closing flushes what the stream still buffers, and a failure there sets its state. Asked
        // before the close, good() could miss it and a short file would be committed.
        out.close();
        return out.good() && file.commit(ec);
    };
    writer.refuse = [](const std::string& path) {
        plat::DurableFile file;
        std::error_code ec;
        // Nothing was made at the name: nothing takes the target's place.
        return file.openForPath(path, ec) && file.commit(ec);
    };
    return writer;
}

TEST(DurableFile, AFileWrittenByItsNameIsDurableToo)
{
    zs_test::TempDir dir;
    const std::string text = durableDocument();
    zs_test::checkDurableWriter(pathWriter(text), dir.path);
}

TEST(DurableFile, AFullDiskLeavesTheOldFile)
{
    zs_test::TempDir dir;
    const std::string text = durableDocument();
    // Only the write half is set: this check is about a write that runs out of room, not one that
    // is given up.
    zs_test::DurableWriter writer;
    writer.write = [&](const std::string& path) { return !plat::writeFileDurably(path, text); };
    zs_test::checkFullDisk(writer, dir.path);
    zs_test::checkFullDisk(pathWriter(text), dir / "by name");
}

// Names near the longest a folder takes: the temporaries fit, and two targets that
// begin alike (with a letter of two bytes at the cut) keep theirs apart.
TEST(DurableFile, LongNamesKeepTheirTemporariesApart)
{
    zs_test::TempDir dir;
    const std::string text = durableDocument();
    // 199 + 2 + 40 bytes and the final digit make 242, where common Linux file systems allow 255
    // in a name: 13 are left for anything added. The two targets differ in their last byte alone,
    // so a temporary named after a shortened stem needs something more to tell them apart.
    const std::string stem = std::string(199, 'n') + "\xC3\xB8" + std::string(40, 'n');
    const std::filesystem::path one = dir / (stem + "1"), two = dir / (stem + "2");
    // Each writer is killed after 4096 bytes and cannot clean up; 128 + SIGKILL is the shell's way
    // of giving such an end.
    for (const auto& target : {one, two})
        EXPECT_EQ(zs_test::killedAfterBytes(4096, [&] { return !plat::writeFileDurably(target, text); }), 128 + SIGKILL);
    const std::vector<std::string> left = zs_test::interrupted::namesIn(dir.path);
    // Two names, one leftover for each target. A shared temporary name would have left one.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FALSE(plat::writeFileDurably(one, text));
    std::vector<std::string> now = zs_test::interrupted::namesIn(dir.path);
    // Still two: the finished file has taken the place of its own leftover, and the other target's
    // is untouched.
    EXPECT_EQ(now.size(), 2u);
    EXPECT_NE(std::find(now.begin(), now.end(), one.filename().string()), now.end());
    EXPECT_FALSE(plat::writeFileDurably(two, text));
    EXPECT_EQ(zs_test::interrupted::namesIn(dir.path),
              (std::vector<std::string>{one.filename().string(), two.filename().string()}));
}

// A new file where none may stand: an existing target is left as it is.
TEST(DurableFile, ANewFileNeverReplacesOne)
{
    zs_test::TempDir dir;
    std::error_code ec;
    for (const bool forPath : {false, true}) {
        SCOPED_TRACE(forPath ? "by its name" : "by bytes");
        const std::filesystem::path target = dir / (forPath ? "b" : "a");
        // The first round finds no target and makes it; the second finds it there and must fail at
        // commitNew, not at opening.
        for (const char* content : {"first", "second"}) {
            plat::DurableFile file;
            ASSERT_TRUE(forPath ? file.openForPath(target, ec) : file.open(target, ec));
            if (forPath)
                zs_test::writeFile(file.path(), content);
            else
                ASSERT_TRUE(file.write(content, ec));
            const bool made = file.commitNew(ec);
            EXPECT_EQ(made, std::string(content) == "first");
            // The error is looked at after a failure only, since the same variable serves all the
            // rounds.
            if (!made) {
                EXPECT_EQ(ec, std::make_error_code(std::errc::file_exists));
            }
            EXPECT_EQ(zs_test::readFile(target), "first");
        }
    }
    // The refused rounds left no temporaries either.
    EXPECT_EQ(zs_test::interrupted::namesIn(dir.path), (std::vector<std::string>{"a", "b"}));
}

TEST(DurableFile, ModesOfNewAndReplacedFiles)
{
    zs_test::TempDir dir;
    // The mask belongs to the whole process, so it is put back at once. A new file asks for 0666,
    // and 0666 without the bits of 027 is 0640.
    const mode_t mask = ::umask(027);
    EXPECT_FALSE(plat::writeFileDurably(dir / "new", "x"));
    EXPECT_EQ(zs_test::interrupted::modeOf(dir / "new"), 0640u);
    ::umask(mask);
    zs_test::writeFile(dir / "old", "old");
    ::chmod((dir / "old").c_str(), 0604);
    // 0604 is a mode that neither the default nor a usual mask gives, so finding it again means it
    // was carried over from the old file.
    EXPECT_FALSE(plat::writeFileDurably(dir / "old", "new"));
    EXPECT_EQ(zs_test::interrupted::modeOf(dir / "old"), 0604u);
    // A mode given is the file's whatever the old one had.
    EXPECT_FALSE(plat::writeFileDurably(dir / "old", "secret", 0600));
    EXPECT_EQ(zs_test::interrupted::modeOf(dir / "old"), 0600u);
    EXPECT_EQ(zs_test::readFile(dir / "old"), "secret");
}

TEST(DurableFile, TargetsThatCannotBeReplaced)
{
    zs_test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* name;
        std::filesystem::path target;
        std::errc error;
    };
    // The paths are only put together here. The file that the last case needs is written below,
    // before the loop runs.
    const Case cases[] = {
        {"a folder", dir / "folder", std::errc::is_a_directory},
        {"a folder that does not exist", dir / "none" / "file", std::errc::no_such_file_or_directory},
        {"a file taken for a folder", dir / "plain" / "file", std::errc::not_a_directory},
    };
    zs_test::writeFile(dir / "plain", "plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::DurableFile file;
        std::error_code ec;
        // The refusal comes at opening, before a caller has written anything, and the object stays
        // closed.
        EXPECT_FALSE(file.open(c.target, ec));
        EXPECT_EQ(ec, std::make_error_code(c.error));
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(zs_test::interrupted::namesIn(dir.path), (std::vector<std::string>{"folder", "plain"}));
    EXPECT_EQ(zs_test::readFile(dir / "plain"), "plain");
}

// A device holds no document: it is written directly, and its failure is told.
TEST(DurableFile, ADeviceIsWrittenDirectly)
{
    if (!std::filesystem::exists("/dev/null") || !std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/null or /dev/full";
    EXPECT_FALSE(plat::writeFileDurably("/dev/null", "nothing"));
    // Every write to /dev/full fails for lack of space. The 131072 bytes are more than a usual
    // stream buffer holds.
    EXPECT_EQ(plat::writeFileDurably("/dev/full", std::string(1 << 17, 'x')),
              std::make_error_code(std::errc::no_space_on_device));
    // Still a device: no ordinary file was renamed over it, which a process with enough rights
    // could do.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(DurableFile, UncommittedWritesLeaveNothing)
{
    zs_test::TempDir dir;
    zs_test::writeFile(dir / "f", "old");
    std::error_code ec;
    {
        plat::DurableFile file;
        ASSERT_TRUE(file.open(dir / "f", ec));
        ASSERT_TRUE(file.write("new", ec));
        ASSERT_TRUE(file.flush(ec));
        // The target and the temporary beside it. The end of this block destroys the file without
        // a commit, and the temporary goes with it.
        EXPECT_EQ(zs_test::interrupted::namesIn(dir.path).size(), 2u);
    }
    EXPECT_EQ(zs_test::interrupted::namesIn(dir.path), std::vector<std::string>{"f"});
    EXPECT_EQ(zs_test::readFile(dir / "f"), "old");

    // Once a write failed, nothing more is taken and the commit fails.
    plat::DurableFile file;
    ASSERT_TRUE(file.open(dir / "f", ec));
    {
        // The limit ends with this block, so the failures after it come from the remembered error
        // and not from the limit.
        zs_test::FileSizeLimit full(10);
        EXPECT_FALSE(file.write(std::string(1 << 17, 'x'), ec));
    }
    EXPECT_EQ(ec, std::make_error_code(std::errc::file_too_large));
    EXPECT_FALSE(file.write("x", ec));
    EXPECT_FALSE(file.commit(ec));
    // The commit reports the first failure again, not one of its own.
    EXPECT_EQ(ec, std::make_error_code(std::errc::file_too_large));
    // The failed commit has removed the temporary, although the object is still alive.
    EXPECT_EQ(zs_test::interrupted::namesIn(dir.path), std::vector<std::string>{"f"});
    EXPECT_EQ(zs_test::readFile(dir / "f"), "old");
    // Nothing open: nothing to write or commit.
    EXPECT_FALSE(file.write("x", ec));
    EXPECT_EQ(ec, std::make_error_code(std::errc::bad_file_descriptor));
    EXPECT_FALSE(file.commit(ec));
}

} // namespace
