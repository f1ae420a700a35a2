/*
 * Gives each run a private scratch folder and removes those that earlier runs left behind. Init
 * checks the root through Klargjor, makes and locks the run's folder and then announces it with
 * HL_SettTempMappe; Exit cleans up through Rydd, gives up the lock and withdraws the announcement.
 * The open descriptor las_ carries the lock that tells other editors the folder is in use.
 * Klargjor and Rydd leave their error in feiltekst_, which Init and Exit report and clear.
 */
#include "TempFiler.h"

#include <cerrno>
#include <cstring>
#include <regex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Folders.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

std::u16string feil(std::u16string_view hva, const fs::path& sti, int nr)
{
    return UT_Fmt(u"%s '%s'\nFeilkode %d: %s", hva, UT_FraPath(sti), nr, plat::fromUtf8(std::strerror(nr)));
}

// The time the folder was made: its birth time where the file system keeps
// one, else its last change. Never through a link.
bool lagetTid(const fs::path& sti, std::chrono::system_clock::time_point& tid)
{
    struct statx s {};
    if (::statx(AT_FDCWD, sti.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &s) != 0)
        return false;
    const struct statx_timestamp t = (s.stx_mask & STATX_BTIME) ? s.stx_btime : s.stx_mtime;
    tid = std::chrono::system_clock::time_point(std::chrono::seconds(t.tv_sec)) +
          std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(t.tv_nsec));
    return true;
}

// Whether another running editor holds the folder's lock. The lock is taken
// for the moment of the question only; a folder without a lock file is not
// held.
bool holdtAvAnnen(const fs::path& katalog)
{
    const int fd = ::open((katalog / TempFiler::kLasfil).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A failure other than a missing lock file counts as held, so a folder that cannot be judged
    // is kept.
    if (fd < 0)
        return errno != ENOENT;
    // LOCK_NB makes a held lock fail at once instead of waiting for the other editor to end. A
    // lock won here goes again with the close below.
    const bool holdt = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return holdt;
}

} // namespace

TempFiler::TempFiler()
    : rot_(plat::tempRoot() / ("ZozoSkimra-" + std::to_string(::geteuid())))
{
}

TempFiler::TempFiler(fs::path rot) : rot_(std::move(rot)) {}

TempFiler::~TempFiler()
{
    if (las_ >= 0)
        ::close(las_);
}

std::u16string TempFiler::HentKatalog() const
{
    return UT_FraPath(katalog_);
}

bool TempFiler::Klargjor()
{
    if (::mkdir(rot_.c_str(), 0700) != 0 && errno != EEXIST) {
        feiltekst_ = feil(u"Kunne ikke opprette mappe", rot_, errno);
        return false;
    }
    // Ours, a real folder, private: else someone else could put things in
    // our way.
    struct stat s {};
    // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(rot_.c_str(), &s) != 0) {
        feiltekst_ = feil(u"Kunne ikke lese mappen", rot_, errno);
        return false;
    }
    if (!S_ISDIR(s.st_mode) || s.st_uid != ::geteuid()) {
        feiltekst_ = u"Mappen '" + UT_FraPath(rot_) + u"' er ikke en mappe som tilhører brukeren.";
        return false;
    }
    // 077 masks the rights of group and others: 0755 leaves 055 and is tightened, 0700 leaves 0
    // and is kept.
    if ((s.st_mode & 077) != 0 && ::chmod(rot_.c_str(), 0700) != 0) {
        feiltekst_ = feil(u"Kunne ikke gjøre mappen privat", rot_, errno);
        return false;
    }
    return true;
}

bool TempFiler::Init()
{
    bool ok = Klargjor();
    if (ok) {
        std::string mal = (rot_ / (std::to_string(::getpid()) + "-XXXXXX")).string();
        // mkdtemp writes the name it chose over the X's in mal, so mal holds the real path
        // afterwards.
        if (!::mkdtemp(mal.data())) {
            feiltekst_ = feil(u"Kunne ikke opprette mappe", mal, errno);
            ok = false;
        } else {
            katalog_ = mal;
            las_ = ::open((katalog_ / kLasfil).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (las_ < 0 || ::flock(las_, LOCK_EX | LOCK_NB) != 0) {
                feiltekst_ = feil(u"Kunne ikke låse mappe", katalog_, errno);
                ok = false;
            }
        }
    }
    if (!ok) {
        HL_ModulMelding(u"KOVLA", 122, u"TempFiler::Init", feiltekst_);
        feiltekst_.clear();
        return false;
    }
    // Set last, so that the announced folder is one this run has both made and locked.
    HL_SettTempMappe(HentKatalog());
    return true;
}

bool TempFiler::Rydd(std::chrono::system_clock::time_point naa, bool egen)
{
    static const std::regex kRunde("[0-9]+-[A-Za-z0-9]{6}");
    bool ok = true;
    std::error_code ec;
    fs::directory_iterator it(rot_, ec);
    if (ec) {
        feiltekst_ = feil(u"Feil ved lesing av", rot_, ec.value());
        return false;
    }
    for (const fs::directory_iterator slutt; it != slutt; it.increment(ec)) {
        if (ec) {
            feiltekst_ = feil(u"Feil ved lesing av", rot_, ec.value());
            return false;
        }
        const fs::path sti = it->path();
        // Links and loose files are never touched, nor what is not a run's.
        if (!fs::is_directory(it->symlink_status(ec)) || !std::regex_match(sti.filename().string(), kRunde))
            continue;
        if (sti == katalog_) {
            if (!egen)
                continue;
        } else {
            std::chrono::system_clock::time_point laget;
            if (!lagetTid(sti, laget)) {
                feiltekst_ = u"Feil med opprettelsestiden til '" + UT_FraPath(sti) + u"'";
                ok = false;
                continue;
            }
            // A folder nine days old (777600 s) stays without its lock being tried; from exactly
            // 864000 s on the lock decides. The age also shields a folder that another editor has
            // just made but not yet locked, which holdtAvAnnen would call free.
            if (naa - laget < kMaksAlder || holdtAvAnnen(sti))
                continue;
        }
        std::error_code fjern;
        fs::remove_all(sti, fjern);
        // One folder that cannot be removed does not stop the rest; feiltekst_ keeps the last
        // error.
        if (fjern) {
            feiltekst_ = feil(u"Kunne ikke slette", sti, fjern.value());
            ok = false;
        }
    }
    return ok;
}

bool TempFiler::Exit()
{
    // The own lock file is still open here. Removing it works all the same, since an unlinked file
    // lives on until its descriptor is closed, and so the lock covers the whole removal.
    const bool ok = Rydd();
    if (!ok) {
        HL_ModulMelding(u"KOVLA", 121, u"TempFiler::Exit", feiltekst_);
        feiltekst_.clear();
    }
    if (las_ >= 0) {
        ::close(las_);
        las_ = -1;
    }
    if (!katalog_.empty()) {
        // The announcement is withdrawn only while it still names this run's folder; another path
        // set in the meantime stays.
        std::u16string satt;
        if (HL_HentTempMappe(satt) && satt == HentKatalog())
            HL_SettTempMappe(u"");
    }
    return ok;
}
