#include "LI_Kataloger.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LC_Endringsmerke.h"
#include "LI_Lenker.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace {

struct Laget {
    std::mutex laas;
    std::vector<std::u16string> kataloger;
};

Laget& laget()
{
    static Laget l;
    return l;
}

// The deletions still running.
struct Sletting {
    std::mutex laas;
    std::vector<std::jthread> traader;
    unsigned long nummer = 0;
};

Sletting& sletting();

// A child forked meanwhile has none of the threads: it forgets them (the
// parent's go on) rather than waiting for threads it does not have. The
// lock is held across the fork by the forking thread, which both sides keep.
void foerFork() { sletting().laas.lock(); }
void etterForkForelder() { sletting().laas.unlock(); }
void etterForkBarn()
{
    Sletting& s = sletting();
    s.laas.unlock();
    if (s.traader.empty())
        return;
    // Never joined nor destroyed here: the threads are the parent's.
    using Traader = std::vector<std::jthread>;
    alignas(Traader) static unsigned char forlatt[sizeof(Traader)];
    new (forlatt) Traader(std::move(s.traader));
    s.traader.clear();
}

Sletting& sletting()
{
    static Sletting& s = [] () -> Sletting& {
        static Sletting l;
        ::pthread_atfork(foerFork, etterForkForelder, etterForkBarn);
        return l;
    }();
    return s;
}

// Below this the ring buffer's pages are given back about as fast as a
// thread is started.
constexpr std::uintmax_t STOR_RINGBUFFER = std::uintmax_t{4} << 20;

} // namespace

bool LI_SlettKatalogSenere(const std::u16string& katalog)
{
    std::error_code ec;
    std::filesystem::path p = UT_TilPath(katalog);
    if (!p.has_filename())
        p = p.parent_path();
    const std::uintmax_t rb = std::filesystem::file_size(p / "Rb.Idx", ec);
    if (ec || rb < STOR_RINGBUFFER)
        return false;
    Sletting& s = sletting();
    std::lock_guard lock(s.laas);
    std::filesystem::path ny = p;
    ny += "~slettes-" + std::to_string(::getpid()) + "-" + std::to_string(++s.nummer);
    std::filesystem::rename(p, ny, ec);
    if (ec)
        return false;
    auto slett = [ny] {
        std::error_code feil;
        std::filesystem::remove_all(ny, feil);
    };
    try {
        s.traader.emplace_back(slett);
    } catch (const std::exception&) {
        // No thread to be had: deleted here, under the name it has now.
        slett();
    }
    return true;
}

void LI_VentPaaSletting()
{
    std::vector<std::jthread> traader;
    {
        Sletting& s = sletting();
        std::lock_guard lock(s.laas);
        traader.swap(s.traader);
    }
    for (auto& t : traader)
        t.join();
}

int LI_LagKatalogHusk(const std::u16string& katalog, int egne)
{
    std::error_code ec;
    const std::filesystem::path p = UT_TilPath(katalog);
    const std::filesystem::path uten = p.has_filename() ? p : p.parent_path();
    const bool fantes = std::filesystem::is_directory(std::filesystem::symlink_status(uten, ec));
    const int r = UT_LagSidekatalog(katalog, egne);
    if (!fantes && r == 0 && std::filesystem::is_directory(p, ec)) {
        // A folder deleted with its index and made again is noted once: a
        // program that opens and closes files for days keeps a short list.
        std::u16string navn = UT_FraPath(p.lexically_normal());
        Laget& l = laget();
        std::lock_guard lock(l.laas);
        if (std::find(l.kataloger.begin(), l.kataloger.end(), navn) == l.kataloger.end())
            l.kataloger.push_back(std::move(navn));
    }
    return r;
}

void LI_StengKatalogEtterFil(const std::u16string& katalog, const std::u16string& fil)
{
    const std::filesystem::path p = UT_TilPath(katalog);
    const int fd = ::open((p.has_filename() ? p : p.parent_path()).c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (struct stat dok {}, mappe {}; ::stat(UT_TilPath(fil).c_str(), &dok) == 0 && ::fstat(fd, &mappe) == 0) {
        const mode_t stengt = UT_StengtEtter(dok.st_mode, 0077);
        if ((mappe.st_mode & stengt) != 0)
            (void)::fchmod(fd, mappe.st_mode & 07777 & ~stengt);
    }
    ::close(fd);
}

std::vector<std::u16string> LI_LagedeKataloger()
{
    Laget& l = laget();
    std::lock_guard lock(l.laas);
    return l.kataloger;
}

void LI_SlettLagedeKataloger()
{
    LI_VentPaaSletting();
    std::vector<std::u16string> kataloger;
    {
        Laget& l = laget();
        std::lock_guard lock(l.laas);
        kataloger.swap(l.kataloger);
    }
    // The innermost first: a GML document's index folder lies inside its
    // work folder. A work folder whose work file may hold the user's changes
    // stays: it is their only copy until the document holds them.
    for (auto k = kataloger.rbegin(); k != kataloger.rend(); ++k) {
        std::error_code ec;
        const std::filesystem::path p = UT_TilPath(*k);
        bool endringer = false;
        for (std::filesystem::directory_iterator f(p, ec), slutt; !ec && f != slutt; f.increment(ec)) {
            const std::string navn = f->path().filename().string();
            if (navn.size() > 7 && navn.ends_with(".endret") &&
                LC_HarEndringer(UT_FraPath(p / navn.substr(0, navn.size() - 7))))
                endringer = true;
        }
        if (endringer)
            continue;
        // The record of a file's links outlives its index folder.
        LI_FlyttLenkerUt(*k);
        std::filesystem::remove_all(p, ec);
    }
}
