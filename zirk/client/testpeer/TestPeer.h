#pragma once
// Runs the loopback stand-in for the model server (zs_peer.py) for one test:
// the script goes to its standard input, its records come back as lines.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace zstest {

class TestPeer {
public:
    struct Options {
        // More arguments for the peer (such as "--objstream=PATH").
        std::vector<std::string> args;
        // The peer serves until finish(): its input stays open after the
        // script, which ends with a line "go", and closing it ends the peer.
        bool serveUntilFinish = false;
    };

    // Starts the peer and waits for its port. Throws std::runtime_error when
    // it does not start.
    explicit TestPeer(const std::string& script, const std::string& role = "script");
    TestPeer(const std::string& script, const std::string& role, const Options& options);
    ~TestPeer();  // kills the peer when it still runs
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    int port() const { return port_; }
    // The peer's process id (-1 once it has ended).
    pid_t pid() const { return pid_; }
    // Whether a record beginning with the text has arrived and not yet been
    // taken by finish().
    bool seen(std::string_view prefix);
    // Kills the peer's process by its id, as a server that dies does; its
    // records stay for finish().
    void kill();
    // Waits until the peer has run its script and returns its records after
    // the port line, without "accepted" and "done". A peer that does not end
    // within the limit is killed and "peer-killed" is the last record.
    std::vector<std::string> finish(int limitMs = 30000);

private:
    bool readLine(std::string& line, int timeoutMs);
    void drain();  // the reader thread: the peer never blocks on its output

    pid_t pid_ = -1;
    int in_ = -1;  // open while a peer serves until finish()
    int out_ = -1;
    int port_ = 0;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::string pending_;  // output not yet taken as lines
    bool ended_ = false;   // the peer closed its output
    std::thread reader_;
};

// Lower-case hexadecimal of bytes, as the peer writes them.
std::string hex(std::string_view bytes);
// The peer's pattern bytes: byte i is (i + seed) % 251.
std::string pattern(size_t size, int seed = 0);
// The peer's record of a file message: "msg-file N CRC32".
std::string fileRecord(std::string_view bytes);
// A loopback port on which nothing listens (it was free a moment ago).
int unusedPort();
// Reads a whole file (empty when it cannot).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);

}  // namespace zstest
