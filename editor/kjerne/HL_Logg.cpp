/*
 * Keeps one log file open for the process, in a state object shared by the functions below and
 * guarded by its lock. A path is chosen, aapneLoggfil opens it, taIBruk makes it the current log
 * in place of the old one, and HL_SkrivLogg writes to it until lukkLaast lets it go.
 * HL_TempLogToMainLog copies a per-process log into the main log; HL_Init runs it on leftovers
 * before opening a log, HL_FlettTempLogg on the process's own log. The temporary folder is handled
 * apart, under a lock of its own.
 */
#include "HL_Logg.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "CTirboTjenester.h"
#include "Folders.h"
#include "Notify.h"
#include "Process.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kFeilTittel[] = u"KOVLA - feilmelding";
constexpr char kBom[] = "\xEF\xBB\xBF";

struct Loggtilstand {
    // Recursive: opening a file may itself write waiting lines to the log.
    std::recursive_mutex laas;
    // Null while no log is open; sti is then empty, since taIBruk sets both and lukkLaast clears
    // both.
    std::FILE* fil = nullptr;
    std::u16string sti;
    std::u16string programnavn = u"ZOZO-Skimra";
    // Read when taIBruk installs a file, so a change waits for the next log that is opened.
    bool omdiriger = false;
    int lagretStderr = -1; // standard error as it was before it followed the log
};

Loggtilstand& loggtilstand()
{
    // Never destroyed: threads may log while the process ends.
    static auto* t = new Loggtilstand();
    return *t;
}

// Atomic, so the owner can be read without taking the log's lock.
std::atomic<VinduId> g_eier{kIngenVindu};

void visFeil(std::u16string_view tekst)
{
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Error;
    r.title = kFeilTittel;
    r.text = tekst;
    plat::notify(r);
}

std::u16string stiTekst(const fs::path& p)
{
    return UT_FraPath(p);
}

// Two folders are one when they name the same folder, else when their
// absolute, normalised paths are equal.
bool sammeKatalog(std::u16string_view a, std::u16string_view b)
{
    const fs::path pa = UT_TilPath(a), pb = UT_TilPath(b);
    std::error_code ec;
    // Fails when the folders do not exist, for instance before "Logg" has been created; the
    // comparison of the paths as text then decides.
    if (fs::equivalent(pa, pb, ec) && !ec)
        return true;
    auto norm = [](const fs::path& p) {
        std::error_code e;
        fs::path n = fs::absolute(p, e).lexically_normal();
        std::u16string s = UT_FraPath(n);
        // Normalising keeps a closing slash, so "/d/Logg/" would differ from "/d/x/../Logg"
        // without this; both become "/d/Logg". The size test keeps the root "/" from becoming
        // empty.
        while (s.size() > 1 && s.back() == u'/')
            s.pop_back();
        return s;
    };
    return norm(pa) == norm(pb);
}

std::u16string header(std::u16string_view hva, std::u16string_view navn, std::u16string_view versjon)
{
    const std::time_t naa = std::time(nullptr);
    std::tm t{};
    localtime_r(&naa, &t);
    return UT_Fmt(u"\r\n====> %s %s,  %s %4d-%02d-%02d %02d:%02d:%02d,  PID %u\r\n", navn, versjon, hva,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<unsigned>(plat::currentProcessId()));
}

