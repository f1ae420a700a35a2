#include "Bytte.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Felles.h"
#include "OppdateringBase.h"

namespace fs = std::filesystem;

namespace oppdatering {

namespace {

std::atomic<int> g_stegTeller{0};
std::atomic<int> g_feilVed{0};
std::atomic<int> g_drepVed{0};
std::atomic<int> g_feilnummer{EIO};
std::atomic<bool> g_utenOmbytting{false};
std::atomic<bool> g_ogSenere{false};

constexpr const char* kJournalNavn = "kxOppdater.journal";
constexpr std::string_view kPrivatPrefiks = ".kxOppdater-";
constexpr std::string_view kJournalTmpPrefiks = ".kxOppdater.journal-";
constexpr std::uintmax_t kMaksJournal = 256u << 20;

fs::path oppdateringsmappe(const fs::path& prog) { return prog / "Oppdatering"; }

uint64_t inodeAv(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_ino);
}

bool erEkteMappe(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

// Path text in the record: bytes that would part fields or lines, and the
// escape itself, as %XX; an empty path is a lone "%".
std::string kode(const fs::path& p) {
    const std::string s = p.string();
    if (s.empty())
        return "%";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string ut;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == 0x7F || c == '%') {
            ut += '%';
            ut += hex[c >> 4];
            ut += hex[c & 15];
        } else {
            ut += static_cast<char>(c);
        }
    }
    return ut;
}

std::optional<fs::path> dekod(std::string_view s) {
    if (s == "%")
        return fs::path();
    std::string ut;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            ut += s[i];
            continue;
        }
        unsigned v = 0;
        if (i + 2 >= s.size())
            return std::nullopt;
        const auto [slutt, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        if (ec != std::errc() || slutt != s.data() + i + 3)
            return std::nullopt;
        ut += static_cast<char>(v);
        i += 2;
    }
    return fs::path(ut);
}

