/*
 * Starts programs with posix_spawn, follows them to their end and reads /proc for the processes of
 * the machine. spawn() prepares arguments, environment, file actions and signal state, and returns
 * a Process that owns the child's pid. running() and wait() reap the child and store its exit
 * code; from then on the pid is no longer signalled or waited for. A Process that goes away while
 * its child still runs passes the pid to the abandoned list, which the next spawn() goes through.
 */
#include "Process.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace plat {

namespace {

// Children whose Process object went away before they ended: reaped on the
// next spawn, so that they do not stay as zombies.
std::mutex abandonedMutex;
std::vector<pid_t> abandoned;

void reapAbandoned() {
    std::lock_guard lock(abandonedMutex);
    // An entry goes when it was reaped just now or when ECHILD says it is no longer a child to
    // wait for. waitpid gives 0 for one that still runs, and that one stays.
    std::erase_if(abandoned, [](pid_t pid) {
        int status;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

// Remembers a child that is still running when its Process goes away.
void abandon(pid_t pid) {
    int status;
    // A result of 0 means still running, the one case that needs remembering; a child that has
    // ended is reaped by this very call. The check on pid covers a moved-from Process, whose -1
    // would make waitpid take any child.
    if (pid <= 0 || ::waitpid(pid, &status, WNOHANG) != 0)
        return;  // ended now, or not ours
    std::lock_guard lock(abandonedMutex);
    abandoned.push_back(pid);
}

// Follows the shell's convention for signals: a child ended by SIGKILL (9) gives 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The caller's environment with the extra entries added or replaced.
bool buildEnvironment(const std::vector<std::string>& extra, std::vector<std::string>& env,
                      std::string* error) {
    for (char** e = environ; e && *e; ++e)
        env.emplace_back(*e);
    // Entries are taken in order, and each first removes what has the same name, so a repeated
    // name ends with its last value and the child sees it once. On a malformed entry env is left
    // half built, and spawn() gives up.
    for (const std::string& entry : extra) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) {
            if (error)
                *error = "not a NAME=value environment entry: " + entry;
            return false;
        }
        const std::string name = entry.substr(0, eq);
        std::erase_if(env, [&](const std::string& e) { return nameOf(e) == name; });
        env.push_back(entry);
    }
    return true;
}

// Builds the null-terminated array that exec wants. It points into the strings themselves, so they
// must outlive it and stay unchanged meanwhile.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    p.reserve(strings.size() + 1);
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// RAII for the spawn attributes and file actions.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

} // namespace

std::optional<Process> Process::spawn(const std::vector<std::string>& argv,
                                      const SpawnOptions& options, std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<Process> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    if (argv.empty() || argv[0].empty())
        return fail("no program to start");
    reapAbandoned();

    std::vector<std::string> args = argv;
    std::vector<std::string> env;
    if (!buildEnvironment(options.extraEnv, env, error))
        return std::nullopt;

    SpawnSetup setup;
    // Input and output files open before the change of folder, so relative names mean
    // the caller's folder.
    constexpr int kOutFlags = O_WRONLY | O_CREAT | O_TRUNC;
    if (!options.stdinFile.empty())
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO,
                                         options.stdinFile.c_str(), O_RDONLY, 0);
    if (!options.stdoutFile.empty())
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO,
                                         options.stdoutFile.c_str(), kOutFlags, 0644);
    if (!options.stderrFile.empty()) {
        // The same file for both is opened once and shared. Opened twice, each descriptor would
        // have its own offset and the two streams would overwrite each other.
        if (options.stderrFile == options.stdoutFile)
            posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
        else
            posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO,
                                             options.stderrFile.c_str(), kOutFlags, 0644);
    }
    if (!options.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDir.c_str());

    // The child starts with no blocked signals and default dispositions, whatever
    // this thread or the program has set (an ignored SIGPIPE would be inherited).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // A relative program path means the caller's folder, not the child's.
    std::string program = argv[0];
    // The child changes folder before it runs the program, so the path is made absolute here. With
    // the caller in /work, "bin/tool" becomes "/work/bin/tool", while the child still gets argv[0]
    // as it was given. A bare name with searchPath is left alone for the PATH lookup.
    if (!options.searchPath || program.find('/') != std::string::npos) {
        std::error_code ec;
        program = fs::absolute(program, ec).string();
    }

    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    const int rc = options.searchPath && argv[0].find('/') == std::string::npos
                       ? ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr,
                                        argp.data(), envp.data())
                       : ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr,
                                       argp.data(), envp.data());
    if (rc != 0)
        return fail("cannot start " + argv[0] + ": " + std::generic_category().message(rc));
    return Process(pid);
}

