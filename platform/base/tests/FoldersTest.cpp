/*
 * Checks where the program, its settings, its data and its temporary files live, and with which
 * modes they are made. Most of it depends on environment variables, so those tests go through a
 * fixture that sets them and restores them afterwards, and point them into a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "Folders.h"
#include "TestSupport.h"

using namespace zs_test;

namespace {

// Sets variables for one test and puts the old values back.
class EnvTest : public ::testing::Test {
protected:
    void set(const char* name, const std::string& value) {
        // Only the first call for a name saves its value. A test that sets TMPDIR several times
        // would otherwise put back one of its own values.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name, value.c_str(), 1);
    }
    void TearDown() override {
        // A variable that did not exist is removed again, not set to an empty text.
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

mode_t modeOf(const fs::path& p) {
    struct stat st;
    // Keeps the permission bits and drops the file type: a folder's 040700 becomes 0700. A failed
    // stat gives 0, which no test expects.
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(Folders, ProgramFolderIsTheExecutablesFolder) {
    // Compares the folders themselves, not their spelling, so a link or another form of the path
    // does no harm.
    EXPECT_TRUE(fs::equivalent(plat::programFolder(), ZS_BINDIR));
}

TEST_F(EnvTest, XdgFolders) {
    TempDir dir;
    set("XDG_CONFIG_HOME", (dir / "config").string());
    set("XDG_DATA_HOME", (dir / "data").string());
    EXPECT_EQ(plat::configFolder(), dir / "config" / "ZozoSkimra");
    EXPECT_EQ(plat::dataFolder(), dir / "data" / "ZozoSkimra");
    // Asking for a folder also makes it; nothing in this test did.
    EXPECT_TRUE(fs::is_directory(dir / "config" / "ZozoSkimra"));
    EXPECT_TRUE(fs::is_directory(dir / "data" / "ZozoSkimra"));

    // Relative or empty values do not count: the defaults under $HOME do.
    set("HOME", (dir / "home").string());
    set("XDG_CONFIG_HOME", "relative");
    set("XDG_DATA_HOME", "");
    EXPECT_EQ(plat::configFolder(), dir / "home" / ".config" / "ZozoSkimra");
    EXPECT_EQ(plat::dataFolder(), dir / "home" / ".local" / "share" / "ZozoSkimra");
    // Not even the home folder existed, so the whole chain of parents was made too.
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "ZozoSkimra"));
}

TEST_F(EnvTest, PrivateTemporaryFoldersAndFiles) {
    TempDir dir;
    set("TMPDIR", dir.path.string());
    EXPECT_EQ(plat::tempRoot(), dir.path);

    const fs::path folder = plat::makeTempFolder("zs-");
    EXPECT_EQ(folder.parent_path(), dir.path);
    EXPECT_TRUE(folder.filename().string().starts_with("zs-"));
    // Open to the owner alone, whatever the mask would have let through.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_NE(plat::makeTempFolder("zs-"), folder);

    const fs::path file = plat::makeTempFile(folder, "kart ", ".sos");
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_TRUE(file.filename().string().starts_with("kart "));
    EXPECT_EQ(file.extension(), ".sos");
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(modeOf(file), 0600u);
    // The same arguments give another name each time, as for the folder above.
    EXPECT_NE(plat::makeTempFile(folder, "kart ", ".sos"), file);


    // The open scratch file stays the file that was made: a name swapped for
    // a link to another file afterwards does not redirect its writes.
    fs::path navn;
    // Gives both the open stream and, through the last argument, the path that was made.
    std::FILE* f = plat::openTempFile(folder, "snr", ".tmp", navn);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(navn.parent_path(), folder);
    EXPECT_EQ(navn.extension(), ".tmp");
    EXPECT_EQ(modeOf(navn), 0600u);
    const fs::path offer = folder / "offer.txt";
    { std::ofstream(offer) << "urort"; }
    fs::remove(navn);
    // From here the name leads to the other file, while the stream still holds the one that was
    // made, now without a name.
    fs::create_symlink(offer, navn);
    EXPECT_GE(std::fputs("skrevet", f), 0);
    EXPECT_EQ(std::fflush(f), 0);
    std::fclose(f);
    // Still the 5 bytes of its own text; the 7 written through the stream went elsewhere.
    EXPECT_EQ(fs::file_size(offer), 5u);
    EXPECT_THROW(plat::openTempFile(dir / "missing", "x", "", navn), std::system_error);
    EXPECT_THROW(plat::makeTempFile(dir / "missing", "x"), std::system_error);
}

// A TMPDIR that names no folder the process can write in is said once on
// standard error, and the private folders are made under /tmp instead.
TEST_F(EnvTest, AnUnusableTmpdirIsSaidOnceAndTmpServes) {
    TempDir dir;
    { std::ofstream(dir / "file") << "x"; }
    const struct {
        const char* name;
        fs::path tmpdir;
    } cases[] = {
        {"missing", dir / "missing"},
        {"a file", dir / "file"},
        {"below a file", dir / "file" / "below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set("TMPDIR", c.tmpdir.string());
        testing::internal::CaptureStderr();
        // The root is asked for here, in makeTempFolder and once more after it, all within the
        // capture, and one message is expected. Each case sets a new value and expects its own
        // message.
        EXPECT_EQ(plat::tempRoot(), "/tmp");
        const fs::path folder = plat::makeTempFolder("zs-tmpdir-");
        EXPECT_EQ(plat::tempRoot(), "/tmp");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(folder.parent_path(), "/tmp");
        EXPECT_EQ(modeOf(folder), 0700u);
        // Made under /tmp, outside the test's own folder, so it has to be removed by hand.
        fs::remove(folder);
        EXPECT_EQ(said.find("TMPDIR=\"" + c.tmpdir.string() + "\" kan ikke brukes"), 0u) << said;
        // The search starts at position 1 to pass over the message that begins at 0.
        EXPECT_EQ(said.find("TMPDIR=", 1), std::string::npos) << "said more than once: " << said;
    }
    set("TMPDIR", "");
    EXPECT_EQ(plat::tempRoot(), "/tmp");
}