void skrivRaa(std::FILE* f, std::string_view bytes)
{
    if (f && !bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
}

bool filErTom(std::FILE* f)
{
    int64_t pos = 0;
    // A failed query counts as not empty, so that no byte-order mark is put into a file whose
    // state is unknown.
    if (UT_FilPos64(f, &pos) != 0)
        return false;
    if (pos != 0)
        return false;
    // Position 0 does not prove that the file is empty, since a file opened for appending may
    // start there, so the end is measured. This moves the position, and aapneLoggfil seeks to the
    // end again afterwards.
    if (std::fseek(f, 0, SEEK_END) != 0)
        return false;
    return std::ftell(f) == 0;
}

// Closes the log under the lock; standard error is given back first.
void lukkLaast(Loggtilstand& t)
{
    if (!t.fil)
        return;
    if (t.lagretStderr >= 0) {
        // Flushed first, so that text still buffered goes to the log it was meant for. Descriptor
        // 2 must be given back before the log is closed, as it is a duplicate that would keep the
        // file open after fclose.
        std::fflush(stderr);
        ::dup2(t.lagretStderr, 2);
        ::close(t.lagretStderr);
        t.lagretStderr = -1;
    }
    std::fclose(t.fil);
    t.fil = nullptr;
    t.sti.clear();
}

// Makes an open file the log (unbuffered, at its end).
void taIBruk(Loggtilstand& t, std::FILE* f, std::u16string sti)
{
    // The old log must go before standard error is saved below: otherwise the saved copy would be
    // the old log and not the real standard error. The file passed in must therefore not be the
    // current log itself.
    lukkLaast(t);
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::fseek(f, 0, SEEK_END);
    t.fil = f;
    t.sti = std::move(sti);
    if (t.omdiriger) {
        std::fflush(stderr);
        // Takes the lowest free descriptor from 3 up, clear of the standard ones, and closes it on
        // exec so that started programs do not inherit it. If this fails, standard error stays
        // where it is and the log works without it.
        t.lagretStderr = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        if (t.lagretStderr >= 0 && ::dup2(::fileno(f), 2) < 0) {
            ::close(t.lagretStderr);
            // Back to -1, so that lukkLaast does not try to restore something that was not
            // redirected.
            t.lagretStderr = -1;
        }
    }
}

// Opens a log file: tom empties it, else it is appended to. An empty file
// gets the byte-order mark when bom is set. Null (and the error number) when
// it cannot be opened.
std::FILE* aapneLoggfil(const std::u16string& sti, bool tom, bool bom, int& feil)
{
    int16_t f16 = 0;
    std::FILE* f = UT_OpenFile(sti.c_str(), u"", tom ? 1 : 2, 0, &f16);
    feil = f16;
    if (!f)
        return nullptr;
    if (bom && filErTom(f))
        skrivRaa(f, kBom);
    std::fseek(f, 0, SEEK_END);
    return f;
}

std::u16string medEndelse(std::u16string_view navn)
{
    std::u16string s(navn);
    const fs::path p = UT_TilPath(s);
    // Only a dot in the last part of the path counts: "v1.2/kart" becomes "v1.2/kart.log", while
    // "kart.txt" stays as it is.
    if (!p.has_extension())
        s += u".log";
    return s;
}

bool taMedModus(std::u16string_view modus)
{
    return modus.empty() || modus.front() == u'W' || modus.front() == u'w';
}

void visAapningsfeil(std::u16string_view sti, int feil)
{
    // An opening can fail without a positive error number; the box then shows the text for EACCES.
    visFeil(UT_Fmt(u"Feil ved åpning av logg-fil!\n\nFil: \"%s\"\nFeil: %s", sti,
                   UT_StrError(feil > 0 ? feil : EACCES)));
}

// Opens a log file as the log and writes the header; 1 or 0.
int aapneSomLogg(const std::u16string& sti, std::u16string_view modus, std::u16string_view hva,
                 std::u16string_view navn, std::u16string_view versjon)
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    // Closed before the opening, so that a switch to the path already in use does not meet the
    // log's own lock. If the opening fails no log is open, and HL_SkrivLogg writes to standard
    // error.
    lukkLaast(t);
    int feil = 0;
    std::FILE* f = aapneLoggfil(sti, taMedModus(modus), true, feil);
    if (!f) {
        visAapningsfeil(sti, feil);
        return 0;
    }
    taIBruk(t, f, sti);
    if (!navn.empty())
        t.programnavn = navn;
    skrivRaa(t.fil, UT_TilUtf8(header(hva, navn, versjon)));
    return 1;
}

// Collects the paths before anything is done with them, so that HL_Init can delete files without
// disturbing the directory walk. A folder that cannot be read gives an empty list.
std::vector<std::u16string> loggerIKatalog(const std::u16string& katalog)
{
    std::vector<std::u16string> ut;
    std::error_code ec;
    for (fs::directory_iterator it(UT_TilPath(katalog), ec), slutt; !ec && it != slutt; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::u16string endelse = UT_FraPath(it->path().extension());
        if (UT_SammenlignI(endelse, u".log") == 0)
            ut.push_back(UT_FraPath(it->path()));
    }
    return ut;
}

