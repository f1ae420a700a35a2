/*
 * Replaces program files under a folder lock, with a journal on disk before the first name
 * changes, so that a run that died can be finished or undone. A Bytte takes the lock and a private
 * folder, Forbered and the planning calls fill in the record and steg_, and Utfor hands the steps
 * to ByttSpiller. The phase in the journal goes from forbereder to bytter to ferdig, or through
 * tilbake to forbereder again. SpillAvbruttBytte reads that phase at a later start and carries on
 * from it.
 */
#include "Bytte.h"

#include <cerrno>
#include <set>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ByttSpiller.h"
#include "Felles.h"
#include "OppdateringBase.h"

namespace fs = std::filesystem;

namespace oppdatering {

namespace {

// Names that begin like this count as half written records: sjekkOffentlig refuses them as targets
// and FjernGamlePrivatmapper sweeps them away.
constexpr std::string_view kJournalTmpPrefiks = ".kxOppdater.journal-";
constexpr std::string_view kVersjonsfil = "Versjon.json";
// 256 * 2^20 = 268435456 bytes. A larger journal makes SpillAvbruttBytte answer Feilet instead of
// filling the memory.
constexpr std::uintmax_t kMaksJournal = 256u << 20;

fs::path oppdateringsmappe(const fs::path& prog) { return prog / "Oppdatering"; }

// Gives the open descriptor that holds the lock, -1 when the folder cannot be opened, or -2 when
// flock refuses; LOCK_NB makes it refuse at once rather than wait. The lock lasts as long as the
// descriptor, so a caller keeps it open until its last change is made. O_CLOEXEC keeps a program
// started meanwhile from holding the lock on.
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

// Releases the lock on every way out of the free functions below; a negative fd is left alone.
struct Laas {
    int fd;
    ~Laas() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Gives one spelling to each folder, since paths are compared and made relative as text:
// "/opt/app/x/../" becomes "/opt/app/" and then, as it has no file name, "/opt/app". The root is
// kept as it is.
fs::path normal(fs::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path())
        p = p.parent_path();
    return p;
}

} // namespace

Bytte::Bytte(fs::path programKatalog) : programKatalog_(normal(std::move(programKatalog))) {
    laas_ = laasProgramKatalog(programKatalog_);
    if (laas_ == -2)
        throw OppdateringsFeil("En annen oppdatering eller gjenoppretting pågår");
    if (laas_ < 0)
        throw OppdateringsFeil("Kovla-katalogen ugyldig");
    // Looked for only with the lock held, as a run still at work has a record too. From here on
    // each throw must close laas_ first, because the destructor does not run for an object whose
    // constructor threw.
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
        // Kept before the cleanup, whose own calls may change errno.
        const int e = errno;
        std::error_code ec;
        if (laget)
            fs::remove_all(navn.data(), ec);
        ::close(laas_);
        throw OppdateringsFeil(mal + ": " + std::generic_category().message(e));
    }
    privat_ = navn.data();
    // sjekkOffentlig compares folders with this device, because a rename cannot cross from one
    // file system to another.
    enhet_ = static_cast<uint64_t>(st.st_dev);
}

// Forkast comes before the lock is released, so that no other run can start while the private
// folder and the record are being removed.
Bytte::~Bytte() {
    std::string feil;
    Forkast(feil);
    if (laas_ >= 0)
        ::close(laas_);
}

