/*
 * Starts the program as a child process whose data, settings, registry and captured output land in
 * one test folder. The constructor spawns it at once; a test then waits for its exit, signals it
 * or polls its log. NyKjoremappe has to come before SkrivMakro, because it empties the folder the
 * macro is written to.
 */
#include "KovlaProsess.h"

#include <csignal>
#include <fstream>
#include <thread>

#include "KovlaTestHjelp.h"

namespace fs = std::filesystem;

Kovla::Kovla(const fs::path& mappe, const fs::path& makro, const std::vector<std::string>& miljo) : mappe_(mappe)
{
    plat::SpawnOptions valg;
    valg.extraEnv = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                     "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                     "ZS_REGISTRY_DIR=" + (mappe / "register").string()};
    valg.extraEnv.insert(valg.extraEnv.end(), miljo.begin(), miljo.end());
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    valg.workingDir = mappe;
    std::string feil;
    prosess_ = plat::Process::spawn({KOVLA_PROGRAM, makro.string()}, valg, &feil);
    if (!prosess_)
        std::fprintf(stderr, "Kovla did not start: %s\n", feil.c_str());
}

Kovla::~Kovla()
{
    if (prosess_ && prosess_->running()) {
        prosess_->kill(SIGKILL);
        prosess_->wait(10000);
    }
}

std::optional<int> Kovla::slutt(uint32_t ms)
{
    // -1 stands for a program that never started, which keeps the empty answer for one still
    // running.
    return prosess_ ? prosess_->wait(ms) : std::optional<int>(-1);
}

bool Kovla::signal(int s)
{
    return prosess_ && prosess_->kill(s);
}

std::string Kovla::logg() const
{
    return LoggeneI(mappe_ / "data");
}

bool Kovla::ventPaaLogg(const std::string& tekst)
{
    for (int i = 0; i < 1200; ++i) {
        if (logg().find(tekst) != std::string::npos)
            return true;
        // The text can arrive between the search above and the exit, so the log is read once more
        // before giving up.
        if (prosess_ && !prosess_->running())
            return logg().find(tekst) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

fs::path NyKjoremappe(const std::string& navn)
{
    const fs::path m = TestMappe() / navn;
    fs::remove_all(m);
    fs::create_directories(m);
    return m;
}

fs::path SkrivMakro(const fs::path& mappe, const std::string& linjer)
{
    const fs::path fil = mappe / "kjoring.MKO";
    // The temporary stream closes at the end of this statement, so the macro is complete on disk
    // before a program is given its path.
    std::ofstream(fil, std::ios::binary) << "KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\n" << linjer;
    return fil;
}
