/*
 * Starts a child process in the constructor, sends its output to a file and polls that file until
 * a port number shows up. The port stays 0 when the spawn fails or no number arrives in time, so a
 * test must check it before using an address. The destructor ends the child, so the object has to
 * outlive its requests.
 */
#pragma once
// A loopback server for the tests: python3 with the arguments, its port
// read from the first "port <n>" it prints; killed when the object goes.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"

class PythonTjener {
public:
    PythonTjener(std::vector<std::string> argumenter, const std::filesystem::path& utfil)
    {
        plat::SpawnOptions valg;
        valg.stdoutFile = utfil;
        valg.stderrFile = utfil.string() + ".feil";
        valg.searchPath = true;
        // Python block-buffers output to a file, so without this the port line could sit in the
        // child while the loop waits.
        valg.extraEnv = {"PYTHONUNBUFFERED=1"};
        argumenter.insert(argumenter.begin(), ZS_PYTHON3);
        prosess_ = plat::Process::spawn(argumenter, valg);
        for (int i = 0; i < 3000 && prosess_ && port_ == 0; ++i) {
            std::ifstream inn(utfil);
            std::stringstream s;
            s << inn.rdbuf();
            const std::string t = s.str();
            const size_t p = t.find("port ");
            // The file may be read in mid-write: "port 80" could be the start of "port 8080", so
            // the number counts only once a non-digit follows it.
            if (p != std::string::npos && t.find_first_not_of("0123456789", p + 5) != std::string::npos)
                port_ = std::atoi(t.c_str() + p + 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PythonTjener()
    {
        if (prosess_) {
            prosess_->kill(9);
            prosess_->wait(10000);
        }
    }
    PythonTjener(const PythonTjener&) = delete;
    PythonTjener& operator=(const PythonTjener&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::u16string url(const std::string& sti = {}) const
    {
        const std::string u = "http://127.0.0.1:" + std::to_string(port_) + sti;
        return std::u16string(u.begin(), u.end());
    }

private:
    std::optional<plat::Process> prosess_;
    int port_ = 0;
};