// After the first successful call, or after a switch that was carried out, this removes nothing.
// Once igjen_ is set it must not touch the private folder or the record either, as the next start
// needs both.
bool Bytte::Forkast(std::string& feil) {
    if (igjen_ || utfort_ || forkastet_)
        return !igjen_;
    if (journalSkrevet_) {
        ByttJournal j;
        j.privat = privat_.lexically_relative(programKatalog_);
        j.backup = backupKatalog_;
        j.backupLaget = backupLaget_;
        j.statusfil = statusfil_;
        // The record goes last: if the run dies during the removal, it still names what is left to
        // remove.
        if (!ByttSpiller(programKatalog_, j).RyddForberedelse(feil) || !FjernJournal(programKatalog_, feil)) {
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

// The counter rises first, so the names are n1, n2 and so on, and none is given twice by the same
// Bytte.
fs::path Bytte::NyttPrivatNavn() { return privat_ / ("n" + TallTekst(++teller_)); }

// Writes the whole record anew from the fields, with the private folder as a path relative to the
// program folder. The steps are left out in the phase forbereder, where none is taken and only the
// preparation has to be removed.
bool Bytte::skrivJournal(const char* fase, std::string& feil) {
    ByttJournal j;
    j.fase = fase;
    j.privat = privat_.lexically_relative(programKatalog_);
    j.backup = backupKatalog_;
    j.backupLaget = backupLaget_;
    j.statusfil = statusfil_;
    if (std::string_view(fase) != "forbereder")
        j.steg = steg_;
    if (!SkrivJournalfil(programKatalog_, j, feil))
        return false;
    journalSkrevet_ = true;
    return true;
}

// Both paths are checked and kept relative before the record is written. Call it before the backup
// folder or the status file is made; otherwise a run that dies in between leaves them with no
// record naming them.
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

// Turns sti, absolute or relative to the program folder, into rel, the form in which steps and
// records keep it. The checks on disk cover the folders above the entry, not the entry itself, so
// that a link can be removed or replaced as a link.
bool Bytte::sjekkOffentlig(const fs::path& sti, fs::path& rel, std::string& feil) {
    const fs::path p = normal(sti.is_absolute() ? sti : programKatalog_ / sti);
    rel = p.lexically_relative(programKatalog_);
    if (!ErNedover(rel)) {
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
    // Stops before the last part: for "a/b/c.txt" it looks at "a" and "a/b".
    for (auto it = rel.begin(); std::next(it) != rel.end(); ++it) {
        mappe /= *it;
        struct stat st {};
        if (::lstat(mappe.c_str(), &st) != 0) {
            // A missing folder ends the walk without an error, since nothing can lie below it;
            // Erstatt brings such folders in.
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

// Adds a step if its path neither equals, contains nor lies inside one already planned. steg_ and
// planlagt_ grow together, and the index kept in the map stays right because steps are only
// appended.
bool Bytte::planlegg(Steg steg, std::string& feil) {
    const std::string nokkel = steg.offentlig.generic_string();
    // Two steps on one entry, or on an entry and one inside it, could not
    // be told apart when played again.
    for (fs::path over = steg.offentlig.parent_path(); !over.empty(); over = over.parent_path())
        if (planlagt_.count(over.generic_string())) {
            feil = "overlappende kataloger: " + over.generic_string() + " og " + nokkel;
            return false;
        }
    // The slash finds the first path inside nokkel. With "a/b" new and "a/b-1" and "a/b/c"
    // planned, a search from "a/b" would meet "a/b-1" first, as '-' sorts before '/'; a search
    // from "a/b/" lands on "a/b/c".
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
    const uint64_t gammel = InodeAv(programKatalog_ / rel);
    if (gammel == 0)
        return true;
    // The step already planned may be a replacement, which then stands: Fjern does not turn it
    // into a removal.
    if (planlagt_.count(rel.generic_string()))
        return true;
    return planlegg({Type::Ut, rel, {}, gammel, 0}, feil);
}

// Chooses the step by what is there now: an entry planned for removal becomes a swap, an existing
// one gets a swap, and a missing one is moved in. ny must already exist in the private folder,
// since its inode number is written into the step.
bool Bytte::Erstatt(const fs::path& sti, const fs::path& ny, std::string& feil) {
    fs::path rel;
    if (!sjekkOffentlig(sti, rel, feil))
        return false;
    const fs::path privRel = ny.lexically_normal().lexically_relative(privat_);
    const uint64_t nyIno = InodeAv(ny);
    if (!ErNedover(privRel) || nyIno == 0) {
        feil = "ugyldig kilde: " + ny.string();
        return false;
    }
    const fs::path P = programKatalog_ / rel;
    const uint64_t gammel = InodeAv(P);
    // What a step before said goes is replaced instead.
    const auto tidligere = planlagt_.find(rel.generic_string());
    if (tidligere != planlagt_.end() && steg_[tidligere->second].type == Type::Ut) {
        // The step keeps its place and the old inode number, and only gains the new content. This
        // is how Flett or a caller can remove first and replace afterwards without two steps on
        // one path.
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
    // Goes on to the top instead of stopping at the first missing folder, so that one rename
    // brings in the whole chain.
    for (fs::path over = rel.parent_path(); !over.empty(); over = over.parent_path())
        if (InodeAv(programKatalog_ / over) == 0)
            topp = over;
    if (topp == rel)
        return planlegg({Type::Inn, rel, privRel, 0, nyIno}, feil);
    const fs::path ramme = NyttPrivatNavn();
    // For "a/b/c.txt" with "a" there and "b" missing, topp is "a/b", inni is ramme/b/c.txt, and
    // the step moves ramme/b in as "a/b". A second file under the same missing folder would plan
    // "a/b" again and is refused.
    const fs::path inni = ramme / rel.lexically_relative(topp.parent_path());
    std::error_code ec;
    fs::create_directories(inni.parent_path(), ec);
    if (ec || ::rename(ny.c_str(), inni.c_str()) != 0) {
        feil = inni.string() + ": " + (ec ? ec.message() : std::generic_category().message(errno));
        return false;
    }
    const fs::path toppKilde = ramme / topp.filename();
    return planlegg({Type::Inn, topp, toppKilde.lexically_relative(privat_), 0, InodeAv(toppKilde)}, feil);
}

// Checks the names in ny before it plans anything, then plans the removals, then the replacements.
// Names that ny brings are not removed first, so they end as one swap each.
bool Bytte::Flett(const fs::path& katalog, const fs::path& ny, std::string& feil) {
    const fs::path rot = normal(katalog);
    // The updater's folder keeps its version file, which an update changes
    // with the files it names, and what runs keep there.
    const bool oppdaterer = rot == oppdateringsmappe(programKatalog_);
    // Says which names stay when ny does not bring them. In the updater's folder this also covers
    // the record and the private folders, which the running switch itself depends on.
    const auto blir = [&](const std::string& navn) {
        if (oppdaterer)
            return navn == kVersjonsfil || navn == kJournalNavn || navn.rfind(".kxOppdater", 0) == 0;
        return likUtenomStorrelse(navn, "unins000.dat") || likUtenomStorrelse(navn, "unins000.exe") ||
               likUtenomStorrelse(navn, "unins000.msg");
    };
    if (rot != programKatalog_) {
        fs::path rel;
        if (!sjekkOffentlig(rot, rel, feil))
            return false;
        if (!ErEkteMappe(rot)) {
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
            if (ErEkteMappe(it->path())) {
                feil = std::string("katalog i pakken for ") +
                       (oppdaterer ? "oppdateringskatalogen: " : "programkatalogen: ") + navn;
                return false;
            }
            if (ErEkteMappe(rot / navn)) {
                feil = "en fil kan ikke erstatte katalogen " + (rot / navn).string();
                return false;
            }
            if (oppdaterer && blir(navn)) {
                feil = "medlem som pakken ikke kan ta med: " + navn;
                return false;
            }
            nye.insert(navn);
        }
        // An error ends the loop just as the last entry does, so ec has to be looked at
        // afterwards; otherwise half a listing would pass for the whole package.
        if (ec) {
            feil = ny.string() + ": " + ec.message();
            return false;
        }
    }
    // Every entry that is no folder goes, unless the package brings one of
    // that name; the uninstaller stays.
    for (fs::directory_iterator it(rot, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const std::string navn = it->path().filename().string();
        if (ErEkteMappe(it->path()) || nye.count(navn) || blir(navn))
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

// The spiller keeps a reference to j, which therefore has to live until the last call on it. Each
// phase is written before the work it stands for, so that a later start knows which way to go.
bool Bytte::Utfor(std::string& feil) {
    ByttJournal j;
    j.privat = privat_.lexically_relative(programKatalog_);
    j.backup = backupKatalog_;
    j.backupLaget = backupLaget_;
    j.statusfil = statusfil_;
    j.steg = steg_;
    // What comes in is on the disk before the first name changes.
    SyncFilsystem(privat_);
    if (!skrivJournal("bytter", feil))
        return false;
    ByttSpiller spiller(programKatalog_, j);
    if (!spiller.Fram(feil)) {
        std::string feil2;
        // With tilbake on disk first, a run that dies while undoing is not played forward again.
        // When all is undone, the phase forbereder leaves the backup and the private folder for
        // Forkast to remove.
        if (!skrivJournal("tilbake", feil2) || !spiller.Tilbake(feil2) || !skrivJournal("forbereder", feil2)) {
            igjen_ = true;
            feil += "; tilbakestilling feilet: " + feil2;
        }
        return false;
    }
    // The renames reach the disk before the record says ferdig, because after ferdig the old files
    // are deleted and there is no way back.
    SyncFilsystem(privat_);
    std::string feil2;
    if (!skrivJournal("ferdig", feil2)) {
        // Every step is taken: the next start plays the rest.
        igjen_ = true;
        utfort_ = true;
        return true;
    }
    utfort_ = true;
    // The new files are in place by now, so a failure here only leaves cleaning for the next start
    // and the answer is still true.
    if (!FjernAlt(privat_, feil2) || !FjernJournal(programKatalog_, feil2))
        igjen_ = true;
    return true;
}

// From bytter it tries Fram; if that works the phase becomes ferdig, and if not it becomes tilbake
// and the steps are undone. ferdig goes straight to the removal of the private folder, and
// forbereder straight to RyddForberedelse. Each new phase is written before the next stage, so
// that this function can itself be cut short and run again.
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
        // Another run may have finished and removed the record between the first look and the
        // lock.
        if (ec == std::errc::no_such_file_or_directory)
            return Avbrutt::Ingen;
        hva = journal.string() + ": " + ec.message();
        return Avbrutt::Feilet;
    }
    ByttJournal j;
    if (!LesByttJournal(tekst, j, hva)) {
        hva = journal.string() + ": " + hva;
        return Avbrutt::Feilet;
    }
    ByttSpiller spiller(prog, j);
    std::string feil;
    bool fram = j.fase == "bytter" || j.fase == "ferdig";
    if (j.fase == "bytter") {
        if (!spiller.Fram(feil)) {
            // Forward cannot be done: back to where the run began.
            hva = "kunne ikke fullføres (" + feil + "), ";
            feil.clear();
            j.fase = "tilbake";
            if (!SkrivJournalfil(prog, j, feil)) {
                hva += feil;
                return Avbrutt::Feilet;
            }
            fram = false;
        } else {
            SyncFilsystem(prog / j.privat);
            j.fase = "ferdig";
            if (!SkrivJournalfil(prog, j, feil)) {
                hva = feil;
                return Avbrutt::Feilet;
            }
        }
    }
    if (j.fase == "tilbake") {
        if (!spiller.Tilbake(feil)) {
            hva += "kunne ikke tilbakestilles: " + feil;
            return Avbrutt::Feilet;
        }
        j.fase = "forbereder";
        // spiller sees this too, as it refers to j. The steps are undone, and a record in the
        // phase forbereder carries none.
        j.steg.clear();
        if (!SkrivJournalfil(prog, j, feil)) {
            hva += feil;
            return Avbrutt::Feilet;
        }
    }
    const bool ok = fram ? FjernAlt(prog / j.privat, feil) : spiller.RyddForberedelse(feil);
    if (!ok || !FjernJournal(prog, feil)) {
        hva += feil;
        return Avbrutt::Feilet;
    }
    hva += fram ? "oppdateringen som ble avbrutt, er fullført" : "oppdateringen som ble avbrutt, er tilbakestilt";
    return fram ? Avbrutt::Fullfort : Avbrutt::Tilbakestilt;
}

// The lock keeps the folder of a run still preparing from being taken, since such a run may not
// have a record yet. Gives 0 when the lock cannot be had.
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
    // Collected first and removed afterwards, so that the folder does not change while it is being
    // listed.
    std::vector<fs::path> gamle;
    for (fs::directory_iterator it(oppdateringsmappe(prog), ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const std::string navn = it->path().filename().string();
        if (navn.rfind(kPrivatPrefiks, 0) == 0 || navn.rfind(kJournalTmpPrefiks, 0) == 0)
            gamle.push_back(it->path());
    }
    for (const fs::path& p : gamle) {
        std::error_code ec2;
        // On an error remove_all gives the largest uintmax_t, which is also above 0, so ec2 is
        // needed to count only what is really gone.
        if (fs::remove_all(p, ec2) > 0 && !ec2)
            ++antall;
    }
    return antall;
}

} // namespace oppdatering
