/*
 * Sets up what the XML tests run against: text conversion, files in a folder that is deleted with
 * its object, a window that stores its messages, and a schema server in a child process. A test
 * typically writes schemas with skriv under a TempKatalog, starts a Tjener on that folder, and
 * puts base() into its documents. Afterwards it compares Logg() with the requests it expects. The
 * folder should be declared before the server, so that destruction stops the server first.
 */
#pragma once
// Helpers of the XML tests: temporary folders, files, a window that records
// what it is sent, and the loopback schema server of skjematjener.py.
//
// No package ships the GML 3.2 or WFS 2.0 schemas, so the tests use small
// schemas written here in those namespaces, with only the types they use.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CTbVindu.h"
#include "Folders.h"
#include "UT_Tegnsett.h"

extern char** environ;

namespace xmltest {

namespace fs = std::filesystem;

inline std::u16string u16(const std::string& s)
{
    return UT_DekodLinje(s);
}

inline std::string u8(std::u16string_view s)
{
    return UT_TilUtf8(s);
}

// A string literal converts equally well to a path and to std::string, so a call with one is
// ambiguous; pass one of the two types.
inline std::u16string u16(const fs::path& p)
{
    return UT_DekodLinje(p.string());
}

class TempKatalog {
public:
    TempKatalog() : sti_(plat::makeTempFolder("tirbo-xml-")) {}
    ~TempKatalog()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(sti_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempKatalog(const TempKatalog&) = delete;
    TempKatalog& operator=(const TempKatalog&) = delete;
    const fs::path& sti() const { return sti_; }
    fs::path operator/(const std::string& del) const { return sti_ / del; }

private:
    fs::path sti_;
};

inline void skriv(const fs::path& sti, const std::string& innhold)
{
    fs::create_directories(sti.parent_path());
    std::ofstream f(sti, std::ios::binary);
    f << innhold;
}

inline std::string les(const fs::path& sti)
{
    std::ifstream f(sti, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The search resumes after the inserted text, so til may contain fra: "aba" with "a" to "aa" gives
// "aabaa". fra must not be empty, since an empty string matches at every position.
inline std::string erstatt(std::string s, const std::string& fra, const std::string& til)
{
    for (size_t p = s.find(fra); p != std::string::npos; p = s.find(fra, p + til.size()))
        s.replace(p, fra.size(), til);
    return s;
}

// Lines of a text, without their line ends.
inline std::vector<std::string> linjer(const std::string& tekst)
{
    std::vector<std::string> ut;
    std::stringstream s(tekst);
    std::string l;
    while (std::getline(s, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        ut.push_back(l);
    }
    return ut;
}

// The lock covers only the appending. Tests read meldinger directly, so whatever sends must have
// finished by then.
class VinduOpptak : public CTbVindu {
public:
    void SendMelding(int64_t wparam, std::u16string_view tekst) override
    {
        std::lock_guard l(m_);
        meldinger.emplace_back(wparam, std::u16string(tekst));
    }
    std::vector<std::pair<int64_t, std::u16string>> meldinger;

private:
    std::mutex m_;
};

// The schema server of skjematjener.py over a folder, for its lifetime.
class Tjener {
public:
    explicit Tjener(const fs::path& rot)
    {
        int inn[2], ut[2];
        if (::pipe(inn) != 0 || ::pipe(ut) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, inn[0], 0);
        posix_spawn_file_actions_adddup2(&fa, ut[1], 1);
        // The child must not keep the write end of its own input, or it would never see end of
        // file when Stopp closes the parent's end.
        posix_spawn_file_actions_addclose(&fa, inn[1]);
        posix_spawn_file_actions_addclose(&fa, ut[0]);
        std::string rotTekst = rot.string();
        char* argv[] = {const_cast<char*>(ZS_PYTHON3), const_cast<char*>(SKJEMATJENER),
                        rotTekst.data(), nullptr};
        // posix_spawn returns an error number, not -1, and pid_ is unspecified on failure; -1
        // makes Stopp skip the wait.
        if (posix_spawn(&pid_, ZS_PYTHON3, &fa, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(inn[0]);
        ::close(ut[1]);
        stdin_ = inn[1];
        std::FILE* f = ::fdopen(ut[0], "r");
        char linje[64] = {};
        // Blocks until the server prints its first line, so the port is known before any request:
        // "PORT 40123" sets port_ to 40123. If the child ends without printing, the read meets end
        // of file and port_ stays 0.
        if (f && std::fgets(linje, sizeof linje, f))
            std::sscanf(linje, "PORT %d", &port_);
        if (f)
            std::fclose(f);
    }
    ~Tjener() { Stopp(); }
    Tjener(const Tjener&) = delete;
    Tjener& operator=(const Tjener&) = delete;

    // Closing the input must come before waitpid, which otherwise waits for a server that has no
    // reason to end. Resetting both members makes a second call, such as the destructor's after an
    // explicit stop, do nothing.
    void Stopp()
    {
        if (stdin_ >= 0)
            ::close(stdin_); // the server ends when its input closes
        stdin_ = -1;
        if (pid_ > 0) {
            int status;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The request targets since the last Nullstill.
    std::vector<std::string> Logg() const { return linjer(hent("/_logg")); }
    void Nullstill() const { hent("/_nullstill"); }

private:
    // Returns the body alone, or an empty string if the connection fails or the reply has no blank
    // line after its headers. The HTTP/1.0 request asks for no keep-alive, so the reply is read
    // until the server closes the connection.
    std::string hent(const std::string& sti) const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string svar;
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const std::string foresporsel = "GET " + sti + " HTTP/1.0\r\n\r\n";
            if (::write(s, foresporsel.data(), foresporsel.size()) ==
                static_cast<ssize_t>(foresporsel.size())) {
                char buf[4096];
                ssize_t n;
                while ((n = ::read(s, buf, sizeof buf)) > 0)
                    svar.append(buf, static_cast<size_t>(n));
            }
        }
        ::close(s);
        const size_t p = svar.find("\r\n\r\n");
        return p == std::string::npos ? std::string() : svar.substr(p + 4);
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

} // namespace xmltest
