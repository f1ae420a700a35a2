/*
 * Starts Xvfb, polls the file that catches its output for the display number, and controls the
 * process by signals until the object goes.
 */
#include "TestXtjener.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "KovlaTestHjelp.h"

namespace fs = std::filesystem;

TestXtjener::TestXtjener(const fs::path& mappe, const std::string& navn, const fs::path& nokkelfil)
{
    if (!fs::exists(kXvfb))
        return;
    // Not started anew when a program that tried it leaves.
    std::vector<std::string> argv = {kXvfb,   "-displayfd", "1",       "-nolisten", "tcp",        "-noreset",
                                     "-screen", "0",        "320x240x24", "-screen",  "1", "320x240x24"};
    if (!nokkelfil.empty())
        argv.insert(argv.end(), {"-auth", nokkelfil.string()});
    plat::SpawnOptions valg;
    // Descriptor 1, given to -displayfd, is stdout, so the number lands in this file.
    valg.stdoutFile = mappe / (navn + ".nr");
    valg.stderrFile = mappe / (navn + ".txt");
    p_ = plat::Process::spawn(argv, valg);
    // The number comes once the server takes connections.
    for (int i = 0; p_ && i < 1200 && p_->running(); ++i) {
        const std::string nr = LesFil(valg.stdoutFile);
        // The newline marks a whole number: "12\n" gives ":12", while a half-written "1" is read
        // again.
        if (!nr.empty() && nr.back() == '\n') {
            skjerm_ = ":" + nr.substr(0, nr.size() - 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TestXtjener::~TestXtjener()
{
    if (!p_)
        return;
    // SIGKILL also ends a server that Stopp() has halted; SIGTERM would stay pending there.
    p_->kill(SIGKILL);
    p_->wait(10000);
}

void TestXtjener::Stopp()
{
    if (p_)
        p_->kill(SIGSTOP);
}