bool openWithDesktop(const std::filesystem::path& file, std::string* error) {
    SpawnOptions options;
    options.searchPath = true;
    options.stdinFile = "/dev/null";
    options.stdoutFile = "/dev/null";
    options.stderrFile = "/dev/null";
    // The Process goes at once: the opener runs on and is reaped later.
    return Process::spawn({"xdg-open", file.string()}, options, error).has_value();
}

// The source is left with no pid and no code, so that only one object reaps the child.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exitCode_(std::exchange(other.exitCode_, {})) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far would otherwise be forgotten and stay a zombie once it ends.
        if (!exitCode_)
            abandon(pid_);
        pid_ = std::exchange(other.pid_, -1);
        exitCode_ = std::exchange(other.exitCode_, {});
    }
    return *this;
}

Process::~Process() {
    if (!exitCode_)
        abandon(pid_);
}

// Asks without blocking and reaps the child if it has ended, so for a started child the first call
// that answers false is also the one that stores the code.
bool Process::running() {
    if (pid_ <= 0 || exitCode_)
        return false;
    int status;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        exitCode_ = exitCodeOf(status);
        return false;
    }
    if (r < 0 && errno == ECHILD) {  // reaped elsewhere: the code is lost
        exitCode_ = -1;
        return false;
    }
    return true;
}

std::optional<int> Process::wait(uint32_t timeoutMs) {
    if (pid_ <= 0)
        return std::nullopt;
    if (exitCode_ || !running())
        return exitCode_;
    if (timeoutMs == 0xFFFFFFFFu) {
        int status;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, 0);
        } while (r < 0 && errno == EINTR);
        exitCode_ = r == pid_ ? exitCodeOf(status) : -1;
        return exitCode_;
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // A pidfd becomes readable when the process ends, so poll wakes at once instead of on a timer.
    // A negative result selects the sleeping branch below.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    auto pause = std::chrono::milliseconds(1);
    // running() is what reaps and stores the code; poll only wakes the loop. With a timeout of 0
    // the state is asked once more, and the result is empty if the child still runs.
    while (running()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - Clock::now());
        if (left.count() <= 0)
            break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), INT_MAX)));
        } else {  // kernels without pidfd: poll the state
            std::this_thread::sleep_for(std::min(pause, left));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return exitCode_;
}

bool Process::kill(int signal) {
    // Once reaped, the number may belong to another process.
    if (pid_ <= 0 || exitCode_)
        return false;
    return ::kill(pid_, signal) == 0;
}

int32_t currentProcessId() { return static_cast<int32_t>(::getpid()); }

bool processAlive(int32_t pid) {
    // Signal 0 sends nothing and only checks; EPERM means that the process exists but may not be
    // signalled by this one.
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    // A zombie has ended; it only waits to be reaped.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The line reads like "42 (name) S 1". The name may itself hold spaces or a parenthesis, so
    // the state is found two characters past the last ')'.
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

std::vector<RunningProcess> runningProcesses() {
    std::vector<RunningProcess> result;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string dir = entry.path().filename().string();
        if (dir.empty() || dir.find_first_not_of("0123456789") != std::string::npos)
            continue;
        RunningProcess p;
        p.pid = static_cast<int32_t>(std::stol(dir));
        std::error_code linkError;
        fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
        if (!linkError) {
            std::string s = exe.string();
            // The kernel adds this to the link when the program's file has been removed or
            // replaced since the start, as after an upgrade.
            constexpr std::string_view kDeleted = " (deleted)";
            if (s.ends_with(kDeleted))
                s.erase(s.size() - kDeleted.size());
            p.executable = s;
            p.name = p.executable.filename().string();
        } else {
            // Another user's process: the command line still names it.
            std::ifstream cmdline(entry.path() / "cmdline");
            std::string arg0;
            // Arguments are separated by zero bytes, so this takes the first. An empty command
            // line, as kernel threads have, falls back to comm.
            if (std::getline(cmdline, arg0, '\0') && !arg0.empty())
                p.name = fs::path(arg0).filename().string();
            else if (std::ifstream comm(entry.path() / "comm"); !std::getline(comm, p.name))
                continue;  // gone meanwhile
        }
        result.push_back(std::move(p));
    }
    return result;
}

} // namespace plat
