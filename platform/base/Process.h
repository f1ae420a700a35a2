#pragma once
// Child processes, started from an argv vector (never through a shell), and
// the running processes of the machine as /proc shows them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform_base_export.h"

namespace plat {

struct PLATFORM_BASE_EXPORT SpawnOptions {
    std::filesystem::path workingDir;          // empty: the caller's
    std::vector<std::string> extraEnv;         // "NAME=value" added to the caller's
    std::filesystem::path stdoutFile;          // empty: inherited
    std::filesystem::path stderrFile;          // empty: inherited
    bool searchPath = false;                   // look argv[0] up on PATH
    // Last, so that callers that list the fields above keep working.
    std::filesystem::path stdinFile{};         // empty: inherited
};

class PLATFORM_BASE_EXPORT Process {
public:
    // Starts argv[0] with the arguments. Empty (no value) with the reason in
    // *error when it cannot start.
    static std::optional<Process> spawn(const std::vector<std::string>& argv,
                                        const SpawnOptions& options = {},
                                        std::string* error = nullptr);
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    // Does not kill or wait; a child still running is reaped after it ends (on a
    // later spawn), so that it does not stay as a zombie.
    ~Process();

    int32_t pid() const { return pid_; }
    bool running();
    // The exit code (128 + signal for a killed child) or empty on timeout.
    std::optional<int> wait(uint32_t timeoutMs = 0xFFFFFFFFu);
    bool kill(int signal = 9);

private:
    explicit Process(int32_t pid) : pid_(pid) {}
    int32_t pid_ = -1;
    std::optional<int> exitCode_;
};

// Opens the file in the desktop's program for it (xdg-open): started on its
// own, with its standard streams on /dev/null, and never waited for. False,
// with the reason in *error, when the opener cannot start.
PLATFORM_BASE_EXPORT bool openWithDesktop(const std::filesystem::path& file, std::string* error = nullptr);

PLATFORM_BASE_EXPORT int32_t currentProcessId();
PLATFORM_BASE_EXPORT bool processAlive(int32_t pid);

struct PLATFORM_BASE_EXPORT RunningProcess {
    int32_t pid;
    std::string name;                 // the executable's file name
    std::filesystem::path executable; // empty when /proc does not tell
};
PLATFORM_BASE_EXPORT std::vector<RunningProcess> runningProcesses();

} // namespace plat
