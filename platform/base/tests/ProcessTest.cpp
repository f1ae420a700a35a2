/*
 * Starts real child programs through Process::spawn and checks what reaches them and what comes
 * back: arguments, files, folder, environment, exit codes and signals. A typical test fills
 * SpawnOptions, spawns the helper program, waits for it and then reads the file it wrote. The wait
 * must come first, since the output is complete only when the child has ended. Zombies and reaping
 * are checked in /proc, which ties the tests to Linux.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "Process.h"
#include "TestSupport.h"

using namespace zs_test;
using plat::Process;
using plat::SpawnOptions;

namespace {

// The stat line holds the pid, the name in parentheses and then the state. The name may itself
// contain spaces and parentheses, so the last ')' counts: in "42 (a) b) Z 1" the state stands two
// characters after the second one. An empty text gives false.
bool isZombie(int32_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

void waitUntilZombie(int32_t pid) {
    // Up to 3000 looks 10 ms apart give the child about 30 seconds on a busy machine.
    for (int i = 0; i < 3000 && !isZombie(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(isZombie(pid));
}

} // namespace

TEST(Process, ArgumentsArriveVerbatim) {
    TempDir dir;
    const std::string marker = (dir / "ran").string();
    // Nearly every entry is something a shell would split, expand or run. The two touch commands
    // would create the marker file, so its absence shows that no shell ran them.
    const std::vector<std::string> args = {
        "two words", "\"double\"", "'single'", "$(touch " + marker + ")", "`touch " + marker + "`",
        "back\\slash", "", "a;b|c&d>e", "*", "~", "Blåbær", "new\nline", " lead and trail "};
    std::vector<std::string> argv = {helper(), "args"};
    argv.insert(argv.end(), args.begin(), args.end());
    SpawnOptions opt;
    opt.stdoutFile = dir / "out";
    std::string error;
    auto p = Process::spawn(argv, opt, &error);
    ASSERT_TRUE(p) << error;
    ASSERT_EQ(p->wait(), 0);

    // The zero byte after each argument keeps the empty one and the one with a newline countable;
    // with newlines between them they would be ambiguous.
    std::string expected;
    for (const auto& a : args)
        expected += a + '\0';
    EXPECT_EQ(readFile(dir / "out"), expected);
    EXPECT_FALSE(fs::exists(marker));
}

TEST(Process, ExitCodes) {
    for (int code : {0, 1, 3, 255}) {
        auto p = Process::spawn({helper(), "exit", std::to_string(code)});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->wait(), code);
        EXPECT_EQ(p->wait(0), code);  // stays known
        EXPECT_FALSE(p->running());
        EXPECT_FALSE(p->kill());      // the number may belong to someone else now
    }
}

TEST(Process, RedirectsOutputToFiles) {
    TempDir dir;
    SpawnOptions separate;
    separate.stdoutFile = dir / "out";
    separate.stderrFile = dir / "err";
    // Longer than the new output, so a file opened without truncation would show a leftover tail.
    writeFile(dir / "out", "old text that must go away");
    auto p = Process::spawn({helper(), "outerr"}, separate);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait(), 0);
    EXPECT_EQ(readFile(dir / "out"), "to stdout\n");
    EXPECT_EQ(readFile(dir / "err"), "to stderr\n");

    SpawnOptions together;
    // Two separate opens without append mode would both start at offset 0, and one line would
    // overwrite the other.
    together.stdoutFile = together.stderrFile = dir / "both";
    p = Process::spawn({helper(), "outerr"}, together);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait(), 0);
    EXPECT_EQ(readFile(dir / "both"), "to stdout\nto stderr\n");
}

TEST(Process, ReadsStandardInputFromAFile) {
    TempDir dir;
    writeFile(dir / "in", "first line\nsecond\n");
    SpawnOptions opt;
    opt.stdinFile = dir / "in";
    opt.stdoutFile = dir / "out";
    auto p = Process::spawn({"/bin/cat"}, opt);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait(), 0);
    EXPECT_EQ(readFile(dir / "out"), "first line\nsecond\n");

    // A missing input file: the child does not start its work.
    opt.stdinFile = dir / "missing";
    std::string error;
    p = Process::spawn({"/bin/cat"}, opt, &error);
    // Both ways of failing are accepted: no Process at all, or a child that ends with a nonzero
    // code.
    if (p) {
        EXPECT_NE(p->wait(), 0);
    }
}

TEST(Process, WorkingFolderAndEnvironment) {
    TempDir dir;
    fs::create_directory(dir / "work");
    SpawnOptions opt;
    opt.workingDir = dir / "work";
    opt.stdoutFile = "cwd.txt";  // relative: the caller's folder, not the child's
    const fs::path out = fs::current_path() / "cwd.txt";
    auto p = Process::spawn({helper(), "cwd"}, opt);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait(), 0);
    // Compares the folders themselves, so a temporary path that goes through a symbolic link still
    // matches.
    EXPECT_TRUE(fs::equivalent(readFile(out), dir / "work"));
    fs::remove(out);

    setenv("ZS_TEST_OLD", "old", 1);
    // Four cases: a new variable, an inherited one replaced, an inherited one untouched, and one
    // set nowhere. The value "a b=c" shows that only the first '=' splits name from value.
    for (const auto& [name, extra, expected] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"ZS_TEST_NEW", "ZS_TEST_NEW=a b=c", "a b=c"},
             {"ZS_TEST_OLD", "ZS_TEST_OLD=replaced", "replaced"},
             {"ZS_TEST_OLD", "ZS_OTHER=1", "old"},
             {"ZS_TEST_NONE", "ZS_OTHER=1", "<unset>"}}) {
        SpawnOptions e;
        e.extraEnv = {extra};
        e.stdoutFile = dir / "env";
        auto c = Process::spawn({helper(), "env", name}, e);
        ASSERT_TRUE(c);
        ASSERT_EQ(c->wait(), 0);
        EXPECT_EQ(readFile(dir / "env"), expected) << extra;
    }
    unsetenv("ZS_TEST_OLD");

    SpawnOptions bad;
    bad.extraEnv = {"NOEQUALS"};
    std::string error;
    EXPECT_FALSE(Process::spawn({helper(), "exit", "0"}, bad, &error));
    EXPECT_NE(error.find("NOEQUALS"), std::string::npos);
}

TEST(Process, StartFailuresAreReported) {
    std::string error;
    EXPECT_FALSE(Process::spawn({"/nonexistent/program"}, {}, &error));
    EXPECT_NE(error.find("/nonexistent/program"), std::string::npos);
    EXPECT_FALSE(Process::spawn({}, {}, &error));

    TempDir dir;
    SpawnOptions opt;
    opt.workingDir = dir / "missing";
    EXPECT_FALSE(Process::spawn({helper(), "exit", "0"}, opt, &error));
    SpawnOptions out;
    out.stdoutFile = dir / "missing" / "out";
    EXPECT_FALSE(Process::spawn({helper(), "exit", "0"}, out, &error));
}

TEST(Process, SearchesPathOnlyWhenAsked) {
    SpawnOptions opt;
    opt.searchPath = true;
    auto p = Process::spawn({"false"}, opt);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wait(), 1);
    TempDir dir;  // a folder without a "false" in it
    opt.searchPath = false;
    opt.workingDir = dir.path;
    EXPECT_FALSE(Process::spawn({"false"}, opt));
}

TEST(Process, WaitTimesOutAndKillEnds) {
    auto p = Process::spawn({helper(), "sleep"});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->running());
    EXPECT_TRUE(plat::processAlive(p->pid()));
    EXPECT_EQ(p->wait(0), std::nullopt);
    EXPECT_EQ(p->wait(30), std::nullopt);
    EXPECT_TRUE(p->kill());
    // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(p->wait(), 128 + SIGKILL);
    EXPECT_FALSE(plat::processAlive(p->pid()));

    p = Process::spawn({helper(), "sleep"});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->kill(SIGTERM));
    EXPECT_EQ(p->wait(60000), 128 + SIGTERM);
}

// A child whose Process went away is reaped, not left as a zombie.
TEST(Process, ChildrenLeftBehindAreReaped) {
    int32_t ended;
    {
        auto p = Process::spawn({helper(), "exit", "0"});
        ASSERT_TRUE(p);
        ended = p->pid();
        // The child must have ended before its Process is destroyed; otherwise this would be the
        // second case below.
        waitUntilZombie(ended);
    }
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(ended)));

    int32_t running;
    {
        auto p = Process::spawn({helper(), "sleep"});
        ASSERT_TRUE(p);
        running = p->pid();
    }
    ::kill(running, SIGKILL);
    // The child has to be a zombie before the next spawn, or that spawn might come too early to
    // find anything to collect.
    waitUntilZombie(running);
    auto next = Process::spawn({helper(), "exit", "0"});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->wait(), 0);
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(running)));
}

TEST(Process, MovesKeepTheChild) {
    auto p = Process::spawn({helper(), "exit", "4"});
    ASSERT_TRUE(p);
    Process moved = std::move(*p);
    EXPECT_EQ(p->pid(), -1);
    EXPECT_EQ(p->wait(), std::nullopt);
    EXPECT_EQ(moved.wait(), 4);
}

TEST(Process, ListsRunningProcesses) {
    EXPECT_EQ(plat::currentProcessId(), ::getpid());
    EXPECT_TRUE(plat::processAlive(plat::currentProcessId()));
    // To the kill system call -1 means every process the caller may signal, so a bare probe with
    // it would answer yes.
    EXPECT_FALSE(plat::processAlive(-1));
    const auto all = plat::runningProcesses();
    const auto self = std::find_if(all.begin(), all.end(), [](const auto& p) {
        return p.pid == plat::currentProcessId();
    });
    ASSERT_NE(self, all.end());
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(self->name, exe.filename().string());
    EXPECT_EQ(self->executable, exe);
}
