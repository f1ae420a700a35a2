/*
 * Packs and unpacks archives by running the system's 7-Zip program and reading its output.
 * Unpacking has two stages: Forbered lists the archive, checks names, types and sizes, unpacks
 * into a private folder and checks what came out; Fullfor then moves the content into the target.
 * PakkUtArkiv runs both in one call. The checks answer false with a reason in feil, which the
 * callers pass on.
 */
#include "Arkiv.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "Bytte.h"
#include "Felles.h"
#include "Folders.h"
#include "OppdateringBase.h"
#include "Process.h"
#include "RegStore.h"

namespace fs = std::filesystem;
using namespace oppdatering;

namespace {

constexpr char16_t kInnstillingerNokkel[] = u"Software\\Jorvang\\ZozoSkimra\\L\\Oppdatering";
constexpr char16_t kStandardPassord[] = u"4+Bolle+Og+Vindkast!+8260473195";
// The system's archiver: never one from the program folder, which a
// package could have put there.
constexpr const char* kSystemetsArkivprogram = "/usr/bin/7za";

// An archive unpacks to at most this, and, once it is larger than
// kForholdFra, to at most kMaksForhold times its own size: the whole program
// is far less, and a larger promise is a bomb. Unpacking leaves kReserve
// free on the disk.
constexpr uint64_t kMaksUtpakket = 4ull << 30;
constexpr uint64_t kMaksForhold = 200;
constexpr uint64_t kForholdFra = 64ull << 20;
constexpr uint64_t kReserve = 64ull << 20;

// When set, ledigPlass returns this number and does not ask the disk; an empty value goes back to
// measuring.
std::optional<uint64_t> g_ledigPlass;

bool erKjorbar(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A private folder that goes away with its object.
struct PrivatMappe {
    fs::path sti;
    explicit PrivatMappe(fs::path p) : sti(std::move(p)) {}
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~PrivatMappe() {
        std::error_code ec;
        if (!sti.empty())
            fs::remove_all(sti, ec);
    }
};

// The first line that begins with ERROR wins at once; otherwise the last non-empty line is
// returned, and an empty string when there is none.
std::string sisteFeillinje(const std::string& utskrift) {
    // 7-Zip writes "ERROR: ..." lines; otherwise the last line says most.
    std::string siste;
    size_t start = 0;
    while (start < utskrift.size()) {
        size_t slutt = utskrift.find('\n', start);
        if (slutt == std::string::npos)
            slutt = utskrift.size();
        std::string linje = utskrift.substr(start, slutt - start);
        while (!linje.empty() && (linje.back() == '\r' || linje.back() == ' '))
            linje.pop_back();
        if (linje.rfind("ERROR", 0) == 0)
            return linje;
        if (!linje.empty())
            siste = linje;
        start = slutt + 1;
    }
    return siste;
}

// Runs the archiver and waits for it. The password goes in on standard input
// (7-Zip asks for it there), never on the command line, where every user of
// the machine could read it. Standard input is otherwise empty, so that the
// archiver can never wait for an answer.
bool kjorArkivprogram(const std::vector<std::string>& argv, const fs::path& arbeidsmappe,
                      const std::optional<std::u16string>& passord, std::string* utskrift,
                      std::string* feil) {
    // Holds the password file and the captured output; both go away on every return below.
    std::optional<PrivatMappe> tmp;
    try {
        tmp.emplace(plat::makeTempFolder("kxOppdater-"));
    } catch (const std::system_error& e) {
        if (feil)
            *feil = e.what();
        return false;
    }
    fs::path inn = "/dev/null";
    if (passord) {
        inn = tmp->sti / "inn";
        const std::string pw = tilUtf8(*passord);
        std::error_code ec;
        // Asked once to unpack, twice (with the check) to pack.
        if (!skrivAtomisk(inn, pw + "\n" + pw + "\n", true, ec)) {
            if (feil)
                *feil = ec.message();
            return false;
        }
        ::chmod(inn.c_str(), 0600);
    }
    plat::SpawnOptions opt;
    opt.workingDir = arbeidsmappe;
    opt.stdinFile = inn;
    opt.stdoutFile = tmp->sti / "ut";
    // Both streams share one file, so that error lines are in the text sisteFeillinje searches. A
    // file, unlike a pipe, cannot fill up and stall the archiver while this thread waits for it.
    opt.stderrFile = opt.stdoutFile;
    std::string grunn;
    auto prosess = plat::Process::spawn(argv, opt, &grunn);
    if (!prosess) {
        if (feil)
            *feil = "kan ikke starte " + argv[0] + ": " + grunn;
        return false;
    }
    const std::optional<int> kode = prosess->wait();
    std::string ut;
    std::error_code ec;
    lesFil(opt.stdoutFile, ut, 16u << 20, ec);
    if (utskrift)
        *utskrift = ut;
    // Only exit code 0 counts as success. 7-Zip's warning code 1 is a failure here, and so is a
    // missing code, which is shown as "?".
    if (kode && *kode == 0)
        return true;
    if (feil) {
        *feil = argv[0] + " endte med kode " + (kode ? std::to_string(*kode) : std::string("?"));
        const std::string linje = sisteFeillinje(ut);
        if (!linje.empty())
            *feil += ": " + linje;
    }
    return false;
}

std::optional<std::u16string> passordHvis(bool medPassord) {
    if (!medPassord)
        return std::nullopt;
    return ArkivPassord();
}

// One member as the archiver's technical listing shows it.
struct Medlem {
    std::string sti;
    std::string attributter;
    uint64_t storrelse = 0;
};

// Always returns false, so that a check can store its reason and refuse in one return statement.
bool avvis(std::string& feil, std::string grunn) {
    feil = std::move(grunn);
    return false;
}

// The listing of "l -slt": after the line of dashes, one block of
// "Key = Value" lines per member, blocks parted by empty lines. A name with
// a line break could fake lines; every line must then still be a key and a
// value, and no key may come twice in a block.
bool lesListing(const std::string& utskrift, std::vector<Medlem>& medlemmer, std::string& feil) {
    bool iListe = false;
    std::optional<Medlem> blokk;
    std::set<std::string> nokler;
    // Does nothing without an open block, so repeated empty lines add no members. It is called
    // once more after the loop for a last block that no empty line closes.
    const auto lukk = [&] {
        if (blokk)
            medlemmer.push_back(std::move(*blokk));
        blokk.reset();
        nokler.clear();
    };
    size_t start = 0;
    // With <= the empty rest after a final line break is read as a line too; start then passes the
    // size and the loop ends.
    while (start <= utskrift.size()) {
        size_t slutt = utskrift.find('\n', start);
        if (slutt == std::string::npos)
            slutt = utskrift.size();
        std::string linje = utskrift.substr(start, slutt - start);
        start = slutt + 1;
        if (!linje.empty() && linje.back() == '\r')
            linje.pop_back();
        // Everything before the dashes describes the archive itself, including a Path of its own,
        // and must not become a member.
        if (!iListe) {
            iListe = linje == "----------";
            continue;
        }
        if (linje.empty()) {
            lukk();
            continue;
        }
        // The first separator splits the line, so a name may contain it: "Path = a = b" gives the
        // key "Path" and the value "a = b".
        const size_t lik = linje.find(" = ");
        if (lik == std::string::npos) {
            // Trailing lines ("Errors: ...", "Warnings: ...") end the list.
            if (!blokk && linje.find(':') != std::string::npos)
                break;
            return avvis(feil, "uventet linje i arkivlisten: " + linje);
        }
        const std::string nokkel = linje.substr(0, lik);
        if (!nokler.insert(nokkel).second)
            return avvis(feil, "uventet linje i arkivlisten: " + linje);
        if (!blokk) {
            // A block must open with its Path, so that no other key can start a member without a
            // name.
            if (nokkel != "Path")
                return avvis(feil, "uventet linje i arkivlisten: " + linje);
            blokk.emplace();
        }
        if (nokkel == "Path")
            blokk->sti = linje.substr(lik + 3);
        else if (nokkel == "Attributes")
            blokk->attributter = linje.substr(lik + 3);
        else if (nokkel == "Size") {
            // An empty size is accepted and stays 0. Otherwise the whole value must be a number
            // that fits: "12x" leaves a rest and is refused, as is a value beyond 64 bits.
            const std::string v = linje.substr(lik + 3);
            const auto [slutt, ec] = std::from_chars(v.data(), v.data() + v.size(), blokk->storrelse);
            if (!v.empty() && (ec != std::errc() || slutt != v.data() + v.size()))
                return avvis(feil, "uventet linje i arkivlisten: " + linje);
        }
    }
    lukk();
    if (!iListe)
        return avvis(feil, "arkivet kunne ikke listes");
    return true;
}

// The Unix file type of a member: '-' file, 'd' folder, 'l' link, 'c', 'b',
// 'p', 's' special files; 0 when the listing gives no Unix mode.
char unixType(const std::string& attributter) {
    size_t start = 0;
    while (start < attributter.size()) {
        size_t slutt = attributter.find(' ', start);
        if (slutt == std::string::npos)
            slutt = attributter.size();
        const std::string_view ord(attributter.data() + start, slutt - start);
        start = slutt + 1;
        // The Unix mode is the word of exactly ten characters, such as "drwxr-xr-x"; shorter words
        // are skipped. "A -rw-r--r--" gives '-', and a word that starts with '0' also counts as a
        // plain file.
        if (ord.size() != 10 || std::string_view("-0dlcbps").find(ord[0]) == std::string_view::npos)
            continue;
        if (ord.substr(1).find_first_not_of("rwxsStT-") != std::string_view::npos)
            continue;
        return ord[0] == '0' ? '-' : ord[0];
    }
    return 0;
}

std::vector<std::string> deler(const std::string& sti) {
    std::vector<std::string> ut;
    std::string del;
    // The added slash flushes the last part. Empty parts are dropped and both kinds of slash
    // divide, so "a//b\c/" gives a, b and c.
    for (char c : sti + '/') {
        if (c == '/' || c == '\\') {
            if (!del.empty())
                ut.push_back(del);
            del.clear();
        } else {
            del += c;
        }
    }
    return ut;
}

bool harKontrolltegn(std::string_view s) {
    // Unsigned, as the bytes of UTF-8 letters could be negative as plain char and would then pass
    // for control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Refuses, before anything is unpacked, members that would land outside the
// target or that the target has no use for.
bool sjekkListing(const std::vector<Medlem>& medlemmer, std::string& feil) {
    // Links are collected first and compared afterwards, since a member below a link may be listed
    // before the link itself.
    std::vector<std::string> lenker;
    for (const Medlem& m : medlemmer) {
        const std::string& s = m.sti;
        if (s.empty())
            return avvis(feil, "medlem uten navn");
        // The test on the second character catches drive forms such as "C:x", which do not begin
        // with a slash.
        if (s[0] == '/' || s[0] == '\\' || (s.size() >= 2 && s[1] == ':'))
            return avvis(feil, "absolutt sti: " + s);
        if (harKontrolltegn(s))
            return avvis(feil, "ugyldig navn: " + s);
        for (const std::string& d : deler(s))
            if (d == "..")
                return avvis(feil, "sti med \"..\": " + s);
        const char type = unixType(m.attributter);
        if (type == 'c' || type == 'b' || type == 'p' || type == 's')
            return avvis(feil, "spesialfil: " + s);
        if (type == 'l')
            lenker.push_back(s);
    }
    // Nothing may be unpacked through a link of the same archive.
    for (const std::string& l : lenker) {
        // Joined again from its parts, so that different spellings of one path, such as "a//l" and
        // "a/l", compare as equal.
        std::string lenke;
        for (const std::string& d : deler(l))
            lenke += (lenke.empty() ? "" : "/") + d;
        int like = 0;
        for (const Medlem& m : medlemmer) {
            std::string sti;
            for (const std::string& d : deler(m.sti))
                sti += (sti.empty() ? "" : "/") + d;
            // The link matches itself once; a second match is another member with the same name,
            // which could replace the link or be written through it.
            if (sti == lenke && ++like > 1)
                return avvis(feil, "flere medlemmer med navnet " + l);
            // The slash after the prefix matters: the link "lib" refuses "lib/x" but not
            // "library/x".
            if (sti.size() > lenke.size() && sti.compare(0, lenke.size(), lenke) == 0 &&
                sti[lenke.size()] == '/')
                return avvis(feil, "medlem gjennom lenke: " + m.sti);
        }
    }
    return true;
}

std::string byteTekst(uint64_t n) { return oppdatering::TallTekst(n) + " byte"; }

uint64_t ledigPlass(const fs::path& mappe) {
    if (g_ledigPlass)
        return *g_ledigPlass;
    struct statvfs st {};
    // A failed call gives 0, which sjekkStorrelse refuses as too little space. f_bavail counts the
    // blocks an ordinary user may take, in units of f_frsize.
    if (::statvfs(mappe.c_str(), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

// What the listing says the archive unpacks to, against the bounds and the
// free space where it is to be unpacked; before anything is unpacked.
bool sjekkStorrelse(const std::vector<Medlem>& medlemmer, const fs::path& arkiv, const fs::path& mappe,
                    uint64_t& sum, std::string& feil) {
    sum = 0;
    for (const Medlem& m : medlemmer) {
        // sum never exceeds the bound, so this subtraction cannot wrap, whereas adding a huge
        // listed size to sum first could.
        if (m.storrelse > kMaksUtpakket - sum)
            return avvis(feil, "arkivet pakkes ut til mer enn " + byteTekst(kMaksUtpakket));
        sum += m.storrelse;
    }
    std::error_code ec;
    const uint64_t egen = fs::file_size(arkiv, ec);
    if (ec)
        return avvis(feil, arkiv.string() + ": " + ec.message());
    // An archive of 1 MiB that promises 300 MiB has the ratio 300 and is refused; one of 2 MiB has
    // 150 and passes. The division rounds down, and the max avoids dividing by zero for an empty
    // file.
    if (sum > kForholdFra && sum / std::max<uint64_t>(egen, 1) > kMaksForhold)
        return avvis(feil, "arkivet på " + byteTekst(egen) + " pakkes ut til " + byteTekst(sum) +
                               ", mer enn " + std::to_string(kMaksForhold) + " ganger sin egen størrelse");
    const uint64_t ledig = ledigPlass(mappe);
    // The first test guards the subtraction in the second, which would wrap with less than the
    // reserve free.
    if (ledig < kReserve || sum > ledig - kReserve)
        return avvis(feil, "ikke nok ledig plass i " + mappe.string() + ": arkivet pakkes ut til " + byteTekst(sum) +
                               ", ledig er " + byteTekst(ledig));
    return true;
}

// Compares path text only and does not look at the disk. The root itself gives "." and counts as
// inside; a first part of ".." is outside, while a name such as "..x" is not.
bool innenfor(const fs::path& rot, const fs::path& p) {
    const fs::path rel = p.lexically_relative(rot);
    return !rel.empty() && *rel.begin() != "..";
}

// What was really unpacked: plain files, folders and links that stay inside.
bool sjekkInnhold(const fs::path& rot, uint64_t lovet, std::string& feil) {
    uint64_t sum = 0;
    std::error_code ec;
    // The root may itself be reached through a link, so resolved targets are compared with its
    // resolved form and unresolved ones with rot.
    const fs::path ekteRot = fs::canonical(rot, ec);
    if (ec)
        return avvis(feil, ec.message());
    fs::recursive_directory_iterator it(rot, fs::directory_options::none, ec), slutt;
    // The iterator does not enter linked folders. An error while stepping ends the loop and is
    // caught by the test of ec after it.
    for (; !ec && it != slutt; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string rel = p.lexically_relative(rot).string();
        if (harKontrolltegn(p.filename().string()))
            return avvis(feil, "ugyldig navn: " + rel);
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0)
            return avvis(feil, rel + ": " + std::generic_category().message(errno));
        if (S_ISDIR(st.st_mode))
            continue;
        if (S_ISREG(st.st_mode)) {
            // A second name for the same file could lie elsewhere, and a write through one name
            // would change the other.
            if (st.st_nlink > 1)
                return avvis(feil, "hard lenke: " + rel);
            if (st.st_mode & (S_ISUID | S_ISGID))
                return avvis(feil, "fil med setuid/setgid: " + rel);
            sum += static_cast<uint64_t>(st.st_size);
            // lovet is the sum that passed sjekkStorrelse, so more bytes than that means the
            // listing did not hold.
            if (sum > lovet)
                return avvis(feil, "arkivet pakket ut mer enn listen oppgir: " + rel);
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            const fs::path mal = fs::read_symlink(p, ec);
            if (ec)
                return avvis(feil, rel + ": " + ec.message());
            if (mal.is_absolute())
                return avvis(feil, "lenke med absolutt mål: " + rel + " -> " + mal.string());
            // First by text: in "a/l" a target "../x" ends at "x" in the root and passes, while
            // "../../x" ends above the root and is refused.
            if (!innenfor(rot, (p.parent_path() / mal).lexically_normal()))
                return avvis(feil, "lenke ut av pakken: " + rel + " -> " + mal.string());
            // Then resolved on disk, as a target that looks inside can lead out through another
            // link. The weak form accepts a target that does not exist, so a dangling link within
            // the root passes.
            const fs::path ekte = fs::weakly_canonical(p, ec);
            if (ec || !innenfor(ekteRot, ekte))
                return avvis(feil, "lenke ut av pakken: " + rel + " -> " + mal.string());
            continue;
        }
        return avvis(feil, "spesialfil: " + rel);
    }
    if (ec)
        return avvis(feil, ec.message());
    return true;
}

// Moves one entry into place, overwriting; a folder merges into a folder.
bool flytt(const fs::path& fra, const fs::path& til, std::string& feil) {
    std::error_code ec;
    // Neither status follows links: a link to a folder in the target is therefore replaced and not
    // merged into.
    const fs::file_status kilde = fs::symlink_status(fra, ec);
    const fs::file_status mal = fs::symlink_status(til, ec);
    if (fs::is_directory(kilde)) {
        if (fs::is_directory(mal)) {
            // Merging leaves files in place that only the target has. The first failure stops it,
            // and entries already moved stay moved.
            for (fs::directory_iterator it(fra, ec), slutt; !ec && it != slutt; it.increment(ec))
                if (!flytt(it->path(), til / it->path().filename(), feil))
                    return false;
            if (ec)
                return avvis(feil, fra.string() + ": " + ec.message());
            return true;
        }
        // A file or a link where the folder goes is replaced; a link is
        // never followed.
        if (fs::exists(mal) || fs::is_symlink(mal))
            fs::remove(til, ec);
    }
    if (::rename(fra.c_str(), til.c_str()) == 0)
        return true;
    // Saved at once, before another call can change errno.
    const int e = errno;
    if (e != EXDEV)
        return avvis(feil, til.string() + ": " + std::generic_category().message(e));
    // Another file system: copy, then let the private folder go.
    if (fs::is_symlink(kilde)) {
        // copy_symlink does not overwrite, so the old entry has to go first.
        fs::remove(til, ec);
        fs::copy_symlink(fra, til, ec);
    } else if (fs::is_directory(kilde)) {
        fs::copy(fra, til, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    } else {
        // Removed first so that the copy becomes a new file; copying over a link would write into
        // the file it points to.
        fs::remove(til, ec);
        fs::copy_file(fra, til, fs::copy_options::overwrite_existing, ec);
    }
    if (ec)
        return avvis(feil, til.string() + ": " + ec.message());
    return true;
}

} // namespace

// Gives an empty path when the program is missing; PakkArkiv and Forbered refuse that path through
// erKjorbar.
fs::path FinnArkivprogram() {
    const fs::path system = kSystemetsArkivprogram;
    return erKjorbar(system) ? system : fs::path();
}

void SettLedigPlass(std::optional<uint64_t> byte) { g_ledigPlass = byte; }

std::u16string ArkivPassord() {
    // The user's setting goes before the machine's. The first value of string type is taken, even
    // an empty one; other types are passed over, and the constant is used when neither place has
    // one.
    for (plat::RegRoot rot : {plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine}) {
        const auto v = plat::RegStore::instance().getValue(rot, kInnstillingerNokkel, u"ArkivPassord");
        if (v && v->type() == plat::RegType::String)
            return std::get<std::u16string>(v->data);
    }
    return kStandardPassord;
}

bool PakkArkiv(const fs::path& arkivprogram, const fs::path& kilde, const fs::path& arkiv, bool rekursiv,
               int format, bool medPassord) {
    std::error_code ec;
    // A link to a folder is refused as source. This comes before the format is looked at, so an
    // unknown format throws only when source and archiver are in order.
    if (!fs::is_directory(fs::symlink_status(kilde, ec)) || !erKjorbar(arkivprogram))
        return false;
    const char* type = nullptr;
    if (format == kFormat7z)
        type = "-t7z";
    else if (format == kFormatZip)
        type = "-tzip";
    else
        throw OppdateringsFeil("Angitt pakkeformat ikke implementert");
    // The pattern is taken in the source folder, so that the members are
    // named relative to it.
    std::vector<std::string> argv{arkivprogram.string(), "a", "-bd", "-y", rekursiv ? "-r" : "-r-", type};
    if (!rekursiv)
        argv.push_back("-xr!*/");  // only the files directly in the folder
    // Without a value after it, this switch makes 7-Zip ask for the password, which
    // kjorArkivprogram supplies on standard input.
    if (medPassord)
        argv.push_back("-p");
    // Ends the switches, so that a name beginning with a dash is not read as one.
    argv.push_back("--");
    // The archiver runs in the source folder, where a relative archive path would point to another
    // place.
    argv.push_back(fs::absolute(arkiv).string());
    argv.push_back("*");
    return kjorArkivprogram(argv, kilde, passordHvis(medPassord), nullptr, nullptr);
}

Utpakking::Utpakking(fs::path arbeidsKatalog) : arbeidsKatalog_(std::move(arbeidsKatalog)) {}

// Removes the private folder whether or not Fullfor has run, so a refused or abandoned package
// leaves its content nowhere else.
Utpakking::~Utpakking() {
    std::error_code ec;
    if (!privat_.empty())
        fs::remove_all(privat_, ec);
}

bool Utpakking::Forbered(const fs::path& arkivprogram, const fs::path& arkiv, bool medPassord,
                         std::string& feil) {
    if (!erKjorbar(arkivprogram))
        return avvis(feil, "arkivprogrammet finnes ikke: " + arkivprogram.string());
    std::error_code ec;
    if (!fs::is_regular_file(arkiv, ec))
        return avvis(feil, "arkivet finnes ikke: " + arkiv.string());
    const auto passord = passordHvis(medPassord);

    std::string utskrift;
    const std::string arkivSti = fs::absolute(arkiv).string();
    // Lists first, without writing any member. The archiver runs in "/", which is why the archive
    // path was made absolute.
    if (!kjorArkivprogram({arkivprogram.string(), "l", "-slt", "-bd", "--", arkivSti}, "/", passord,
                          &utskrift, &feil))
        return false;
    std::vector<Medlem> medlemmer;
    uint64_t lovet = 0;
    if (!lesListing(utskrift, medlemmer, feil) || !sjekkListing(medlemmer, feil) ||
        !sjekkStorrelse(medlemmer, arkiv, arbeidsKatalog_, lovet, feil))
        return false;
    if (const int e = oppdatering::TaSteg())
        return avvis(feil, std::generic_category().message(e));

    // A second call on the same object drops what the first one unpacked.
    if (!privat_.empty())
        fs::remove_all(privat_, ec);
    // Lies in the work folder, where the free space was measured; a target on the same file system
    // can then be reached by rename. mkdtemp writes the final name into its argument, hence the
    // writable buffer with its own terminator, and gives the folder mode 0700.
    const std::string mal = (arbeidsKatalog_ / ".kxOppdater-XXXXXX").string();
    std::vector<char> navn(mal.begin(), mal.end());
    navn.push_back('\0');
    if (!::mkdtemp(navn.data()))
        return avvis(feil, arbeidsKatalog_.string() + ": " + std::generic_category().message(errno));
    privat_ = navn.data();
    const fs::path innhold = privat_ / "innhold";
    fs::create_directory(innhold, ec);
    if (ec)
        return avvis(feil, ec.message());
    if (!kjorArkivprogram({arkivprogram.string(), "x", "-bd", "-y", "-aoa", "-o" + innhold.string(), "--",
                           arkivSti},
                          "/", passord, nullptr, &feil))
        return false;
    // The listing only tells what the archive claims, so the unpacked files are checked again
    // before Fullfor may move them.
    return sjekkInnhold(innhold, lovet, feil);
}

// The path is given as soon as the private folder exists, also after a refusal, so go by the
// result of Forbered before using it.
fs::path Utpakking::Innhold() const { return privat_.empty() ? fs::path() : privat_ / "innhold"; }

// Call it only after Forbered has returned true; the test here only sees that a private folder
// exists. Entries are moved one by one, and a failure leaves those already moved in the target.
bool Utpakking::Fullfor(const fs::path& mal, std::string& feil) {
    if (privat_.empty())
        return avvis(feil, "ingenting er pakket ut");
    std::error_code ec;
    fs::create_directories(mal, ec);
    if (!fs::is_directory(mal, ec))
        return avvis(feil, mal.string() + ": ikke en katalog");
    const fs::path innhold = privat_ / "innhold";
    for (fs::directory_iterator it(innhold, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        // The target's own private folders are never overwritten.
        if (it->path().filename() == privat_.filename())
            return avvis(feil, "ugyldig navn: " + it->path().filename().string());
        if (!flytt(it->path(), mal / it->path().filename(), feil))
            return false;
    }
    if (ec)
        return avvis(feil, ec.message());
    return true;
}

bool PakkUtArkiv(const fs::path& arkivprogram, const fs::path& mal, const fs::path& arkiv, bool medPassord,
                 std::string* feil) {
    if (!erKjorbar(arkivprogram)) {
        if (feil)
            *feil = "arkivprogrammet finnes ikke: " + arkivprogram.string();
        return false;
    }
    std::error_code ec;
    fs::create_directories(mal, ec);
    // The target is also the work folder, so the private folder lies inside it and the moves
    // normally stay on one file system. It is removed when u goes out of scope.
    Utpakking u(mal);
    std::string grunn;
    const bool ok = u.Forbered(arkivprogram, arkiv, medPassord, grunn) && u.Fullfor(mal, grunn);
    if (!ok && feil)
        *feil = grunn;
    return ok;
}