// Reads the rest of a stream.
std::string lesAlt(std::FILE* f)
{
    std::string ut;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        ut.append(buf, n);
    return ut;
}

} // namespace

// The text is filled in both outcomes, so callers that ignore the result still get a folder to
// work with.
bool HL_HentBrukerKatalog(std::u16string& katalog)
{
    const fs::path base = plat::dataFolder();
    std::error_code ec;
    if (fs::is_directory(base, ec)) {
        katalog = stiTekst(base);
        return true;
    }
    // Taken before create_directories below, which overwrites ec.
    const int feil = ec ? ec.value() : errno;
    const fs::path reserve = plat::tempRoot() / "ZozoSkimra";
    fs::create_directories(reserve, ec);
    katalog = stiTekst(reserve);
    visFeil(UT_Fmt(u"Ugyldig bane til loggfil:\n%s\nBruker filbane: %s", UT_StrError(feil ? feil : ENOENT),
                   katalog));
    return false;
}

bool HL_HentLoggKatalog(std::u16string& katalog)
{
    return HL_HentBrukerKatalog(katalog);
}

bool HL_HentLoggMappe(std::u16string& katalog)
{
    std::u16string base;
    const bool ok = HL_HentBrukerKatalog(base);
    katalog = stiTekst(UT_TilPath(base) / "Logg");
    return ok;
}

std::u16string HL_TempLoggFilnavn()
{
    return UT_Fmt(u"%d_%s", plat::currentProcessId(), kHovedloggNavn);
}

bool HL_LagTempLoggnavn(std::u16string& sti)
{
    std::u16string katalog;
    HL_HentLoggMappe(katalog);
    if (UT_CreateDirStreng(katalog) != 0)
        return false;
    sti = stiTekst(UT_TilPath(katalog) / UT_TilPath(HL_TempLoggFilnavn()));
    return true;
}

bool HL_HentLoggfilnavn(std::u16string& sti, std::u16string_view katalog, bool hovedlogg)
{
    std::u16string standard;
    HL_HentLoggMappe(standard);
    if (katalog.empty() || sammeKatalog(katalog, standard)) {
        if (!hovedlogg)
            return HL_LagTempLoggnavn(sti);
        std::u16string base;
        HL_HentBrukerKatalog(base);
        // The main log lies beside the "Logg" folder, not in it: for "/d/Logg" it is
        // "/d/ZozoSkimra.LOG". That keeps the scan in HL_Init, which takes the ".log" files of
        // "Logg", from merging the main log into itself.
        sti = stiTekst(UT_TilPath(base) / UT_TilPath(kHovedloggNavn));
        return true;
    }
    sti = stiTekst(UT_TilPath(katalog) / UT_TilPath(kHovedloggNavn));
    return true;
}

namespace {

// Guards both the folder that was set and the one made on first use. Left alive at exit like the
// log state, so that a late call still finds it.
std::mutex& tempLaas()
{
    static auto* m = new std::mutex();
    return *m;
}

std::u16string& sattTempMappe()
{
    static auto* s = new std::u16string();
    return *s;
}

} // namespace

// A folder set here stays the caller's: the removal at process end covers just the folder made by
// HL_HentTempMappe.
void HL_SettTempMappe(std::u16string_view katalog)
{
    std::lock_guard lock(tempLaas());
    sattTempMappe() = katalog;
}

namespace {

// The folder made on first use is the process's own: it goes, with what it
// holds, when the process ends, as the program's temporary folders do. A
// child forked without exec (a death test) leaves its parent's alone.
struct EgenTempMappe {
    std::u16string sti;
    int32_t eier = 0;
    ~EgenTempMappe()
    {
        // Empty when no folder was made.
        if (sti.empty() || eier != plat::currentProcessId())
            return;
        std::error_code ec;
        std::filesystem::remove_all(UT_TilPath(sti), ec);
    }
};

} // namespace

bool HL_HentTempMappe(std::u16string& katalog)
{
    static EgenTempMappe mappe;
    std::lock_guard lock(tempLaas());
    if (!sattTempMappe().empty()) {
        katalog = sattTempMappe();
        return true;
    }
    if (mappe.sti.empty()) {
        try {
            // If the folder cannot be made, sti stays empty: the next call tries again, and the
            // destructor has nothing to remove.
            mappe.eier = plat::currentProcessId();
            const std::string prefiks = "ZozoSkimra_" + std::to_string(mappe.eier) + "_";
            mappe.sti = stiTekst(plat::makeTempFolder(prefiks));
        } catch (const std::exception&) {
            return false;
        }
    }
    katalog = mappe.sti;
    return true;
}

