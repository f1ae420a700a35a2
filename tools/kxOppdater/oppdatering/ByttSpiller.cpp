#include "ByttSpiller.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DurableFile.h"
#include "Felles.h"

namespace fs = std::filesystem;

namespace oppdatering {

namespace {

std::atomic<int> g_stegTeller{0};
std::atomic<int> g_feilVed{0};
std::atomic<int> g_drepVed{0};
std::atomic<int> g_feilnummer{EIO};
std::atomic<bool> g_utenOmbytting{false};
std::atomic<bool> g_ogSenere{false};

// Every folder above rel in the program folder is one of its own, no link
// (one planted since the step was planned could lead anywhere).
bool ekteForfedre(const fs::path& prog, const fs::path& rel) {
    fs::path mappe = prog;
    for (auto it = rel.begin(); it != rel.end() && std::next(it) != rel.end(); ++it) {
        mappe /= *it;
        struct stat st {};
        if (::lstat(mappe.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// A rename that never replaces what is at the target.
int flyttBytte(const fs::path& fra, const fs::path& til) {
    if (const int e = TaSteg())
        return e;
    if (::renameat2(AT_FDCWD, fra.c_str(), AT_FDCWD, til.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // No such flag on this file system: the check and the rename are two.
    struct stat st {};
    if (::lstat(til.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(fra.c_str(), til.c_str()) == 0 ? 0 : errno;
}

// Swaps two names; ENOTSUP when the file system cannot.
int ombyttBytte(const fs::path& a, const fs::path& b) {
    if (g_utenOmbytting)
        return ENOTSUP;
    if (const int e = TaSteg())
        return e;
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    const int e = errno;
    return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP ? ENOTSUP : e;
}

} // namespace

void SettStegfeil(const Stegfeil& feil) {
    g_stegTeller = 0;
    g_feilVed = feil.feilVed;
    g_drepVed = feil.drepVed;
    g_feilnummer = feil.feil;
    g_utenOmbytting = feil.utenOmbytting;
    g_ogSenere = feil.ogSenere;
}

int AntallSteg() { return g_stegTeller; }

int TaSteg() {
    if (g_feilVed == 0 && g_drepVed == 0)
        return 0;
    const int n = ++g_stegTeller;
    if (n == g_drepVed)
        ::kill(::getpid(), SIGKILL);
    const bool feiler = n == g_feilVed || (g_ogSenere && g_feilVed > 0 && n > g_feilVed);
    return feiler ? g_feilnummer.load() : 0;
}

uint64_t InodeAv(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_ino);
}

bool ErEkteMappe(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SkrivJournalfil(const fs::path& prog, const ByttJournal& j, std::string& feil) {
    if (const int e = TaSteg()) {
        feil = JournalSti(prog).string() + ": " + std::generic_category().message(e);
        return false;
    }
    std::error_code ec;
    if (skrivAtomisk(JournalSti(prog), ByttJournalTekst(j), true, ec))
        return true;
    feil = JournalSti(prog).string() + ": " + ec.message();
    return false;
}

bool FjernJournal(const fs::path& prog, std::string& feil) {
    if (const int e = TaSteg()) {
        feil = JournalSti(prog).string() + ": " + std::generic_category().message(e);
        return false;
    }
    std::error_code ec;
    fs::remove(JournalSti(prog), ec);
    if (ec) {
        feil = JournalSti(prog).string() + ": " + ec.message();
        return false;
    }
    plat::syncFolder(JournalSti(prog).parent_path());
    return true;
}

bool FjernAlt(const fs::path& p, std::string& feil) {
    if (const int e = TaSteg()) {
        feil = p.string() + ": " + std::generic_category().message(e);
        return false;
    }
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) {
        feil = p.string() + ": " + ec.message();
        return false;
    }
    return true;
}

void SyncFilsystem(const fs::path& mappe) {
    const int fd = ::open(mappe.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

ByttSpiller::ByttSpiller(const fs::path& prog, const ByttJournal& j) : prog_(prog), j_(j), privat_(prog / j.privat) {}

// Every step taken, in order; false at the first that cannot be.
bool ByttSpiller::Fram(std::string& feil) {
    for (size_t i = 0; i < j_.steg.size(); ++i)
        if (const int e = fram(i, feil); e != 0)
            return melding(i, e, feil);
    return true;
}
// Every step undone, the last first.
bool ByttSpiller::Tilbake(std::string& feil) {
    for (size_t i = j_.steg.size(); i-- > 0;)
        if (const int e = tilbake(i, feil); e != 0)
            return melding(i, e, feil);
    return true;
}

// What the run made before the switch, and the private folder.
bool ByttSpiller::RyddForberedelse(std::string& feil) {
    if (!j_.statusfil.empty() && ekteForfedre(prog_, j_.statusfil)) {
        const fs::path s = prog_ / j_.statusfil;
        struct stat st {};
        if (::lstat(s.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (const int e = TaSteg(); e != 0 || ::unlink(s.c_str()) != 0) {
                feil = s.string() + ": " + std::generic_category().message(e ? e : errno);
                return false;
            }
        }
    }
    if (j_.backupLaget && !j_.backup.empty() && ekteForfedre(prog_, j_.backup)) {
        // Only while empty: what else came there is not the run's.
        const fs::path b = prog_ / j_.backup;
        if (ErEkteMappe(b))
            ::rmdir(b.c_str());
    }
    return FjernAlt(privat_, feil);
}

bool ByttSpiller::melding(size_t i, int e, std::string& feil) const {
    if (feil.empty())
        feil = (prog_ / j_.steg[i].offentlig).string() + ": " + std::generic_category().message(e);
    return false;
}
fs::path ByttSpiller::til(size_t i) const { return prog_ / j_.steg[i].offentlig; }
bool ByttSpiller::erTatt(size_t i) const {
    const ByttSteg& s = j_.steg[i];
    switch (s.type) {
    case ByttType::Inn: return InodeAv(kilde(i)) == 0 && InodeAv(til(i)) == s.ny;
    case ByttType::Ut: return InodeAv(side(i)) == s.gammel;
    case ByttType::Bytt: return InodeAv(til(i)) == s.ny;
    }
    return false;
}
bool ByttSpiller::erUrort(size_t i) const {
    const ByttSteg& s = j_.steg[i];
    switch (s.type) {
    case ByttType::Inn: return InodeAv(kilde(i)) == s.ny;
    case ByttType::Ut: return InodeAv(side(i)) == 0 && InodeAv(til(i)) == s.gammel;
    case ByttType::Bytt: return InodeAv(til(i)) == s.gammel;
    }
    return false;
}
fs::path ByttSpiller::kilde(size_t i) const { return privat_ / j_.steg[i].privat; }
fs::path ByttSpiller::side(size_t i) const { return privat_ / "ut" / TallTekst(i); }
int ByttSpiller::uventet(size_t i, std::string& feil) const {
    feil = "uventet innhold i " + til(i).string();
    return EEXIST;
}

int ByttSpiller::fram(size_t i, std::string& feil) {
    const ByttSteg& s = j_.steg[i];
    const fs::path P = til(i), S = kilde(i), A = side(i);
    const uint64_t p = InodeAv(P);
    if (!ekteForfedre(prog_, s.offentlig) && !erTatt(i))
        return uventet(i, feil);
    switch (s.type) {
    case ByttType::Inn:
        if (p == s.ny && p != 0)
            return 0;
        if (p == 0 && InodeAv(S) == s.ny)
            return flyttBytte(S, P);
        return uventet(i, feil);
    case ByttType::Ut:
        if (InodeAv(A) == s.gammel && p != s.gammel)
            return 0;
        if (p == s.gammel && InodeAv(A) == 0)
            return flyttBytte(P, A);
        return uventet(i, feil);
    case ByttType::Bytt:
        if (p == s.ny)
            return 0;
        if (p == s.gammel && InodeAv(S) == s.ny) {
            const int e = ombyttBytte(S, P);
            if (e != ENOTSUP)
                return e;
            if (const int e2 = flyttBytte(P, A))
                return e2;
            return flyttBytte(S, P);
        }
        if (p == 0 && InodeAv(A) == s.gammel && InodeAv(S) == s.ny)
            return flyttBytte(S, P);
        return uventet(i, feil);
    }
    return EINVAL;
}

int ByttSpiller::tilbake(size_t i, std::string& feil) {
    const ByttSteg& s = j_.steg[i];
    const fs::path P = til(i), S = kilde(i), A = side(i);
    const uint64_t p = InodeAv(P);
    if (!ekteForfedre(prog_, s.offentlig) && !erUrort(i))
        return uventet(i, feil);
    switch (s.type) {
    case ByttType::Inn:
        if (p != s.ny && InodeAv(S) == s.ny)
            return 0;
        if (p == s.ny && InodeAv(S) == 0)
            return flyttBytte(P, S);
        return uventet(i, feil);
    case ByttType::Ut:
        if (p == s.gammel)
            return 0;
        if (p == 0 && InodeAv(A) == s.gammel)
            return flyttBytte(A, P);
        return uventet(i, feil);
    case ByttType::Bytt:
        if (p == s.gammel)
            return 0;
        if (p == s.ny && InodeAv(S) == s.gammel) {
            const int e = ombyttBytte(S, P);
            if (e != ENOTSUP)
                return e;
            // The old entry aside first, so that each state on the way
            // is one that this step knows.
            if (const int e2 = flyttBytte(S, A))
                return e2;
        }
        if (InodeAv(P) == s.ny && InodeAv(A) == s.gammel && InodeAv(S) == 0)
            if (const int e = flyttBytte(P, S))
                return e;
        if (InodeAv(P) == 0 && InodeAv(A) == s.gammel && InodeAv(S) == s.ny)
            return flyttBytte(A, P);
        return uventet(i, feil);
    }
    return EINVAL;
}

} // namespace oppdatering