std::string tall(uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::optional<uint64_t> lesTall(std::string_view s) {
    uint64_t v = 0;
    const auto [slutt, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || slutt != s.data() + s.size())
        return std::nullopt;
    return v;
}

const char* typeNavn(Bytte::Type t) {
    switch (t) {
    case Bytte::Type::Inn: return "inn";
    case Bytte::Type::Ut: return "ut";
    case Bytte::Type::Bytt: return "bytt";
    }
    return "?";
}

// What the record holds.
struct Journal {
    std::string fase;  // forbereder, bytter, tilbake, ferdig
    fs::path privat;   // relative to the program folder
    fs::path backup, statusfil;
    bool backupLaget = false;
    std::vector<Bytte::Steg> steg;
};

std::string somTekst(const Journal& j) {
    std::string t = "kxOppdater-journal 1\n";
    t += "fase " + j.fase + "\n";
    t += "privat " + kode(j.privat) + "\n";
    t += "backup " + kode(j.backup) + " " + (j.backupLaget ? "1" : "0") + "\n";
    t += "statusfil " + kode(j.statusfil) + "\n";
    t += "steg " + tall(j.steg.size()) + "\n";
    for (const Bytte::Steg& s : j.steg)
        t += std::string(typeNavn(s.type)) + " " + tall(s.gammel) + " " + tall(s.ny) + " " + kode(s.offentlig) +
             " " + kode(s.privat) + "\n";
    t += "slutt\n";
    return t;
}

std::vector<std::string_view> felt(std::string_view linje) {
    std::vector<std::string_view> ut;
    size_t start = 0;
    while (start <= linje.size()) {
        size_t slutt = linje.find(' ', start);
        if (slutt == std::string_view::npos)
            slutt = linje.size();
        ut.push_back(linje.substr(start, slutt - start));
        start = slutt + 1;
    }
    return ut;
}

// A relative path that stays below its folder.
bool erNedover(const fs::path& p) {
    if (p.empty() || p.is_absolute())
        return false;
    for (const fs::path& d : p)
        if (d == ".." || d == ".")
            return false;
    return true;
}

bool lesJournal(const std::string& tekst, Journal& j, std::string& feil) {
    std::vector<std::string_view> linjer;
    std::string_view rest(tekst);
    while (!rest.empty()) {
        const size_t n = rest.find('\n');
        if (n == std::string_view::npos) {
            feil = "journalen er ikke hel";
            return false;
        }
        linjer.push_back(rest.substr(0, n));
        rest.remove_prefix(n + 1);
    }
    const auto galt = [&](std::string_view linje) {
        feil = "ugyldig linje i journalen: " + std::string(linje.substr(0, 200));
        return false;
    };
    if (linjer.size() < 7 || linjer[0] != "kxOppdater-journal 1" || linjer.back() != "slutt")
        return galt(linjer.empty() ? std::string_view() : linjer[0]);
    auto f = felt(linjer[1]);
    if (f.size() != 2 || f[0] != "fase")
        return galt(linjer[1]);
    j.fase = std::string(f[1]);
    if (j.fase != "forbereder" && j.fase != "bytter" && j.fase != "tilbake" && j.fase != "ferdig")
        return galt(linjer[1]);
    f = felt(linjer[2]);
    std::optional<fs::path> p;
    if (f.size() != 2 || f[0] != "privat" || !(p = dekod(f[1])) || !erNedover(*p))
        return galt(linjer[2]);
    j.privat = *p;
    // The private folder is one of the updater's own.
    const auto it = j.privat.begin();
    if (std::distance(j.privat.begin(), j.privat.end()) != 2 || *it != "Oppdatering" ||
        std::next(it)->string().rfind(kPrivatPrefiks, 0) != 0)
        return galt(linjer[2]);
    f = felt(linjer[3]);
    if (f.size() != 3 || f[0] != "backup" || !(p = dekod(f[1])) || (f[2] != "0" && f[2] != "1") ||
        (!p->empty() && !erNedover(*p)))
        return galt(linjer[3]);
    j.backup = *p;
    j.backupLaget = f[2] == "1";
    f = felt(linjer[4]);
    if (f.size() != 2 || f[0] != "statusfil" || !(p = dekod(f[1])) || (!p->empty() && !erNedover(*p)))
        return galt(linjer[4]);
    j.statusfil = *p;
    f = felt(linjer[5]);
    std::optional<uint64_t> antall;
    if (f.size() != 2 || f[0] != "steg" || !(antall = lesTall(f[1])) || *antall != linjer.size() - 7)
        return galt(linjer[5]);
    for (size_t i = 6; i + 1 < linjer.size(); ++i) {
        f = felt(linjer[i]);
        Bytte::Steg s;
        std::optional<uint64_t> g, n;
        std::optional<fs::path> off, priv;
        if (f.size() != 5 || !(g = lesTall(f[1])) || !(n = lesTall(f[2])) || !(off = dekod(f[3])) ||
            !(priv = dekod(f[4])) || !erNedover(*off))
            return galt(linjer[i]);
        if (f[0] == "inn")
            s.type = Bytte::Type::Inn;
        else if (f[0] == "ut")
            s.type = Bytte::Type::Ut;
        else if (f[0] == "bytt")
            s.type = Bytte::Type::Bytt;
        else
            return galt(linjer[i]);
        if (s.type != Bytte::Type::Ut && !erNedover(*priv))
            return galt(linjer[i]);
        s.gammel = *g;
        s.ny = *n;
        s.offentlig = *off;
        s.privat = *priv;
        j.steg.push_back(std::move(s));
    }
    return true;
}

bool skrivJournalfil(const fs::path& prog, const Journal& j, std::string& feil) {
    if (const int e = TaSteg()) {
        feil = JournalSti(prog).string() + ": " + std::generic_category().message(e);
        return false;
    }
    std::error_code ec;
    if (skrivAtomisk(JournalSti(prog), somTekst(j), true, ec))
        return true;
    feil = JournalSti(prog).string() + ": " + ec.message();
    return false;
}

bool fjernJournal(const fs::path& prog, std::string& feil) {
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
    syncMappe(oppdateringsmappe(prog));
    return true;
}

bool fjernAlt(const fs::path& p, std::string& feil) {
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

void syncFilsystem(const fs::path& mappe) {
    const int fd = ::open(mappe.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Takes the steps of a record, forward or back.
class Spiller {
public:
    Spiller(const fs::path& prog, const Journal& j) : prog_(prog), j_(j), privat_(prog / j.privat) {}

    // Every step taken, in order; false at the first that cannot be.
    bool fram(std::string& feil) {
        for (size_t i = 0; i < j_.steg.size(); ++i)
            if (const int e = fram(i, feil); e != 0)
                return melding(i, e, feil);
        return true;
    }
    // Every step undone, the last first.
    bool tilbake(std::string& feil) {
        for (size_t i = j_.steg.size(); i-- > 0;)
            if (const int e = tilbake(i, feil); e != 0)
                return melding(i, e, feil);
        return true;
    }

    // What the run made before the switch, and the private folder.
    bool ryddForberedelse(std::string& feil) {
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
            if (erEkteMappe(b))
                ::rmdir(b.c_str());
        }
        return fjernAlt(privat_, feil);
    }

private:
    bool melding(size_t i, int e, std::string& feil) const {
        if (feil.empty())
            feil = (prog_ / j_.steg[i].offentlig).string() + ": " + std::generic_category().message(e);
        return false;
    }
    fs::path til(size_t i) const { return prog_ / j_.steg[i].offentlig; }
    // Whether the step is taken, or not begun, as the private side shows
    // it (the public side may lie behind a planted link).
    bool erTatt(size_t i) const {
        const Bytte::Steg& s = j_.steg[i];
        switch (s.type) {
        case Bytte::Type::Inn: return inodeAv(kilde(i)) == 0 && inodeAv(til(i)) == s.ny;
        case Bytte::Type::Ut: return inodeAv(side(i)) == s.gammel;
        case Bytte::Type::Bytt: return inodeAv(til(i)) == s.ny;
        }
        return false;
    }
    bool erUrort(size_t i) const {
        const Bytte::Steg& s = j_.steg[i];
        switch (s.type) {
        case Bytte::Type::Inn: return inodeAv(kilde(i)) == s.ny;
        case Bytte::Type::Ut: return inodeAv(side(i)) == 0 && inodeAv(til(i)) == s.gammel;
        case Bytte::Type::Bytt: return inodeAv(til(i)) == s.gammel;
        }
        return false;
    }
    fs::path kilde(size_t i) const { return privat_ / j_.steg[i].privat; }
    fs::path side(size_t i) const { return privat_ / "ut" / tall(i); }
    int uventet(size_t i, std::string& feil) const {
        feil = "uventet innhold i " + til(i).string();
        return EEXIST;
    }

    int fram(size_t i, std::string& feil) {
        const Bytte::Steg& s = j_.steg[i];
        const fs::path P = til(i), S = kilde(i), A = side(i);
        const uint64_t p = inodeAv(P);
        if (!ekteForfedre(prog_, s.offentlig) && !erTatt(i))
            return uventet(i, feil);
        switch (s.type) {
        case Bytte::Type::Inn:
            if (p == s.ny && p != 0)
                return 0;
            if (p == 0 && inodeAv(S) == s.ny)
                return flyttBytte(S, P);
            return uventet(i, feil);
        case Bytte::Type::Ut:
            if (inodeAv(A) == s.gammel && p != s.gammel)
                return 0;
            if (p == s.gammel && inodeAv(A) == 0)
                return flyttBytte(P, A);
            return uventet(i, feil);
        case Bytte::Type::Bytt:
            if (p == s.ny)
                return 0;
            if (p == s.gammel && inodeAv(S) == s.ny) {
                const int e = ombyttBytte(S, P);
                if (e != ENOTSUP)
                    return e;
                if (const int e2 = flyttBytte(P, A))
                    return e2;
                return flyttBytte(S, P);
            }
            if (p == 0 && inodeAv(A) == s.gammel && inodeAv(S) == s.ny)
                return flyttBytte(S, P);
            return uventet(i, feil);
        }
        return EINVAL;
    }

    int tilbake(size_t i, std::string& feil) {
        const Bytte::Steg& s = j_.steg[i];
        const fs::path P = til(i), S = kilde(i), A = side(i);
        const uint64_t p = inodeAv(P);
        if (!ekteForfedre(prog_, s.offentlig) && !erUrort(i))
            return uventet(i, feil);
        switch (s.type) {
        case Bytte::Type::Inn:
            if (p != s.ny && inodeAv(S) == s.ny)
                return 0;
            if (p == s.ny && inodeAv(S) == 0)
                return flyttBytte(P, S);
            return uventet(i, feil);
        case Bytte::Type::Ut:
            if (p == s.gammel)
                return 0;
            if (p == 0 && inodeAv(A) == s.gammel)
                return flyttBytte(A, P);
            return uventet(i, feil);
        case Bytte::Type::Bytt:
            if (p == s.gammel)
                return 0;
            if (p == s.ny && inodeAv(S) == s.gammel) {
                const int e = ombyttBytte(S, P);
                if (e != ENOTSUP)
                    return e;
                // The old entry aside first, so that each state on the way
                // is one that this step knows.
                if (const int e2 = flyttBytte(S, A))
                    return e2;
            }
            if (inodeAv(P) == s.ny && inodeAv(A) == s.gammel && inodeAv(S) == 0)
                if (const int e = flyttBytte(P, S))
                    return e;
            if (inodeAv(P) == 0 && inodeAv(A) == s.gammel && inodeAv(S) == s.ny)
                return flyttBytte(A, P);
            return uventet(i, feil);
        }
        return EINVAL;
    }

    fs::path prog_;
    const Journal& j_;
    fs::path privat_;
};

int laasProgramKatalog(const fs::path& prog) {
    const int fd = ::open(oppdateringsmappe(prog).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -2;
    }
    return fd;
}

struct Laas {
    int fd;
    ~Laas() {
        if (fd >= 0)
            ::close(fd);
    }
};

fs::path normal(fs::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path())
        p = p.parent_path();
    return p;
}

} // namespace

fs::path JournalSti(const fs::path& programKatalog) { return oppdateringsmappe(programKatalog) / kJournalNavn; }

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

Bytte::Bytte(fs::path programKatalog) : programKatalog_(normal(std::move(programKatalog))) {
    laas_ = laasProgramKatalog(programKatalog_);
    if (laas_ == -2)
        throw OppdateringsFeil("En annen oppdatering eller gjenoppretting pågår");
    if (laas_ < 0)
        throw OppdateringsFeil("Kovla-katalogen ugyldig");
    if (finnes(JournalSti(programKatalog_))) {
        ::close(laas_);
        throw OppdateringsFeil("En avbrutt oppdatering må fullføres først: " + JournalSti(programKatalog_).string());
    }
    const std::string mal = (oppdateringsmappe(programKatalog_) / (std::string(kPrivatPrefiks) + "XXXXXX")).string();
    std::vector<char> navn(mal.begin(), mal.end());
    navn.push_back('\0');
    struct stat st {};
    const bool laget = ::mkdtemp(navn.data()) != nullptr;
    if (!laget || ::mkdir((std::string(navn.data()) + "/ut").c_str(), 0700) != 0 || ::lstat(navn.data(), &st) != 0) {
        const int e = errno;
        std::error_code ec;
        if (laget)
            fs::remove_all(navn.data(), ec);
        ::close(laas_);
        throw OppdateringsFeil(mal + ": " + std::generic_category().message(e));
    }
    privat_ = navn.data();
    enhet_ = static_cast<uint64_t>(st.st_dev);
}

Bytte::~Bytte() {
    std::string feil;
    Forkast(feil);
    if (laas_ >= 0)
        ::close(laas_);
}

bool Bytte::Forkast(std::string& feil) {
    if (igjen_ || utfort_ || forkastet_)
        return !igjen_;
    if (journalSkrevet_) {
        Journal j;
        j.privat = privat_.lexically_relative(programKatalog_);
        j.backup = backupKatalog_;
        j.backupLaget = backupLaget_;
        j.statusfil = statusfil_;
        if (!Spiller(programKatalog_, j).ryddForberedelse(feil) || !fjernJournal(programKatalog_, feil)) {
            igjen_ = true;
            return false;
        }
    } else {
        std::error_code ec;
        fs::remove_all(privat_, ec);
    }
    forkastet_ = true;
    return true;
}

fs::path Bytte::NyttPrivatNavn() { return privat_ / ("n" + tall(++teller_)); }

bool Bytte::skrivJournal(const char* fase, std::string& feil) {
    Journal j;
    j.fase = fase;
    j.privat = privat_.lexically_relative(programKatalog_);
    j.backup = backupKatalog_;
    j.backupLaget = backupLaget_;
    j.statusfil = statusfil_;
    if (std::string_view(fase) != "forbereder")
        j.steg = steg_;
    if (!skrivJournalfil(programKatalog_, j, feil))
        return false;
    journalSkrevet_ = true;
    return true;
}

bool Bytte::Forbered(const fs::path& backupKatalog, bool backupLaget, const fs::path& statusfil, std::string& feil) {
    fs::path rel;
    if (!sjekkOffentlig(backupKatalog, rel, feil))
        return false;
    backupKatalog_ = rel;
    backupLaget_ = backupLaget;
    statusfil_.clear();
    if (!statusfil.empty()) {
        if (!sjekkOffentlig(statusfil, rel, feil))
            return false;
        statusfil_ = rel;
    }
    return skrivJournal("forbereder", feil);
}

bool Bytte::sjekkOffentlig(const fs::path& sti, fs::path& rel, std::string& feil) {
    const fs::path p = normal(sti.is_absolute() ? sti : programKatalog_ / sti);
    rel = p.lexically_relative(programKatalog_);
    if (!erNedover(rel)) {
        feil = "utenfor programkatalogen: " + sti.string();
        return false;
    }
    // Never the record or the private folders themselves.
    const auto forste = rel.begin();
    if (*forste == "Oppdatering" && std::next(forste) != rel.end() &&
        (std::next(forste)->string().rfind(kPrivatPrefiks, 0) == 0 || *std::next(forste) == kJournalNavn ||
         std::next(forste)->string().rfind(kJournalTmpPrefiks, 0) == 0)) {
        feil = "ugyldig sti: " + sti.string();
        return false;
    }
    // Folders of its own above it, never a link, on the file system of the
    // private folder.
    fs::path mappe = programKatalog_;
    for (auto it = rel.begin(); std::next(it) != rel.end(); ++it) {
        mappe /= *it;
        struct stat st {};
        if (::lstat(mappe.c_str(), &st) != 0) {
            if (errno == ENOENT)
                break;
            feil = mappe.string() + ": " + std::generic_category().message(errno);
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            feil = "katalog gjennom lenke: " + mappe.string();
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            feil = "ikke en katalog: " + mappe.string();
            return false;
        }
        if (static_cast<uint64_t>(st.st_dev) != enhet_) {
            feil = "på et annet filsystem enn oppdateringskatalogen: " + mappe.string();
            return false;
        }
    }
    return true;
}

bool Bytte::planlegg(Steg steg, std::string& feil) {
    const std::string nokkel = steg.offentlig.generic_string();
    // Two steps on one entry, or on an entry and one inside it, could not
    // be told apart when played again.
    for (fs::path over = steg.offentlig.parent_path(); !over.empty(); over = over.parent_path())
        if (planlagt_.count(over.generic_string())) {
            feil = "overlappende kataloger: " + over.generic_string() + " og " + nokkel;
            return false;
        }
    const auto neste = planlagt_.lower_bound(nokkel + "/");
    if (planlagt_.count(nokkel) || (neste != planlagt_.end() && neste->first.rfind(nokkel + "/", 0) == 0)) {
        feil = "overlappende kataloger: " + nokkel;
        return false;
    }
    planlagt_.emplace(nokkel, steg_.size());
    steg_.push_back(std::move(steg));
    return true;
}

bool Bytte::Fjern(const fs::path& sti, std::string& feil) {
    fs::path rel;
    if (!sjekkOffentlig(sti, rel, feil))
        return false;
    const uint64_t gammel = inodeAv(programKatalog_ / rel);
    if (gammel == 0)
        return true;
    if (planlagt_.count(rel.generic_string()))
        return true;
    return planlegg({Type::Ut, rel, {}, gammel, 0}, feil);
}

bool Bytte::Erstatt(const fs::path& sti, const fs::path& ny, std::string& feil) {
    fs::path rel;
    if (!sjekkOffentlig(sti, rel, feil))
        return false;
    const fs::path privRel = ny.lexically_normal().lexically_relative(privat_);
    const uint64_t nyIno = inodeAv(ny);
    if (!erNedover(privRel) || nyIno == 0) {
        feil = "ugyldig kilde: " + ny.string();
        return false;
    }
    const fs::path P = programKatalog_ / rel;
    const uint64_t gammel = inodeAv(P);
    // What a step before said goes is replaced instead.
    const auto tidligere = planlagt_.find(rel.generic_string());
    if (tidligere != planlagt_.end() && steg_[tidligere->second].type == Type::Ut) {
        Steg& s = steg_[tidligere->second];
        s.type = Type::Bytt;
        s.privat = privRel;
        s.ny = nyIno;
        return true;
    }
    if (gammel != 0)
        return planlegg({Type::Bytt, rel, privRel, gammel, nyIno}, feil);
    // The highest missing folder above comes in, with ny inside it.
    fs::path topp = rel;
    for (fs::path over = rel.parent_path(); !over.empty(); over = over.parent_path())
        if (inodeAv(programKatalog_ / over) == 0)
            topp = over;
    if (topp == rel)
        return planlegg({Type::Inn, rel, privRel, 0, nyIno}, feil);
    const fs::path ramme = NyttPrivatNavn();
    const fs::path inni = ramme / rel.lexically_relative(topp.parent_path());
    std::error_code ec;
    fs::create_directories(inni.parent_path(), ec);
    if (ec || ::rename(ny.c_str(), inni.c_str()) != 0) {
        feil = inni.string() + ": " + (ec ? ec.message() : std::generic_category().message(errno));
        return false;
    }
    const fs::path toppKilde = ramme / topp.filename();
    return planlegg({Type::Inn, topp, toppKilde.lexically_relative(privat_), 0, inodeAv(toppKilde)}, feil);
}

bool Bytte::Flett(const fs::path& katalog, const fs::path& ny, std::string& feil) {
    const fs::path rot = normal(katalog);
    if (rot != programKatalog_) {
        fs::path rel;
        if (!sjekkOffentlig(rot, rel, feil))
            return false;
        if (!erEkteMappe(rot)) {
            feil = "ikke en katalog: " + rot.string();
            return false;
        }
    }
    std::set<std::string> nye;
    std::error_code ec;
    if (!ny.empty()) {
        for (fs::directory_iterator it(ny, ec), slutt; !ec && it != slutt; it.increment(ec)) {
            const std::string navn = it->path().filename().string();
            if (likUtenomStorrelse(navn, "Oppdatering")) {
                feil = "medlem i oppdateringskatalogen: " + navn;
                return false;
            }
            // Its backup and its removal take the files of the top level
            // only: a folder could not be put back.
            if (erEkteMappe(it->path())) {
                feil = "katalog i pakken for programkatalogen: " + navn;
                return false;
            }
            if (erEkteMappe(rot / navn)) {
                feil = "en fil kan ikke erstatte katalogen " + (rot / navn).string();
                return false;
            }
            nye.insert(navn);
        }
        if (ec) {
            feil = ny.string() + ": " + ec.message();
            return false;
        }
    }
    // Every entry that is no folder goes, unless the package brings one of
    // that name; the uninstaller stays.
    for (fs::directory_iterator it(rot, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const std::string navn = it->path().filename().string();
        if (erEkteMappe(it->path()) || nye.count(navn))
            continue;
        if (likUtenomStorrelse(navn, "unins000.dat") || likUtenomStorrelse(navn, "unins000.exe") ||
            likUtenomStorrelse(navn, "unins000.msg"))
            continue;
        if (!Fjern(it->path(), feil))
            return false;
    }
    if (ec) {
        feil = rot.string() + ": " + ec.message();
        return false;
    }
    for (const std::string& navn : nye)
        if (!Erstatt(rot / navn, ny / navn, feil))
            return false;
    return true;
}

bool Bytte::Utfor(std::string& feil) {
    Journal j;
    j.privat = privat_.lexically_relative(programKatalog_);
    j.backup = backupKatalog_;
    j.backupLaget = backupLaget_;
    j.statusfil = statusfil_;
    j.steg = steg_;
    // What comes in is on the disk before the first name changes.
    syncFilsystem(privat_);
    if (!skrivJournal("bytter", feil))
        return false;
    Spiller spiller(programKatalog_, j);
    if (!spiller.fram(feil)) {
        std::string feil2;
        if (!skrivJournal("tilbake", feil2) || !spiller.tilbake(feil2) || !skrivJournal("forbereder", feil2)) {
            igjen_ = true;
            feil += "; tilbakestilling feilet: " + feil2;
        }
        return false;
    }
    syncFilsystem(privat_);
    std::string feil2;
    if (!skrivJournal("ferdig", feil2)) {
        // Every step is taken: the next start plays the rest.
        igjen_ = true;
        utfort_ = true;
        return true;
    }
    utfort_ = true;
    if (!fjernAlt(privat_, feil2) || !fjernJournal(programKatalog_, feil2))
        igjen_ = true;
    return true;
}

Avbrutt SpillAvbruttBytte(const fs::path& programKatalog, std::string& hva) {
    hva.clear();
    const fs::path prog = normal(programKatalog);
    const fs::path journal = JournalSti(prog);
    if (!finnes(journal))
        return Avbrutt::Ingen;
    const int fd = laasProgramKatalog(prog);
    if (fd == -2) {
        hva = "en annen oppdatering pågår";
        return Avbrutt::Opptatt;
    }
    Laas laas{fd};
    std::string tekst;
    std::error_code ec;
    if (!lesFil(journal, tekst, kMaksJournal, ec)) {
        if (ec == std::errc::no_such_file_or_directory)
            return Avbrutt::Ingen;
        hva = journal.string() + ": " + ec.message();
        return Avbrutt::Feilet;
    }
    Journal j;
    if (!lesJournal(tekst, j, hva)) {
        hva = journal.string() + ": " + hva;
        return Avbrutt::Feilet;
    }
    Spiller spiller(prog, j);
    std::string feil;
    bool fram = j.fase == "bytter" || j.fase == "ferdig";
    if (j.fase == "bytter") {
        if (!spiller.fram(feil)) {
            // Forward cannot be done: back to where the run began.
            hva = "kunne ikke fullføres (" + feil + "), ";
            feil.clear();
            j.fase = "tilbake";
            if (!skrivJournalfil(prog, j, feil)) {
                hva += feil;
                return Avbrutt::Feilet;
            }
            fram = false;
        } else {
            syncFilsystem(prog / j.privat);
            j.fase = "ferdig";
            if (!skrivJournalfil(prog, j, feil)) {
                hva = feil;
                return Avbrutt::Feilet;
            }
        }
    }
    if (j.fase == "tilbake") {
        if (!spiller.tilbake(feil)) {
            hva += "kunne ikke tilbakestilles: " + feil;
            return Avbrutt::Feilet;
        }
        j.fase = "forbereder";
        j.steg.clear();
        if (!skrivJournalfil(prog, j, feil)) {
            hva += feil;
            return Avbrutt::Feilet;
        }
    }
    const bool ok = fram ? fjernAlt(prog / j.privat, feil) : spiller.ryddForberedelse(feil);
    if (!ok || !fjernJournal(prog, feil)) {
        hva += feil;
        return Avbrutt::Feilet;
    }
    hva += fram ? "oppdateringen som ble avbrutt, er fullført" : "oppdateringen som ble avbrutt, er tilbakestilt";
    return fram ? Avbrutt::Fullfort : Avbrutt::Tilbakestilt;
}

int FjernGamlePrivatmapper(const fs::path& programKatalog) {
    const fs::path prog = normal(programKatalog);
    const int fd = laasProgramKatalog(prog);
    if (fd < 0)
        return 0;
    Laas laas{fd};
    // A record still names its private folder: that one is played, not removed.
    if (finnes(JournalSti(prog)))
        return 0;
    int antall = 0;
    std::error_code ec;
    std::vector<fs::path> gamle;
    for (fs::directory_iterator it(oppdateringsmappe(prog), ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const std::string navn = it->path().filename().string();
        if (navn.rfind(kPrivatPrefiks, 0) == 0 || navn.rfind(kJournalTmpPrefiks, 0) == 0)
            gamle.push_back(it->path());
    }
    for (const fs::path& p : gamle) {
        std::error_code ec2;
        if (fs::remove_all(p, ec2) > 0 && !ec2)
            ++antall;
    }
    return antall;
}

} // namespace oppdatering
