/*
 * Runs the Python peer as a child process with pipes on its standard input and output, and offers
 * small helpers for bytes, files and ports. The constructor sends the script, starts the reader
 * thread and waits for the port line. From then on drain() collects output in pending_, which
 * readLine() and seen() examine under the same lock_. A value of -1 in pid_ or in_ marks a process
 * or pipe already given up, so kill(), finish() and the destructor do not release it twice.
 */
#include "TestPeer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

namespace zstest {

namespace {

// Repeats after partial writes and interrupts. Any other error, such as a peer that is gone, ends
// it silently; in the constructor that shows up as a missing port line.
void writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

TestPeer::TestPeer(const std::string& script, const std::string& role) : TestPeer(script, role, Options{}) {}

TestPeer::TestPeer(const std::string& script, const std::string& role, const Options& options)
{
    // With O_CLOEXEC the peer inherits just the two ends duplicated onto 0 and 1. If it also held
    // in[1], it would never see the end of its own input.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string python = ZS_PYTHON3, peer = ZS_PEER_SCRIPT, roleArg = "--role=" + role;
    std::vector<std::string> extra = options.args;
    std::vector<char*> argv = {python.data(), peer.data(), roleArg.data()};
    for (std::string& arg : extra)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ);
    // The peer's ends are closed here too: with out[1] still open in this process, drain() would
    // never reach the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    out_ = out[0];
    if (rc != 0) {
        ::close(in[1]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + python);
    }
    // A pipe write to a peer that died must not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    writeAll(in[1], script);
    writeAll(in[1], "\n");
    if (options.serveUntilFinish) {
        writeAll(in[1], "go\n");
        in_ = in[1];
    } else {
        ::close(in[1]);
    }
    // Started once out_ is set, as drain() reads that member without the lock.
    reader_ = std::thread([this] { drain(); });

    std::string line;
    // A constructor that throws gets no destructor call, so this branch cleans up itself. Killing
    // the peer closes its output, which lets the join return.
    if (!readLine(line, 10000) || line.rfind("port ", 0) != 0) {
        if (in_ >= 0)
            ::close(in_);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        reader_.join();
        ::close(out_);
        throw std::runtime_error("the peer did not tell its port: " + line);
    }
    port_ = std::stoi(line.substr(5));
}

TestPeer::~TestPeer()
{
    if (in_ >= 0)
        ::close(in_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // Joined before out_ is closed, so the descriptor is not taken away from a thread still
    // reading it.
    if (reader_.joinable())
        reader_.join();  // the peer's end closed its output
    if (out_ >= 0)
        ::close(out_);
}

void TestPeer::drain()
{
    char buf[65536];
    for (;;) {
        // Reads outside the lock, so a silent peer does not block readLine() or seen().
        ssize_t got = ::read(out_, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        std::lock_guard lock(lock_);
        if (got <= 0) {
            ended_ = true;
            arrived_.notify_all();
            return;
        }
        pending_.append(buf, static_cast<size_t>(got));
        arrived_.notify_all();
    }
}

bool TestPeer::readLine(std::string& line, int timeoutMs)
{
    // One fixed deadline, so output arriving in pieces does not extend the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(lock_);
    for (;;) {
        // Looks for a line before testing ended_, so lines that arrived before the output closed
        // are still delivered.
        size_t nl = pending_.find('\n');
        if (nl != std::string::npos) {
            line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return true;
        }
        if (ended_ || arrived_.wait_until(lock, deadline) == std::cv_status::timeout)
            return false;
    }
}

bool TestPeer::seen(std::string_view prefix)
{
    std::lock_guard lock(lock_);
    // The view is valid only while the lock is held, since an append by drain() may move the
    // buffer.
    const std::string_view alt(pending_);
    size_t start = 0;
    while (start < alt.size()) {
        const size_t nl = alt.find('\n', start);
        if (nl == std::string_view::npos)
            return false;
        // Cut to the line first, so a prefix cannot match across a newline.
        if (alt.substr(start, nl - start).substr(0, prefix.size()) == prefix)
            return true;
        start = nl + 1;
    }
    return false;
}

void TestPeer::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Once reaped, the id may go to another process, so it must not be signalled again.
    pid_ = -1;
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
}

std::vector<std::string> TestPeer::finish(int limitMs)
{
    if (in_ >= 0) {
        ::close(in_);  // the end of its input ends a peer that serves until now
        in_ = -1;
    }
    std::vector<std::string> records;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    std::string line;
    bool done = false;
    while (!done) {
        // Recomputed for each line, so limitMs covers the whole run.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readLine(line, static_cast<int>(left.count())))
            break;
        if (line == "done")
            done = true;
        else if (line != "accepted")
            records.push_back(line);
    }
    if (pid_ > 0) {
        // Also reached when the output ended without "done", so "peer-killed" can follow a peer
        // that stopped by itself.
        if (!done) {
            ::kill(pid_, SIGKILL);
            records.push_back("peer-killed");
        }
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    return records;
}

std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so bytes from 0x80 up do not give a negative index; 0xaf becomes "af".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string pattern(size_t size, int seed)
{
    std::string out(size, '\0');
    // pattern(3, 250) gives the bytes 250, 0, 1.
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i + static_cast<size_t>(seed)) % 251);
    return out;
}

std::string fileRecord(std::string_view bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    char text[16];
    // Padded to eight digits; empty input gives "msg-file 0 00000000".
    std::snprintf(text, sizeof text, "%08lx", crc);
    return "msg-file " + std::to_string(bytes.size()) + " " + text;
}

int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system choose a free one, which getsockname then reads back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, std::string_view bytes)
{
    // Leaving the function flushes and closes the stream, so the file can be read right
    // afterwards.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zstest
