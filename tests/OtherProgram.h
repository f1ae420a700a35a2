#pragma once
// Another program run beside the one a test drives, as a real process: the
// tests of other programs' copies, saves and removals of a file while the
// suite writes it start one at a moment found by watching the file's time.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace othertest {

// Started from the PATH; its pid, or -1.
inline pid_t start(const std::vector<std::string>& argv)
{
    std::vector<char*> a;
    for (const std::string& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    pid_t p = -1;
    return ::posix_spawnp(&p, a[0], nullptr, nullptr, a.data(), environ) == 0 ? p : -1;
}

// Its exit code (128 + the signal that ended it).
inline int wait(pid_t p)
{
    int st = 0;
    while (::waitpid(p, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// The file's modification time in nanoseconds, -1 when it is not there.
inline int64_t modified(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// What the file's name holds after the other program ran, against what it
// did: removed the file (removes), wrote its text over the file's start,
// keeping what lies beyond (overStart, as dd conv=notrunc), or put its text
// there whole. Empty when it holds that; written: the writer's own result.
inline std::string textWrong(const std::filesystem::path& file, const std::string& other, const std::string& written,
                             bool removes, bool overStart)
{
    std::error_code ec;
    if (removes)
        return std::filesystem::exists(file, ec) ? "a file at the name the other program removed" : "";
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (overStart ? now.compare(0, other.size(), other) == 0 : now == other)
        return "";
    if (now == written)
        return "the writer's text at the name, the other program's lost";
    size_t d = 0;
    while (d < now.size() && d < other.size() && now[d] == other[d])
        ++d;
    return "the other program's text not whole at the name (" + std::to_string(now.size()) + " bytes against its " +
           std::to_string(other.size()) + ", the first other at " + std::to_string(d) + ")";
}

// A moment with what went wrong at it is a loss: each told, true.
inline bool lost(const std::string& where, const std::vector<std::string>& wrong, const std::string& log)
{
    if (wrong.empty())
        return false;
    std::string why;
    for (const std::string& w : wrong)
        why += "\n  " + w;
    ADD_FAILURE() << where << ":" << why << "\n" << log;
    return true;
}

} // namespace othertest