// The stream stays the caller's and is not closed here. With gjenaapne it must not be the current
// log, because taIBruk would close it and the caller would then close it a second time.
bool HL_TempLogToMainLog(std::FILE* prosesslogg, bool gjenaapne)
{
    if (!prosesslogg)
        return false;
    std::u16string base;
    HL_HentBrukerKatalog(base);
    const std::u16string hoved = stiTekst(UT_TilPath(base) / UT_TilPath(kHovedloggNavn));

    auto& t = loggtilstand();
    // HL_FlettTempLogg already holds this lock when it calls, which the recursive mutex allows.
    std::lock_guard lock(t.laas);
    int feil = 0;
    std::FILE* h = aapneLoggfil(hoved, false, true, feil);
    if (!h) {
        std::fseek(prosesslogg, 0, SEEK_END);
        skrivRaa(prosesslogg,
                 UT_TilUtf8(UT_Fmt(u"%d> (HL_TempLogToMainLog: _wfsopen, \"%s\") Problemer med å overføre "
                                   u"innhold til hovedlogg.\n",
                                   UT_TradNr(), hoved)));
        std::fflush(prosesslogg);
        return false;
    }

    std::rewind(prosesslogg);
    std::string innhold = lesAlt(prosesslogg);
    std::string_view rest(innhold);
    // Dropped so that the mark does not end up in the middle of the main log. Text shorter than
    // three bytes simply does not match.
    if (rest.substr(0, 3) == kBom)
        rest.remove_prefix(3);
    std::string ut;
    ut.reserve(rest.size() + 64);
    // "a\r\nb" becomes "a\nb\n": the first round finds the line feed at 2 and drops the CR, the
    // second finds none, takes the rest and ends it. Text that already ends in a line feed gets no
    // extra empty line.
    while (!rest.empty()) {
        const size_t lf = rest.find('\n');
        std::string_view linje = rest.substr(0, lf);
        if (!linje.empty() && linje.back() == '\r')
            linje.remove_suffix(1);
        ut.append(linje);
        ut.push_back('\n');
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    }
    bool ok = std::fwrite(ut.data(), 1, ut.size(), h) == ut.size();
    // The close is part of the test, since buffered bytes may not be written until then. It stands
    // before "&& ok" so that the file is closed even when the write failed.
    ok = std::fclose(h) == 0 && ok;
    if (!ok)
        return false;

    if (gjenaapne) {
        // No byte-order mark is asked for, as the first opening above has already given an empty
        // main log one.
        std::FILE* ny = aapneLoggfil(hoved, false, false, feil);
        if (!ny) {
            lukkLaast(t);
            return false;
        }
        taIBruk(t, ny, hoved);
    }
    return true;
}

int HL_Init(VinduId eier, std::u16string_view loggfil, std::u16string_view modus,
            std::u16string_view programnavn, std::u16string_view versjon)
{
    // Stored before the name is tested, so the owner is kept even when no log is asked for.
    g_eier.store(eier);
    if (loggfil.empty())
        return 0;

    // Logs that earlier editors left behind. One that another editor still
    // writes is locked and stays for its own merge.
    std::u16string standard;
    // Done before the new log is opened: a leftover with the same name would otherwise be emptied
    // by a "W" mode before it was merged. Skipped when only the fallback folder could be had.
    if (HL_HentLoggMappe(standard)) {
        for (const std::u16string& sti : loggerIKatalog(standard)) {
            int16_t feil = 0;
            std::FILE* f = UT_OpenFile(sti.c_str(), u"", 2, 1, &feil);
            if (!f)
                continue;
            const bool ok = HL_TempLogToMainLog(f, false);
            std::fclose(f);
            // Deleted only after a successful merge; otherwise the file stays for a later start.
            if (ok && UT_DeleteFile(sti.c_str()) != 0 && HL_LoggErAapen())
                HL_SkrivLogg(UT_TilUtf8(
                    UT_Fmt(u"\nFeil ved sletting av temporær loggfil, feilkode: %ld", static_cast<long>(errno))));
        }
    }

    const std::u16string sti = medEndelse(loggfil);
    UT_CreateDirStreng(UT_FraPath(UT_TilPath(sti).parent_path()));
    return aapneSomLogg(sti, modus, u"startet", programnavn, versjon);
}

