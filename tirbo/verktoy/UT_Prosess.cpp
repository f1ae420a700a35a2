/*
 * Small wrappers over system services: timed waits, the terminal bell, locks, UUIDs, starting a
 * program and counting the running ones. The functions keep no state between calls and report
 * failure through the return value, as 0, false or an empty string. Paths and arguments come in as
 * UTF-16 and are converted before they reach the system.
 */
#include "UT_Prosess.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "Process.h"
#include "Sync.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

// The unit is hundredths of a second, so 25 waits 250 ms; zero or a negative value returns at
// once.
void UT_Pause(int16_t hundredeler)
{
    if (hundredeler > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * hundredeler));
}

// The bell rings only when stderr is a terminal, so a redirected log gets no stray control byte.
// The wait is made either way.
int UT_Beep(int16_t /*frekvens*/, int16_t varighet)
{
    if (::isatty(STDERR_FILENO)) {
        const ssize_t r = ::write(STDERR_FILENO, "\a", 1);
        (void)r;
    }
    UT_Pause(varighet);
    return 1;
}

// A null lock is skipped here and in the leave call, so callers without one need no test of their
// own.
void UT_EnterCriticalSection(plat::CriticalSection* laas)
{
    if (laas)
        laas->enter();
}

void UT_LeaveCriticalSection(plat::CriticalSection* laas)
{
    if (laas)
        laas->leave();
}

// Checks the form alone: either letter case passes, and the version and variant digits are not
// looked at.
bool UT_ErUuid(std::u16string_view t)
{
    if (t.size() != 36)
        return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

std::u16string UT_NyUuid()
{
    unsigned char b[16];
    size_t fatt = 0;
    // getrandom may give fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on until all 16 are filled. Any other error gives an empty string, which the caller
    // must check for.
    while (fatt < sizeof b) {
        const ssize_t r = ::getrandom(b + fatt, sizeof b - fatt, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        fatt += static_cast<size_t>(r);
    }
    // Only the marked bits are replaced: 0xA7 becomes 0x47 here, and 0xFF becomes 0xBF in the next
    // line.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // variant 1
    static constexpr char16_t hex[] = u"0123456789abcdef";
    std::u16string ut;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            ut += u'-';
        ut += hex[b[i] >> 4];
        ut += hex[b[i] & 0x0F];
    }
    return ut;
}

// With vent 1 the answer is 1 only for exit code 0, so 0 means either a failed start or a failed
// run. Otherwise 1 says only that the program started.
int UT_KjorProgram(const std::vector<std::u16string>& argv, int16_t vent, int16_t /*visning*/,
                   const std::filesystem::path& utFil, const std::filesystem::path& feilFil)
{
    if (argv.empty() || argv[0].empty())
        return 0;
    std::vector<std::string> args;
    for (const auto& a : argv)
        args.push_back(UT_TilUtf8(a));
    plat::SpawnOptions valg;
    valg.stdoutFile = utFil;
    valg.stderrFile = feilFil;
    // A name containing a slash is taken as a path; only a bare name is searched for.
    valg.searchPath = args[0].find('/') == std::string::npos;
    auto prosess = plat::Process::spawn(args, valg);
    if (!prosess)
        return 0;
    if (vent != 1)
        return 1;
    const auto kode = prosess->wait();
    return kode && *kode == 0 ? 1 : 0;
}

// The result equals the sum of the counts in program, which is keyed by the path found under
// katalog.
int32_t UT_KjorendeProgram(const std::u16string& katalog, std::map<std::u16string, int32_t>& program,
                           bool utenSelv)
{
    program.clear();
    const fs::path mappe = UT_TilPath(katalog);
    std::error_code ec;
    if (!fs::is_directory(mappe, ec) || ec)
        return 0;
    const auto prosesser = plat::runningProcesses();
    if (prosesser.empty())
        return 0;
    int32_t antall = 0;
    for (fs::recursive_directory_iterator it(mappe, fs::directory_options::skip_permission_denied, ec), slutt;
         !ec && it != slutt; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_regular_file(e2) || e2)
            continue;
        const auto rettigheter = it->status(e2).permissions();
        if ((rettigheter & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) ==
            fs::perms::none)
            continue;
        // Links are resolved before comparing with the process's executable.
        const fs::path fil = fs::weakly_canonical(it->path(), e2);
        if (e2)
            continue;
        for (const auto& p : prosesser) {
            if (!p.executable.empty() && p.executable == fil) {
                ++antall;
                ++program[UT_FraPath(it->path())];
            }
        }
    }
    if (utenSelv) {
        std::error_code e4;
        const fs::path selv = fs::read_symlink("/proc/self/exe", e4);
        for (auto p = program.begin(); !e4 && p != program.end(); ++p) {
            std::error_code e5;
            if (fs::weakly_canonical(UT_TilPath(p->first), e5) == selv && !e5) {
                // With three instances running, the entry drops to 2; at zero it is removed. The
                // erase invalidates p, so the loop must end here.
                if (--p->second == 0)
                    program.erase(p);
                --antall;
                break;
            }
        }
    }
    return antall;
}