int HL_AapneLoggfil(std::u16string_view katalog, std::u16string_view modus,
                    std::u16string_view programnavn, std::u16string_view versjon)
{
    // An empty folder leaves the current log open; the log is closed only after this test.
    if (katalog.empty())
        return 0;
    HL_LukkLogg();
    std::u16string sti;
    if (!HL_HentLoggfilnavn(sti, katalog, false))
        return 0;
    UT_CreateDirStreng(UT_FraPath(UT_TilPath(sti).parent_path()));
    return aapneSomLogg(sti, modus, u"byttet logfil", programnavn, versjon);
}

void HL_SlettLoggfil(std::u16string_view katalog, std::u16string_view versjon)
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    lukkLaast(t);

    std::u16string base, standard;
    HL_HentBrukerKatalog(base);
    HL_HentLoggMappe(standard);
    const std::u16string mappe = katalog.empty() || sammeKatalog(katalog, standard) ? base : std::u16string(katalog);
    const std::u16string hoved = stiTekst(UT_TilPath(mappe) / UT_TilPath(kHovedloggNavn));
    UT_DeleteFile(hoved.c_str());
    int feil = 0;
    if (std::FILE* f = aapneLoggfil(hoved, true, false, feil)) {
        // The main log is the current log just long enough to take the header. The switch below
        // closes it, and it remains the log if the folder's own log file cannot be opened.
        taIBruk(t, f, hoved);
        skrivRaa(t.fil, UT_TilUtf8(header(u"gammel logfil slettet", u"ZOZO-Skimra", versjon)));
    } else {
        visAapningsfeil(hoved, feil);
    }

    std::u16string sti;
    if (HL_HentLoggfilnavn(sti, katalog, false)) {
        if (std::FILE* f = aapneLoggfil(sti, false, true, feil))
            taIBruk(t, f, sti);
        else
            visAapningsfeil(sti, feil);
    }
}

void HL_FlettTempLogg()
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    // Releases the per-process log so that it can be opened again for reading and then deleted.
    lukkLaast(t);
    std::u16string sti;
    if (!HL_LagTempLoggnavn(sti))
        return;
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(sti.c_str(), u"log", 2, 1, &feil);
    if (f) {
        // Continues in the main log so that a failed deletion can be reported there; the last line
        // closes it again. When the merge fails the per-process log is kept.
        const bool ok = HL_TempLogToMainLog(f, true);
        std::fclose(f);
        if (ok && UT_DeleteFile(sti.c_str()) != 0)
            HL_SkrivLogg(UT_TilUtf8(
                UT_Fmt(u"\nFeil ved sletting av temporær loggfil, feilkode: %ld", static_cast<long>(errno))));
    }
    lukkLaast(t);
}

void HL_SkrivLogg(std::string_view utf8)
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    if (t.fil)
        skrivRaa(t.fil, utf8);
    else
        skrivRaa(stderr, utf8);
}

void HL_SkrivLoggLinje(std::u16string_view tekst)
{
    std::string s = UT_TilUtf8(tekst);
    // Joined to the text before the single write, so that no other thread's output can land
    // between a line and its end.
    s += "\r\n";
    HL_SkrivLogg(s);
}

void HL_LukkLogg()
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    lukkLaast(t);
}

bool HL_LoggErAapen()
{
    // The answer holds for the moment of the call; another thread may open or close the log right
    // after.
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    return t.fil != nullptr;
}

std::u16string HL_HentAapenLogg()
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    return t.sti;
}

VinduId HL_HentEierVindu()
{
    return g_eier.load();
}

void HL_SettOmdirigerStandardFeil(bool paa)
{
    auto& t = loggtilstand();
    std::lock_guard lock(t.laas);
    // Does not touch a log that is already open. Switching off while standard error follows the
    // log is still undone at closing, because lukkLaast goes by the saved descriptor and not by
    // this flag.
    t.omdiriger = paa;
}
